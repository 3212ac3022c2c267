/*
 * Calls the function only when the window's shown state changes, whether a framework event or the
 * timer's regular look notices it.
 */
#include "host/WindowWatch.h"

#include "host/platform/WindowShown.h"

WindowWatch::WindowWatch (juce::Component &comp, ChangeFnc fnc)
: juce::ComponentMovementWatcher (&comp)
, _comp (comp)
, _fnc (std::move (fnc))
, _shown_flag (Platform::is_window_shown (comp))
{
	startTimerHz (_look_hz);
}

WindowWatch::~WindowWatch ()
{
	// Stops the timer before the members go, so no callback runs on a half-destroyed watcher.
	stopTimer ();
}

void WindowWatch::check ()
{
	const bool shown_flag = Platform::is_window_shown (_comp);
	if (shown_flag == _shown_flag)
	{
		return;
	}
	_shown_flag = shown_flag;
	if (_fnc)
	{
		_fnc (shown_flag);
	}
}

void WindowWatch::componentMovedOrResized (bool moved_flag, bool resized_flag)
{
	juce::ignoreUnused (moved_flag, resized_flag);
}

void WindowWatch::componentPeerChanged ()
{
	check ();
}

void WindowWatch::componentVisibilityChanged ()
{
	check ();
}

void WindowWatch::timerCallback ()
{
	check ();
}
