#pragma once

#include "host/platform/WakeSignal.h"

#include "engine/desc/ParamIds.h"
#include "nuk/mem/LockFreeRingFifo.h"

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

// The host binding's one thread for what the audio thread must not do
// itself: loading the patch of a MIDI program change, rewriting the settings
// file after a MIDI learn or clear, and telling the host of a value that a
// learned controller moved (the framework's notification takes a lock).
//
// The audio thread hands requests over through a ring allocated up front
// and wakes the worker without a lock; other threads through a list of
// their own. Requests are handled in the order they were made, whichever
// thread made them. Host notifications are a value and a flag per parameter
// id: the host hears of the latest value.
class HostWorker
{
public:
	struct Request
	{
		enum class Kind : std::uint8_t
		{
			LEARN,  // controller, param_id, min_val, max_val
			CLEAR,  // param_id
			PROGRAM // bank, folder, program, load_ticket
		};
		Kind kind = Kind::PROGRAM;
		int controller = -1;
		int param_id = -1;
		double min_val = 0;
		double max_val = 0;
		int bank = -1;
		int folder = -1;
		int program = -1;
		std::uint64_t load_ticket = 0; // the program load's place in the order of loads
		std::uint64_t tag = 0;         // the poster's own
		std::uint64_t seq = 0;         // set when posted
	};

	class Handler
	{
	public:
		virtual ~Handler () = default;
		// On the worker thread. When the worker is stopping, program loads
		// are dropped and the settings work still done.
		virtual void handle_request (const Request &req) = 0;
		virtual void notify_host_of_value (int id, double val) = 0;
	};

	// Requests that may wait from the audio thread.
	static constexpr int _ring_size = 256;

	// The thread starts at once.
	explicit HostWorker (Handler &handler);
	~HostWorker ();
	HostWorker (const HostWorker &other) = delete;
	HostWorker &operator= (const HostWorker &other) = delete;

	// Audio thread (one at a time). false when the ring is full: the request
	// is dropped.
	bool post_from_audio (Request req) noexcept;

	// Audio thread: the host hears later that id took the value (native
	// units); of several, the latest.
	void post_host_notification (int id, double val) noexcept;

	// Any other thread.
	void post (Request req);

	// Waits until everything posted before the call has been handled;
	// false when timeout_ms passed first.
	bool flush (int timeout_ms);

	// Handles what waits (program loads aside) and ends the thread. Called
	// by the destructor at the latest.
	void stop ();

private:
	void run ();
	void take_requests (std::vector<Request> &req_list);
	void handle_notifications ();

	Handler &_handler;
	WakeSignal _wake;
	nuk::mem::LockFreeRingFifo<Request> _audio_ring{ _ring_size };
	std::mutex _other_mutex;
	std::vector<Request> _other_list;

	std::atomic<std::uint64_t> _next_seq{ 0 };
	std::array<std::atomic<bool>, ParamIds::_id_table_size> _notify_flag_arr{};
	std::array<std::atomic<double>, ParamIds::_id_table_size> _notify_val_arr{};
	std::atomic<bool> _notify_flag{ false };

	std::mutex _done_mutex;
	std::condition_variable _done_cond;
	std::uint64_t _done_seq = 0; // every request below it is handled
	std::atomic<bool> _flush_flag{ false };

	std::atomic<bool> _quit_flag{ false };
	std::atomic<bool> _stopped_flag{ false };
	std::thread _thread;
};
