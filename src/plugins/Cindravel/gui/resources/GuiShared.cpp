/*
 * Tracks the single live GuiShared through an atomic pointer that the constructor sets and the
 * destructor clears. Every look getter goes through find_look. With a holder, find_look returns
 * the address of the matching member look. With none, it asserts and returns nullptr.
 * Fonts::get_instance reads the same pointer through find_instance.
 */
#include "gui/resources/GuiShared.h"

#include <atomic>

namespace
{

// Trivially destructible: nothing of it runs at unload.
std::atomic<GuiShared *> live_ptr{ nullptr };

// Takes a member-function pointer, so one body serves all nine look getters.
template <typename Look>
Look *find_look (Look &(GuiShared::*use) () noexcept) noexcept
{
	GuiShared *shared_ptr = live_ptr.load ();
	if (shared_ptr == nullptr)
	{
		jassertfalse; // No GuiShared holder alive.
		return nullptr;
	}
	return &(shared_ptr->*use) ();
}

} // namespace

GuiShared::GuiShared ()
{
	// One at a time: juce::SharedResourcePointer makes it.
	jassert (live_ptr.load () == nullptr);
	// Read by find_instance and find_look, so their answers track this object's lifetime.
	live_ptr.store (this);
}

GuiShared::~GuiShared ()
{
	// Cleared at destruction, so later look requests assert and return nullptr rather than
	// reaching freed looks.
	live_ptr.store (nullptr);
}

GuiShared *GuiShared::find_instance () noexcept
{
	return live_ptr.load ();
}

DefaultLookAndFeel *get_default_look_and_feel () noexcept
{
	return find_look (&GuiShared::use_default_look);
}

BlackLookAndFeel *get_black_look_and_feel () noexcept
{
	return find_look (&GuiShared::use_black_look);
}

BlackLargeLookAndFeel *get_black_large_look_and_feel () noexcept
{
	return find_look (&GuiShared::use_black_large_look);
}

LargeLookAndFeel *get_large_look_and_feel () noexcept
{
	return find_look (&GuiShared::use_large_look);
}

HugeDSPLookAndFeel *get_huge_dsp_look_and_feel () noexcept
{
	return find_look (&GuiShared::use_huge_dsp_look);
}

TextLookAndFeel *get_text_look_and_feel () noexcept
{
	return find_look (&GuiShared::use_text_look);
}

ModulationLookAndFeel *get_modulation_look_and_feel () noexcept
{
	return find_look (&GuiShared::use_modulation_look);
}

LargeModulationLookAndFeel *get_large_modulation_look_and_feel () noexcept
{
	return find_look (&GuiShared::use_large_modulation_look);
}

MacroLookAndFeel *get_macro_look_and_feel () noexcept
{
	return find_look (&GuiShared::use_macro_look);
}
