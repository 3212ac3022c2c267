#include "nuk/txt/utf8/ErrLog.h"

namespace nuk::txt::utf8
{

// Wired to the log manager once it is available.
void	ErrLog::log_bad_continuation (int, int, char) noexcept {}
void	ErrLog::log_ucs_negative (char32_t) noexcept {}
void	ErrLog::log_ucs_too_large (char32_t) noexcept {}
void	ErrLog::log_case_decode (bool, int) noexcept {}
void	ErrLog::log_case_encode (bool, int, char32_t) noexcept {}

} // namespace nuk::txt::utf8
