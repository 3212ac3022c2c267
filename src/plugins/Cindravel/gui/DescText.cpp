/*
 * Writes a value's text into a buffer of max_len + 1 bytes, then decodes it as UTF-8.
 */
#include "gui/DescText.h"

#include "engine/param/ParamDescInterface.h"

namespace DescText
{

juce::String value (const ParamDescInterface &desc, double val)
{
	char txt_0[max_len + 1];
	desc.conv_nat_to_str (txt_0, val, max_len + 1);
	return juce::String::fromUTF8 (txt_0);
}

} // namespace DescText
