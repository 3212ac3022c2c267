#pragma once

#include "host/GuiInterface.h"
#include "host/WindowWatch.h"

#include <juce_audio_processors/juce_audio_processors.h>

class PluginProcessor;

// The window the host shows for an instance: 930 × 550 pixels times the
// settings file's "window_size", holding the editor frame, whose 930 × 550
// design is drawn scaled to the window as a whole. It is the
// GuiInterface of the instance while it is open, and empties the editor
// mailbox at every tick of its timer.
//
// The animations follow "animate_widgets" when the window opens and each
// time it shows again; at every refresh of all controls they follow whether
// the window is active (it has the keyboard focus and is shown), but only
// when that changed since the last evaluation. While the window cannot be
// seen, the editor does nothing: no animation, no rendering, and what the
// mailbox holds waits until it shows.
class PluginEditor
: public juce::AudioProcessorEditor
, public GuiInterface
, private juce::Timer
{
public:
	static constexpr int _base_width = 930;
	static constexpr int _base_height = 550;
	static constexpr int _mailbox_hz = 30;

	explicit PluginEditor (PluginProcessor &processor);
	~PluginEditor () override;

	// The window size for a scale: 930 × 550 times the scale, truncated (in
	// single precision). A scale that is not a number, or that would give less
	// than 1 × 1 or more than _max_side pixels a side, counts as 1.
	static juce::Rectangle<int> compute_size (float scale) noexcept;
	static constexpr int _max_side = 16384;

	// Whether the window has the keyboard focus (on itself or inside) and is
	// shown.
	virtual bool is_active () const;

	// Whether the window can be seen, as last looked at.
	bool is_window_shown () const noexcept { return _window_watch.is_shown (); }
	WindowWatch &use_window_watch () noexcept { return _window_watch; }

	// juce::Component
	void paint (juce::Graphics &g) override;
	void resized () override;

	// GuiInterface
	void refresh () override;

	// The window was shown or hidden (the window watch tells): the frame
	// follows, a window shown again starts its animations as one that
	// opens, and the active state is evaluated.
	void window_shown_changed (bool shown_flag);

private:
	void timerCallback () override;

	// The animations follow the active state when it changed since the last
	// evaluation.
	void follow_active_state ();

	PluginProcessor &_processor;
	juce::ComponentBoundsConstrainer _constrainer;
	bool _last_active_flag = true;
	WindowWatch _window_watch;
};
