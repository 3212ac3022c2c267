#pragma once

#include <juce_graphics/juce_graphics.h>

#include <memory>
#include <vector>

namespace TestHost
{

// A bare top-level window of the display, as a VST2 host makes one for a
// plug-in's editor to open in: not mapped until shown. What the plug-in puts
// inside can be listed. X11 only (the build's posix sources).
class NativeWindow
{
public:
	NativeWindow ();
	~NativeWindow ();
	NativeWindow (const NativeWindow &other) = delete;
	NativeWindow &operator= (const NativeWindow &other) = delete;

	bool is_valid () const noexcept;
	// The window's id, as effEditOpen takes it.
	void *get_handle () const noexcept;
	void resize (int w, int h);
	void set_shown (bool flag);
	// The window's own size.
	juce::Rectangle<int> get_bounds () const;
	// Every window inside, depth first, each in its parent's coordinates.
	std::vector<juce::Rectangle<int>> list_descendants () const;

private:
	struct Impl;
	std::unique_ptr<Impl> _impl_uptr;
};

} // namespace TestHost
