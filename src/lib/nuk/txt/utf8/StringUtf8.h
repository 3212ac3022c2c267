#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace nuk::txt::utf8
{

// Helpers on zero-terminated UTF-8 texts. Failures return the codes of
// Err.h. Only the operations that fill a std::string allocate.

// Copies whole characters while the copied bytes stay below size, so the
// result (at most size - 1 bytes plus the terminator) never splits a
// character. Stops at the end of src or at a character that does not
// decode. size 0 writes nothing.
bool strncpy_utf8 (char dest[], const char src[], std::size_t size) noexcept;
// Same, appending after the current text of dest, size counting it too.
// Writes nothing when dest already holds size bytes or more.
bool strncat_utf8 (char dest[], const char src[], std::size_t size) noexcept;

// Case-insensitive search (simple uppercase mappings). pos receives the byte
// position of the first match, or -1. An empty pattern returns 0 and leaves
// pos untouched.
int find_string_ci (const char txt[], const char pattern[], int &pos) noexcept;

// Leading separators and controls are skipped, then an optional sign and
// digits (letters of either case from base 11 on). On overflow the
// remaining digits are still consumed and val saturates. stop_pos receives
// the byte index after the last digit. true when at least one digit was read
// and nothing overflowed. base: 2 to 36 (anything else reads nothing).
bool conv_str_to_int64 (std::int64_t &val, const char txt[], int base = 10, int *stop_pos = nullptr) noexcept;
std::int64_t conv_str_to_int64 (const char txt[], int base = 10) noexcept;

// Upper-case digits, leading "-" when negative. buf holds max_len + 1 bytes;
// nothing is written when the text would not fit. A base outside 2 to 36
// gives Err_CHAR_OUT_OF_RANGE.
int conv_int_to_str (char buf[], std::int64_t val, int max_len, int base = 10) noexcept;

// Simple case mappings of the characters of src, up to its terminator or to
// src_len bytes. dest is cleared first; it keeps what was converted before
// a failure.
int conv_to_lower_case (std::string &dest, const char src[], std::size_t src_len);
int conv_to_upper_case (std::string &dest, const char src[], std::size_t src_len);

// One 16-bit unit per character: characters above 0xFFFF fail (no pairs).
int conv_utf8_to_utf16 (std::u16string &dest, const char src[]);
// Every 16-bit unit is encoded as its own code point.
int conv_utf16_to_utf8 (std::string &dest, const std::u16string &src);
int conv_utf16_to_utf8 (std::string &dest, const char16_t src[]);

// 0 when every character decodes, otherwise the first error.
int check_utf8_string (const char txt[]) noexcept;
// Decode result of the first character.
int check_utf8_first_char (const char txt[]) noexcept;

// Cut to at most max - 1 bytes without splitting a character, and at the
// first character that does not decode. max 0 leaves the text unchanged.
// Returns true when something was cut.
bool cut_str_bound (std::string &s, std::size_t max);
bool cut_str_bound (char buf[], std::size_t max) noexcept;

// Appends the UTF-8 form of c; on failure s is unchanged.
int append_char (std::string &s, char32_t c);

} // namespace nuk::txt::utf8
