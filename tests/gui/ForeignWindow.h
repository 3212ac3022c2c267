#pragma once

#include <juce_graphics/juce_graphics.h>

#include <memory>

// A window of another program, as a host's toolkit makes one to embed a
// plug-in's editor in: a shown top-level window at the screen's corner, on a
// connection of its own to the X server. It does to the window inside what
// the host, the window manager and the X server do: takes the keyboard focus
// to itself, and delivers clicks and typed keys. X11 only.
class ForeignWindow
{
public:
	ForeignWindow (int width, int height);
	~ForeignWindow ();
	ForeignWindow (const ForeignWindow &other) = delete;
	ForeignWindow &operator= (const ForeignWindow &other) = delete;

	bool is_valid () const noexcept;
	// The window's id, as a plug-in wrapper takes it for its parent.
	void *get_handle () const noexcept;

	// The first window inside once it can be seen, otherwise 0.
	unsigned long find_shown_child () const;

	// Takes the keyboard focus to this window, as a window manager that
	// focuses a client on every click does before the click goes on.
	void take_focus ();
	// Whether the keyboard focus is on the given window or inside it.
	bool has_focus_in (unsigned long window) const;

	// A left click at pos (in the window's pixels), delivered to it.
	void click (unsigned long window, juce::Point<int> pos);
	// Lower-case letters typed, delivered to the window.
	void type (unsigned long window, const char *letters);
	// Moves the pointer to pos (in the window's pixels): the window hears of
	// it after all that was delivered to it before.
	void move_pointer (unsigned long window, juce::Point<int> pos);

private:
	struct Impl;
	std::unique_ptr<Impl> _impl_uptr;
};
