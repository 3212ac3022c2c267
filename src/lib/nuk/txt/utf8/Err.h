#pragma once

namespace nuk::txt::utf8
{

// Failure codes of the text layer; 0 is success.
enum Err : int
{
	Err_OK = 0,
	Err_INVALID_UTF8_SEQ = -3493,  // continuation byte not in 0x80-0xBF
	Err_INVALID_UTF8_LEAD = -3496, // byte that cannot start a sequence
	Err_CHAR_OUT_OF_RANGE = -3497, // negative, above 0x10FFFF, or too wide for 16 bits
	Err_NOT_FOUND = -3498,
	Err_BUF_TOO_SMALL = -3499
};

} // namespace nuk::txt::utf8
