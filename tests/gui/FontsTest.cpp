/*
 * Checks the shared font table and its holder: an index out of range gives back the very font
 * stored at index 0, the fonts from 0 up to _nbr_fonts are distinct typefaces by name and style,
 * and every one draws each character of a fixed list. The last test shows that Fonts::get_instance
 * returns the fonts of the live GuiShared, and that this holder exists exactly while some
 * SharedResourcePointer holds it.
 */
#include "gui/resources/Fonts.h"
#include "gui/resources/GuiShared.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace
{

class FontsTest : public ::testing::Test
{
protected:
	// Keeps one GuiShared alive through each test, since Fonts::get_instance hands out the fonts
	// of that holder.
	juce::SharedResourcePointer<GuiShared> _shared;
};

} // namespace

TEST_F (FontsTest, IndexesOutsideOneToSixGiveFontZero)
{
	const auto &fonts = Fonts::get_instance ();
	const auto *zero = fonts.get_font (0).getTypefacePtr ().get ();
	ASSERT_NE (zero, nullptr);
	for (const int index : { 7, -1, 100, -100 })
	{
		// Compares addresses, not values: 7, -1, 100 and -100 must each return a reference to the
		// same stored font as index 0.
		EXPECT_EQ (&fonts.get_font (index), &fonts.get_font (0)) << index;
	}
	EXPECT_EQ (fonts.get_font (7).getTypefacePtr ().get (), zero);
}

TEST_F (FontsTest, EachIndexIsADistinctEmbeddedTypeface)
{
	const auto &fonts = Fonts::get_instance ();
	std::set<std::pair<juce::String, juce::String>> faces;
	for (int index = 0; index < Fonts::_nbr_fonts; ++index)
	{
		const auto typeface = fonts.get_font (index).getTypefacePtr ();
		ASSERT_NE (typeface, nullptr);
		// Keyed by name and style together, because two faces of one family (Inter Regular and
		// Inter Thin) share a name; the set reaches _nbr_fonts entries only if no two indexes give
		// the same face.
		faces.insert ({ typeface->getName (), typeface->getStyle () });
		SCOPED_TRACE (typeface->getName () + " " + typeface->getStyle ());
	}
	EXPECT_EQ (faces.size (), size_t (Fonts::_nbr_fonts));
	EXPECT_TRUE (faces.count ({ "Inter", "Regular" }));
	EXPECT_TRUE (faces.count ({ "Inter", "Thin" }));
}

TEST_F (FontsTest, EveryFontHasGlyphsForTheEditorsTexts)
{
	const juce::String chars ("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"
	                          "%#*[],.:;+-/&()'_?!\"=<>");
	const auto &fonts = Fonts::get_instance ();
	for (int index = 0; index < Fonts::_nbr_fonts; ++index)
	{
		const auto typeface = fonts.get_font (index).getTypefacePtr ();
		ASSERT_NE (typeface, nullptr);
		for (const auto c : chars)
		{
			juce::Path outline;
			// A character passes only if the typeface gives an outline and that outline is not
			// empty.
			EXPECT_TRUE (typeface->getOutlineForGlyph (int (c), outline) && ! outline.isEmpty ())
			    << "font " << index << " lacks '" << juce::String::charToString (c) << "'";
		}
	}
}

TEST (GuiShared, OneHolderLivesWhileAnyPointerHoldsIt)
{
	// Runs with no other holder alive, so none exists before the first pointer.
	EXPECT_EQ (GuiShared::find_instance (), nullptr);
	{
		juce::SharedResourcePointer<GuiShared> first;
		juce::SharedResourcePointer<GuiShared> second;
		EXPECT_EQ (&first.get (), &second.get ());
		EXPECT_EQ (GuiShared::find_instance (), &first.get ());
		EXPECT_EQ (&Fonts::get_instance (), &first->use_fonts ());
	}
	// Released with the last holder, not kept until the library unloads.
	EXPECT_EQ (GuiShared::find_instance (), nullptr);
	// A pointer made after the release builds a fresh holder.
	juce::SharedResourcePointer<GuiShared> again;
	EXPECT_EQ (GuiShared::find_instance (), &again.get ());
}
