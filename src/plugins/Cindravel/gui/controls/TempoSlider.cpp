/*
 * Implements a knob whose value is a time in seconds, shown as beats at a tempo and snapped to the
 * nearest entry of a table of beat divisions. The tempo starts at the tempo parameter's default
 * and is later set from outside. Every value change writes the matching beat count to the paired
 * beat id without notification. It then asks the modulation section to show the knob.
 */
#include "gui/controls/TempoSlider.h"

#include "gui/frame/CindraveGui.h"
#include "gui/macro/MacroSection.h"
#include "gui/modulation/ModulationParamSection.h"
#include "gui/modulation/ModulationSection.h"
#include "host/DspInterface.h"
#include "host/GuiInterface.h"

#include "engine/desc/ParamIds.h"
#include "engine/param/ParamDescInterface.h"
#include "engine/param/ParamText.h"

#include <algorithm>
#include <cmath>

// Beat divisions from 0 up to 256 beats, ascending; snapValue chooses among them.
const std::array<float, TempoSlider::_nbr_divisions> TempoSlider::_division_arr = {
	0.f,     1.f / 128, 1.f / 64, 1.f / 32, 1.f / 24, 1.f / 16, 1.f / 12, 1.f / 8, 1.f / 6, 1.f / 4, 1.f / 3,
	3.f / 8, 1.f / 2,   2.f / 3,  3.f / 4,  1.f,      4.f / 3,  3.f / 2,  2.f,     3.f,     4.f,     6.f,
	8.f,     12.f,      16.f,     24.f,     32.f,     48.f,     64.f,     96.f,    128.f,   192.f,   256.f
};

TempoSlider::TempoSlider (const ParamMap &param_map, int id)
: GuiSlider (param_map, id)
{
	const auto it = param_map.find (ParamIds::_tempo);
	if (it != param_map.end ())
	{
		// Without a tempo entry in the map the default of 120 stays.
		_tempo = it->second.def_val;
	}
}

void TempoSlider::select ()
{
	auto *frame_ptr = findParentComponentOfClass<CindraveGui> ();
	// Only a visible knob inside the editor frame, and within a modulation parameter or macro
	// section, reaches the modulation section.
	if (frame_ptr == nullptr || ! isVisible ())
	{
		return;
	}
	if (findParentComponentOfClass<ModulationParamSection> () == nullptr &&
	    findParentComponentOfClass<MacroSection> () == nullptr)
	{
		return;
	}
	if (ModulationSection *section_ptr = frame_ptr->get_modulation_section ())
	{
		section_ptr->show_control_value (this, true);
	}
}

void TempoSlider::valueChanged ()
{
	GuiInterface *gui_ptr = find_gui_interface ();
	if (gui_ptr == nullptr)
	{
		return;
	}
	repaint ();
	// Called before the section's listener: the beats are written before
	// the time.
	if (is_tempo_usable ())
	{
		// Seconds to beats: at 120 bpm a value of 0.5 s gives 0.5 * 120 / 60 = 1 beat.
		const double beats = getValue () * _tempo / 60;
		gui_ptr->use_dsp_interface ().set_param_silently (ParamIds::time_beat_id (get_param_id ()), beats);
	}
	select ();
}

juce::String TempoSlider::getTextFromValue (double val)
{
	char txt_0[16];
	// Same conversion as valueChanged: at 90 bpm, 2 s gives 3 beats.
	format_fraction (txt_0, val * _tempo / 60, 5);
	return juce::String::fromUTF8 (txt_0) + " beat";
}

double TempoSlider::snapValue (double attempted_val, juce::Slider::DragMode drag_mode)
{
	juce::ignoreUnused (drag_mode);
	if (! is_tempo_usable () || ! std::isfinite (attempted_val))
	{
		// With an unusable tempo or a non-finite value, the attempted value passes through
		// unsnapped.
		return attempted_val;
	}
	// Seconds per beat: 0.5 at 120 bpm, so the division 3/8 maps to 0.1875 s.
	const double spb = 60 / _tempo;
	// The search starts from the first division, 0 beats, which is 0 seconds.
	double best = double (_division_arr[0]) * spb;
	for (const float division : _division_arr)
	{
		const double t = double (division) * spb;
		// On equal distance the smaller division stays.
		if (std::fabs (t - attempted_val) < std::fabs (best - attempted_val))
		{
			best = t;
		}
	}
	if (const ParamDescInterface *desc_ptr = find_desc ())
	{
		// The snapped time is clamped into the parameter's natural range, so a division beyond the
		// maximum gives the maximum itself rather than a division.
		best = std::min (best, desc_ptr->get_nat_max ());
		best = std::max (best, desc_ptr->get_nat_min ());
	}
	return best;
}

bool TempoSlider::is_tempo_usable () const noexcept
{
	return std::isfinite (_tempo) && _tempo > 0;
}
