#include "BrowserFixture.h"
#include "GuiFixture.h"
#include "gui/GuiTestIds.h"

#include "gui/GuiPart.h"
#include "gui/controls/GuiButton.h"
#include "gui/controls/GuiSlider.h"
#include "gui/frame/CindraveGui.h"
#include "host/patches/ProgramLoader.h"

#include "engine/desc/CindraveDesc.h"
#include "engine/desc/LfoModuleDesc.h"
#include "engine/desc/ParamIds.h"
#include "engine/graph/Value.h"

#include <gmock/gmock.h>

#include <map>
#include <thread>
#include <tuple>
#include <vector>

namespace
{

// The filter section's routing switch owns its id in the frame: the test's
// button takes one no section registers.
const int _switch = ParamIds::mod_id (0, LfoModuleDesc::Param_PERIOD_SWITCH);

class RecordingListener : public ControlListener
{
public:
	void control_changed (int id, double val) override { _call_list.push_back ({ id, val }); }
	std::vector<std::pair<int, double>> _call_list;
};

// A section of the test editor with a slider, a button and a listener.
class GuiInterfaceTest : public GuiFixture
{
protected:
	GuiInterfaceTest ()
	: _section (param_map (), "section")
	, _cutoff_knob (param_map (), _cutoff)
	, _switch_button (param_map (), _switch)
	{
		_section.add_slider (_cutoff_knob, true);
		_section.add_button (_switch_button, true);
		_section.add_control_listener (_listener, _waveform);
		frame ().add_part (_section, true);
	}
	~GuiInterfaceTest () override { frame ().removeChildComponent (&_section); }

	GuiPart _section;
	GuiSlider _cutoff_knob;
	GuiButton _switch_button;
	RecordingListener _listener;
};

} // namespace

TEST_F (GuiInterfaceTest, TheFrameIsMadeWithTheEngineAndTheBridge)
{
	EXPECT_EQ (frame ().getName (), "CindraveGui");
	EXPECT_EQ (frame ().get_gui_interface (), _window_uptr.get ());
	EXPECT_EQ (_section.get_gui_interface (), _window_uptr.get ());
	EXPECT_EQ (&_window_uptr->use_dsp_interface (), _dsp_uptr.get ());
	EXPECT_EQ (&frame ().use_param_map (), &param_map ());
	EXPECT_EQ (_window_uptr->query (), 0);
	EXPECT_EQ (_cutoff_knob.findParentComponentOfClass<GuiInterface> (), _window_uptr.get ());
}

TEST_F (GuiInterfaceTest, RefreshShowsEveryEngineValueWithoutSendingIt)
{
	_dsp_uptr->use_value_map ().at (_cutoff)->set_val (1234);
	_dsp_uptr->use_value_map ().at (_switch)->set_val (1);
	_dsp_uptr->clear_records ();
	_window_uptr->refresh ();
	EXPECT_EQ (_cutoff_knob.getValue (), 1234);
	EXPECT_TRUE (_switch_button.getToggleState ());
	EXPECT_TRUE (_dsp_uptr->_host_call_list.empty ());
	// apply_values on the frame does not reach a section's listener.
	EXPECT_TRUE (_listener._call_list.empty ());

	_window_uptr->set_value (_cutoff, 555);
	EXPECT_EQ (_cutoff_knob.getValue (), 555);
	EXPECT_TRUE (_dsp_uptr->_host_call_list.empty ());
}

TEST_F (GuiInterfaceTest, ChangeNoticesArePostedAndLookTheEditorUpOnDelivery)
{
	_window_uptr->notify_control_changed (_waveform, 3);
	EXPECT_TRUE (_listener._call_list.empty ());
	pump_messages ();
	EXPECT_THAT (_listener._call_list, testing::ElementsAre (std::make_pair (_waveform, 3.0)));

	// Closed before delivery: nothing.
	_listener._call_list.clear ();
	_window_uptr->notify_control_changed (_waveform, 4);
	_dsp_uptr->_gui_ptr = nullptr;
	pump_messages ();
	EXPECT_TRUE (_listener._call_list.empty ());
	_dsp_uptr->_gui_ptr = _window_uptr.get ();

	// An id nothing listens to changes nothing.
	_window_uptr->notify_control_changed (_cutoff, 500);
	pump_messages ();
	EXPECT_TRUE (_listener._call_list.empty ());
}

TEST_F (GuiInterfaceTest, ANoticeOutlivingTheEngineBridgeDoesNothing)
{
	auto other_dsp_uptr = std::make_unique<RecordingDsp> ();
	GuiInterface::NotifyControlChangedCallback callback (*other_dsp_uptr, _waveform, 1);
	other_dsp_uptr.reset ();
	callback.messageCallback ();
	EXPECT_TRUE (_listener._call_list.empty ());
}

TEST_F (GuiInterfaceTest, TheAudioThreadLeavesItsNoticesInTheMailbox)
{
	_dsp_uptr->mark_audio_thread ();
	_window_uptr->notify_control_changed (_waveform, 1);
	_window_uptr->notify_control_changed (_waveform, 2);
	_window_uptr->notify_control_changed (-1, 2);
	_window_uptr->notify_control_changed (ParamIds::_id_table_size, 2);
	std::thread ([this] () { _dsp_uptr->mark_audio_thread (); }).join ();

	pump_messages ();
	EXPECT_TRUE (_listener._call_list.empty ());
	_window_uptr->deliver_pending ();
	EXPECT_THAT (_listener._call_list, testing::ElementsAre (std::make_pair (_waveform, 2.0)));
	_window_uptr->deliver_pending ();
	EXPECT_EQ (_listener._call_list.size (), 1u);
}

// A load away from the message thread (a MIDI program change's, on the host
// worker) posts nothing value by value: the editor reads every value at its
// next tick, and a value left in the mailbox before the load is not shown
// over the loaded one.
TEST_F (GuiInterfaceTest, ALoadAwayFromTheMessageThreadReachesTheEditorAsOneRefresh)
{
	juce::TemporaryFile temp (".cvp");
	const juce::File file = temp.getFile ();
	ASSERT_TRUE (file.replaceWithText (BrowserFixture::make_patch_text ("a", "i", 1234)));
	// A learned controller moved the cutoff just before, on the audio thread
	// (this one, for the while: a finished thread's id may come again).
	_dsp_uptr->mark_audio_thread ();
	_dsp_uptr->midi_value_changed (_cutoff, 555);
	std::thread ([&] { ASSERT_TRUE (ProgramLoader::load_patch_file (file, *_dsp_uptr)); }).join ();
	std::thread ([this] () { _dsp_uptr->mark_audio_thread (); }).join ();

	pump_messages ();
	EXPECT_TRUE (_listener._call_list.empty ());
	EXPECT_NE (_cutoff_knob.getValue (), 1234);
	_window_uptr->deliver_pending ();
	EXPECT_EQ (_cutoff_knob.getValue (), 1234);
	EXPECT_EQ (engine_value (_cutoff), 1234);
	EXPECT_TRUE (_listener._call_list.empty ());
}

// A patch load with the editor open hands each connection to the audio
// thread once with the load and once more with the editor's refresh; a
// macro connection's curve is never sent again by the editor.
TEST_F (GuiFixture, APatchLoadQueuesEachConnectionOnceMoreForTheEditor)
{
	DspInterface &dsp = *_dsp_uptr;
	const std::vector<std::tuple<int, int, double>> mod_list = {
		{ ParamIds::mod_source_id (0), _cutoff, 0.5 },
		{ ParamIds::mod_source_id (1), _reso, -0.25 },
		{ ParamIds::mod_source_id (2), _lfo_gain, 0.75 },
	};
	const std::vector<std::tuple<int, int, double>> macro_list = {
		{ ParamIds::macro_source_id (0), _cutoff, 0.5 },
		{ ParamIds::macro_source_id (1), _tone, -0.5 },
	};
	for (const auto &[src_id, dst_id, amount] : mod_list)
	{
		dsp.set_modulation_connection (src_id, dst_id, amount);
	}
	for (const auto &[src_id, dst_id, amount] : macro_list)
	{
		dsp.set_macro_connection (src_id, dst_id, amount, WavePath{ 2, 0.25, 0.75 });
	}
	const juce::var doc = dsp.build_patch ("", "");
	dsp.clear_modulation_connections ();
	dsp.clear_macro_connections ();
	frame ().refresh_sections ();
	dsp.use_modulation_store ().drain ([] (const auto &) {});
	dsp.use_macro_store ().drain ([] (const auto &) {});

	dsp.load_patch (doc);
	_window_uptr->deliver_pending ();

	std::map<std::pair<int, int>, std::vector<double>> mod_sent;
	dsp.use_modulation_store ().drain (
	    [&] (const auto &chg) {
		    mod_sent[{ chg.src_id, chg.dst_id }].push_back (chg.amount);
	    });
	std::map<std::pair<int, int>, std::vector<double>> macro_sent;
	dsp.use_macro_store ().drain (
	    [&] (const auto &chg) {
		    macro_sent[{ chg.src_id, chg.dst_id }].push_back (chg.amount);
	    });
	EXPECT_EQ (mod_sent.size (), mod_list.size ());
	for (const auto &[src_id, dst_id, amount] : mod_list)
	{
		EXPECT_EQ (mod_sent[std::make_pair (src_id, dst_id)], std::vector<double> (2, amount))
		    << src_id << " " << dst_id;
	}
	EXPECT_EQ (macro_sent.size (), macro_list.size ());
	for (const auto &[src_id, dst_id, amount] : macro_list)
	{
		EXPECT_EQ (macro_sent[std::make_pair (src_id, dst_id)], std::vector<double> (1, amount))
		    << src_id << " " << dst_id;
	}
}
