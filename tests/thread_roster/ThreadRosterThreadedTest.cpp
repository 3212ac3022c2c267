#include "host/ThreadRoster.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace
{

// Lets threads go one at a time, in the order of their turns.
class Turns
{
public:
	void wait_for (int turn)
	{
		std::unique_lock<std::mutex> lock (_mutex);
		_cond.wait (lock, [&] { return _turn == turn; });
	}
	void next ()
	{
		{
			const std::lock_guard<std::mutex> guard (_mutex);
			++_turn;
		}
		_cond.notify_all ();
	}
	int now ()
	{
		const std::lock_guard<std::mutex> guard (_mutex);
		return _turn;
	}

private:
	std::mutex _mutex;
	std::condition_variable _cond;
	int _turn = 0;
};

} // namespace

// More threads than the first block of places holds enter one after the
// other, every fifth one a thread that may not allocate, and stay: each is
// on the road from its enter to its leave, a nested enter keeps it there,
// and a thread that never entered is not on it.
TEST (ThreadRosterThreaded, EveryThreadOnTheRoadIsKnownAsOnItWhileItIsThere)
{
	constexpr int nbr_threads = 40;
	ThreadRoster roster;
	Turns turns; // turns 0 to n - 1 enter, n to 2n - 1 leave
	std::atomic<int> nbr_faults{ 0 };
	std::vector<std::thread> thread_list;
	for (int k = 0; k < nbr_threads; ++k)
	{
		thread_list.emplace_back (
		    [&, k]
		    {
			    const auto expect = [&] (bool cond) { nbr_faults += cond ? 0 : 1; };
			    turns.wait_for (k);
			    expect (! roster.has_this_thread ());
			    expect (roster.enter (k % 5 != 0));
			    expect (roster.has_this_thread ());
			    expect (! roster.enter (true));
			    expect (roster.has_this_thread ());
			    turns.next ();
			    // On the road while the others enter and the first leave.
			    const int leave_turn = nbr_threads + (k * 7) % nbr_threads;
			    while (turns.now () < leave_turn)
			    {
				    expect (roster.has_this_thread ());
				    std::this_thread::yield ();
			    }
			    roster.leave ();
			    expect (! roster.has_this_thread ());
			    turns.next ();
		    });
	}
	while (turns.now () < 2 * nbr_threads)
	{
		EXPECT_FALSE (roster.has_this_thread ());
		std::this_thread::yield ();
	}
	for (auto &t : thread_list)
	{
		t.join ();
	}
	EXPECT_EQ (nbr_faults.load (), 0);
}

// More threads than the first block of places holds enter and leave at
// once, over and over, adding blocks as they come: none is ever taken for
// on the road when it is not, nor missed when it is.
TEST (ThreadRosterThreaded, ThreadsThatEnterAndLeaveAtOnceEachKnowWhereTheyAre)
{
	constexpr int nbr_threads = 24;
	constexpr int nbr_rounds = 1000;
	ThreadRoster roster;
	std::atomic<int> nbr_faults{ 0 };
	std::vector<std::thread> thread_list;
	for (int k = 0; k < nbr_threads; ++k)
	{
		thread_list.emplace_back (
		    [&]
		    {
			    for (int r = 0; r < nbr_rounds; ++r)
			    {
				    nbr_faults += roster.has_this_thread () ? 1 : 0;
				    if (! roster.enter (true))
				    {
					    ++nbr_faults;
					    continue;
				    }
				    nbr_faults += roster.has_this_thread () ? 0 : 1;
				    roster.leave ();
			    }
		    });
	}
	for (auto &t : thread_list)
	{
		t.join ();
	}
	EXPECT_EQ (nbr_faults.load (), 0);
}
