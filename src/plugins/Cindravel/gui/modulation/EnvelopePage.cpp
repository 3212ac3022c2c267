/*
 * Holds what the ADSR and follower pages share: the viewer, the depth knob, one TempoSelector per
 * time entry and a single TempoSwitch for all of them, laid out from fixed design rectangles and
 * captioned. A change to the depth or to any time reaches control_changed, which asks the derived
 * page to redraw its viewer. Derived pages hook in through place_own_controls and
 * paint_own_captions, which run after the shared controls are placed and captioned.
 */
#include "gui/modulation/EnvelopePage.h"

#include "gui/controls/GuiSlider.h"
#include "gui/controls/TempoSelector.h"
#include "gui/controls/TempoSlider.h"
#include "gui/controls/TempoSwitch.h"
#include "gui/displays/ModulatorViewer.h"
#include "gui/modulation/PageTools.h"
#include "gui/resources/GuiShared.h"

#include "engine/desc/ParamIds.h"

namespace
{

const juce::Rectangle<int> _envelope_viewer_rect{ 69, 290, 157, 60 };
const juce::Rectangle<int> _envelope_depth_rect{ 227, 286, 68, 68 };
const juce::Rectangle<int> _envelope_tempo_switch_rect{ 33, 327, 32, 27 };

} // namespace

EnvelopePage::EnvelopePage (const ParamMap &param_map, int base_id, const juce::String &name,
                            std::unique_ptr<ModulatorViewer> viewer_uptr, int depth_param,
                            std::vector<TimeEntry> time_arr)
: GuiPart (param_map, name)
, _base_id (base_id)
, _viewer_uptr (std::move (viewer_uptr))
, _time_entry_arr (std::move (time_arr))
{
	// Maps a parameter index within the modulator to its full parameter id.
	const auto id_of = [base_id] (int k) { return ParamIds::mod_entry_id (base_id, k); };

	add_part (*_viewer_uptr, true);
	setLookAndFeel (get_modulation_look_and_feel ());

	_depth_uptr = PageTools::make_depth_knob (param_map, id_of (depth_param));
	add_slider (*_depth_uptr, true);
	add_control_listener (*this, _depth_uptr->get_param_id ());

	// The switch is built from the first time's switch id, so the constructor needs at least one
	// time entry.
	const int first_switch_id = ParamIds::time_switch_id (id_of (_time_entry_arr.front ().param));
	_tempo_switch_uptr = std::make_unique<TempoSwitch> (param_map, first_switch_id);
	for (const TimeEntry &entry : _time_entry_arr)
	{
		const int time_id = id_of (entry.param);
		const int switch_id = ParamIds::time_switch_id (time_id);
		_time_arr.push_back (std::make_unique<TempoSelector> (param_map, time_id, switch_id, true));
		add_part (*_time_arr.back (), true);
		add_control_listener (*this, time_id);
		// Every time's switch parameter joins the one TempoSwitch, the first one included even
		// though it also built the switch.
		_tempo_switch_uptr->add_param (switch_id);
	}
	add_part (*_tempo_switch_uptr, true);
}

EnvelopePage::~EnvelopePage ()
{
	// Both look-and-feel links are reset to nullptr before the members are destroyed.
	_depth_uptr->setLookAndFeel (nullptr);
	setLookAndFeel (nullptr);
}

double EnvelopePage::get_output_min () const
{
	return _viewer_uptr->get_output_min ();
}

double EnvelopePage::get_output_max () const
{
	return _viewer_uptr->get_output_max ();
}

double EnvelopePage::get_depth () const
{
	return _depth_uptr->getValue ();
}

void EnvelopePage::control_changed (int id, double val)
{
	juce::ignoreUnused (id, val);
	// Whichever control changed, the derived page reads all its parameters again and redraws the
	// whole curve.
	refresh_viewer ();
}

void EnvelopePage::set_animation_enabled (bool flag)
{
	// The envelope's picture is cheap and tells what the envelope does: it
	// keeps running.
	_viewer_uptr->set_running (true);
	GuiPart::set_animation_enabled (flag);
}

void EnvelopePage::paint_background (juce::Graphics &g)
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
	paint_own_captions (g);
}

void EnvelopePage::resized ()
{
	const int w = getWidth ();
	const int h = getHeight ();
	_viewer_uptr->setBounds (PageTools::place (_envelope_viewer_rect, w, h));
	_depth_uptr->setBounds (PageTools::place (_envelope_depth_rect, w, h));
	_tempo_switch_uptr->setBounds (PageTools::place (_envelope_tempo_switch_rect, w, h));
	for (std::size_t pos = 0; pos < _time_arr.size (); ++pos)
	{
		// _time_arr was filled in the order of _time_entry_arr, so the same pos pairs a selector
		// with its design rectangle.
		_time_arr[pos]->setBounds (PageTools::place (_time_entry_arr[pos].design_rect, w, h));
	}
	// Own controls are placed after the shared ones and before the base class lays out its
	// children.
	place_own_controls (w, h);
	GuiPart::resized ();
}

double EnvelopePage::read_param (int k) const
{
	// For example, k = Param_EF_ATK_S reads the attack of the modulator at _base_id.
	return PageTools::read_value (*this, ParamIds::mod_entry_id (_base_id, k), 0);
}
