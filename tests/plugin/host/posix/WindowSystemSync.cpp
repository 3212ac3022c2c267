// The framework's window-system headers come only with this switch, which
// must precede its first include in this file.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "../WindowSystemSync.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace TestHost
{

void sync_window_system ()
{
	if (::Display *display_ptr = juce::XWindowSystem::getInstance ()->getDisplay ())
	{
		juce::XWindowSystemUtilities::ScopedXLock x_lock;
		juce::X11Symbols::getInstance ()->xSync (display_ptr, False);
	}
}

} // namespace TestHost
