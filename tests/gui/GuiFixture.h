#pragma once

#include "gui/resources/GuiShared.h"
#include "host/DspInterface.h"
#include "host/GuiInterface.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class CindraveGui;

// How a value reached the engine bridge.
enum class Road
{
	HOST,   // through the host parameter only (set_param_via_host)
	DIRECT, // queued and stored, then the host told (set_param_from_gui)
	OTHER,  // the host told by neither of the two
};

// The engine bridge with the processor's five hooks recorded: the host's
// gestures and values, and the open editor (the test window, when set).
// notify_host does not loop back into the bridge, so a value sent by the
// host road is neither queued nor stored here.
class RecordingDsp : public DspInterface
{
public:
	struct HostCall
	{
		int id;
		double val;
		Road road;
	};

	using Moment = DspInterface::Moment;
	using Hook = std::function<void ()>;
	using MomentHook = std::function<void (Moment moment)>;
	using LoadTicket = DspInterface::LoadTicket;

	void begin_gesture (int id) override { _gesture_list.push_back (id); }
	void end_gesture (int id) override { _gesture_list.push_back (-1 - id); }
	void notify_host (int id, double val) override;
	void set_param_from_gui (int id, double val) override;
	void set_param_via_host (int id, double val) override;
	GuiInterface *get_gui_interface () override { return _gui_ptr; }
	juce::AudioProcessor *get_processor_base () override { return nullptr; }

	// Forgets what was recorded and what waits in the parameter queue.
	void clear_records ();

	// The hook runs on the calling thread at each call to notify_host,
	// before it is recorded; the moment hook at each moment reached. Either
	// may be swapped while other threads call it (an empty one removes it).
	void set_host_call_hook (Hook hook);
	void set_moment_hook (MomentHook hook);

	GuiInterface *_gui_ptr = nullptr;
	std::vector<HostCall> _host_call_list;
	// begin_gesture (id) as id, end_gesture (id) as -1 - id.
	std::vector<int> _gesture_list;

protected:
	void reached (Moment moment, LoadTicket ticket) override;

private:
	// Loads on several threads may tell the host at once.
	std::mutex _record_mutex;

	// Each hook is copied under the lock and run outside it: a hook may hold
	// its thread while another swaps it.
	std::mutex _hook_mutex;
	std::shared_ptr<const Hook> _host_call_hook_sptr;
	std::shared_ptr<const MomentHook> _moment_hook_sptr;
};

// Stands in for the editor window: the GuiInterface, with the frame inside.
class TestWindow
: public juce::Component
, public GuiInterface
{
public:
	explicit TestWindow (RecordingDsp &dsp);
	~TestWindow () override;
};

// Runs every message waiting on the message thread.
void pump_messages ();

// Runs the message loop until the condition holds, for at most max_ms.
bool pump_until (const std::function<bool ()> &cond, int max_ms);

// A mouse event on comp at pos (local), as the framework delivers it.
juce::MouseEvent make_mouse_event (juce::Component &comp, juce::Point<float> pos, juce::ModifierKeys mods,
                                   juce::Point<float> down_pos, int nbr_clicks = 1, bool dragged_flag = false);

// The bridge, an open window and the shared fonts.
class GuiFixture : public ::testing::Test
{
protected:
	GuiFixture ();
	~GuiFixture () override;

	const PluginModule::ParamMap &param_map () const { return _dsp_uptr->use_engine ().use_param_map (); }
	CindraveGui &frame () const;
	double engine_value (int id) const;

	juce::SharedResourcePointer<GuiShared> _shared;
	std::unique_ptr<RecordingDsp> _dsp_uptr;
	std::unique_ptr<TestWindow> _window_uptr;
};
