#include "gui/looks/FilmStrip.h"

#include <algorithm>
#include <cmath>

int FilmStrip::pick_frame (double pos, int nbr_frames, int nbr_cycles) noexcept
{
	if (nbr_frames < 2 || nbr_cycles < 1)
	{
		return 0;
	}
	if (! (pos > 0.0)) // NaN too
	{
		pos = 0.0;
	}
	pos = std::min (pos, 1.0);

	// Steps of one frame each, counted over the whole travel in double
	// precision: the stretch is the integer part of the count over the steps
	// per stretch, and the step within it the remainder.
	const int steps_per_cycle = nbr_frames - 1;
	const int total = int (std::floor (pos * double (nbr_cycles) * double (steps_per_cycle)));
	const int cycle = std::min (total / steps_per_cycle, nbr_cycles - 1);
	const int step = total - cycle * steps_per_cycle;

	const int frame = steps_per_cycle - step;
	return (frame > 0) ? frame - 1 : 0;
}

void FilmStrip::draw_frame (juce::Graphics &g, const juce::Image &strip, int index, juce::Rectangle<int> area)
{
	const int side = strip.getHeight ();
	if (! strip.isValid () || side <= 0)
	{
		return;
	}
	g.drawImage (strip, area.getX (), area.getY (), area.getWidth (), area.getHeight (), index * side, 0, side, side);
}
