/*
 * Draws the follower's rise, hold and fall as a polyline across the viewer, each segment as wide
 * as its share of the summed times.
 */
#include "gui/displays/EnvFollowerViewer.h"

#include <algorithm>

namespace
{

// Keeps the total time above 0, so times of 0 draw at the left edge.
constexpr float time_bias = 1.0f / float (1 << 23);

} // namespace

EnvFollowerViewer::EnvFollowerViewer (const ParamMap &param_map, int base_id, int nbr_points)
: ModulatorViewer (param_map, base_id, ViewerReader::Scale::FOLLOWER, "Adsr" + find_param_name (param_map, base_id))
{
	juce::ignoreUnused (nbr_points);
}

void EnvFollowerViewer::update_curve (double gain, float attack, float hold, float decay)
{
	const float w = float (getWidth ());
	const float h = float (getHeight ());
	// Gain above 1 is capped so the top stays inside the viewer: gain 2 draws like gain 1.
	const float g = float (std::min (gain, 1.0));
	// Unlike the ADSR viewer's floor, the bias is always added, so all-zero times put every corner
	// at x 0.
	const float total = attack + hold + decay + time_bias;
	const float top_y = h - g * h;

	juce::Path curve;
	curve.startNewSubPath (0, h);
	curve.lineTo (0, h);
	curve.lineTo (attack / total * w, top_y);
	curve.lineTo ((attack + hold) / total * w, top_y);
	curve.lineTo (w, h);
	curve.lineTo (w + _tail, h);
	set_curve (curve);
	set_output_range (0, 1);
}
