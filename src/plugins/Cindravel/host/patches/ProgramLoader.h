#pragma once

#include <juce_core/juce_core.h>

class DspInterface;

// Loading patch files as programs: the host's program selection and the
// MIDI program change.
namespace ProgramLoader
{

// Applies the patch file (as a patch: the gains and the event generator's
// sensitivity and density stay), names the patch after the file and its
// folder, and makes the file the bridge's patch file. false, and nothing
// changed, when the file does not hold a JSON object; false too when a
// newer load was asked for meanwhile (see DspInterface::LoadScope), which
// sets the sound and its name.
bool load_patch_file (const juce::File &file, DspInterface &dsp);

// The patch file that the indexes select in the live tree (a negative bank
// or folder takes every entry of its level), loaded; the file is returned
// whether or not it could be loaded (empty when none was selected).
juce::File load_program (int bank, int folder, int program, DspInterface &dsp);

} // namespace ProgramLoader
