/*
 * Checks the resource table against what the editor needs. Every picture in use must decode at its
 * listed size, and every index nothing uses must be empty, including a few past each end. The
 * editor background must be decoded once and then shared. The per-purpose id arrays must point at
 * the expected pictures, colours and fonts, and the tab icons must be white shapes whose alpha
 * alone carries the drawing, so a tint can colour them.
 */
#include "gui/resources/ResourceTable.h"
#include "gui/resources/ResourceIds.h"
#include "gui/resources/SharedColours.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace
{

// A resource index paired with the width and height its decoded image must have.
struct PictureSize
{
	int index;
	int w;
	int h;
};

// Every picture the editor uses, with its size.
const std::vector<PictureSize> pictures_in_use{
	{ 273, 1856, 1100 }, { 42, 38, 38 },    { 208, 38, 38 },    { 16, 38, 38 },    { 280, 38, 40 },
	{ 33, 38, 40 },      { 73, 38, 40 },    { 87, 38, 38 },     { 169, 102, 82 },  { 35, 102, 82 },
	{ 66, 190, 190 },    { 228, 190, 190 }, { 141, 190, 190 },  { 174, 190, 190 }, { 267, 43, 76 },
	{ 177, 43, 76 },     { 252, 44, 77 },   { 238, 44, 77 },    { 202, 190, 190 }, { 255, 190, 190 },
	{ 220, 190, 190 },   { 203, 190, 190 }, { 77, 278, 278 },   { 98, 278, 278 },  { 211, 278, 278 },
	{ 20, 278, 278 },    { 21, 278, 278 },  { 105, 278, 278 },  { 3, 278, 278 },   { 100, 278, 278 },
	{ 32, 195, 195 },    { 57, 195, 195 },  { 144, 4680, 195 }, { 93, 550, 206 },  { 164, 326, 126 },
	{ 119, 82, 26 },     { 325, 82, 26 },   { 104, 64, 54 },    { 269, 64, 54 },   { 36, 56, 54 },
	{ 85, 54, 54 },      { 103, 54, 54 },   { 162, 54, 54 },    { 212, 54, 54 },   { 307, 54, 54 },
	{ 231, 70, 28 },     { 235, 70, 28 },   { 239, 70, 28 },    { 40, 50, 50 },    { 81, 406, 184 },
	{ 193, 512, 508 },   { 48, 36, 43 },    { 247, 36, 43 },    { 320, 40, 26 },   { 275, 40, 26 },
	{ 30, 40, 26 },      { 68, 40, 26 },    { 218, 40, 26 },    { 284, 40, 26 },   { 326, 40, 26 },
	{ 94, 40, 26 },      { 225, 40, 26 },   { 222, 40, 26 },    { 129, 40, 26 },   { 58, 40, 26 },
	{ 71, 40, 26 },      { 216, 40, 26 },   { 9, 40, 26 },      { 274, 40, 26 },   { 88, 46, 44 },
	{ 265, 46, 44 },     { 241, 46, 46 },   { 309, 46, 46 },    { 123, 90, 38 },   { 96, 134, 134 },
	{ 289, 134, 134 },   { 102, 134, 134 }, { 214, 116, 114 },  { 153, 116, 114 }, { 125, 116, 114 },
	{ 46, 30, 30 },      { 158, 30, 30 },   { 306, 5850, 195 }, { 70, 195, 195 },  { 155, 195, 195 },
	{ 132, 195, 195 },   { 83, 195, 195 },  { 142, 195, 195 },  { 147, 26, 21 },   { 150, 26, 21 },
	{ 84, 26, 21 },      { 55, 26, 21 },    { 91, 26, 21 },     { 92, 26, 21 },    { 128, 26, 21 },
	{ 4, 26, 21 },       { 262, 434, 290 }, { 167, 434, 290 },  { 54, 434, 290 },  { 290, 434, 290 },
};

// The font resource indexes. They are only checked for being non-empty, never decoded as pictures.
const std::set<int> fonts_in_use{ 333, 334, 335, 337, 338, 339, 340 };

} // namespace

TEST (ResourceTable, EveryPictureInUseDecodesAtItsTableSize)
{
	// Pins the list at 100 entries, so an entry lost or added by mistake fails here before any
	// decoding.
	ASSERT_EQ (pictures_in_use.size (), 100u);
	std::set<int> seen;
	for (const auto &pic : pictures_in_use)
	{
		SCOPED_TRACE (pic.index);
		// insert returns false in second for an index already seen, which catches a duplicate in
		// the list.
		EXPECT_TRUE (seen.insert (pic.index).second);
		const auto img = ResourceTable::get_picture (pic.index);
		ASSERT_TRUE (img.isValid ());
		EXPECT_EQ (img.getWidth (), pic.w);
		EXPECT_EQ (img.getHeight (), pic.h);
	}
}

TEST (ResourceTable, IndexesNothingUsesAreEmpty)
{
	// Every index anything uses, pictures and fonts together; any index outside this set must come
	// back empty.
	std::set<int> used = fonts_in_use;
	for (const auto &pic : pictures_in_use)
	{
		used.insert (pic.index);
	}
	// Runs from −2 to _nbr_resources + 1, so two indexes below the table and two past its end must
	// also give empty resources.
	for (int index = -2; index < ResourceTable::_nbr_resources + 2; ++index)
	{
		SCOPED_TRACE (index);
		const auto res = ResourceTable::get_resource (index);
		if (used.count (index) != 0)
		{
			EXPECT_FALSE (res.is_empty ());
		}
		else
		{
			EXPECT_TRUE (res.is_empty ());
			EXPECT_EQ (res.get_data (), nullptr);
			EXPECT_EQ (res.get_size (), 0);
			// An empty resource must also make get_picture return an invalid image, so a caller
			// can test isValid instead of crashing.
			EXPECT_FALSE (ResourceTable::get_picture (index).isValid ());
		}
	}
}

TEST (ResourceTable, TwoRequestsForTheEditorBackgroundShareOneCachedImage)
{
	const auto first = ResourceTable::get_picture (ResourceIds::_editor_background);
	const auto second = ResourceTable::get_picture (ResourceIds::_editor_background);
	ASSERT_TRUE (first.isValid ());
	// The same pixel data pointer on both calls shows the second request reused the first decode
	// rather than decoding again.
	EXPECT_EQ (first.getPixelData (), second.getPixelData ());
	EXPECT_TRUE (first == second);
}

TEST (ResourceTable, PerPurposeTablesPickThePicturesOfEachWaveformAndMacro)
{
	// Thirteen icons, one per modulation type; index 225 appears at positions 8 and 9.
	const std::array<int, 13> type_icons{ 320, 275, 30, 68, 218, 284, 326, 94, 225, 225, 222, 129, 58 };
	EXPECT_EQ (ResourceIds::_mod_type_icon_arr, type_icons);
	// The two noise shapes share one icon.
	EXPECT_EQ (ResourceIds::_mod_type_icon_arr[8], ResourceIds::_mod_type_icon_arr[9]);

	EXPECT_EQ (ResourceIds::_macro_tab_icon_arr, (std::array<int, 4>{ 71, 216, 9, 274 }));
	EXPECT_EQ (ResourceIds::_macro_page_bg_arr, (std::array<int, 4>{ 262, 167, 54, 290 }));
	EXPECT_EQ (ResourceIds::_macro_knob_arr, (std::array<int, 4>{ 155, 132, 83, 142 }));
	EXPECT_EQ (ResourceIds::_macro_slider_arr, (std::array<int, 8>{ 147, 150, 84, 55, 91, 92, 128, 4 }));
	// Colours as 0xAARRGGBB, each with alpha ff, so fully opaque.
	EXPECT_EQ (SharedColours::_macro_colour_arr,
	           (std::array<std::uint32_t, 4>{ 0xff9d1919, 0xff195797, 0xffa0682d, 0xff1e5d48 }));
	// The same seven indexes as fonts_in_use, in a different order.
	EXPECT_EQ (ResourceIds::_font_res_arr, (std::array<int, 7>{ 335, 338, 337, 339, 333, 340, 334 }));
}

TEST (ResourceTable, TabIconsAreMasksThatTakeTheirTint)
{
	// Drawn in black or in a macro's colour: only their alpha may carry the
	// drawing, so every visible pixel is white.
	std::vector<int> masks (ResourceIds::_mod_type_icon_arr.begin (), ResourceIds::_mod_type_icon_arr.end ());
	// Modulation type icons followed by the four macro tab icons: 17 indexes, with 225 checked
	// twice.
	masks.insert (masks.end (), ResourceIds::_macro_tab_icon_arr.begin (), ResourceIds::_macro_tab_icon_arr.end ());
	for (const int index : masks)
	{
		SCOPED_TRACE (index);
		const auto img = ResourceTable::get_picture (index);
		ASSERT_TRUE (img.isValid ());
		int visible = 0;
		for (int y = 0; y < img.getHeight (); ++y)
		{
			for (int x = 0; x < img.getWidth (); ++x)
			{
				const auto c = img.getPixelAt (x, y);
				// Faint edge pixels lose precision to premultiplied alpha.
				if (c.getAlpha () >= 32)
				{
					++visible;
					// 240 rather than 255 leaves room for rounding in pixels just above the alpha
					// cut, while still rejecting any grey or coloured pixel.
					EXPECT_GE (c.getRed (), 240);
					EXPECT_GE (c.getGreen (), 240);
					EXPECT_GE (c.getBlue (), 240);
				}
			}
		}
		// At least 41 visible pixels, so an icon that decodes fully transparent cannot pass the
		// colour checks vacuously.
		EXPECT_GT (visible, 40);
	}
}
