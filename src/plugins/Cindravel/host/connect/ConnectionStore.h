#pragma once

#include "host/connect/ConnectionPool.h"

#include "nuk/sys/CritSec.h"
#include "nuk/sys/Mutex.h"

#include <concurrentqueue/concurrentqueue.h>

#include <cmath>
#include <cstddef>
#include <set>
#include <vector>

// One kind of connection (modulation or macro) as the editing side keeps it:
// the pool of records, the set of live connections that the editor and the
// patch writer see, and the queue that hands every change to the audio
// thread.
//
// Editing threads (the editor, state and patch loads, a MIDI program change)
// are serialised by one lock of their own; the audio thread never takes it:
// it only dequeues. All changes are enqueued under that lock through one
// producer made up front, so the audio thread applies them in exactly the
// order they were made, whichever thread made them. A queued change carries
// copies of everything the engine needs, and the audio thread never touches
// a record: a record taken again while an older change is still queued
// cannot tear what the engine applies.
//
// K describes the kind:
//   using Record = ...;  (fields src_id, dst_id, amount)
//   using Change = ...;  (fields cnx_ptr, src_id, dst_id, amount)
//   using Extra  = ...;  (what else a change carries: the curve, or nothing)
//   static void write_extra (Record &, const Extra &);
//   static void write_extra (Change &, const Extra &);
//   static Extra read_extra (const Record &);
//   static Extra removed_extra ();
template <class K>
class ConnectionStore
{
public:
	using Record = typename K::Record;
	using Change = typename K::Change;
	using Extra = typename K::Extra;

	// Magnitudes below this mean "no connection" (the spacing of floats at 1).
	static constexpr double _threshold = 1.0 / 8388608.0;

	enum class Result
	{
		NONE,   // nothing changed, nothing queued
		LIVE,   // the record is live with the new amount
		REMOVED // the record left the live set and went back to the pool
	};

	// capacity: changes that may wait in the queue without it growing.
	explicit ConnectionStore (int capacity)
	: _queue (std::size_t (capacity), 1, 0)
	, _token (_queue)
	{
		// Both made up front: the token's producer and its block index would
		// otherwise be allocated by the first enqueue.
	}

	ConnectionStore (const ConnectionStore &other) = delete;
	ConnectionStore &operator= (const ConnectionStore &other) = delete;

	// Creates, changes or removes the connection of the pair. removed_fnc
	// (int dst_id, double amount) runs when a connection is removed, under the store's lock.
	template <class F>
	Result set (int src_id, int dst_id, double amount, const Extra &extra, F removed_fnc)
	{
		nuk::sys::CritSec cs (_mutex, true);
		Record *rec_ptr = find_unlocked (src_id, dst_id);
		Result ret = Result::NONE;
		if (rec_ptr != nullptr)
		{
			ret = update_unlocked (*rec_ptr, amount, extra, removed_fnc);
		}
		else if (std::fabs (amount) > _threshold)
		{
			rec_ptr = &_pool.take ();
			rec_ptr->src_id = src_id;
			rec_ptr->dst_id = dst_id;
			ret = update_unlocked (*rec_ptr, amount, extra, removed_fnc);
		}

		return ret;
	}

	// Changes a live record. A record that is free (a second disconnection,
	// a stale pointer) is ignored.
	template <class F>
	Result update (Record &rec, double amount, const Extra &extra, F removed_fnc)
	{
		nuk::sys::CritSec cs (_mutex, true);
		if (_live_set.find (&rec) == _live_set.end ())
		{
			return Result::NONE;
		}
		return update_unlocked (rec, amount, extra, removed_fnc);
	}

	// Removes every live connection; each leaves a removal in the queue.
	template <class F>
	void clear (F removed_fnc)
	{
		nuk::sys::CritSec cs (_mutex, true);
		while (! _live_set.empty ())
		{
			update_unlocked (**_live_set.begin (), 0, K::removed_extra (), removed_fnc);
		}
	}

	// Hands every live connection to the audio thread once more, as the
	// store holds it, in one step: a change on another thread (a load's
	// clear) comes wholly before or after, so nothing it removed comes back
	// and no amount it set is overwritten.
	void requeue_live ()
	{
		nuk::sys::CritSec cs (_mutex, true);
		for (Record *rec_ptr : _live_set)
		{
			enqueue_change (*rec_ptr, rec_ptr->amount, K::read_extra (*rec_ptr));
		}
	}

	void refill_pool ()
	{
		nuk::sys::CritSec cs (_mutex, true);
		_pool.refill ();
	}

	// The live record of the pair, or nullptr. Its fields are the editing
	// side's: read them through the copies below.
	Record *find (int src_id, int dst_id)
	{
		nuk::sys::CritSec cs (_mutex, true);
		return find_unlocked (src_id, dst_id);
	}

	// Copies of the live records, in set order.
	std::vector<Record> list_all ()
	{
		return collect ([] (const Record &) { return true; });
	}
	std::vector<Record> list_to (int dst_id)
	{
		return collect ([dst_id] (const Record &r) { return r.dst_id == dst_id; });
	}
	std::vector<Record> list_from (int src_id)
	{
		return collect ([src_id] (const Record &r) { return r.src_id == src_id; });
	}
	int count_to (int dst_id) { return int (list_to (dst_id).size ()); }

	int get_nbr_created ()
	{
		nuk::sys::CritSec cs (_mutex, true);
		return _pool.get_nbr_created ();
	}
	int get_nbr_free ()
	{
		nuk::sys::CritSec cs (_mutex, true);
		return _pool.get_nbr_free ();
	}
	bool is_free (const Record &rec)
	{
		nuk::sys::CritSec cs (_mutex, true);
		return _pool.is_free (rec);
	}

	// Audio thread: hands every queued change to fnc (const Change &), in
	// the order they were made. Neither locks nor allocates. Returns the
	// number of changes.
	template <class F>
	int drain (F fnc) noexcept
	{
		int nbr = 0;
		Change chg_arr[_drain_chunk];
		std::size_t nbr_chunk = 0;
		while ((nbr_chunk = _queue.try_dequeue_bulk (chg_arr, _drain_chunk)) > 0)
		{
			for (std::size_t i = 0; i < nbr_chunk; ++i)
			{
				fnc (chg_arr[i]);
			}
			nbr += int (nbr_chunk);
		}
		return nbr;
	}

private:
	static constexpr std::size_t _drain_chunk = 64;

	Record *find_unlocked (int src_id, int dst_id) const
	{
		for (Record *rec_ptr : _live_set)
		{
			if (rec_ptr->src_id == src_id && rec_ptr->dst_id == dst_id)
			{
				return rec_ptr;
			}
		}
		return nullptr;
	}

	// rec is live, or has just been taken from the pool.
	template <class F>
	Result update_unlocked (Record &rec, double amount, const Extra &extra, F removed_fnc)
	{
		if (! _pool.owns (rec) || _pool.is_free (rec))
		{
			return Result::NONE;
		}
		Result ret = Result::LIVE;
		const bool live_flag = (_live_set.find (&rec) != _live_set.end ());
		if (std::fabs (amount) < _threshold)
		{
			if (! live_flag)
			{
				return Result::NONE;
			}
			removed_fnc (rec.dst_id, amount);
			_live_set.erase (&rec);
			_pool.give_back (rec);
			ret = Result::REMOVED;
		}
		else
		{
			_live_set.insert (&rec);
		}

		// The record holds what was asked for at once, so a save made
		// before the audio thread has caught up writes the new amount.
		rec.amount = amount;
		K::write_extra (rec, extra);
		enqueue_change (rec, amount, extra);

		return ret;
	}

	// Under the lock.
	void enqueue_change (const Record &rec, double amount, const Extra &extra)
	{
		Change chg;
		chg.cnx_ptr = &rec;
		chg.src_id = rec.src_id;
		chg.dst_id = rec.dst_id;
		chg.amount = amount;
		K::write_extra (chg, extra);
		_queue.enqueue (_token, chg);
	}

	template <class P>
	std::vector<Record> collect (P pred)
	{
		nuk::sys::CritSec cs (_mutex, true);
		std::vector<Record> rec_list;
		for (const Record *rec_ptr : _live_set)
		{
			if (pred (*rec_ptr))
			{
				rec_list.push_back (*rec_ptr);
			}
		}
		return rec_list;
	}

	nuk::sys::Mutex _mutex;
	ConnectionPool<Record> _pool;
	std::set<Record *> _live_set;
	moodycamel::ConcurrentQueue<Change> _queue;
	moodycamel::ProducerToken _token;
};
