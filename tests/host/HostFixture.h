#pragma once

#include "host/DspInterface.h"

#include "engine/ParamEventList.h"

#include <vector>

// A DspInterface with a host of its own: notify_host runs the same loop as
// the processor's host parameters (through the single-precision normalised
// value and back into host_value_changed), and records what reached it.
class TestDsp : public DspInterface
{
public:
	struct HostCall
	{
		int id;
		double val;
	};

	// The host worker calls the overrides below until it stops.
	~TestDsp () override { release_midi (); }

	void begin_gesture (int) override {}
	void end_gesture (int) override {}
	void notify_host (int id, double val) override;
	GuiInterface *get_gui_interface () override { return nullptr; }
	juce::AudioProcessor *get_processor_base () override { return nullptr; }

	std::vector<HostCall> _host_call_list;
};

// The events posted to one module class, as (index, value) pairs.
struct PostedEvent
{
	int index;
	float val;
};
std::vector<PostedEvent> list_events (const ParamEventList &list);

// Prepares the engine for 48 kHz stereo, blocks of 256.
void prepare_engine (DspInterface &dsp);

// Runs the buffer in place as one stereo host block through the processor's
// audio road, without MIDI or a play head. The calling thread becomes the
// audio thread.
void render_block (DspInterface &dsp, juce::AudioBuffer<float> &buf);

// Runs nbr_blk blocks of 256 frames over a sine as render_block does. false
// when any output sample is not finite.
bool render_finite (DspInterface &dsp, int nbr_blk);
