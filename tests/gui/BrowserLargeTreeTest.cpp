// A browser over 2,000 patches in 20 folders opens, searches and scrolls
// reading each folder's side files once per rescan, never per paint. The
// times are printed for a look, not asserted.

#include "BrowserFixture.h"

#include "gui/browser/FolderSideFiles.h"
#include "gui/browser/PatchBrowser.h"
#include "gui/frame/CindraveGui.h"

#include <chrono>
#include <cstdio>

namespace
{

class LargeTreeFixture : public BrowserFixture
{
protected:
	LargeTreeFixture ()
	: BrowserFixture (Tree::LARGE)
	{
	}

	// The browser drawn as the editor draws it.
	void paint_browser () { browser ().createComponentSnapshot (browser ().getLocalBounds ()); }
};

double millis_since (std::chrono::steady_clock::time_point start)
{
	return std::chrono::duration<double, std::milli> (std::chrono::steady_clock::now () - start).count ();
}

} // namespace

TEST_F (LargeTreeFixture, OpeningSearchingAndScrollingReadNoSideFileTwice)
{
	constexpr int nbr_patches = _large_nbr_folders * _large_nbr_patches;
	auto start = std::chrono::steady_clock::now ();
	click_bank ("User");
	browser ().setVisible (true);
	paint_browser ();
	const double open_ms = millis_since (start);
	ASSERT_EQ (int (patch_rows ().size ()), nbr_patches);

	FolderSideFiles &side = browser ().use_side_files ();
	const int nbr_reads = side.get_nbr_reads ();
	EXPECT_GT (nbr_reads, 0);
	EXPECT_LE (nbr_reads, _large_nbr_folders);
	for (int pos = 0; pos < 10; ++pos)
	{
		paint_browser ();
	}
	EXPECT_EQ (side.get_nbr_reads (), nbr_reads);

	// Each keystroke rescans the patch files, not the side files.
	start = std::chrono::steady_clock::now ();
	const juce::String typed = "patch 09";
	for (int len = 1; len <= typed.length (); ++len)
	{
		type_search (typed.substring (0, len));
		paint_browser ();
	}
	const double search_ms = millis_since (start);
	EXPECT_EQ (int (patch_rows ().size ()), _large_nbr_folders * 10);
	EXPECT_EQ (side.get_nbr_reads (), nbr_reads);
	type_search ("");

	// Scrolling both lists to the end and back.
	start = std::chrono::steady_clock::now ();
	for (juce::ListBox *list_ptr : { &browser ().use_patch_list (), &browser ().use_folder_list () })
	{
		for (int row = 0; row < list_ptr->getModel ()->getNumRows (); row += 7)
		{
			list_ptr->scrollToEnsureRowIsOnscreen (row);
			paint_browser ();
		}
	}
	const double scroll_ms = millis_since (start);
	EXPECT_LE (side.get_nbr_reads (), _large_nbr_folders);

	// Selecting a folder reads its description once.
	const int before = side.get_nbr_reads ();
	browser ().use_folder_list ().selectRow (3);
	paint_browser ();
	paint_browser ();
	EXPECT_LE (side.get_nbr_reads (), before + 2);
	EXPECT_EQ (browser ().use_bank_info_editor ().getText (), "About Folder 03");

	std::printf ("[ timing ] %d patches: open %.1f ms, %d keystrokes %.1f ms, scroll %.1f ms\n", nbr_patches, open_ms,
	             typed.length (), search_ms, scroll_ms);
}
