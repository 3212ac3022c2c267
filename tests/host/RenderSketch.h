#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <cstdint>
#include <map>
#include <vector>

// Renders of the whole plug-in (every factory patch and the three benchmark
// patches, over noise and over a drum loop) reduced to small sketches that
// still measure how far one render lies from another.
//
// A sketch holds the energy of the output and its projections onto
// _nbr_proj pseudo-random ±1 sequences. For two renders of the same case,
// the mean square of the projections' differences is an unbiased estimate
// of the energy of the difference of the outputs (its relative spread is
// about sqrt (2 / _nbr_proj)), so a stored sketch of a reference render
// bounds the error of a new render without storing the render itself.
namespace RenderSketch
{

constexpr int _nbr_proj = 32;
constexpr double _sample_freq = 48000;
constexpr int _render_len = 10 * 48000;
// The first second is left out: patches settle there, and a side chain
// that starts late may differ for a moment.
constexpr int _skip_len = 48000;

struct Sketch
{
	double energy = 0;
	std::array<double, _nbr_proj> proj{};
};

// Accumulates a sketch sample by sample; index: the sample's position in
// the render (frame · 2 + channel), which picks its signs.
class Sketcher
{
public:
	void add (std::int64_t index, double x) noexcept;
	const Sketch &get () const noexcept { return _sketch; }

private:
	Sketch _sketch;
};

struct Case
{
	juce::String name;  // signal / source / patch
	juce::String state; // the host state the processor restores
	bool drums_flag = false;
};

// Every committed factory patch and the three benchmark patches, each over
// noise and over drums, sorted by name.
std::vector<Case> list_cases ();

// Restores the case's state in a fresh processor and renders 10 s of its
// signal at 48 kHz stereo, in host blocks of varied lengths.
Sketch render (const Case &c);

// Estimated energy of (a - b) over the energy of a.
double estimate_error_ratio (const Sketch &a, const Sketch &b);

// One line per case: the name, a tab, the energy and the projections.
juce::String format (const juce::String &name, const Sketch &sketch);
std::map<juce::String, Sketch> parse (const juce::String &text);

juce::File get_reference_file ();

} // namespace RenderSketch
