// Pictures of the browser, its dialogs and the selector in the editor, for
// review, with a few pixels checked where the overlays must cover.

#include "BrowserFixture.h"
#include "ReviewPng.h"

#include "gui/browser/DeleteSection.h"
#include "gui/browser/PatchBrowser.h"
#include "gui/browser/PatchSelector.h"
#include "gui/browser/SaveSection.h"
#include "gui/frame/CindraveGui.h"

namespace
{

// The window's look, as the editor window sets it.
class ShotFixture : public BrowserFixture
{
protected:
	ShotFixture () { _window_uptr->setLookAndFeel (get_default_look_and_feel ()); }
	~ShotFixture () override { _window_uptr->setLookAndFeel (nullptr); }

	juce::Image shoot (const char *name, float scale = 1.0f)
	{
		const juce::Image img = frame ().createComponentSnapshot (frame ().getLocalBounds (), true, scale);
		write_png (img, name);
		return img;
	}

	// The User bank's leads folder with a patch loaded and the browser open.
	void open_on_leads ()
	{
		click_bank ("User");
		select_folder ("leads");
		select_patch ("Acid");
		click (browser ().use_load_button ());
		browser ().setVisible (true);
	}
};

} // namespace

TEST_F (ShotFixture, TheBrowserCoversTheEditorRightOfItsLeftColumn)
{
	open_on_leads ();
	const juce::Image img = shoot ("gui_browser.png");
	ASSERT_EQ (img.getBounds (), juce::Rectangle<int> (0, 0, 930, 550));
	EXPECT_EQ (img.getPixelAt (340, 300), juce::Colour (0xff202020));
	EXPECT_EQ (img.getPixelAt (925, 545), juce::Colour (0xff202020));

	select_patch ("broken");
	browser ().use_patch_list ().deselectAllRows ();
	shoot ("gui_browser_folder.png");
}

TEST_F (ShotFixture, TheBrowserScalesWithTheWindow)
{
	_window_uptr->setSize (1395, 825);
	frame ().setBounds (_window_uptr->getLocalBounds ());
	open_on_leads ();
	const juce::Image img = shoot ("gui_browser_15.png");
	EXPECT_EQ (img.getBounds (), juce::Rectangle<int> (0, 0, 1395, 825));
}

TEST_F (ShotFixture, TheDialogsDarkenTheBrowserAroundTheirBoxes)
{
	open_on_leads ();
	save_dialog ().setVisible (true);
	save_dialog ().use_name_editor ().setText ("Bass 1");
	save_dialog ().use_author_editor ().setText ("Ivy");
	save_dialog ().use_info_editor ().setText ("A thick, round bass");
	juce::Image img = shoot ("gui_save_dialog.png");
	const juce::Colour veil = juce::Colour (0xff202020).overlaidWith (juce::Colour (0xbb111111));
	EXPECT_EQ (img.getPixelAt (340, 300), veil);

	save_dialog ().use_name_editor ().setText ("a/b");
	save_dialog ().save_patch ();
	shoot ("gui_save_dialog_refused.png");
	save_dialog ().setVisible (false);

	delete_dialog ().set_file (user ("leads"));
	delete_dialog ().setVisible (true);
	img = shoot ("gui_delete_dialog.png");
	EXPECT_EQ (img.getPixelAt (340, 300), juce::Colour (0xff202020).overlaidWith (juce::Colour (0xbb212121)));
}

TEST_F (ShotFixture, TheSelectorShowsTheNameInItsPanel)
{
	click_bank ("User");
	select_patch ("bass Lead");
	click (browser ().use_load_button ());
	frame ().set_patch_modified (true);
	const juce::Image img = frame ().createComponentSnapshot ({ 0, 0, 336, 247 }, true, 2.0f);
	write_png (img, "gui_selector.png");
	EXPECT_EQ (selector ().get_shown_text (), "bass Lead*");
	shoot ("gui_editor_closed_browser.png");

	// The line a factory reset leaves under the name.
	selector ().show_note ("Not reset: cannot write the preset folder.");
	write_png (frame ().createComponentSnapshot ({ 0, 0, 336, 247 }, true, 2.0f), "gui_selector_note.png");

	// The longest line settings that cannot be saved leave there.
	selector ().show_note ({});
	frame ().show_settings_problem ("the file cannot be read now");
	write_png (frame ().createComponentSnapshot ({ 0, 0, 336, 247 }, true, 2.0f), "gui_selector_settings.png");
}
