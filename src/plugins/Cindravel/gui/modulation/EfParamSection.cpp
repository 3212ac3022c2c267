#include "gui/modulation/EfParamSection.h"

#include "gui/controls/GuiSlider.h"
#include "gui/controls/TempoSelector.h"
#include "gui/controls/TempoSlider.h"
#include "gui/controls/TempoSwitch.h"
#include "gui/displays/EnvFollowerViewer.h"
#include "gui/modulation/PageTools.h"
#include "gui/resources/GuiShared.h"

#include "engine/desc/LfoModuleDesc.h"
#include "engine/desc/ParamIds.h"

namespace
{

using Lfo = LfoModuleDesc;

constexpr std::array<int, EfParamSection::Time_NBR_ELT> _ef_time_entry_arr{ Lfo::Param_EF_ATK_S, Lfo::Param_EF_HOLD_S,
	                                                                        Lfo::Param_EF_DCY_S };

const std::array<juce::Rectangle<int>, EfParamSection::Time_NBR_ELT> _ef_time_rect_arr{ {
	{ 66, 358, 58, 58 },  // attack
	{ 139, 358, 58, 58 }, // hold
	{ 212, 358, 58, 58 }  // decay
} };

const juce::Rectangle<int> _ef_viewer_rect{ 69, 290, 157, 60 };
const juce::Rectangle<int> _ef_depth_rect{ 227, 286, 68, 68 };
const juce::Rectangle<int> _ef_tempo_switch_rect{ 33, 327, 32, 27 };

} // namespace

EfParamSection::EfParamSection (const ParamMap &param_map, int base_id)
: GuiPart (param_map, "EF Section " + juce::String (base_id))
, _base_id (base_id)
{
	const auto id_of = [base_id] (int k) { return ParamIds::mod_entry_id (base_id, k); };

	_viewer_uptr = std::make_unique<EnvFollowerViewer> (param_map, base_id, PageTools::_viewer_nbr_points);
	add_part (*_viewer_uptr, true);
	setLookAndFeel (get_modulation_look_and_feel ());

	_depth_uptr = PageTools::make_depth_knob (param_map, id_of (Lfo::Param_EF_GAIN));
	add_slider (*_depth_uptr, true);
	add_control_listener (*this, _depth_uptr->get_param_id ());

	const int first_switch_id = ParamIds::time_switch_id (id_of (_ef_time_entry_arr[0]));
	_tempo_switch_uptr = std::make_unique<TempoSwitch> (param_map, first_switch_id);
	for (std::size_t pos = 0; pos < _time_arr.size (); ++pos)
	{
		const int time_id = id_of (_ef_time_entry_arr[pos]);
		const int switch_id = ParamIds::time_switch_id (time_id);
		_time_arr[pos] = std::make_unique<TempoSelector> (param_map, time_id, switch_id, true);
		add_part (*_time_arr[pos], true);
		add_control_listener (*this, time_id);
		_tempo_switch_uptr->add_param (switch_id);
	}
	add_part (*_tempo_switch_uptr, true);
}

EfParamSection::~EfParamSection ()
{
	_depth_uptr->setLookAndFeel (nullptr);
	setLookAndFeel (nullptr);
}

void EfParamSection::refresh_viewer ()
{
	if (get_gui_interface () == nullptr)
	{
		return;
	}
	const auto val = [this] (int k) { return PageTools::read_value (*this, ParamIds::mod_entry_id (_base_id, k), 0); };
	_viewer_uptr->update_curve (val (Lfo::Param_EF_GAIN), float (val (Lfo::Param_EF_ATK_S)),
	                            float (val (Lfo::Param_EF_HOLD_S)), float (val (Lfo::Param_EF_DCY_S)));
}

double EfParamSection::get_output_min () const
{
	return _viewer_uptr->get_output_min ();
}

double EfParamSection::get_output_max () const
{
	return _viewer_uptr->get_output_max ();
}

double EfParamSection::get_depth () const
{
	return _depth_uptr->getValue ();
}

void EfParamSection::control_changed (int id, double val)
{
	juce::ignoreUnused (id, val);
	refresh_viewer ();
}

void EfParamSection::set_animation_enabled (bool flag)
{
	// The follower's picture keeps running, as the ADSR page's does.
	_viewer_uptr->set_running (true);
	GuiPart::set_animation_enabled (flag);
}

void EfParamSection::paint_background (juce::Graphics &g)
{
	GuiPart::paint_background (g);
	PageTools::add_caption (*this, g, *_depth_uptr, PageTools::_depth_caption_font, PageTools::_depth_caption_lift);
	for (const auto &time_uptr : _time_arr)
	{
		for (GuiSlider *slider_ptr :
		     { &time_uptr->use_free_slider (), static_cast<GuiSlider *> (&time_uptr->use_tempo_slider ()) })
		{
			PageTools::add_caption_under (*this, g, *slider_ptr, *time_uptr, PageTools::_time_caption_font,
			                              PageTools::_time_caption_lift);
		}
	}
}

void EfParamSection::resized ()
{
	const int w = getWidth ();
	const int h = getHeight ();
	_viewer_uptr->setBounds (PageTools::place (_ef_viewer_rect, w, h));
	_depth_uptr->setBounds (PageTools::place (_ef_depth_rect, w, h));
	_tempo_switch_uptr->setBounds (PageTools::place (_ef_tempo_switch_rect, w, h));
	for (std::size_t pos = 0; pos < _time_arr.size (); ++pos)
	{
		_time_arr[pos]->setBounds (PageTools::place (_ef_time_rect_arr[pos], w, h));
	}
	GuiPart::resized ();
}
