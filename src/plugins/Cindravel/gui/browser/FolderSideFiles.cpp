#include "gui/browser/FolderSideFiles.h"

#include "gui/resources/ResourceIds.h"
#include "gui/resources/ResourceTable.h"
#include "host/patches/PatchText.h"

#include <algorithm>

namespace
{

juce::Image read_thumbnail (const juce::File &file)
{
	juce::Image img = juce::ImageFileFormat::loadFrom (file);
	const int side = std::max (img.getWidth (), img.getHeight ());
	if (img.isValid () && side > FolderSideFiles::_max_thumbnail_side)
	{
		const double ratio = double (FolderSideFiles::_max_thumbnail_side) / double (side);
		img = img.rescaled (std::max (1, int (img.getWidth () * ratio)), std::max (1, int (img.getHeight () * ratio)),
		                    juce::Graphics::highResamplingQuality);
	}
	return img;
}

juce::String read_description (const juce::File &file)
{
	juce::MemoryBlock data;
	juce::String text;
	if (file.getSize () <= juce::int64 (PatchText::_max_text_bytes) && file.loadFileAsData (data))
	{
		PatchText::decode_text (data.getData (), data.getSize (), text);
	}
	return text;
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
	if (! entry.thumbnail_flag)
	{
		entry.thumbnail_flag = true;
		const juce::File file = get_thumbnail_file (folder);
		if (file.existsAsFile ())
		{
			++_nbr_reads;
			entry.thumbnail = read_thumbnail (file);
		}
		else
		{
			entry.thumbnail = ResourceTable::get_picture (ResourceIds::_folder_thumbnail);
		}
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
		if (file.existsAsFile ())
		{
			++_nbr_reads;
			entry.description = read_description (file);
		}
		else
		{
			entry.description = "No " + file.getFileName () + " file provided.";
		}
	}
	return entry.description;
}

void FolderSideFiles::forget_all ()
{
	_entry_map.clear ();
}

FolderSideFiles::Entry &FolderSideFiles::use_entry (const juce::File &folder)
{
	return _entry_map[folder.getFullPathName ()];
}
