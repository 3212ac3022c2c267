/*
 * Tests parameter descriptions that convert between normalised values in 0..1, native values and
 * display text. The first group covers the free text helpers: picking among newline-separated name
 * alternatives, fractions of a beat, and notes. Later groups cover linear, integer, enumeration
 * and mapped descriptions, where the mapper shapes the normalised-to-native curve. Most cases go
 * to text through to_str and back through conv_str_to_nat, checking clamping, rejection and what
 * is left in the output on failure. The last test checks how ParamDescSet counts entries toward
 * completeness.
 */
#include "engine/param/MapLog.h"
#include "engine/param/MapPiecewiseLinLog.h"
#include "engine/param/MapPseudoExp.h"
#include "engine/param/ParamDescSet.h"
#include "engine/param/ParamText.h"
#include "engine/param/Simple.h"
#include "engine/param/TplEnum.h"
#include "engine/param/TplInt.h"
#include "engine/param/TplLin.h"
#include "engine/param/TplMapped.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace
{

// The buffer is sized to the interface's maximum, and len is forwarded unchanged. The tests use
// len to cap the written bytes, terminator included.
std::string to_str (const ParamDescInterface &desc, double nat, int len = 0)
{
	char txt[ParamDescInterface::_max_str_len];
	desc.conv_nat_to_str (txt, nat, len);
	return txt;
}

// With set_points (8, 2), the cases below expect the value to double every eighth of the
// normalised range down to 0.125: 1 gives 4, 0.875 gives 2, 0.75 gives 1 and 0.125 gives 0.03125.
// Below 0.125 the curve falls linearly to 0.
std::unique_ptr<TplMapped<MapPiecewiseLinLog>> make_gain ()
{
	auto desc =
	    std::make_unique<TplMapped<MapPiecewiseLinLog>> (0, 4, "Gain\nG", "dB", HelperDispNum::Preset_DB, 0, "%+5.1f");
	desc->use_mapper ().set_points (8, 2);
	return desc;
}

// Five items, read as indices 0 to 4, which is why the enumeration's native maximum is 4.
const char *_curve_items = "Linear\nSquare\nCubic\nSquare Inv\nCubic Inv";

} // namespace

// Alternatives are split on newlines. The longest one that fits len wins. When none fits, the
// shortest is cut to len, and a negative len means no limit.
TEST (ParamText, FitAlternativePicksLongestThatFitsElseShortestCut)
{
	struct Case
	{
		const char *txt;
		int len;
		const char *expected;
	};
	// Trace for the third case: with len 10, "Cutoff Frequency" (16 characters) is too long and
	// "Cutoff" (6) fits. With len 3 neither fits, so the shortest, "Cutoff", is cut to "Cut".
	const Case case_arr[] = {
		{ "Cutoff Frequency\nCutoff", 20, "Cutoff Frequency" },
		{ "Cutoff Frequency\nCutoff", 16, "Cutoff Frequency" },
		{ "Cutoff Frequency\nCutoff", 10, "Cutoff" },
		{ "Cutoff Frequency\nCutoff", 3, "Cut" },
		{ "Cutoff Frequency\nCutoff", -1, "Cutoff Frequency" },
		{ "Macro Curve\nMacro 2 Curve", 11, "Macro Curve" },
		{ "Macro Curve\nMacro 2 Curve", 12, "Macro Curve" },
		{ "Macro Curve\nMacro 2 Curve", 13, "Macro 2 Curve" },
		// Equal lengths: the first wins.
		{ "Abcd\nWxyz\nAb", 4, "Abcd" },
		// Characters, not bytes, are counted.
		{ "\xC3\x89"
		  "cho long\n"
		  "\xC3\x89"
		  "cho",
		  4,
		  "\xC3\x89"
		  "cho" },
		{ "\xC3\x89"
		  "cho long\n"
		  "\xC3\x89"
		  "cho",
		  2,
		  "\xC3\x89"
		  "c" },
		{ "\nSolo\n", 10, "Solo" },
		{ "", 10, "" },
	};
	for (const auto &c : case_arr)
	{
		// Text and length are streamed so that a failing row names itself.
		EXPECT_EQ (fit_alternative (c.txt, c.len), c.expected) << c.txt << " / " << c.len;
	}
}

TEST (ParamText, NameFormattingAndLengthChoice)
{
	// The fifth argument, 3, fills the %d of every alternative. get_name then chooses by the
	// fitting rule: 15 fits "Mod 3 tempo swt" exactly, while 5 fits nothing, so "Switch" is cut.
	TplLin desc (0, 1, "Switch\nMod %d tempo swt\nMod %d tempo Switch", "", 3, "%5.1f");
	EXPECT_EQ (desc.get_name (), "Switch\nMod 3 tempo swt\nMod 3 tempo Switch");
	EXPECT_EQ (desc.get_name (15), "Mod 3 tempo swt");
	EXPECT_EQ (desc.get_name (5), "Switc");
	// A stray conversion in a name is text, never a printf argument.
	TplLin odd (0, 1, "100%s %x %d", "", 7, "%5.1f");
	EXPECT_EQ (odd.get_name (), "100%s %x 7");
}

TEST (ParamText, FractionsFormatAndParse)
{
	struct Case
	{
		double val;
		int len;
		const char *expected;
	};
	// Values are rounded to a nearby simple fraction, so 0.3333 prints as 1/3 and 2.999 as 3.
	const Case case_arr[] = {
		{ 0.25, 5, "1/4" }, { 1.5, 5, "1 1/2" }, { 3, 5, "3" },  { 0.3333, 5, "1/3" }, { 2.999, 5, "3" },
		{ 0, 5, "0" },      { 0.75, 3, "3/4" },  { 2.5, 1, "" }, // no room for the whole part and a blank
	};
	for (const auto &c : case_arr)
	{
		char txt[64];
		format_fraction (txt, c.val, c.len);
		EXPECT_STREQ (txt, c.expected) << c.val << " / " << c.len;
	}

	struct PCase
	{
		const char *txt;
		bool ok;
		double sec;
	};
	// Results are in seconds at 120 BPM, where one beat is 0.5 s, so "1 1/2" gives 1.5 beats, or
	// 0.75 s. Negative numbers, zero or negative denominators and two bare numbers are refused.
	const PCase pcase_arr[] = {
		{ "1/4", true, 0.125 }, // at 120 BPM
		{ "1 1/2", true, 0.75 }, { "2", true, 1.0 },  { "-1", false, 0 },  { "1/0", false, 0 },
		{ "3/-4", false, 0 },    { "abc", false, 0 }, { "1 2", false, 0 },
	};
	for (const auto &c : pcase_arr)
	{
		// ok starts true because the parser only ever clears it.
		bool ok = true;
		const double sec = parse_fraction (c.txt, ok, 120);
		EXPECT_EQ (ok, c.ok) << c.txt;
		if (c.ok)
		{
			EXPECT_DOUBLE_EQ (sec, c.sec) << c.txt;
		}
	}
	bool ok = false;
	parse_fraction ("1/4", ok, 120);
	EXPECT_FALSE (ok); // never set, only cleared
}

TEST (ParamText, NotesAndFrequencies)
{
	EXPECT_DOUBLE_EQ (note_to_freq (69), 440);
	EXPECT_NEAR (note_to_freq (60), 261.6255653, 1e-6);
	EXPECT_EQ (freq_to_semitones (440), 0);
	EXPECT_EQ (freq_to_semitones (880), 12);
	// 261.63 Hz sits 9 semitones under 440 Hz, and the result is rounded to a whole number.
	EXPECT_EQ (freq_to_semitones (261.63), -9);

	TplLin note (0, 127, "Note", "", 0, "%f");
	note.use_disp_num ().set_display (HelperDispNum::Preset_MIDI_NOTE);
	// In this display note 60 is C5. Whole notes get a leading blank, and any rest is shown in
	// cents from the nearest note, so 59.9 gives C5-10.
	EXPECT_EQ (to_str (note, 69), " A5");
	EXPECT_EQ (to_str (note, 60), " C5");
	EXPECT_EQ (to_str (note, 61.25), "C#5+25");
	EXPECT_EQ (to_str (note, 59.9), " C5-10");
	double v = 0;
	EXPECT_TRUE (note.conv_str_to_nat (v, " A5"));
	EXPECT_DOUBLE_EQ (v, 69);
	EXPECT_TRUE (note.conv_str_to_nat (v, "C#5+25"));
	EXPECT_DOUBLE_EQ (v, 61.25);
	EXPECT_FALSE (note.conv_str_to_nat (v, "H2"));

	TplMapped<MapLog> freq (20, 20000, "Freq", "Hz", HelperDispNum::Preset_FREQ_NOTE, 0, "%f");
	// Frequencies are shown as notes: 440 Hz is A5, and " A4", an octave lower, reads back as 220
	// Hz.
	EXPECT_EQ (to_str (freq, 440), " A5");
	EXPECT_TRUE (freq.conv_str_to_nat (v, " A4"));
	EXPECT_NEAR (v, 220, 1e-9);
}

TEST (ParamDescConv, GainInDecibels)
{
	const auto gain = make_gain ();
	EXPECT_EQ (to_str (*gain, 1.0), " +0.0");
	// With "%+5.1f", a factor of 2 shows as 6 dB, and a factor of 0 shows as "-oo" instead of a
	// number.
	EXPECT_EQ (to_str (*gain, 2.0), " +6.0");
	EXPECT_EQ (to_str (*gain, 0.0), "-oo");
	EXPECT_EQ (to_str (*gain, 2.0, 3), " +"); // 3 bytes with the terminator

	double v = 123;
	EXPECT_TRUE (gain->conv_str_to_nat (v, "-6"));
	// -6 dB reads back as 10^(-6/20), which is about 0.501187.
	EXPECT_NEAR (v, 0.501187, 1e-6);
	EXPECT_TRUE (gain->conv_str_to_nat (v, "-oo dB"));
	EXPECT_EQ (v, 0);
	EXPECT_TRUE (gain->conv_str_to_nat (v, "+40"));
	// +40 dB would be a factor of 100, above the range maximum of 4.
	EXPECT_EQ (v, 4); // clamped
	v = 0.5;
	EXPECT_FALSE (gain->conv_str_to_nat (v, "loud"));
	EXPECT_EQ (v, 0.5); // unchanged
	EXPECT_FALSE (gain->conv_str_to_nat (v, "inf"));
	EXPECT_FALSE (gain->conv_str_to_nat (v, ""));
}

TEST (ParamDescConv, PiecewiseAndPseudoExpPoints)
{
	const auto gain = make_gain ();
	struct Case
	{
		double nrm;
		double nat;
	};
	// Each row must convert both ways within 1e-12, so the mapper must be exactly invertible at
	// these points.
	const Case gain_arr[] = {
		{ 0, 0 }, { 0.0625, 0.015625 }, { 0.125, 0.03125 }, { 0.75, 1 }, { 0.875, 2 }, { 1, 4 },
	};
	for (const auto &c : gain_arr)
	{
		EXPECT_NEAR (gain->conv_nrm_to_nat (c.nrm), c.nat, 1e-12) << c.nrm;
		EXPECT_NEAR (gain->conv_nat_to_nrm (c.nat), c.nrm, 1e-12) << c.nat;
	}
	EXPECT_EQ (gain->conv_nrm_to_nat (1.5), 4); // clamped
	EXPECT_EQ (gain->conv_nrm_to_nat (-0.5), 0);

	// The expected curve is odd around 0.5 (0 native). At 0.75 it reaches 6.25, an eighth of the
	// 50 maximum.
	TplMapped<MapPseudoExp> delay (-50, 50, "Delay", "ms", HelperDispNum::Preset_NUMBER, 0, "%+5.1f");
	const Case delay_arr[] = {
		{ 0.5, 0 }, { 1, 50 }, { 0, -50 }, { 0.75, 6.25 }, { 0.25, -6.25 },
	};
	for (const auto &c : delay_arr)
	{
		EXPECT_NEAR (delay.conv_nrm_to_nat (c.nrm), c.nat, 1e-12) << c.nrm;
		EXPECT_NEAR (delay.conv_nat_to_nrm (c.nat), c.nrm, 1e-7) << c.nat;
	}
	EXPECT_EQ (delay.conv_nrm_to_nat (2), 50);
	EXPECT_EQ (to_str (delay, 6.25), " +6.2");

	// Four decades on a log scale: 0.5 lands on the geometric middle, 1, and 10 lands three
	// quarters of the way up.
	TplMapped<MapLog> period (0.01, 100, "Period", "ms", HelperDispNum::Preset_MILLI, 0, "%7.1f");
	EXPECT_NEAR (period.conv_nrm_to_nat (0.5), 1, 1e-12);
	EXPECT_NEAR (period.conv_nat_to_nrm (10), 0.75, 1e-12);
	EXPECT_NEAR (period.conv_nat_to_nrm (1000), 1.25, 1e-12); // not clamped
	EXPECT_EQ (period.conv_nrm_to_nat (1.25), 100);           // clamped
	// The millisecond preset shows 0.25 as 250.0.
	EXPECT_EQ (to_str (period, 0.25), "  250.0");
}

TEST (ParamDescConv, LinearAndIntegerDescriptions)
{
	Simple tone ("Tone");
	EXPECT_EQ (tone.get_unit (), "%");
	EXPECT_EQ (to_str (tone, 0.5), " 50.0");
	double v = 0;
	EXPECT_TRUE (tone.conv_str_to_nat (v, "25"));
	EXPECT_DOUBLE_EQ (v, 0.25);
	// Simple keeps native equal to normalised and does not clamp.
	EXPECT_DOUBLE_EQ (tone.conv_nat_to_nrm (2), 2); // not clamped

	TplInt bands (1, 16, "Bands", "", 0, "%.0f");
	EXPECT_TRUE (bands.is_discrete ());
	// 1 + 0.5 × 15 = 8.5, which rounds to 9. The reverse is (9 − 1) / 15.
	EXPECT_EQ (bands.conv_nrm_to_nat (0.5), 9);
	EXPECT_DOUBLE_EQ (bands.conv_nat_to_nrm (9), 8.0 / 15);
	EXPECT_EQ (to_str (bands, 3.4), "3");
	v = 5;
	EXPECT_FALSE (bands.conv_str_to_nat (v, "abc"));
	// Unlike the gain description, a failed read here leaves the minimum in v instead of the old
	// value.
	EXPECT_EQ (v, 1);
	EXPECT_TRUE (bands.conv_str_to_nat (v, "12"));
	EXPECT_EQ (v, 12);
	EXPECT_TRUE (bands.conv_str_to_nat (v, "99"));
	EXPECT_EQ (v, 16);
	// A number too large for the parser is refused rather than clamped.
	EXPECT_FALSE (bands.conv_str_to_nat (v, "99999999999999999999"));

	TplLin phase (0, 1, "Phase", "deg", 0, "%3.0f");
	// With a scale of 360, 0.25 is shown as 90, and 180 reads back as 0.5.
	phase.use_disp_num ().set_scale (360);
	EXPECT_EQ (to_str (phase, 0.25), " 90");
	EXPECT_TRUE (phase.conv_str_to_nat (v, "180"));
	EXPECT_DOUBLE_EQ (v, 0.5);
}

TEST (ParamDescConv, EnumerationReadsExactNameThenSubstringThenIndex)
{
	TplEnum curve (_curve_items, "Curve", "", 0, "%s");
	EXPECT_TRUE (curve.is_discrete ());
	EXPECT_EQ (curve.get_nat_max (), 4);
	struct Case
	{
		const char *txt;
		bool ok;
		double nat;
	};
	// Exact names match regardless of case and outer blanks. Otherwise the first item, in list
	// order, found inside the text wins, so "Square" beats "Square Inv". Last comes a plain
	// in-range index. A mere prefix such as "squ" fails.
	const Case case_arr[] = {
		{ "Square Inv", true, 3 },  { "square inv", true, 3 }, { " CUBIC INV ", true, 4 }, { "Cubic", true, 2 },
		{ "my square", true, 1 },   // first item found in the text
		{ "square inv!", true, 1 }, // not exact: substring rule
		{ "4", true, 4 },           { "7", false, -1 },        { "-1", false, -1 },        { "squ", false, -1 },
	};
	for (const auto &c : case_arr)
	{
		// Starting at -1 also shows that a failed read leaves v untouched.
		double v = -1;
		EXPECT_EQ (curve.conv_str_to_nat (v, c.txt), c.ok) << c.txt;
		EXPECT_EQ (v, c.nat) << c.txt;
	}
	EXPECT_EQ (to_str (curve, 3), "Square Inv");
	// Native values are rounded (2.6 becomes 3) and clamped (99 becomes 4) before lookup. A length
	// of 7 cuts the name to six characters.
	EXPECT_EQ (to_str (curve, 2.6), "Square Inv");
	EXPECT_EQ (to_str (curve, 3, 7), "Square");
	EXPECT_EQ (to_str (curve, 99), "Cubic Inv");
	// 0.6 × 4 = 2.4, which rounds to 2.
	EXPECT_EQ (curve.conv_nrm_to_nat (0.6), 2);
	EXPECT_DOUBLE_EQ (curve.conv_nat_to_nrm (3), 0.75);
}

TEST (ParamDescConv, RatioDisplayAndReading)
{
	TplLin ratio (0.01, 100, "Ratio", "", 0, "%.1f");
	ratio.use_disp_num ().set_display (HelperDispNum::Preset_RATIO);
	// Values below 1 show as 1:x and values above 1 as x:1. On reading, "3:" means 3, and a zero
	// divisor is refused.
	EXPECT_EQ (to_str (ratio, 0.5), "1:2.0");
	EXPECT_EQ (to_str (ratio, 4), "4.0:1");
	double v = 0;
	EXPECT_TRUE (ratio.conv_str_to_nat (v, "1:4"));
	EXPECT_DOUBLE_EQ (v, 0.25);
	EXPECT_TRUE (ratio.conv_str_to_nat (v, "3:"));
	EXPECT_DOUBLE_EQ (v, 3);
	EXPECT_FALSE (ratio.conv_str_to_nat (v, "3:0"));

	TplLin inv (0.01, 100, "Inv", "", 0, "%.1f");
	inv.use_disp_num ().set_display (HelperDispNum::Preset_RATIO_INV);
	EXPECT_EQ (to_str (inv, 0.5), "2.0:1");
	EXPECT_EQ (to_str (inv, 4), "1:4.0");
	EXPECT_TRUE (inv.conv_str_to_nat (v, "1:4"));
	EXPECT_DOUBLE_EQ (v, 4);
	EXPECT_FALSE (inv.conv_str_to_nat (v, "0:2"));
}

TEST (ParamDescConv, ModulationMovesTimesByTheMaximum)
{
	TplMapped<MapLog> time (0.01, 100, "Time", "ms", HelperDispNum::Preset_MILLI, 0, "%7.1f");
	time.set_categ (ParamDescInterface::Categ_TIME_S);
	// Time categories move by the amount times the native maximum: 1 + 0.1 × 100 = 11, and 1 − 0.5
	// × 100 is clamped to the minimum 0.01.
	EXPECT_DOUBLE_EQ (time.apply_modulation (1, 0.1), 11);
	EXPECT_DOUBLE_EQ (time.apply_modulation (1, -0.5), 0.01);
	time.set_categ (ParamDescInterface::Categ_TIME_BEATS);
	EXPECT_DOUBLE_EQ (time.apply_modulation (1, 0.1), 11);

	TplLin width (1, 5, "Width", "", 0, "%+5.1f");
	// Without a time category the amount is added as it is: 2 + 0.5 = 2.5, while 2 + 4 is clamped
	// to 5.
	EXPECT_DOUBLE_EQ (width.apply_modulation (2, 0.5), 2.5);
	EXPECT_DOUBLE_EQ (width.apply_modulation (2, 4), 5);
}

TEST (ParamDescSet, CountsEachEntryOnce)
{
	// Two entries in the first group and none in the second. Setting an entry again replaces it
	// without counting twice, and any index in the empty group throws.
	ParamDescSet set (2, 0);
	EXPECT_FALSE (set.is_complete ());
	set.set_desc (0, 0, std::make_shared<Simple> ("A"));
	set.set_desc (0, 0, std::make_shared<Simple> ("B"));
	EXPECT_FALSE (set.is_complete ());
	EXPECT_EQ (set.use_desc (0, 0).get_name (), "B");
	EXPECT_FALSE (set.has_desc (0, 1));
	set.set_desc (0, 1, std::make_shared<Simple> ("C"));
	EXPECT_TRUE (set.is_complete ());
	EXPECT_EQ (set.get_nbr_desc (1), 0);
	EXPECT_THROW (set.set_desc (1, 0, std::make_shared<Simple> ("D")), std::out_of_range);
}
