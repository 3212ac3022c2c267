#pragma once

// What the framework's VST3 wrapper tells the processor of its edit
// controller and of its blocks. The build compiles a copy of the wrapper
// that calls these; no other wrapper does. The header includes nothing, so
// the wrapper's copy can take it in beside the framework's own headers.
class EditControllerLink
{
public:
	virtual ~EditControllerLink () = default;

	// The edit controller listens to the processor from now on. Host's
	// thread.
	virtual void edit_controller_attached () = 0;

	// The edit controller terminates: once the call returns, nothing the
	// plug-in's own threads do may reach it. Host's thread.
	virtual void edit_controller_terminating () = 0;

	// A host block begins on the calling thread, before the wrapper hands
	// over the values that come with it. A host may run each block on
	// another thread of a pool.
	virtual void audio_block_begins () noexcept = 0;

	// While one lives, the calling thread hands the processor of the link a
	// value that the edit controller was set to, rather than one that comes
	// with a host block. A null link makes none.
	class ControllerRoad
	{
	public:
		explicit ControllerRoad (EditControllerLink *link_ptr) noexcept;
		~ControllerRoad ();
		ControllerRoad (const ControllerRoad &other) = delete;
		ControllerRoad &operator= (const ControllerRoad &other) = delete;

	private:
		EditControllerLink *_link_ptr = nullptr; // null when the road was not entered here
	};

protected:
	// The calling thread enters and leaves the road (ControllerRoad). false
	// when it was not entered, and then it is not left.
	virtual bool enter_controller_road () noexcept = 0;
	virtual void leave_controller_road () noexcept = 0;
};
