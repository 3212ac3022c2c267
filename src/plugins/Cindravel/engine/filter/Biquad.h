#pragma once

// A second-order section designed from an analog prototype through the
// bilinear transform with the frequency prewarped. Serves as the resonant
// low-pass of the filter module and as the band-pass of every band.
// Fields are set directly; the caller then runs update_design (prototype
// and coefficients) or update_coefs (coefficients of the stored prototype).
class Biquad
{
	// Keeps filters in its own layout and moves them in and out.
	friend class BiquadBank;

public:
	enum Type : int
	{
		Type_LOWPASS = 0,
		Type_HIGHPASS = 1,
		Type_RESONATOR = 2,
		Type_BANDPASS = 3
	};

	void set_sample_freq (float fs) noexcept { _sample_freq = fs; }
	void set_freq (float f) noexcept { _freq = f; }
	// The prototype is made again only after one of these three changed.
	void set_type (int type) noexcept { set_proto_field (_type, type); }
	void set_reso (float reso) noexcept { set_proto_field (_reso, reso); }
	void set_q (float q) noexcept { set_proto_field (_q, q); }

	float get_sample_freq () const noexcept { return _sample_freq; }
	float get_freq () const noexcept { return _freq; }
	int get_type () const noexcept { return _type; }
	float get_reso () const noexcept { return _reso; }
	float get_q () const noexcept { return _q; }
	bool is_cleared () const noexcept;

	void update_design () noexcept;
	void update_coefs () noexcept;

	// update_design on two filters at once, each with the same result: a
	// moving cutoff designs every band anew every 64 frames.
	static void update_design_2 (Biquad &fa, Biquad &fb) noexcept;

	// Takes the other filter's design (coefficients, prototype, rate,
	// frequency, type, reso, q) and keeps its own history.
	void copy_design (const Biquad &other) noexcept;

	// Destination may be the source.
	void process (float dst_ptr[], const float src_ptr[], int nbr_spl) noexcept;
	void process_add (float dst_ptr[], const float src_ptr[], int nbr_spl) noexcept;
	// As process, with 1e-18 added to the feed-forward sum of the first frame
	// of every pair, so a silent input never lets the history decay into
	// subnormal numbers.
	void process_guarded (float dst_ptr[], const float src_ptr[], int nbr_spl) noexcept;

	// Two filters side by side (the two channels of a stereo pair), as each
	// process or process_add would do it alone; the interleaving only hides
	// the recursion's latency.
	static void process_2 (Biquad &fa, Biquad &fb, float dst_a_ptr[], float dst_b_ptr[], const float src_a_ptr[],
	                       const float src_b_ptr[], int nbr_spl, bool add_flag) noexcept;

	// process_guarded on two filters side by side, for the same reason. A
	// destination may be its own source, not the other filter's.
	static void process_guarded_2 (Biquad &fa, Biquad &fb, float dst_a_ptr[], float dst_b_ptr[],
	                               const float src_a_ptr[], const float src_b_ptr[], int nbr_spl) noexcept;

	void clear_states () noexcept;

private:
	template <class T>
	void set_proto_field (T &field, T val) noexcept
	{
		if (! (field == val))
		{
			field = val;
			_proto_flag = true;
		}
	}
	// The analog prototype (num, den) from the type, reso and q, when one of
	// them changed since.
	void update_proto () noexcept;
	template <bool ADD_FLAG, bool GUARD_FLAG>
	void process_impl (float dst_ptr[], const float src_ptr[], int nbr_spl) noexcept;
	template <bool ADD_FLAG, bool GUARD_FLAG>
	static void process_2_impl (Biquad &fa, Biquad &fb, float dst_a_ptr[], float dst_b_ptr[], const float src_a_ptr[],
	                            const float src_b_ptr[], int nbr_spl) noexcept;

	// copy_design takes the coefficients and the fields from num on in two
	// runs (see Biquad.cpp).
	float _b0 = 1;
	float _b1 = 0;
	float _b2 = 0;
	float _a0 = 1;
	float _a1 = 0;
	float _a2 = 0;
	float _mem_x[2] = { 0, 0 };
	float _mem_y[2] = { 0, 0 };
	int _newest = 0;
	float _num[3] = { 1, 1, 1 };
	float _den[3] = { 1, 1, 1 };
	float _sample_freq = 44100;
	float _freq = 1000;
	int _type = Type_RESONATOR;
	float _reso = 1;
	float _q = 1;
	bool _proto_flag = true;
};
