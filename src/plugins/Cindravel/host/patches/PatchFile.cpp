/*
 * Sets the "info" member of a patch file's JSON object and rewrites the file, refusing anything
 * that does not read as an object.
 */
#include "host/patches/PatchFile.h"

#include "host/patches/JsonFile.h"

bool	PatchFile::write_patch_info (const juce::File &file, const juce::String &text)
{
	juce::var      doc;
	if (! JsonFile::read (file, doc) || ! JsonFile::is_object (doc))
	{
		return false;
	}
	doc.getDynamicObject ()->setProperty ("info", text);

	return JsonFile::write_text (file, JsonFile::to_text (doc, "\n"));
}
