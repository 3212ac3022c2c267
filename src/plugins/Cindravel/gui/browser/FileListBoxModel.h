#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class DeleteSection;

// The rows of one list of the patch browser: one file or folder per row,
// grouped by the folder they were found in and in tree order within it. A
// row paints as its number and its name: a patch's file name without
// extension, a folder's whole name (dots and all).
class FileListBoxModel : public juce::ListBoxModel
{
public:
	class Listener
	{
	public:
		// The list's selection changed.
		virtual void selection_changed (FileListBoxModel &model) = 0;
		virtual void item_double_clicked (FileListBoxModel &model) = 0;

	protected:
		~Listener () = default;
	};

	static constexpr float _font_height = 18;

	// The rows become the direct children of each folder in turn that exists
	// as a directory: its patch files whose names match the pattern (see
	// FileNamePattern) when files_flag is set, else its sub-folders.
	void scan (const juce::Array<juce::File> &folders, const juce::String &pattern, bool files_flag);

	// The file of a row; an empty file outside the rows.
	juce::File get_file_at (int row) const;
	// The first row holding the file, or -1.
	int index_of (const juce::File &file) const;
	juce::Array<juce::File> get_files () const { return _files; }
	// The name a row shows; empty outside the rows.
	juce::String get_row_text (int row) const;

	// What a row's name follows: its number counted from 1 and " . ".
	static juce::String make_row_prefix (int row);

	void set_listener (Listener *listener_ptr) noexcept { _listener_ptr = listener_ptr; }
	// The dialog that the Delete and Backspace keys open, or nullptr.
	void set_delete_section (DeleteSection *section_ptr) noexcept { _delete_section_ptr = section_ptr; }

	// juce::ListBoxModel
	int getNumRows () override { return _files.size (); }
	void paintListBoxItem (int row, juce::Graphics &g, int width, int height, bool selected_flag) override;
	void selectedRowsChanged (int last_row_selected) override;
	void listBoxItemDoubleClicked (int row, const juce::MouseEvent &e) override;
	void deleteKeyPressed (int last_row_selected) override;

private:
	juce::Array<juce::File> _files;
	bool _files_flag = false;
	Listener *_listener_ptr = nullptr;
	DeleteSection *_delete_section_ptr = nullptr;
};
