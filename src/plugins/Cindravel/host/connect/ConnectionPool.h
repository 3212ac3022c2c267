#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <set>
#include <vector>

// Connection records made in batches and never returned to the system before
// the pool goes: a record's address stays valid for the pool's whole life, so
// a pointer still waiting in a queue never dangles. Records are taken from
// the front of the free list and returned to its back. Not thread-safe: its
// owner serialises the editing threads.
//
// A batch is one array, so that the records' address order (the order of
// the live sets, hence of a saved patch's connections) is their order in the
// batch, the same on every platform, and not the heap allocator's.
template <class R>
class ConnectionPool
{
public:
	static constexpr int _batch_size = 256;

	ConnectionPool () { refill (); }
	ConnectionPool (const ConnectionPool &other) = delete;
	ConnectionPool &operator= (const ConnectionPool &other) = delete;

	// Adds _batch_size fresh records to the free list.
	void refill ()
	{
		_batch_list.push_back (std::make_unique<R[]> (std::size_t (_batch_size)));
		R *batch_ptr = _batch_list.back ().get ();
		for (int i = 0; i < _batch_size; ++i)
		{
			R *rec_ptr = batch_ptr + i;
			_free_list.push_back (rec_ptr);
			_free_set.insert (rec_ptr);
			_all_set.insert (rec_ptr);
		}
	}

	// Refills first when the free list is empty.
	R &take ()
	{
		if (_free_list.empty ())
		{
			refill ();
		}
		R *rec_ptr = _free_list.front ();
		_free_list.pop_front ();
		_free_set.erase (rec_ptr);

		return *rec_ptr;
	}

	// A record that is free already, or that this pool never made, is left
	// alone: no record ever sits twice in the free list.
	bool give_back (R &rec)
	{
		if (! owns (rec) || is_free (rec))
		{
			return false;
		}
		_free_list.push_back (&rec);
		_free_set.insert (&rec);

		return true;
	}

	bool is_free (const R &rec) const { return _free_set.find (const_cast<R *> (&rec)) != _free_set.end (); }

	bool owns (const R &rec) const { return _all_set.find (const_cast<R *> (&rec)) != _all_set.end (); }

	int get_nbr_created () const noexcept { return int (_batch_list.size ()) * _batch_size; }
	int get_nbr_free () const noexcept { return int (_free_list.size ()); }

private:
	std::vector<std::unique_ptr<R[]>> _batch_list;
	std::deque<R *> _free_list;
	std::set<R *> _free_set;
	std::set<R *> _all_set;
};
