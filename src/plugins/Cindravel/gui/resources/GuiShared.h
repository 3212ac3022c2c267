#pragma once

#include "gui/looks/BlackLargeLookAndFeel.h"
#include "gui/looks/BlackLookAndFeel.h"
#include "gui/looks/DefaultLookAndFeel.h"
#include "gui/looks/HugeDSPLookAndFeel.h"
#include "gui/looks/LargeLookAndFeel.h"
#include "gui/looks/LargeModulationLookAndFeel.h"
#include "gui/looks/MacroLookAndFeel.h"
#include "gui/looks/ModulationLookAndFeel.h"
#include "gui/looks/TextLookAndFeel.h"
#include "gui/resources/Fonts.h"

// What every open editor shares: the fonts and the look-and-feels. Each
// editor, and each test fixture, holds it through
// juce::SharedResourcePointer<GuiShared>: it is built with the first holder
// and released with the last, on the message thread, never by static
// destruction when the library unloads.
//
// Members are built at construction, in declaration order, and released in
// reverse: the looks, declared after the fonts, may draw with them for
// their whole life. Components must drop a look (setLookAndFeel (nullptr)
// or their own destruction) before the last holder goes, so an editor
// declares its holder before its components.
class GuiShared
{
public:
	GuiShared ();
	~GuiShared ();
	GuiShared (const GuiShared &) = delete;
	GuiShared &operator= (const GuiShared &) = delete;

	const Fonts &use_fonts () const noexcept { return _fonts; }

	DefaultLookAndFeel &use_default_look () noexcept { return _default_look; }
	BlackLookAndFeel &use_black_look () noexcept { return _black_look; }
	BlackLargeLookAndFeel &use_black_large_look () noexcept { return _black_large_look; }
	LargeLookAndFeel &use_large_look () noexcept { return _large_look; }
	HugeDSPLookAndFeel &use_huge_dsp_look () noexcept { return _huge_dsp_look; }
	TextLookAndFeel &use_text_look () noexcept { return _text_look; }
	ModulationLookAndFeel &use_modulation_look () noexcept { return _modulation_look; }
	LargeModulationLookAndFeel &use_large_modulation_look () noexcept { return _large_modulation_look; }
	MacroLookAndFeel &use_macro_look () noexcept { return _macro_look; }

	// The holder while one exists, else nullptr.
	static GuiShared *find_instance () noexcept;

private:
	Fonts _fonts;
	DefaultLookAndFeel _default_look;
	BlackLookAndFeel _black_look;
	BlackLargeLookAndFeel _black_large_look;
	LargeLookAndFeel _large_look;
	HugeDSPLookAndFeel _huge_dsp_look;
	TextLookAndFeel _text_look;
	ModulationLookAndFeel _modulation_look;
	LargeModulationLookAndFeel _large_modulation_look;
	MacroLookAndFeel _macro_look;
};

// The looks of the live holder: one instance each while any holder lives
// (pointers may be compared to tell a look). Hold a
// juce::SharedResourcePointer<GuiShared> before calling; without one they
// assert and give nullptr, which leaves a component with the framework's
// default look.
DefaultLookAndFeel *get_default_look_and_feel () noexcept;
BlackLookAndFeel *get_black_look_and_feel () noexcept;
BlackLargeLookAndFeel *get_black_large_look_and_feel () noexcept;
LargeLookAndFeel *get_large_look_and_feel () noexcept;
HugeDSPLookAndFeel *get_huge_dsp_look_and_feel () noexcept;
TextLookAndFeel *get_text_look_and_feel () noexcept;
ModulationLookAndFeel *get_modulation_look_and_feel () noexcept;
LargeModulationLookAndFeel *get_large_modulation_look_and_feel () noexcept;
MacroLookAndFeel *get_macro_look_and_feel () noexcept;
