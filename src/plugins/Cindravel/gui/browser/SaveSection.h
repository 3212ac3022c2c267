#pragma once

#include "gui/browser/FileListBoxModel.h"
#include "host/DspInterface.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The dialog that saves the current sound as a patch file in a folder of
// the "User" bank, and adds such folders. It darkens the area it covers and
// shows its fields in a centred box; a click outside the box closes it.
//
// Typed names stay plain names directly inside their User folder, legal on
// every platform (no separators, no leading dot, no reserved characters or
// device names); anything else writes nothing. A typed name keeps its dots:
// only a trailing patch extension is dropped. The dialog opens on the
// current patch's folder when that is a User folder. A save that cannot be
// written keeps the dialog open with its fields and says so; the listener
// hears only of files that were written.
class SaveSection
: public juce::Component
, public juce::TextEditor::Listener
, public juce::Button::Listener
{
public:
	class Listener
	{
	public:
		virtual ~Listener () = default;
		// since: the ticket of the read that gave the saved sound, for
		// loading what was saved unless a load asked for after it overtakes.
		virtual void patch_saved (const juce::File &file, DspInterface::LoadTicket since) = 0;
	};

	static constexpr int _box_w = 420;
	static constexpr int _box_h = 300;

	SaveSection ();
	~SaveSection () override;

	void set_listener (Listener *listener_ptr) noexcept { _listener_ptr = listener_ptr; }

	// Shows the dialog with the name filled in.
	void show_with_name (const juce::String &name);

	// Writes the current sound under the typed name into the selected
	// folder; true when the file was written. Without a selected folder
	// nothing is written and the dialog says so (with no folder at all, the
	// "Add Folder" field takes the focus); with an empty name nothing
	// happens.
	bool save_patch ();

	// Creates the typed folder in the "User" bank when it is missing and
	// selects it; true when it exists afterwards.
	bool add_folder ();

	// The User bank's folders again, the selection kept by path.
	void refresh_folders ();

	// What went wrong last, or empty.
	const juce::String &get_message () const noexcept { return _message; }

	juce::Rectangle<int> get_box () const noexcept;
	juce::TextEditor &use_name_editor () noexcept { return _name_editor; }
	juce::TextEditor &use_author_editor () noexcept { return _author_editor; }
	juce::TextEditor &use_info_editor () noexcept { return _info_editor; }
	juce::TextEditor &use_folder_editor () noexcept { return _folder_editor; }
	juce::ListBox &use_folder_list () noexcept { return _folder_list; }
	FileListBoxModel &use_folder_model () noexcept { return _folder_model; }
	juce::TextButton &use_save_button () noexcept { return _save_button; }
	juce::TextButton &use_cancel_button () noexcept { return _cancel_button; }
	juce::TextButton &use_add_button () noexcept { return _add_button; }

	void paint (juce::Graphics &g) override;
	void resized () override;
	void mouseUp (const juce::MouseEvent &e) override;
	void visibilityChanged () override;

	// juce::TextEditor::Listener
	void textEditorReturnKeyPressed (juce::TextEditor &editor) override;

	// juce::Button::Listener
	void buttonClicked (juce::Button *button_ptr) override;

private:
	DspInterface *find_dsp () const;
	// The folder of the current patch when it is listed (a User folder),
	// else the one already chosen, else the first.
	void select_current_folder ();
	void show_message (const juce::String &message);

	juce::TextEditor _name_editor{ "Patch Name" };
	juce::TextEditor _author_editor{ "Author" };
	juce::TextEditor _info_editor{ "Patch Info" };
	juce::TextEditor _folder_editor{ "Add Folder" };
	FileListBoxModel _folder_model;
	juce::ListBox _folder_list{ "folders", &_folder_model };
	juce::TextButton _save_button{ "Save" };
	juce::TextButton _cancel_button{ "Cancel" };
	juce::TextButton _add_button{ "+" };
	Listener *_listener_ptr = nullptr;
	juce::String _message;
};
