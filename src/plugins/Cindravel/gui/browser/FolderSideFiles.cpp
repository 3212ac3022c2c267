/*
 * Caches, for each folder path, the thumbnail and the description read from the side files that
 * share the folder's name with a png or txt extension. get_thumbnail and get_description both look
 * the folder up through use_entry, read its side file only while that entry's flag is clear, and
 * return a reference into the map. forget_all drops every entry, so the next request reads the
 * disk again and references handed out earlier become invalid. Every disk read goes through
 * read_side_file, which counts it in _nbr_reads.
 */
#include "gui/browser/FolderSideFiles.h"

#include "gui/resources/ResourceIds.h"
#include "gui/resources/ResourceTable.h"
#include "host/patches/PatchText.h"
#include "host/platform/FileAccess.h"

#include <algorithm>

namespace
{

juce::Image read_thumbnail (const juce::MemoryBlock &data)
{
	juce::Image img = juce::ImageFileFormat::loadFrom (data.getData (), data.getSize ());
	// Scaling by the longer edge keeps the proportions: a 1024 × 256 image gives a ratio of 0.5
	// and becomes 512 × 128; the max with 1 stops a very thin image from reaching a zero-pixel
	// edge.
	const int side = std::max (img.getWidth (), img.getHeight ());
	// An image that failed to decode is invalid and is returned as it is.
	if (img.isValid () && side > FolderSideFiles::_max_thumbnail_side)
	{
		const double ratio = double (FolderSideFiles::_max_thumbnail_side) / double (side);
		img = img.rescaled (std::max (1, int (img.getWidth () * ratio)), std::max (1, int (img.getHeight () * ratio)),
		                    juce::Graphics::highResamplingQuality);
	}
	return img;
}

} // namespace

juce::File FolderSideFiles::get_thumbnail_file (const juce::File &folder)
{
	return folder.withFileExtension ("png");
}

juce::File FolderSideFiles::get_description_file (const juce::File &folder)
{
	return folder.withFileExtension ("txt");
}

const juce::Image &FolderSideFiles::get_thumbnail (const juce::File &folder)
{
	Entry &entry = use_entry (folder);
	// The flag, not the image, records that the file was tried, so an invalid image is not decoded
	// again on every paint.
	if (! entry.thumbnail_flag)
	{
		entry.thumbnail_flag = true;
		juce::MemoryBlock data;
		const FileAccess::ReadResult res = read_side_file (get_thumbnail_file (folder), data);
		// Only an absent file gets the built-in picture; a file that is too large or unreadable
		// leaves data empty, and decoding that gives an invalid image.
		entry.thumbnail = (res == FileAccess::ReadResult::ABSENT)
		                      ? ResourceTable::get_picture (ResourceIds::_folder_thumbnail)
		                      : read_thumbnail (data);
	}
	return entry.thumbnail;
}

const juce::String &FolderSideFiles::get_description (const juce::File &folder)
{
	Entry &entry = use_entry (folder);
	if (! entry.description_flag)
	{
		entry.description_flag = true;
		const juce::File file = get_description_file (folder);
		juce::MemoryBlock data;
		if (read_side_file (file, data) == FileAccess::ReadResult::ABSENT)
		{
			entry.description = "No " + file.getFileName () + " file provided.";
		}
		else
		{
			PatchText::decode_text (data.getData (), data.getSize (), entry.description);
		}
	}
	return entry.description;
}

void FolderSideFiles::forget_all ()
{
	_entry_map.clear ();
}

FileAccess::ReadResult FolderSideFiles::read_side_file (const juce::File &file, juce::MemoryBlock &data)
{
	data.reset ();
	// A folder of that name is no side file, as if there were none.
	const FileAccess::Kind kind = FileAccess::get_kind (file);
	if (kind == FileAccess::Kind::ABSENT || kind == FileAccess::Kind::FOLDER)
	{
		return FileAccess::ReadResult::ABSENT;
	}
	// Counted before the read, so a read that fails still counts.
	++_nbr_reads;
	const FileAccess::ReadResult res = FileAccess::read_regular (file, _max_side_file_bytes, data);
	if (res != FileAccess::ReadResult::READ)
	{
		data.reset ();
	}
	return res;
}

FolderSideFiles::Entry &FolderSideFiles::use_entry (const juce::File &folder)
{
	// operator[] inserts a default Entry, with both flags false, the first time a path is seen;
	// std::map keeps this reference valid across later insertions until forget_all clears the map.
	return _entry_map[folder.getFullPathName ()];
}
