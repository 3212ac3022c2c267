#pragma once

// What the modulation section asks of a modulator's sub-page (LFO, ADSR,
// follower) when it computes its range label.
class ModulationParam
{
public:
	// Rebuilds the page's viewer from the current parameter values.
	virtual void refresh_viewer () = 0;

	// The lowest and highest output of the modulator as currently set, on
	// the range label's scale.
	virtual double get_output_min () const = 0;
	virtual double get_output_max () const = 0;

	// The value of the page's depth control.
	virtual double get_depth () const = 0;

protected:
	// Pages are owned and deleted as pages, never through this interface.
	~ModulationParam () = default;
};
