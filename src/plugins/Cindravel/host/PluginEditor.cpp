/*
 * Puts the editor frame in the plug-in window, sizes the window from the stored scale, and draws
 * the frame's fixed design scaled to fit. Its timer empties the editor mailbox only while the
 * window watch reports the window shown. The refresh path and the watch's callback keep the
 * frame's animation switch in step with the "animate_widgets" setting and with whether the window
 * is active. The processor learns of the editor only at the end of construction, and forgets it in
 * teardown after the timer has stopped.
 */
#include "host/PluginEditor.h"

#include "gui/frame/CindraveGui.h"
#include "gui/resources/GuiShared.h"
#include "host/PluginProcessor.h"
#include "host/settings/SettingsFile.h"

#include <cmath>

PluginEditor::PluginEditor (PluginProcessor &processor)
: juce::AudioProcessorEditor (processor)
, GuiInterface (processor)
, _processor (processor)
, _window_watch (*this, [this] (bool shown_flag) { window_shown_changed (shown_flag); })
{
	setLookAndFeel (get_default_look_and_feel ());
	addAndMakeVisible (use_gui ());

	GuiInterface::refresh ();
	_processor.updateHostDisplay ();

	follow_active_state ();
	use_gui ().set_animation_enabled (SettingsFile::read_animate_widgets ());

	_constrainer.setMinimumSize (_base_width, _base_height);
	_constrainer.setFixedAspectRatio (1.0);
	setConstrainer (&_constrainer);
	setResizable (false, false);

	// For example, a scale of 1.5 gives 1395 × 825, while a scale of 0, NaN or 20 falls back to
	// 930 × 550.
	const juce::Rectangle<int> size = compute_size (SettingsFile::read_window_size ());
	setSize (size.getWidth (), size.getHeight ());
	repaint ();

	startTimerHz (_mailbox_hz);
	// Last: an editor whose construction failed must never be reachable.
	_processor.set_editor (this);
}

PluginEditor::~PluginEditor ()
{
	// Stopping the timer first means no mailbox delivery runs during the teardown that follows.
	stopTimer ();
	_processor.set_editor (nullptr);
	setLookAndFeel (nullptr);
	setConstrainer (nullptr);
}

juce::Rectangle<int> PluginEditor::compute_size (float scale) noexcept
{
	const float w = float (_base_width) * scale;
	const float h = float (_base_height) * scale;
	const auto max_side = float (_max_side);
	// A zero or negative scale fails w < 1, and NaN or infinity fails isfinite.
	if (! std::isfinite (w) || ! std::isfinite (h) || w < 1 || h < 1 || w > max_side || h > max_side)
	{
		return { _base_width, _base_height };
	}
	// Truncation means a scale of 1.001 turns 930.93 into 930.
	return { int (w), int (h) };
}

bool PluginEditor::is_active () const
{
	const juce::Component *top_ptr = getTopLevelComponent ();
	return top_ptr != nullptr && top_ptr->hasKeyboardFocus (true) && _window_watch.is_shown ();
}

void PluginEditor::paint (juce::Graphics &g)
{
	g.fillAll (juce::Colour (0xffffffff));
}

void PluginEditor::resized ()
{
	// The frame keeps its 930 × 550 design and is drawn scaled to the
	// window, both ways, as a whole: mouse positions, menus and the context's
	// rendering follow the transform.
	CindraveGui &gui = use_gui ();
	gui.setBounds (0, 0, _base_width, _base_height);
	const int w = getWidth ();
	const int h = getHeight ();
	// A zero-sized window leaves the frame unscaled instead of applying a degenerate scale.
	if (w <= 0 || h <= 0 || (w == _base_width && h == _base_height))
	{
		gui.setTransform (juce::AffineTransform ());
		return;
	}
	// For example, a width of 1395 gives a factor of 1.5 on each axis.
	gui.setTransform (juce::AffineTransform::scale (float (w) / float (_base_width), float (h) / float (_base_height)));
}

void PluginEditor::refresh ()
{
	GuiInterface::refresh ();
	_processor.updateHostDisplay ();
	follow_active_state ();
}

void PluginEditor::timerCallback ()
{
	// What the mailbox holds keeps (the newest value of each control) until
	// the window shows again.
	if (! _window_watch.is_shown ())
	{
		return;
	}
	deliver_pending ();
}

void PluginEditor::follow_active_state ()
{
	const bool active_flag = is_active ();
	// Only a change touches the frame, so a refresh with an unchanged state leaves alone a setting
	// made by window_shown_changed.
	if (active_flag != _last_active_flag)
	{
		use_gui ().set_animation_enabled (active_flag && SettingsFile::read_animate_widgets ());
		_last_active_flag = active_flag;
	}
}

void PluginEditor::window_shown_changed (bool shown_flag)
{
	if (shown_flag)
	{
		use_gui ().set_animation_enabled (SettingsFile::read_animate_widgets ());
	}
	use_gui ().set_window_shown (shown_flag);
	// The next follow_active_state compares against this value, so the event that was just handled
	// does not trigger it again.
	_last_active_flag = is_active ();
}
