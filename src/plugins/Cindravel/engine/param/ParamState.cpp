/*
 * Advances one parameter's smoother each block, keeping the block's previous and current values
 * and notifying when they change.
 */
#include "engine/param/ParamState.h"

#include "engine/param/ParamDescInterface.h"

#include <cmath>
#include <cstring>

bool ParamState::tick (int nbr_spl) noexcept
{
	if (_smoother.is_ramping ())
	{
		const double prev = _smoother.get_val ();
		_prev = prev;
		_smoother.tick (nbr_spl);
		update_still_flag ();
		const double cur = _smoother.get_val ();
		_cur = cur;
		notify ();
		// true when the value moved during the block.
		return cur != prev;
	}
	const double target = _smoother.get_target ();
	_cur = target;
	// Notifies once when the value settles, because later ticks find _prev already at the target.
	if (_prev != target)
	{
		_prev = target;
		notify ();
	}
	// Previous and current are both the target now: only a NaN differs.
	return std::isnan (target);
}

void ParamState::jump_to_target () noexcept
{
	_smoother.jump_to_target ();
	update_still_flag ();
	_prev = _smoother.get_target ();
	_cur = _prev;
	notify ();
}

// Repeated calls with the same bits reuse the last result: memcmp keeps -0 and +0 apart and lets a
// NaN input hit the cache. Without a description, nrm comes back unchanged and is not cached.
double ParamState::conv_nrm_to_nat (double nrm) const noexcept
{
	// The cache is only ever filled through a description.
	if (_nat_cache_flag && std::memcmp (&_nat_cache_nrm, &nrm, sizeof (nrm)) == 0)
	{
		return _nat_cache_val;
	}
	if (_desc_ptr == nullptr)
	{
		return nrm;
	}
	_nat_cache_val = _desc_ptr->conv_nrm_to_nat (nrm);
	_nat_cache_nrm = nrm;
	_nat_cache_flag = true;
	return _nat_cache_val;
}
