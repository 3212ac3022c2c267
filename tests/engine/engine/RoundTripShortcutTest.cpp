#include "engine/ParamRouter.h"
#include "engine/PluginEngine.h"
#include "engine/connect/ConnectionEntry.h"
#include "engine/connect/ModulationConnection.h"
#include "engine/desc/CindraveDesc.h"
#include "engine/desc/LfoModuleDesc.h"
#include "engine/desc/ParamIds.h"
#include "engine/param/MapPiecewiseLinLog.h"
#include "engine/param/ParamDescInterface.h"
#include "engine/param/TplMapped.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <typeinfo>
#include <vector>

namespace
{

PostTarget make_target (const ParamDescInterface &desc)
{
	PostTarget dst;
	dst.nat_min = desc.get_nat_min ();
	dst.nat_max = desc.get_nat_max ();
	ParamRouter::find_shortcut (dst, desc);
	return dst;
}

std::uint32_t bits_of (float x)
{
	std::uint32_t b = 0;
	std::memcpy (&b, &x, sizeof (b));
	return b;
}

// Sums that probe the shortcut: dense random ones, every float rounding
// boundary near many floats give or take a few double steps, the ends and
// the shortcut's edges, and the joints of a segmented map.
std::vector<double> make_probes (const ParamDescInterface &desc, const PostTarget &dst)
{
	std::vector<double> x_arr;
	std::mt19937_64 gen (0x5eed);
	std::uniform_real_distribution<double> unif (0, 1);
	for (int k = 0; k < (1 << 20); ++k)
	{
		x_arr.push_back (unif (gen));
	}
	// Small sums, where the float steps are fine.
	std::uniform_real_distribution<double> expo (-14, 0);
	for (int k = 0; k < (1 << 16); ++k)
	{
		x_arr.push_back (std::exp2 (expo (gen)));
	}
	auto add_around = [&x_arr] (double x, int nbr_steps)
	{
		double lo = x;
		double hi = x;
		x_arr.push_back (x);
		for (int k = 0; k < nbr_steps; ++k)
		{
			lo = std::nextafter (lo, -1.0);
			hi = std::nextafter (hi, 2.0);
			x_arr.push_back (lo);
			x_arr.push_back (hi);
		}
	};
	// Midpoints between neighbouring floats, exact in double, with the
	// powers of two (where the step changes) among the floats.
	std::vector<float> r_arr;
	for (int k = 0; k < 20000; ++k)
	{
		r_arr.push_back (float (std::exp2 (expo (gen))));
	}
	for (int e = -14; e <= 0; ++e)
	{
		r_arr.push_back (std::exp2f (float (e)));
	}
	for (const float r : r_arr)
	{
		add_around ((double (r) + double (std::nextafter (r, 2.f))) / 2, 6);
		add_around ((double (r) + double (std::nextafter (r, -1.f))) / 2, 6);
	}
	for (const double x : { 0.0, 1.0, dst.shortcut_min, dst.shortcut_max, 0.5 })
	{
		add_around (x, 64);
	}
	if (typeid (desc) == typeid (TplMapped<MapPiecewiseLinLog>))
	{
		const auto &map = static_cast<const TplMapped<MapPiecewiseLinLog> &> (desc).use_mapper ();
		for (int index = 0; index < map.get_nbr_seg (); ++index)
		{
			add_around (map.use_seg (index).pos_end, 256);
		}
	}
	std::vector<double> kept;
	for (const double x : x_arr)
	{
		if (x >= 0 && x <= 1)
		{
			kept.push_back (x);
		}
	}
	return kept;
}

// One description of each kind the engine lets a connection target.
std::vector<int> distinct_targets (const PluginEngine &engine)
{
	std::set<std::tuple<std::string, double, double, int>> seen;
	std::vector<int> id_arr;
	for (const auto &entry : engine.use_modulatable_value_map ())
	{
		const ParamDescInterface &desc = *engine.find_desc (entry.first);
		int nbr_seg = -1;
		if (typeid (desc) == typeid (TplMapped<MapPiecewiseLinLog>))
		{
			nbr_seg = static_cast<const TplMapped<MapPiecewiseLinLog> &> (desc).use_mapper ().get_nbr_seg ();
		}
		if (seen.insert ({ typeid (desc).name (), desc.get_nat_min (), desc.get_nat_max (), nbr_seg }).second)
		{
			id_arr.push_back (entry.first);
		}
	}
	return id_arr;
}

} // namespace

// The shortcut must post the bits of the full round trip for every sum, for
// every kind of destination; a margin too thin or a map let through whose
// round trip strays would show as a differing value.
TEST (RoundTripShortcut, PostsTheFullRoundTripBitsForEveryTarget)
{
	const PluginEngine engine;
	const std::vector<int> id_arr = distinct_targets (engine);
	ASSERT_GT (id_arr.size (), 5u);
	int nbr_qualified = 0;
	for (const int id : id_arr)
	{
		const ParamDescInterface &desc = *engine.find_desc (id);
		const PostTarget dst = make_target (desc);
		if (dst.shortcut_min > dst.shortcut_max)
		{
			continue;
		}
		++nbr_qualified;
		const std::vector<double> x_arr = make_probes (desc, dst);
		long nbr_diff = 0;
		long nbr_short = 0;
		for (const double x : x_arr)
		{
			const float fast = ParamRouter::conv_round_trip (dst, desc, x);
			const float full = ParamRouter::conv_round_trip_full (dst, desc, x);
			nbr_short += ParamRouter::takes_shortcut (dst, x) ? 1 : 0;
			if (bits_of (fast) != bits_of (full))
			{
				if (nbr_diff == 0)
				{
					ADD_FAILURE () << "id " << id << ": sum " << std::hexfloat << x << " posts " << fast
					               << ", the round trip " << full;
				}
				++nbr_diff;
			}
		}
		EXPECT_EQ (nbr_diff, 0) << "id " << id << " of " << x_arr.size () << " sums";
		// Most sums must take it, or it buys nothing.
		EXPECT_GT (double (nbr_short), 0.5 * double (x_arr.size ())) << "id " << id;
	}
	EXPECT_GT (nbr_qualified, 3);
}

TEST (RoundTripShortcut, OnlyContinuousMapsWithABoundedRoundTripQualify)
{
	const PluginEngine engine;
	const struct
	{
		int id;
		bool qualify_flag;
	} case_arr[] = {
		{ CindraveDesc::Param_CUTOFF, true },                            // segments, minimum above 0
		{ CindraveDesc::Param_GAIN_IN, true },                           // segments from 0
		{ CindraveDesc::Param_RESO, true },                              // segments, ratio 10
		{ CindraveDesc::Param_TONE, true },                              // plain amount
		{ CindraveDesc::Param_BAND_WIDTH, true },                        // linear with an offset
		{ ParamIds::mod_id (0, LfoModuleDesc::Param_PERIOD_S), true },   // logarithmic
		{ ParamIds::mod_id (0, LfoModuleDesc::Param_ADSR_ATK_S), true }, // segmented time
		{ CindraveDesc::Param_BAND_DELAY, false },                       // float cube root
		{ CindraveDesc::Param_BAND_COUNT, false },                       // integer
		{ CindraveDesc::Param_ROUTING, false },                          // enumeration
		{ ParamIds::mod_id (0, LfoModuleDesc::Param_WAVEFORM), false },  // enumeration
	};
	for (const auto &c : case_arr)
	{
		const ParamDescInterface *desc_ptr = engine.find_desc (c.id);
		ASSERT_NE (desc_ptr, nullptr) << c.id;
		const PostTarget dst = make_target (*desc_ptr);
		EXPECT_EQ (dst.shortcut_min <= dst.shortcut_max, c.qualify_flag) << "id " << c.id;
	}
}

// The registry decides once, when it enters a connection.
TEST (RoundTripShortcut, RegistryGivesEachConnectionItsShortcut)
{
	PluginEngine engine;
	ModulationConnection to_cutoff{ ParamIds::mod_id (0, 0), CindraveDesc::Param_CUTOFF, 0.5 };
	ModulationConnection to_delay{ ParamIds::mod_id (1, 0), CindraveDesc::Param_BAND_DELAY, 0.5 };
	ASSERT_TRUE (engine.add_modulation_connection (&to_cutoff));
	ASSERT_TRUE (engine.add_modulation_connection (&to_delay));
	for (const ModulationEntry &entry : engine.use_modulation_set ())
	{
		const PostTarget expected = make_target (*entry.desc_ptr);
		EXPECT_EQ (entry.dst.shortcut_min, expected.shortcut_min);
		EXPECT_EQ (entry.dst.shortcut_max, expected.shortcut_max);
		EXPECT_EQ (entry.dst.shortcut_min <= entry.dst.shortcut_max, entry.dst_id == CindraveDesc::Param_CUTOFF);
	}
}
