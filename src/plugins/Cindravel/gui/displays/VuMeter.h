#pragma once

#include "gui/GuiPart.h"
#include "gui/displays/readers/MeterReader.h"

#include <juce_gui_basics/juce_gui_basics.h>

// A small vertical level meter of the parameters panel: one of the engine's
// four signal levels (direction 0 input, 1 output; channel 0 or 1), read
// every 50 ms, shown in whole segments over a column of unlit ones. A new
// peak is held for four readings, then the meter falls towards the current
// level. It runs from construction to destruction, whatever the editor's
// animation switch says, except while the editor's window cannot be seen.
//
// Message thread only (its paint may run on the render thread under the
// message-thread lock). A meter that has no size yet or no engine bridge
// reads and draws nothing.
class VuMeter
: public GuiPart
, public juce::Timer
{
public:
	static constexpr int _interval_ms = 50;
	static constexpr float _fall_factor = 0.707f;
	static constexpr int _hold = 4;

	// style: 0, the segmented bar, is the only one. second_colour has no role
	// in it. split: the part of the height below the peak zone.
	VuMeter (const ParamMap &param_map, int dir, int chn, int style, int nbr_segments, int gap, juce::Colour bar_colour,
	         juce::Colour second_colour, juce::Colour peak_colour, juce::Colour unlit_colour, float split);
	~VuMeter () override;

	// The only way to place a meter: it renders the lit column for the size.
	void set_meter_bounds (juce::Rectangle<int> bounds);

	float get_shown_level () const noexcept { return _reader.get_shown_level (); }
	const juce::Image &get_bar_image () const noexcept { return _bar_image; }

	void paint (juce::Graphics &g) override;
	void timerCallback () override;

	// The meter stops while the editor's window cannot be seen.
	void set_window_shown (bool flag) override;

private:
	bool is_live () const noexcept;
	void render_bar_image ();

	int _dir;
	int _chn;
	juce::Image _bar_image;
	float _split;
	int _style;
	int _nbr_segments;
	int _gap;
	juce::Colour _bar_colour;
	juce::Colour _second_colour;
	juce::Colour _peak_colour;
	juce::Colour _unlit_colour;
	MeterReader _reader;
};
