/*
 * Turns a failure into one error log line. The line is written at once, or, on the audio thread,
 * parked in a fixed slot until a later report or flush off that thread writes it. keep moves a
 * slot from FREE to FILLING to FULL, and flush moves it from FULL to READING to FREE. Both use
 * compare-exchange, so a writer and the flusher never touch one slot's text together.
 */
#include "host/FailureLog.h"

#include "nuk/ndbg/LogMgr.h"

#include <cstdio>

namespace
{

constexpr const char *no_reason_0 = "an exception without a message";

// Appends as much of src_0 as fits; returns the new length.
int append (char dst_0[], int len, int max_len, const char *src_0) noexcept
{
	// Stops at max_len, so dst_0 needs room for max_len + 1 chars; the terminator is written even
	// when nothing is copied.
	for (int pos = 0; src_0[pos] != '\0' && len < max_len; ++pos)
	{
		dst_0[len] = src_0[pos];
		++len;
	}
	dst_0[len] = '\0';
	return len;
}

} // namespace

FailureLog::~FailureLog ()
{
	flush ();
}

void FailureLog::report (const char *what_failed_0, const char *why_0, bool audio_thread_flag) noexcept
{
	if (audio_thread_flag)
	{
		keep (what_failed_0, why_0);
	}
	else
	{
		// Older failures go first, as they happened.
		flush ();
		write_now (what_failed_0, why_0);
	}
}

void FailureLog::write_now (const char *what_failed_0, const char *why_0) noexcept
{
	char txt[_max_txt_len + 1];
	compose (txt, what_failed_0, why_0);
	write_line (txt);
}

void FailureLog::keep (const char *what_failed_0, const char *why_0) noexcept
{
	for (Slot &slot : _slot_arr)
	{
		int expected = State_FREE;
		if (slot.state.compare_exchange_strong (expected, State_FILLING, std::memory_order_acquire))
		{
			compose (slot.txt, what_failed_0, why_0);
			slot.state.store (State_FULL, std::memory_order_release);
			return;
		}
	}
	// Every slot is taken: only the count is kept, and flush reports it in one line.
	_nbr_dropped.fetch_add (1, std::memory_order_relaxed);
}

void FailureLog::flush () noexcept
{
	for (Slot &slot : _slot_arr)
	{
		int expected = State_FULL;
		if (slot.state.compare_exchange_strong (expected, State_READING, std::memory_order_acquire))
		{
			write_line (slot.txt);
			slot.state.store (State_FREE, std::memory_order_release);
		}
	}
	const int nbr_dropped = _nbr_dropped.exchange (0, std::memory_order_relaxed);
	if (nbr_dropped > 0)
	{
		char txt[_max_txt_len + 1];
		std::snprintf (txt, sizeof (txt), "%d more failures on the audio thread were not kept", nbr_dropped);
		write_line (txt);
	}
}

void FailureLog::compose (char txt_0[], const char *what_failed_0, const char *why_0) noexcept
{
	int len = 0;
	txt_0[0] = '\0';
	len = append (txt_0, len, _max_txt_len, (what_failed_0 != nullptr) ? what_failed_0 : "?");
	len = append (txt_0, len, _max_txt_len, " failed: ");
	// Example: "load" with an empty why_0 gives "load failed: an exception without a message".
	append (txt_0, len, _max_txt_len, (why_0 != nullptr && why_0[0] != '\0') ? why_0 : no_reason_0);
}

void FailureLog::write_line (const char txt_0[]) noexcept
{
	nuk::ndbg::LogMgr::log (nuk::ndbg::LogLevel_ERROR, txt_0, "Cindravel", "", 0);
}
