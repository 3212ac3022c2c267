#pragma once

#include <array>
#include <atomic>

// Where a failure that the host must not see leaves its trace: one error
// line in the foundation's log ("<what failed> failed: <why>").
//
// Off the audio thread the line is written at once. On the audio thread
// logging is out of the question (the logger takes a global lock, and its
// file sink queues), so the failure is copied into one of a few fixed slots
// without allocating or locking, and written by the next write or flush
// from another thread. What does not fit in the slots is counted and said
// in one line.
class FailureLog
{
public:
	static constexpr int _nbr_slots = 8;
	static constexpr int _max_txt_len = 255;

	FailureLog () = default;
	~FailureLog ();
	FailureLog (const FailureLog &other) = delete;
	FailureLog &operator= (const FailureLog &other) = delete;

	// what_failed_0: what was being done; why_0: the exception's text, or
	// nullptr for an exception that carries none. audio_thread_flag: called
	// on the audio thread, the failure is kept for a later write.
	void report (const char *what_failed_0, const char *why_0, bool audio_thread_flag) noexcept;

	// Writes what the audio thread kept. Not the audio thread.
	void flush () noexcept;

	// One line now, for code that never runs on the audio thread.
	static void write_now (const char *what_failed_0, const char *why_0) noexcept;

	// Builds the line's text into txt_0, which holds _max_txt_len characters
	// and a terminator.
	static void compose (char txt_0[], const char *what_failed_0, const char *why_0) noexcept;

private:
	enum State : int
	{
		State_FREE = 0,
		State_FILLING,
		State_FULL,
		State_READING
	};

	struct Slot
	{
		std::atomic<int> state{ State_FREE };
		char txt[_max_txt_len + 1] = {};
	};

	void keep (const char *what_failed_0, const char *why_0) noexcept;
	static void write_line (const char txt_0[]) noexcept;

	std::array<Slot, _nbr_slots> _slot_arr;
	std::atomic<int> _nbr_dropped{ 0 };
};
