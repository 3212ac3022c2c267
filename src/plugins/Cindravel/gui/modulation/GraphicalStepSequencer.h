#pragma once

#include "gui/GuiPart.h"

#include <vector>

class GuiSlider;
class Output;

// The surface on which the user draws a modulator's step sequence: one bar
// per step from the centre line to the step's value (+1 at the top, -1 at
// the bottom), a column under the mouse and, while the playhead runs, a
// column on the step the modulator plays.
//
// The steps live in sliders that its section owns and sends to the engine;
// the grid sets them as the mouse draws and redraws when they change. Its
// bars are rendered into a picture at the display's scale, again only when
// the steps, their count or the grid's size change.
//
// Message thread only. The playhead reads the modulator's phase output
// without locking; a stale value only delays it by one tick.
class GraphicalStepSequencer
: public GuiPart
, public juce::Timer
{
public:
	using StepList = std::vector<GuiSlider *>;

	static constexpr int _playhead_hz = 60;

	GraphicalStepSequencer (const ParamMap &param_map, int base_id);
	~GraphicalStepSequencer () override;

	// Not owned; the grid listens to them until it goes.
	void set_step_sliders (const StepList &slider_list);
	void set_step_count_slider (GuiSlider *slider_ptr);

	// On: the 60 Hz timer and, with an engine bridge, the modulator's phase
	// as the playhead's source. Off: no playhead.
	void set_playhead_running (bool flag);
	bool is_playhead_running () const noexcept { return isTimerRunning (); }

	// Renders the bars again once the picture exists, and repaints.
	void repaint_cache ();

	int get_step_count () const noexcept { return _nbr_steps; }
	int get_playhead_step () const noexcept { return _playhead_step; }
	int get_hover_step () const noexcept { return _hover_step; }
	const Output *get_playhead_source () const noexcept { return _playhead_src_ptr; }

	// How many times the bars were rendered into the picture.
	int get_nbr_renders () const noexcept { return _nbr_renders; }

	// The step under x, in the grid's pixels: negative left of the grid, the
	// step count or more at or right of its right edge.
	int find_step (double x) const noexcept;

	// The value at height y, in the grid's pixels: 1 at the top edge, -1 at
	// the bottom one.
	double find_value (double y) const noexcept;

	void sliderValueChanged (juce::Slider *slider_ptr) override;
	void resized () override;
	void mouseDown (const juce::MouseEvent &e) override;
	void mouseDrag (const juce::MouseEvent &e) override;
	void mouseMove (const juce::MouseEvent &e) override;
	void mouseExit (const juce::MouseEvent &e) override;
	void paint (juce::Graphics &g) override;
	void paint_background (juce::Graphics &g) override;
	void timerCallback () override;

private:
	bool can_draw () const noexcept;
	void read_step_count ();
	void update_hover (juce::Point<int> pos);

	// Sets every step that the line from pos to last_pos crosses.
	void draw_steps (juce::Point<int> pos, juce::Point<int> last_pos);

	void render_cache ();

	int _base_id;
	int _nbr_steps = 1;
	const Output *_playhead_src_ptr = nullptr;
	int _playhead_step = -1;
	GuiSlider *_count_slider_ptr = nullptr;
	int _hover_step = -1;
	StepList _step_list;
	juce::Point<int> _last_pos;
	juce::Image _image;
	int _nbr_renders = 0;
};
