/*
 * Formats the text layer's error messages into a stack buffer through PrintNa and sends each one
 * to the log manager as an error line. Each function builds its own Msg, prints the format with
 * its arguments, then calls send.
 */
#include "nuk/txt/utf8/ErrLog.h"
#include "nuk/ndbg/LogMgr.h"
#include "nuk/txt/out/PrintNa.h"

#include <cstdint>

namespace nuk::txt::utf8
{

namespace
{

// Longer messages are cut by PrintNa at this many bytes; the buffer adds one byte for the
// terminator.
constexpr int max_msg_len = 1023;

// Holds the message buffer on the stack of the failing call: the text layer
// keeps no state.
class Msg
{
public:
	Msg () noexcept
	: _printer (_buf, max_msg_len)
	{
	}
	out::PrintInterface &print (const char fmt_0[]) noexcept { return _printer.print (fmt_0); }
	void send () noexcept { NUK_LOG_ERROR (_buf); }

private:
	// _buf is declared before _printer, so it is initialised first. The printer's constructor then
	// writes into it.
	char _buf[max_msg_len + 1]{};
	out::PrintNa _printer;
};

} // namespace

void ErrLog::log_bad_continuation (int index, int seq_len, char byte) noexcept
{
	Msg msg;
	// The byte goes through a signed 8-bit cast, so bytes from 0x80 up arrive as negative ints.
	msg.print ("decode_char(): Byte index %1% of the %2%-byte UTF-8 sequence is invalid (0x%3X%).")
	    .arg (index)
	    .arg (seq_len)
	    .arg (int (static_cast<std::int8_t> (byte)));
	msg.send ();
}

void ErrLog::log_ucs_negative (char32_t c) noexcept
{
	// The magnitude of the value taken as a signed 32-bit integer
	Msg msg;
	// For c = 0xFFFFFFFF the subtraction gives 1; for c = 0x80000000 it gives 0x80000000.
	msg.print ("get_char_seq_len_ucs(): character out of range (negative 0x%1X%)")
	    .arg ((unsigned long long)(0x100000000ULL - c));
	msg.send ();
}

void ErrLog::log_ucs_too_large (char32_t c) noexcept
{
	Msg msg;
	msg.print ("get_char_seq_len_ucs(): character out of range (0x%1X%)").arg ((unsigned long long)(c));
	msg.send ();
}

void ErrLog::log_case_decode (bool upper_flag, int index) noexcept
{
	Msg msg;
	// upper_flag picks the function name shown. index is the byte position in the source.
	msg.print (upper_flag ? "conv_to_upper_case(): Cannot decode UTF-8 character at source index %1%."
	                      : "conv_to_lower_case(): Cannot decode UTF-8 character at source index %1%.")
	    .arg (index);
	msg.send ();
}

void ErrLog::log_case_encode (bool upper_flag, int index, char32_t c) noexcept
{
	Msg msg;
	msg.print (upper_flag ? "conv_to_upper_case(): Cannot encode character at source index %1% to UTF-8 (val: 0x%2X%)."
	                      : "conv_to_lower_case(): Cannot encode character at source index %1% to UTF-8 (val: 0x%2X%).")
	    .arg (index)
	    .arg ((unsigned long long)(c));
	msg.send ();
}

} // namespace nuk::txt::utf8
