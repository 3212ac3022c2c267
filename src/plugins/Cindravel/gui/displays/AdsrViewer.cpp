/*
 * Draws an ADSR envelope as a polyline whose corners sit at each stage's share of the summed
 * attack, decay, hold and release times. The curve is scaled vertically by gain and, for the
 * sustain level, by sustain times gain.
 */
#include "gui/displays/AdsrViewer.h"

#include <algorithm>

namespace
{

// Times that add up to nothing put every corner at the left edge.
constexpr float min_total_time = 1.0f / float (1 << 23);

} // namespace

AdsrViewer::AdsrViewer (const ParamMap &param_map, int base_id, int nbr_points)
: ModulatorViewer (param_map, base_id, ViewerReader::Scale::ADSR, "Adsr" + find_param_name (param_map, base_id))
{
	juce::ignoreUnused (nbr_points);
}

void AdsrViewer::update_curve (double gain, float attack, float decay, float hold, float sustain, float release)
{
	const float w = float (getWidth ());
	const float h = float (getHeight ());
	// Sustain is a level, not a time, so it stays out of the sum; the floor keeps the divisions
	// below from dividing by zero.
	const float total = std::max (attack + decay + hold + release, min_total_time);
	const float peak_y = h - h * float (gain);
	// With h 100, gain 1 and sustain 0.5, the sustain line sits at y 50.
	const float sustain_y = h - sustain * h * float (gain);

	juce::Path curve;
	curve.startNewSubPath (0, h);
	curve.lineTo (0, h);
	curve.lineTo (attack / total * w, peak_y);
	curve.lineTo ((attack + decay) / total * w, sustain_y);
	curve.lineTo ((attack + decay + hold) / total * w, sustain_y);
	// Release always ends at the right edge, whatever its length.
	curve.lineTo (w - 1, h);
	curve.lineTo (w, h);
	curve.lineTo (w + _tail, h);
	// Past the right edge the path rises to mid-height, out of sight.
	curve.lineTo (w + _tail, h / 2);
	set_curve (curve);
	set_output_range (0, 1);
}
