#pragma once

#include "nuk/dsp/InertiaLin.h"
#include "nuk/util/NotificationFlagCascadeMulti.h"

#include <cstring>

class ParamDescInterface;

// One parameter as a module sees it: the normalised value at the start and
// at the end of the last tick, a linear smoother towards the target, and a
// change flag whose observers (the module's parameter groups) are told of
// every change. The flag itself is never raised: the state notifies its
// observers directly, so its own state stays false.
class ParamState
{
public:
	ParamState () = default;
	ParamState (const ParamState &other) = delete;
	ParamState &operator= (const ParamState &other) = delete;

	// A new normalised target; with a smoothing time of 0 (always, in this
	// engine) the next tick delivers it. Tells the observers. Inline: the
	// sets of every sub-block's events come through here.
	void set_target (double val) noexcept
	{
		_smoother.set_target (val);
		// Without a smoothing time the smoother stands at val at once.
		_still_flag = (_smoother.get_inertia_time () <= 0);
		notify ();
	}

	// Advances the value; tells the observers when previous or current
	// changed. Returns is_changing (), known before the observers run.
	bool tick (int nbr_spl) noexcept;

	// Ends any movement at the target and tells the observers, also when
	// nothing changed.
	void jump_to_target () noexcept;

	// Whether set_target (val) would change nothing but tell the observers:
	// no smoothing time, nothing moving, and val (bit for bit) is the target
	// and what the last tick delivered. Inline: the engine asks it of most
	// connection posts.
	bool holds (double val) const noexcept
	{
		const auto same = [val] (double x) { return std::memcmp (&x, &val, sizeof (val)) == 0; };
		return _still_flag && same (_smoother.get_target ()) && same (_cur) && same (_prev);
	}

	bool is_changing () const noexcept { return _cur != _prev; }
	double get_previous () const noexcept { return _prev; }
	double get_current () const noexcept { return _cur; }
	double get_target () const noexcept { return _smoother.get_target (); }

	const ParamDescInterface *use_desc () const noexcept { return _desc_ptr; }
	void set_desc (const ParamDescInterface *desc_ptr) noexcept
	{
		_desc_ptr = desc_ptr;
		_nat_cache_flag = false;
	}

	// The description's native value for nrm (nrm itself without one). The
	// modules read their parameters again after every change of a group,
	// mostly finding them where they were: the last conversion is kept.
	double conv_nrm_to_nat (double nrm) const noexcept;

	void set_sample_freq (double sample_freq) noexcept
	{
		_smoother.set_sample_freq (sample_freq);
		update_still_flag ();
	}
	void set_time (double t) noexcept
	{
		_smoother.set_inertia_time (t);
		update_still_flag ();
	}

	nuk::util::ObservableInterface &use_change_flag () noexcept { return _change_flag; }

	// Tells the observers, as use_change_flag ().notify_observers () does,
	// without its virtual call.
	void notify () noexcept { _change_flag.notify_observers (); }

private:
	void update_still_flag () noexcept
	{
		const double target = _smoother.get_target ();
		const auto same = [target] (double x) { return std::memcmp (&x, &target, sizeof (target)) == 0; };
		_still_flag = _smoother.get_inertia_time () <= 0 && ! _smoother.is_ramping () && same (_smoother.get_val ()) &&
		              same (_smoother.get_start ());
	}

	double _prev = 0;
	double _cur = 0;
	nuk::dsp::InertiaLin _smoother;
	// No smoothing time, nothing moving, value and start the target's bits:
	// holds then only compares the target and the last tick's values. Kept
	// at every change of the smoother, as connections ask far more often.
	bool _still_flag = true;
	nuk::util::NotificationFlagCascadeMulti _change_flag;
	const ParamDescInterface *_desc_ptr = nullptr;

	// Descriptions are immutable: the same bits in give the same value out.
	mutable bool _nat_cache_flag = false;
	mutable double _nat_cache_nrm = 0;
	mutable double _nat_cache_val = 0;
};
