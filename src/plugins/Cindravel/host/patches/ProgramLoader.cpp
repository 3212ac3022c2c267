/*
 * Reads a patch file as a JSON object, then applies it inside a DspInterface::LoadScope. Reading
 * comes first, so a file that cannot be read never opens a scope. The patch name, folder name and
 * patch file are set only when the scope is still current after the patch is applied.
 */
#include "host/patches/ProgramLoader.h"

#include "host/DspInterface.h"
#include "host/patches/PatchDocument.h"
#include "host/patches/PatchTree.h"

namespace ProgramLoader
{

bool read_patch_file (const juce::File &file, juce::var &doc)
{
	return file != juce::File () && file.existsAsFile () && PatchText::read_json_file (file, doc) &&
	       PatchText::is_object (doc);
}

bool apply_patch_file (const juce::File &file, const juce::var &doc, DspInterface &dsp)
{
	const DspInterface::LoadScope scope (dsp);
	if (! PatchDocument::apply_patch (dsp, doc, false) || ! scope.is_current ())
	{
		return false;
	}
	dsp.set_patch_name (file.getFileNameWithoutExtension ());
	dsp.set_folder_name (file.getParentDirectory ().getFileName ());
	dsp.set_patch_file (file);
	return true;
}

bool load_patch_file (const juce::File &file, DspInterface &dsp)
{
	juce::var doc;
	return read_patch_file (file, doc) && apply_patch_file (file, doc, dsp);
}

juce::File load_program (int bank, int folder, int program, DspInterface &dsp, DspInterface::AskedLoad asked)
{
	const juce::File file = PatchTree::resolve_program (bank, folder, program);
	juce::var doc;
	if (read_patch_file (file, doc))
	{
		// This scope carries the load asked for earlier and is opened around apply_patch_file's
		// own scope. Its boolean is ignored because the resolved file is returned either way.
		const DspInterface::LoadScope scope (dsp, asked);
		apply_patch_file (file, doc, dsp);
	}
	return file;
}

} // namespace ProgramLoader
