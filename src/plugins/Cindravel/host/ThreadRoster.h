#pragma once

#include <array>
#include <atomic>
#include <thread>

// The threads that are inside some stretch of code at a moment (a road),
// however many at once: each is known as on it from its enter to its leave,
// and no other is. A thread that enters again while on it stays on it until
// its outer leave.
//
// Asking reads atomics only, so a thread that must neither lock nor
// allocate may ask, and enter or leave too: it says so, and takes one of
// the places that the threads that may allocate keep free for it, adding
// places as more threads come. Places are freed only with the roster.
class ThreadRoster
{
public:
	ThreadRoster () = default;
	~ThreadRoster ();
	ThreadRoster (const ThreadRoster &other) = delete;
	ThreadRoster &operator= (const ThreadRoster &other) = delete;

	// The calling thread enters. false when it was on the road already (it
	// must then not leave), or when it found every place taken and could add
	// none, as it may not allocate or memory ran out (it is then not on the
	// road).
	bool enter (bool may_allocate) noexcept;

	// The calling thread leaves, after an enter that returned true.
	void leave () noexcept;

	// Whether the calling thread is on the road.
	bool has_this_thread () const noexcept;

	// Places kept free beyond the threads on the road, for threads that may
	// not allocate.
	static constexpr int _nbr_kept_free = 8;

private:
	static constexpr int _block_size = 16;

	using Place = std::atomic<std::thread::id>; // free when it holds no thread

	struct Block
	{
		std::array<Place, _block_size> place_arr{};
		std::atomic<Block *> next_ptr{ nullptr };
	};

	// The place that holds id, or nullptr; with the empty id, a free one.
	Place *find (std::thread::id id) const noexcept;
	bool take_place (std::thread::id id) noexcept;
	bool add_block () noexcept;

	// Walked by the const question too; places change only in enter and
	// leave.
	mutable Block _first;
	// Places in the blocks linked so far.
	std::atomic<int> _capacity{ _block_size };
	// Threads that entered and have not left, and those looking for a place.
	std::atomic<int> _nbr_entered{ 0 };
};
