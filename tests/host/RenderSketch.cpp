/*
 * Builds the cases for the render reference test and reduces each render to a sketch. list_cases
 * takes the default state text of a freshly built processor, derives two heavy benchmark states
 * from it, adds every factory patch file, and pairs each state with the noise signal and with the
 * drum signal. render restores one case in a new processor and feeds it the chosen signal in
 * blocks of changing length. It then folds every output sample after the skipped first second into
 * a Sketcher. estimate_error_ratio compares two sketches, format and parse write and read the
 * reference file's line format, and both input signals are built once on first use and shared by
 * every render.
 */
#include "RenderSketch.h"

#include "host/PluginProcessor.h"
#include "host/patches/PatchTree.h"

#include "engine/desc/CindraveDesc.h"
#include "engine/desc/LfoModuleDesc.h"
#include "engine/desc/ParamIds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace RenderSketch
{

namespace
{

constexpr double pi = 3.141592653589793;

// Deterministic white noise in -1 ... 1.
class Noise
{
public:
	// Linear congruential step modulo 2^32, by unsigned wrap-around. The top 24 bits become the
	// sample: (state >> 8) lies in 0 ... 16777215, times 2/16777216 gives 0 to just under 2, and
	// minus 1 gives -1 to just under 1.
	float operator() () noexcept
	{
		_state = _state * 1664525u + 1013904223u;
		return float (_state >> 8) * (2.f / 16777216.f) - 1.f;
	}

private:
	// Fixed seed: every Noise instance starts the same sequence, so make_noise and make_drums give
	// the same buffers on every run and stay comparable with the stored reference.
	std::uint32_t _state = 12345;
};

juce::AudioBuffer<float> make_noise ()
{
	juce::AudioBuffer<float> buf (2, _render_len);
	Noise noise;
	// Draws alternate left, right, frame by frame, so the two channels differ while the whole
	// buffer is fixed by the seed; the factor 0.3 keeps every sample within ±0.3.
	for (int pos = 0; pos < _render_len; ++pos)
	{
		for (int chn = 0; chn < 2; ++chn)
		{
			buf.setSample (chn, pos, 0.3f * noise ());
		}
	}
	return buf;
}

// A drum loop at 120 beats per minute: a falling sine kick on every beat, a
// snare (noise and a tone) on every second beat, a closed hi-hat (differenced
// noise) on every eighth, the hi-hat a little louder on the right.
juce::AudioBuffer<float> make_drums ()
{
	juce::AudioBuffer<float> buf (2, _render_len);
	Noise noise;
	double kick_phase = 0;
	float hat_prev = 0;
	for (int pos = 0; pos < _render_len; ++pos)
	{
		// Two beats per second at 48 kHz: pos 24000 gives beats = 1.0 and beat 1. t_beat is the
		// time since that beat in seconds (half a second per beat), and t_eighth is the time since
		// the last eighth (a quarter second each).
		const double beats = double (pos) / _sample_freq * 2;
		const int beat = int (beats);
		const double t_beat = (beats - beat) * 0.5;
		const double t_eighth = (beats * 2 - std::floor (beats * 2)) * 0.25;
		// The fraction is zero at the first sample of each beat, so every kick starts from the
		// same phase.
		if (t_beat == 0)
		{
			kick_phase = 0;
		}
		// The phase accumulates a falling frequency: 120 Hz at the beat (45 + 75), decaying
		// towards 45 Hz with a 40 ms time constant.
		kick_phase += 2 * pi * (45 + 75 * std::exp (-t_beat / 0.04)) / _sample_freq;
		const double kick = 0.7 * std::sin (kick_phase) * std::exp (-t_beat / 0.15);
		double snare = 0;
		// This draw happens on every sample, snare or not, so the hi-hat's draws below do not
		// depend on where snares fall.
		const float n = noise ();
		// Odd beats only (1, 3, 5 ...), which is every second beat.
		if (beat % 2 == 1)
		{
			snare = 0.45 * (n * std::exp (-t_beat / 0.07) +
			                0.4 * std::sin (2 * pi * 180 * t_beat) * std::exp (-t_beat / 0.05));
		}
		const float h = noise ();
		// Differencing consecutive draws tilts the noise towards high frequencies; the 15 ms decay
		// restarts at each eighth.
		const double hat = 0.2 * (h - hat_prev) * std::exp (-t_eighth / 0.015);
		hat_prev = h;
		// Left and right take different weights of snare and hat, so the stereo channels never
		// carry the same signal.
		buf.setSample (0, pos, float (kick + snare + 0.8 * hat));
		buf.setSample (1, pos, float (kick + 0.9 * snare + 1.2 * hat));
	}
	return buf;
}

// Function-local statics are built once, on the first call, with initialisation that is
// thread-safe in C++11. Both buffers are built on that call, whichever flag is asked for.
const juce::AudioBuffer<float> &use_signal (bool drums_flag)
{
	static const juce::AudioBuffer<float> noise_buf = make_noise ();
	static const juce::AudioBuffer<float> drums_buf = make_drums ();
	return drums_flag ? drums_buf : noise_buf;
}

juce::String state_text (PluginProcessor &proc)
{
	juce::MemoryBlock block;
	proc.getStateInformation (block);
	// The block is read as zero-terminated UTF-8; render hands the state back with the terminator
	// counted in its length.
	return juce::String::fromUTF8 (static_cast<const char *> (block.getData ()));
}

juce::var make_connection (int src_id, int dst_id, double amount)
{
	// One modulation or macro connection; the juce::var takes reference-counted ownership of the
	// new DynamicObject.
	auto *obj = new juce::DynamicObject;
	obj->setProperty ("source", src_id);
	obj->setProperty ("destination", dst_id);
	obj->setProperty ("amount", amount);
	return juce::var (obj);
}

// The engine benchmark's heavy patch: 16 bands with a band delay, POST
// saturation, the eight modulators on different waveforms, each connected,
// and optionally the four macros connected with every curve type.
juce::String make_heavy_state (const juce::String &base, bool macro_flag)
{
	juce::var doc = juce::JSON::parse (base);
	// Parameter values live in the document's settings object, keyed by the parameter id written
	// as decimal text, which is the form set uses.
	juce::DynamicObject &settings = *doc["settings"].getDynamicObject ();
	const auto set = [&settings] (int id, double val) { settings.setProperty (juce::String (id), val); };
	set (CindraveDesc::Param_BAND_COUNT, 16);
	set (CindraveDesc::Param_BAND_DELAY, 20);
	set (CindraveDesc::Param_ROUTING, CindraveDesc::Routing_POST);
	set (CindraveDesc::Param_DISTO_GAIN, 4);
	set (CindraveDesc::Param_BAND_WIDTH, 1.5);

	// One waveform and one destination per modulator, indexed by m. The loop runs m up to
	// ParamIds::_nbr_mod, so both arrays need at least that many entries.
	const int wave_arr[8] = { 0, 1, 3, 7, 8, 10, 11, 12 };
	const int dst_arr[8] = { CindraveDesc::Param_CUTOFF,
		                     CindraveDesc::Param_BAND_DELAY,
		                     CindraveDesc::Param_BAND_WIDTH,
		                     CindraveDesc::Param_RESO,
		                     CindraveDesc::Param_TONE,
		                     CindraveDesc::Param_DISTO_GAIN,
		                     ParamIds::mod_id (1, LfoModuleDesc::Param_PERIOD_S),
		                     ParamIds::mod_id (2, LfoModuleDesc::Param_LFO_GAIN) };
	juce::Array<juce::var> mod_arr;
	for (int m = 0; m < ParamIds::_nbr_mod; ++m)
	{
		set (ParamIds::mod_id (m, LfoModuleDesc::Param_WAVEFORM), wave_arr[m]);
		// Periods of 0.1, 0.17, 0.24 ... s and amounts of 0.3, 0.35, 0.4 ..., so no two modulators
		// run in step.
		set (ParamIds::mod_id (m, LfoModuleDesc::Param_PERIOD_S), 0.1 + 0.07 * m);
		mod_arr.add (make_connection (ParamIds::mod_source_id (m), dst_arr[m], 0.3 + 0.05 * m));
	}
	settings.setProperty ("modulations", mod_arr);

	if (macro_flag)
	{
		const int macro_dst_arr[4] = { CindraveDesc::Param_CUTOFF, CindraveDesc::Param_TONE,
			                           ParamIds::mod_id (0, LfoModuleDesc::Param_PERIOD_S),
			                           ParamIds::mod_id (3, LfoModuleDesc::Param_SMOOTH) };
		juce::Array<juce::var> macro_arr;
		// For k = 0 ... 3: value 0.3, 0.5, 0.7, 0.9; amount 0.5, 0.25, 0, -0.25; curve types 1 to
		// 4. macro_dst_arr holds four entries for this loop.
		for (int k = 0; k < ParamIds::_nbr_macro; ++k)
		{
			set (ParamIds::macro_val_id (k), 0.3 + 0.2 * k);
			juce::var cnx = make_connection (ParamIds::macro_source_id (k), macro_dst_arr[k], 0.5 - 0.25 * k);
			cnx.getDynamicObject ()->setProperty ("curve_type", k + 1);
			cnx.getDynamicObject ()->setProperty ("curve_min", 0.1);
			cnx.getDynamicObject ()->setProperty ("curve_max", 0.9);
			macro_arr.add (cnx);
		}
		settings.setProperty ("macros", macro_arr);
	}
	// One line, with up to 15 decimal places for each double.
	return juce::JSON::toString (doc, false, 15);
}

// Splitmix64: well-mixed bits from a counter.
std::uint64_t mix_bits (std::uint64_t x) noexcept
{
	x += 0x9E3779B97F4A7C15ull;
	x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
	x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
	return x ^ (x >> 31);
}

} // namespace

// Energy sums x squared. Each projection adds +x or -x according to bit j of the mixed index, so
// every sample position has its own fixed sign pattern, the same in any render. Bits 0 ...
// _nbr_proj - 1 of a 64-bit word are used, so _nbr_proj must stay at or below 64.
void Sketcher::add (std::int64_t index, double x) noexcept
{
	_sketch.energy += x * x;
	const std::uint64_t bits = mix_bits (std::uint64_t (index));
	for (int j = 0; j < _nbr_proj; ++j)
	{
		_sketch.proj[j] += ((bits >> j) & 1) != 0 ? x : -x;
	}
}

std::vector<Case> list_cases ()
{
	std::vector<std::pair<juce::String, juce::String>> patch_arr;
	{
		// The processor lives only inside this block: its default state is read once, and it is
		// destroyed before the factory files are read.
		PluginProcessor proc;
		const juce::String base = state_text (proc);
		patch_arr.push_back ({ "bench/defaults", base });
		patch_arr.push_back ({ "bench/heavy", make_heavy_state (base, false) });
		patch_arr.push_back ({ "bench/heavy_macros", make_heavy_state (base, true) });
	}
	// Factory patches come from the source tree. Each case name is the patch's path below the
	// factory folder without its extension, so Pads/Warm.cvp becomes Pads/Warm.
	const juce::File factory =
	    juce::File (CINDRAVEL_SOURCE_DIR).getChildFile ("src/plugins/Cindravel/resources/factory");
	for (const juce::File &file : PatchTree::find_patch_files_recursive (factory))
	{
		patch_arr.push_back (
		    { file.getRelativePathFrom (factory).upToLastOccurrenceOf (".", false, false), file.loadFileAsString () });
	}

	std::vector<Case> case_arr;
	for (const bool drums_flag : { false, true })
	{
		for (const auto &patch : patch_arr)
		{
			Case c;
			c.name = juce::String (drums_flag ? "drums/" : "noise/") + patch.first;
			c.state = patch.second;
			c.drums_flag = drums_flag;
			case_arr.push_back (c);
		}
	}
	// Sorting by name makes the case order independent of how the file system lists the factory
	// folder.
	std::sort (case_arr.begin (), case_arr.end (), [] (const Case &a, const Case &b) { return a.name < b.name; });
	return case_arr;
}

Sketch render (const Case &c)
{
	constexpr int max_block = 1024;
	// Block lengths cycle through this list so that odd and uneven host block sizes are exercised.
	// None exceeds max_block, the size announced to prepareToPlay, and the last block is cut short
	// to end at _render_len.
	const int len_arr[] = { 512, 256, 37, 1000, 128, 64 };
	const juce::AudioBuffer<float> &src = use_signal (c.drums_flag);

	PluginProcessor proc;
	proc.prepareToPlay (_sample_freq, max_block);
	// The length counts the terminating zero byte as well.
	proc.setStateInformation (c.state.toRawUTF8 (), int (c.state.getNumBytesAsUTF8 () + 1));

	Sketcher sketcher;
	juce::AudioBuffer<float> buf (2, max_block);
	juce::MidiBuffer midi;
	int k = 0;
	for (int done = 0; done < _render_len; ++k)
	{
		const int len = std::min (len_arr[k % 6], _render_len - done);
		// With avoidReallocating set, only the sample count changes, so each block holds exactly
		// len samples.
		buf.setSize (2, len, false, false, true);
		for (int chn = 0; chn < 2; ++chn)
		{
			buf.copyFrom (chn, 0, src, chn, done, len);
		}
		midi.clear ();
		proc.processBlock (buf, midi);

		// Starts at the first frame at or after _skip_len. For example, a block with done = 47900
		// starts at pos 100; once done reaches 48000, every block starts at 0.
		for (int pos = std::max (_skip_len - done, 0); pos < len; ++pos)
		{
			for (int chn = 0; chn < 2; ++chn)
			{
				// Index frame · 2 + channel ties each sign pattern to a sample's place in the
				// render, whatever the block lengths were.
				sketcher.add (std::int64_t (done + pos) * 2 + chn, buf.getSample (chn, pos));
			}
		}
		done += len;
	}
	return sketcher.get ();
}

// The mean square of the projection differences estimates the error energy, and dividing by a's
// energy gives the ratio, so a must be the reference. When a is silent, any difference yields 1
// and none yields 0, so a silent reference still fails a render that is not silent.
double estimate_error_ratio (const Sketch &a, const Sketch &b)
{
	double sum = 0;
	for (int j = 0; j < _nbr_proj; ++j)
	{
		const double d = a.proj[j] - b.proj[j];
		sum += d * d;
	}
	const double err = sum / _nbr_proj;
	return (a.energy > 0) ? err / a.energy : ((err > 0) ? 1 : 0);
}

juce::String format (const juce::String &name, const Sketch &sketch)
{
	// %.17g writes each double with enough digits to read it back exactly, so parse restores a
	// stored sketch bit for bit.
	juce::String line = name + "\t" + juce::String::formatted ("%.17g", sketch.energy);
	for (const double p : sketch.proj)
	{
		line += juce::String::formatted (" %.17g", p);
	}
	return line + "\n";
}

std::map<juce::String, Sketch> parse (const juce::String &text)
{
	// Blank lines and lines starting with # are skipped, and so is any line without exactly 1 +
	// _nbr_proj numbers. A line with no tab yields no numbers and is dropped. A repeated name
	// keeps its last line.
	std::map<juce::String, Sketch> sketch_map;
	juce::StringArray lines;
	lines.addLines (text);
	for (const juce::String &line : lines)
	{
		if (line.trim ().isEmpty () || line.startsWithChar ('#'))
		{
			continue;
		}
		const juce::String name = line.upToFirstOccurrenceOf ("\t", false, false);
		juce::StringArray num_arr;
		num_arr.addTokens (line.fromFirstOccurrenceOf ("\t", false, false), " ", "");
		num_arr.removeEmptyStrings ();
		if (num_arr.size () != _nbr_proj + 1)
		{
			continue;
		}
		Sketch sketch;
		sketch.energy = std::strtod (num_arr[0].toRawUTF8 (), nullptr);
		for (int j = 0; j < _nbr_proj; ++j)
		{
			sketch.proj[j] = std::strtod (num_arr[j + 1].toRawUTF8 (), nullptr);
		}
		sketch_map[name] = sketch;
	}
	return sketch_map;
}

juce::File get_reference_file ()
{
	return juce::File (CINDRAVEL_SOURCE_DIR).getChildFile ("tests/host/data/render_reference.txt");
}

} // namespace RenderSketch
