#include "RoutingFixture.h"

#include "engine/connect/MacroConnection.h"
#include "engine/connect/ModulationConnection.h"

#include <limits>

using ParamRouterTest = RoutingFixture;

TEST_F (ParamRouterTest, PostingIgnoresIdsOutsideTheModuleAndClampsValues)
{
	for (int id : { -1, 11, 14, 607, 12 })
	{
		_router.post_dsp_param (id, 1);
	}
	for (int id : { -1, 11, 14, 15, 607 })
	{
		_router.post_evtgen_param (id, 1);
	}
	for (int id : { -1, 11, 14, 607, 619, 10 })
	{
		_router.post_modulator_param (id, 1);
	}
	EXPECT_EQ (_router.use_dsp_list ().get_nbr_evt (), 0);
	EXPECT_EQ (_router.use_evtgen_list ().get_nbr_evt (), 0);
	EXPECT_EQ (_router.use_modulator_list ().get_nbr_evt (), 0);

	_router.post_dsp_param (4, 150); // above 0-100
	_router.post_dsp_param (5, -3);
	_router.post_modulator_param (606, 0.25);
	ASSERT_EQ (_router.use_dsp_list ().get_nbr_evt (), 2);
	EXPECT_EQ (_router.use_dsp_list ().use_evt (0).index, 4);
	EXPECT_EQ (_router.use_dsp_list ().use_evt (0).val, 1.f);
	EXPECT_EQ (_router.use_dsp_list ().use_evt (1).val, 0.f);
	ASSERT_EQ (_router.use_modulator_list ().get_nbr_evt (), 1);
	EXPECT_EQ (_router.use_modulator_list ().use_evt (0).index, 591);
	EXPECT_EQ (_router.use_modulator_list ().use_evt (0).val, 0.25f);

	_router.clear_event_lists ();
	EXPECT_EQ (_router.use_dsp_list ().use_proc_info ().nbr_evt, 0);
	EXPECT_EQ (_router.use_modulator_list ().use_proc_info ().evt_arr, nullptr);

	// A value that is not a number reaches the module as the bottom of the
	// range.
	_router.post_dsp_param (4, std::numeric_limits<double>::quiet_NaN ());
	_router.post_modulator_param (20, std::numeric_limits<double>::quiet_NaN ());
	EXPECT_EQ (_router.use_dsp_list ().use_evt (0).val, 0.f);
	EXPECT_EQ (_router.use_modulator_list ().use_evt (0).val, 0.f);
}

TEST_F (ParamRouterTest, MacroCurveAddsItsShapedAmountToTheMacroSum)
{
	MacroConnection cnx;
	cnx.src_id = 610;
	cnx.dst_id = 20;
	cnx.amount = 1;
	cnx.curve = { WavePath::Curve_CUBIC, 0.2, 0.8 };
	ASSERT_TRUE (_reg.add_macro_connection (&cnx));

	const struct
	{
		double x;
		double sum;
	} cases[] = { { 0.5, 0.125 }, { 0.1, 0 }, { 0.9, 1 } };
	for (const auto &c : cases)
	{
		_reg.process_values ();
		value (610).set_val (c.x);
		_router.apply_macros ();
		EXPECT_NEAR (value (20).get_macro (), c.sum, 1e-12) << c.x;
		// base 0.5 + sum, clamped to the range
		const auto val_arr = posted (_router.use_modulator_list (), 5);
		ASSERT_EQ (val_arr.size (), 1u);
		EXPECT_FLOAT_EQ (val_arr[0], float (std::min (0.5 + c.sum, 1.0)));
		_router.clear_event_lists ();
	}
}

// The engine keeps a macro's last shaped value while the macro holds: a new
// curve or range handed over for the same position must still take effect.
TEST_F (ParamRouterTest, MacroCurveChangedWhileTheMacroHoldsTakesEffect)
{
	MacroConnection cnx;
	cnx.src_id = 610;
	cnx.dst_id = 20;
	cnx.amount = 1;
	value (610).set_val (0.5);
	const struct
	{
		WavePath curve;
		double sum;
	} step_arr[] = {
		{ { WavePath::Curve_LINEAR, 0, 1 }, 0.5 },  { { WavePath::Curve_LINEAR, 0, 1 }, 0.5 },
		{ { WavePath::Curve_CUBIC, 0, 1 }, 0.125 }, { { WavePath::Curve_CUBIC, 0.5, 1 }, 0 },
		{ { WavePath::Curve_SQUARE, 0, 1 }, 0.25 },
	};
	for (const auto &step : step_arr)
	{
		cnx.curve = step.curve;
		ASSERT_TRUE (_reg.add_macro_connection (&cnx));
		_reg.process_values ();
		_router.apply_macros ();
		EXPECT_EQ (value (20).get_macro (), step.sum) << step.curve.curve;
	}
}

TEST_F (ParamRouterTest, ModulationSumSaturatesAfterEveryConnection)
{
	// Walked in record address order: +1, +1 (saturates at 1), then -1.
	ModulationConnection cnx_arr[3];
	const double y_arr[3] = { 1, 1, 0 };
	for (int m = 0; m < 3; ++m)
	{
		cnx_arr[m] = { 15 + 74 * m, 4, 1.0 };
		set_source (m, y_arr[m]);
		ASSERT_TRUE (_reg.add_modulation_connection (&cnx_arr[m]));
	}
	_reg.process_values ();
	_router.apply_modulations_to_dsp ();
	EXPECT_EQ (value (4).get_mod (), 0);

	// One connection at a time: 1, then 0.
	ModulationConnection one{ 15, 5, 1.0 };
	ModulationConnection two{ 89, 5, 1.0 };
	_reg.clear_modulation_connections ();
	_reg.add_modulation_connection (&one);
	_reg.process_values ();
	_router.apply_modulations_to_dsp ();
	EXPECT_EQ (value (5).get_mod (), 1);
	_reg.add_modulation_connection (&two);
	set_source (1, 0);
	_reg.process_values ();
	_router.apply_modulations_to_dsp ();
	// +1 and -1 from 0 end at 0 in either order (the two records' address
	// order is the compiler's choice).
	EXPECT_EQ (value (5).get_mod (), 0);
}

TEST_F (ParamRouterTest, ModulationStepsSplitByDestinationAndOnlyFilterTimesUseNativeUnits)
{
	ModulationConnection to_dsp_time{ 15, 3, 0.5 }; // base 50 clamps to 2 s
	ModulationConnection to_mod_time{ 15, 16, 0.5 };
	ModulationConnection to_dsp{ 15, 6, 0.5 };
	for (auto *c : { &to_dsp_time, &to_mod_time, &to_dsp })
	{
		ASSERT_TRUE (_reg.add_modulation_connection (c));
	}
	value (3).set_val (0.5); // 0.25 normalised
	value (16).set_val (0.5);
	set_source (0, 0.75); // offset (2 * 0.75 - 1) * 0.5 = 0.25
	_reg.process_values ();

	_router.apply_modulations_to_modulators ();
	EXPECT_EQ (_router.use_dsp_list ().get_nbr_evt (), 0);
	// Normalised: 0.25 + 0.25
	EXPECT_FLOAT_EQ (posted (_router.use_modulator_list (), 1).at (0), 0.5f);

	_router.apply_modulations_to_dsp ();
	// Native: 0.5 s + 0.25 * 2 s = 1 s, normalised 0.5
	EXPECT_FLOAT_EQ (posted (_router.use_dsp_list (), 3).at (0), 0.5f);
	// Base 50 of 0-100 plus 0.25
	EXPECT_FLOAT_EQ (posted (_router.use_dsp_list (), 6).at (0), 0.75f);
	EXPECT_EQ (_router.use_modulator_list ().get_nbr_evt (), 1);
}

// A record handed over again with another destination takes that
// destination's stage, list, index, range and kind; the old one is posted
// bare.
TEST_F (ParamRouterTest, ConnectionMovedToAnotherDestinationPostsThere)
{
	ModulationConnection cnx{ 15, 6, 0.5 };
	ASSERT_TRUE (_reg.add_modulation_connection (&cnx));
	value (3).set_val (0.5);
	value (16).set_val (0.5);
	set_source (0, 0.75); // offset 0.25

	const struct
	{
		int dst_id;
		std::vector<float> mod_16_arr; // modulator id 16, index 1
		std::vector<float> dsp_6_arr;
		std::vector<float> dsp_3_arr;
	} step_arr[] = {
		{ 6, {}, { 0.75f }, {} },
		{ 16, { 0.5f }, { 0.5f }, {} }, // 0.5 s of 0-2 s plus 0.25
		{ 3, { 0.25f }, {}, { 0.5f } }, // 0.5 s + 0.25 * 2 s
		{ 6, {}, { 0.75f }, { 0.25f } },
	};
	for (const auto &step : step_arr)
	{
		cnx.dst_id = step.dst_id;
		ASSERT_TRUE (_reg.add_modulation_connection (&cnx));
		_router.clear_event_lists ();
		_reg.process_values ();
		_router.apply_macros ();
		_router.apply_modulations_to_modulators ();
		_router.apply_modulations_to_dsp ();
		EXPECT_EQ (posted (_router.use_modulator_list (), 1), step.mod_16_arr) << step.dst_id;
		EXPECT_EQ (posted (_router.use_dsp_list (), 6), step.dsp_6_arr) << step.dst_id;
		EXPECT_EQ (posted (_router.use_dsp_list (), 3), step.dsp_3_arr) << step.dst_id;
	}
}

TEST_F (ParamRouterTest, QueuedValuesComeBeforeConnectionEventsAndConnectionsWin)
{
	ModulationConnection cnx{ 15, 4, 0.5 };
	_reg.add_modulation_connection (&cnx);
	set_source (0, 1);
	_reg.process_values ();
	_router.post_dsp_param (4, 10);
	_router.post_dsp_param (7, 30);
	_router.apply_macros ();
	_router.apply_modulations_to_dsp ();

	const auto val_arr = posted (_router.use_dsp_list (), 4);
	ASSERT_EQ (val_arr.size (), 2u);
	EXPECT_FLOAT_EQ (val_arr[0], 0.1f);
	EXPECT_FLOAT_EQ (val_arr[1], 1.f); // base 50 + 0.5 normalised
	EXPECT_EQ (_router.use_dsp_list ().use_evt (1).index, 7);
	EXPECT_EQ (_router.use_dsp_list ().use_evt (2).index, 4);
}

TEST_F (ParamRouterTest, RemovingAConnectionPostsTheDestinationWithoutIt)
{
	ModulationConnection mod{ 15, 4, 1.0 };
	MacroConnection macro;
	macro.src_id = 607;
	macro.dst_id = 30;
	macro.amount = 1;
	_reg.add_modulation_connection (&mod);
	_reg.add_macro_connection (&macro);
	set_source (0, 1);
	value (607).set_val (1);
	_reg.process_values ();
	_router.apply_macros ();
	_router.apply_modulations_to_dsp ();
	EXPECT_FLOAT_EQ (posted (_router.use_dsp_list (), 4).back (), 1.f);
	EXPECT_FLOAT_EQ (posted (_router.use_modulator_list (), 15).back (), 1.f);
	_router.clear_event_lists ();

	_reg.remove_modulation_connection (&mod);
	_reg.remove_macro_connection (&macro);
	_reg.process_values ();
	_router.apply_macros ();
	_router.apply_modulations_to_dsp ();
	EXPECT_EQ (posted (_router.use_dsp_list (), 4), std::vector<float>{ 0.5f });
	EXPECT_EQ (posted (_router.use_modulator_list (), 15), std::vector<float>{ 0.5f });
	_router.clear_event_lists ();

	// Posted once only.
	_router.apply_macros ();
	EXPECT_EQ (_router.use_dsp_list ().get_nbr_evt (), 0);
	EXPECT_EQ (_router.use_modulator_list ().get_nbr_evt (), 0);
}

TEST_F (ParamRouterTest, EachDestinationIsPostedOnceWithItsCompleteSum)
{
	// Filter id 4: a macro and two modulations; modulator id 20 (index 5):
	// two macros. The destinations' bases are 50 of 0-100 and 0.5 of 0-1.
	MacroConnection macro_dsp;
	macro_dsp.src_id = 607;
	macro_dsp.dst_id = 4;
	macro_dsp.amount = 0.2;
	MacroConnection macro_mod_arr[2];
	for (int k = 0; k < 2; ++k)
	{
		macro_mod_arr[k].src_id = 607 + 3 * k;
		macro_mod_arr[k].dst_id = 20;
		macro_mod_arr[k].amount = 0.1 * (k + 1);
	}
	ModulationConnection mod_arr[2] = { { 15, 4, 0.2 }, { 89, 4, 0.2 } };
	for (auto *cnx_ptr : { &macro_dsp, &macro_mod_arr[0], &macro_mod_arr[1] })
	{
		ASSERT_TRUE (_reg.add_macro_connection (cnx_ptr));
	}
	for (auto &cnx : mod_arr)
	{
		ASSERT_TRUE (_reg.add_modulation_connection (&cnx));
	}
	value (607).set_val (1);
	value (610).set_val (1);
	set_source (0, 0.75); // +0.1
	set_source (1, 0.5);  // +0

	const auto run_sub_block = [this]
	{
		_router.clear_event_lists ();
		_reg.process_values ();
		_router.apply_macros ();
		_router.apply_modulations_to_modulators ();
		_router.apply_modulations_to_dsp ();
	};
	// After every change of the sets: the removed connection's destination
	// is posted bare first, then once with what still reaches it.
	const struct
	{
		const ModulationConnection *removed_ptr;
		std::vector<float> dsp_val_arr;
	} step_arr[] = {
		{ nullptr, { 0.8f } }, { &mod_arr[0], { 0.5f, 0.7f } },
		{ nullptr, { 0.7f } }, { &mod_arr[1], { 0.5f, 0.7f } }, // now the macro posts it
		{ nullptr, { 0.7f } },
	};
	for (const auto &step : step_arr)
	{
		if (step.removed_ptr != nullptr)
		{
			_reg.remove_modulation_connection (step.removed_ptr);
		}
		run_sub_block ();
		EXPECT_EQ (posted (_router.use_dsp_list (), 4), step.dsp_val_arr);
		EXPECT_EQ (posted (_router.use_modulator_list (), 5), std::vector<float>{ 0.8f });
		EXPECT_EQ (_router.use_dsp_list ().get_nbr_evt (), int (step.dsp_val_arr.size ()));
		EXPECT_EQ (_router.use_modulator_list ().get_nbr_evt (), 1);
	}
}

TEST_F (ParamRouterTest, NoConnectionsPostNothing)
{
	_reg.process_values ();
	_router.apply_macros ();
	_router.apply_modulations_to_modulators ();
	_router.apply_modulations_to_dsp ();
	EXPECT_EQ (_router.use_dsp_list ().get_nbr_evt (), 0);
	EXPECT_EQ (_router.use_evtgen_list ().get_nbr_evt (), 0);
	EXPECT_EQ (_router.use_modulator_list ().get_nbr_evt (), 0);
}

// A connection keeps its last conversions of the base value and of the macro
// position, and compares only: what a new entry starts with must be a real
// conversion. At zero a blank cache would pass for one; here zero is the
// middle of the destinations' range and of the curve's span (a registry of
// its own, with a range around zero).
TEST_F (ParamRouterTest, NewConnectionsConvertABaseAndAMacroAtZero)
{
	LinearDesc bipolar_desc{ -1, 1 };
	PluginModule reg;
	reg.add_modulatable_param (4, { 4, 0, &bipolar_desc });
	reg.add_modulatable_param (5, { 5, 0, &bipolar_desc });
	cr::Value &macro = reg.add_param (607, { 607, 0, &bipolar_desc });
	reg.add_macro_output (607, *macro.get_output (0));
	cr::Output src;
	src.write (0.5); // no modulation
	reg.add_mod_source (15, src);
	ParamRouter router (reg);

	ModulationConnection mod_cnx{ 15, 4, 1.0 };
	MacroConnection macro_cnx;
	macro_cnx.src_id = 607;
	macro_cnx.dst_id = 5;
	macro_cnx.amount = 0.5;
	macro_cnx.curve = { WavePath::Curve_LINEAR, -1, 1 };
	ASSERT_TRUE (reg.add_modulation_connection (&mod_cnx));
	ASSERT_TRUE (reg.add_macro_connection (&macro_cnx));

	reg.process_values ();
	router.apply_macros ();
	router.apply_modulations_to_dsp ();
	// Base 0 is 0.5 normalised; the macro at 0 is half way along the curve.
	EXPECT_EQ (posted (router.use_dsp_list (), 4), std::vector<float>{ 0.5f });
	EXPECT_EQ (posted (router.use_dsp_list (), 5), std::vector<float>{ 0.75f });
	EXPECT_EQ (reg.find_value (5)->get_macro (), 0.25);
}
