/*
 * Builds the browser tests' patch trees on disk, brings up the recording engine bridge and the
 * test window, and gives the tests short accessors and user-like actions. The standard tree mixes
 * awkward names, broken files and side files. The large tree is a grid of numbered folders and
 * patches. Every accessor goes through the window's GUI, and each action pumps messages before it
 * returns, so a test sees the browser after the action has fully taken effect.
 */
#include "BrowserFixture.h"

#include "gui/browser/DeleteSection.h"
#include "gui/browser/PatchBrowser.h"
#include "gui/browser/PatchSelector.h"
#include "gui/browser/SaveSection.h"
#include "gui/frame/CindraveGui.h"

#include "engine/desc/CindraveDesc.h"
#include "engine/desc/ParamIds.h"
#include "engine/graph/Value.h"

namespace
{

// The parent folder is created and any old file is deleted first, because FileOutputStream appends
// to a file that already exists.
void put_png (const juce::File &file, int w, int h, juce::Colour colour)
{
	juce::Image img (juce::Image::ARGB, w, h, true);
	img.clear (img.getBounds (), colour);
	file.getParentDirectory ().createDirectory ();
	file.deleteFile ();
	juce::FileOutputStream out (file);
	juce::PNGImageFormat ().writeImageToStream (img, out);
}

// UTF-16 little-endian with its byte-order mark.
void put_utf16 (const juce::File &file, const juce::String &text)
{
	juce::MemoryOutputStream out;
	out.writeByte (char (0xff));
	out.writeByte (char (0xfe));
	// Walks the UTF-16 code units up to the terminator. writeShort writes each one little-endian,
	// matching the 0xff 0xfe mark.
	for (auto ptr = text.toUTF16 (); ! ptr.isEmpty (); ++ptr)
	{
		out.writeShort (short (*ptr.getAddress ()));
	}
	file.replaceWithData (out.getData (), out.getDataSize ());
}

void make_standard_tree (const juce::File &root)
{
	const auto patch = [&root] (const char *rel_path, const char *author, const char *info, double cutoff)
	{ TempRoots::put (root.getChildFile (rel_path), BrowserFixture::make_patch_text (author, info, cutoff)); };
	patch ("Factory/Bass/Deep.cvp", "Ann", "deep and round", 300);
	patch ("Factory/Bass/alpha.cvp", "Ann", "first", 400);
	patch ("Factory/Pads/Air.cvp", "Bo", "airy", 5000);
	patch ("Archive/Old/Relic.cvp", "Cy", "old", 600);
	patch ("User/Factory/Zed.cvp", "Dee", "last letter", 700);
	// Names with a comma and with a semicolon check that the browser keeps such characters as they
	// are.
	patch ("User/Keys/Hit,tom.cvp", "Eve", "comma", 800);
	patch ("User/Keys/Bass;Sub.cvp", "Eve", "semicolon", 900);
	// A non-patch file in a patch folder is expected to be left out of the rows.
	TempRoots::put (root.getChildFile ("User/Keys/notes.txt"), "not a patch");
	patch ("User/leads/Acid.cvp", "Fay", "squelch", 1000);
	patch ("User/leads/bass Lead.cvp", "Fay", "low lead", 1100);
	// Truncated JSON gives a .cvp that does not parse.
	TempRoots::put (root.getChildFile ("User/leads/broken.cvp"), "{ \"info\": ");
	// An upper-case extension.
	patch ("User/leads/UPPER.CVP", "Gus", "shouting", 1200);
	// A .png whose bytes are not an image.
	TempRoots::put (root.getChildFile ("User/leads.png"), "this is not a picture");
	// The text is built from UTF-8 bytes and stored as UTF-16, so the reader must detect the
	// byte-order mark.
	put_utf16 (root.getChildFile ("User/leads.txt"), juce::String::fromUTF8 ("L\xc3\xab"
	                                                                         "ads \xe2\x80\x94 bright"));
	// The side files are named Vol.png and Vol.txt, as withFileExtension would derive them from
	// "Vol.2" by replacing ".2".
	patch ("User/Vol.2/Vol Pad.cvp", "Hal", "wide", 1300);
	put_png (root.getChildFile ("User/Vol.png"), 40, 30, juce::Colour (0xff3060c0));
	TempRoots::put (root.getChildFile ("User/Vol.txt"), "Volume two");
}

void make_large_tree (const juce::File &root, int nbr_folders, int nbr_patches)
{
	const juce::String text = BrowserFixture::make_patch_text ("Ann", "many", 1000);
	for (int f = 0; f < nbr_folders; ++f)
	{
		// Zero padding sorts names in numeric order, for example 3 becomes "Folder 03" and patch 7
		// becomes "Patch 007".
		const juce::String folder = "Folder " + juce::String (f).paddedLeft ('0', 2);
		const juce::File dir = root.getChildFile ("User/" + folder);
		dir.createDirectory ();
		for (int p = 0; p < nbr_patches; ++p)
		{
			dir.getChildFile ("Patch " + juce::String (p).paddedLeft ('0', 3) + ".cvp").replaceWithText (text);
		}
		// withFileExtension on "Folder 03" yields the sibling "Folder 03.png" beside the folder,
		// not a file inside it.
		put_png (dir.withFileExtension ("png"), 64, 64, juce::Colour (0xff806020));
		TempRoots::put (dir.withFileExtension ("txt"), "About " + folder);
	}
}

// Folder rows keep the whole file name, such as "Vol.2". Patch rows drop the extension.
std::vector<std::string> names_of (const juce::Array<juce::File> &files, bool folder_flag)
{
	std::vector<std::string> names;
	for (const juce::File &file : files)
	{
		names.push_back ((folder_flag ? file.getFileName () : file.getFileNameWithoutExtension ()).toStdString ());
	}
	return names;
}

// Returns the first row whose name matches, or -1 when none does.
int row_of (const FileListBoxModel &model, const juce::String &name, bool folder_flag)
{
	const juce::Array<juce::File> files = model.get_files ();
	for (int row = 0; row < files.size (); ++row)
	{
		if ((folder_flag ? files[row].getFileName () : files[row].getFileNameWithoutExtension ()) == name)
		{
			return row;
		}
	}
	return -1;
}

} // namespace

// The tree is written before the window exists, so the browser lists it from the start. The bridge
// gets its GUI pointer only after the window is built.
BrowserFixture::BrowserFixture (Tree tree)
{
	if (tree == Tree::STANDARD)
	{
		make_standard_tree (root ());
	}
	else
	{
		make_large_tree (root (), _large_nbr_folders, _large_nbr_patches);
	}
	_dsp_uptr = std::make_unique<RecordingDsp> ();
	_window_uptr = std::make_unique<TestWindow> (*_dsp_uptr);
	_dsp_uptr->_gui_ptr = _window_uptr.get ();
}

// The bridge's GUI pointer is cleared first and pending messages are run after the window goes.
// This way nothing from the bridge reaches a destroyed window, and no queued message outlives the
// bridge.
BrowserFixture::~BrowserFixture ()
{
	_dsp_uptr->_gui_ptr = nullptr;
	_window_uptr.reset ();
	pump_messages ();
	_dsp_uptr.reset ();
}

CindraveGui &BrowserFixture::frame () const
{
	return _window_uptr->use_gui ();
}

PatchBrowser &BrowserFixture::browser () const
{
	return frame ().use_patch_browser ();
}

SaveSection &BrowserFixture::save_dialog () const
{
	return frame ().use_save_section ();
}

DeleteSection &BrowserFixture::delete_dialog () const
{
	return frame ().use_delete_section ();
}

PatchSelector &BrowserFixture::selector () const
{
	return frame ().use_patch_selector ();
}

double BrowserFixture::engine_value (int id) const
{
	// map::at throws std::out_of_range for an id the bridge does not hold.
	return _dsp_uptr->use_value_map ().at (id)->get_val ();
}

std::set<std::string> BrowserFixture::list_everything () const
{
	std::set<std::string> paths;
	// Searches recursively from the base, so files written next to the roots show up as well.
	for (const juce::File &file : base ().findChildFiles (juce::File::findFilesAndDirectories, true, "*"))
	{
		paths.insert (file.getRelativePathFrom (base ()).toStdString ());
	}
	return paths;
}

std::vector<std::string> BrowserFixture::patch_rows () const
{
	return names_of (browser ().use_patch_model ().get_files (), false);
}

std::vector<std::string> BrowserFixture::folder_rows () const
{
	return names_of (browser ().use_folder_model ().get_files (), true);
}

std::vector<std::string> BrowserFixture::bank_names () const
{
	std::vector<std::string> names;
	BankToggleButtons &banks = browser ().use_bank_buttons ();
	for (int pos = 0; pos < banks.get_nbr_buttons (); ++pos)
	{
		names.push_back (banks.use_button (pos).getName ().toStdString ());
	}
	return names;
}

std::string BrowserFixture::selected_bank () const
{
	const juce::Array<juce::File> banks = browser ().use_bank_buttons ().get_selected_banks ();
	// Gives an empty string when no bank is selected, and only the first bank when several are.
	return banks.isEmpty () ? std::string () : banks.getFirst ().getFileName ().toStdString ();
}

// Every button with that name is clicked, and none is clicked when nothing matches.
void BrowserFixture::click_bank (const juce::String &name)
{
	BankToggleButtons &banks = browser ().use_bank_buttons ();
	for (int pos = 0; pos < banks.get_nbr_buttons (); ++pos)
	{
		if (banks.use_button (pos).getName () == name)
		{
			click (banks.use_button (pos));
		}
	}
}

void BrowserFixture::select_folder (const juce::String &name)
{
	const int row = row_of (browser ().use_folder_model (), name, true);
	// ASSERT_GE returns only from this helper, not from the calling test.
	ASSERT_GE (row, 0) << name;
	browser ().use_folder_list ().selectRow (row);
}

void BrowserFixture::select_patch (const juce::String &name)
{
	const int row = row_of (browser ().use_patch_model (), name, false);
	ASSERT_GE (row, 0) << name;
	browser ().use_patch_list ().selectRow (row);
}

void BrowserFixture::type_search (const juce::String &text)
{
	// Passing true sends the change notification, so the browser rescans as it would for typing.
	browser ().use_search_editor ().setText (text, true);
	pump_messages ();
}

void BrowserFixture::click (juce::Button &button)
{
	button.triggerClick ();
	pump_messages ();
}

juce::String BrowserFixture::make_patch_text (const juce::String &author, const juce::String &info, double cutoff)
{
	auto settings_ptr = std::make_unique<juce::DynamicObject> ();
	settings_ptr->setProperty (juce::String (ParamIds::dsp_id (CindraveDesc::Param_CUTOFF)), cutoff);
	auto root_ptr = std::make_unique<juce::DynamicObject> ();
	root_ptr->setProperty ("dsp_version", "1.0.0");
	root_ptr->setProperty ("author", author);
	root_ptr->setProperty ("info", info);
	root_ptr->setProperty ("settings", juce::var (settings_ptr.release ()));
	// JSON across several lines with up to 15 decimal places, so the cutoff is written without
	// rounding.
	return juce::JSON::toString (juce::var (root_ptr.release ()), false, 15);
}
