#pragma once

#include "engine/param/ParamState.h"

#include <cstdint>
#include <memory>
#include <vector>

class ParamDescSet;

namespace nuk::util
{
class ObserverInterface;
}

// The parameter states of a module (or of the eight modulators together),
// one per description of one row of its ParamDescSet, and the set of
// states still to be delivered, so a tick visits only those. Everything but
// init and add_observer is audio-thread work and allocates nothing.
class ParamStateSet
{
public:
	ParamStateSet () = default;
	virtual ~ParamStateSet () = default;
	ParamStateSet (const ParamStateSet &other) = delete;
	ParamStateSet &operator= (const ParamStateSet &other) = delete;

	// Mirrors row of desc_set. States already there keep their values,
	// targets, observers and pending deliveries, so several modules may init
	// one shared set.
	void init (int row, const ParamDescSet &desc_set);
	int get_row () const noexcept { return _row; }
	int get_nbr_param () const noexcept { return _nbr_param; }

	// Indexes outside the set are ignored. Inline: the modules set every
	// event of every sub-block through it.
	void set_nrm (int index, double val) noexcept
	{
		if (is_valid (index))
		{
			_state_arr[std::size_t (index)]->set_target (val);
			mark_changing (index);
		}
	}
	void set_nat (const ParamDescSet &desc_set, int index, double val) noexcept;

	// Delivers the pending states, in ascending index order.
	void tick (int nbr_spl) noexcept
	{
		// The shared set is ticked once per modulator and envelope, and all
		// but the first tick find nothing.
		if (_any_changing_flag)
		{
			tick_changing (nbr_spl);
		}
	}

	// Nothing left for a tick to deliver.
	bool is_settled () const noexcept { return ! _any_changing_flag; }

	// Tells the observers of state [index] again, as setting the same target
	// again would (the state itself does not change). Indexes outside the
	// set are ignored.
	void notify (int index) noexcept;

	// Native value of the current / target normalised value.
	double get_nat (int index) const noexcept;
	double get_nat_target (int index) const noexcept;

	ParamState &use_state (int index) noexcept { return *_state_arr[index]; }
	const ParamState &use_state (int index) const noexcept { return *_state_arr[index]; }

	// observer hears every change of state [index]. Never removed.
	void add_observer (int index, nuk::util::ObserverInterface &observer);

	// Every state settles at its target and tells its observers; the next
	// tick visits every state once.
	void clean () noexcept;

	// As clean, after giving every smoother the new rate.
	void set_sample_freq (double sample_freq) noexcept;

	// Tells the observers of every moving state, then settles every state at
	// its target (telling them all); the pending set is left as it is.
	void apply_clean_request () noexcept;

	void set_time (int index, double t) noexcept;

private:
	// One unsigned compare against a count kept beside the array covers
	// both ends.
	bool is_valid (int index) const noexcept { return unsigned (index) < unsigned (_nbr_param); }
	void tick_changing (int nbr_spl) noexcept;

	void mark_changing (int index) noexcept
	{
		_changing[size_t (index) >> 6] |= std::uint64_t (1) << (index & 63);
		_any_changing_flag = true;
	}
	void unmark_changing (int index) noexcept
	{
		_changing[size_t (index) >> 6] &= ~(std::uint64_t (1) << (index & 63));
	}
	void mark_all_changing () noexcept;

	int _row = -1;
	// Held by pointer: observers are wired to the states' change flags,
	// which must not move when a later init grows the set.
	std::vector<std::unique_ptr<ParamState>> _state_arr;
	int _nbr_param = 0; // _state_arr.size ()
	// One bit per state, the states still to be delivered. A plain word
	// array: the modulators' shared set has some 600 states and is ticked
	// many times per sub-block, so a scan of ten words beats a sparse
	// structure's bookkeeping.
	std::vector<std::uint64_t> _changing;
	// false when no bit is set
	bool _any_changing_flag = false;
};
