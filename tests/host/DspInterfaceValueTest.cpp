/*
 * Checks how TestDsp routes a parameter change to the engine. The change may come via the host,
 * the editor, silently or on the audio thread. The value is stored at once; a post to the DSP,
 * event generator or modulator list waits for drain_param_queue, except on the audio thread. The
 * fixture clears the event lists first and reads the posted events back through the router.
 * Further tests cover unregistered ids, tempo-synced time recomputation from beats, host tempo and
 * discarding the queue.
 */
#include "HostFixture.h"

#include "engine/desc/ParamIds.h"
#include "engine/graph/Value.h"
#include "engine/param/ParamDescInterface.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <thread>
#include <vector>

namespace
{

class DspInterfaceValue : public ::testing::Test
{
protected:
	// Clears whatever construction posted, so each test counts only its own events.
	void SetUp () override { _dsp.use_engine ().clear_event_lists (); }

	const ParamRouter &router () const { return _dsp.use_engine ().use_router (); }
	std::vector<PostedEvent> dsp_events () const { return list_events (router ().use_dsp_list ()); }
	std::vector<PostedEvent> evtgen_events () const { return list_events (router ().use_evtgen_list ()); }
	std::vector<PostedEvent> mod_events () const { return list_events (router ().use_modulator_list ()); }
	// The total across all three of the router's lists, used to prove that nothing was posted
	// anywhere.
	int nbr_events () const { return int (dsp_events ().size () + evtgen_events ().size () + mod_events ().size ()); }
	const ParamDescInterface &desc (int id) const { return *_dsp.use_engine ().find_desc (id); }
	// Normalised values are compared as float, the precision the host works in.
	float nrm (int id, double nat) const { return float (desc (id).conv_nat_to_nrm (nat)); }
	double value (int id) const { return _dsp.use_engine ().find_value (id)->get_val (); }
	void set_value (int id, double v) { _dsp.use_engine ().find_value (id)->set_val (v); }

	TestDsp _dsp;
};

// The first modulator's tempo-synced period: time 16, beats 17, switch 18.
constexpr int _time_id = 16;
constexpr int _beat_id = 17;
constexpr int _switch_id = 18;

} // namespace

TEST_F (DspInterfaceValue, EditorChangeUpTo14IsQueuedOnceThroughTheHost)
{
	// Id 4 is at most 14, so the change goes through the host, recorded in _host_call_list, and is
	// stored at once.
	_dsp.set_param_via_host (4, 2500);

	// Not drained yet: the value is stored already, in the host's precision.
	const float host_nrm = nrm (4, 2500);
	EXPECT_NEAR (value (4), 2500, 0.01);
	// The stored value is exactly the float normalised value converted back, so the value and the
	// later post agree.
	EXPECT_EQ (value (4), desc (4).conv_nrm_to_nat (host_nrm));
	EXPECT_EQ (nbr_events (), 0);
	ASSERT_EQ (_dsp._host_call_list.size (), 1u);

	_dsp.drain_param_queue ();
	const auto evt_list = dsp_events ();
	ASSERT_EQ (evt_list.size (), 1u);
	EXPECT_EQ (evt_list[0].index, 4);
	EXPECT_FLOAT_EQ (evt_list[0].val, host_nrm);
	EXPECT_EQ (nbr_events (), 1);
}

// The editor's value and the host loop's both mark the id: the module gets
// the value the parameter holds last, in the host's precision, once.
TEST_F (DspInterfaceValue, EditorChangeAbove14ReachesTheModuleInTheHostsPrecision)
{
	const int id = ParamIds::mod_id (0, 7); // "Mod 1 Smoothing", 0 ... 1
	const double v = 1.0 / 3.0;
	_dsp.set_param_from_gui (id, v);
	// The editor's double is stored again as float(v), and the id waits once in the pending set.
	EXPECT_EQ (value (id), double (float (v))); // stored again by the host loop
	EXPECT_EQ (_dsp.get_nbr_pending_params (), 1);

	_dsp.drain_param_queue ();
	const auto evt_list = mod_events ();
	ASSERT_EQ (evt_list.size (), 1u);
	// Modulator ids are posted by their offset from _mod_beg.
	EXPECT_EQ (evt_list[0].index, id - ParamIds::_mod_beg);
	EXPECT_FLOAT_EQ (evt_list[0].val, float (v));
}

TEST_F (DspInterfaceValue, DrainPostsEachIdToItsModuleAndNothingFrom607Up)
{
	struct Case
	{
		int id;
		double v;
		int dsp_index; // -1: none
		int evtgen_index;
		int mod_index;
	};
	// Ids 0 to 10 go to the DSP list under their own index. 12 and 13 go to the event generator as
	// 0 and 1. The rows put 15 at modulator index 0 and 606 at 591. Ids from 607 up are stored but
	// never posted.
	const Case case_arr[] = { { 0, 2, 0, -1, -1 },      { 10, 50, 10, -1, -1 }, { 12, 32, -1, 0, -1 },
		                      { 13, 0.25, -1, 1, -1 },  { 15, 0.5, -1, -1, 0 }, { 606, 0.5, -1, -1, 591 },
		                      { 607, 0.5, -1, -1, -1 }, { 608, 3, -1, -1, -1 }, { 617, 2, -1, -1, -1 },
		                      { 619, 140, -1, -1, -1 } };
	for (const auto &c : case_arr)
	{
		SCOPED_TRACE (c.id);
		_dsp.use_engine ().clear_event_lists ();
		_dsp.set_param_silently (c.id, c.v);
		EXPECT_EQ (value (c.id), c.v);
		EXPECT_EQ (nbr_events (), 0);

		_dsp.drain_param_queue ();
		const int expected = (c.dsp_index >= 0 || c.evtgen_index >= 0 || c.mod_index >= 0) ? 1 : 0;
		ASSERT_EQ (nbr_events (), expected);
		if (c.dsp_index >= 0)
		{
			EXPECT_EQ (dsp_events ()[0].index, c.dsp_index);
			EXPECT_FLOAT_EQ (dsp_events ()[0].val, nrm (c.id, c.v));
		}
		if (c.evtgen_index >= 0)
		{
			EXPECT_EQ (evtgen_events ()[0].index, c.evtgen_index);
		}
		if (c.mod_index >= 0)
		{
			EXPECT_EQ (mod_events ()[0].index, c.mod_index);
		}
	}
}

TEST_F (DspInterfaceValue, UnregisteredIdsAreIgnored)
{
	// None of the three setters stores, queues or forwards an id that is not registered.
	for (const int id : { -1, 11, 14, 609, 618, 620, 100000 })
	{
		_dsp.set_param_silently (id, 1);
		_dsp.set_param_from_gui (id, 1);
		_dsp.set_param_via_host (id, 1);
	}
	_dsp.drain_param_queue ();
	EXPECT_EQ (nbr_events (), 0);
	EXPECT_TRUE (_dsp._host_call_list.empty ());
}

TEST_F (DspInterfaceValue, SyncedBeatValueRecomputesItsTimeOnlyWithTheSwitchExactlyOn)
{
	set_value (ParamIds::_tempo, 120);

	struct Case
	{
		double sw;
		bool recompute;
	};
	// Only a switch exactly at 1.0 counts as on; 0.999 posts the beats alone.
	for (const Case c : { Case{ 1.0, true }, Case{ 0.999, false }, Case{ 0.0, false } })
	{
		SCOPED_TRACE (c.sw);
		_dsp.use_engine ().clear_event_lists ();
		set_value (_switch_id, c.sw);
		_dsp.set_param_silently (_beat_id, 4);
		_dsp.drain_param_queue ();

		const auto evt_list = mod_events ();
		ASSERT_EQ (int (evt_list.size ()), c.recompute ? 2 : 1);
		EXPECT_EQ (evt_list[0].index, _beat_id - ParamIds::_mod_beg);
		if (c.recompute)
		{
			// 4 beats at 120 BPM: 2 s, posted to the time, which keeps its value.
			EXPECT_EQ (evt_list[1].index, _time_id - ParamIds::_mod_beg);
			EXPECT_FLOAT_EQ (evt_list[1].val, nrm (_time_id, 2.0));
			// The recomputed time is only posted; the stored time keeps its default.
			EXPECT_EQ (value (_time_id), _dsp.use_engine ().use_param_map ().at (_time_id).def_val);
		}
	}
}

TEST_F (DspInterfaceValue, HostTempoRecomputesEverySwitchedOnTimeInAscendingOrder)
{
	std::vector<int> beat_list;
	for (const auto &node : _dsp.use_engine ().use_param_map ())
	{
		// Each beats id has its switch at id + 1 and its time at id - 1.
		if (node.second.desc_ptr->get_categ () == ParamDescInterface::Categ_TIME_BEATS)
		{
			beat_list.push_back (node.first);
			set_value (node.first + 1, 1.0);
			set_value (node.first, 2.0);
		}
	}
	// 8 × 8 = 64 beat parameters.
	ASSERT_EQ (beat_list.size (), 8u * 8u);
	// One switch off: its time stays out.
	set_value (beat_list[3] + 1, 0.0);

	// The tempo posts the recomputed times at once, without a drain.
	_dsp.set_host_tempo (60);
	EXPECT_EQ (value (ParamIds::_tempo), 60);

	const auto evt_list = mod_events ();
	ASSERT_EQ (evt_list.size (), beat_list.size () - 1);
	std::size_t pos = 0;
	for (std::size_t b = 0; b < beat_list.size (); ++b)
	{
		if (b == 3)
		{
			continue;
		}
		const int time_id = beat_list[b] - 1;
		// 2 beats at 60 BPM: 2 s, within the beat value's own range.
		const double t = std::clamp (2.0, desc (beat_list[b]).get_nat_min (), desc (beat_list[b]).get_nat_max ());
		EXPECT_EQ (evt_list[pos].index, time_id - ParamIds::_mod_beg);
		EXPECT_FLOAT_EQ (evt_list[pos].val, nrm (time_id, std::min (t, desc (time_id).get_nat_max ())));
		++pos;
	}
}

TEST_F (DspInterfaceValue, HostTempoThatIsNotAFinitePositiveNumberChangesNothing)
{
	set_value (_switch_id, 1.0);
	// A valid tempo is set and drained first, so each later value must leave both the tempo at 90
	// and the lists empty.
	_dsp.set_host_tempo (90);
	_dsp.drain_param_queue ();
	_dsp.use_engine ().clear_event_lists ();

	for (const double bpm : { 0.0, -120.0, std::nan (""), std::numeric_limits<double>::infinity () })
	{
		_dsp.set_host_tempo (bpm);
		_dsp.drain_param_queue ();
		EXPECT_EQ (value (ParamIds::_tempo), 90);
		EXPECT_EQ (nbr_events (), 0);
	}
}

TEST_F (DspInterfaceValue, ChangesMadeOnTheAudioThreadReachTheEngineAtOnce)
{
	// Left by another thread first: the audio thread takes it with its own,
	// and the later value is the one the module keeps.
	const int id = ParamIds::mod_id (0, 7);
	const int other_id = ParamIds::mod_id (0, 8);
	std::thread other (
	    [this, id, other_id]
	    {
		    _dsp.set_param_silently (id, 0.25);
		    _dsp.set_param_silently (other_id, 0.5);
	    });
	other.join ();

	_dsp.mark_audio_thread ();
	EXPECT_TRUE (_dsp.is_audio_thread ());
	// On the audio thread the call posts at once and also takes the ids other threads left queued;
	// id is posted with 0.75, not the 0.25 it was queued with.
	_dsp.set_param_silently (id, 0.75);

	const auto evt_list = mod_events ();
	ASSERT_EQ (evt_list.size (), 2u);
	EXPECT_EQ (evt_list[0].index, id - ParamIds::_mod_beg);
	EXPECT_FLOAT_EQ (evt_list[0].val, 0.75f);
	EXPECT_EQ (evt_list[1].index, other_id - ParamIds::_mod_beg);
	EXPECT_FLOAT_EQ (evt_list[1].val, nrm (other_id, 0.5));

	_dsp.use_engine ().clear_event_lists ();
	_dsp.drain_param_queue ();
	// Those ids were taken, so the queue is empty now.
	EXPECT_EQ (nbr_events (), 0);
}

TEST_F (DspInterfaceValue, DiscardDropsWhatWaitsForTheAudioThread)
{
	_dsp.set_param_silently (4, 500);
	_dsp.set_param_silently (20, 3);
	// Dropping the queue removes the pending posts, not the values stored by the setters.
	_dsp.discard_param_queue ();
	_dsp.drain_param_queue ();
	EXPECT_EQ (nbr_events (), 0);
	EXPECT_EQ (value (4), 500); // the stores stay
}
