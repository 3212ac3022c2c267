#include "engine/ParamRouter.h"
#include "engine/PluginModule.h"
#include "engine/graph/Value.h"
#include "engine/param/MapLog.h"
#include "engine/param/MapPiecewiseLinLog.h"
#include "engine/param/ParamDescInterface.h"
#include "engine/param/ParamStateSet.h"
#include "engine/param/Simple.h"
#include "engine/param/TplLin.h"
#include "engine/param/TplMapped.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <typeinfo>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif

namespace
{

// Not std::clamp, which hands a NaN on: here it comes out as the lower
// bound, so a value that is not a number never reaches a module.
double clamp_to_range (double x, double lo, double hi) noexcept
{
#if defined(__SSE2__) || defined(_M_X64)
	// The same as below, without the branches the compiler makes of it for
	// every sum of every sub-block: minsd a, b gives (a < b) ? a : b and
	// maxsd a, b gives (a > b) ? a : b, zeros and NaNs included.
	const __m128d below = _mm_min_sd (_mm_set_sd (hi), _mm_set_sd (x));
	return _mm_cvtsd_f64 (_mm_max_sd (below, _mm_set_sd (lo)));
#else
	return std::max (lo, std::min (x, hi));
#endif
}

// The round trip's shortcut. u is the unit roundoff; the C library's exp
// and log are taken within 1 ulp (2u relative; the margin leaves room for
// libraries thousands of times worse). A map qualifies when the bound
// derived below for |g (f (x)) - x|, doubled, stays below
// _shortcut_margin / 1024 (the engine's maps: 70u at most, the margin
// over 7000 times that); the sum then needs to be that margin inside a
// float rounding interval. Both ends stay out: near 0 a float's steps are
// finer than the margin and g (f (0)) need not be 0; near both, the
// clamps could bite (f is monotonic and within the bound of g's inverse,
// so inside the edges f (x) is strictly inside the range).
constexpr double _unit_roundoff = std::numeric_limits<double>::epsilon () / 2;
constexpr double _shortcut_margin = 0x1p-34;
constexpr double _shortcut_edge = 0x1p-10;

// min + x * span and (y - min) / span, with the same rounded span: the
// product, the difference and the division each move x by u; the sum
// rounds y by u |y| <= u (|span| + |min|), u (1 + |min| / |span|) on x.
// Taken with room: u (5 + 2 |min| / |span|).
double bound_lin (double val_min, double val_max) noexcept
{
	const double span = val_max - val_min;
	if (! (std::fabs (span) > 0) || ! std::isfinite (span))
	{
		return std::numeric_limits<double>::infinity ();
	}
	return _unit_roundoff * (5 + 2 * std::fabs (val_min) / std::fabs (span));
}

// exp (x a + b) and (log (v) - b) / a, with T = |a| + |b| >= |x a + b|:
// the exponent is off by 2u T, exp adds 2u relative (2u absolute after
// log), log 2u |t|, the subtraction u (|log| + |b|) <= 2u T, and the
// product with the rounded inverse 2u on x. Absolute errors in the
// exponent divide by |a| on x.
double bound_log (double val_min, double val_max) noexcept
{
	if (! (val_min > 0) || ! (val_max > 0))
	{
		return std::numeric_limits<double>::infinity ();
	}
	// As MapLog::config computes them.
	const double b = std::log (val_min);
	const double a = std::log (val_max) - b;
	if (! (std::fabs (a) > 0) || ! std::isfinite (a))
	{
		return std::numeric_limits<double>::infinity ();
	}
	const double t = std::fabs (a) + std::fabs (b);
	return _unit_roundoff * (2 + (6 * t + 2) / std::fabs (a));
}

// Straight segments (s x + c, then (y - c) times the rounded 1 / s): within
// a segment as for bound_lin, the inverse's rounding included, u (4 + V / s)
// with V the larger end value. f picks a segment by position, g by value,
// so near a joint they may pick neighbours: the line's value there misses
// the joint's by D = u (2 s + 8 V) (rounded slope and intercept) and y's
// own error e = u (s + V), and those distances divide by both slopes on x.
// The value test may only move to a neighbour: each segment's rise must
// dwarf those errors. Flat or non-monotonic tables and logarithmic
// segments do not qualify.
double bound_pwl (const MapPiecewiseLinLog &map, double val_min, double val_max) noexcept
{
	constexpr double inf = std::numeric_limits<double>::infinity ();
	const int nbr_seg = map.get_nbr_seg ();
	if (nbr_seg == 0)
	{
		return bound_lin (val_min, val_max);
	}
	const bool rise_flag = (map.use_seg (nbr_seg - 1).val_end >= map.use_seg (0).val_beg);
	double bound = 0;
	double err_max = 0;
	double rise_min = inf;
	// D + e, the slope and the error within, of the previous segment.
	double joint_prev = 0;
	double slope_prev = 0;
	double within_prev = 0;
	for (int index = 0; index < nbr_seg; ++index)
	{
		const MapPiecewiseLinLog::Segment &seg = map.use_seg (index);
		const double rise = seg.val_end - seg.val_beg;
		if (seg.log_flag || ! std::isfinite (seg.slope) || ! std::isfinite (seg.intercept) || ! (seg.slope != 0) ||
		    (seg.slope > 0) != rise_flag || ! ((rise > 0) == rise_flag && rise != 0))
		{
			return inf;
		}
		const double s = std::fabs (seg.slope);
		const double v = std::max (std::fabs (seg.val_beg), std::fabs (seg.val_end));
		const double within = _unit_roundoff * (4 + v / s);
		const double joint = _unit_roundoff * (3 * s + 9 * v);
		bound = std::max (bound, within);
		if (index > 0)
		{
			bound = std::max (bound, 2 * (joint_prev + joint) * (1 / slope_prev + 1 / s) + within_prev + within);
		}
		err_max = std::max (err_max, joint);
		rise_min = std::min (rise_min, std::fabs (rise));
		joint_prev = joint;
		slope_prev = s;
		within_prev = within;
	}
	return (rise_min > 1024 * err_max) ? bound : inf;
}

// The maps whose formulas the bounds above follow, by exact type: a
// derived class could convert otherwise. Integers and enumerations snap,
// and the cubic map's float cube root rounds to float steps: none of
// them qualifies.
double bound_round_trip (const ParamDescInterface &desc) noexcept
{
	const std::type_info &type = typeid (desc);
	const double val_min = desc.get_nat_min ();
	const double val_max = desc.get_nat_max ();
	if (type == typeid (TplLin) || type == typeid (Simple))
	{
		return bound_lin (val_min, val_max);
	}
	if (type == typeid (TplMapped<MapLog>))
	{
		return bound_log (val_min, val_max);
	}
	if (type == typeid (TplMapped<MapPiecewiseLinLog>))
	{
		const auto &mapped = static_cast<const TplMapped<MapPiecewiseLinLog> &> (desc);
		return bound_pwl (mapped.use_mapper (), val_min, val_max);
	}
	return std::numeric_limits<double>::infinity ();
}

} // namespace

ParamRouter::ParamRouter (PluginModule &registry)
: _registry (registry)
, _dsp_list (ParamIds::_dsp_nbr, _dsp_capacity)
, _evtgen_list (ParamIds::_evtgen_nbr, _evtgen_capacity)
, _mod_list (ParamIds::_mod_nbr_param_all, _mod_capacity)
{
	// Nothing
}

void ParamRouter::post_dsp_param (int id, double nat) noexcept
{
	if (ParamIds::is_dsp (id))
	{
		post (_dsp_list, id, ParamIds::dsp_index_of (id), nat);
	}
}

void ParamRouter::post_evtgen_param (int id, double nat) noexcept
{
	if (ParamIds::is_evtgen (id))
	{
		post (_evtgen_list, id, ParamIds::evtgen_index_of (id), nat);
	}
}

void ParamRouter::post_modulator_param (int id, double nat) noexcept
{
	if (ParamIds::is_mod (id))
	{
		post (_mod_list, id, ParamIds::mod_param_index_of (id), nat);
	}
}

void ParamRouter::post_param (int id, double nat) noexcept
{
	switch (ParamIds::owner_of (id))
	{
	case ParamIds::Owner::DSP:
		post_dsp_param (id, nat);
		break;
	case ParamIds::Owner::EVTGEN:
		post_evtgen_param (id, nat);
		break;
	case ParamIds::Owner::MOD:
		post_modulator_param (id, nat);
		break;
	case ParamIds::Owner::ENGINE:
	case ParamIds::Owner::NONE:
		break;
	}
}

void ParamRouter::post_removed_destinations () noexcept
{
	_registry.flush_reposts (
	    [this] (int id)
	    {
		    if (const cr::Value *val_ptr = _registry.find_value (id))
		    {
			    post_param (id, val_ptr->get_val ());
		    }
	    });
}

// Inline: every connection that posts runs it at every sub-block, and
// mostly finds its sum unchanged.
inline void ParamRouter::post_nrm (PostCache &cache, ParamEventList &list, const PostTarget &dst,
                                   const ParamDescInterface &desc, double nrm) noexcept
{
	if (! is_cached (cache, nrm))
	{
		convert_post (cache, dst, desc, nrm);
	}
	list.post (dst.index, cache.val);
}

void ParamRouter::apply_macros () noexcept
{
	post_removed_destinations ();
	_registry.plan_posts ();

	// Only this thread changes the set, so walking it is walking a stable
	// snapshot.
	for (const MacroEntry &cnx : _registry.use_macro_set ())
	{
		const double x = cnx.src_ptr->read (0);
		const double shape = cnx.shape (x);
		cr::Value &val = *cnx.dst_ptr;
		const double macro = val.get_macro () + shape * cnx.amount;
		val.set_macro (macro);

		if (! cnx.post_flag)
		{
			continue;
		}
		const ParamDescInterface &desc = *cnx.desc_ptr;
		const double nrm = clamp_to_range (conv_base_to_nrm (cnx.base_cache, desc, val.get_val ()) + macro, 0, 1);
		if (ParamEventList *list_ptr = use_list (cnx.dst.owner))
		{
			post_nrm (cnx.post_cache, *list_ptr, cnx.dst, desc, nrm);
		}
	}
}

void ParamRouter::apply_modulations_to_modulators () noexcept
{
	_registry.plan_posts ();
	for (const ModulationEntry *cnx_ptr : _registry.use_modulator_cnx_list ())
	{
		const ModulationEntry &cnx = *cnx_ptr;
		const double y = cnx.src_ptr->read (0);
		cr::Value &val = *cnx.dst_ptr;
		const double mod = clamp_to_range (val.get_mod () + (2 * y - 1) * cnx.amount, -1, 1);
		val.set_mod (mod);
		if (! cnx.post_flag)
		{
			continue;
		}

		const ParamDescInterface &desc = *cnx.desc_ptr;
		const double nrm =
		    clamp_to_range (conv_base_to_nrm (cnx.base_cache, desc, val.get_val ()) + val.get_macro () + mod, 0, 1);
		if (cnx.dst.owner == ParamIds::Owner::MOD)
		{
			post_nrm (cnx.post_cache, _mod_list, cnx.dst, desc, nrm);
		}
	}
}

// A set of a value the filter's state holds (the same bits, delivered,
// nothing moving) would change nothing but tell the state's observers, and
// leave its tick nothing to do: when no earlier event of the sub-block sets
// the same state, telling them here comes to the same, before the filter
// reads its events and flags.
inline bool ParamRouter::tell_held_dsp_state (int index, float val, int nbr_earlier) noexcept
{
	if (_dsp_state_set_ptr == nullptr)
	{
		return false;
	}
	// index is a connection's resolved target, inside the set: the state is
	// told directly, as ParamStateSet::notify would after checking it.
	ParamState &state = _dsp_state_set_ptr->use_state (index);
	if (! state.holds (double (val)))
	{
		return false;
	}
	for (int pos = 0; pos < nbr_earlier; ++pos)
	{
		if (_dsp_list.use_evt (pos).index == index)
		{
			return false;
		}
	}
	state.notify ();
	return true;
}

void ParamRouter::apply_modulations_to_dsp () noexcept
{
	_registry.plan_posts ();
	// Every event in the list now came before this stage; the stage posts
	// each destination once.
	const int nbr_earlier = _dsp_list.get_nbr_evt ();
	for (const ModulationEntry *cnx_ptr : _registry.use_dsp_cnx_list ())
	{
		const ModulationEntry &cnx = *cnx_ptr;
		const double y = cnx.src_ptr->read (0);
		cr::Value &val = *cnx.dst_ptr;
		const double mod = clamp_to_range (val.get_mod () + (2 * y - 1) * cnx.amount, -1, 1);
		val.set_mod (mod);
		if (! cnx.post_flag)
		{
			continue;
		}

		// Times move in proportion to their maximum, in native units.
		const ParamDescInterface &desc = *cnx.desc_ptr;
		const double base = val.get_val ();
		double nrm = 0;
		if (cnx.dst.time_flag)
		{
			const double v_min = cnx.dst.nat_min;
			const double v_max = cnx.dst.nat_max;
			nrm = desc.conv_nat_to_nrm (clamp_to_range (base + mod * v_max, v_min, v_max)) + val.get_macro ();
		}
		else
		{
			nrm = conv_base_to_nrm (cnx.base_cache, desc, base) + val.get_macro () + mod;
		}
		nrm = clamp_to_range (nrm, 0, 1);
		PostCache &cache = cnx.post_cache;
		if (! is_cached (cache, nrm))
		{
			convert_post (cache, cnx.dst, desc, nrm);
		}
		else if (tell_held_dsp_state (cnx.dst.index, cache.val, nbr_earlier))
		{
			continue;
		}
		_dsp_list.post (cnx.dst.index, cache.val);
	}
}

void ParamRouter::clear_event_lists () noexcept
{
	_dsp_list.clear ();
	_evtgen_list.clear ();
	_mod_list.clear ();
}

double ParamRouter::conv_base_to_nrm (BaseCache &cache, const ParamDescInterface &desc, double nat) noexcept
{
	// The bits are compared, so that -0 and every NaN convert as before.
	if (std::memcmp (&cache.nat, &nat, sizeof (nat)) != 0)
	{
		cache.nat = nat;
		cache.nrm = desc.conv_nat_to_nrm (nat);
	}
	return cache.nrm;
}

ParamEventList *ParamRouter::use_list (ParamIds::Owner owner) noexcept
{
	switch (owner)
	{
	case ParamIds::Owner::DSP:
		return &_dsp_list;
	case ParamIds::Owner::EVTGEN:
		return &_evtgen_list;
	case ParamIds::Owner::MOD:
		return &_mod_list;
	case ParamIds::Owner::ENGINE:
	case ParamIds::Owner::NONE:
		break;
	}
	return nullptr;
}

void ParamRouter::convert_post (PostCache &cache, const PostTarget &dst, const ParamDescInterface &desc,
                                double nrm) noexcept
{
	cache.nrm = nrm;
	cache.val = conv_round_trip (dst, desc, nrm);
}

void ParamRouter::find_shortcut (PostTarget &dst, const ParamDescInterface &desc) noexcept
{
	dst.shortcut_min = 1;
	dst.shortcut_max = 0;
	// The clamp in the round trip is the description's own range.
	if (desc.is_discrete () || dst.nat_min != desc.get_nat_min () || dst.nat_max != desc.get_nat_max ())
	{
		return;
	}
	if (2 * bound_round_trip (desc) <= _shortcut_margin / 1024)
	{
		dst.shortcut_min = _shortcut_edge;
		dst.shortcut_max = 1 - _shortcut_edge;
	}
}

// r = float (nrm) rounds every double within half a float step of it to
// r, and the round trip moves nrm by less than the margin: a sum at least
// the margin inside r's rounding interval comes back to r. The interval's
// narrower half is half the step of the float below r (the step doubles
// above a power of two), and a tie sits on its edge, never inside.
bool ParamRouter::takes_shortcut (const PostTarget &dst, double nrm) noexcept
{
	const float r = float (nrm);
	// In the range r is a positive normal float, and so is the one below.
	std::uint32_t r_bits = 0;
	std::memcpy (&r_bits, &r, sizeof (r_bits));
	const std::uint64_t exp_below = (r_bits - 1) >> 23;
	// 2 ^ (exp_below - 127 - 24) as a double.
	const std::uint64_t half_bits = (exp_below + (1023 - 127 - 24)) << 52;
	double half_step = 0;
	std::memcpy (&half_step, &half_bits, sizeof (half_step));
	const bool inside_flag = (nrm >= dst.shortcut_min) & (nrm <= dst.shortcut_max);
	return inside_flag & (std::fabs (nrm - double (r)) <= half_step - _shortcut_margin);
}

float ParamRouter::conv_round_trip (const PostTarget &dst, const ParamDescInterface &desc, double nrm) noexcept
{
	if (takes_shortcut (dst, nrm))
	{
		return float (nrm);
	}
	return conv_round_trip_full (dst, desc, nrm);
}

float ParamRouter::conv_round_trip_full (const PostTarget &dst, const ParamDescInterface &desc, double nrm) noexcept
{
	const double nat = desc.conv_nrm_to_nat (nrm);
	const double x = clamp_to_range (nat, dst.nat_min, dst.nat_max);
	return float (desc.conv_nat_to_nrm (x));
}

void ParamRouter::post (ParamEventList &list, int id, int index, double nat) noexcept
{
	const ParamDescInterface *desc_ptr = _registry.find_desc (id);
	if (desc_ptr == nullptr)
	{
		return;
	}
	const double x = clamp_to_range (nat, desc_ptr->get_nat_min (), desc_ptr->get_nat_max ());
	list.post (index, float (desc_ptr->conv_nat_to_nrm (x)));
}
