/*
 * Text helpers for parameters: choosing the alternative of a name that fits a length, writing and
 * reading beat fractions, and converting between note numbers, frequencies and semitones.
 * count_chars counts lengths in UTF-8 characters, stepping over each sequence by the length its
 * lead byte gives.
 */
#include "engine/param/ParamText.h"

#include "nuk/txt/utf8/Codec8.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace
{

// Byte length of the first nbr_char characters of [beg, end), and the
// number of characters found when the range is shorter.
int count_chars (const char *beg, const char *end, int nbr_char, int &nbr_bytes) noexcept
{
	int cnt = 0;
	const char *p = beg;
	while (p < end && (nbr_char < 0 || cnt < nbr_char))
	{
		int seq_len = 1;
		nuk::txt::utf8::Codec8::get_char_seq_len_utf (seq_len, *p);
		// Each step moves at least one byte, so the loop always advances, and never past end, so a
		// sequence cut off at the end counts as one character.
		p += std::max (1, std::min (seq_len, int (end - p)));
		++cnt;
	}
	nbr_bytes = int (p - beg);

	return cnt;
}

} // namespace

std::string fit_alternative (const char txt_0[], int len)
{
	if (txt_0 == nullptr)
	{
		return std::string ();
	}

	const char *taken_beg = nullptr;
	const char *taken_end = nullptr;
	int taken_len = 0;
	const char *beg = txt_0;
	while (true)
	{
		const char *end = std::strchr (beg, '\n');
		if (end == nullptr)
		{
			end = beg + std::strlen (beg);
		}
		int nbr_bytes = 0;
		const int cur_len = count_chars (beg, end, -1, nbr_bytes);
		if (cur_len > 0)
		{
			// With len 5, the text Frequency, newline, Freq, newline, F first takes Frequency (9),
			// then Freq, because 4 fits where 9 did not. F is skipped because Freq already fits.
			// With len 2, F replaces Freq, as the shorter of two that are too long.
			const bool take_flag = taken_beg == nullptr || (len <= 0 && cur_len > taken_len) ||
			                       (len > 0 && cur_len > taken_len && cur_len <= len) ||
			                       (len > 0 && cur_len < taken_len && taken_len > len);
			if (take_flag)
			{
				taken_beg = beg;
				taken_end = end;
				taken_len = cur_len;
			}
		}
		if (*end == '\0')
		{
			break;
		}
		beg = end + 1;
	}

	if (taken_beg == nullptr)
	{
		return std::string ();
	}
	int nbr_bytes = 0;
	count_chars (taken_beg, taken_end, (len > 0) ? len : -1, nbr_bytes);

	return std::string (taken_beg, taken_beg + nbr_bytes);
}

void format_fraction (char txt_0[], double val, int len) noexcept
{
	len = std::max (0, std::min (len, 1023));
	txt_0[0] = '\0';
	if (! std::isfinite (val))
	{
		return;
	}

	// Nudges values a hair below a whole number up to it before flooring. 2.9999999 becomes about
	// 3.00003 and reads 3, not 2 with a fraction.
	val *= 1.00001;
	const double whole_flt = std::floor (val);
	// Beyond what an int holds there is no fraction worth showing.
	const int whole = int (std::max (std::min (whole_flt, 2.0e9), -2.0e9));

	char whole_txt[32] = "";
	if (whole > 0)
	{
		std::snprintf (whole_txt, sizeof (whole_txt), "%d", whole);
	}
	const int whole_len = int (std::strlen (whole_txt));
	const int w = (whole_len > 0) ? whole_len + 1 : 0;

	char tmp[64];
	// w covers the whole digits and their space, and the 1 covers the slash. f digits go to the
	// numerator, the rest (up to 4) to the denominator. With 1.5 and len 8: w is 2, r is 5 and f
	// is 2, so numerators stay below 100 and denominators below 1000, giving 1 1/2.
	const int r = len - w - 1;
	const int f = r / 2;
	// With no room for a slash and digits, the result is the whole number alone, or nothing when
	// even that does not fit.
	if (f <= 0)
	{
		if (len >= w)
		{
			std::snprintf (tmp, sizeof (tmp), "%s", whole_txt);
		}
		else
		{
			tmp[0] = '\0';
		}
	}
	else
	{
		const int budget_num = std::min (f, 4);
		const int budget_den = std::min (r - f, 4);
		const double lim_num = std::pow (10.0, budget_num);
		const double lim_den = std::pow (10.0, budget_den);
		const double q = val - whole_flt;

		static const int den_arr[] = { 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 14, 16, 20, 24, 32, 48, 64, 96, 128, 192, 256 };
		int best_num = 0;
		int best_den = 1;
		double best_err = HUGE_VAL;
		for (int den : den_arr)
		{
			const int num = int (std::floor (den * q + 0.5));
			// A spare numerator digit may go to the denominator. Denominators and rounded
			// numerators only rise along the list, so the first candidate that does not fit ends
			// the search.
			const bool fit_flag = (num < lim_num && den < lim_den) || (10.0 * num < lim_num && den < lim_den * 10);
			if (! fit_flag)
			{
				break;
			}
			const double err = std::fabs (q - double (num) / den);
			if (err < best_err)
			{
				// A closer match that needs a denominator above 15 and a numerator above 8 is not
				// taken; the coarser fraction found so far stays.
				if (den > 15 && num > 8 && lim_num > 9)
				{
					break;
				}
				best_num = num;
				best_den = den;
				best_err = err;
			}
		}

		if (whole == 0 && best_num == 0)
		{
			std::snprintf (tmp, sizeof (tmp), "0");
		}
		else if (best_num == best_den)
		{
			std::snprintf (tmp, sizeof (tmp), "%d", whole + 1);
		}
		else if (best_num > 0)
		{
			if (whole_len > 0)
			{
				std::snprintf (tmp, sizeof (tmp), "%d %d/%d", whole, best_num, best_den);
			}
			else
			{
				std::snprintf (tmp, sizeof (tmp), "%d/%d", best_num, best_den);
			}
		}
		else
		{
			std::snprintf (tmp, sizeof (tmp), "%s", whole_txt);
		}
	}

	const int n = std::min (int (std::strlen (tmp)), len);
	std::memcpy (txt_0, tmp, n);
	txt_0[n] = '\0';
}

bool parse_fraction_val (double &val, const char txt_0[]) noexcept
{
	if (txt_0 == nullptr)
	{
		return false;
	}
	double a = 0;
	double b = 0;
	double c = 0;
	char sep_1[16] = "";
	char sep_2[16] = "";
	// Each separator run is made of slashes and spaces; the count of fields read picks the form
	// below.
	const int nbr = std::sscanf (txt_0, "%lf%15[/ ]%lf%15[/ ]%lf", &a, sep_1, &b, sep_2, &c);

	if (nbr >= 1 && ! std::isfinite (a))
	{
		return false;
	}
	if (nbr >= 3 && ! std::isfinite (b))
	{
		return false;
	}
	if (nbr >= 5 && ! std::isfinite (c))
	{
		return false;
	}
	if (a < 0 || (nbr >= 3 && b < 0) || (nbr >= 5 && c < 0))
	{
		return false;
	}

	if (nbr == 1)
	{
		val = a;
	}
	else if (nbr == 3 && std::strchr (sep_1, '/') != nullptr)
	{
		if (std::fabs (b) < 1e-9)
		{
			return false;
		}
		val = a / b;
	}
	else if (nbr == 5 && std::strchr (sep_1, '/') == nullptr && std::strchr (sep_2, '/') != nullptr)
	{
		if (std::fabs (c) < 1e-9)
		{
			return false;
		}
		val = a + b / c;
	}
	else
	{
		return false;
	}

	return true;
}

double parse_fraction (const char txt_0[], bool &ok, double tempo) noexcept
{
	double val = 0;
	if (! parse_fraction_val (val, txt_0) || ! (tempo > 0) || ! std::isfinite (tempo))
	{
		ok = false;
		return 0;
	}
	// The caller's ok also gates the conversion. At tempo 120, 1/2 gives 0.5 × 60 / 120 = 0.25 s.
	if (ok)
	{
		val *= 60.0 / tempo;
	}

	return val;
}

double note_to_freq (double note) noexcept
{
	// Note 69 gives 440 Hz; note 81 gives 880 Hz.
	return 440.0 * std::pow (2.0, (note - 69) / 12);
}

int freq_to_semitones (double freq) noexcept
{
	// 880 Hz gives 12; 466 Hz gives about 1.004, rounded to 1.
	return int (std::floor (12 * std::log2 (freq / 440.0) + 0.5));
}
