#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// Follows whether the window that holds a component can be seen: at once
// when the framework tells of a change (the component or a parent shown or
// hidden, another window), and by a look five times a second for what it is
// not told of (a host that hides the window it embeds ours in). The function
// hears of every change. Message thread.
class WindowWatch
: private juce::ComponentMovementWatcher
, private juce::Timer
{
public:
	using ChangeFnc = std::function<void (bool shown_flag)>;
	static constexpr int _look_hz = 5;

	WindowWatch (juce::Component &comp, ChangeFnc fnc);
	~WindowWatch () override;

	bool is_shown () const noexcept { return _shown_flag; }

	// Looks now and calls the function when the answer changed.
	void check ();

private:
	using juce::ComponentMovementWatcher::componentMovedOrResized;
	using juce::ComponentMovementWatcher::componentVisibilityChanged;

	// juce::ComponentMovementWatcher
	void componentMovedOrResized (bool moved_flag, bool resized_flag) override;
	void componentPeerChanged () override;
	void componentVisibilityChanged () override;

	// juce::Timer
	void timerCallback () override;

	juce::Component &_comp;
	ChangeFnc _fnc;
	bool _shown_flag = false;
};
