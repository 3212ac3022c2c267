#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// A play head of the test's own: the position is whatever the test sets.
class TestPlayHead : public juce::AudioPlayHead
{
public:
	juce::Optional<PositionInfo> getPosition () const override { return _pos; }
	PositionInfo _pos;
};
