#pragma once

#include <string>

// How a description shows and reads a number: the displayed number is
// native * scale + offset (of ln (native) with the log flag), printed with a
// printf format taking one double, or as an integer, a note name, a mixed
// fraction or a ratio.
class HelperDispNum
{
public:
	enum Kind
	{
		Kind_NUMBER = 0,
		Kind_INT,
		Kind_NOTE,
		Kind_FRACTION,
		Kind_RATIO,
		Kind_RATIO_INV
	};

	enum Preset
	{
		Preset_NUMBER = 0,
		Preset_PERCENT,
		Preset_MILLI,
		Preset_MICRO,
		Preset_DB,
		Preset_OCTAVE_DB,
		Preset_INT,
		Preset_INT_FROM_1,
		Preset_MIDI_NOTE,
		Preset_SEMITONES,
		Preset_CENTS,
		Preset_FREQ_NOTE,
		Preset_FRACTION,
		Preset_RATIO,
		Preset_RATIO_INV
	};

	static constexpr int _err_conv = -1000;

	// Any other preset number changes nothing.
	void set_display (int preset) noexcept;
	void set_scale (double scale) noexcept { _scale = scale; }
	void set_range (double val_min, double val_max) noexcept;
	// fmt_0 takes one double (one text for enumerations); it is copied.
	void set_print_format (const char fmt_0[]);

	double get_scale () const noexcept { return _scale; }
	double get_offset () const noexcept { return _offset; }
	int get_kind () const noexcept { return _kind; }
	bool is_log () const noexcept { return _log_flag != 0; }

	// At most len bytes with the terminator (len outside 1 ... 1024 means
	// 1024), never cutting a character.
	void conv_val_to_str (char txt_0[], double val, int len) const noexcept;

	// 0 and the value clamped to the range, or _err_conv (val unchanged).
	int conv_str_to_val (double &val, const char txt_0[]) const noexcept;

private:
	double _scale = 1;
	double _offset = 0;
	double _val_max = 1;
	double _val_min = 0;
	std::string _print_format{ "%f" };
	int _kind = Kind_NUMBER;
	int _log_flag = 0;
};
