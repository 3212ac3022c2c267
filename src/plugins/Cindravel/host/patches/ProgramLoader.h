#pragma once

#include "host/DspInterface.h"

#include <juce_core/juce_core.h>

// Loading patch files as programs: the host's program selection and the
// MIDI program change.
namespace ProgramLoader
{

// The document of a patch file, read whole before any load is asked for:
// only a load that will apply may overtake another (see
// DspInterface::LoadScope). false when the file does not hold a JSON object.
bool read_patch_file (const juce::File &file, juce::var &doc);

// Applies a document that read_patch_file gave (as a patch: the gains and
// the event generator's sensitivity and density stay), names the patch
// after the file and its folder, and makes the file the bridge's patch file.
// false when a newer load was asked for meanwhile, which sets the sound and
// its name.
bool apply_patch_file (const juce::File &file, const juce::var &doc, DspInterface &dsp);

// Both of the above; false, and nothing changed, when the file does not hold
// a JSON object.
bool load_patch_file (const juce::File &file, DspInterface &dsp);

// The patch file that the indexes select in the live tree (a negative bank
// or folder takes every entry of its level), loaded as the load asked for
// earlier (DspInterface::ask_load); the file is returned whether or not it
// could be loaded (empty when none was selected).
juce::File load_program (int bank, int folder, int program, DspInterface &dsp, DspInterface::AskedLoad asked);

} // namespace ProgramLoader
