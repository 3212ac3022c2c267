// VST2 plug-in interface as the framework's VST2 client and host expect it,
// built on Debian's free FST headers.
#pragma once

// The free headers declare the speaker arrangement with a flexible array;
// the framework sizes it assuming eight inline speakers and writes past a
// flexible one. Keep theirs under another name and declare the classic one.
// The framework's host declares "struct AEffect" before it includes this:
// the effect record must carry that name, not only a typedef of it.
#if ! defined(FST2VST)
#define FST2VST
#endif
#define VstSpeakerArrangement FstFlexibleSpeakerArrangement
#include <pluginterfaces/fst/fst.h>
#undef VstSpeakerArrangement

struct VstSpeakerArrangement
{
	VstInt32 type;
	VstInt32 numChannels;
	VstSpeakerProperties speakers[8];
};
