/*
 * Turns native parameter values into display text and back, using the kind, scale, offset and log
 * flag chosen by set_display. conv_val_to_str takes the natural log when the log flag is set and
 * handles zero on log and ratio displays. It then applies scale and offset and formats by kind.
 * conv_str_to_val parses by kind, undoes offset and scale, exponentiates when logarithmic and
 * clamps to the range given to set_range. The helpers in the anonymous namespace parse plain
 * numbers, ratio sides and note names.
 */
#include "engine/param/HelperDispNum.h"

#include "engine/param/ParamDescInterface.h"
#include "engine/param/ParamText.h"

#include "nuk/txt/utf8/StringUtf8.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#if defined(__GNUC__)
// The print formats are constants of the descriptions, never user text.
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#endif

namespace
{

constexpr int _buf_size = ParamDescInterface::_max_str_len;

// Each sharp sits after its natural note, so read_note, scanning from the end, tries a sharp name
// before the natural name it contains.
const char *const _note_name_arr[12] = { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };

// An infinity mark: the UTF-8 sign or "oo".
bool has_inf_mark (const char txt_0[]) noexcept
{
	return (std::strstr (txt_0, "\xE2\x88\x9E") != nullptr || std::strstr (txt_0, "oo") != nullptr);
}

// A finite double from the start of the text, at least one char consumed.
bool read_double (double &val, const char txt_0[]) noexcept
{
	char *end_ptr = nullptr;
	// Trailing text is allowed, so "3.5 dB" reads as 3.5. Text that starts with no number, or
	// gives an infinity or NaN, returns false and leaves val unchanged.
	const double x = std::strtod (txt_0, &end_ptr);
	if (end_ptr == txt_0 || ! std::isfinite (x))
	{
		return false;
	}
	val = x;

	return true;
}

// A ratio side: a missing (blank) side counts as 1.
bool read_ratio_side (double &val, const char beg[], const char end[]) noexcept
{
	// The side ends at the colon or at the end of the text, so it is copied into a terminated
	// buffer of at most 1023 bytes for strtod. An empty or all-blank side, as before the colon in
	// ":4", counts as 1.
	char tmp[_buf_size];
	const int n = std::min (int (end - beg), _buf_size - 1);
	std::memcpy (tmp, beg, n);
	tmp[n] = '\0';
	bool blank_flag = true;
	for (int i = 0; i < n && blank_flag; ++i)
	{
		blank_flag = (tmp[i] == ' ' || tmp[i] == '\t');
	}
	if (blank_flag)
	{
		val = 1;
		return true;
	}

	return read_double (val, tmp);
}

bool read_note (double &val, const char txt_0[]) noexcept
{
	// Searching from B downwards means "F#3" matches F# and not F.
	for (int p = 11; p >= 0; --p)
	{
		const char *pos_ptr = std::strstr (txt_0, _note_name_arr[p]);
		if (pos_ptr != nullptr)
		{
			const char *oct_ptr = pos_ptr + std::strlen (_note_name_arr[p]);
			std::int64_t octave = 0;
			int stop = 0;
			if (! nuk::txt::utf8::conv_str_to_int64 (octave, oct_ptr, 10, &stop))
			{
				return false;
			}
			std::int64_t cents = 0;
			nuk::txt::utf8::conv_str_to_int64 (cents, oct_ptr + stop, 10);
			// "C#4" gives 1 + 12 * 4 = 49. Cents read after the octave add hundredths, so "C5+25"
			// gives 60.25.
			val = p + 12.0 * double (octave) + double (cents) / 100;
			return std::isfinite (val);
		}
	}

	return false;
}

} // namespace

void HelperDispNum::set_display (int preset) noexcept
{
	constexpr double ln10 = 2.302585092994046;
	constexpr double ln2 = 0.6931471805599453;

	int kind = Kind_NUMBER;
	double scale = 1;
	double offset = 0;
	int log_fl = 0;
	// The fields are written only after the switch, so an unknown preset returns with the display
	// unchanged.
	switch (preset)
	{
	case Preset_NUMBER:
		break;
	case Preset_PERCENT:
		scale = 100;
		break;
	case Preset_MILLI:
		scale = 1000;
		break;
	case Preset_MICRO:
		scale = 1000 * 1000;
		break;
	case Preset_DB:
		// With the log flag the shown number is scale * ln (val), so 20 / ln 10 gives 20 log10
		// (val), and 0.5 shows as about -6.02.
		scale = 20 / ln10;
		log_fl = 1;
		break;
	case Preset_OCTAVE_DB:
		scale = 20 * std::log10 (2.0);
		break;
	case Preset_INT:
		kind = Kind_INT;
		break;
	case Preset_INT_FROM_1:
		kind = Kind_INT;
		offset = 1;
		break;
	case Preset_MIDI_NOTE:
		kind = Kind_NOTE;
		break;
	case Preset_SEMITONES:
		scale = 12 / ln2;
		log_fl = 1;
		break;
	case Preset_CENTS:
		scale = 1200 / ln2;
		log_fl = 1;
		break;
	case Preset_FREQ_NOTE:
		kind = Kind_NOTE;
		scale = 12 / ln2;
		log_fl = 1;
		// Shows 69 + 12 log2 (f / 440), so 440 Hz gives 69, which prints as A5.
		offset = 69 - 12 * std::log2 (440.0);
		break;
	case Preset_FRACTION:
		kind = Kind_FRACTION;
		break;
	case Preset_RATIO:
		kind = Kind_RATIO;
		break;
	case Preset_RATIO_INV:
		kind = Kind_RATIO_INV;
		break;
	default:
		return;
	}
	_kind = kind;
	_scale = scale;
	_offset = offset;
	_log_flag = log_fl;
}

void HelperDispNum::set_range (double val_min, double val_max) noexcept
{
	_val_min = val_min;
	_val_max = val_max;
}

void HelperDispNum::set_print_format (const char fmt_0[])
{
	_print_format = (fmt_0 != nullptr) ? fmt_0 : "";
}

void HelperDispNum::conv_val_to_str (char txt_0[], double val, int len) const noexcept
{
	if (len < 1 || len > _buf_size)
	{
		len = _buf_size;
	}
	char tmp[_buf_size];
	tmp[0] = '\0';
	const char *fmt_0 = _print_format.c_str ();

	bool done_flag = false;
	if (_log_flag != 0)
	{
		// ln 0 is not finite, so zero prints as an infinity whose sign is the opposite of the
		// scale's: "-oo" for dB.
		if (val == 0)
		{
			std::snprintf (tmp, sizeof (tmp), "%soo", (_scale < 0) ? "+" : "-");
			done_flag = true;
		}
		else
		{
			val = std::log (val);
		}
	}
	// A ratio display of 0 prints "0" directly, or the same mark that has_inf_mark looks for on
	// the inverse kind, instead of dividing by zero.
	if (! done_flag && val == 0 && (_kind == Kind_RATIO || _kind == Kind_RATIO_INV))
	{
		std::snprintf (tmp, sizeof (tmp), "%s", (_kind == Kind_RATIO) ? "0" : "\xE2\x88\x9E");
		done_flag = true;
	}
	if (! done_flag)
	{
		const double s = val * _scale + _offset;
		switch (_kind)
		{
		case Kind_INT:
			// Rounds half up, and the format still receives a double.
			std::snprintf (tmp, sizeof (tmp), fmt_0, std::floor (s + 0.5));
			break;
		case Kind_NOTE:
			if (std::isfinite (s) && std::fabs (s) < 1e6)
			{
				// s is rounded to a semitone and the rest becomes cents. Adding 12000 keeps % and
				// / working on non-negative numbers: d = -1 gives index 11 (B) and octave -1, and
				// 60.25 gives " C5+25". Values that are not finite or reach 1e6 leave the text
				// empty.
				const int d = int (std::floor (s + 0.5));
				const int cents = int (std::floor ((s - d) * 100 + 0.5));
				const int idx = (d + 12000) % 12;
				const int octave = (d + 12000) / 12 - 1000;
				char cents_txt[16] = "";
				if (cents != 0)
				{
					std::snprintf (cents_txt, sizeof (cents_txt), "%+03d", cents);
				}
				std::snprintf (tmp, sizeof (tmp), "%2s%d%s", _note_name_arr[(idx + 12) % 12], octave, cents_txt);
			}
			break;
		case Kind_FRACTION:
			format_fraction (tmp, s, len - 1);
			break;
		case Kind_RATIO:
		case Kind_RATIO_INV:
		{
			// Values below 1 are shown by their inverse, so with "%g" 0.25 gives "1:4" and 4 gives
			// "4:1". The inverse kind swaps the sides. num_txt is 4 bytes shorter than tmp,
			// leaving room for the "1:" or ":1".
			const bool below_flag = (s < 1);
			const double shown = below_flag ? 1 / std::fabs (s) : std::fabs (s);
			const bool inv_flag = (_kind == Kind_RATIO_INV);
			char num_txt[_buf_size - 4];
			std::snprintf (num_txt, sizeof (num_txt), fmt_0, shown);
			if (inv_flag != below_flag)
			{
				std::snprintf (tmp, sizeof (tmp), "1:%s", num_txt);
			}
			else
			{
				std::snprintf (tmp, sizeof (tmp), "%s:1", num_txt);
			}
		}
		break;
		case Kind_NUMBER:
		default:
			std::snprintf (tmp, sizeof (tmp), fmt_0, s);
			break;
		}
	}

	// Copies at most len bytes with the terminator, never cutting a character.
	nuk::txt::utf8::strncpy_utf8 (txt_0, tmp, std::size_t (len));
}

int HelperDispNum::conv_str_to_val (double &val, const char txt_0[]) const noexcept
{
	if (txt_0 == nullptr)
	{
		return _err_conv;
	}

	double nat = 0;
	// On a log display, any infinity mark reads as native 0 before any parsing.
	if (_log_flag != 0 && has_inf_mark (txt_0))
	{
		nat = 0;
	}
	else
	{
		double x = 0;
		bool ok_flag = false;
		switch (_kind)
		{
		case Kind_INT:
		{
			std::int64_t i = 0;
			ok_flag = nuk::txt::utf8::conv_str_to_int64 (i, txt_0, 10);
			x = double (i);
		}
		break;
		case Kind_NOTE:
			ok_flag = read_note (x, txt_0);
			break;
		case Kind_FRACTION:
			ok_flag = parse_fraction_val (x, txt_0);
			break;
		case Kind_RATIO:
		case Kind_RATIO_INV:
		{
			const char *colon_ptr = std::strchr (txt_0, ':');
			const char *end_ptr = txt_0 + std::strlen (txt_0);
			double a = 1;
			double b = 1;
			// Text without a colon is a plain number. Reading mirrors the display: "1:4" gives a /
			// b = 0.25 for Kind_RATIO and b / a = 4 for Kind_RATIO_INV. A zero divisor fails.
			ok_flag = (colon_ptr != nullptr)
			              ? (read_ratio_side (a, txt_0, colon_ptr) && read_ratio_side (b, colon_ptr + 1, end_ptr))
			              : read_double (a, txt_0);
			const double divisor = (_kind == Kind_RATIO) ? b : a;
			ok_flag = ok_flag && divisor != 0;
			if (ok_flag)
			{
				x = (_kind == Kind_RATIO) ? a / b : b / a;
			}
		}
		break;
		case Kind_NUMBER:
		default:
			ok_flag = read_double (x, txt_0);
			break;
		}
		if (! ok_flag)
		{
			return _err_conv;
		}
		// Undoes the display. For dB, 6 gives 6 / (20 / ln 10), about 0.69, and its exp is about
		// 1.995.
		nat = (x - _offset) / _scale;
		if (_log_flag != 0)
		{
			nat = std::exp (nat);
		}
		if (! std::isfinite (nat))
		{
			return _err_conv;
		}
	}

	// Clamping comes after every failure check, so val changes only on success.
	val = std::max (_val_min, std::min (nat, _val_max));

	return 0;
}
