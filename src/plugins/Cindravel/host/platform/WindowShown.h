#pragma once

namespace juce
{
class Component;
}

namespace Platform
{

// Whether the window that holds the component can be seen: the framework's
// own answer (the component and its parents visible, the window not
// minimised) and, below it, the window system's. A host that embeds our
// window in one of its own and hides that one hides ours too, and the
// framework is not told of it; nor is it when the host's window is
// minimised on Windows. A request or two to the window system; message
// thread.
bool is_window_shown (const juce::Component &comp);

} // namespace Platform
