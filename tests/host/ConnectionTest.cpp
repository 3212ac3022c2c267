/*
 * Drives modulation and macro connections through TestDsp's host-side life cycle. Setting an
 * amount creates, changes or removes a live record taken from a pool and queues a change, and
 * draining the queue applies it to the engine's own set. The tests check the pool counts, the live
 * set and the engine set after each step, along with the threshold at 2^-23 and pool growth past
 * 256 records. They also cover refused inputs, clearing, reposting a destination's base value, and
 * concurrent edits while the audio thread drains.
 */
#include "HostFixture.h"

#include "engine/desc/ParamIds.h"
#include "engine/graph/Value.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <thread>
#include <utility>
#include <vector>

namespace
{

// Amounts at or below this are treated as zero when they would create a pair, but an existing pair
// set exactly to it stays live (see the table below).
constexpr double _thr = 1.0 / 8388608.0; // 2^-23

// Modulator m's output.
constexpr int mod_src (int m)
{
	return ParamIds::mod_id (m, 0);
}

// The engine's modulation entries as (source, destination) -> amount.
std::map<std::pair<int, int>, double> engine_mods (TestDsp &dsp)
{
	std::map<std::pair<int, int>, double> m;
	for (const auto &e : dsp.use_engine ().use_modulation_set ())
	{
		// Keyed by pair, so a repeated pair keeps the amount of the last entry.
		m[{ e.src_id, e.dst_id }] = e.amount;
	}
	return m;
}

// The same map built from the host-side live set, so the two sides can be compared with ==.
std::map<std::pair<int, int>, double> live_mods (TestDsp &dsp)
{
	std::map<std::pair<int, int>, double> m;
	for (const auto &c : dsp.use_modulation_connection_set ())
	{
		m[{ c.src_id, c.dst_id }] = c.amount;
	}
	return m;
}

} // namespace

// One row per edge of the connection life cycle: what is set, in order, on
// one pair, and what the live set, the pool and the engine hold afterwards.
TEST (Connection, ModulationLifeCycle)
{
	struct Case
	{
		const char *name;
		// All of these are applied one after another to the same (src, dst) pair before a single
		// drain.
		std::vector<double> amount_list; // set on one pair in turn, then drained
		bool live;                       // a connection exists afterwards
		double amount;                   // its amount, when live
		int nbr_taken;                   // records out of the pool
	};
	const Case case_arr[] = { { "missing pair set to 0", { 0.0 }, false, 0, 0 },
		                      { "missing pair set below 2^-23", { 1e-8 }, false, 0, 0 },
		                      { "missing pair set to 2^-23", { _thr }, false, 0, 0 },
		                      { "new pair", { 0.5 }, true, 0.5, 1 },
		                      { "existing pair set below 2^-23", { 0.5, 1e-8 }, false, 0, 0 },
		                      { "existing pair set to 0", { 0.5, 0.0 }, false, 0, 0 },
		                      { "existing pair set to 2^-23", { 0.5, _thr }, true, _thr, 1 },
		                      { "existing pair changed", { 0.5, -0.25 }, true, -0.25, 1 },
		                      { "removed then made again", { 0.5, 0.0, 0.75 }, true, 0.75, 1 } };
	for (const auto &c : case_arr)
	{
		SCOPED_TRACE (c.name);
		TestDsp dsp;
		const int nbr_free = dsp.use_modulation_store ().get_nbr_free ();
		const int src = mod_src (2);
		const int dst = 4;

		bool queued_flag = false;
		for (const double a : c.amount_list)
		{
			dsp.set_modulation_connection (src, dst, a);
		}
		// Draining with an empty callback only counts the queued changes; this instance's engine
		// never receives them, which is why dsp2 repeats the steps and drains for real.
		queued_flag = (dsp.use_modulation_store ().drain ([] (const ModulationChange &) {}) > 0);
		// A single amount too small to create a pair queues nothing. Two or more settings always
		// queue something, even when the pair ends up removed, and so does any sequence that
		// leaves the pair live.
		EXPECT_EQ (queued_flag, c.amount_list.size () > 1 || c.live);

		// Again, for the engine this time.
		TestDsp dsp2;
		for (const double a : c.amount_list)
		{
			dsp2.set_modulation_connection (src, dst, a);
		}
		dsp2.drain_modulation_queue ();

		const auto live = live_mods (dsp2);
		const auto eng = engine_mods (dsp2);
		// The pool count is read from the first instance, after its queue was emptied: a removed
		// pair gives its record back, so only a live one keeps it taken.
		EXPECT_EQ (dsp.use_modulation_store ().get_nbr_free (), nbr_free - c.nbr_taken);
		if (c.live)
		{
			ASSERT_EQ (live.size (), 1u);
			EXPECT_EQ (live.at ({ src, dst }), c.amount);
			ASSERT_EQ (eng.size (), 1u);
			EXPECT_EQ (eng.at ({ src, dst }), c.amount);
		}
		else
		{
			EXPECT_TRUE (live.empty ());
			EXPECT_TRUE (eng.empty ());
			EXPECT_EQ (dsp2.find_modulation_connection (src, dst), nullptr);
		}
	}
}

TEST (Connection, RemovalShowsTheSmallAmountAtOnceAndReturnsTheRecord)
{
	TestDsp dsp;
	dsp.set_modulation_connection (mod_src (0), 4, 0.5);
	dsp.set_macro_connection (607, 5, 0.5, WavePath{ 2, 0.2, 0.8 });
	dsp.drain_modulation_queue ();
	dsp.drain_macro_queue ();
	ModulationConnection *mod_ptr = dsp.find_modulation_connection (mod_src (0), 4);
	MacroConnection *macro_ptr = dsp.find_macro_connection (607, 5);
	ASSERT_NE (mod_ptr, nullptr);
	ASSERT_NE (macro_ptr, nullptr);

	// A sub-threshold amount removes each pair, but the engine value already shows the small
	// amount before any drain, and both records are back in their pools.
	dsp.set_modulation_connection (mod_src (0), 4, 1e-8);
	dsp.set_macro_connection (607, 5, 1e-8, WavePath{});
	EXPECT_EQ (dsp.use_engine ().find_value (4)->get_mod (), 1e-8);
	EXPECT_EQ (dsp.use_engine ().find_value (5)->get_macro (), 1e-8);
	EXPECT_TRUE (dsp.use_modulation_store ().is_free (*mod_ptr));
	EXPECT_TRUE (dsp.use_macro_store ().is_free (*macro_ptr));

	// The engine drops them at the next drain.
	EXPECT_EQ (dsp.use_engine ().use_modulation_set ().size (), 1);
	dsp.drain_modulation_queue ();
	dsp.drain_macro_queue ();
	EXPECT_EQ (dsp.use_engine ().use_modulation_set ().size (), 0);
	EXPECT_EQ (dsp.use_engine ().use_macro_set ().size (), 0);
}

TEST (Connection, NewPairIsFoundAtOnceWithTheAmountAskedFor)
{
	TestDsp dsp;
	// The pair is visible through find, the to/from lists and the count as soon as it is set, with
	// the amount and curve asked for.
	dsp.set_macro_connection (610, 30, -0.5, WavePath{ 3, 0.1, 0.9 });
	const MacroConnection *cnx_ptr = dsp.find_macro_connection (610, 30);
	ASSERT_NE (cnx_ptr, nullptr);
	const auto list = dsp.get_macro_connections_to (30);
	ASSERT_EQ (list.size (), 1u);
	EXPECT_EQ (list[0].amount, -0.5);
	EXPECT_EQ (list[0].curve.curve, 3);
	EXPECT_EQ (list[0].curve.val_max, 0.9);
	EXPECT_EQ (dsp.count_macro_connections_to (30), 1);
	EXPECT_EQ (dsp.get_macro_connections_from (610).size (), 1u);
	EXPECT_TRUE (dsp.use_engine ().use_macro_set ().empty ()); // not drained yet
}

TEST (Connection, The257thLiveConnectionRefillsThePool)
{
	TestDsp dsp;
	auto &store = dsp.use_modulation_store ();
	// The pool starts with 256 records; taking the 257th makes it create another 256, giving 512,
	// of which 512 - 257 = 255 stay free.
	EXPECT_EQ (store.get_nbr_created (), 256);
	int n = 0;
	// Each step uses a fresh destination from _mod_beg upward, so every call takes a new record
	// instead of updating an existing one.
	for (int dst = ParamIds::_mod_beg; n < 257; ++dst)
	{
		dsp.set_modulation_connection (mod_src (0), dst, 0.5);
		++n;
		EXPECT_EQ (store.get_nbr_created (), (n <= 256) ? 256 : 512);
	}
	EXPECT_EQ (store.get_nbr_free (), 512 - 257);
	dsp.drain_modulation_queue ();
	EXPECT_EQ (dsp.use_engine ().use_modulation_set ().size (), 257);
}

TEST (Connection, DoubleDisconnectionReturnsTheRecordOnce)
{
	TestDsp dsp;
	dsp.set_modulation_connection (mod_src (1), 4, 0.5);
	dsp.set_macro_connection (613, 4, 0.5, WavePath{});
	ModulationConnection &mod_cnx = *dsp.find_modulation_connection (mod_src (1), 4);
	MacroConnection &macro_cnx = *dsp.find_macro_connection (613, 4);
	const int mod_free = dsp.use_modulation_store ().get_nbr_free ();
	const int macro_free = dsp.use_macro_store ().get_nbr_free ();

	// Each pair is disconnected twice, but each pool must grow by exactly one.
	dsp.disconnect_modulation (mod_cnx);
	dsp.disconnect_modulation (mod_cnx);
	// Updating a record already handed back neither revives the pair nor takes the record out of
	// the pool again.
	dsp.update_modulation_connection (mod_cnx, 0.5); // a stale record stays free
	dsp.disconnect_macro (macro_cnx);
	dsp.disconnect_macro (macro_cnx);
	EXPECT_EQ (dsp.use_modulation_store ().get_nbr_free (), mod_free + 1);
	EXPECT_EQ (dsp.use_macro_store ().get_nbr_free (), macro_free + 1);
	EXPECT_TRUE (dsp.use_modulation_connection_set ().empty ());

	// Every record is handed out once.
	dsp.set_modulation_connection (mod_src (1), 5, 0.5);
	dsp.set_modulation_connection (mod_src (1), 6, 0.5);
	EXPECT_NE (dsp.find_modulation_connection (mod_src (1), 5), dsp.find_modulation_connection (mod_src (1), 6));
}

TEST (Connection, InvalidSourcesDestinationsAndAmountsAreRefused)
{
	TestDsp dsp;
	// Refused sources are 16 and macro 607. Refused destinations are 11 and 619, and NaN amounts
	// are refused. For macros, source 608, destination 12, curve type 5 and a NaN curve bound are
	// refused.
	dsp.set_modulation_connection (16, 4, 0.5);  // not a modulator output
	dsp.set_modulation_connection (607, 4, 0.5); // a macro
	dsp.set_modulation_connection (mod_src (0), 11, 0.5);
	dsp.set_modulation_connection (mod_src (0), 619, 0.5);
	dsp.set_modulation_connection (mod_src (0), 4, std::nan (""));
	dsp.set_macro_connection (608, 4, 0.5, WavePath{});
	dsp.set_macro_connection (607, 12, 0.5, WavePath{});
	dsp.set_macro_connection (607, 4, 0.5, WavePath{ 5, 0, 1 });
	dsp.set_macro_connection (607, 4, 0.5, WavePath{ 0, 0, std::nan ("") });
	EXPECT_TRUE (dsp.use_modulation_connection_set ().empty ());
	EXPECT_TRUE (dsp.use_macro_connection_set ().empty ());
	// Nothing refused reaches the queue.
	EXPECT_EQ (dsp.use_modulation_store ().drain ([] (const ModulationChange &) {}), 0);
}

TEST (Connection, ClearThenLoadLeavesExactlyTheNewConnections)
{
	TestDsp dsp;
	for (int dst = 0; dst < 5; ++dst)
	{
		dsp.set_macro_connection (607, dst, 0.5, WavePath{});
	}
	dsp.drain_macro_queue ();
	// Clearing after the five connections have reached the engine; after the next drain the engine
	// must hold only the three made afterwards.
	dsp.clear_macro_connections ();
	dsp.set_macro_connection (610, 20, 0.5, WavePath{});
	dsp.set_macro_connection (613, 21, 0.5, WavePath{});
	dsp.set_macro_connection (616, 4, 0.5, WavePath{});
	EXPECT_EQ (dsp.use_macro_connection_set ().size (), 3u);
	dsp.drain_macro_queue ();
	EXPECT_EQ (dsp.use_engine ().use_macro_set ().size (), 3);
}

TEST (Connection, RemovingAConnectionRepostsItsDestinationWithoutIt)
{
	TestDsp dsp;
	prepare_engine (dsp);
	dsp.set_modulation_connection (mod_src (0), 4, 1.0);
	ASSERT_TRUE (render_finite (dsp, 2));

	// Amount 0 removes the only connection on destination 4. The drain, tick and macro pass must
	// then post that destination again, and the last event must carry its base value of 1000,
	// normalised.
	dsp.set_modulation_connection (mod_src (0), 4, 0.0);
	dsp.drain_modulation_queue ();
	dsp.tick_values ();
	dsp.apply_macros ();
	// The cutoff's base value goes to the filter again.
	const auto evt_list = list_events (dsp.use_engine ().use_router ().use_dsp_list ());
	ASSERT_FALSE (evt_list.empty ());
	EXPECT_EQ (evt_list.back ().index, 4);
	EXPECT_FLOAT_EQ (evt_list.back ().val, float (dsp.use_engine ().find_desc (4)->conv_nat_to_nrm (1000)));
}

// Two editing threads make, change and remove connections while the audio
// thread drains and renders: afterwards the engine holds exactly the live
// connections, each once, with the amounts asked for last.
TEST (ConnectionThreaded, EditsFromTwoThreadsWhileTheAudioThreadDrains)
{
	TestDsp dsp;
	prepare_engine (dsp);
	std::atomic<bool> stop_flag{ false };
	std::atomic<bool> finite_flag{ true };

	std::thread audio (
	    [&]
	    {
		    dsp.mark_audio_thread ();
		    while (! stop_flag.load ())
		    {
			    // Once a render reports non-finite output the flag stays false, and the && skips
			    // rendering for the rest of the loop.
			    finite_flag = finite_flag && render_finite (dsp, 1);
		    }
	    });

	auto edit = [&dsp] (int m)
	{
		for (int round = 0; round < 20; ++round)
		{
			for (int dst = ParamIds::_mod_beg; dst < ParamIds::_mod_beg + 60; ++dst)
			{
				// Every third destination is removed in every round. Of any 60 consecutive ids
				// exactly 20 are divisible by 3, leaving 40 live pairs per modulator. The last
				// round, 19, gives 0.01 * 20 = 0.2.
				const double a = (dst % 3 == 0) ? 0.0 : 0.01 * double (round + 1);
				dsp.set_modulation_connection (mod_src (m), dst, a);
				// The macro source belongs to the same m, so both threads touch the same 60
				// destinations through different sources, and round % 5 cycles the curve type
				// through 0 to 4.
				dsp.set_macro_connection (ParamIds::macro_val_id (m), dst, a, WavePath{ round % 5, 0, 1 });
				dsp.set_param_silently (dst, 0.5);
			}
		}
	};
	std::thread editor_a (edit, 0);
	std::thread editor_b (edit, 1);
	editor_a.join ();
	editor_b.join ();
	stop_flag = true;
	audio.join ();
	// The audio thread has stopped, so the test thread drains what it left behind before
	// comparing.
	dsp.drain_modulation_queue ();
	dsp.drain_macro_queue ();

	EXPECT_TRUE (finite_flag.load ());
	const auto live = live_mods (dsp);
	// 2 modulators × 40 live destinations.
	EXPECT_EQ (live.size (), 2u * 40u);
	EXPECT_EQ (engine_mods (dsp), live);
	for (const auto &node : live)
	{
		EXPECT_EQ (node.second, 0.2);
	}
	EXPECT_EQ (dsp.use_engine ().use_macro_set ().size (), 2 * 40);
	EXPECT_EQ (dsp.use_macro_connection_set ().size (), 2u * 40u);
}
