#pragma once

#include "host/DspInterface.h"
#include "host/EditControllerLink.h"
#include "host/HostCallGate.h"
#include "host/ThreadRoster.h"
#include "host/ValueBridge.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <cstdint>
#include <map>

// The audio processor of one plug-in instance: one host parameter per engine
// value plus "bypass", the host state as the patch document, and the audio
// road through the engine in sub-blocks of at most 256 frames.
//
// Its own threads (the host worker, its timers) call into the host only
// while the host can hear them: a VST3 edit controller that terminates
// waits for such a call under way, and none reaches it afterwards (the
// calls go through one gate, which the teardown closes too).
class PluginProcessor
: public juce::AudioProcessor
, public juce::VSTCallbackHandler
, public DspInterface
, public ValueBridge::Listener
, public EditControllerLink
{
public:
	static constexpr int _sub_block_size = 256;

	PluginProcessor ();
	~PluginProcessor () override;

	// juce::AudioProcessor
	const juce::String getName () const override { return "Cindravel"; }
	void prepareToPlay (double sample_rate, int max_block_size) override;
	void releaseResources () override {}
	bool isBusesLayoutSupported (const BusesLayout &layouts) const override;
	void processBlock (juce::AudioBuffer<float> &buf, juce::MidiBuffer &midi) override;
	void processBlockBypassed (juce::AudioBuffer<float> &buf, juce::MidiBuffer &midi) override;
	double getTailLengthSeconds () const override { return 0.0; }
	bool acceptsMidi () const override { return true; }
	bool producesMidi () const override { return true; }
	juce::AudioProcessorParameter *getBypassParameter () const override { return _bypass_ptr; }
	juce::AudioProcessorEditor *createEditor () override;
	bool hasEditor () const override { return true; }
	int getNumPrograms () override { return _program_count; }
	int getCurrentProgram () override { return _current_program.load (); }
	void setCurrentProgram (int index) override;
	const juce::String getProgramName (int index) override;
	void changeProgramName (int index, const juce::String &name) override;
	void getStateInformation (juce::MemoryBlock &dest) override;
	void setStateInformation (const void *data_ptr, int size) override;
	const juce::String getInputChannelName (int index) const override { return juce::String (index + 1); }
	const juce::String getOutputChannelName (int index) const override { return juce::String (index + 1); }
	bool isInputChannelStereoPair (int index) const override
	{
		juce::ignoreUnused (index);
		return true;
	}
	bool isOutputChannelStereoPair (int index) const override
	{
		juce::ignoreUnused (index);
		return true;
	}
	bool silenceInProducesSilenceOut () const override { return false; }

	// juce::VSTCallbackHandler (VST2 only)
	juce::pointer_sized_int handleVstPluginCanDo (juce::int32 index, juce::pointer_sized_int value, void *ptr,
	                                              float opt) override;
	juce::pointer_sized_int handleVstManufacturerSpecific (juce::int32 index, juce::pointer_sized_int value, void *ptr,
	                                                       float opt) override;

	// DspInterface
	void begin_gesture (int id) override;
	void end_gesture (int id) override;
	void notify_host (int id, double val) override;
	GuiInterface *get_gui_interface () override;
	juce::AudioProcessor *get_processor_base () override { return this; }
	void notify_host_of_value (int id, double val) override;

	// ValueBridge::Listener
	void value_changed (int id, double val) override;
	bool is_late_host_value (int id, float nrm) const noexcept override
	{
		return is_controller_road () && is_host_echo (id, nrm);
	}

	// EditControllerLink
	void edit_controller_attached () override { _host_gate.open (); }
	void edit_controller_terminating () override { _host_gate.close (); }
	void audio_block_begins () noexcept override { mark_audio_thread (); }
	// The host hears nothing more from the plug-in's own threads.
	bool is_host_gate_closed () const noexcept { return _host_gate.is_closed (); }

	// The editor window tells of itself when it opens and closes (message
	// thread).
	void set_editor (GuiInterface *gui_ptr) noexcept { _editor_ptr = gui_ptr; }

	juce::AudioProcessorParameter *find_host_param (int id) const;
	std::uint32_t get_last_restore_time () const noexcept { return _last_restore_time.load (); }

	// A program selection this soon after a state restore is the host
	// re-selecting the stored program: ignored, so the restored state stays.
	static constexpr std::uint32_t _program_guard_ms = 500;

	// The one program when there is no patch file.
	static constexpr const char *_default_program_name = "Default";

	// The host state's member for the bypass switch (a boolean).
	static constexpr const char *_bypass_state_key = "bypass";

protected:
	// EditControllerLink. The road is the instance's, not a thread-local
	// one (which a module loaded late may allocate at a thread's first
	// look): every thread knows it, the audio thread too, which a host may
	// share with its edit controller. However many threads the controller
	// hands values over on at once, each is on the road.
	bool enter_controller_road () noexcept override { return _controller_road.enter (! is_audio_thread ()); }
	void leave_controller_road () noexcept override { _controller_road.leave (); }

private:
	bool is_controller_road () const noexcept { return _controller_road.has_this_thread (); }

	// Tells the host, on the message thread a moment after the call that
	// asked has returned, that the current program is not the one it asked
	// for. A VST3 controller stores the index it asked for only after the
	// call, and sets it back to the current one when told; where the
	// framework runs its own message thread (Linux without a host run loop),
	// only the delay puts the word after that store.
	class ProgramNotice : private juce::Timer
	{
	public:
		ProgramNotice (juce::AudioProcessor &proc, HostCallGate &gate)
		: _proc (proc)
		, _gate (gate)
		{
		}
		~ProgramNotice () override { stopTimer (); }
		ProgramNotice (const ProgramNotice &other) = delete;
		ProgramNotice &operator= (const ProgramNotice &other) = delete;

		// Any thread.
		void post () { startTimer (_delay_ms); }

		static constexpr int _delay_ms = 100;

	private:
		void timerCallback () override
		{
			stopTimer ();
			const HostCallGate::Pass pass (_gate);
			if (pass.is_open ())
			{
				_proc.updateHostDisplay (juce::AudioProcessor::ChangeDetails ().withProgramChanged (true));
			}
		}

		juce::AudioProcessor &_proc;
		HostCallGate &_gate;
	};

	juce::AudioParameterBool *_bypass_ptr = nullptr;
	std::atomic<std::uint32_t> _last_restore_time{ 0 };
	int _program_count = 1;
	std::atomic<int> _current_program{ -1 };
	std::map<int, juce::AudioProcessorParameter *> _host_param_map;

	// The patch files in program order, taken at construction: the host's
	// program indexes, names and loads all go through it.
	juce::Array<juce::File> _program_list;

	// The open editor; read and written on the message thread only.
	GuiInterface *_editor_ptr = nullptr;

	HostCallGate _host_gate;
	ProgramNotice _program_notice{ *this, _host_gate };

	// The threads on the edit controller's road (ControllerRoad).
	ThreadRoster _controller_road;

	JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginProcessor)
};
