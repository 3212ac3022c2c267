// Writes the factory patch set: one folder per character, each with its
// patches and a description text. Values start from the engine's defaults
// and are checked against the engine's descriptions; the documents have the
// plug-in's patch layout (multi-line JSON, CRLF line ends).
//
// Usage: cindravel_factory_writer <output folder>

#include "engine/desc/CindraveDesc.h"
#include "engine/desc/LfoModuleDesc.h"
#include "engine/desc/ParamIds.h"
#include "engine/desc/ParamTable.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;

using Dsp = CindraveDesc;
using Lfo = LfoModuleDesc;

// Beats per minute used to turn a period in beats into seconds, so both period fields agree at
// this tempo. For example, 8 beats give 8 * 60 / 120 = 4 s.
constexpr double tempo = 120;

// One modulator-to-destination link. source is the modulator's first parameter id, mod_id (m, 0),
// from which check recovers m.
struct Modulation
{
	int source;
	int destination;
	double amount;
};

// A macro link with a response curve. check requires curve_type to be one of the Curve values and
// 0 <= curve_min < curve_max <= 1.
struct MacroCnx
{
	int source;
	int destination;
	double amount;
	int curve_type;
	double curve_min;
	double curve_max;
};

// Written into documents as the plain numbers 0 to 4, the only values check accepts.
enum Curve
{
	Linear = 0,
	Square,
	Cubic,
	SquareInv,
	CubicInv
};

// One patch document under construction. It starts from every table default; the chained setters
// change values and add links, check validates the whole patch, and to_json writes it. Every
// setter returns *this, so a patch is built in one expression.
class Patch
{
public:
	// _table is kept as a reference, so the table must outlive the patch. Every registered id gets
	// its default here, so the written settings list the whole table, changed or not.
	Patch (const ParamTable &table, std::string folder, std::string name, std::string info)
	: _table (table)
	, _folder (std::move (folder))
	, _name (std::move (name))
	, _info (std::move (info))
	{
		for (int pos = 0; pos < table.get_nbr_entries (); ++pos)
		{
			const auto &entry = table.use_entry (pos);
			_values[entry.id] = entry.def;
		}
	}

	// The index is used directly as a parameter id, so it must be one the table registers.
	Patch &dsp (int index, double val) { return set (index, val); }
	Patch &mod_param (int m, int k, double val) { return set (ParamIds::mod_id (m, k), val); }

	// A periodic modulator locked to the tempo (period in beats).
	Patch &lfo_beats (int m, int wave, double beats)
	{
		mod_param (m, Lfo::Param_WAVEFORM, wave);
		mod_param (m, Lfo::Param_PERIOD_SWITCH, 1);
		mod_param (m, Lfo::Param_PERIOD_BEATS, beats);
		// Both period fields are written: the beat count, and the same length in seconds at tempo.
		// For example, 0.75 beats give 0.75 * 60 / 120 = 0.375 s. The switch is 1 here and 0 in
		// lfo_seconds.
		return mod_param (m, Lfo::Param_PERIOD_S, beats * 60 / tempo);
	}

	// A free-running periodic modulator (period in seconds).
	Patch &lfo_seconds (int m, int wave, double seconds)
	{
		mod_param (m, Lfo::Param_WAVEFORM, wave);
		mod_param (m, Lfo::Param_PERIOD_SWITCH, 0);
		return mod_param (m, Lfo::Param_PERIOD_S, seconds);
	}

	// A step sequence over one period of the given beats.
	Patch &steps (int m, double beats, const std::vector<double> &pattern)
	{
		// The step count is the pattern's length. Step j goes to index STEP_BEG + j, so a 16-value
		// pattern writes STEP_BEG to STEP_BEG + 15; set throws for any resulting id the table does
		// not know.
		lfo_beats (m, Lfo::Waveform_STEP_SEQ, beats);
		mod_param (m, Lfo::Param_NBR_STEPS, double (pattern.size ()));
		for (size_t j = 0; j < pattern.size (); ++j)
		{
			mod_param (m, Lfo::Param_STEP_BEG + int (j), pattern[j]);
		}
		return *this;
	}

	// An envelope triggered by the input's onsets; times in seconds.
	Patch &adsr (int m, double attack, double decay, double sustain_time, double sustain_level, double release)
	{
		mod_param (m, Lfo::Param_WAVEFORM, Lfo::Waveform_ADSR);
		// Every stage switch is set to 0 before its time in seconds is written.
		mod_param (m, Lfo::Param_ADSR_ATK_SWITCH, 0);
		mod_param (m, Lfo::Param_ADSR_DCY_SWITCH, 0);
		mod_param (m, Lfo::Param_ADSR_SUS_SWITCH, 0);
		mod_param (m, Lfo::Param_ADSR_RLS_SWITCH, 0);
		mod_param (m, Lfo::Param_ADSR_ATK_S, attack);
		mod_param (m, Lfo::Param_ADSR_DCY_S, decay);
		mod_param (m, Lfo::Param_ADSR_SUS_S, sustain_time);
		mod_param (m, Lfo::Param_ADSR_SUS_LVL, sustain_level);
		return mod_param (m, Lfo::Param_ADSR_RLS_S, release);
	}

	// The input's level; times in seconds.
	Patch &follower (int m, double gain, double attack, double decay, double hold)
	{
		mod_param (m, Lfo::Param_WAVEFORM, Lfo::Waveform_ENV_FOLLOWER);
		mod_param (m, Lfo::Param_EF_ATK_SWITCH, 0);
		mod_param (m, Lfo::Param_EF_DCY_SWITCH, 0);
		mod_param (m, Lfo::Param_EF_HOLD_SWITCH, 0);
		mod_param (m, Lfo::Param_EF_GAIN, gain);
		mod_param (m, Lfo::Param_EF_ATK_S, attack);
		mod_param (m, Lfo::Param_EF_DCY_S, decay);
		return mod_param (m, Lfo::Param_EF_HOLD_S, hold);
	}

	// Adds no check of its own. A repeated source and destination pair, an unmodulatable
	// destination or an amount out of range is rejected later by check.
	Patch &modulate (int m, int destination, double amount)
	{
		_mods.push_back ({ ParamIds::mod_id (m, 0), destination, amount });
		return *this;
	}

	// Macro k (1 ... 4) with its name, onto a destination.
	Patch &macro (int k, const std::string &name, int destination, double amount, int curve = Linear,
	              double curve_min = 0, double curve_max = 1)
	{
		// k is 1-based and indexes the four names as k - 1, so only 1 to 4 are valid. Naming a
		// macro again replaces its name but keeps its earlier links.
		_macro_names[k - 1] = name;
		_macros.push_back ({ ParamIds::macro_val_id (k - 1), destination, amount, curve, curve_min, curve_max });
		return *this;
	}

	// A further destination for a macro already named.
	Patch &macro_also (int k, int destination, double amount, int curve = Linear, double curve_min = 0,
	                   double curve_max = 1)
	{
		// Adds a link without touching the name, so a macro must still be named through macro
		// somewhere in the chain.
		_macros.push_back ({ ParamIds::macro_val_id (k - 1), destination, amount, curve, curve_min, curve_max });
		return *this;
	}

	const std::string &folder () const { return _folder; }
	const std::string &name () const { return _name; }

	void check () const;
	std::string to_json () const;

private:
	// Every setter ends here. The id must be in the table and have zero flags, except the tempo
	// id, which passes whatever its flags. A later set of the same id replaces the earlier value,
	// so the last call in a chain wins.
	Patch &set (int id, double val)
	{
		const auto *entry = _table.find (id);
		if (entry == nullptr)
		{
			fail ("id " + std::to_string (id) + " is not registered");
		}
		const int flags = entry->desc_ptr->get_flags ();
		if (flags != 0 && id != ParamIds::_tempo)
		{
			fail ("id " + std::to_string (id) + " is not restored by patches");
		}
		_values[id] = val;
		return *this;
	}

	// Prefixes the message with folder/name so a failing patch is identified; main catches the
	// exception and exits with 1.
	[[noreturn]] void fail (const std::string &what) const
	{
		throw std::runtime_error (_folder + "/" + _name + ": " + what);
	}

	// A reference into the caller's table, used by set and check.
	const ParamTable &_table;
	std::string _folder;
	std::string _name;
	std::string _info;
	std::string _author = "Brassmoor";
	// Empty until macro names them; check requires all four.
	std::string _macro_names[4];
	// Ordered by id, so the settings are written in ascending id order.
	std::map<int, double> _values;
	std::vector<Modulation> _mods;
	std::vector<MacroCnx> _macros;
};

// Runs after building and before writing. Each failure throws through fail, so the first problem
// found stops the run.
void Patch::check () const
{
	for (const auto &[id, val] : _values)
	{
		const auto *desc = _table.find (id)->desc_ptr;
		// Range in natural units. isfinite comes first because any comparison with NaN is false,
		// so NaN would otherwise slip past both bound tests.
		if (! std::isfinite (val) || val < desc->get_nat_min () || val > desc->get_nat_max ())
		{
			fail ("value " + std::to_string (val) + " of id " + std::to_string (id) + " out of range");
		}
		// For example, 7 passes as a band count but 7.5 fails.
		if (desc->is_discrete () && val != std::floor (val))
		{
			fail ("value of discrete id " + std::to_string (id) + " is not whole");
		}
	}
	// Holds each source and destination pair seen, so a second identical link fails when insert
	// returns false.
	std::set<std::pair<int, int>> pairs;
	for (const auto &c : _mods)
	{
		// Recovers m by integer division, then requires the source to equal mod_id (m, 0). This
		// rejects a source that is any other parameter of a modulator, and also any m outside 0 to
		// _nbr_mod - 1.
		const int m = (c.source - ParamIds::_mod_beg) / ParamIds::_mod_nbr_param;
		// The amount test is a negated range, so NaN fails too. Magnitudes below 1/8388608 (2^-23)
		// or above 1 are rejected, while negative amounts such as -0.15 pass.
		if (c.source != ParamIds::mod_id (m, 0) || m < 0 || m >= ParamIds::_nbr_mod ||
		    ! ParamIds::is_modulatable (c.destination) ||
		    ! (std::fabs (c.amount) >= 1.0 / 8388608.0 && std::fabs (c.amount) <= 1) ||
		    ! pairs.insert ({ c.source, c.destination }).second)
		{
			fail ("bad modulation " + std::to_string (c.source) + " -> " + std::to_string (c.destination));
		}
	}
	// Macro and modulation sources are different ids, so duplicates are only looked for within
	// each list.
	pairs.clear ();
	for (const auto &c : _macros)
	{
		if (! ParamIds::is_macro_val (c.source) || ! ParamIds::is_modulatable (c.destination) ||
		    ! (std::fabs (c.amount) >= 1.0 / 8388608.0 && std::fabs (c.amount) <= 1) || c.curve_type < Linear ||
		    c.curve_type > CubicInv || ! (c.curve_min >= 0 && c.curve_min < c.curve_max && c.curve_max <= 1) ||
		    ! pairs.insert ({ c.source, c.destination }).second)
		{
			fail ("bad macro " + std::to_string (c.source) + " -> " + std::to_string (c.destination));
		}
	}
	// common_macros names macros 1 and 2, so each patch must still call macro for 3 and 4.
	for (int k = 0; k < 4; ++k)
	{
		if (_macro_names[k].empty ())
		{
			fail ("macro " + std::to_string (k + 1) + " has no name");
		}
	}
	if (_info.empty ())
	{
		fail ("no info text");
	}
}

// The framework's JSON writer's number forms: a whole double keeps ".0",
// other values the shortest text that reads back the same (15 digits at
// most for the values of this set).
std::string format_double (double val)
{
	// Whole values below 1e9 in magnitude print with one decimal: 600 becomes "600.0" and -20
	// becomes "-20.0". Whole values that are larger fall through to the %g loop.
	if (val == std::floor (val) && std::fabs (val) < 1e9)
	{
		char buf[64];
		std::snprintf (buf, sizeof (buf), "%.1f", val);
		return buf;
	}
	// Raises the precision until strtod reads back the same double. For 0.375, precision 1 gives
	// "0.4" and precision 2 gives "0.38", both different, so precision 3 gives "0.375". For 0.1,
	// precision 1 already reads back equal.
	for (int prec = 1; prec <= 15; ++prec)
	{
		char buf[64];
		std::snprintf (buf, sizeof (buf), "%.*g", prec, val);
		if (std::strtod (buf, nullptr) == val)
		{
			return buf;
		}
	}
	throw std::runtime_error ("value needs more than 15 digits: " + std::to_string (val));
}

// Escapes only the double quote, the backslash and the newline. Any other character outside
// printable ASCII (32 to 126), such as a tab, a CR or a non-ASCII byte, throws.
std::string quote (const std::string &txt)
{
	std::string result = "\"";
	for (const char c : txt)
	{
		switch (c)
		{
		case '"':
			result += "\\\"";
			break;
		case '\\':
			result += "\\\\";
			break;
		case '\n':
			result += "\\n";
			break;
		default:
			if (static_cast<unsigned char> (c) < 32 || static_cast<unsigned char> (c) >= 127)
			{
				throw std::runtime_error ("texts are plain ASCII: " + txt);
			}
			result += c;
		}
	}
	return result + "\"";
}

std::string Patch::to_json () const
{
	// Every line ends in CRLF, written unchanged because write_file opens in binary mode. The
	// final brace has no line end after it.
	const std::string nl = "\r\n";
	std::ostringstream out;
	out << "{" << nl;
	// A fixed string, written the same into every patch.
	out << "  \"dsp_version\": \"1.0.0\"," << nl;
	out << "  \"patch_name\": " << quote (_name) << "," << nl;
	out << "  \"folder_name\": " << quote (_folder) << "," << nl;
	// Keys "Macro 1" to "Macro 4", each holding that macro's name.
	for (int k = 0; k < 4; ++k)
	{
		out << "  \"Macro " << (k + 1) << "\": " << quote (_macro_names[k]) << "," << nl;
	}
	out << "  \"author\": " << quote (_author) << "," << nl;
	out << "  \"info\": " << quote (_info) << "," << nl;
	out << "  \"settings\": {" << nl;
	// Keys are the numeric ids as strings, in ascending order. Every entry ends with a comma
	// because the modulations and macros lists follow inside the same object.
	for (const auto &[id, val] : _values)
	{
		out << "    \"" << id << "\": " << format_double (val) << "," << nl;
	}

	// Each item starts on a new line, and a comma goes after every item but the last.
	out << "    \"modulations\": [";
	for (size_t i = 0; i < _mods.size (); ++i)
	{
		const auto &c = _mods[i];
		out << nl << "      {" << nl << "        \"source\": " << c.source << "," << nl
		    << "        \"destination\": " << c.destination << "," << nl
		    << "        \"amount\": " << format_double (c.amount) << nl << "      }"
		    << (i + 1 < _mods.size () ? "," : "");
	}
	// An empty list closes as "[]" on the same line. Otherwise the bracket goes on its own line,
	// indented four spaces.
	out << (_mods.empty () ? "" : nl + "    ") << "]," << nl;

	out << "    \"macros\": [";
	for (size_t i = 0; i < _macros.size (); ++i)
	{
		const auto &c = _macros[i];
		out << nl << "      {" << nl << "        \"source\": " << c.source << "," << nl
		    << "        \"destination\": " << c.destination << "," << nl
		    << "        \"amount\": " << format_double (c.amount) << "," << nl
		    << "        \"curve_type\": " << c.curve_type << "," << nl
		    << "        \"curve_min\": " << format_double (c.curve_min) << "," << nl
		    << "        \"curve_max\": " << format_double (c.curve_max) << nl << "      }"
		    << (i + 1 < _macros.size () ? "," : "");
	}
	// The macros list is the last entry of settings, so it takes no comma.
	out << (_macros.empty () ? "" : nl + "    ") << "]" << nl;

	// Closes settings at two spaces and then the document.
	out << "  }" << nl << "}";
	return out.str ();
}

// Destinations by name.
constexpr int cutoff = Dsp::Param_CUTOFF;
// These indices go through dsp straight to set as ids, so each must be a registered id with zero
// flags.
constexpr int reso = Dsp::Param_RESO;
constexpr int disto = Dsp::Param_DISTO_GAIN;
constexpr int tone = Dsp::Param_TONE;
constexpr int band_width = Dsp::Param_BAND_WIDTH;
constexpr int band_count = Dsp::Param_BAND_COUNT;
constexpr int band_delay = Dsp::Param_BAND_DELAY;
constexpr int routing = Dsp::Param_ROUTING;
// The two values written to routing.
constexpr int pre = 0;
constexpr int post = 1;

// A modulator's own parameter as a link destination, such as its gain under a macro. check still
// requires is_modulatable to accept it.
int mod_target (int m, int k)
{
	return ParamIds::mod_id (m, k);
}

// The two macros most patches share: the filter's cutoff and its resonance.
Patch &common_macros (Patch &p)
{
	// Applied to each patch's finished chain, so macros 1 and 2 come first in _macros, and in the
	// JSON, ahead of the patch's own 3 and 4.
	return p.macro (1, "Cutoff", cutoff, 0.5).macro (2, "Resonance", reso, 0.45, Square);
}

// Builds 28 patches in five folders. Each holds a reference to t, so the table must outlive the
// returned vector.
std::vector<Patch> build_set (const ParamTable &t)
{
	std::vector<Patch> set;
	// The reference returned stays valid only until the next add, since emplace_back may
	// reallocate; every use below finishes within its one statement.
	auto add = [&] (const char *folder, const char *name, const char *info) -> Patch &
	{
		set.emplace_back (t, folder, name, info);
		return set.back ();
	};

	// Sweeps: slow, tempo-locked movements of the filter.
	const char *sweeps = "Sweeps";
	// The 8-beat sine gives 4 s at tempo, and the 16-beat triangle gives 8 s. Macro 3 targets
	// modulator 0's own gain through mod_target.
	common_macros (add (sweeps, "Za dide vezorad",
	                    "The signature sound: six delayed bands over a warm resonant low-pass, "
	                    "a two-bar sine breathing through the cutoff while the band spacing drifts "
	                    "over four bars. Motion scales the sweep, Drive adds saturation after the mix.")
	                   .dsp (cutoff, 600)
	                   .dsp (reso, 12)
	                   .dsp (tone, 0.6)
	                   .dsp (band_count, 7)
	                   .dsp (band_width, 1.6)
	                   .dsp (band_delay, 8)
	                   .lfo_beats (0, Lfo::Waveform_SINE, 8)
	                   .mod_param (0, Lfo::Param_LFO_GAIN, 0.5)
	                   .lfo_beats (1, Lfo::Waveform_TRIANGLE, 16)
	                   .modulate (0, cutoff, 0.25)
	                   .modulate (1, band_width, 0.15))
	    .macro (3, "Motion", mod_target (0, Lfo::Param_LFO_GAIN), 0.5)
	    .macro (4, "Drive", disto, 0.6, Square);

	// 16 beats give 8 s at tempo.
	common_macros (add (sweeps, "Slow Bloom",
	                    "A plain resonant low-pass opening and closing over four bars, for pads and "
	                    "sustained chords. Depth sets how far the filter travels.")
	                   .dsp (cutoff, 300)
	                   .dsp (reso, 6)
	                   .dsp (tone, 0)
	                   .lfo_beats (0, Lfo::Waveform_SINE, 16)
	                   .mod_param (0, Lfo::Param_POLARITY, 1)
	                   .mod_param (0, Lfo::Param_LFO_GAIN, 0.4)
	                   .modulate (0, cutoff, 0.35))
	    .macro (3, "Depth", mod_target (0, Lfo::Param_LFO_GAIN), 0.6)
	    .macro (4, "Drive", disto, 0.5, Square);

	// 4 beats give 2 s, one saw cycle per bar of four beats.
	common_macros (add (sweeps, "Bar Sweep",
	                    "A rising saw sweep that restarts on every bar, with a strong resonance "
	                    "peak riding up the spectrum. Good on drums and arpeggios.")
	                   .dsp (cutoff, 250)
	                   .dsp (reso, 20)
	                   .dsp (tone, 0.2)
	                   .lfo_beats (0, Lfo::Waveform_SAW, 4)
	                   .modulate (0, cutoff, 0.3))
	    .macro (3, "Smooth", mod_target (0, Lfo::Param_SMOOTH), 0.8)
	    .macro (4, "Drive", disto, 0.5, Square);

	// 2 beats give 1 s.
	common_macros (add (sweeps, "Resonant Glide",
	                    "A half-bar triangle gliding a singing resonance up and down around 800 Hz. "
	                    "Shape bends the triangle towards a sharper turn.")
	                   .dsp (cutoff, 800)
	                   .dsp (reso, 40)
	                   .dsp (tone, 0.1)
	                   .lfo_beats (0, Lfo::Waveform_TRIANGLE, 2)
	                   .modulate (0, cutoff, 0.25))
	    .macro (3, "Shape", mod_target (0, Lfo::Param_PH_DIST_AMT), 0.45)
	    .macro (4, "Drive", disto, 0.4, Cubic);

	// 32 beats give 16 s. Macro 4 passes Linear explicitly, the same as the default.
	common_macros (add (sweeps, "Band Drift",
	                    "Ten delayed bands whose spacing drifts over eight bars: a slow phasing "
	                    "shimmer above a steady low end. Spread widens the band delays.")
	                   .dsp (cutoff, 350)
	                   .dsp (reso, 4)
	                   .dsp (tone, 0.75)
	                   .dsp (band_count, 11)
	                   .dsp (band_width, 1.4)
	                   .dsp (band_delay, 12)
	                   .lfo_beats (0, Lfo::Waveform_SINE, 32)
	                   .modulate (0, band_width, 0.2))
	    .macro (3, "Spread", band_delay, 0.3)
	    .macro (4, "Bands", band_count, 0.3, Linear);

	// 8 beats give 4 s.
	common_macros (add (sweeps, "Parabolic Wave",
	                    "Four bands over a bright low-pass, swept by a rounded parabola every two "
	                    "bars. Bands moves the balance from the low-pass towards the bands.")
	                   .dsp (cutoff, 1500)
	                   .dsp (reso, 8)
	                   .dsp (tone, 0.3)
	                   .dsp (band_count, 5)
	                   .dsp (band_width, 1.8)
	                   .lfo_beats (0, Lfo::Waveform_PARABOLA, 8)
	                   .modulate (0, cutoff, 0.2))
	    .macro (3, "Bands", tone, 0.5)
	    .macro (4, "Drive", disto, 0.5, Square);

	// Rhythmic: short, tempo-locked patterns.
	const char *rhythmic = "Rhythmic";
	// 16 steps over 4 beats make each step a sixteenth note, 0.125 s at tempo. Each step value
	// must lie in its parameter's range or check fails.
	common_macros (add (rhythmic, "Sixteenth Gate",
	                    "A sixteen-step sequence opens the filter on chosen sixteenths of each bar, "
	                    "a trance-gate pattern for pads and held chords.")
	                   .dsp (cutoff, 150)
	                   .dsp (reso, 5)
	                   .dsp (tone, 0)
	                   .steps (0, 4, { 1, -1, 0.6, -1, 1, -1, -1, 0.6, 1, -1, 0.6, -1, 1, 0.3, -1, 0.6 })
	                   .modulate (0, cutoff, 0.45))
	    .macro (3, "Glide", mod_target (0, Lfo::Param_SMOOTH), 0.7)
	    .macro (4, "Drive", disto, 0.5, Square);

	// 0.5 beats give 0.25 s.
	common_macros (add (rhythmic, "Trance Chop",
	                    "A square wave on every eighth note snaps the cutoff between dark and bright. "
	                    "Width softens the square into a pulse.")
	                   .dsp (cutoff, 400)
	                   .dsp (reso, 10)
	                   .dsp (tone, 0.1)
	                   .lfo_beats (0, Lfo::Waveform_MSQUARE, 0.5)
	                   .modulate (0, cutoff, 0.35))
	    .macro (3, "Width", mod_target (0, Lfo::Param_PH_DIST_OFS), 0.6)
	    .macro (4, "Drive", disto, 0.6, Square);

	// 0.75 beats give 0.375 s, written by format_double as "0.375".
	common_macros (add (rhythmic, "Dotted Pump",
	                    "An inverted saw on dotted eighths ducks the filter after each beat, like a "
	                    "sidechain pump that stays in time.")
	                   .dsp (cutoff, 1200)
	                   .dsp (reso, 3)
	                   .dsp (tone, 0.2)
	                   .lfo_beats (0, Lfo::Waveform_SAW, 0.75)
	                   .mod_param (0, Lfo::Param_SIGN, 1)
	                   .mod_param (0, Lfo::Param_LFO_GAIN, 0.3)
	                   .modulate (0, cutoff, 0.3))
	    .macro (3, "Pump", mod_target (0, Lfo::Param_LFO_GAIN), 0.7, SquareInv)
	    .macro (4, "Drive", disto, 0.4, Square);

	// 8 steps over 8 beats make one step per quarter note. Modulators 0 and 1 link to different
	// destinations.
	common_macros (add (rhythmic, "Step Bands",
	                    "An eight-step sequence adds and removes delayed bands on every quarter note, "
	                    "so the harmonics above the low-pass change in rhythm.")
	                   .dsp (cutoff, 300)
	                   .dsp (reso, 6)
	                   .dsp (tone, 0.7)
	                   .dsp (band_count, 6)
	                   .dsp (band_width, 1.5)
	                   .steps (0, 8, { 0, 0.5, -0.5, 1, 0, -1, 0.5, 0.25 })
	                   .modulate (0, band_count, 0.25)
	                   .lfo_beats (1, Lfo::Waveform_TRIANGLE, 16)
	                   .modulate (1, tone, 0.15))
	    .macro (3, "Bands", band_count, 0.4)
	    .macro (4, "Delay", band_delay, 0.25);

	// 1 beat gives 0.5 s.
	common_macros (add (rhythmic, "Biphase Shuffle",
	                    "A biphase shape held in sample-and-hold steps gives a swung, stepping "
	                    "cutoff pattern on every beat.")
	                   .dsp (cutoff, 700)
	                   .dsp (reso, 15)
	                   .dsp (tone, 0.3)
	                   .lfo_beats (0, Lfo::Waveform_BIPHASE, 1)
	                   .mod_param (0, Lfo::Param_SNH, 0.5)
	                   .modulate (0, cutoff, 0.3))
	    .macro (3, "Steps", mod_target (0, Lfo::Param_SNH), 0.5)
	    .macro (4, "Drive", disto, 0.5, Square);

	// A negative macro amount passes check because only its magnitude is tested.
	common_macros (add (rhythmic, "Eighth Wobble",
	                    "A resonant wobble on eighth notes with saturation after the filter, for "
	                    "basses and synth stabs. Drive pushes it into growl.")
	                   .dsp (cutoff, 350)
	                   .dsp (reso, 25)
	                   .dsp (disto, 3)
	                   .dsp (routing, post)
	                   .dsp (tone, 0)
	                   .lfo_beats (0, Lfo::Waveform_SINE, 0.5)
	                   .modulate (0, cutoff, 0.3))
	    .macro (3, "Rate", mod_target (0, Lfo::Param_PERIOD_BEATS), -0.15)
	    .macro (4, "Drive", disto, 0.5, Cubic);

	// Textures: bands, delays and slow irregular motion.
	const char *textures = "Textures";
	// The period is set in seconds, 6 s, so the beat period keeps its table default.
	common_macros (add (textures, "Glass Comb",
	                    "Twelve narrowly spaced, delayed bands ring like a glass comb filter over a "
	                    "quiet low-pass; filtered noise moves the delays a little.")
	                   .dsp (cutoff, 180)
	                   .dsp (reso, 30)
	                   .dsp (tone, 0.9)
	                   .dsp (band_count, 13)
	                   .dsp (band_width, 1.3)
	                   .dsp (band_delay, 25)
	                   .lfo_seconds (0, Lfo::Waveform_NOISE_FLT1, 6)
	                   .modulate (0, band_delay, 0.1))
	    .macro (3, "Delay", band_delay, -0.4)
	    .macro (4, "Spacing", band_width, 0.3);

	// Free-running with a 4 s period.
	common_macros (add (textures, "Noise Drift",
	                    "Smoothed noise lets the cutoff wander without a pattern, free of the tempo. "
	                    "Wander sets how far it strays.")
	                   .dsp (cutoff, 900)
	                   .dsp (reso, 10)
	                   .dsp (tone, 0.3)
	                   .dsp (band_count, 3)
	                   .lfo_seconds (0, Lfo::Waveform_NOISE_FLT2, 4)
	                   .mod_param (0, Lfo::Param_SMOOTH, 0.6)
	                   .mod_param (0, Lfo::Param_LFO_GAIN, 0.3)
	                   .modulate (0, cutoff, 0.2))
	    .macro (3, "Wander", mod_target (0, Lfo::Param_LFO_GAIN), 0.7, SquareInv)
	    .macro (4, "Drive", disto, 0.4, Square);

	// Modulator 0 runs 4 beats (2 s) and modulator 1 runs 12 beats (6 s).
	common_macros (add (textures, "Chaos Garden",
	                    "A sine turned unpredictable by its chaos control moves the cutoff while a "
	                    "variable-slope wave shifts the balance towards the bands.")
	                   .dsp (cutoff, 500)
	                   .dsp (reso, 14)
	                   .dsp (tone, 0.5)
	                   .dsp (band_count, 6)
	                   .dsp (band_width, 2.2)
	                   .lfo_beats (0, Lfo::Waveform_SINE, 4)
	                   .mod_param (0, Lfo::Param_CHAOS, 0.7)
	                   .lfo_beats (1, Lfo::Waveform_VARISLOPE, 12)
	                   .modulate (0, cutoff, 0.2)
	                   .modulate (1, tone, 0.25))
	    .macro (3, "Chaos", mod_target (0, Lfo::Param_CHAOS), 0.3)
	    .macro (4, "Drive", disto, 0.4, Square);

	// A negative band delay must still lie within the table's range for that id.
	common_macros (add (textures, "Metal Shimmer",
	                    "All fifteen bands packed close above a low cutoff and pulled ahead in time: "
	                    "a metallic shimmer whose spacing an n-phase wave keeps moving.")
	                   .dsp (cutoff, 120)
	                   .dsp (reso, 20)
	                   .dsp (tone, 0.85)
	                   .dsp (band_count, 16)
	                   .dsp (band_width, 1.2)
	                   .dsp (band_delay, -20)
	                   .lfo_beats (0, Lfo::Waveform_N_PHASE, 8)
	                   .modulate (0, band_width, 0.12))
	    .macro (3, "Delay", band_delay, 0.35)
	    .macro (4, "Spacing", band_width, 0.4, Square);

	// A 0.3 s free-running period.
	common_macros (add (textures, "Dusty Radio",
	                    "A narrow, saturated band of midrange with a little sample-and-hold flutter, "
	                    "like a small speaker far away.")
	                   .dsp (cutoff, 2500)
	                   .dsp (reso, 8)
	                   .dsp (disto, 4)
	                   .dsp (routing, pre)
	                   .dsp (tone, 0.4)
	                   .dsp (band_count, 3)
	                   .dsp (band_width, 3)
	                   .lfo_seconds (0, Lfo::Waveform_NOISE_FLT1, 0.3)
	                   .mod_param (0, Lfo::Param_SNH, 0.8)
	                   .mod_param (0, Lfo::Param_LFO_GAIN, 0.3)
	                   .modulate (0, cutoff, 0.05))
	    .macro (3, "Flutter", mod_target (0, Lfo::Param_LFO_GAIN), 0.7)
	    .macro (4, "Drive", disto, 0.4, Square);

	// 64 beats give 32 s, sixteen bars of four beats.
	common_macros (add (textures, "Frozen Choir",
	                    "Eight wide bands with a high resonance over a low cutoff sing a vowel-like "
	                    "chord; a very slow triangle lets it breathe over sixteen bars.")
	                   .dsp (cutoff, 220)
	                   .dsp (reso, 50)
	                   .dsp (tone, 0.8)
	                   .dsp (band_count, 9)
	                   .dsp (band_width, 2.5)
	                   .lfo_beats (0, Lfo::Waveform_TRIANGLE, 64)
	                   .modulate (0, cutoff, 0.1))
	    .macro (3, "Vowel", band_width, 0.3)
	    .macro (4, "Air", tone, 0.15);

	// Subtle: gentle colour for mixing.
	const char *subtle = "Subtle";
	// No modulator is linked, so the modulations list is written as "[]".
	common_macros (add (subtle, "Warm Lowpass",
	                    "A gentle low-pass that takes the edge off bright sources; nothing moves "
	                    "unless you turn a macro.")
	                   .dsp (cutoff, 4000)
	                   .dsp (reso, 2)
	                   .dsp (tone, 0))
	    .macro (3, "Body", tone, 0.2)
	    .macro (4, "Drive", disto, 0.3, Square);

	// 32 beats give 16 s.
	common_macros (add (subtle, "Gentle Breath",
	                    "The cutoff rises and falls by a small amount over eight bars, just enough "
	                    "to keep a static part alive.")
	                   .dsp (cutoff, 2500)
	                   .dsp (reso, 3)
	                   .dsp (tone, 0.1)
	                   .lfo_beats (0, Lfo::Waveform_SINE, 32)
	                   .mod_param (0, Lfo::Param_LFO_GAIN, 0.5)
	                   .modulate (0, cutoff, 0.08))
	    .macro (3, "Depth", mod_target (0, Lfo::Param_LFO_GAIN), 0.5)
	    .macro (4, "Drive", disto, 0.3, Square);

	// No modulator links; only the macros move anything.
	common_macros (add (subtle, "Soft Edge",
	                    "A light saturation after an open low-pass: rounder transients and a bit of "
	                    "density without an audible filter.")
	                   .dsp (cutoff, 6000)
	                   .dsp (reso, 1.5)
	                   .dsp (disto, 1.5)
	                   .dsp (routing, post)
	                   .dsp (tone, 0.3))
	    .macro (3, "Colour", tone, 0.3)
	    .macro (4, "Drive", disto, 0.35, Cubic);

	// No modulator links.
	common_macros (add (subtle, "Air Bands",
	                    "Four soft bands above a 2 kHz low-pass add a little air and sparkle to "
	                    "vocals and acoustic instruments.")
	                   .dsp (cutoff, 2000)
	                   .dsp (reso, 2)
	                   .dsp (tone, 0.35)
	                   .dsp (band_count, 5)
	                   .dsp (band_width, 2))
	    .macro (3, "Air", tone, 0.3)
	    .macro (4, "Spacing", band_width, 0.2);

	// A 2 s free-running period.
	common_macros (add (subtle, "Tape Warmth",
	                    "Gentle saturation, a soft top end and a barely audible slow wobble, in the "
	                    "manner of an old tape machine.")
	                   .dsp (cutoff, 7000)
	                   .dsp (reso, 1.5)
	                   .dsp (disto, 2)
	                   .dsp (routing, post)
	                   .dsp (tone, 0)
	                   .lfo_seconds (0, Lfo::Waveform_NOISE_FLT2, 2)
	                   .mod_param (0, Lfo::Param_SMOOTH, 0.8)
	                   .mod_param (0, Lfo::Param_LFO_GAIN, 0.4)
	                   .modulate (0, cutoff, 0.03))
	    .macro (3, "Wow", mod_target (0, Lfo::Param_LFO_GAIN), 0.6)
	    .macro (4, "Drive", disto, 0.4, Square);

	// Dynamics: the input's own level and onsets move the filter.
	const char *dynamics = "Dynamics";
	// The arguments are gain 2, then attack, decay and hold times in seconds.
	common_macros (add (dynamics, "Touch Wah",
	                    "The envelope follower opens a resonant low-pass as you play harder: an "
	                    "auto-wah for guitar, clavinet and bass.")
	                   .dsp (cutoff, 300)
	                   .dsp (reso, 25)
	                   .dsp (tone, 0)
	                   .follower (0, 2, 0.005, 0.15, 0.02)
	                   .modulate (0, cutoff, 0.45))
	    .macro (3, "Sensitivity", mod_target (0, Lfo::Param_EF_GAIN), 0.3)
	    .macro (4, "Drive", disto, 0.4, Square);

	// The arguments are attack, decay, sustain time, sustain level and release.
	common_macros (add (dynamics, "Onset Sweep",
	                    "Every detected onset fires an envelope that sweeps the cutoff up and lets it "
	                    "fall back: a filter pluck that follows the playing.")
	                   .dsp (cutoff, 250)
	                   .dsp (reso, 12)
	                   .dsp (tone, 0.1)
	                   .adsr (0, 0.005, 0.3, 0.1, 0.2, 0.2)
	                   .modulate (0, cutoff, 0.5))
	    .macro (3, "Decay", mod_target (0, Lfo::Param_ADSR_DCY_S), 0.3)
	    .macro (4, "Drive", disto, 0.4, Square);

	common_macros (add (dynamics, "Duck Bands",
	                    "Loud passages pull the sound back to the low-pass, quiet ones let six "
	                    "delayed bands bloom above it.")
	                   .dsp (cutoff, 400)
	                   .dsp (reso, 6)
	                   .dsp (tone, 0.8)
	                   .dsp (band_count, 7)
	                   .dsp (band_width, 1.7)
	                   .dsp (band_delay, 15)
	                   .follower (0, 1.5, 0.01, 0.4, 0.05)
	                   .mod_param (0, Lfo::Param_SIGN, 1)
	                   .modulate (0, tone, 0.4))
	    .macro (3, "Duck", mod_target (0, Lfo::Param_EF_GAIN), 0.4)
	    .macro (4, "Delay", band_delay, 0.2);

	// One modulator feeds two destinations, which are distinct pairs for check.
	common_macros (add (dynamics, "Pluck Resonator",
	                    "Onsets briefly raise the resonance and the cutoff of six tuned bands, so "
	                    "each note rings like a plucked body.")
	                   .dsp (cutoff, 330)
	                   .dsp (reso, 10)
	                   .dsp (tone, 0.6)
	                   .dsp (band_count, 7)
	                   .dsp (band_width, 1)
	                   .adsr (0, 0.002, 0.12, 0.05, 0.1, 0.15)
	                   .modulate (0, reso, 0.3)
	                   .modulate (0, cutoff, 0.2))
	    .macro (3, "Ring", mod_target (0, Lfo::Param_ADSR_RLS_S), 0.3)
	    .macro (4, "Drive", disto, 0.3, Square);

	// Macro 3 and modulator 0 both reach disto; their sources differ, so check sees no duplicate.
	common_macros (add (dynamics, "Envelope Growl",
	                    "The louder the input, the more it is saturated before the mix and the "
	                    "brighter the filter: a growl that follows the dynamics.")
	                   .dsp (cutoff, 500)
	                   .dsp (reso, 15)
	                   .dsp (disto, 2)
	                   .dsp (routing, pre)
	                   .dsp (tone, 0.2)
	                   .follower (0, 2.5, 0.003, 0.2, 0.01)
	                   .modulate (0, disto, 0.5)
	                   .modulate (0, cutoff, 0.3))
	    .macro (3, "Growl", disto, 0.4, Cubic)
	    .macro (4, "Sensitivity", mod_target (0, Lfo::Param_EF_GAIN), 0.3);

	return set;
}

// Every folder used by a patch needs an entry, because main looks it up with at, which throws
// std::out_of_range. main catches that as a std::exception.
const std::map<std::string, std::string> folder_texts = {
	{ "Sweeps", "Slow filter sweeps locked to the tempo: resonant low-pass and band movements over bars." },
	{ "Rhythmic", "Gates, chops and wobbles in time with the host: step sequences and short tempo-locked shapes." },
	{ "Textures", "Delayed bands, combs and free-running noise and chaos for evolving, ringing textures." },
	{ "Subtle", "Gentle filtering and saturation for mixing: colour without obvious movement." },
	{ "Dynamics", "The input's level and onsets move the filter: auto-wahs, onset sweeps and ducking bands." }
};

// Creates missing parent folders first. Binary mode keeps the CRLF ends byte for byte. The stream
// state after writing also catches a file that could not be opened.
void write_file (const fs::path &path, const std::string &text)
{
	fs::create_directories (path.parent_path ());
	std::ofstream out (path, std::ios::binary);
	out << text;
	if (! out)
	{
		throw std::runtime_error ("cannot write " + path.string ());
	}
}

} // namespace

// Exits with 2 on a wrong argument count, 1 on any thrown error and 0 on success.
int main (int argc, char *argv[])
{
	if (argc != 2)
	{
		std::fprintf (stderr, "usage: %s <output folder>\n", argv[0]);
		return 2;
	}
	try
	{
		const fs::path out_dir (argv[1]);
		// Declared before the patches, so it outlives the references they hold.
		const ParamTable table;
		const auto patches = build_set (table);
		std::set<std::string> folders;
		for (const auto &patch : patches)
		{
			// Each patch is checked just before it is written, so the patches before a failing one
			// are already on disk when the run stops.
			patch.check ();
			write_file (out_dir / patch.folder () / (patch.name () + ".cvp"), patch.to_json ());
			// The set keeps each folder once and in sorted order, so each description text is
			// written once.
			folders.insert (patch.folder ());
		}
		for (const auto &folder : folders)
		{
			// The description file sits next to its folder as <folder>.txt and ends with CRLF.
			write_file (out_dir / (folder + ".txt"), folder_texts.at (folder) + "\r\n");
		}
		// The summary goes to stderr, like the error messages.
		std::fprintf (stderr, "%zu patches in %zu folders written to %s\n", patches.size (), folders.size (),
		              out_dir.string ().c_str ());
	}
	catch (const std::exception &e)
	{
		std::fprintf (stderr, "error: %s\n", e.what ());
		return 1;
	}
	return 0;
}
