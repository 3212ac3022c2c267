#pragma once

#include <string>

namespace nuk::sys::win32
{

// UTF-8 to and from the UTF-16 of the system's wide calls. Ill-formed input
// becomes U+FFFD; an empty or null text gives an empty result. Both may
// throw std::bad_alloc.
std::wstring conv_utf8_to_wide (const char txt_0[]);
std::string conv_wide_to_utf8 (const wchar_t txt_0[]);

} // namespace nuk::sys::win32
