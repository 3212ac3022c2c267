/*
 * Implements the recording bridge, the test window that hosts the frame, and helpers that run the
 * message loop and build mouse events. RoadScope sets a thread-local road for the length of each
 * bridge setter, so the notify_host call made inside the base setter records which road led to it.
 * Hooks live in shared pointers swapped under one mutex and run outside it, while recording takes
 * a second mutex. The fixture builds the bridge, then the window, links them, and on teardown
 * unlinks them, destroys the window, drains posted messages, and only then destroys the bridge.
 */
#include "GuiFixture.h"

#include "gui/frame/CindraveGui.h"

#include "engine/graph/Value.h"

#include <chrono>
#include <thread>
#include <utility>

namespace juce
{
// The framework's own step of its dispatch loop (the loop itself is not
// built without modal loops).
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace
{

// The road of the call under way on this thread.
thread_local Road tl_road = Road::OTHER;

// Saves the road in effect and restores it on destruction, so nested scopes unwind in order.
// Copying is deleted so the restore happens once.
class RoadScope
{
public:
	explicit RoadScope (Road road)
	: _outer (tl_road)
	{
		tl_road = road;
	}
	~RoadScope () { tl_road = _outer; }
	RoadScope (const RoadScope &other) = delete;
	RoadScope &operator= (const RoadScope &other) = delete;

private:
	const Road _outer;
};

} // namespace

void RecordingDsp::notify_host (int id, double val)
{
	// The pointer is copied under the lock. A hook swapped meanwhile stays alive until this call
	// ends.
	std::shared_ptr<const Hook> hook_sptr;
	{
		const std::lock_guard<std::mutex> guard (_hook_mutex);
		hook_sptr = _host_call_hook_sptr;
	}
	if (hook_sptr != nullptr)
	{
		(*hook_sptr) ();
	}
	// Records after the hook has run, under its own lock, because loads on several threads may
	// report at once.
	const std::lock_guard<std::mutex> guard (_record_mutex);
	_host_call_list.push_back ({ id, val, tl_road });
}

void RecordingDsp::set_param_from_gui (int id, double val)
{
	// The base setter tells the host during this call, so the record shows DIRECT. Afterwards the
	// outer road comes back.
	const RoadScope scope (Road::DIRECT);
	DspInterface::set_param_from_gui (id, val);
}

void RecordingDsp::set_param_via_host (int id, double val)
{
	const RoadScope scope (Road::HOST);
	DspInterface::set_param_via_host (id, val);
}

void RecordingDsp::reached (Moment moment, LoadTicket ticket)
{
	juce::ignoreUnused (ticket);
	std::shared_ptr<const MomentHook> hook_sptr;
	{
		const std::lock_guard<std::mutex> guard (_hook_mutex);
		hook_sptr = _moment_hook_sptr;
	}
	if (hook_sptr != nullptr)
	{
		(*hook_sptr) (moment);
	}
}

void RecordingDsp::set_host_call_hook (Hook hook)
{
	// An empty function is stored as null, so the callers skip it.
	auto hook_sptr = hook ? std::make_shared<const Hook> (std::move (hook)) : nullptr;
	const std::lock_guard<std::mutex> guard (_hook_mutex);
	_host_call_hook_sptr = std::move (hook_sptr);
}

void RecordingDsp::set_moment_hook (MomentHook hook)
{
	auto hook_sptr = hook ? std::make_shared<const MomentHook> (std::move (hook)) : nullptr;
	const std::lock_guard<std::mutex> guard (_hook_mutex);
	_moment_hook_sptr = std::move (hook_sptr);
}

void RecordingDsp::clear_records ()
{
	discard_param_queue ();
	// Clears without _record_mutex: call it only while no other thread records.
	_host_call_list.clear ();
	_gesture_list.clear ();
}

TestWindow::TestWindow (RecordingDsp &dsp)
: GuiInterface (dsp)
{
	addAndMakeVisible (use_gui ());
	setSize (930, 550);
	use_gui ().setBounds (getLocalBounds ());
	// As an open editor whose window is shown.
	use_gui ().set_window_shown (true);
}

TestWindow::~TestWindow ()
{
	// Bases are destroyed in reverse order of declaration, so the child list is emptied here
	// first.
	removeAllChildren ();
}

void pump_messages ()
{
	// With true, the step returns false once the queue is empty. Messages posted while dispatching
	// run in the same loop.
	while (juce::dispatchNextMessageOnSystemQueue (true))
	{
	}
}

bool pump_until (const std::function<bool ()> &cond, int max_ms)
{
	const auto end = std::chrono::steady_clock::now () + std::chrono::milliseconds (max_ms);
	// A condition that already holds returns true without pumping. Otherwise it pumps and sleeps 5
	// ms per round until the deadline.
	while (! cond ())
	{
		if (std::chrono::steady_clock::now () > end)
		{
			return false;
		}
		pump_messages ();
		std::this_thread::sleep_for (std::chrono::milliseconds (5));
	}
	return true;
}

juce::MouseEvent make_mouse_event (juce::Component &comp, juce::Point<float> pos, juce::ModifierKeys mods,
                                   juce::Point<float> down_pos, int nbr_clicks, bool dragged_flag)
{
	// The same instant serves as both the event time and the mouse-down time.
	const auto now = juce::Time::getCurrentTime ();
	return juce::MouseEvent (juce::Desktop::getInstance ().getMainMouseSource (), pos, mods,
	                         juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, &comp, &comp, now,
	                         down_pos, now, nbr_clicks, dragged_flag);
}

GuiFixture::GuiFixture ()
: _dsp_uptr (std::make_unique<RecordingDsp> ())
{
	_window_uptr = std::make_unique<TestWindow> (*_dsp_uptr);
	// Linking the bridge to the window lets posted notices find the open editor.
	_dsp_uptr->_gui_ptr = _window_uptr.get ();
}

GuiFixture::~GuiFixture ()
{
	// Unlinking first makes a notice delivered during the pump below find no editor.
	_dsp_uptr->_gui_ptr = nullptr;
	_window_uptr.reset ();
	pump_messages ();
	_dsp_uptr.reset ();
}

CindraveGui &GuiFixture::frame () const
{
	return _window_uptr->use_gui ();
}

double GuiFixture::engine_value (int id) const
{
	// at throws for an id with no engine value.
	return _dsp_uptr->use_value_map ().at (id)->get_val ();
}
