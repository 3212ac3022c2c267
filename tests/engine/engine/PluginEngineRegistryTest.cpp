/*
 * Checks that a default PluginEngine registers every entry of the ParamTable with its range, name
 * and default, and marks which ids connections may target. It also checks that the engine
 * publishes each modulator's outputs and each macro's value output under the ids that connections
 * and monitors look up.
 */
#include "engine/PluginEngine.h"
#include "engine/desc/ParamIds.h"
#include "engine/desc/ParamTable.h"
#include "engine/graph/Value.h"

#include <gtest/gtest.h>

#include <cmath>

TEST (PluginEngineRegistry, RegistersEveryParameterWithItsDefault)
{
	const PluginEngine engine;
	const auto &value_map = engine.use_value_map ();
	const auto &mod_map = engine.use_modulatable_value_map ();
	// 614 values in all, and 603 of them are modulatable. Each modulatable id also gets a
	// modulation output and a macro-sum output.
	EXPECT_EQ (int (value_map.size ()), 614);
	EXPECT_EQ (int (engine.use_param_map ().size ()), 614);
	EXPECT_EQ (int (mod_map.size ()), 603);
	EXPECT_EQ (int (engine.use_mod_output_map ().size ()), 603);
	EXPECT_EQ (int (engine.use_macro_sum_output_map ().size ()), 603);
	// These ids lie in gaps of the id space and must stay unregistered.
	for (int id : { 11, 14, 609, 612, 615, 618 })
	{
		EXPECT_EQ (value_map.count (id), 0u) << id;
	}

	// The parameter table is the reference: ids, descriptions' ranges,
	// defaults and which ids connections may target.
	const ParamTable table;
	ASSERT_EQ (table.get_nbr_entries (), 614);
	for (int pos = 0; pos < table.get_nbr_entries (); ++pos)
	{
		const ParamTable::Entry &ref = table.use_entry (pos);
		const auto it = engine.use_param_map ().find (ref.id);
		ASSERT_NE (it, engine.use_param_map ().end ()) << ref.id;
		const ParamRecord &rec = it->second;
		ASSERT_NE (rec.desc_ptr, nullptr) << ref.id;
		EXPECT_EQ (rec.desc_ptr->get_nat_min (), ref.desc_ptr->get_nat_min ()) << ref.id;
		EXPECT_EQ (rec.desc_ptr->get_nat_max (), ref.desc_ptr->get_nat_max ()) << ref.id;
		EXPECT_EQ (rec.desc_ptr->get_name (), ref.desc_ptr->get_name ()) << ref.id;
		// The tolerance is relative to the default's size, with a floor of 1e-9 for defaults
		// smaller than 1.
		EXPECT_NEAR (rec.def_val, ref.def, 1e-9 * std::max (1.0, std::fabs (ref.def))) << ref.id;
		// The live value must start at exactly the recorded default.
		EXPECT_EQ (value_map.at (ref.id)->get_val (), rec.def_val) << ref.id;
		// Only entries whose mod_flag is set appear in the modulatable map.
		EXPECT_EQ (mod_map.count (ref.id), ref.mod_flag ? 1u : 0u) << ref.id;
	}
}

TEST (PluginEngineRegistry, PublishesTheModulatorAndMacroOutputs)
{
	PluginEngine engine;
	const auto &src_map = engine.use_mod_source_map ();
	const auto &mon_map = engine.use_monitor_map ();
	const auto &macro_map = engine.use_macro_output_map ();
	ASSERT_EQ (engine.get_nbr_modulators (), 8);
	EXPECT_EQ (src_map.size (), 8u);
	// Sixteen monitors: two outputs for each of the eight modulators.
	EXPECT_EQ (mon_map.size (), 16u);
	for (int m = 0; m < 8; ++m)
	{
		const int id = ParamIds::mod_id (m, 0);
		ASSERT_EQ (src_map.count (id), 1u) << m;
		// Output 0 of each modulator is both its modulation source and its first monitor.
		EXPECT_EQ (src_map.at (id), engine.use_modulator (m).get_output (0));
		EXPECT_EQ (engine.find_monitor_output (id), engine.use_modulator (m).get_output (0));
		// Output 1 is monitored at the source id plus 15.
		EXPECT_EQ (engine.find_monitor_output (id + 15), engine.use_modulator (m).get_output (1));
	}
	// Id 16 has no monitor, so the lookup gives null.
	EXPECT_EQ (engine.find_monitor_output (16), nullptr);
	ASSERT_EQ (macro_map.size (), 4u);
	for (int k = 0; k < 4; ++k)
	{
		const int id = ParamIds::macro_val_id (k);
		// Each macro publishes output 0 of its own value, so macro connections read what the host
		// sets on that value.
		EXPECT_EQ (macro_map.at (id), engine.use_value_map ().at (id)->get_output (0));
	}
}
