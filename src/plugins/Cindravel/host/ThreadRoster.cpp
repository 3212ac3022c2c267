#include "host/ThreadRoster.h"

#include <new>

ThreadRoster::~ThreadRoster ()
{
	Block *block_ptr = _first.next_ptr.load ();
	while (block_ptr != nullptr)
	{
		Block *next_ptr = block_ptr->next_ptr.load ();
		delete block_ptr;
		block_ptr = next_ptr;
	}
}

bool ThreadRoster::enter (bool may_allocate) noexcept
{
	if (has_this_thread ())
	{
		return false;
	}
	const int nbr = _nbr_entered.fetch_add (1) + 1;
	// Places first, for every thread counted (itself too) and some more.
	while (may_allocate && _capacity.load () < nbr + _nbr_kept_free)
	{
		if (! add_block ())
		{
			break;
		}
	}
	// Threads that may not allocate may have taken the places counted on.
	while (! take_place (std::this_thread::get_id ()))
	{
		if (! may_allocate || ! add_block ())
		{
			_nbr_entered.fetch_sub (1);
			return false;
		}
	}
	return true;
}

void ThreadRoster::leave () noexcept
{
	if (Place *place_ptr = find (std::this_thread::get_id ()))
	{
		place_ptr->store (std::thread::id ());
		_nbr_entered.fetch_sub (1);
	}
}

bool ThreadRoster::has_this_thread () const noexcept
{
	// A thread on the road sees the count its own enter raised.
	return _nbr_entered.load (std::memory_order_relaxed) > 0 && find (std::this_thread::get_id ()) != nullptr;
}

ThreadRoster::Place *ThreadRoster::find (std::thread::id id) const noexcept
{
	for (Block *block_ptr = &_first; block_ptr != nullptr;
	     block_ptr = block_ptr->next_ptr.load (std::memory_order_acquire))
	{
		for (Place &place : block_ptr->place_arr)
		{
			if (place.load (std::memory_order_relaxed) == id)
			{
				return &place;
			}
		}
	}
	return nullptr;
}

// Another thread may take the free place found first: the search goes on
// while there is one.
bool ThreadRoster::take_place (std::thread::id id) noexcept
{
	for (Place *place_ptr = find (std::thread::id ()); place_ptr != nullptr; place_ptr = find (std::thread::id ()))
	{
		std::thread::id none;
		if (place_ptr->compare_exchange_strong (none, id))
		{
			return true;
		}
	}
	return false;
}

bool ThreadRoster::add_block () noexcept
{
	Block *block_ptr = new (std::nothrow) Block;
	if (block_ptr == nullptr)
	{
		return false;
	}
	Block *tail_ptr = &_first;
	Block *next_ptr = nullptr;
	while (! tail_ptr->next_ptr.compare_exchange_weak (next_ptr, block_ptr, std::memory_order_release,
	                                                   std::memory_order_acquire))
	{
		if (next_ptr != nullptr)
		{
			tail_ptr = next_ptr;
			next_ptr = nullptr;
		}
	}
	_capacity.fetch_add (_block_size);
	return true;
}
