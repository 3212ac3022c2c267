#pragma once

#include <string>

namespace nuk::sys
{

// Code pages by their Windows numbers. "ANSI" is the system's narrow code
// set: on POSIX systems, the code set of the process's current locale.
constexpr int CodePage_ANSI = 0;
constexpr int CodePage_UTF16LE = 1200;
constexpr int CodePage_UTF8 = 65001;

constexpr int ConvString_err_conv = -2959;

// Converts src_0 from one code page to another through UTF-16. Characters
// that the destination cannot hold become a default character, and
// *default_used_ptr (when given) tells whether that happened. An empty
// source gives an empty destination. Failures log one ERROR line and return
// ConvString_err_conv; nothing throws.
int ConvString_conv_multipurpose (std::string &dest, const char src_0[], int cp_dest, int cp_src,
                                  bool *default_used_ptr = nullptr);

int ConvString_conv_native_to_utf8 (std::string &dest, const char txt_0[]);

// Unless lossy_flag is set, a character that the native code page cannot
// hold makes the call fail with ConvString_err_conv.
int ConvString_conv_utf8_to_native (std::string &dest, const char txt_0[], bool lossy_flag);

} // namespace nuk::sys
