#pragma once

extern "C"
{
	void __rtsan_init ();
	void __rtsan_realtime_enter ();
	void __rtsan_realtime_exit ();
}

// Marks the code of its lifetime as real-time: any allocation, lock or
// blocking call in it ends the process with RealtimeSanitizer's report.
class RtScope
{
public:
	RtScope ()
	{
		__rtsan_init ();
		__rtsan_realtime_enter ();
	}
	~RtScope () { __rtsan_realtime_exit (); }
	RtScope (const RtScope &other) = delete;
	RtScope &operator= (const RtScope &other) = delete;
};
