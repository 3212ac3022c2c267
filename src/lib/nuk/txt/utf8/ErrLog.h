#pragma once

namespace nuk::txt::utf8
{

// The ERROR lines of the text layer, formatted and sent to the log manager.
// Internal to the text layer.
class ErrLog
{
public:
	static void log_bad_continuation (int index, int seq_len, char byte) noexcept;
	static void log_ucs_negative (char32_t c) noexcept;
	static void log_ucs_too_large (char32_t c) noexcept;
	static void log_case_decode (bool upper_flag, int index) noexcept;
	static void log_case_encode (bool upper_flag, int index, char32_t c) noexcept;
};

} // namespace nuk::txt::utf8
