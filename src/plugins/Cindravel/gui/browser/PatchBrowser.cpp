/*
 * Builds the patch browser component and routes every user action through it. A bank change
 * rescans the folders, a folder change rescans the patches, and a patch change loads that file's
 * info and author into the details; _quiet_flag mutes the list notices that a rescan's own
 * deselect and reselect would send. Loading asks the DSP for a load before the file is read and
 * applies the sound only inside a LoadScope, naming the patch only while that scope is still
 * current. Saving takes the sound and its file from one read, keeps the author and info already in
 * the file, writes the file and loads it again. An info edit is tied to _info_file and
 * _info_original and is committed when the selection changes, when the browser hides, when the
 * editor loses focus, before a save and on destruction.
 */
#include "gui/browser/PatchBrowser.h"

#include "gui/GuiLayout.h"
#include "gui/resources/Fonts.h"
#include "gui/resources/ResourceIds.h"
#include "gui/resources/ResourceTable.h"
#include "host/DspInterface.h"
#include "host/GuiInterface.h"
#include "host/patches/PatchText.h"
#include "host/patches/PatchTree.h"
#include "host/platform/FileAccess.h"

namespace
{

constexpr juce::uint32 _background_colour = 0xff202020;
constexpr juce::uint32 _heading_colour = 0xfff2f2f2;
constexpr juce::uint32 _caption_colour = 0xff888888;
constexpr juce::uint32 _value_colour = 0xffffffff;
constexpr juce::uint32 _search_grey = 0xff8c8c8c;
constexpr juce::uint32 _search_text = 0xffbbbbbb;
constexpr juce::uint32 _info_placeholder = 0xffcccccc;
constexpr juce::uint32 _info_clear = 0x008c8c8c;
constexpr juce::uint32 _browser_message_colour = 0xffec1313;

constexpr float _heading_height = 18;
constexpr float _editor_font_height = 16;
constexpr float _message_height = 14;
constexpr int _scroll_bar_thickness = 15;

// Rectangles at the base size of 594 × 550.
const juce::Rectangle<int> _patches_rect{ 25, 62, 191, 465 };
const juce::Rectangle<int> _banks_rect{ 390, 57, 204, 21 };
const juce::Rectangle<int> _folders_rect{ 390, 89, 205, 327 };
const juce::Rectangle<int> _search_rect{ 454, 21, 100, 22 };
const juce::Rectangle<int> _new_rect{ 307, 21, 52, 22 };
const juce::Rectangle<int> _close_rect{ 558, 21, 22, 22 };
const juce::Rectangle<int> _load_rect{ 220, 504, 52, 22 };
const juce::Rectangle<int> _delete_rect{ 276, 504, 52, 22 };
const juce::Rectangle<int> _save_rect{ 332, 504, 52, 22 };
const juce::Rectangle<int> _info_rect{ 226, 313, 148, 175 };
const juce::Rectangle<int> _bank_info_rect{ 226, 316, 148, 180 };
const juce::Rectangle<int> _thumbnail_rect{ 226, 67, 128, 128 };
const juce::Rectangle<int> _message_rect{ 220, 528, 364, 18 };

const char *const _save_failed = "The patch could not be written.";
const char *const _info_failed = "The info could not be written into the patch.";

// Lists the files of the selected rows in the order the list reports them; with no selection the
// array is empty.
juce::Array<juce::File> get_selected_files (const juce::ListBox &list, const FileListBoxModel &model)
{
	juce::Array<juce::File> files;
	for (int pos = 0; pos < list.getNumSelectedRows (); ++pos)
	{
		files.add (model.get_file_at (list.getSelectedRow (pos)));
	}
	return files;
}

// Selects the rows that hold the files again, without scrolling.
void reselect (juce::ListBox &list, const FileListBoxModel &model, const juce::Array<juce::File> &files)
{
	for (const juce::File &file : files)
	{
		const int row = model.index_of (file);
		if (row >= 0)
		{
			// Scrolling is off and other selected rows are kept; callers set _quiet_flag around
			// this, so the selection notices it causes are ignored.
			list.selectRow (row, true, false);
		}
	}
}

// Both info editors get this look; the background and outline colours have zero alpha, so the
// browser's background shows through.
void set_info_look (juce::TextEditor &editor, const juce::String &placeholder)
{
	editor.setMultiLine (true, true);
	editor.setReturnKeyStartsNewLine (true);
	editor.setFont (Fonts::get_instance ().get_font (1).withHeight (_editor_font_height));
	editor.setTextToShowWhenEmpty (placeholder, juce::Colour (_info_placeholder));
	editor.setColour (juce::TextEditor::textColourId, juce::Colour (_value_colour));
	editor.setColour (juce::CaretComponent::caretColourId, juce::Colour (_value_colour));
	editor.setColour (juce::TextEditor::backgroundColourId, juce::Colour (_info_clear));
	editor.setColour (juce::TextEditor::outlineColourId, juce::Colour (_info_clear));
	editor.setColour (juce::TextEditor::focusedOutlineColourId, juce::Colour (_info_clear));
}

} // namespace

// Order matters here: the banks must be scanned before the toggle buttons are built on them, and
// the toggles and the search editor must exist before selection_changed runs, because
// refresh_folders reads the selected banks and refresh_patches reads the search text.
PatchBrowser::PatchBrowser ()
: juce::Component ("patch_browser")
, _folder_model (_side_files)
{
	_banks_model.scan ({ PatchTree::get_patch_root_folder () }, "*", false);
	_bank_buttons_uptr = std::make_unique<BankToggleButtons> (_banks_model, *this);
	addAndMakeVisible (*_bank_buttons_uptr);

	_folder_list.setRowHeight (PatchListBoxModel::_row_height);
	// Only the vertical scroll bar is allowed.
	_folder_list.getViewport ()->setScrollBarsShown (true, false);
	_folder_list.getViewport ()->setScrollBarThickness (_scroll_bar_thickness);
	for (juce::ListBox *list_ptr : { &_folder_list, &_patch_list })
	{
		list_ptr->setMultipleSelectionEnabled (false);
		list_ptr->setColour (juce::ListBox::backgroundColourId, juce::Colour (_background_colour));
		addAndMakeVisible (*list_ptr);
	}
	// The cast gives the initializer list one element type, since _folder_model is a
	// PatchListBoxModel.
	for (FileListBoxModel *model_ptr :
	     { &_banks_model, static_cast<FileListBoxModel *> (&_folder_model), &_patch_model })
	{
		model_ptr->set_listener (this);
	}

	_search_editor.setFont (Fonts::get_instance ().get_font (1).withHeight (_editor_font_height));
	_search_editor.setTextToShowWhenEmpty ("Search", juce::Colour (_search_grey));
	_search_editor.setColour (juce::TextEditor::textColourId, juce::Colour (_search_text));
	_search_editor.setColour (juce::TextEditor::highlightedTextColourId, juce::Colour (_search_text));
	_search_editor.setColour (juce::CaretComponent::caretColourId, juce::Colour (_search_grey));
	_search_editor.setColour (juce::TextEditor::highlightColourId, juce::Colour (_search_grey));
	_search_editor.setColour (juce::TextEditor::outlineColourId, juce::Colour (_search_grey));
	_search_editor.setColour (juce::TextEditor::focusedOutlineColourId, juce::Colour (_search_grey));
	_search_editor.setColour (juce::TextEditor::backgroundColourId, juce::Colour (_background_colour));
	// Focusing the field selects its text, so typing replaces the previous search.
	_search_editor.setSelectAllWhenFocused (true);
	_search_editor.setJustification (juce::Justification::centredLeft);
	_search_editor.addListener (this);
	addAndMakeVisible (_search_editor);

	// The first bank's folders, then the patches of all of them.
	selection_changed (_banks_model);

	// The element type is spelt out because the close button is an ImageButton and the others are
	// TextButtons.
	for (juce::Button *button_ptr : std::initializer_list<juce::Button *>{ &_new_button, &_save_button, &_delete_button,
	                                                                       &_load_button, &_close_button })
	{
		button_ptr->addListener (this);
		addAndMakeVisible (*button_ptr);
	}
	const juce::Image close_img = ResourceTable::get_picture (ResourceIds::_browser_close);
	// One picture for the normal, hover and pressed states, each with a fully transparent overlay,
	// so the button looks the same in every state.
	_close_button.setImages (false, true, true, close_img, 1.0f, juce::Colour (0x00000000), close_img, 1.0f,
	                         juce::Colour (0x00000000), close_img, 1.0f, juce::Colour (0x00000000));

	set_info_look (_info_editor, "Edit Info");
	_info_editor.addListener (this);
	// Added hidden; update_detail_editors decides which of the two info editors is visible.
	addChildComponent (_info_editor);
	set_info_look (_bank_info_editor, "Bank Info");
	_bank_info_editor.setReadOnly (true);
	addChildComponent (_bank_info_editor);

	// The browser listens to its own key events so that keyPressed can swallow keys while the
	// search field has focus.
	addKeyListener (this);
}

PatchBrowser::~PatchBrowser ()
{
	// The editor's own focus-loss notice would come after it is gone.
	commit_info_edit ();
	removeKeyListener (this);
	for (juce::Button *button_ptr : std::initializer_list<juce::Button *>{ &_new_button, &_save_button, &_delete_button,
	                                                                       &_load_button, &_close_button })
	{
		button_ptr->removeListener (this);
	}
	_search_editor.removeListener (this);
	_info_editor.removeListener (this);
	// The lists are detached from their models before the members are destroyed.
	_folder_list.setModel (nullptr);
	_patch_list.setModel (nullptr);
}

void PatchBrowser::set_save_section (SaveSection *section_ptr)
{
	_save_section_ptr = section_ptr;
	if (_save_section_ptr != nullptr)
	{
		_save_section_ptr->set_listener (this);
	}
}

// Every model receives the section, even a null one, so none of them keeps the previous dialog.
void PatchBrowser::set_delete_section (DeleteSection *section_ptr)
{
	_delete_section_ptr = section_ptr;
	if (_delete_section_ptr != nullptr)
	{
		_delete_section_ptr->add_listener (this);
	}
	for (FileListBoxModel *model_ptr :
	     { &_banks_model, static_cast<FileListBoxModel *> (&_folder_model), &_patch_model })
	{
		model_ptr->set_delete_section (section_ptr);
	}
}

juce::File PatchBrowser::get_selected_patch () const
{
	return _patch_model.get_file_at (_patch_list.getSelectedRow (0));
}

bool PatchBrowser::load_patch (const juce::File &file)
{
	return load_patch_file (file, nullptr, false);
}

// Returns false without touching the sound when there is no DSP or the file does not hold a JSON
// object, and false too when the scope is no longer current after load_patch.
bool PatchBrowser::load_patch_file (const juce::File &file, const DspInterface::LoadTicket *since_ptr, bool info_flag)
{
	DspInterface *dsp_ptr = find_dsp ();
	if (dsp_ptr == nullptr)
	{
		return false;
	}
	// The click asks for the load, before the file is read. A save's load
	// ranks right after its read.
	const DspInterface::AskedLoad asked = (since_ptr == nullptr) ? dsp_ptr->ask_load () : DspInterface::AskedLoad{};
	juce::var doc;
	if (! PatchText::read_json_file (file, doc) || ! PatchText::is_object (doc))
	{
		return false;
	}
	// The scope is opened only after the read succeeded, so an unreadable file never starts a
	// load.
	const DspInterface::LoadScope scope = (since_ptr != nullptr) ? DspInterface::LoadScope (*dsp_ptr, *since_ptr)
	                                                             : DspInterface::LoadScope (*dsp_ptr, asked);
	dsp_ptr->load_patch (doc);
	// A newer load (one asked for later that began) names the sound itself.
	if (! scope.is_current ())
	{
		return false;
	}
	// For a file Pads/Warm with the patch extension, the patch is named Warm and its folder Pads.
	dsp_ptr->set_patch_name (file.getFileNameWithoutExtension ());
	dsp_ptr->set_folder_name (file.getParentDirectory ().getFileName ());
	dsp_ptr->set_patch_file (file);
	// _author is updated only when this load stayed current, so the details show the author of the
	// sound that actually plays.
	_author = PatchText::read_patch_author (doc);
	dsp_ptr->set_author (_author);
	// Only the reload after a save passes true; a plain load leaves the DSP's patch info as it
	// was.
	if (info_flag)
	{
		dsp_ptr->set_patch_info ("info", PatchText::read_patch_info_text (doc));
	}
	return true;
}

void PatchBrowser::load_saved_patch (const juce::File &file, DspInterface::LoadTicket since)
{
	load_patch_file (file, &since, true);
}

bool PatchBrowser::save_current_patch ()
{
	DspInterface *dsp_ptr = find_dsp ();
	if (dsp_ptr == nullptr)
	{
		return false;
	}
	// Only the file the sound came from is overwritten, never the row that
	// happens to be selected; the sound and its file come from one read, so
	// a program loading meanwhile never puts its sound, or part of it, into
	// the old patch's file.
	juce::File file;
	DspInterface::LoadTicket since = 0;
	juce::var doc = dsp_ptr->build_whole_patch (&file, &since);
	// Nothing is written when the file is not overwritable; the save dialog opens with the current
	// patch name, or nothing happens when no dialog is set.
	if (! is_overwritable (file))
	{
		if (_save_section_ptr != nullptr)
		{
			_save_section_ptr->show_with_name (dsp_ptr->get_patch_name ());
		}
		return false;
	}

	// The file keeps its own author and info, an info edit in progress
	// included.
	commit_info_edit ();
	juce::String author = PatchText::read_patch_author (doc);
	juce::String info = PatchText::read_patch_info_text (doc);
	juce::var old_doc;
	// When the old file cannot be read as a JSON object, the author and info from the current
	// sound are written instead.
	if (PatchText::read_json_file (file, old_doc) && PatchText::is_object (old_doc))
	{
		author = PatchText::read_patch_author (old_doc);
		info = PatchText::read_patch_info_text (old_doc);
	}
	doc.getDynamicObject ()->setProperty ("author", author);
	doc.getDynamicObject ()->setProperty ("info", info);
	// A failed write leaves the sound as it is: reloading the old file would
	// lose what the user wanted to keep.
	if (! PatchText::replace_file_text (file, PatchText::to_text (doc, PatchText::LineEnd::CRLF)))
	{
		show_message (_save_failed);
		return false;
	}
	// A successful save clears any earlier error message.
	show_message ({});
	// When the info editor shows this file, its original text is updated to what was written, so
	// no second commit follows.
	if (_info_file == file)
	{
		_info_original = info;
	}
	// What was saved plays, named after its file, unless a load was asked
	// for after the read: that one is the sound the user wants now.
	load_saved_patch (file, since);
	return true;
}

// With 5 rows and row 4 selected, (4 + 1) % 5 selects row 0; with none selected, row 0. The
// selection notice then runs patch_selection_changed.
void PatchBrowser::select_next_patch ()
{
	const int nbr_rows = _patch_model.getNumRows ();
	if (nbr_rows <= 0)
	{
		_patch_list.deselectAllRows ();
		return;
	}
	const int row = _patch_list.getSelectedRow (0);
	_patch_list.selectRow ((row < 0) ? 0 : (row + 1) % nbr_rows);
}

void PatchBrowser::select_previous_patch ()
{
	const int nbr_rows = _patch_model.getNumRows ();
	if (nbr_rows <= 0)
	{
		_patch_list.deselectAllRows ();
		return;
	}
	const int row = _patch_list.getSelectedRow (0);
	// Adding nbr_rows before the modulo keeps the result non-negative: from row 0 of 5, (0 + 5 -
	// 1) % 5 gives row 4.
	_patch_list.selectRow ((row < 0) ? 0 : (row + nbr_rows - 1) % nbr_rows);
}

void PatchBrowser::refresh_folders ()
{
	const juce::Array<juce::File> remembered = get_selected_files (_folder_list, _folder_model);
	// Side files are forgotten on every rescan, so a thumbnail or description changed on disk is
	// read again.
	_side_files.forget_all ();
	{
		// ScopedValueSetter restores the previous value at the end of the block, so a nested quiet
		// block leaves the outer one quiet.
		const juce::ScopedValueSetter<bool> quiet (_quiet_flag, true);
		_folder_list.deselectAllRows ();
		_folder_model.scan (_bank_buttons_uptr->get_selected_banks (), "*", false);
		_folder_list.updateContent ();
		reselect (_folder_list, _folder_model, remembered);
	}
	// These run outside the quiet block, because the muted notices would otherwise have triggered
	// them; the patch list is not rescanned here, so callers that need it call refresh_patches.
	show_folder_description ();
	update_detail_editors ();
	_folder_list.repaint ();
}

void PatchBrowser::refresh_patches ()
{
	const juce::File selected = get_selected_patch ();
	const juce::Array<juce::File> remembered = get_selected_files (_patch_list, _patch_model);
	// With no folder selected, the patches of every listed folder are scanned.
	juce::Array<juce::File> sources = get_selected_files (_folder_list, _folder_model);
	if (sources.isEmpty ())
	{
		sources = _folder_model.get_files ();
	}
	// The search text is wrapped so that it may sit anywhere in the file name: a search for pad
	// gives "*pad*." followed by the patch extension.
	const juce::String pattern = "*" + _search_editor.getText () + "*." + PatchTree::_patch_ext;
	{
		const juce::ScopedValueSetter<bool> quiet (_quiet_flag, true);
		_patch_list.deselectAllRows ();
		_patch_model.scan (sources, pattern, true);
		_patch_list.updateContent ();
		reselect (_patch_list, _patch_model, remembered);
	}
	// The quiet rescan sent no notice, so the details are reloaded by hand, and only when the
	// selected file changed, for example when the search hid it.
	if (get_selected_patch () != selected)
	{
		patch_selection_changed ();
	}
	update_detail_editors ();
	_patch_list.repaint ();
}

int PatchBrowser::get_hide_line () const noexcept
{
	// _hide_line_y is scaled from the 550-pixel base height to the current height.
	return GuiLayout::scale (getHeight (), _hide_line_y, _design_h);
}

void PatchBrowser::paint (juce::Graphics &g)
{
	g.fillAll (juce::Colour (_background_colour));

	const Fonts &fonts = Fonts::get_instance ();
	const juce::Font font = fonts.get_font (1).withHeight (_heading_height);
	g.setFont (font);
	g.setColour (juce::Colour (_heading_colour));
	g.drawText ("Presets", place (21, 21, 90, 24), juce::Justification::centredLeft, true);
	g.drawText ("Banks", place (388, 21, 70, 24), juce::Justification::centredLeft, true);
	const int w = getWidth ();
	const int line_y = GuiLayout::scale (getHeight (), 48, _design_h);
	const auto scale_x = [w] (int x) { return GuiLayout::scale (w, x, _design_w); };
	// Two 1-pixel rules under the headings: one under the presets side and one from the banks
	// heading to the right edge.
	g.fillRect (juce::Rectangle<int>::leftTopRightBottom (scale_x (21), line_y, scale_x (356), line_y + 1));
	g.fillRect (juce::Rectangle<int>::leftTopRightBottom (scale_x (388), line_y, w, line_y + 1));

	const juce::File patch = get_selected_patch ();
	const juce::Array<juce::File> folders = get_selected_files (_folder_list, _folder_model);
	// get_thumbnail reads the disk only the first time a folder is asked for after forget_all;
	// later paints use the cached image, and an invalid one draws nothing.
	const auto draw_thumbnail = [&] (const juce::File &folder)
	{
		const juce::Image &thumbnail = _side_files.get_thumbnail (folder);
		if (thumbnail.isValid ())
		{
			// RectanglePlacement::centred fits the image in the thumbnail box with its proportions
			// kept and centres it.
			g.drawImage (thumbnail,
			             GuiLayout::place (_thumbnail_rect, _design_w, _design_h, getWidth (), getHeight ()).toFloat (),
			             juce::RectanglePlacement::centred);
		}
	};
	const auto draw_line = [&] (const juce::String &text, juce::uint32 colour, juce::Rectangle<int> rect)
	{
		g.setColour (juce::Colour (colour));
		g.drawText (text, rect, juce::Justification::topLeft, false);
	};
	// A selected patch takes precedence: its folder's thumbnail and its details are drawn;
	// otherwise only the first selected folder's thumbnail and the info caption are drawn.
	if (patch != juce::File ())
	{
		draw_thumbnail (patch.getParentDirectory ());
		g.setFont (font);
		draw_line ("Preset: ", _caption_colour, place (226, 200, 128, 23));
		draw_line (patch.getFileNameWithoutExtension (), _value_colour, place (234, 223, 144, 23));
		draw_line ("Author: ", _caption_colour, place (226, 246, 128, 23));
		draw_line (_author, _value_colour, place (234, 268, 144, 23));
		draw_line ("Info: ", _caption_colour, place (226, 290, 128, 23));
	}
	else if (! folders.isEmpty ())
	{
		draw_thumbnail (folders.getFirst ());
		g.setFont (font);
		draw_line ("Info: ", _caption_colour, place (226, 290, 128, 23));
	}

	// The message line is drawn only while there is a message to show.
	if (_message.isNotEmpty ())
	{
		g.setFont (fonts.get_font (1).withHeight (_message_height));
		g.setColour (juce::Colour (_browser_message_colour));
		g.drawText (_message, GuiLayout::place (_message_rect, _design_w, _design_h, getWidth (), getHeight ()),
		            juce::Justification::centredLeft, true);
	}
}

void PatchBrowser::resized ()
{
	const int w = getWidth ();
	const int h = getHeight ();
	// Every child is placed from its base rectangle again on each resize, so the layout follows
	// the browser's size.
	const auto set = [w, h] (juce::Component &comp, const juce::Rectangle<int> &rect)
	{ comp.setBounds (GuiLayout::place (rect, _design_w, _design_h, w, h)); };
	set (_patch_list, _patches_rect);
	set (*_bank_buttons_uptr, _banks_rect);
	set (_folder_list, _folders_rect);
	set (_search_editor, _search_rect);
	set (_new_button, _new_rect);
	set (_close_button, _close_rect);
	set (_load_button, _load_rect);
	set (_delete_button, _delete_rect);
	set (_save_button, _save_rect);
	set (_info_editor, _info_rect);
	set (_bank_info_editor, _bank_info_rect);
}

void PatchBrowser::mouseUp (const juce::MouseEvent &e)
{
	// Only a click on the browser's own background hides it; clicks on children report another
	// eventComponent.
	if (e.eventComponent == this && e.getPosition ().getY () > get_hide_line ())
	{
		setVisible (false);
	}
}

void PatchBrowser::visibilityChanged ()
{
	if (isVisible ())
	{
		// Setting the text with false sends no change notice, so the patch list is rescanned by
		// hand to drop the old filter.
		if (_search_editor.getText ().isNotEmpty ())
		{
			_search_editor.setText ({}, false);
			refresh_patches ();
		}
		// The browser comes to the front without taking focus itself, then the search field takes
		// the keyboard focus.
		toFront (false);
		_search_editor.grabKeyboardFocus ();
	}
	else
	{
		// Hiding commits a pending info edit, since the editor may not lose focus on its own.
		commit_info_edit ();
	}
}

void PatchBrowser::selection_changed (FileListBoxModel &model)
{
	// Selections changed by a rescan are ignored here; the rescanning code updates the views
	// itself.
	if (_quiet_flag)
	{
		return;
	}
	if (&model == &_banks_model)
	{
		// A bank change rescans the folders; folder_selection_changed then rescans the patches and
		// updates the details.
		refresh_folders ();
		repaint ();
		folder_selection_changed ();
	}
	else if (&model == &_folder_model)
	{
		folder_selection_changed ();
	}
	else if (&model == &_patch_model)
	{
		patch_selection_changed ();
	}
}

void PatchBrowser::item_double_clicked (FileListBoxModel &model)
{
	if (&model == &_patch_model)
	{
		load_selected_patch ();
	}
}

void PatchBrowser::banks_changed (FileListBoxModel & /*banks*/)
{
	refresh_folders ();
	refresh_patches ();
	repaint ();
}

void PatchBrowser::textEditorTextChanged (juce::TextEditor &editor)
{
	if (&editor == &_search_editor)
	{
		refresh_patches ();
	}
}

void PatchBrowser::textEditorFocusLost (juce::TextEditor &editor)
{
	if (&editor == &_info_editor)
	{
		commit_info_edit ();
	}
}

bool PatchBrowser::keyPressed (const juce::KeyPress & /*key*/, juce::Component * /*originator_ptr*/)
{
	// Returning true consumes the key while the search field, or any of its children, has focus,
	// so typed keys do not reach other listeners.
	return _search_editor.hasKeyboardFocus (true);
}

bool PatchBrowser::keyStateChanged (bool key_down_flag, juce::Component * /*originator_ptr*/)
{
	return key_down_flag && _search_editor.hasKeyboardFocus (true);
}

void PatchBrowser::buttonClicked (juce::Button *button_ptr)
{
	if (button_ptr == &_new_button)
	{
		if (_save_section_ptr != nullptr)
		{
			_save_section_ptr->setVisible (true);
		}
	}
	else if (button_ptr == &_save_button)
	{
		save_current_patch ();
	}
	else if (button_ptr == &_delete_button)
	{
		const juce::File file = get_selected_patch ();
		// The delete dialog opens only for a selected patch that still exists as a file.
		if (_delete_section_ptr != nullptr && file != juce::File () && file.existsAsFile ())
		{
			_delete_section_ptr->set_file (file);
			_delete_section_ptr->setVisible (true);
		}
	}
	else if (button_ptr == &_load_button)
	{
		load_selected_patch ();
	}
	else if (button_ptr == &_close_button)
	{
		setVisible (false);
	}
}

void PatchBrowser::patch_saved (const juce::File &file, DspInterface::LoadTicket since)
{
	// Both lists are rescanned first so that the new file can be found in them.
	refresh_folders ();
	refresh_patches ();
	const juce::File folder = file.getParentDirectory ();
	// The bank is the folder's parent, so it is selected by the grandparent directory's name; the
	// rows below are looked up only after this.
	_bank_buttons_uptr->select_bank (folder.getParentDirectory ().getFileName ());

	const int folder_row = _folder_model.index_of (folder);
	if (folder_row >= 0)
	{
		// This selection is not quiet, so it runs folder_selection_changed and rescans the
		// patches.
		_folder_list.selectRow (folder_row);
	}
	const int patch_row = _patch_model.index_of (file);
	if (patch_row >= 0)
	{
		// Selecting a row that is already selected sends no change notice, so for that case the
		// details are reloaded directly.
		const bool same_flag = (get_selected_patch () == file);
		_patch_list.selectRow (patch_row);
		// Saved over the selected patch: its details are read again.
		if (same_flag)
		{
			patch_selection_changed ();
		}
	}
	load_saved_patch (file, since);
	repaint ();
}

void PatchBrowser::file_deleted (const juce::File & /*file*/)
{
	refresh_folders ();
	refresh_patches ();
	repaint ();
}

void PatchBrowser::delete_failed (const juce::File &file)
{
	// A deletion that failed part way may still have removed files, so the lists are rescanned
	// just as after a successful one.
	file_deleted (file);
}

bool PatchBrowser::is_overwritable (const juce::File &file)
{
	// isAChildOf matches the file at any depth inside the User bank folder; is_regular_file
	// excludes folders and special files.
	return file != juce::File () && file.isAChildOf (PatchTree::get_user_bank_folder ()) &&
	       FileAccess::is_regular_file (file);
}

DspInterface *PatchBrowser::find_dsp () const
{
	// Walks up the parent components to the GuiInterface; without one every load and save returns
	// false.
	auto *gui_ptr = findParentComponentOfClass<GuiInterface> ();
	return (gui_ptr != nullptr) ? &gui_ptr->use_dsp_interface () : nullptr;
}

void PatchBrowser::load_selected_patch ()
{
	if (_patch_list.getNumSelectedRows () <= 0)
	{
		return;
	}
	const juce::File file = get_selected_patch ();
	load_patch (file);
	// The listener is told about the file whatever load_patch returned.
	if (_listener_ptr != nullptr)
	{
		_listener_ptr->patch_selected (file);
	}
	repaint ();
}

void PatchBrowser::folder_selection_changed ()
{
	refresh_patches ();
	show_folder_description ();
	update_detail_editors ();
	repaint ();
}

void PatchBrowser::patch_selection_changed ()
{
	// A pending edit is written into the previously selected file before _info_file moves on to
	// the new one.
	commit_info_edit ();
	const juce::File file = get_selected_patch ();
	_info_file = file;
	juce::var doc;
	// When no file is selected or its read fails, the editor keeps its previous text and read-only
	// state.
	if (file != juce::File () && PatchText::read_json_file (file, doc))
	{
		_info_editor.setText (PatchText::read_patch_info_text (doc), false);
		_info_editor.setReadOnly (PatchTree::is_factory_patch (file));
		_author = PatchText::read_patch_author (doc);
	}
	// The original is taken from the editor after the read, so a freshly shown text counts as
	// unedited.
	_info_original = _info_editor.getText ();
	update_detail_editors ();
	repaint ();
}

void PatchBrowser::show_folder_description ()
{
	// With no folder selected, the previous description stays, but update_detail_editors keeps
	// that editor hidden.
	const juce::File folder = _folder_model.get_file_at (_folder_list.getSelectedRow (0));
	if (folder != juce::File ())
	{
		_bank_info_editor.setText (_side_files.get_description (folder), false);
	}
}

void PatchBrowser::update_detail_editors ()
{
	const bool patch_flag = (_patch_list.getNumSelectedRows () > 0);
	const bool folder_flag = (_folder_list.getNumSelectedRows () > 0);
	_info_editor.setVisible (patch_flag);
	// At most one editor shows: a selected patch's info takes precedence over the folder
	// description.
	_bank_info_editor.setVisible (! patch_flag && folder_flag);
}

void PatchBrowser::commit_info_edit ()
{
	const juce::String text = _info_editor.getText ();
	// Nothing is written for no file, for an unchanged text or for a Factory patch.
	if (_info_file == juce::File () || text == _info_original || PatchTree::is_factory_patch (_info_file))
	{
		return;
	}
	if (! PatchText::write_patch_info (_info_file, text))
	{
		// _info_original is left as it was, so a later commit tries the write again.
		show_message (_info_failed);
		return;
	}
	_info_original = text;
}

void PatchBrowser::show_message (const juce::String &message)
{
	// Repaints only when the message actually changes.
	if (_message != message)
	{
		_message = message;
		repaint ();
	}
}

juce::Rectangle<int> PatchBrowser::place (int x, int y, int w, int h) const noexcept
{
	// Turns a rectangle at the 594 × 550 base size into one at the browser's current size.
	return GuiLayout::place ({ x, y, w, h }, _design_w, _design_h, getWidth (), getHeight ());
}
