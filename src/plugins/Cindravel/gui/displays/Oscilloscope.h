#pragma once

#include "gui/displays/readers/ScopeReader.h"

#include "engine/PluginModule.h"

#include "nuk/mem/Fifo.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace cr
{
class Value;
}

// The global panel's scope: the last 512 effective positions of one
// parameter, modulation and macros included, drawn oldest first as a moving
// trace (high values near the top). The panel points it at the selected
// control and starts and stops it with the editor's animation switch; while
// stopped it keeps its history and shows its last trace.
//
// Message thread only (its paint may run on the render thread under the
// message-thread lock). It reads the engine's values without locking and
// never makes the audio thread wait.
class Oscilloscope
: public juce::Component
, public juce::Timer
{
public:
	using ParamMap = PluginModule::ParamMap;
	using ValueMap = PluginModule::ValueMap;
	using History = nuk::mem::Fifo<float>;

	static constexpr int _history_len = 512;
	static constexpr int _rate_hz = 30;

	// Neither map is owned; both must outlive the scope.
	Oscilloscope (const ParamMap &param_map, const ValueMap &value_map);
	~Oscilloscope () override;
	Oscilloscope (const Oscilloscope &other) = delete;
	Oscilloscope &operator= (const Oscilloscope &other) = delete;

	// Plots id from the next tick on; -1 and the id plotted already change
	// nothing. The history is kept: the new samples push the old ones out.
	void set_param (int id);
	int get_param () const noexcept { return _plotted_id; }

	void set_running (bool flag);

	const History &use_history () const noexcept { return _history; }
	const juce::Path &get_trace () const noexcept { return _trace; }

	void paint (juce::Graphics &g) override;
	void resized () override;
	void timerCallback () override;

private:
	History _history;
	juce::Path _trace;
	// The next tick's trace, built beside the shown one.
	juce::Path _next_trace;
	const ValueMap &_value_map;
	const ParamMap &_param_map;
	int _plotted_id = -1;
	const cr::Value *_plotted_val_ptr = nullptr;
	ScopeReader _reader;
	juce::Image _background;
};
