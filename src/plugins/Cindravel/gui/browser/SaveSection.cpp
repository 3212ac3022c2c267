/*
 * Runs the save dialog, an overlay that darkens its parent and centres a fixed 420 × 300 box.
 * Opening it triggers visibilityChanged, which rescans the User bank's folders, selects a fitting
 * folder and focuses the name field. save_patch checks the selected folder and the typed name,
 * then builds the patch document through the DspInterface of the enclosing GuiInterface. It writes
 * the document as CRLF text, then hides the dialog and tells the listener. add_folder creates a
 * folder directly in the User bank and selects it. Failures set a message that paint shows at the
 * top of the box until the dialog hides.
 */
#include "gui/browser/SaveSection.h"

#include "gui/resources/Fonts.h"
#include "host/DspInterface.h"
#include "host/GuiInterface.h"
#include "host/patches/PatchText.h"
#include "host/patches/PatchTree.h"

namespace
{

constexpr juce::uint32 _veil_colour = 0xbb111111;
constexpr juce::uint32 _box_colour = 0xff212121;
constexpr juce::uint32 _label_colour = 0xfff2f2f2;
constexpr juce::uint32 _field_colour = 0xff353535;
constexpr juce::uint32 _placeholder_colour = 0xffcccccc;
constexpr juce::uint32 _blue_text_colour = 0xff03a9f4;
constexpr juce::uint32 _grey_text_colour = 0xffcccccc;
// Caret, highlight and outlines are meant to be barely there.
constexpr juce::uint32 _faint_colour = 0x0ff77777;
constexpr juce::uint32 _message_colour = 0xffec1313;

// In the box.
constexpr int _margin = 25;
constexpr int _label_top = 15;
constexpr int _label_w = 100;
constexpr int _row_h = 24;
constexpr int _field_x = 135;
constexpr int _field_w = 260;
constexpr int _name_y = 30;
constexpr int _author_y = 69;
constexpr int _info_y = 108;
constexpr int _list_y = 147;
constexpr int _button_y = 255;
constexpr int _button_h = 30;
// Two buttons side by side, 75 pixels of margins and gap between them.
constexpr int _button_w = (SaveSection::_box_w - 75) / 2;
constexpr int _save_x = _button_w + 50;
constexpr int _add_side = 20;
constexpr int _add_above = 35;
constexpr int _folder_editor_x = 155;
constexpr int _folder_editor_w = 240;

const char *const _name_refused = "This name cannot be used for a patch.";
const char *const _folder_refused = "This name cannot be used for a folder.";
const char *const _write_failed = "The patch could not be written to this folder.";
const char *const _folder_failed = "The folder could not be created.";
const char *const _folder_needed = "Add a folder first: type its name below and press +.";
const char *const _folder_unchosen = "Choose the folder to save the patch in.";

// A name the user typed, as it may name a file or folder directly inside a
// User folder: legal on every platform and not hidden.
bool is_allowed_name (const juce::String &name)
{
	// The leading-dot test is added on top of the patch-name rule so that neither a folder nor a
	// patch can be hidden.
	return PatchTree::is_legal_patch_name (name) && ! name.startsWithChar ('.');
}

// The typed name as the patch's file directly inside the folder: a trailing
// patch extension, in any letter case, is dropped and every other dot stays
// ("Mr. Bass" gives Mr. Bass.cvp, "Lead.CVP" Lead.cvp). false when the name
// or the folder may not be used.
bool make_patch_file (const juce::File &folder, const juce::String &typed, juce::File &file)
{
	// This catches a name that is only a dot plus the extension, whose stem would no longer start
	// with a dot after stripping.
	if (typed.startsWithChar ('.'))
	{
		return false;
	}
	const juce::String ext = juce::String (".") + PatchTree::_patch_ext;
	const juce::String stem = typed.endsWithIgnoreCase (ext) ? typed.dropLastCharacters (ext.length ()) : typed;
	if (! is_allowed_name (stem))
	{
		return false;
	}
	file = folder.getChildFile (stem + "." + PatchTree::_patch_ext);
	// Both tests go by the resolved path. A stem that getChildFile resolves elsewhere is refused,
	// and so is a folder not directly inside the User bank.
	return file.getParentDirectory () == folder && folder.getParentDirectory () == PatchTree::get_user_bank_folder ();
}

void set_editor_look (juce::TextEditor &editor, const juce::String &placeholder, juce::uint32 text_colour,
                      float font_height)
{
	editor.setFont (Fonts::get_instance ().get_font (1).withHeight (font_height));
	editor.setTextToShowWhenEmpty (placeholder, juce::Colour (_placeholder_colour));
	editor.setColour (juce::TextEditor::textColourId, juce::Colour (text_colour));
	editor.setColour (juce::TextEditor::highlightedTextColourId, juce::Colour (text_colour));
	editor.setColour (juce::TextEditor::backgroundColourId, juce::Colour (_field_colour));
	// Highlight, both outlines and the caret all share the one faint colour.
	editor.setColour (juce::TextEditor::highlightColourId, juce::Colour (_faint_colour));
	editor.setColour (juce::TextEditor::outlineColourId, juce::Colour (_faint_colour));
	editor.setColour (juce::TextEditor::focusedOutlineColourId, juce::Colour (_faint_colour));
	editor.setColour (juce::CaretComponent::caretColourId, juce::Colour (_faint_colour));
}

} // namespace

SaveSection::SaveSection ()
: juce::Component ("save_section")
{
	set_editor_look (_name_editor, "Patch Name", _blue_text_colour, 16.0f);
	set_editor_look (_author_editor, "Author", _grey_text_colour, 16.0f);
	set_editor_look (_info_editor, "Patch Info", _blue_text_colour, 16.0f);
	set_editor_look (_folder_editor, "New Folder", _grey_text_colour, 12.0f);
	// Only the info field is multi-line with word wrap. Return starts a new line there instead of
	// saving.
	_info_editor.setMultiLine (true, true);
	_info_editor.setReturnKeyStartsNewLine (true);
	for (juce::TextEditor *editor_ptr : { &_name_editor, &_author_editor, &_info_editor, &_folder_editor })
	{
		editor_ptr->addListener (this);
		addAndMakeVisible (*editor_ptr);
	}

	_folder_list.setColour (juce::ListBox::backgroundColourId, juce::Colour (_field_colour));
	_folder_list.setMultipleSelectionEnabled (false);
	addAndMakeVisible (_folder_list);

	for (juce::TextButton *button_ptr : { &_save_button, &_cancel_button, &_add_button })
	{
		button_ptr->addListener (this);
		addAndMakeVisible (*button_ptr);
	}

	// The folder list is filled at construction and scanned again whenever the dialog opens.
	refresh_folders ();
}

SaveSection::~SaveSection ()
{
	for (juce::TextEditor *editor_ptr : { &_name_editor, &_author_editor, &_info_editor, &_folder_editor })
	{
		editor_ptr->removeListener (this);
	}
	for (juce::TextButton *button_ptr : { &_save_button, &_cancel_button, &_add_button })
	{
		button_ptr->removeListener (this);
	}
	// The list is detached from the model before the members go, because _folder_model is
	// destroyed after _folder_list.
	_folder_list.setModel (nullptr);
}

void SaveSection::show_with_name (const juce::String &name)
{
	_name_editor.setText (name, false);
	setVisible (true);
}

bool SaveSection::save_patch ()
{
	// ListBox returns -1 when no row is selected.
	const int row = _folder_list.getSelectedRow (0);
	if (row < 0)
	{
		// A new user's first save: without a word it would look broken.
		const bool no_folder_flag = (_folder_model.getNumRows () == 0);
		show_message (no_folder_flag ? _folder_needed : _folder_unchosen);
		if (no_folder_flag && _folder_editor.isShowing ())
		{
			_folder_editor.grabKeyboardFocus ();
		}
		return false;
	}
	const juce::File folder = _folder_model.get_file_at (row);
	const juce::String typed = _name_editor.getText ();
	if (typed.isEmpty ())
	{
		// An empty name returns without a message, as if nothing was asked.
		return false;
	}
	juce::File target;
	if (! make_patch_file (folder, typed, target))
	{
		show_message (_name_refused);
		return false;
	}
	DspInterface *dsp_ptr = find_dsp ();
	// Outside a GuiInterface there is no sound to save, so this fails silently.
	if (dsp_ptr == nullptr)
	{
		return false;
	}
	// build_patch fills in the load ticket of the read it used, and that ticket is passed on to
	// the listener with the file.
	DspInterface::LoadTicket since = 0;
	const juce::var doc = dsp_ptr->build_patch (_author_editor.getText (), _info_editor.getText (), &since);
	// The folder is checked again here because it may have been removed since the scan. Either
	// failure keeps the dialog open with its fields.
	if (! folder.isDirectory () ||
	    ! PatchText::replace_file_text (target, PatchText::to_text (doc, PatchText::LineEnd::CRLF)))
	{
		show_message (_write_failed);
		return false;
	}

	// Name and info are cleared after a save, but the author is kept for the next one.
	_name_editor.clear ();
	_info_editor.clear ();
	show_message ({});
	// Hiding runs visibilityChanged, which clears the message too. The listener is told only after
	// the dialog is gone.
	setVisible (false);
	if (_listener_ptr != nullptr)
	{
		_listener_ptr->patch_saved (target, since);
	}
	refresh_folders ();
	return true;
}

bool SaveSection::add_folder ()
{
	const juce::String typed = _folder_editor.getText ();
	if (typed.isEmpty ())
	{
		return false;
	}
	const juce::File user_bank = PatchTree::get_user_bank_folder ();
	const juce::File folder = user_bank.getChildFile (typed);
	// This uses the same resolved-parent test as patch files, so a typed path that leads outside
	// the User bank is refused.
	if (! is_allowed_name (typed) || folder.getParentDirectory () != user_bank)
	{
		show_message (_folder_refused);
		return false;
	}
	// An existing folder is accepted as it is. After a create that reports success, isDirectory is
	// checked once more before going on.
	if (! folder.isDirectory () && (folder.createDirectory ().failed () || ! folder.isDirectory ()))
	{
		show_message (_folder_failed);
		return false;
	}

	show_message ({});
	_folder_editor.clear ();
	// The name is next; the emptied field shows its hint again once it has
	// no focus.
	if (_name_editor.isShowing ())
	{
		_name_editor.grabKeyboardFocus ();
	}
	refresh_folders ();
	// The new folder is selected after the rescan. The result is whether the scan lists it, not
	// only whether it exists.
	const int row = _folder_model.index_of (folder);
	if (row >= 0)
	{
		_folder_list.selectRow (row);
	}
	else
	{
		_folder_list.deselectAllRows ();
	}
	_folder_list.repaint ();
	repaint ();
	return row >= 0;
}

void SaveSection::refresh_folders ()
{
	// The selection is kept as a file, because rows can move when the scan adds or drops folders.
	const juce::File selected = _folder_model.get_file_at (_folder_list.getSelectedRow (0));
	_folder_list.deselectAllRows ();
	_folder_model.scan ({ PatchTree::get_user_bank_folder () }, "*", false);
	_folder_list.updateContent ();
	// With no earlier selection, no lookup is made and the list stays unselected.
	const int row = (selected != juce::File ()) ? _folder_model.index_of (selected) : -1;
	if (row >= 0)
	{
		// The true argument keeps the list from scrolling to the re-selected row.
		_folder_list.selectRow (row, true);
	}
	_folder_list.repaint ();
}

juce::Rectangle<int> SaveSection::get_box () const noexcept
{
	// The box is centred in the component. For example, a 500 × 400 component gives (40, 50, 420,
	// 300).
	return { (getWidth () - _box_w) / 2, (getHeight () - _box_h) / 2, _box_w, _box_h };
}

void SaveSection::paint (juce::Graphics &g)
{
	g.fillAll (juce::Colour (_veil_colour));
	const juce::Rectangle<int> box = get_box ();
	juce::DropShadow (juce::Colours::black, 5, {}).drawForRectangle (g, box);
	g.setColour (juce::Colour (_box_colour));
	g.fillRect (box);

	const Fonts &fonts = Fonts::get_instance ();
	const int x = box.getX () + _margin;
	const int y = box.getY () + _label_top;
	g.setFont (fonts.get_font (0).withHeight (14.0f));
	g.setColour (juce::Colour (_label_colour));
	const char *const label_arr[] = { "PATCH NAME", "AUTHOR", "INFO", "FOLDER" };
	// These offsets, added to _label_top, give rows at 30, 69, 108 and 147. Those match the name,
	// author, info and folder-list tops, so each right-aligned label ends 10 pixels before its
	// field.
	const int label_y_arr[] = { 15, 54, 93, 132 };
	for (int pos = 0; pos < 4; ++pos)
	{
		g.drawText (label_arr[pos], x, y + label_y_arr[pos], _label_w, _row_h, juce::Justification::centredRight,
		            false);
	}

	if (_message.isNotEmpty ())
	{
		g.setFont (fonts.get_font (1).withHeight (13.0f));
		g.setColour (juce::Colour (_message_colour));
		// The message runs across the box between the margins, above the first field row.
		g.drawText (_message, x, box.getY () + 6, _box_w - 2 * _margin, 20, juce::Justification::centred, true);
	}
}

void SaveSection::resized ()
{
	const juce::Rectangle<int> box = get_box ();
	const int x = box.getX ();
	const int y = box.getY ();
	_name_editor.setBounds (x + _field_x, y + _name_y, _field_w, _row_h);
	_author_editor.setBounds (x + _field_x, y + _author_y, _field_w, _row_h);
	_info_editor.setBounds (x + _field_x, y + _info_y, _field_w, _row_h);
	// Each button is (420 - 75) / 2 = 172 wide. Cancel spans 25 to 197 and Save spans 222 to 394,
	// leaving a 25-pixel gap between them.
	_save_button.setBounds (x + _save_x, y + _button_y, _button_w, _button_h);
	_cancel_button.setBounds (x + _margin, y + _button_y, _button_w, _button_h);
	// The add row sits 35 above the buttons, at 220. "+" spans 135 to 155 and the new-folder field
	// 155 to 395, ending where the fields end.
	const int add_y = _save_button.getY () - _add_above;
	_add_button.setBounds (x + _field_x, add_y, _add_side, _add_side);
	_folder_editor.setBounds (x + _folder_editor_x, add_y, _folder_editor_w, _add_side);
	// The list fills the space from 147 down to the add row, 73 pixels tall in the box.
	_folder_list.setBounds (x + _field_x, y + _list_y, _field_w, add_y - (y + _list_y));
}

void SaveSection::mouseUp (const juce::MouseEvent &e)
{
	// A click on the veil outside the box closes the dialog, while clicks inside leave it open.
	if (! get_box ().contains (e.getPosition ()))
	{
		setVisible (false);
	}
}

void SaveSection::visibilityChanged ()
{
	if (isVisible ())
	{
		refresh_folders ();
		select_current_folder ();
		// The dialog is brought to the front without taking focus itself, so the name field can
		// take it next.
		toFront (false);
		_name_editor.grabKeyboardFocus ();
	}
	else
	{
		// Hiding clears the last message, so the dialog always reopens without one.
		_message.clear ();
	}
}

void SaveSection::textEditorReturnKeyPressed (juce::TextEditor &editor)
{
	if (&editor == &_folder_editor)
	{
		add_folder ();
	}
	else if (&editor == &_name_editor || &editor == &_author_editor)
	{
		save_patch ();
	}
}

void SaveSection::buttonClicked (juce::Button *button_ptr)
{
	if (button_ptr == &_save_button)
	{
		save_patch ();
	}
	else if (button_ptr == &_add_button)
	{
		add_folder ();
	}
	else if (button_ptr == &_cancel_button)
	{
		setVisible (false);
	}
}

void SaveSection::select_current_folder ()
{
	DspInterface *dsp_ptr = find_dsp ();
	const juce::File patch = (dsp_ptr != nullptr) ? dsp_ptr->get_patch_file () : juce::File ();
	// A patch outside the listed folders, such as one not in the User bank, gives -1. In that case
	// the earlier selection stays, or the first folder is chosen when none is selected.
	const int row = (patch != juce::File ()) ? _folder_model.index_of (patch.getParentDirectory ()) : -1;
	if (row >= 0)
	{
		_folder_list.selectRow (row);
	}
	else if (_folder_list.getNumSelectedRows () == 0 && _folder_model.getNumRows () > 0)
	{
		_folder_list.selectRow (0);
	}
}

DspInterface *SaveSection::find_dsp () const
{
	auto *gui_ptr = findParentComponentOfClass<GuiInterface> ();
	return (gui_ptr != nullptr) ? &gui_ptr->use_dsp_interface () : nullptr;
}

void SaveSection::show_message (const juce::String &message)
{
	_message = message;
	repaint ();
}
