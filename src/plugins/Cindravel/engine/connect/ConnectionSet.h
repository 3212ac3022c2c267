#pragma once

#include <algorithm>
#include <functional>
#include <vector>

// A set of connection entries ordered by the address of their record, in a
// flat array reserved up front: inserting, erasing and walking never
// allocate. Not thread-safe: the audio thread owns it (or whoever runs while
// processing is stopped).
template <class E>
class ConnectionSet
{
public:
	using Key = decltype (E::cnx_ptr);

	// May allocate: call before processing starts.
	void reserve (int capacity) { _entry_arr.reserve (capacity); }
	int get_capacity () const noexcept { return int (_entry_arr.capacity ()); }
	int size () const noexcept { return int (_entry_arr.size ()); }
	bool empty () const noexcept { return _entry_arr.empty (); }

	// Enters the entry under its record, or refreshes the entry already there.
	// false when a new entry would not fit (nothing changes then).
	bool insert_or_assign (const E &entry) noexcept
	{
		const auto it = lower_bound (entry.cnx_ptr);
		if (it != _entry_arr.end () && it->cnx_ptr == entry.cnx_ptr)
		{
			*it = entry;
			return true;
		}
		if (_entry_arr.size () >= _entry_arr.capacity ())
		{
			return false;
		}
		_entry_arr.insert (it, entry); // within capacity: no allocation
		return true;
	}

	const E *find (Key key) const noexcept
	{
		const auto it = lower_bound (key);
		return (it != _entry_arr.end () && it->cnx_ptr == key) ? &*it : nullptr;
	}

	E *find (Key key) noexcept
	{
		const auto it = lower_bound (key);
		return (it != _entry_arr.end () && it->cnx_ptr == key) ? &*it : nullptr;
	}

	// true when the record was in the set.
	bool erase (Key key) noexcept
	{
		const auto it = lower_bound (key);
		if (it == _entry_arr.end () || it->cnx_ptr != key)
		{
			return false;
		}
		_entry_arr.erase (it);
		return true;
	}

	void clear () noexcept { _entry_arr.clear (); }

	const E *begin () const noexcept { return _entry_arr.data (); }
	const E *end () const noexcept { return _entry_arr.data () + _entry_arr.size (); }
	E *begin () noexcept { return _entry_arr.data (); }
	E *end () noexcept { return _entry_arr.data () + _entry_arr.size (); }

private:
	typename std::vector<E>::iterator lower_bound (Key key) noexcept
	{
		return std::lower_bound (_entry_arr.begin (), _entry_arr.end (), key,
		                         [] (const E &e, Key k) { return std::less<Key> () (e.cnx_ptr, k); });
	}
	typename std::vector<E>::const_iterator lower_bound (Key key) const noexcept
	{
		return std::lower_bound (_entry_arr.begin (), _entry_arr.end (), key,
		                         [] (const E &e, Key k) { return std::less<Key> () (e.cnx_ptr, k); });
	}

	std::vector<E> _entry_arr;
};
