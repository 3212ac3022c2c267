/*
 * Checks how PluginModule records parameters and takes connection changes. A repeated id keeps its
 * first description while the value map follows the newest value. Modulation changes are entered,
 * refreshed or removed by comparing their amount with a threshold, and macro changes are handled
 * by their record. Connections between ids that are not registered as a fitting source and
 * destination are refused, and the modulation set stops at its capacity instead of growing.
 */
#include "RoutingFixture.h"

#include "engine/connect/ConnectionChange.h"

TEST (PluginModuleRegistry, AddParamKeepsTheFirstRecordAndPointsToTheNewestValue)
{
	LinearDesc desc_a{ 0, 1 };
	LinearDesc desc_b{ 0, 10 };
	PluginModule reg;

	cr::Value &first = reg.add_param (7, { 7, 0.25, &desc_a });
	EXPECT_EQ (first.get_val (), 0.25);
	// The second add keeps 0.25 rather than 5, and the param map keeps desc_a, so the first record
	// wins; only the value map moves to the new Value.
	cr::Value &second = reg.add_param (7, { 7, 5, &desc_b });
	EXPECT_NE (&first, &second);
	EXPECT_EQ (second.get_val (), 0.25);
	EXPECT_EQ (reg.use_param_map ().at (7).desc_ptr, &desc_a);
	EXPECT_EQ (reg.use_value_map ().at (7), &second);
	EXPECT_EQ (reg.find_value (7), &second);
	EXPECT_EQ (reg.find_desc (7), &desc_a);
	// add_param alone leaves id 7 out of the modulatable lookup.
	EXPECT_EQ (reg.find_modulatable_value (7), nullptr);

	cr::Value &mod = reg.add_modulatable_param (3, { 3, 0.5, &desc_a });
	EXPECT_EQ (reg.find_modulatable_value (3), &mod);
	// A modulatable value's output 1 feeds the modulation output map and output 2 the macro sum
	// map.
	EXPECT_EQ (reg.use_mod_output_map ().at (3), mod.get_output (1));
	EXPECT_EQ (reg.use_macro_sum_output_map ().at (3), mod.get_output (2));

	EXPECT_EQ (reg.find_value (-1), nullptr);
	EXPECT_EQ (reg.find_value (10000), nullptr);
	// Id 3 is modulatable, but no monitor was added for it.
	EXPECT_EQ (reg.find_monitor_output (3), nullptr);
}

using ConnectionHandOver = RoutingFixture;

TEST_F (ConnectionHandOver, ModulationChangesFollowTheDrainRules)
{
	const double thr = ModulationChange::_amount_threshold;
	ModulationConnection rec;

	// An amount of 0 or below the threshold creates nothing.
	_reg.apply_modulation_change ({ &rec, 15, 4, 0.0 });
	_reg.apply_modulation_change ({ &rec, 15, 4, 1e-8 });
	EXPECT_TRUE (_reg.use_modulation_set ().empty ());

	// Exactly the threshold creates it, and a later amount refreshes it.
	_reg.apply_modulation_change ({ &rec, 15, 4, thr });
	ASSERT_EQ (_reg.use_modulation_set ().size (), 1);
	// A negative amount of -0.5 still keeps the entry and overwrites its amount.
	_reg.apply_modulation_change ({ &rec, 15, 4, -0.5 });
	ASSERT_EQ (_reg.use_modulation_set ().size (), 1);
	EXPECT_EQ (_reg.use_modulation_set ().begin ()->amount, -0.5);
	// The lookup matches on the pair 15 to 4; the amount of 0 in the query does not stop the
	// match.
	EXPECT_TRUE (_reg.has_mod_cnx ({ 15, 4, 0 }));
	// 89 is a fixture source (15 + 74), but it has no connection to 4.
	EXPECT_FALSE (_reg.has_mod_cnx ({ 89, 4, 0 }));

	// Another record for the same pair is not entered twice.
	ModulationConnection other;
	_reg.apply_modulation_change ({ &other, 15, 4, 0.7 });
	EXPECT_EQ (_reg.use_modulation_set ().size (), 1);

	// Below the threshold removes it.
	_reg.apply_modulation_change ({ &rec, 15, 4, 1e-8 });
	EXPECT_TRUE (_reg.use_modulation_set ().empty ());
	EXPECT_FALSE (_reg.has_mod_cnx ({ 15, 4, 0 }));

	// The engine copies what was handed over and never reads the record.
	rec.src_id = 163;
	rec.amount = 0.25;
	_reg.apply_modulation_change ({ &rec, 15, 4, 0.5 });
	EXPECT_EQ (_reg.use_modulation_set ().begin ()->src_id, 15);
	EXPECT_EQ (_reg.use_modulation_set ().begin ()->amount, 0.5);
}

TEST_F (ConnectionHandOver, MacroChangesEnterRefreshAndRemoveByRecord)
{
	MacroConnection rec;
	_reg.apply_macro_change ({ &rec, 607, 20, 0.5, { WavePath::Curve_SQUARE, 0.1, 0.9 } });
	ASSERT_EQ (_reg.use_macro_set ().size (), 1);
	EXPECT_EQ (_reg.use_macro_set ().begin ()->curve.curve, WavePath::Curve_SQUARE);

	_reg.apply_macro_change ({ &rec, 607, 20, -1, { WavePath::Curve_CUBIC, 0, 1 } });
	ASSERT_EQ (_reg.use_macro_set ().size (), 1);
	EXPECT_EQ (_reg.use_macro_set ().begin ()->amount, -1);
	EXPECT_EQ (_reg.use_macro_set ().begin ()->curve.curve, WavePath::Curve_CUBIC);

	// An amount of 0 removes the macro entry.
	_reg.apply_macro_change ({ &rec, 607, 20, 0, {} });
	EXPECT_TRUE (_reg.use_macro_set ().empty ());
	// Removing a record that is not held changes nothing.
	_reg.apply_macro_change ({ &rec, 607, 20, 0, {} });
	EXPECT_TRUE (_reg.use_macro_set ().empty ());
}

TEST_F (ConnectionHandOver, ConnectionsBetweenUnregisteredIdsAreRefused)
{
	// The fixture's sources are 15, 89 and 163, and its registered ids end at 610, so 16, 700 and
	// -1 are not valid endpoints here.
	ModulationConnection mod_arr[] = {
		{ 16, 4, 1 },   // not a modulation source
		{ 15, 11, 1 },  // not registered
		{ 15, 607, 1 }, // registered, not modulatable
		{ 15, 700, 1 }, { -1, 4, 1 },
	};
	for (auto &c : mod_arr)
	{
		EXPECT_FALSE (_reg.add_modulation_connection (&c)) << c.src_id << " " << c.dst_id;
	}
	MacroConnection macro;
	// Only 607 and 610 are registered as macros in the fixture.
	macro.src_id = 608; // a curve type, not a macro value
	macro.dst_id = 4;
	macro.amount = 1;
	EXPECT_FALSE (_reg.add_macro_connection (&macro));
	EXPECT_TRUE (_reg.use_modulation_set ().empty ());
	EXPECT_TRUE (_reg.use_macro_set ().empty ());
}

TEST_F (ConnectionHandOver, SetsHoldEveryPairWithoutGrowing)
{
	const int cap = _reg.use_modulation_set ().get_capacity ();
	ASSERT_GE (cap, 8 * 603);
	std::vector<ModulationConnection> rec_arr (cap + 1);
	for (int k = 0; k < cap + 1; ++k)
	{
		rec_arr[k] = { 15, 4, 1 };
		const bool ok = _reg.add_modulation_connection (&rec_arr[k]);
		// Every record holds the same pair but sits at its own address, so the first cap records
		// are entered and the one after fails.
		EXPECT_EQ (ok, k < cap);
	}
	EXPECT_EQ (_reg.use_modulation_set ().size (), cap);
	EXPECT_EQ (_reg.use_modulation_set ().get_capacity (), cap);
	for (auto it = _reg.use_modulation_set ().begin () + 1; it != _reg.use_modulation_set ().end (); ++it)
	{
		// Records lie in one vector, so entries kept in pointer order appear with strictly rising
		// cnx_ptr.
		EXPECT_LT (it[-1].cnx_ptr, it->cnx_ptr);
	}
}
