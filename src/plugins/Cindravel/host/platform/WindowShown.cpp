// The framework's window-system headers come only with this switch, which
// must precede its first include in this file.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "host/platform/WindowShown.h"

#include <juce_gui_basics/juce_gui_basics.h>

#if JUCE_WINDOWS
#include <windows.h>
#endif

bool Platform::is_window_shown (const juce::Component &comp)
{
	if (! comp.isShowing ())
	{
		return false;
	}
	const juce::ComponentPeer *peer_ptr = comp.getPeer ();
	if (peer_ptr == nullptr)
	{
		return false;
	}
#if JUCE_LINUX || JUCE_BSD
	::Display *display_ptr = juce::XWindowSystem::getInstance ()->getDisplay ();
	if (display_ptr == nullptr)
	{
		return true;
	}
	juce::XWindowSystemUtilities::ScopedXLock x_lock;
	XWindowAttributes attr{};
	if (juce::X11Symbols::getInstance ()->xGetWindowAttributes (
	        display_ptr, ::Window (reinterpret_cast<juce::pointer_sized_uint> (peer_ptr->getNativeHandle ())), &attr) ==
	    0)
	{
		return true;
	}
	// Unviewable: the window is mapped but one of its parents is not.
	return attr.map_state == IsViewable;
#elif JUCE_WINDOWS
	const HWND hwnd = static_cast<HWND> (peer_ptr->getNativeHandle ());
	if (IsWindowVisible (hwnd) == FALSE)
	{
		return false;
	}
	// A minimised window stays visible for the system, and so do the windows
	// embedded in it, such as ours in a host's.
	const HWND top_hwnd = GetAncestor (hwnd, GA_ROOT);
	return top_hwnd == nullptr || IsIconic (top_hwnd) == FALSE;
#else
	return true;
#endif
}
