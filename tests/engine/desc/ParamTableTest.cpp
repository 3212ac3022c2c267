/*
 * Checks the parameter table and id layout against fixed expectations. A table of representative
 * rows pins names, units, ranges, defaults, categories and flags for the DSP and event-generator
 * parameters, the first and last modulators, and the engine-owned macros and tempo. The other
 * tests check that the registered ids are exactly the expected layout with its gaps, that the
 * normalised mappings hit known points and print known strings, that each module description
 * reports its identity and sizes, and that owners and companion ids follow the table. Each test
 * builds its own ParamTable.
 */
#include "engine/desc/ParamTable.h"
#include "engine/desc/CindraveDesc.h"
#include "engine/desc/EventGeneratorDesc.h"
#include "engine/desc/LfoModuleDesc.h"
#include "engine/desc/ParamIds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

namespace
{

// Formats a natural value with the description's own converter into a buffer of the interface's
// maximum string length, with 0 as the third argument.
std::string to_str (const ParamDescInterface &desc, double nat)
{
	char txt[ParamDescInterface::_max_str_len];
	desc.conv_nat_to_str (txt, nat, 0);
	return txt;
}

// One expected entry: name is the full newline-separated name from get_name (0), and name_15 the
// result of get_name (15), the longest variant of at most 15 characters; "Gain Dry amount" has
// exactly 15 and is kept, while "Gain input amount" has 17 and gives "IN".
struct Row
{
	int id;
	const char *name;
	const char *name_15;
	const char *unit;
	double val_min;
	double val_max;
	double def;
	bool discrete;
	int categ;
	int flags;
};

constexpr int C1 = ParamDescInterface::Categ_TIME_S;
constexpr int C3 = ParamDescInterface::Categ_FREQ_HZ;
constexpr int C4 = ParamDescInterface::Categ_TIME_BEATS;
constexpr int F4 = ParamDescInterface::Flags_NO_RESTORE;
constexpr int F8 = ParamDescInterface::Flags_HOST_STATE;

// Ids 11 and 14 have no entry; modulator m's ids start at 15 + 74 m, so modulator 8 (m = 7) starts
// at 15 + 518 = 533.
const Row _row_arr[] = {
	{ 0, "Gain input amount\nIN", "IN", "dB", 0, 4, 1, false, 0, F8 },
	{ 1, "Gain Dry amount\nDRY", "Gain Dry amount", "dB", 0, 4, 1, false, 0, F8 },
	{ 2, "Gain output amount\nOUT", "OUT", "dB", 0, 4, 1, false, 0, F8 },
	{ 3, "Band Delay Time\nBand Delay", "Band Delay Time", "ms", -50, 50, 0, false, 0, 0 },
	{ 4, "Cutoff Frequency\nCutoff", "Cutoff", "Hz", 40, 10240, 1000, false, C3, 0 },
	{ 5, "Distortion Gain\nDisto", "Distortion Gain", "dB", 1, 10, 1, false, 0, 0 },
	{ 6, "Dist Routing\nRouting", "Dist Routing", "", 0, 1, 1, true, 0, 0 },
	{ 7, "Tone", "Tone", "%", 0, 1, 0.5, false, 0, 0 },
	{ 8, "Band Spacing Amount\nBand Width", "Band Width", "", 1, 5, 2, false, 0, 0 },
	{ 9, "Number of Bands\nBand Count", "Number of Bands", "", 1, 16, 1, true, 0, 0 },
	{ 10, "Filter Resonance\nReso", "Reso", "dB", 1, 100, 1, false, 0, 0 },
	{ 12, "Adsr Envelope Follower Sensitivty\nADSR Sens.", "ADSR Sens.", "dB", 1, 64, 8, false, 0, F8 },
	{ 13, "Adsr Envelope Follower Density\nADSR Dens.", "ADSR Dens.", "%", 0, 1, 0.5, false, 0, F8 },

	// Modulator 1 (m = 0).
	{ 15, "Modulation 1 Gain\nGain", "Gain", "%", 0, 1, 1, false, 0, 0 },
	{ 16, "Mod 1 Period \nPeriod", "Mod 1 Period ", "ms", 0.01, 100, 1, false, C1, 0 },
	{ 17, "Mod 1 Period\nPeriod", "Mod 1 Period", "beat", 0.015625, 256, 14, false, C4, 0 },
	{ 18, "Switch\nMod 1 tempo swt\nMod 1 tempo Switch", "Mod 1 tempo swt", "", 0, 1, 1, true, 0, 0 },
	{ 19, "UNUSED", "UNUSED", "", 20, 300, 120, false, 0, F4 },
	{ 20, "Waveform\nMod 1 Waveform", "Mod 1 Waveform", "", 0, 12, 0, true, 0, 0 },
	{ 30, "Modulation 1 Phase offset\nPhase", "Phase", "deg", 0, 1, 0, false, 0, 0 },
	{ 31, "Mod 1 NS\nMod 1 num steps\nNumber Steps", "Mod 1 num steps", "", 2, 32, 2, true, 0, 0 },
	{ 32, "Modulation 1 Gain\nGain", "Gain", "%", 0, 1, 1, false, 0, 0 },
	{ 34, "Mod 1 Attack time\nAttack\nAtk T\nAtkT\nAT", "Attack", "ms", 0, 5, 0.01, false, C1, 0 },
	{ 36, "Switch\nMod 1 Attack swt\nAttack 1 tempo Switch", "Switch", "", 0, 1, 1, true, 0, 0 },
	{ 47, "Modulation 1 Gain\nGain", "Gain", "%", 0, 4, 1, false, 0, 0 },
	{ 57, "Mod 1 S 00\nMod 1 step 00\nMod 1 Sequencer step 00", "Mod 1 step 00", "", -1, 1, 0, false, 0, 0 },
	{ 88, "Mod 1 S 31\nMod 1 step 31\nMod 1 Sequencer step 31", "Mod 1 step 31", "", -1, 1, 0, false, 0, 0 },

	// Modulator 8 (m = 7): ids 533 + k.
	{ 533, "Modulation 8 Gain\nGain", "Gain", "%", 0, 1, 1, false, 0, 0 },
	{ 534, "Mod 8 Period \nPeriod", "Mod 8 Period ", "ms", 0.01, 100, 1, false, C1, 0 },
	{ 535, "Mod 8 Period\nPeriod", "Mod 8 Period", "beat", 0.015625, 256, 14, false, C4, 0 },
	{ 536, "Switch\nMod 8 tempo swt\nMod 8 tempo Switch", "Mod 8 tempo swt", "", 0, 1, 1, true, 0, 0 },
	{ 537, "UNUSED", "UNUSED", "", 20, 300, 120, false, 0, F4 },
	{ 538, "Waveform\nMod 8 Waveform", "Mod 8 Waveform", "", 0, 12, 0, true, 0, 0 },
	{ 548, "Modulation 8 Phase offset\nPhase", "Phase", "deg", 0, 1, 0, false, 0, 0 },
	{ 549, "Mod 8 NS\nMod 8 num steps\nNumber Steps", "Mod 8 num steps", "", 2, 32, 2, true, 0, 0 },
	{ 550, "Modulation 8 Gain\nGain", "Gain", "%", 0, 1, 1, false, 0, 0 },
	{ 552, "Mod 8 Attack time\nAttack\nAtk T\nAtkT\nAT", "Attack", "ms", 0, 5, 0.01, false, C1, 0 },
	{ 554, "Switch\nMod 8 Attack swt\nAttack 8 tempo Switch", "Switch", "", 0, 1, 1, true, 0, 0 },
	{ 565, "Modulation 8 Gain\nGain", "Gain", "%", 0, 4, 1, false, 0, 0 },
	{ 575, "Mod 8 S 00\nMod 8 step 00\nMod 8 Sequencer step 00", "Mod 8 step 00", "", -1, 1, 0, false, 0, 0 },
	{ 606, "Mod 8 S 31\nMod 8 step 31\nMod 8 Sequencer step 31", "Mod 8 step 31", "", -1, 1, 0, false, 0, 0 },

	// Engine-owned.
	{ 607, "Macro 1", "Macro 1", "%", 0, 1, 0, false, 0, 0 },
	{ 608, "Macro Curve\nMacro 1 Curve", "Macro 1 Curve", "", 0, 4, 0, true, 0, 0 },
	{ 610, "Macro 2", "Macro 2", "%", 0, 1, 0, false, 0, 0 },
	{ 611, "Macro Curve\nMacro 2 Curve", "Macro 2 Curve", "", 0, 4, 0, true, 0, 0 },
	{ 613, "Macro 3", "Macro 3", "%", 0, 1, 0, false, 0, 0 },
	{ 614, "Macro Curve\nMacro 3 Curve", "Macro 3 Curve", "", 0, 4, 0, true, 0, 0 },
	{ 616, "Macro 4", "Macro 4", "%", 0, 1, 0, false, 0, 0 },
	{ 617, "Macro Curve\nMacro 4 Curve", "Macro 4 Curve", "", 0, 4, 0, true, 0, 0 },
	{ 619, "Beat per minute\nBPM", "Beat per minute", "BPM", 20, 300, 120, false, 0, 0 },
};

} // namespace

TEST (ParamTable, RepresentativeIdsMatchTheParameterTable)
{
	const ParamTable table;
	for (const Row &r : _row_arr)
	{
		// Tags every failure in this loop with the row's id.
		SCOPED_TRACE (r.id);
		const ParamTable::Entry *e = table.find (r.id);
		ASSERT_NE (e, nullptr);
		const ParamDescInterface &d = *e->desc_ptr;
		EXPECT_EQ (d.get_name (0), r.name);
		EXPECT_EQ (d.get_name (15), r.name_15);
		EXPECT_EQ (d.get_unit (0), r.unit);
		EXPECT_DOUBLE_EQ (d.get_nat_min (), r.val_min);
		EXPECT_DOUBLE_EQ (d.get_nat_max (), r.val_max);
		EXPECT_DOUBLE_EQ (e->def, r.def);
		EXPECT_EQ (d.is_discrete (), r.discrete);
		EXPECT_EQ (d.get_categ (), r.categ);
		EXPECT_EQ (d.get_flags (), r.flags);
		// A default survives the trip through the normalised form.
		EXPECT_NEAR (d.conv_nrm_to_nat (d.conv_nat_to_nrm (r.def)), r.def, 1e-9 * (1 + std::abs (r.def)));
	}
}

TEST (ParamTable, RegisteredIdsAreExactlyTheLayout)
{
	const ParamTable table;
	// 614 = 11 DSP ids (0 ... 10) + 2 event-generator ids (12, 13) + 8 x 74 = 592 modulator ids
	// (15 ... 606) + 9 engine ids (four macro values, four curves, tempo).
	ASSERT_EQ (table.get_nbr_entries (), 614);
	ASSERT_EQ (ParamIds::_nbr_registered, 614);
	// The holes: 11 and 14 between groups, 609, 612, 615 and 618 after each macro pair, and the
	// ids just below and above the range.
	for (int id : { 11, 14, 609, 612, 615, 618, -1, 620 })
	{
		EXPECT_EQ (table.find (id), nullptr) << id;
		EXPECT_FALSE (ParamIds::is_registered (id)) << id;
	}
	int prev = -1;
	int nbr_mod = 0;
	// Entries must come in strictly rising id order and be modulatable exactly for ids 0 ... 10
	// and 15 ... 606, which gives the 11 + 592 count checked after the loop.
	for (int pos = 0; pos < table.get_nbr_entries (); ++pos)
	{
		const auto &e = table.use_entry (pos);
		EXPECT_GT (e.id, prev);
		EXPECT_TRUE (ParamIds::is_registered (e.id)) << e.id;
		EXPECT_EQ (e.mod_flag, ParamIds::is_modulatable (e.id)) << e.id;
		EXPECT_EQ (e.mod_flag, (e.id <= 10 || (e.id >= 15 && e.id <= 606))) << e.id;
		nbr_mod += e.mod_flag ? 1 : 0;
		prev = e.id;
	}
	EXPECT_EQ (nbr_mod, 11 + 592);
	// Offset 73 of modulator 7 is 533 + 73 = 606, the last modulator id.
	EXPECT_EQ (ParamIds::mod_id (7, 73), 606);
	EXPECT_EQ (ParamIds::macro_val_id (0), 607);
	EXPECT_EQ (ParamIds::macro_curve_id (1), 611);
	// get_name (n) keeps the longest variant that fits: 11 and 12 characters give "Macro Curve",
	// 13 gives "Macro 2 Curve".
	EXPECT_EQ (table.find (611)->desc_ptr->get_name (11), "Macro Curve");
	EXPECT_EQ (table.find (611)->desc_ptr->get_name (12), "Macro Curve");
	EXPECT_EQ (table.find (611)->desc_ptr->get_name (13), "Macro 2 Curve");
	EXPECT_EQ (table.find (15)->desc_ptr->get_name (10), "Gain");
	// Tempo, id 619, has an engine description; modulator id 15 has none.
	EXPECT_NE (table.get_engine_desc (619), nullptr);
	EXPECT_EQ (table.get_engine_desc (15), nullptr);
}

TEST (ParamTable, EveryStepNameAndSwitch)
{
	const ParamTable table;
	for (int m = 0; m < 8; ++m)
	{
		for (int j = 0; j < 32; ++j)
		{
			char expected[128];
			std::snprintf (expected, sizeof (expected), "Mod %d S %02d\nMod %d step %02d\nMod %d Sequencer step %02d",
			               m + 1, j, m + 1, j, m + 1, j);
			// Step j is modulator offset 42 + j, so modulator 1's steps 00 and 31 are ids 57 and
			// 88, matching the rows.
			EXPECT_EQ (table.find (ParamIds::mod_id (m, 42 + j))->desc_ptr->get_name (0), expected);
		}
		// Time/Tempo switches, waveform, sign and polarity are discrete.
		for (int k : { 3, 5, 11, 12, 21, 24, 27, 31, 35, 38, 41 })
		{
			const ParamDescInterface &d = *table.find (ParamIds::mod_id (m, k))->desc_ptr;
			EXPECT_TRUE (d.is_discrete ()) << k;
		}
		// Offsets 5, 11 and 12 are discrete but print other names for 1, so only the switch
		// offsets are checked for "Tempo"; offset 3 is id 18 for modulator 1.
		for (int k : { 3, 21, 24, 27, 31, 35, 38, 41 })
		{
			EXPECT_EQ (to_str (*table.find (ParamIds::mod_id (m, k))->desc_ptr, 1), "Tempo");
		}
	}
	EXPECT_FALSE (table.find (619)->desc_ptr->is_discrete ());
}

TEST (ParamTable, PiecewisePointsAndDisplays)
{
	const ParamTable table;
	struct Pt
	{
		int id;
		double nrm;
		double nat;
		double tol;
	};
	// Each point checks the normalised-to-natural value within tol and the round trip back within
	// 1e-12. For the gains, 0.125 gives 1/32 and every further eighth doubles it: 0.75 gives 1,
	// 0.875 gives 2, 1 gives 4.
	const Pt pt_arr[] = {
		// Cutoff: 40 * 256 ^ (i / 5), straight between.
		{ 4, 0, 40, 1e-9 },
		{ 4, 0.2, 121.3, 0.05 },
		{ 4, 0.4, 367.6, 0.05 },
		{ 4, 0.6, 1114.3, 0.05 },
		{ 4, 0.8, 3377.9, 0.05 },
		{ 4, 1, 10240, 1e-9 },
		{ 4, 0.1, (40 + 121.2573) / 2, 0.01 },
		// Gains 0 ... 4: linear to 1/32 over the first eighth, then doubling.
		{ 0, 0.0625, 0.015625, 1e-12 },
		{ 0, 0.125, 0.03125, 1e-12 },
		{ 1, 0.75, 1, 1e-12 },
		{ 2, 0.875, 2, 1e-12 },
		{ 2, 1, 4, 1e-12 },
		// Distortion 1 ... 10, resonance 1 ... 100, sensitivity 1 ... 64.
		{ 5, 0.5, std::sqrt (10.0), 1e-9 },
		{ 10, 0.5, 10, 1e-9 },
		{ 10, 0.25, std::sqrt (10.0), 1e-9 },
		{ 12, 0.5, 8, 1e-9 },
		{ 12, 1, 64, 1e-9 },
		// Modulator times 0 ... 5 s and 0 ... 8 beats (5 segments, base 2).
		{ 34, 0.2, 0.3125, 1e-12 },
		{ 34, 0.8, 2.5, 1e-12 },
		{ 34, 0.1, 0.15625, 1e-12 },
		{ 35, 0.2, 0.5, 1e-12 },
		{ 35, 0.4, 1, 1e-12 },
		{ 35, 0.6, 2, 1e-12 },
		{ 35, 1, 8, 1e-12 },
		// Modulator period 0.01 ... 100 s and 1/64 ... 256 beats (logarithmic).
		{ 16, 0.5, 1, 1e-12 },
		{ 17, 0.5, 2, 1e-12 },
	};
	// A logarithmic range is at its geometric mean halfway: 1 s for id 16, 2 beats for id 17, and
	// 10 for resonance 1 ... 100. Id 34 doubles every fifth, 0.3125, 0.625, 1.25, 2.5, 5 s, and is
	// straight below 0.2, where 0.1 gives 0.15625.
	for (const Pt &p : pt_arr)
	{
		const ParamDescInterface &d = *table.find (p.id)->desc_ptr;
		EXPECT_NEAR (d.conv_nrm_to_nat (p.nrm), p.nat, p.tol) << p.id << " @ " << p.nrm;
		EXPECT_NEAR (d.conv_nat_to_nrm (d.conv_nrm_to_nat (p.nrm)), p.nrm, 1e-12) << p.id;
	}

	struct Txt
	{
		int id;
		double nat;
		const char *txt;
	};
	// Decibel displays follow 20 log10: gain 2 prints +6.0, resonance 100 prints +40.0,
	// sensitivity 8 prints +18.1 (18.06), and gain 0 prints "-oo"; phase 0.5 prints 180 degrees.
	const Txt txt_arr[] = {
		{ 0, 1, " +0.0" },        { 0, 2, " +6.0" },       { 0, 0, "-oo" },       { 10, 100, "+40.0" },
		{ 3, -6.25, " -6.2" },    { 4, 1000, " 1000" },    { 6, 0, "PRE" },       { 6, 1, "POST" },
		{ 7, 0.5, " 50.0" },      { 8, 2, " +2.0" },       { 9, 16, "16" },       { 12, 8, "+18.1" },
		{ 13, 0.5, " 50.0" },     { 16, 0.25, "  250.0" }, // seconds show in milliseconds
		{ 34, 0.25, "250.0" },    { 17, 1, "  1.0" },      // beats show in beats
		{ 35, 0.5, "  0.5" },     { 30, 0.5, "180" },      { 31, 16, "16" },      { 20, 12, "Env Follower" },
		{ 26, 0, "Normal" },      { 27, 1, "Unipolar" },   { 57, -0.5, " -0.5" }, { 607, 0.25, " 25.0" },
		{ 608, 3, "Square Inv" }, { 619, 120, "120.0" },
	};
	for (const Txt &t : txt_arr)
	{
		EXPECT_EQ (to_str (*table.find (t.id)->desc_ptr, t.nat), t.txt) << t.id;
	}

	// conv_str_to_nat accepts the display forms: a curve name, a beat count, and milliseconds for
	// a seconds parameter (250 gives 0.25 s).
	double v = -1;
	EXPECT_TRUE (table.find (608)->desc_ptr->conv_str_to_nat (v, "Square Inv"));
	EXPECT_EQ (v, 3);
	EXPECT_TRUE (table.find (17)->desc_ptr->conv_str_to_nat (v, "4"));
	EXPECT_EQ (v, 4);
	EXPECT_TRUE (table.find (16)->desc_ptr->conv_str_to_nat (v, "250"));
	EXPECT_DOUBLE_EQ (v, 0.25);
}

TEST (ModuleDesc, IdentityPinsAndSizes)
{
	struct Case
	{
		const PluginDescInterface *d;
		const char *id;
		const char *name;
		int i, o, s, nbr;
	};
	const CindraveDesc dsp;
	const EventGeneratorDesc evt;
	const LfoModuleDesc lfo;
	// 11 DSP parameters, 2 event-generator parameters, and 592 = 8 x 74 modulator parameters in
	// one shared description; each reports 0 parameters when asked with 1.
	const Case case_arr[] = {
		{ &dsp, "cdrv", "Cindrave\nCindr", 1, 1, 0, 11 },
		{ &evt, "cdrv_env", "Cindravel\nCindr", 1, 1, 1, 2 },
		{ &lfo, "lfo", "Lfo Desc", 1, 1, 1, 592 },
	};
	for (const Case &c : case_arr)
	{
		EXPECT_EQ (c.d->get_unique_id (), c.id);
		EXPECT_EQ (c.d->get_name (), c.name);
		int i = -1;
		int o = -1;
		int s = -1;
		c.d->get_nbr_io (i, o, s);
		EXPECT_EQ (i, c.i);
		EXPECT_EQ (o, c.o);
		EXPECT_EQ (s, c.s);
		EXPECT_TRUE (c.d->get_flag ());
		EXPECT_EQ (c.d->get_nbr_param (0), c.nbr);
		EXPECT_EQ (c.d->get_nbr_param (1), 0);
	}
	EXPECT_TRUE (dsp.use_desc_set ().is_complete ());
	EXPECT_TRUE (lfo.use_desc_set ().is_complete ());
	// Entry 74 m + k of the shared description is modulator m's entry k.
	EXPECT_EQ (lfo.use_param_desc (0, 74 * 3 + 5).get_name (0), "Waveform\nMod 4 Waveform");
}

TEST (ParamTable, OwnersAndCompanionsFollowTheTable)
{
	using ParamIds::Owner;
	const struct
	{
		int id;
		Owner owner;
	} owner_arr[] = {
		{ -1, Owner::NONE },    { 0, Owner::DSP },      { 10, Owner::DSP },     { 11, Owner::NONE },
		{ 12, Owner::EVTGEN },  { 13, Owner::EVTGEN },  { 14, Owner::NONE },    { 15, Owner::MOD },
		{ 606, Owner::MOD },    { 607, Owner::ENGINE }, { 608, Owner::ENGINE }, { 609, Owner::NONE },
		{ 616, Owner::ENGINE }, { 617, Owner::ENGINE }, { 618, Owner::NONE },   { 619, Owner::ENGINE },
		{ 620, Owner::NONE },
	};
	// Ownership follows the id ranges: DSP 0 ... 10, event generator 12 and 13, modulators 15 ...
	// 606, engine from 607, and the holes and both out-of-range ends have none.
	for (const auto &c : owner_arr)
	{
		EXPECT_EQ (ParamIds::owner_of (c.id), c.owner) << c.id;
	}
	// 14 counts as a host road though it has no owner; 15 + 74 x 7 = 533, modulator 8's first id,
	// is a mod source, and 16 is not.
	EXPECT_TRUE (ParamIds::is_host_road (14));
	EXPECT_FALSE (ParamIds::is_host_road (15));
	EXPECT_FALSE (ParamIds::is_host_road (-1));
	EXPECT_TRUE (ParamIds::is_mod_source (15 + 74 * 7));
	EXPECT_FALSE (ParamIds::is_mod_source (16));
	EXPECT_FALSE (ParamIds::is_macro_source (608));

	// Every beat value sits between its time in seconds and its switch.
	const ParamTable table;
	int nbr_beat = 0;
	for (int pos = 0; pos < table.get_nbr_entries (); ++pos)
	{
		const auto &e = table.use_entry (pos);
		if (e.desc_ptr->get_categ () != ParamDescInterface::Categ_TIME_BEATS)
		{
			continue;
		}
		++nbr_beat;
		// For modulator 1's beat period 17, the seconds id is 16, the switch 18 and the companion
		// 19; for the attack beat time 35 they are 34, 36 and 37.
		const int time_id = ParamIds::beat_time_id (e.id);
		const int switch_id = ParamIds::beat_switch_id (e.id);
		EXPECT_EQ (table.find (time_id)->desc_ptr->get_categ (), ParamDescInterface::Categ_TIME_S) << e.id;
		EXPECT_EQ (ParamIds::time_beat_id (time_id), e.id);
		EXPECT_EQ (ParamIds::time_switch_id (time_id), switch_id);
		EXPECT_EQ (to_str (*table.find (switch_id)->desc_ptr, 1), "Tempo") << e.id;
		EXPECT_EQ (ParamIds::beat_companion_id (e.id), switch_id + 1);
	}
	// Eight beat parameters per modulator, 64 across the eight modulators.
	EXPECT_EQ (nbr_beat, 8 * 8);
}
