#include "engine/param/ParamStateSet.h"
#include "engine/module/ParamEvent.h"
#include "engine/module/ProcInfo.h"
#include "engine/param/ParamDescSet.h"
#include "engine/param/ParamEventReader.h"
#include "engine/param/Simple.h"
#include "engine/param/TplLin.h"

#include "nuk/util/ObserverInterface.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

namespace
{

class CountingObserver : public nuk::util::ObserverInterface
{
public:
	void update (nuk::util::ObservableInterface &) noexcept override { ++_count; }
	int _count = 0;
};

constexpr int _nbr_param = 6;

class ParamStateSetFixture : public ::testing::Test
{
protected:
	ParamStateSetFixture ()
	: _desc_set (_nbr_param, 0)
	{
		for (int i = 0; i < _nbr_param; ++i)
		{
			// Range 0 ... 2 so native and normalised values differ.
			_desc_set.set_desc (0, i, std::make_shared<TplLin> (0, 2, "P", "", 0, "%f"));
		}
		_set.init (0, _desc_set);
		for (int i = 0; i < _nbr_param; ++i)
		{
			_set.add_observer (i, _obs[i]);
		}
	}

	std::array<int, _nbr_param> counts () const
	{
		std::array<int, _nbr_param> c{};
		for (int i = 0; i < _nbr_param; ++i)
		{
			c[i] = _obs[i]._count;
		}
		return c;
	}

	void reset_counts ()
	{
		for (auto &o : _obs)
		{
			o._count = 0;
		}
	}

	ParamDescSet _desc_set;
	ParamStateSet _set;
	std::array<CountingObserver, _nbr_param> _obs;
};

using Counts = std::array<int, _nbr_param>;

struct EventBlock
{
	std::vector<ParamEvent> _evt_arr;
	std::vector<const ParamEvent *> _ptr_arr;
	ProcInfo _proc;

	void add_set (int index, float val) { _evt_arr.push_back ({ 0, ParamEvent::Type_SET_PARAM, 0, 0, index, val }); }
	void add (ParamEvent evt) { _evt_arr.push_back (evt); }
	const ProcInfo &build ()
	{
		_ptr_arr.clear ();
		for (const auto &e : _evt_arr)
		{
			_ptr_arr.push_back (&e);
		}
		_proc.evt_arr = _ptr_arr.data ();
		_proc.nbr_evt = int (_ptr_arr.size ());
		_proc.nbr_spl = 256;
		return _proc;
	}
};

} // namespace

TEST_F (ParamStateSetFixture, SetValueIsDeliveredByTheNextTickOnly)
{
	_set.set_nrm (3, 0.7);
	EXPECT_EQ (counts (), (Counts{ 0, 0, 0, 1, 0, 0 }));
	EXPECT_EQ (_set.use_state (3).get_current (), 0);
	EXPECT_EQ (_set.get_nat_target (3), 1.4);
	EXPECT_EQ (_set.get_nat (3), 0);

	_set.tick (256);
	EXPECT_EQ (counts (), (Counts{ 0, 0, 0, 2, 0, 0 }));
	EXPECT_EQ (_set.use_state (3).get_previous (), 0.7);
	EXPECT_EQ (_set.use_state (3).get_current (), 0.7);
	EXPECT_EQ (_set.get_nat (3), 1.4);

	_set.tick (256); // bit cleared: nothing left to visit
	EXPECT_EQ (counts (), (Counts{ 0, 0, 0, 2, 0, 0 }));

	_set.set_nat (_desc_set, 1, 0.5);
	EXPECT_EQ (_set.use_state (1).get_target (), 0.25);
	_set.set_nrm (99, 0.5); // outside the set: ignored
	_set.set_nrm (-1, 0.5);
	_set.tick (1);
	EXPECT_EQ (counts (), (Counts{ 0, 2, 0, 2, 0, 0 }));
}

TEST_F (ParamStateSetFixture, LaterOfTwoSetsWinsAndStateIsVisitedOnce)
{
	_set.set_nrm (2, 0.2);
	_set.set_nrm (2, 0.9);
	_set.tick (64);
	EXPECT_EQ (_set.use_state (2).get_current (), 0.9);
	EXPECT_EQ (counts (), (Counts{ 0, 0, 3, 0, 0, 0 }));
}

TEST_F (ParamStateSetFixture, CleanAndSampleRateTellEveryObserverThenNextTickTellsNobody)
{
	_set.set_nrm (0, 0.5); // pending, settled by clean
	reset_counts ();
	_set.clean ();
	EXPECT_EQ (counts (), (Counts{ 1, 1, 1, 1, 1, 1 }));
	EXPECT_EQ (_set.use_state (0).get_current (), 0.5);
	_set.tick (256);
	EXPECT_EQ (counts (), (Counts{ 1, 1, 1, 1, 1, 1 }));

	reset_counts ();
	_set.set_sample_freq (48000);
	EXPECT_EQ (counts (), (Counts{ 1, 1, 1, 1, 1, 1 }));
	_set.set_nrm (4, 0.25); // only this one is told by the next tick
	_set.tick (256);
	EXPECT_EQ (counts (), (Counts{ 1, 1, 1, 1, 3, 1 }));
	_set.tick (256);
	EXPECT_EQ (counts (), (Counts{ 1, 1, 1, 1, 3, 1 }));
}

TEST_F (ParamStateSetFixture, InitKeepsEarlierEntriesTheirObserversAndPendingValues)
{
	_set.set_nrm (1, 0.3);
	_set.set_nrm (5, 0.8);

	// A second module sharing the set inits it again, here with more
	// entries: earlier states keep targets, observers and pending bits.
	ParamDescSet bigger (_nbr_param + 4, 0);
	for (int i = 0; i < _nbr_param + 4; ++i)
	{
		bigger.set_desc (0, i, std::make_shared<Simple> ("Q"));
	}
	_set.init (0, bigger);
	ASSERT_EQ (_set.get_nbr_param (), _nbr_param + 4);
	_set.init (0, bigger);
	reset_counts ();
	_set.tick (16);
	EXPECT_EQ (_set.use_state (1).get_current (), 0.3);
	EXPECT_EQ (_set.use_state (5).get_current (), 0.8);
	EXPECT_EQ (counts (), (Counts{ 0, 1, 0, 0, 0, 1 }));
	// The descriptions now come from the new set (0 ... 1).
	EXPECT_DOUBLE_EQ (_set.get_nat (5), 0.8);
	EXPECT_EQ (_set.use_state (9).use_desc (), &bigger.use_desc (0, 9));
}

// The native value is read many times per change: what comes back must
// follow the value there and back, and a new description.
TEST_F (ParamStateSetFixture, NativeValueFollowsValueAndDescription)
{
	for (const double nrm : { 0.25, 0.75, 0.25, -0.0, 0.0 })
	{
		_set.set_nrm (2, nrm);
		EXPECT_DOUBLE_EQ (_set.get_nat_target (2), 2 * nrm);
		_set.tick (16);
		EXPECT_DOUBLE_EQ (_set.get_nat (2), 2 * nrm);
	}
	_set.set_nrm (2, 0.25);
	_set.tick (16);
	ASSERT_DOUBLE_EQ (_set.get_nat (2), 0.5);

	ParamDescSet other (_nbr_param, 0);
	for (int i = 0; i < _nbr_param; ++i)
	{
		other.set_desc (0, i, std::make_shared<TplLin> (10, 20, "P", "", 0, "%f"));
	}
	_set.init (0, other);
	EXPECT_DOUBLE_EQ (_set.get_nat (2), 12.5);
	EXPECT_DOUBLE_EQ (_set.get_nat_target (2), 12.5);
}

TEST_F (ParamStateSetFixture, EventReaderAppliesSetsAndRequests)
{
	ParamEventReader reader;
	reader.init (_set);

	// No events at all.
	ProcInfo empty;
	reader.read_events (empty);
	EXPECT_FALSE (reader.has_clean_request ());
	_set.tick (256);
	EXPECT_EQ (counts (), (Counts{ 0, 0, 0, 0, 0, 0 }));

	// Later of two sets wins; ignored types and empty requests change nothing.
	EventBlock blk;
	blk.add_set (2, 0.25f);
	blk.add ({ 0, ParamEvent::Type_REQUEST, 0, 0, 0, 0 });
	blk.add ({ 0, 3, 1, 1, 1, 0.9f });
	blk.add_set (2, 0.75f);
	blk.add_set (_nbr_param, 0.5f); // out of range: ignored
	reader.read_events (blk.build ());
	EXPECT_FALSE (reader.has_clean_request ());
	EXPECT_FALSE (reader.has_clear_request ());
	_set.tick (256);
	EXPECT_EQ (_set.use_state (2).get_current (), 0.75);
	EXPECT_EQ (_set.use_state (1).get_current (), 0);
	EXPECT_EQ (counts (), (Counts{ 0, 0, 3, 0, 0, 0 }));
}

TEST_F (ParamStateSetFixture, CleanRequestSettlesMovingStatesBeforeTheTick)
{
	ParamEventReader reader;
	reader.init (_set);

	// One state with a real smoothing time, caught mid-way.
	_set.set_sample_freq (1000);
	_set.set_time (0, 1.0);
	_set.set_nrm (0, 1);
	_set.tick (100);
	EXPECT_NEAR (_set.use_state (0).get_current (), 0.1, 1e-12);
	EXPECT_TRUE (_set.use_state (0).is_changing ());
	reset_counts ();

	EventBlock blk;
	blk.add ({ 0, ParamEvent::Type_REQUEST, 1, 0, 0, 0 });
	reader.read_events (blk.build ());
	EXPECT_TRUE (reader.has_clean_request ());
	EXPECT_FALSE (reader.has_clear_request ());
	// The moving state is told twice, every other one once.
	EXPECT_EQ (counts (), (Counts{ 2, 1, 1, 1, 1, 1 }));
	EXPECT_EQ (_set.use_state (0).get_current (), 1);
	_set.tick (256);
	EXPECT_EQ (counts (), (Counts{ 2, 1, 1, 1, 1, 1 }));

	// Requests last one block; pending ones reach the next block.
	ProcInfo empty;
	reader.read_events (empty);
	EXPECT_FALSE (reader.has_clean_request ());
	EventBlock clr;
	clr.add ({ 0, ParamEvent::Type_REQUEST, 0, 1, 0, 0 });
	reader.read_events (clr.build ());
	EXPECT_TRUE (reader.has_clear_request ());
	EXPECT_FALSE (reader.has_clean_request ());

	reader.request_clean ();
	reader.read_events (empty);
	EXPECT_TRUE (reader.has_clean_request ());
	EXPECT_FALSE (reader.has_clear_request ());
	reader.request_clean_and_clear ();
	reader.read_events (empty);
	EXPECT_TRUE (reader.has_clean_request ());
	EXPECT_TRUE (reader.has_clear_request ());
	reader.read_events (empty);
	EXPECT_FALSE (reader.has_clean_request ());
	EXPECT_FALSE (reader.has_clear_request ());
}

// The engine leaves out a set that a state holds already: that must mean
// the same bits, delivered, and nothing moving.
TEST_F (ParamStateSetFixture, StateHoldsOnlyTheDeliveredBitsWhileNothingMoves)
{
	_set.set_nrm (0, 0.25);
	EXPECT_FALSE (_set.use_state (0).holds (0.25)); // not delivered yet
	_set.tick (16);
	EXPECT_TRUE (_set.use_state (0).holds (0.25));
	EXPECT_FALSE (_set.use_state (0).holds (0.5));

	// Bits, not values: 0 and -0 may convert differently.
	EXPECT_TRUE (_set.use_state (1).holds (0.0));
	EXPECT_FALSE (_set.use_state (1).holds (-0.0));
	_set.set_nrm (1, -0.0);
	_set.tick (16);
	EXPECT_FALSE (_set.use_state (1).holds (0.0));

	// With a smoothing time, a set is never a plain repeat.
	_set.set_sample_freq (1000);
	EXPECT_TRUE (_set.use_state (0).holds (0.25));
	_set.set_time (0, 1.0);
	EXPECT_FALSE (_set.use_state (0).holds (0.25));
	_set.set_time (2, 1.0);
	_set.set_nrm (2, 1);
	_set.tick (100);
	EXPECT_FALSE (_set.use_state (2).holds (1));
	_set.tick (1000);
	EXPECT_EQ (_set.use_state (2).get_current (), 1);
	EXPECT_FALSE (_set.use_state (2).holds (1));

	// The smoothing time dropped in the middle of a move: the state holds
	// again once the move ends, whichever way it ends.
	const struct
	{
		const char *what;
		int index;
		void (*end) (ParamStateSet &set, int index);
	} end_arr[] = {
		{ "by the ticks", 3, [] (ParamStateSet &set, int) { set.tick (1000); } },
		{ "by a new set", 4, [] (ParamStateSet &set, int index) { set.set_nrm (index, 1); } },
		{ "by a jump", 5, [] (ParamStateSet &set, int index) { set.use_state (index).jump_to_target (); } },
	};
	for (const auto &e : end_arr)
	{
		ParamState &state = _set.use_state (e.index);
		_set.set_time (e.index, 1.0);
		_set.set_nrm (e.index, 1);
		_set.tick (100);
		_set.set_time (e.index, 0);
		EXPECT_FALSE (state.holds (1)) << e.what; // still moving
		e.end (_set, e.index);
		_set.tick (16);
		_set.tick (16);
		EXPECT_TRUE (state.holds (1)) << e.what;
		EXPECT_FALSE (state.holds (0.5)) << e.what;
	}
}

namespace
{

// Sets another state of the set when told, once armed.
class SettingObserver : public nuk::util::ObserverInterface
{
public:
	void update (nuk::util::ObservableInterface &) noexcept override
	{
		if (_armed_flag)
		{
			for (const auto &[index, val] : _set_arr)
			{
				_set_ptr->set_nrm (index, val);
			}
		}
	}
	ParamStateSet *_set_ptr = nullptr;
	bool _armed_flag = false;
	std::vector<std::pair<int, double>> _set_arr;
};

} // namespace

// A tick walks the pending states in index order over several words: a state
// an observer marks during the tick is delivered by it when it comes later,
// by the next tick when it comes earlier; a moving state stays pending.
TEST (ParamStateSetWords, TickVisitsLaterStatesMarkedOnTheWayAcrossWords)
{
	constexpr int nbr_param = 130;
	ParamDescSet desc_set (nbr_param, 0);
	for (int i = 0; i < nbr_param; ++i)
	{
		desc_set.set_desc (0, i, std::make_shared<Simple> ("P"));
	}
	ParamStateSet set;
	set.init (0, desc_set);
	set.set_sample_freq (1000);
	set.tick (1);

	SettingObserver obs_63;
	obs_63._set_ptr = &set;
	obs_63._set_arr = { { 64, 0.3 }, { 129, 0.4 } };
	SettingObserver obs_100;
	obs_100._set_ptr = &set;
	obs_100._set_arr = { { 0, 0.5 }, { 63, 0.6 }, { 101, 0.7 } };
	set.add_observer (63, obs_63);
	set.add_observer (100, obs_100);

	set.set_time (127, 1.0);
	set.set_nrm (127, 1);
	set.set_nrm (63, 0.1);
	set.set_nrm (100, 0.2);
	obs_63._armed_flag = true;
	obs_100._armed_flag = true;
	set.tick (100);
	obs_63._armed_flag = false;
	obs_100._armed_flag = false;
	EXPECT_EQ (set.use_state (64).get_current (), 0.3);
	EXPECT_EQ (set.use_state (129).get_current (), 0.4);
	EXPECT_EQ (set.use_state (100).get_current (), 0.2);
	EXPECT_EQ (set.use_state (101).get_current (), 0.7); // same word, later
	EXPECT_EQ (set.use_state (0).get_current (), 0);     // earlier: waits
	EXPECT_EQ (set.use_state (63).get_current (), 0.1);
	EXPECT_NEAR (set.use_state (127).get_current (), 0.1, 1e-12);
	EXPECT_FALSE (set.is_settled ());

	set.tick (100);
	EXPECT_EQ (set.use_state (0).get_current (), 0.5);
	EXPECT_EQ (set.use_state (63).get_current (), 0.6);
	EXPECT_NEAR (set.use_state (127).get_current (), 0.2, 1e-12);
	set.tick (1000);
	EXPECT_EQ (set.use_state (127).get_current (), 1);
	set.tick (1);
	EXPECT_TRUE (set.is_settled ());
}
