#include "engine/ParamRouter.h"
#include "engine/PluginModule.h"
#include "engine/graph/Value.h"
#include "engine/param/ParamDescInterface.h"
#include "engine/param/ParamStateSet.h"

#include <algorithm>
#include <cstring>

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
	const double nat = desc.conv_nrm_to_nat (nrm);
	const double x = clamp_to_range (nat, dst.nat_min, dst.nat_max);
	cache.nrm = nrm;
	cache.val = float (desc.conv_nat_to_nrm (x));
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
