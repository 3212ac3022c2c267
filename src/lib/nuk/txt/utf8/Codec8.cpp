/*
 * Converts single characters between UTF-8 byte sequences and char32_t code points. The lead byte
 * fixes the sequence length, and decoding and encoding both move payload bits in 6-bit steps.
 */
#include "nuk/txt/utf8/Codec8.h"
#include "nuk/txt/utf8/Err.h"
#include "nuk/txt/utf8/ErrLog.h"

#include <cstdint>

namespace nuk::txt::utf8
{

int Codec8::decode_char (char32_t &c, const char src[], int &len) noexcept
{
	const unsigned lead = to_byte (src[0]);
	int ret = get_char_seq_len_utf (len, src[0]);
	if (ret != Err_OK)
	{
		c = 0;
		return ret;
	}
	if (len == 1)
	{
		c = lead;
		return Err_OK;
	}

	// The mask keeps the lead byte's payload bits for each length. Example: C3 A9 gives 0xC3 &
	// 0x1F = 0x03, then (0x03 << 6) | 0x29 = 0xE9.
	static constexpr unsigned lead_mask[MAX_SEQ_LEN + 1] = { 0, 0, 0x1F, 0x0F, 0x07 };
	char32_t val = lead & lead_mask[len];
	// A zero byte fails the continuation test, so a truncated sequence never
	// makes us read past the terminator.
	for (int pos = 1; pos < len; ++pos)
	{
		const char byte = src[pos];
		if (! is_utf8_continuation (byte))
		{
			ErrLog::log_bad_continuation (pos, len, byte);
			c = 0;
			// len becomes the number of bytes accepted before the bad one.
			len = pos;
			return Err_INVALID_UTF8_SEQ;
		}
		val = (val << 6) | (to_byte (byte) & 0x3F);
	}
	c = val;

	return Err_OK;
}

int Codec8::decode_char_no_len (char32_t &c, const char src[]) noexcept
{
	int len = 0;
	return decode_char (c, src, len);
}

int Codec8::get_char_seq_len_utf (int &len, char lead) noexcept
{
	const unsigned b = to_byte (lead);
	if (b < 0x80)
	{
		len = 1;
	}
	else if (b >= 0xC2 && b <= 0xDF)
	{
		len = 2;
	}
	else if (b >= 0xE0 && b <= 0xEF)
	{
		len = 3;
	}
	else if (b >= 0xF0 && b <= 0xF4)
	{
		len = 4;
	}
	else
	{
		// A bad lead byte still reports length 1 so a scanner can step over it; this path does not
		// log.
		len = 1;
		return Err_INVALID_UTF8_LEAD;
	}

	return Err_OK;
}

int Codec8::get_char_seq_len_ucs (int &len, char32_t c) noexcept
{
	// Values from 0x80000000 up are taken as negative and logged apart from values above 0x10FFFF.
	if (c >= 0x80000000u)
	{
		ErrLog::log_ucs_negative (c);
		len = 0;
		return Err_CHAR_OUT_OF_RANGE;
	}
	if (c > 0x10FFFF)
	{
		ErrLog::log_ucs_too_large (c);
		len = 0;
		return Err_CHAR_OUT_OF_RANGE;
	}

	len = (c < 0x80) ? 1 : (c < 0x800) ? 2 : (c < 0x10000) ? 3 : 4;

	return Err_OK;
}

int Codec8::encode_char (char dest[], char32_t c) noexcept
{
	int len = 0;
	const int ret = encode_char (dest, c, len);
	// dest needs len + 1 bytes. On failure len is 0, so only the terminator is written.
	dest[len] = '\0';

	return ret;
}

int Codec8::encode_char (char dest[], char32_t c, int &len) noexcept
{
	const int ret = get_char_seq_len_ucs (len, c);
	if (ret != Err_OK)
	{
		return ret;
	}

	if (len == 1)
	{
		dest[0] = static_cast<char> (c);
		return Err_OK;
	}

	static constexpr unsigned lead_mark[MAX_SEQ_LEN + 1] = { 0, 0, 0xC0, 0xE0, 0xF0 };
	// Continuation bytes are filled from the last, 6 bits each. For 0xE9: dest[1] = 0xA9, then c =
	// 3 and dest[0] = 0xC0 | 3 = 0xC3.
	for (int pos = len - 1; pos > 0; --pos)
	{
		dest[pos] = static_cast<char> (0x80 | (c & 0x3F));
		c >>= 6;
	}
	dest[0] = static_cast<char> (lead_mark[len] | c);

	return Err_OK;
}

} // namespace nuk::txt::utf8
