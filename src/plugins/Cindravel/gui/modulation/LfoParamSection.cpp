/*
 * Builds the LFO page of a modulator from fixed design rectangles: the wave viewer and step
 * editor, which share one spot, the depth knob, eight more knobs, the period selector and the sign
 * and polarity buttons. Every control reports to control_changed or buttonClicked, and each of
 * these redraws the viewer from the current parameter values. set_waveform chooses which controls
 * show through find_visibility. The output range comes from the step editor for the step sequence
 * and from the viewer for any other waveform.
 */
#include "gui/modulation/LfoParamSection.h"

#include "gui/controls/GuiButton.h"
#include "gui/controls/GuiSlider.h"
#include "gui/controls/TempoSelector.h"
#include "gui/controls/TempoSlider.h"
#include "gui/displays/WaveViewer.h"
#include "gui/modulation/PageTools.h"
#include "gui/modulation/StepSequencerSection.h"
#include "gui/resources/GuiShared.h"
#include "gui/resources/ResourceIds.h"
#include "gui/resources/ResourceTable.h"

#include "engine/desc/LfoModuleDesc.h"
#include "engine/desc/ParamIds.h"

#include <cmath>

namespace
{

using Lfo = LfoModuleDesc;

// Parameter entries in Knob order. _knob_arr, this table and _knob_rect_arr all share one index.
constexpr std::array<int, LfoParamSection::Knob_NBR_ELT> _knob_entry_arr{
	Lfo::Param_SNH,         Lfo::Param_SMOOTH,   Lfo::Param_CHAOS,     Lfo::Param_PH_DIST_AMT,
	Lfo::Param_PH_DIST_OFS, Lfo::Param_VAR_TIME, Lfo::Param_VAR_SHAPE, Lfo::Param_PHASE_OFS
};

// Design rectangles in Knob order. Chaos and shape variation share one spot, and find_visibility
// never shows both at once.
const std::array<juce::Rectangle<int>, LfoParamSection::Knob_NBR_ELT> _knob_rect_arr{ {
	{ 179, 358, 57, 58 }, // sample and hold
	{ 234, 358, 57, 58 }, // smoothing
	{ 234, 426, 57, 58 }, // chaos, where the shape variation sits for other shapes
	{ 124, 426, 57, 58 }, // phase-distortion amount
	{ 179, 426, 57, 58 }, // phase-distortion offset
	{ 71, 426, 57, 58 },  // time variation
	{ 234, 426, 57, 58 }, // shape variation
	{ 124, 358, 57, 58 }  // phase
} };

// The viewer and step editor rectangles overlap, and find_visibility shows exactly one of the two
// for every waveform.
const juce::Rectangle<int> _lfo_viewer_rect{ 61, 290, 163, 63 };
const juce::Rectangle<int> _step_editor_rect{ 29, 290, 196, 63 };
const juce::Rectangle<int> _lfo_depth_rect{ 227, 286, 68, 68 };
const juce::Rectangle<int> _sign_rect{ 33, 291, 23, 23 };
const juce::Rectangle<int> _polarity_rect{ 33, 327, 23, 23 };
const juce::Rectangle<int> _period_rect{ 0, 358, 124, 58 };

// Which controls act on a waveform.
struct Visibility
{
	bool step_editor;
	bool viewer;
	bool chaos;
	bool phase_dist;
	bool sign;
	bool polarity;
	bool variation;
};

Visibility find_visibility (int type)
{
	// Any waveform not listed here takes the default row.
	switch (type)
	{
	case Lfo::Waveform_N_PHASE:
	case Lfo::Waveform_BIPHASE:
	case Lfo::Waveform_VARISLOPE:
		return { false, true, false, true, true, true, true };
	case Lfo::Waveform_NOISE_FLT1:
	case Lfo::Waveform_NOISE_FLT2:
		return { false, true, false, false, false, false, false };
	case Lfo::Waveform_STEP_SEQ:
		return { true, false, true, true, false, true, false };
	default:
		return { false, true, true, true, true, true, false };
	}
}

} // namespace

LfoParamSection::LfoParamSection (const ParamMap &param_map, int base_id)
: GuiPart (param_map, "Lfo Section " + juce::String (base_id))
, _base_id (base_id)
{
	const auto id_of = [base_id] (int k) { return ParamIds::mod_entry_id (base_id, k); };

	_viewer_uptr = std::make_unique<WaveViewer> (param_map, base_id, PageTools::_viewer_nbr_points);
	add_part (*_viewer_uptr, true);
	setLookAndFeel (get_modulation_look_and_feel ());

	_depth_uptr = PageTools::make_depth_knob (param_map, id_of (Lfo::Param_LFO_GAIN));
	add_slider (*_depth_uptr, true);
	add_control_listener (*this, _depth_uptr->get_param_id ());
	// Each knob gets the parameter at the same index of _knob_entry_arr.
	for (std::size_t pos = 0; pos < _knob_arr.size (); ++pos)
	{
		_knob_arr[pos] = PageTools::make_knob (param_map, id_of (_knob_entry_arr[pos]));
		add_slider (*_knob_arr[pos], true);
		add_control_listener (*this, _knob_arr[pos]->get_param_id ());
	}

	const int period_id = id_of (Lfo::Param_PERIOD_S);
	_period_uptr = std::make_unique<TempoSelector> (param_map, period_id, ParamIds::time_switch_id (period_id), false);
	add_part (*_period_uptr, true);
	add_control_listener (*this, period_id);

	_step_editor_uptr = std::make_unique<StepSequencerSection> (param_map, base_id);
	add_part (*_step_editor_uptr, true);
	// The step count is listened to as well, so changing it also redraws the viewer.
	add_control_listener (*this, ParamIds::mod_entry_id (base_id, Lfo::Param_NBR_STEPS));

	_sign_uptr = std::make_unique<GuiButton> (param_map, id_of (Lfo::Param_SIGN));
	_sign_uptr->set_images (ResourceTable::get_picture (ResourceIds::_lfo_sign_on),
	                        ResourceTable::get_picture (ResourceIds::_lfo_sign_off));
	add_button (*_sign_uptr, true);
	add_control_listener (*this, _sign_uptr->get_param_id ());

	_polarity_uptr = std::make_unique<GuiButton> (param_map, id_of (Lfo::Param_POLARITY));
	_polarity_uptr->set_images (ResourceTable::get_picture (ResourceIds::_lfo_polarity_on),
	                            ResourceTable::get_picture (ResourceIds::_lfo_polarity_off));
	add_button (*_polarity_uptr, true);
	// The polarity button lies inside the step editor's rectangle and stays visible for the step
	// sequence, so it is kept on top.
	_polarity_uptr->setAlwaysOnTop (true);
	add_control_listener (*this, _polarity_uptr->get_param_id ());

	// Until set_waveform is called, the controls follow the visibility of waveform 0.
	update_visibility ();
}

LfoParamSection::~LfoParamSection ()
{
	// Both look-and-feel links are reset to nullptr before the members are destroyed.
	_depth_uptr->setLookAndFeel (nullptr);
	setLookAndFeel (nullptr);
}

void LfoParamSection::set_waveform (int type)
{
	_waveform = type;
	update_visibility ();
	refresh_viewer ();
}

void LfoParamSection::refresh_viewer ()
{
	// Without a GUI interface the picture is left as it is.
	if (get_gui_interface () == nullptr)
	{
		return;
	}
	// val reads parameter k of this modulator. Below, the sign and polarity switches count as on
	// above 0.5.
	const auto val = [this] (int k) { return PageTools::read_value (*this, ParamIds::mod_entry_id (_base_id, k), 0); };
	const double phase = val (Lfo::Param_PHASE_OFS);
	// Only the fractional part of the phase is shown. For example, 1.25 gives 0.25, -0.25 gives
	// 0.75, and a non-finite phase gives 0.
	const double phase_frac = std::isfinite (phase) ? phase - std::floor (phase) : 0;
	// The picture shows one period without chaos: the chaos value has no
	// place in it.
	_viewer_uptr->update_curve (_waveform, val (Lfo::Param_LFO_GAIN), phase_frac, val (Lfo::Param_PH_DIST_AMT),
	                            val (Lfo::Param_PH_DIST_OFS), val (Lfo::Param_SIGN) > 0.5,
	                            val (Lfo::Param_POLARITY) > 0.5, val (Lfo::Param_VAR_TIME), val (Lfo::Param_VAR_SHAPE),
	                            val (Lfo::Param_SNH), val (Lfo::Param_SMOOTH));
}

double LfoParamSection::get_output_min () const
{
	// For the step sequence the range follows the drawn steps; for other waveforms it follows the
	// viewer's curve.
	return is_step_seq () ? _step_editor_uptr->get_min_step_value () : _viewer_uptr->get_output_min ();
}

double LfoParamSection::get_output_max () const
{
	return is_step_seq () ? _step_editor_uptr->get_max_step_value () : _viewer_uptr->get_output_max ();
}

double LfoParamSection::get_depth () const
{
	return _depth_uptr->getValue ();
}

void LfoParamSection::control_changed (int id, double val)
{
	juce::ignoreUnused (id, val);
	refresh_viewer ();
}

void LfoParamSection::set_animation_enabled (bool flag)
{
	// Here the viewer follows the flag, unlike on the envelope pages, and the step editor gets the
	// flag too.
	_step_editor_uptr->set_animation_enabled (flag);
	_viewer_uptr->set_running (flag);
	GuiPart::set_animation_enabled (flag);
}

void LfoParamSection::buttonClicked (juce::Button *button_ptr)
{
	// The base class handles the click before the viewer is redrawn.
	GuiPart::buttonClicked (button_ptr);
	refresh_viewer ();
}

void LfoParamSection::paint_background (juce::Graphics &g)
{
	GuiPart::paint_background (g);
	PageTools::add_caption (*this, g, *_depth_uptr, PageTools::_depth_caption_font, PageTools::_depth_caption_lift);
	// The period caption goes under both its free and its tempo slider.
	for (GuiSlider *slider_ptr :
	     { &_period_uptr->use_free_slider (), static_cast<GuiSlider *> (&_period_uptr->use_tempo_slider ()) })
	{
		PageTools::add_caption_under (*this, g, *slider_ptr, *_period_uptr, PageTools::_period_caption_font,
		                              PageTools::_time_caption_lift);
	}
	for (const auto &knob_uptr : _knob_arr)
	{
		PageTools::add_caption (*this, g, *knob_uptr, PageTools::_small_caption_font, PageTools::_small_caption_lift);
	}
}

void LfoParamSection::resized ()
{
	const int w = getWidth ();
	const int h = getHeight ();
	_viewer_uptr->setBounds (PageTools::place (_lfo_viewer_rect, w, h));
	_step_editor_uptr->setBounds (PageTools::place (_step_editor_rect, w, h));
	_depth_uptr->setBounds (PageTools::place (_lfo_depth_rect, w, h));
	_sign_uptr->setBounds (PageTools::place (_sign_rect, w, h));
	_polarity_uptr->setBounds (PageTools::place (_polarity_rect, w, h));
	_period_uptr->setBounds (PageTools::place (_period_rect, w, h));
	for (std::size_t pos = 0; pos < _knob_arr.size (); ++pos)
	{
		_knob_arr[pos]->setBounds (PageTools::place (_knob_rect_arr[pos], w, h));
	}
	// Visibility and the curve are refreshed after the bounds are set, before the base class lays
	// out its children.
	update_visibility ();
	refresh_viewer ();
	GuiPart::resized ();
}

void LfoParamSection::update_visibility ()
{
	// Each flag sets the visibility of the matching controls; the phase-distortion and variation
	// flags each drive a pair of knobs.
	const Visibility vis = find_visibility (_waveform);
	_step_editor_uptr->setVisible (vis.step_editor);
	_viewer_uptr->setVisible (vis.viewer);
	use_knob (Knob_CHAOS).setVisible (vis.chaos);
	use_knob (Knob_PH_DIST_AMT).setVisible (vis.phase_dist);
	use_knob (Knob_PH_DIST_OFS).setVisible (vis.phase_dist);
	_sign_uptr->setVisible (vis.sign);
	_polarity_uptr->setVisible (vis.polarity);
	use_knob (Knob_VAR_TIME).setVisible (vis.variation);
	use_knob (Knob_VAR_SHAPE).setVisible (vis.variation);
}

bool LfoParamSection::is_step_seq () const noexcept
{
	return _waveform == Lfo::Waveform_STEP_SEQ;
}
