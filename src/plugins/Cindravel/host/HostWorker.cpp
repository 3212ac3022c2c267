/*
 * Runs one background thread that takes requests from the audio thread's ring and from a
 * mutex-guarded list, sorts them by a shared sequence number and hands each to the handler,
 * logging any exception instead of letting it end the thread. After each pass it forwards flagged
 * host notifications, raises the handled sequence mark under the done mutex and wakes flush
 * waiters. stop sets the quit flag and joins after a last pass that skips program loads and
 * notifications, then marks the worker stopped so flush waiters return.
 */
#include "host/HostWorker.h"

#include "host/FailureLog.h"

#include <algorithm>
#include <chrono>
#include <exception>

namespace
{

// Long enough to sleep, short enough that a missed wake costs little.
constexpr int idle_wait_ms = 250;

// What failed, for the log.
const char *describe (HostWorker::Request::Kind kind) noexcept
{
	switch (kind)
	{
	case HostWorker::Request::Kind::LEARN:
		return "The MIDI learn";
	case HostWorker::Request::Kind::CLEAR:
		return "Clearing a MIDI assignment";
	case HostWorker::Request::Kind::PROGRAM:
		break;
	}
	// PROGRAM breaks out of the switch to here, as would a value outside the enum.
	return "The MIDI program change's patch load";
}

} // namespace

HostWorker::HostWorker (Handler &handler)
: _handler (handler)
{
	_other_list.reserve (64);
	// Started in the body, after every member the thread reads has been constructed.
	_thread = std::thread ([this] { run (); });
}

HostWorker::~HostWorker ()
{
	stop ();
}

bool HostWorker::post_from_audio (Request req) noexcept
{
	int count = 0;
	Request *slot_ptr = _audio_ring.get_write_ptr (count);
	if (count <= 0)
	{
		return false;
	}
	// One counter serves both sources, so the sort in take_requests can restore the order of
	// posting.
	req.seq = _next_seq.fetch_add (1);
	*slot_ptr = req;
	_audio_ring.advance_write (1);
	_wake.signal ();
	return true;
}

void HostWorker::post_host_notification (int id, double val) noexcept
{
	if (id < 0 || id >= int (_notify_flag_arr.size ()))
	{
		return;
	}
	_notify_val_arr[std::size_t (id)].store (val, std::memory_order_relaxed);
	_notify_flag_arr[std::size_t (id)].store (true, std::memory_order_release);
	_notify_flag.store (true, std::memory_order_release);
	_wake.signal ();
}

void HostWorker::post (Request req)
{
	{
		std::lock_guard<std::mutex> guard (_other_mutex);
		req.seq = _next_seq.fetch_add (1);
		_other_list.push_back (req);
	}
	_wake.signal ();
}

bool HostWorker::flush (int timeout_ms)
{
	// Every request posted before this load has a seq below target: flush succeeds once _done_seq
	// reaches it, or at once after stop.
	const std::uint64_t target = _next_seq.load ();
	std::unique_lock<std::mutex> lock (_done_mutex);
	// Makes run skip its next wait, so the pass starts without idling.
	_flush_flag = true;
	_wake.signal ();
	return _done_cond.wait_for (lock, std::chrono::milliseconds (timeout_ms),
	                            [this, target] { return _done_seq >= target || _stopped_flag.load (); });
}

void HostWorker::stop ()
{
	// A second call finds the thread already joined and returns.
	if (! _thread.joinable ())
	{
		return;
	}
	_quit_flag = true;
	_wake.signal ();
	_thread.join ();
	{
		std::lock_guard<std::mutex> guard (_done_mutex);
		_stopped_flag = true;
	}
	_done_cond.notify_all ();
}

void HostWorker::run ()
{
	std::vector<Request> req_list;
	req_list.reserve (_ring_size + 64);
	for (;;)
	{
		// exchange clears the flush request as it is honoured; when quitting, the pass runs at
		// once.
		if (! _quit_flag.load () && ! _flush_flag.exchange (false))
		{
			_wake.wait (idle_wait_ms);
		}
		// Read before the requests are taken, so the final pass still drains everything posted up
		// to here.
		const bool stop_flag = _quit_flag.load ();

		take_requests (req_list);
		for (const Request &req : req_list)
		{
			if (stop_flag && req.kind == Request::Kind::PROGRAM)
			{
				continue;
			}
			try
			{
				_handler.handle_request (req);
			}
			catch (const std::exception &e)
			{
				FailureLog::write_now (describe (req.kind), e.what ());
			}
			catch (...)
			{
				FailureLog::write_now (describe (req.kind), nullptr);
			}
		}
		if (! stop_flag)
		{
			handle_notifications ();
		}

		{
			std::lock_guard<std::mutex> guard (_done_mutex);
			if (! req_list.empty ())
			{
				// The list is sorted, so back() has the highest seq: handling seqs 4 to 7 sets 8,
				// which satisfies a flush whose target was 8.
				_done_seq = std::max (_done_seq, req_list.back ().seq + 1);
			}
		}
		_done_cond.notify_all ();
		req_list.clear ();

		if (stop_flag)
		{
			break;
		}
	}
}

void HostWorker::take_requests (std::vector<Request> &req_list)
{
	int count = 0;
	while (! _audio_ring.is_empty ())
	{
		const Request *req_ptr = _audio_ring.get_read_ptr (count);
		req_list.insert (req_list.end (), req_ptr, req_ptr + count);
		_audio_ring.advance_read (count);
	}
	{
		std::lock_guard<std::mutex> guard (_other_mutex);
		req_list.insert (req_list.end (), _other_list.begin (), _other_list.end ());
		_other_list.clear ();
	}
	std::sort (req_list.begin (), req_list.end (), [] (const Request &a, const Request &b) { return a.seq < b.seq; });
}

void HostWorker::handle_notifications ()
{
	// The global flag lets a pass skip the scan; each id's flag is cleared before its value is
	// read, so a later post is seen on the next pass.
	if (! _notify_flag.exchange (false, std::memory_order_acq_rel))
	{
		return;
	}
	for (std::size_t id = 0; id < _notify_flag_arr.size (); ++id)
	{
		if (_notify_flag_arr[id].exchange (false, std::memory_order_acq_rel))
		{
			try
			{
				_handler.notify_host_of_value (int (id), _notify_val_arr[id].load (std::memory_order_relaxed));
			}
			catch (const std::exception &e)
			{
				FailureLog::write_now ("Telling the host of a learned controller's move", e.what ());
			}
			catch (...)
			{
				FailureLog::write_now ("Telling the host of a learned controller's move", nullptr);
			}
		}
	}
}
