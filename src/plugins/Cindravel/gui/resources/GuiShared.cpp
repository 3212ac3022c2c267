#include "gui/resources/GuiShared.h"

#include <atomic>

namespace
{

// Trivially destructible: nothing of it runs at unload.
std::atomic<GuiShared *> live_ptr{ nullptr };

} // namespace

GuiShared::GuiShared ()
{
	// One at a time: juce::SharedResourcePointer makes it.
	jassert (live_ptr.load () == nullptr);
	live_ptr.store (this);
}

GuiShared::~GuiShared ()
{
	live_ptr.store (nullptr);
}

GuiShared *GuiShared::find_instance () noexcept
{
	return live_ptr.load ();
}
