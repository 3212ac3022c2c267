#pragma once

namespace nuk::txt::utf8
{

// UTF-8 character codec. Code points are char32_t; values above 0x7FFFFFFF
// stand for negative ones. Failures return the codes of Err.h.
class Codec8
{
public:
	// Longest sequence this codec writes; a buffer of MAX_SEQ_LEN + 1 bytes
	// holds any character with its terminator.
	static constexpr int MAX_SEQ_LEN = 4;

	// Decodes the character at the start of src. Overlong 3- and 4-byte
	// forms, surrogates and values up to 0x13FFFF are accepted as they
	// decode. On a bad lead byte: c = 0, len = 1. On a bad continuation
	// byte: c = 0, len = index of that byte (it is never consumed).
	static int decode_char (char32_t &c, const char src[], int &len) noexcept;
	static int decode_char_no_len (char32_t &c, const char src[]) noexcept;

	// Sequence length announced by a lead byte (1 on failure).
	static int get_char_seq_len_utf (int &len, char lead) noexcept;
	// Length of the UTF-8 form of c (0 on failure).
	static int get_char_seq_len_ucs (int &len, char32_t c) noexcept;

	// Writes the UTF-8 form and a terminator (only the terminator on failure).
	static int encode_char (char dest[], char32_t c) noexcept;
	// Writes the UTF-8 form without terminator; len = 0 on failure.
	static int encode_char (char dest[], char32_t c, int &len) noexcept;

	static constexpr bool is_ascii (char c) noexcept { return to_byte (c) < 0x80; }
	static constexpr bool is_utf8_compatible (char c) noexcept
	{
		const unsigned b = to_byte (c);
		return b != 0xC0 && b != 0xC1 && b <= 0xF4;
	}
	static constexpr bool is_utf8_continuation (char c) noexcept { return (to_byte (c) & 0xC0) == 0x80; }
	static constexpr bool is_utf8_lead_byte_valid (char c) noexcept
	{
		const unsigned b = to_byte (c);
		return b < 0x80 || (b >= 0xC2 && b <= 0xF4);
	}

private:
	static constexpr unsigned to_byte (char c) noexcept { return static_cast<unsigned char> (c); }
};

} // namespace nuk::txt::utf8
