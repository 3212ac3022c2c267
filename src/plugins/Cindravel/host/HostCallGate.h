#pragma once

#include <atomic>

// Lets the plug-in's calls into the host through only while the host is
// there to hear them. close () returns once no other thread is inside a
// call, and no call passes after it until open (). Calls of the closing
// thread itself (a host that closes from inside a call) do not hold it up.
// Passing takes no lock and allocates nothing.
class HostCallGate
{
public:
	// One call into the host, made only when is_open () says so.
	class Pass
	{
	public:
		explicit Pass (HostCallGate &gate) noexcept;
		~Pass ();
		Pass (const Pass &other) = delete;
		Pass &operator= (const Pass &other) = delete;

		bool is_open () const noexcept { return _open_flag; }

	private:
		HostCallGate &_gate;
		bool _open_flag = false;
		const HostCallGate *_outer_gate_ptr = nullptr;
		int _outer_depth = 0;
	};

	HostCallGate () = default;
	HostCallGate (const HostCallGate &other) = delete;
	HostCallGate &operator= (const HostCallGate &other) = delete;

	void open () noexcept { _closed_flag.store (false); }
	// Waits for the calls of other threads under way.
	void close () noexcept;
	bool is_closed () const noexcept { return _closed_flag.load (); }

private:
	std::atomic<int> _nbr_inside{ 0 };
	std::atomic<bool> _closed_flag{ false };
};
