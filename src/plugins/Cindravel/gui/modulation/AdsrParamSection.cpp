/*
 * Sets up the ADSR envelope page on EnvelopePage with an AdsrViewer, the gain parameter and four
 * time knobs at design rectangles. It adds a sustain-level knob of its own, then places it and
 * draws its caption through the same PageTools helpers. The viewer redraws from six parameters
 * read by their local indices.
 */
#include "gui/modulation/AdsrParamSection.h"

#include "gui/controls/GuiSlider.h"
#include "gui/displays/AdsrViewer.h"
#include "gui/modulation/PageTools.h"

#include "engine/desc/LfoModuleDesc.h"
#include "engine/desc/ParamIds.h"

namespace
{

using Lfo = LfoModuleDesc;

// This is a design rectangle; PageTools::place scales it to the page's current width and height.
const juce::Rectangle<int> _sustain_level_rect{ 204, 426, 57, 58 };

} // namespace

AdsrParamSection::AdsrParamSection (const ParamMap &param_map, int base_id)
: EnvelopePage (param_map, base_id, "Adsr Section " + juce::String (base_id),
                std::make_unique<AdsrViewer> (param_map, base_id, PageTools::_viewer_nbr_points), Lfo::Param_ADSR_GAIN,
                { { Lfo::Param_ADSR_ATK_S, { 39, 358, 57, 58 } },
                  { Lfo::Param_ADSR_DCY_S, { 105, 358, 57, 58 } },
                  { Lfo::Param_ADSR_SUS_S, { 171, 358, 57, 58 } },
                  { Lfo::Param_ADSR_RLS_S, { 237, 358, 57, 58 } } })
{
	// The parameter id combines the page's base_id with the local sustain-level index.
	_sustain_level_uptr = PageTools::make_knob (param_map, ParamIds::mod_entry_id (base_id, Lfo::Param_ADSR_SUS_LVL));
	add_slider (*_sustain_level_uptr, true);
	// The page hears changes to the sustain-level control.
	add_control_listener (*this, _sustain_level_uptr->get_param_id ());
}

AdsrViewer &AdsrParamSection::use_viewer () const noexcept
{
	// The cast holds because the constructor always hands EnvelopePage an AdsrViewer.
	return static_cast<AdsrViewer &> (use_modulator_viewer ());
}

void AdsrParamSection::refresh_viewer ()
{
	// Without a GuiInterface the viewer keeps its last curve.
	if (get_gui_interface () == nullptr)
	{
		return;
	}
	// The gain is passed as read; the other five values are converted to float.
	use_viewer ().update_curve (read_param (Lfo::Param_ADSR_GAIN), float (read_param (Lfo::Param_ADSR_ATK_S)),
	                            float (read_param (Lfo::Param_ADSR_DCY_S)), float (read_param (Lfo::Param_ADSR_SUS_S)),
	                            float (read_param (Lfo::Param_ADSR_SUS_LVL)),
	                            float (read_param (Lfo::Param_ADSR_RLS_S)));
}

void AdsrParamSection::place_own_controls (int w, int h)
{
	_sustain_level_uptr->setBounds (PageTools::place (_sustain_level_rect, w, h));
}

void AdsrParamSection::paint_own_captions (juce::Graphics &g)
{
	PageTools::add_caption (*this, g, *_sustain_level_uptr, PageTools::_small_caption_font,
	                        PageTools::_small_caption_lift);
}
