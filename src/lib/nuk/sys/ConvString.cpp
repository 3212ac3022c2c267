/*
 * Thin wrappers over the multipurpose converter for the two directions between native code page
 * and UTF-8.
 */
#include "nuk/sys/ConvString.h"

namespace nuk::sys
{

int ConvString_conv_native_to_utf8 (std::string &dest, const char txt_0[])
{
	return ConvString_conv_multipurpose (dest, txt_0, CodePage_UTF8, CodePage_ANSI);
}

int ConvString_conv_utf8_to_native (std::string &dest, const char txt_0[], bool lossy_flag)
{
	bool default_used_flag = false;
	const int ret = ConvString_conv_multipurpose (dest, txt_0, CodePage_ANSI, CodePage_UTF8, &default_used_flag);
	// Only a successful conversion that used a default character fails, and only without
	// lossy_flag; dest keeps what the conversion wrote.
	if (ret == 0 && default_used_flag && ! lossy_flag)
	{
		return ConvString_err_conv;
	}
	return ret;
}

} // namespace nuk::sys
