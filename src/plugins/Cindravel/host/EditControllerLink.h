#pragma once

// What the framework's VST3 wrapper tells the processor of its edit
// controller. The build compiles a copy of the wrapper that calls these;
// no other wrapper does. The header includes nothing, so the wrapper's copy
// can take it in beside the framework's own headers.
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

	// While one lives, the calling thread hands the processor a value that
	// the edit controller was set to, rather than one that comes with a
	// host block.
	class ControllerRoad
	{
	public:
		ControllerRoad () noexcept;
		~ControllerRoad ();
		ControllerRoad (const ControllerRoad &other) = delete;
		ControllerRoad &operator= (const ControllerRoad &other) = delete;
	};

	// A ControllerRoad lives on the calling thread.
	static bool is_controller_road () noexcept;
};
