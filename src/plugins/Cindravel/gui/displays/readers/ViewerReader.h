#pragma once

class Output;

// What a modulator viewer shows of the running modulator: a marker at its
// LFO phase less the viewer's phase offset, and the height of its live
// output on the viewer's vertical scale.
//
// It reads the modulator's two monitor outputs with relaxed atomic loads and
// keeps nothing of the audio thread's, so any thread may read while the
// engine renders; a mixed reading only moves the marker for one frame. No
// framework here, so the engine and the reader can be checked together
// without it.
class ViewerReader
{
public:
	// How the modulator's output 0 maps onto the viewer's curve.
	enum class Scale
	{
		ADSR,     // output 0.5 + 0.5 env: the curve's 0 ... 1 of the envelope
		FOLLOWER, // output 0.5 + follower: the curve's 0 ... 1 of the follower
		LFO       // output (v + 1) / 2: the curve's -1 ... 1
	};

	explicit ViewerReader (Scale scale) noexcept;

	// Not owned; either may be nullptr (nothing is read then).
	void set_outputs (const Output *value_ptr, const Output *phase_ptr) noexcept;

	// The phase output is forgotten, the value output kept.
	void forget_phase () noexcept { _phase_ptr = nullptr; }

	const Output *get_value_output () const noexcept { return _value_ptr; }
	const Output *get_phase_output () const noexcept { return _phase_ptr; }
	bool can_read () const noexcept { return _value_ptr != nullptr && _phase_ptr != nullptr; }

	void set_phase_offset (double ofs) noexcept { _phase_ofs = ofs; }
	double get_phase_offset () const noexcept { return _phase_ofs; }

	// One reading, only when can_read (). The level always follows the
	// output; true when the marker moved, with its earlier place in
	// old_marker.
	bool read (float &old_marker) noexcept;

	// In 0 ... 1, or -1 before the first reading.
	float get_marker () const noexcept { return _marker; }
	float get_level () const noexcept { return _level; }

	// Where the dot sits: its distance from the top as a part of the height.
	float get_dot_ratio () const noexcept;

private:
	Scale _scale;
	const Output *_value_ptr = nullptr;
	const Output *_phase_ptr = nullptr;
	double _phase_ofs = 0;
	float _marker = -1;
	float _level = 0;
};
