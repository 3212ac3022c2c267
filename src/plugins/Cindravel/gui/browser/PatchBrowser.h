#pragma once

#include "gui/browser/BankToggleButtons.h"
#include "gui/browser/DeleteSection.h"
#include "gui/browser/FileListBoxModel.h"
#include "gui/browser/FolderSideFiles.h"
#include "gui/browser/PatchListBoxModel.h"
#include "gui/browser/SaveSection.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class DspInterface;

// The overlay for finding, loading, saving, describing and deleting patch
// files, laid over the editor to the right of its left column; hidden until
// the patch selector shows it. It shows the patch tree in three levels: the
// banks as a row of toggles, the folders of the bank that is on, and the
// patch files of the selected folder (of every listed folder while none is
// selected) filtered by the search text, with the details of the selected
// patch or the description of the selected folder beside them.
//
// Folder thumbnails and descriptions are read once per rescan of the
// folders and kept; painting never touches the disk. An edit of the patch
// info belongs to the file that was selected when it began: it is written
// there, only when the text changed, and never into a Factory patch.
//
// The layout scales with the browser: every rectangle is given at the base
// size of 594 × 550 pixels.
class PatchBrowser
: public juce::Component
, public FileListBoxModel::Listener
, public BankToggleButtons::Listener
, public juce::TextEditor::Listener
, public juce::KeyListener
, public juce::Button::Listener
, public SaveSection::Listener
, public DeleteSection::Listener
{
public:
	// Hears of a patch the browser loaded by "LOAD" or a double-click.
	class PatchSelectedListener
	{
	public:
		virtual ~PatchSelectedListener () = default;
		virtual void patch_selected (const juce::File &file) = 0;
	};

	static constexpr int _design_w = 594;
	static constexpr int _design_h = 550;
	// A click on the background below this line (at the base size) hides
	// the browser.
	static constexpr int _hide_line_y = 422;

	PatchBrowser ();
	~PatchBrowser () override;

	// The browser listens to the dialogs and gives the delete dialog to its
	// lists for their Delete key.
	void set_save_section (SaveSection *section_ptr);
	void set_delete_section (DeleteSection *section_ptr);
	void set_patch_selected_listener (PatchSelectedListener *listener_ptr) noexcept { _listener_ptr = listener_ptr; }

	SaveSection *get_save_section () const noexcept { return _save_section_ptr; }
	DeleteSection *get_delete_section () const noexcept { return _delete_section_ptr; }
	PatchSelectedListener *get_patch_selected_listener () const noexcept { return _listener_ptr; }

	// The first selected patch row's file, or an empty file.
	juce::File get_selected_patch () const;

	// Applies the patch file and names the patch after it; false, and
	// nothing changed, when it does not hold a JSON object; false too when
	// a load on another thread overtook it (that one sets the sound).
	bool load_patch (const juce::File &file);

	// Overwrites the file the current patch was loaded from or last saved
	// to with the current sound, keeping the file's author and info, and
	// loads it again with them, unless a load was asked for after the sound
	// was read (a MIDI program change, say): that one plays. When there is
	// no such file in the User bank (a Factory patch, a sound from the
	// host's state, a file that is gone), opens the save dialog with the
	// current name instead. The selected row plays no part. true when a file
	// was written.
	bool save_current_patch ();

	// A file the save button may overwrite: an existing regular file inside
	// the User bank.
	static bool is_overwritable (const juce::File &file);

	// One row on or back in the patch list as it is filled, wrapping; the
	// first row when none is selected.
	void select_next_patch ();
	void select_previous_patch ();

	// Rebuild the folder and patch lists; selected entries stay selected
	// when they are still listed.
	void refresh_folders ();
	void refresh_patches ();

	// The author of the selected or last loaded patch.
	const juce::String &get_author () const noexcept { return _author; }
	// What went wrong last, or empty.
	const juce::String &get_message () const noexcept { return _message; }
	// The y below which a background click hides the browser.
	int get_hide_line () const noexcept;

	FolderSideFiles &use_side_files () noexcept { return _side_files; }
	FileListBoxModel &use_banks_model () noexcept { return _banks_model; }
	BankToggleButtons &use_bank_buttons () noexcept { return *_bank_buttons_uptr; }
	PatchListBoxModel &use_folder_model () noexcept { return _folder_model; }
	FileListBoxModel &use_patch_model () noexcept { return _patch_model; }
	juce::ListBox &use_folder_list () noexcept { return _folder_list; }
	juce::ListBox &use_patch_list () noexcept { return _patch_list; }
	juce::TextEditor &use_search_editor () noexcept { return _search_editor; }
	juce::TextEditor &use_info_editor () noexcept { return _info_editor; }
	juce::TextEditor &use_bank_info_editor () noexcept { return _bank_info_editor; }
	juce::TextButton &use_new_button () noexcept { return _new_button; }
	juce::TextButton &use_save_button () noexcept { return _save_button; }
	juce::TextButton &use_delete_button () noexcept { return _delete_button; }
	juce::TextButton &use_load_button () noexcept { return _load_button; }
	juce::ImageButton &use_close_button () noexcept { return _close_button; }

	void paint (juce::Graphics &g) override;
	void resized () override;
	void mouseUp (const juce::MouseEvent &e) override;
	void visibilityChanged () override;

	// FileListBoxModel::Listener
	void selection_changed (FileListBoxModel &model) override;
	void item_double_clicked (FileListBoxModel &model) override;

	// BankToggleButtons::Listener
	void banks_changed (FileListBoxModel &banks) override;

	// juce::TextEditor::Listener
	void textEditorTextChanged (juce::TextEditor &editor) override;
	void textEditorFocusLost (juce::TextEditor &editor) override;

	// juce::KeyListener: keys typed into the search field go no further.
	using juce::Component::keyPressed;
	using juce::Component::keyStateChanged;
	bool keyPressed (const juce::KeyPress &key, juce::Component *originator_ptr) override;
	bool keyStateChanged (bool key_down_flag, juce::Component *originator_ptr) override;

	// juce::Button::Listener
	void buttonClicked (juce::Button *button_ptr) override;

	// SaveSection::Listener
	void patch_saved (const juce::File &file, DspInterface::LoadTicket since) override;

	// DeleteSection::Listener: what is gone leaves the lists, also after a
	// deletion that failed part way.
	void file_deleted (const juce::File &file) override;
	void delete_failed (const juce::File &file) override;

private:
	DspInterface *find_dsp () const;
	// Loads a saved file, with its author and info, ranked right after the
	// read that gave its sound: a load asked for after that read overtakes it.
	void load_saved_patch (const juce::File &file, DspInterface::LoadTicket since);
	// load_patch, ranked right after the ticket's read (when given), with
	// the file's info too (when asked).
	bool load_patch_file (const juce::File &file, const DspInterface::LoadTicket *since_ptr, bool info_flag);
	void load_selected_patch ();
	void folder_selection_changed ();
	void patch_selection_changed ();
	void show_folder_description ();
	void update_detail_editors ();
	// Writes an edited info text into the file it belongs to.
	void commit_info_edit ();
	void show_message (const juce::String &message);
	juce::Rectangle<int> place (int x, int y, int w, int h) const noexcept;

	FolderSideFiles _side_files;
	FileListBoxModel _banks_model;
	std::unique_ptr<BankToggleButtons> _bank_buttons_uptr;
	PatchListBoxModel _folder_model;
	juce::ListBox _folder_list{ "folders", &_folder_model };
	FileListBoxModel _patch_model;
	juce::ListBox _patch_list{ "patches", &_patch_model };
	juce::TextEditor _search_editor{ "Search" };
	juce::TextEditor _info_editor{ "Patch Info" };
	juce::TextEditor _bank_info_editor{ "Bank Info" };
	juce::TextButton _new_button{ "NEW" };
	juce::TextButton _save_button{ "SAVE" };
	juce::TextButton _delete_button{ "DELETE" };
	juce::TextButton _load_button{ "LOAD" };
	juce::ImageButton _close_button{ "X" };
	juce::String _author;
	PatchSelectedListener *_listener_ptr = nullptr;
	SaveSection *_save_section_ptr = nullptr;
	DeleteSection *_delete_section_ptr = nullptr;

	// Selections changed by a rescan, not by the user.
	bool _quiet_flag = false;
	// The file whose info the editor shows, and the text as it was read.
	juce::File _info_file;
	juce::String _info_original;
	juce::String _message;
};
