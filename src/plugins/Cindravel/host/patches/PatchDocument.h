#pragma once

#include "host/patches/PatchText.h"

#include <juce_core/juce_core.h>

class DspInterface;

// The JSON document that describes a whole sound: every engine value, the
// modulation and macro connections, the macro names and the patch metadata.
// The same document is the host state and the content of every patch file.
//
// Everything read from outside goes through PatchText::parse_json (size and nesting
// capped before the parser sees it), and apply_patch keeps only what it can
// trust: finite numbers, registered ids, known connection sources and curve
// types; a (source, destination) pair listed twice is loaded once (the first
// time). Anything else is dropped, and a dropped value takes its default.
namespace PatchDocument
{

// The document of the current state. Metadata keys the interface lacks are
// created there, empty.
juce::var build_patch_json (DspInterface &dsp);

// Applies a parsed document; nothing happens unless it is an object. full:
// the host state (also restores the gains and the event generator's
// sensitivity and density). Connection changes reach the engine at the
// audio thread's next drain. The bridge's patch file is cleared. false when
// nothing was applied, or when a newer load overtook this one on the way
// (see DspInterface::LoadScope): then it stopped where it was, but a host
// state still sets the values that only a state sets, which the newer load
// leaves unless it is a state too.
bool apply_patch (DspInterface &dsp, const juce::var &doc, bool full);

// A host state's document: the text parsed, an older version upgraded.
// false, and root void, when the text does not hold a JSON object: then
// there is nothing to apply, and no load is to be asked for.
bool read_state (const void *data_ptr, int size, juce::var &root);

// A host state restore: read_state, then the document applied with full on
// in a load of its own. false when nothing was applied or a newer load
// overtook it.
bool apply_state (DspInterface &dsp, const void *data_ptr, int size);

} // namespace PatchDocument
