#pragma once

#include "ReviewPng.h"
#include "host/DspInterface.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

// The engine behind a display test, driven through the processor's audio
// road in blocks of at most 256 frames, at 48 kHz stereo. The calling
// thread becomes the audio thread.
class DisplayRig
{
public:
	static constexpr double _sample_freq = 48000;
	static constexpr int _block_len = 256;

	// Prepares the bridge's engine.
	explicit DisplayRig (DspInterface &dsp);

	// nbr_spl frames of the same input on both channels: fnc (frame) gives
	// the sample, frame counted from the rig's start.
	void render (int nbr_spl, const std::function<float (int)> &fnc);
	void render_constant (int nbr_spl, float val);
	void render_sine (int nbr_spl, float amp, double freq);

	// One display tick's worth of audio (1/30 s).
	static constexpr int _tick_len = 1600;

private:
	DspInterface &_dsp;
	juce::AudioBuffer<float> _buf;
	int _pos = 0;
};

// Records what a component asks to repaint, in its own coordinates. The
// component owns it once set, and must be visible for repaints to arrive.
class RepaintSpy : public juce::CachedComponentImage
{
public:
	// Sets a new spy on comp and returns it.
	static RepaintSpy &attach (juce::Component &comp);

	void paint (juce::Graphics &g) override;
	bool invalidateAll () override;
	bool invalidate (const juce::Rectangle<int> &area) override;
	void releaseResources () override {}

	std::vector<juce::Rectangle<int>> _area_list;
	int _nbr_full = 0;

private:
	explicit RepaintSpy (juce::Component &comp)
	: _comp (comp)
	{
	}

	juce::Component &_comp;
};

// Every point of a path, in order (start and line points).
std::vector<juce::Point<float>> list_points (const juce::Path &path);
