#pragma once

#include "host/platform/FileAccess.h"

#include <juce_graphics/juce_graphics.h>

#include <map>

// The thumbnail and the description that may lie beside each patch folder,
// in its bank, named after the folder: Vol.2 uses Vol.png and Vol.txt. Each
// is read the first time it is asked for and kept until forget_all (), so
// painting a list or the details never touches the disk. They are read as
// patches are: only regular files (a pipe or device is never opened, so it
// cannot block), and none larger than a cap.
class FolderSideFiles
{
public:
	// Larger thumbnails are kept reduced to this many pixels a side.
	static constexpr int _max_thumbnail_side = 512;
	// Larger side files are not read.
	static constexpr std::size_t _max_side_file_bytes = std::size_t (8) << 20;

	// The built-in folder picture when the folder has no thumbnail file; an
	// invalid image (nothing drawn) when its file cannot be decoded.
	const juce::Image &get_thumbnail (const juce::File &folder);

	// The text when the folder has a description file (UTF-8, or UTF-16
	// with its byte-order mark), else a line naming the missing file. Empty
	// for a file that cannot be read or is not a regular file.
	const juce::String &get_description (const juce::File &folder);

	void forget_all ();

	// Side files read from disk so far.
	int get_nbr_reads () const noexcept { return _nbr_reads; }

	static juce::File get_thumbnail_file (const juce::File &folder);
	static juce::File get_description_file (const juce::File &folder);

private:
	struct Entry
	{
		bool thumbnail_flag = false;
		bool description_flag = false;
		juce::Image thumbnail;
		juce::String description;
	};

	Entry &use_entry (const juce::File &folder);
	// The whole file, or nothing (data empty) when it is absent, not a
	// regular file, too large or unreadable.
	FileAccess::ReadResult read_side_file (const juce::File &file, juce::MemoryBlock &data);

	std::map<juce::String, Entry> _entry_map;
	int _nbr_reads = 0;
};
