/*
 * Holds the files of one browser list and serves them to a juce::ListBox. The list box asks for
 * the row count, paints the rows, and reports selection, double clicks and the delete key.
 * Selection and double clicks go to the listener, and the delete key opens the delete dialog. scan
 * replaces the whole list, and files_flag also decides how rows are named.
 */
#include "gui/browser/FileListBoxModel.h"

#include "gui/browser/DeleteSection.h"
#include "gui/browser/FileNamePattern.h"
#include "gui/resources/Fonts.h"
#include "host/patches/PatchTree.h"

#include <algorithm>

namespace
{

constexpr juce::uint32 _file_row_colour = 0xff202020;
constexpr juce::uint32 _file_selected_row_colour = 0xff9f9f9f;
constexpr juce::uint32 _number_colour = 0xff7d7d7d;
constexpr juce::uint32 _file_name_colour = 0xffffffff;
constexpr int _text_x = 5;

} // namespace

void FileListBoxModel::scan (const juce::Array<juce::File> &folders, const juce::String &pattern, bool files_flag)
{
	// Rows from an earlier scan are dropped even when none of the folders is a directory.
	_files.clearQuick ();
	_files_flag = files_flag;
	const FileNamePattern name_pattern (pattern);
	for (const juce::File &folder : folders)
	{
		if (! folder.isDirectory ())
		{
			continue;
		}
		const juce::Array<juce::File> children =
		    files_flag ? PatchTree::list_patch_files (folder) : PatchTree::list_sub_folders (folder);
		for (const juce::File &child : children)
		{
			if (name_pattern.matches (child.getFileName ()))
			{
				_files.add (child);
			}
		}
	}
}

juce::File FileListBoxModel::get_file_at (int row) const
{
	// A negative row or one past the end gives an empty file instead of failing.
	return juce::isPositiveAndBelow (row, _files.size ()) ? _files.getReference (row) : juce::File ();
}

int FileListBoxModel::index_of (const juce::File &file) const
{
	return _files.indexOf (file);
}

juce::String FileListBoxModel::get_row_text (int row) const
{
	const juce::File file = get_file_at (row);
	return _files_flag ? file.getFileNameWithoutExtension () : file.getFileName ();
}

juce::String FileListBoxModel::make_row_prefix (int row)
{
	// Row 0 gives "1 . ".
	return juce::String (row + 1) + " . ";
}

void FileListBoxModel::paintListBoxItem (int row, juce::Graphics &g, int width, int height, bool selected_flag)
{
	// The list box may ask for rows past the end; those stay unpainted.
	if (! juce::isPositiveAndBelow (row, _files.size ()))
	{
		return;
	}
	g.fillAll (juce::Colour (selected_flag ? _file_selected_row_colour : _file_row_colour));

	const juce::Font font = Fonts::get_instance ().get_font (1).withHeight (_font_height);
	g.setFont (font);
	const juce::String prefix = make_row_prefix (row);
	g.setColour (juce::Colour (_number_colour));
	g.drawText (prefix, _text_x, 0, std::max (0, width - _text_x), height, juce::Justification::centredLeft, true);

	// The name starts where the prefix ends, capped at the row width, so a narrow row clips its
	// text instead of drawing past its edge.
	const int name_x = _text_x + std::min (font.getStringWidth (prefix), width);
	g.setColour (juce::Colour (_file_name_colour));
	g.drawText (get_row_text (row), name_x, 0, std::max (0, width - name_x), height, juce::Justification::centredLeft,
	            true);
}

void FileListBoxModel::selectedRowsChanged (int /*last_row_selected*/)
{
	if (_listener_ptr != nullptr)
	{
		_listener_ptr->selection_changed (*this);
	}
}

void FileListBoxModel::listBoxItemDoubleClicked (int /*row*/, const juce::MouseEvent & /*e*/)
{
	if (_listener_ptr != nullptr)
	{
		_listener_ptr->item_double_clicked (*this);
	}
}

void FileListBoxModel::deleteKeyPressed (int last_row_selected)
{
	const juce::File file = get_file_at (last_row_selected);
	// The dialog opens only when one is set and the row holds a file that still exists on disk.
	if (_delete_section_ptr != nullptr && file != juce::File () && file.exists ())
	{
		_delete_section_ptr->set_file (file);
		_delete_section_ptr->setVisible (true);
	}
}
