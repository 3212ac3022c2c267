#pragma once

// Follows an engine parameter other than through a slider or a button: a
// part calls it when the engine changed the parameter (native value).
class ControlListener
{
public:
	virtual ~ControlListener () = default;

	virtual void control_changed (int id, double val) = 0;
};
