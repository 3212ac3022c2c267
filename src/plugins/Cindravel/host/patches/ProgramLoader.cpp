#include "host/patches/ProgramLoader.h"

#include "host/DspInterface.h"
#include "host/patches/PatchDocument.h"
#include "host/patches/PatchTree.h"

namespace ProgramLoader
{

bool load_patch_file (const juce::File &file, DspInterface &dsp)
{
	if (file == juce::File () || ! file.existsAsFile ())
	{
		return false;
	}
	juce::var doc;
	if (! PatchText::read_json_file (file, doc) || ! PatchText::is_object (doc))
	{
		return false;
	}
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

juce::File load_program (int bank, int folder, int program, DspInterface &dsp)
{
	const juce::File file = PatchTree::resolve_program (bank, folder, program);
	load_patch_file (file, dsp);
	return file;
}

} // namespace ProgramLoader
