#pragma once

#include "nuk/conc/AioAddMod.h"
#include "nuk/conc/AtomicIntOp.h"
#include "nuk/conc/Interlocked.h"

#include <atomic>
#include <cassert>
#include <cstdint>
#include <memory>

namespace nuk::mem
{

// Bounded queue for one producer and one consumer on different threads.
// Elements are built once and filled in place. One slot always stays empty,
// so a ring of size slots holds at most size - 1 elements: it is empty when
// both indices are equal and full when write + 1 (mod size) equals read.
// The producer moves only the write index, the consumer only the read index.
template <class T>
class LockFreeRingFifo
{
public:
	explicit LockFreeRingFifo (int size)
	: _buf (new T[size])
	, _size (size)
	{
		assert (size >= 2);
		conc::Interlocked::swap (_write_pos, 0);
		conc::Interlocked::swap (_read_pos, 0);
	}
	virtual ~LockFreeRingFifo () = default;

	LockFreeRingFifo (const LockFreeRingFifo &) = delete;
	LockFreeRingFifo &operator= (const LockFreeRingFifo &) = delete;

	int get_size () const noexcept { return _size; }

	// The slot to fill next; count receives the free slots that follow it
	// without wrapping (0 when the ring is full).
	T *get_write_ptr (int &count) noexcept
	{
		const int w = _write_pos.load ();
		const int r = _read_pos.load ();
		count = (r + _size - w - 1) % _size;
		if (w >= r && count > _size - w)
		{
			count = _size - w;
		}
		return &_buf[w];
	}

	// Publishes n filled slots; false (and nothing changes) when fewer than n
	// slots are free.
	bool advance_write (int n) noexcept
	{
		const int free_cnt = (_read_pos.load () + _size - _write_pos.load () - 1) % _size;
		if (free_cnt < n)
		{
			return false;
		}
		advance (_write_pos, n);
		return true;
	}

	// The oldest element; count receives the filled slots that follow it
	// without wrapping.
	T *get_read_ptr (int &count) noexcept
	{
		const int w = _write_pos.load ();
		const int r = _read_pos.load ();
		count = (w >= r) ? w - r : _size - r;
		return &_buf[r];
	}

	// Releases n read slots; false (and nothing changes) when fewer than n
	// elements are filled.
	bool advance_read (int n) noexcept
	{
		const int fill_cnt = (_write_pos.load () + _size - _read_pos.load ()) % _size;
		if (fill_cnt < n)
		{
			return false;
		}
		advance (_read_pos, n);
		return true;
	}

	bool is_empty () const noexcept { return _write_pos.load () == _read_pos.load (); }

private:
	void advance (std::atomic<std::int32_t> &pos, int n) noexcept
	{
		const conc::AioAddMod<long int> op (n, _size);
		conc::AtomicIntOp::exec (pos, op);
	}

	std::unique_ptr<T[]> _buf;
	int _size;
	std::atomic<std::int32_t> _write_pos{ 0 };
	std::atomic<std::int32_t> _read_pos{ 0 };
};

} // namespace nuk::mem
