/*
 * Builds a tempo-syncable time control from two sliders on the same time id, a free rotary knob
 * and a TempoSlider, plus an optional switch selector with its picture table. The constructor
 * listens to the switch, the time and the global tempo. control_changed passes the tempo on to the
 * TempoSlider and mirrors the time into it. On a switch notice it reads the switch's current value
 * from the engine's value map and shows one slider while hiding the other. The free slider starts
 * hidden.
 */
#include "gui/controls/TempoSelector.h"

#include "gui/controls/ComboSelector.h"
#include "gui/controls/GuiSlider.h"
#include "gui/controls/TempoImagesComponent.h"
#include "gui/controls/TempoSlider.h"
#include "host/DspInterface.h"
#include "host/GuiInterface.h"

#include "engine/desc/ParamIds.h"
#include "engine/graph/Value.h"

#include <cmath>

namespace
{

// Size of the switch selector, which resized places at the right edge.
constexpr int _switch_w = 41;
constexpr int _switch_h = 13;

} // namespace

TempoSelector::TempoSelector (const ParamMap &param_map, int time_id, int switch_id, bool without_switch_flag)
: GuiPart (param_map, "tempo_selector " + juce::String (time_id))
, _time_id (time_id)
, _switch_id (switch_id)
, _without_switch_flag (without_switch_flag)
{
	_free_slider_uptr = std::make_unique<GuiSlider> (param_map, time_id);
	add_slider (*_free_slider_uptr, true);
	_free_slider_uptr->setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
	_free_slider_uptr->setVisible (false);

	_tempo_slider_uptr = std::make_unique<TempoSlider> (param_map, time_id);
	add_slider (*_tempo_slider_uptr, true);
	_tempo_slider_uptr->setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);

	// Without the switch, both the selector and its images stay null, which is why resized checks
	// the selector pointer.
	if (! without_switch_flag)
	{
		_switch_selector_uptr = std::make_unique<ComboSelector> (param_map, switch_id, true);
		add_part (*_switch_selector_uptr, true);
		_switch_images_uptr = std::make_unique<TempoImagesComponent> ();
		// The selector gets only a raw pointer to the images, so the images must outlive it; the
		// destructor's order keeps that.
		_switch_selector_uptr->set_image_provider (_switch_images_uptr.get ());
	}

	// The switch id is listened to even without the selector, so a switch changed from elsewhere
	// still swaps the sliders.
	add_control_listener (*this, switch_id);
	add_control_listener (*this, time_id);
	add_control_listener (*this, ParamIds::_tempo);
}

TempoSelector::~TempoSelector ()
{
	// The selector draws the images: it goes first.
	_switch_selector_uptr.reset ();
	_switch_images_uptr.reset ();
	_free_slider_uptr.reset ();
	_tempo_slider_uptr.reset ();
}

void TempoSelector::resized ()
{
	_free_slider_uptr->setBounds (getLocalBounds ());
	_tempo_slider_uptr->setBounds (getLocalBounds ());
	if (_switch_selector_uptr != nullptr)
	{
		// The 13-pixel switch starts 5 pixels above the middle, so at height 40 it spans y 15 to
		// 28.
		_switch_selector_uptr->setBounds (getWidth () - _switch_w, getHeight () / 2 - 5, _switch_w, _switch_h);
	}
	GuiPart::resized ();
}

void TempoSelector::control_changed (int id, double val)
{
	if (id == ParamIds::_tempo)
	{
		_tempo_slider_uptr->set_tempo (val);
	}
	else if (id == _time_id)
	{
		// The value is mirrored without notification, so it is not reported back as a new change.
		_tempo_slider_uptr->setValue (val, juce::dontSendNotification);
	}
	else
	{
		// The switch as the engine holds it now: notices may arrive late.
		GuiInterface *gui_ptr = get_gui_interface ();
		if (gui_ptr == nullptr)
		{
			return;
		}
		const auto &value_map = gui_ptr->use_dsp_interface ().use_value_map ();
		const auto it = value_map.find (_switch_id);
		// A missing or null value leaves both sliders as they are.
		if (it == value_map.end () || it->second == nullptr)
		{
			return;
		}
		const double sw = it->second->get_val ();
		// Any finite value whose integer part is not 0 counts as synced. NaN or infinity counts as
		// free, and 0.6 truncates to 0, so it is free too.
		const bool synced_flag = std::isfinite (sw) && int (sw) != 0;
		_free_slider_uptr->setVisible (! synced_flag);
		_tempo_slider_uptr->setVisible (synced_flag);
		if (synced_flag)
		{
			// Only the slider just made visible is selected; TempoSlider::select does nothing
			// while hidden.
			_tempo_slider_uptr->select ();
		}
		else
		{
			_free_slider_uptr->select ();
		}
	}
}
