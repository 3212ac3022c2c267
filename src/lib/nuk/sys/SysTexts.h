#pragma once

// The foundation's own texts: log level names and the messages of its
// system layer and logger. Code and tests read them from here only.

namespace nuk::sys::msg
{

// Log level names, indexed by level (0 has the empty name).
inline constexpr const char *level_names[] = { "", "PANIC", "ERROR", "WARNING", "INFO", "DEBUG", "ASSERT" };
inline constexpr int nbr_level_names = int (sizeof (level_names) / sizeof (level_names[0]));
inline constexpr const char level_unknown[] = "OOPS";

inline constexpr const char context_main[] = "main";

inline constexpr const char mutex_init_exc[] =
    "nuk::sys::Mutex::Mutex_init(): Exception during InitializeCriticalSection(), code %08X.";
inline constexpr const char mutex_lock_log[] = "lock(): Mutex already locked by this thread.";
inline constexpr const char mutex_lock_exc[] = "nuk::sys::Mutex::lock(): Mutex already locked by this thread.";
inline constexpr const char mutex_unlock_log[] = "unlock(): Mutex not locked.";
inline constexpr const char mutex_unlock_exc[] = "nuk::sys::Mutex::unlock(): Mutex not locked.";

inline constexpr const char set_priority_failed[] =
    "set_priority(): failed on handle 0x%1X%. Returned Windows error code 0x%2rm8w0X%.";

inline constexpr const char conv_len_1_failed[] =
    "ConvString_conv_multipurpose(): 1st string length retrieval failed. Returned Windows error code 0x%1rm8w0X%.";
inline constexpr const char conv_conv_1_failed[] =
    "ConvString_conv_multipurpose(): 1st string conversion failed. Returned Windows error code 0x%1rm8w0X%.";
inline constexpr const char conv_len_2_failed[] =
    "ConvString_conv_multipurpose(): 2nd string lenth retrieval failed. Returned Windows error code 0x%1rm8w0X%.";
inline constexpr const char conv_conv_2_failed[] =
    "ConvString_conv_multipurpose(): 2nd string conversion failed. Returned Windows error code 0x%1rm8w0X%.";

inline constexpr const char log_started[] = "Log started";
inline constexpr const char opening_log[] = "opening log %s";

} // namespace nuk::sys::msg
