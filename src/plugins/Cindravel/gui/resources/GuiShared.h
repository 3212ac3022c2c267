#pragma once

#include "gui/resources/Fonts.h"

// What every open editor shares: the fonts (and the look-and-feels, which
// will live here too). Each editor, and each test fixture, holds it through
// juce::SharedResourcePointer<GuiShared>: it is built with the first holder
// and released with the last, on the message thread, never by static
// destruction when the library unloads.
//
// Members are built at construction, in declaration order, and released in
// reverse: a member added below the fonts (a look that draws with them) may
// use them for its whole life. Add the looks after _fonts.
class GuiShared
{
public:
	GuiShared ();
	~GuiShared ();
	GuiShared (const GuiShared &) = delete;
	GuiShared &operator= (const GuiShared &) = delete;

	const Fonts &use_fonts () const noexcept { return _fonts; }

	// The holder while one exists, else nullptr.
	static GuiShared *find_instance () noexcept;

private:
	Fonts _fonts;
};
