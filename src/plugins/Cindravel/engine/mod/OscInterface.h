#pragma once

#include <cstdint>

class PhaseGen;
class PhaseGenChaos;

// A control-rate LFO shape. It advances by whole blocks (tick) and reports
// one value per block in -1...1 (0...1 when unipolar) and its phase in
// 0...1. No operation allocates or blocks: oscillators are built in place
// and driven from the audio thread.
class OscInterface
{
public:
	OscInterface () = default;
	virtual ~OscInterface () = default;
	OscInterface (const OscInterface &) = delete;
	OscInterface &operator= (const OscInterface &) = delete;

	void set_sample_freq (double fs) noexcept { do_set_sample_freq (fs); }
	void set_period (double per) noexcept { do_set_period (per); }
	void set_phase (double phase) noexcept { do_set_phase (phase); }
	void set_chaos (double chaos) noexcept { do_set_chaos (chaos); }
	void set_phase_dist (double amt) noexcept { do_set_phase_dist (amt); }
	void set_phase_dist_offset (double ofs) noexcept { do_set_phase_dist_offset (ofs); }
	void set_sign (bool inv_flag) noexcept { do_set_sign (inv_flag); }
	void set_polarity (bool unipolar_flag) noexcept { do_set_polarity (unipolar_flag); }
	void set_variation (int index, double val) noexcept { do_set_variation (index, val); }
	bool is_using_variation (int index) const noexcept { return do_is_using_variation (index); }
	void tick (int nbr_spl) noexcept { do_tick (nbr_spl); }
	double get_val () const noexcept { return do_get_val (); }
	double get_phase () const noexcept { return do_get_phase (); }
	void clear_buffers () noexcept { do_clear_buffers (); }
	void sync_to_position (std::uint32_t pos) noexcept { do_sync_to_position (pos); }
	// Whether set_period with the period held would change nothing, now and
	// at the next block whatever that block sets first.
	bool is_period_repeat_neutral () const noexcept { return do_is_period_repeat_neutral (); }
	// The phase generator whose tick and phase are, with the settings held,
	// exactly this oscillator's tick and get_phase; or none. Any setting may
	// change the answer.
	PhaseGen *use_plain_phase_gen () noexcept { return do_use_plain_phase_gen (); }
	// The chaotic phase generator whose is_period_repeat_neutral is this
	// oscillator's whatever the settings, for the oscillator's whole life;
	// or none.
	const PhaseGenChaos *use_chaos_phase_gen () const noexcept { return do_use_chaos_phase_gen (); }

protected:
	virtual void do_set_sample_freq (double fs) noexcept = 0;
	virtual void do_set_period (double per) noexcept = 0;
	virtual void do_set_phase (double phase) noexcept = 0;
	virtual void do_set_chaos (double chaos) noexcept = 0;
	virtual void do_set_phase_dist (double amt) noexcept = 0;
	virtual void do_set_phase_dist_offset (double ofs) noexcept = 0;
	virtual void do_set_sign (bool inv_flag) noexcept = 0;
	virtual void do_set_polarity (bool unipolar_flag) noexcept = 0;
	virtual void do_set_variation (int index, double val) noexcept = 0;
	virtual bool do_is_using_variation (int index) const noexcept = 0;
	virtual void do_tick (int nbr_spl) noexcept = 0;
	virtual double do_get_val () const noexcept = 0;
	virtual double do_get_phase () const noexcept = 0;
	virtual void do_clear_buffers () noexcept = 0;
	virtual void do_sync_to_position (std::uint32_t pos) noexcept = 0;
	// Shapes whose period setting only derives their steps from it.
	virtual bool do_is_period_repeat_neutral () const noexcept { return true; }
	virtual PhaseGen *do_use_plain_phase_gen () noexcept { return nullptr; }
	virtual const PhaseGenChaos *do_use_chaos_phase_gen () const noexcept { return nullptr; }
};
