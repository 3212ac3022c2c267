/*
 * Builds a meter for each watched slider whose parameter has a macro-sum output, and keeps the
 * meters by parameter id next to the watched slider lists, paired by index. Macro connections go
 * to the engine through the GuiInterface found among the parent components. After a change or a
 * disconnection, a destination's meters are marked active exactly when the engine still counts a
 * macro connection onto it. Layouts and the timer place, show and attach the meters on the parent
 * component.
 */
#include "gui/macro/MacroSection.h"

#include "gui/DescText.h"
#include "gui/modulation/ModulationMeter.h"
#include "gui/modulation/ModulationOverlay.h"
#include "host/DspInterface.h"
#include "host/GuiInterface.h"

#include "engine/param/ParamDescInterface.h"

namespace
{

} // namespace

MacroSection::MacroSection (const ParamMap &param_map, const OutputMap &macro_map, const SliderMap &slider_map,
                            const OutputMap &macro_sum_map)
: GuiPart (param_map, "macros")
, _macro_map (macro_map)
, _macro_sum_map (macro_sum_map)
{
	// The overlay itself never takes a click, but its children may.
	setInterceptsMouseClicks (false, true);
	add_meters (slider_map);
}

MacroSection::~MacroSection ()
{
	stopTimer ();
	_meter_map.clear ();
}

void MacroSection::add_meters (const SliderMap &slider_map)
{
	for (const auto &node : slider_map)
	{
		const int id = node.first;
		// emplace leaves an id that is already watched with its first slider list.
		_watched_map.emplace (id, node.second);
		const auto out_it = _macro_sum_map.find (id);
		// Without a sum output the sliders are still listened to, but they get no meter.
		const Output *output_ptr = (out_it != _macro_sum_map.end ()) ? out_it->second : nullptr;
		for (GuiSlider *slider_ptr : node.second)
		{
			slider_ptr->add_listener (this);
			if (output_ptr == nullptr)
			{
				continue;
			}
			auto meter_uptr = std::make_unique<ModulationMeter> (output_ptr, *slider_ptr);
			if (const ParamDescInterface *desc_ptr = slider_ptr->find_desc ())
			{
				meter_uptr->setName (juce::String::fromUTF8 (desc_ptr->get_name (DescText::max_len).c_str ()));
			}
			meter_uptr->set_colour (juce::Colour (_meter_colour));
			// A new meter stays hidden until a layout finds its slider visible.
			meter_uptr->setVisible (false);
			// operator[] creates the id's meter list with its first meter.
			_meter_map[id].push_back (std::move (meter_uptr));
		}
	}
}

void MacroSection::set_macro_connection (int src_id, int dst_id, double amount, const WavePath &curve)
{
	// Outside an editor hierarchy there is no bridge, and nothing is sent.
	GuiInterface *gui_ptr = find_bridge ();
	if (gui_ptr == nullptr)
	{
		return;
	}
	gui_ptr->use_dsp_interface ().set_macro_connection (src_id, dst_id, amount, curve);
	// The destination's meters are rechecked after the engine call, so removing the last
	// connection (an amount below the threshold) turns them inactive.
	update_active (dst_id);
}

void MacroSection::layout_meters ()
{
	juce::Component *parent_ptr = getParentComponent ();
	if (parent_ptr == nullptr)
	{
		return;
	}
	for (auto &node : _meter_map)
	{
		// Meters exist only for watched ids, so this lookup finds a list; the loop stops at the
		// shorter of the two lists.
		const SliderList &slider_list = _watched_map[node.first];
		MeterList &meter_list = node.second;
		for (std::size_t i = 0; i < meter_list.size () && i < slider_list.size (); ++i)
		{
			ModulationMeter &meter = *meter_list[i];
			ModulationOverlay::place_meter (*parent_ptr, *slider_list[i], meter);
			ModulationOverlay::attach_meter (*parent_ptr, meter);
			// A hidden meter is not updated.
			const bool visible_flag = ModulationOverlay::is_meter_visible (*slider_list[i]);
			meter.setVisible (visible_flag);
			if (visible_flag)
			{
				meter.update ();
			}
		}
	}
}

void MacroSection::update_meter_layout ()
{
	layout_meters ();
	repaint ();
}

void MacroSection::refresh_from_dsp ()
{
	for (const auto &node : _meter_map)
	{
		// Only ids that have meters are rechecked.
		update_active (node.first);
	}
}

void MacroSection::set_animation_enabled (bool flag)
{
	if (flag)
	{
		// At 10 Hz the meters are refreshed every 100 ms.
		startTimerHz (_rate_hz);
	}
	else
	{
		stopTimer ();
	}
}

void MacroSection::paint (juce::Graphics &g)
{
	juce::ignoreUnused (g);
}

void MacroSection::resized ()
{
	layout_meters ();
	GuiPart::resized ();
}

// Every meter first drops its value source; then each meter whose slider is visible updates and is
// attached to the parent again, while the others are hidden.
void MacroSection::timerCallback ()
{
	juce::Component *parent_ptr = getParentComponent ();
	if (parent_ptr == nullptr)
	{
		return;
	}
	for (auto &node : _meter_map)
	{
		for (auto &meter_uptr : node.second)
		{
			meter_uptr->set_value_source (nullptr);
		}
	}
	for (auto &node : _meter_map)
	{
		const SliderList &slider_list = _watched_map[node.first];
		MeterList &meter_list = node.second;
		for (std::size_t i = 0; i < meter_list.size () && i < slider_list.size (); ++i)
		{
			ModulationMeter &meter = *meter_list[i];
			const bool visible_flag = ModulationOverlay::is_meter_visible (*slider_list[i]);
			meter.setVisible (visible_flag);
			if (visible_flag)
			{
				meter.update ();
				ModulationOverlay::attach_meter (*parent_ptr, meter);
			}
		}
	}
}

void MacroSection::slider_mouse_entered (int id)
{
	juce::ignoreUnused (id);
}

void MacroSection::slider_mouse_exited (int id)
{
	juce::ignoreUnused (id);
}

void MacroSection::all_modulations_disconnected (int id)
{
	juce::ignoreUnused (id);
}

void MacroSection::modulation_disconnected (ModulationConnection *cnx_ptr, bool dst_free_flag)
{
	juce::ignoreUnused (cnx_ptr, dst_free_flag);
}

void MacroSection::all_macros_disconnected (int id)
{
	// A bulk disconnection only needs the active state rechecked.
	update_active (id);
}

void MacroSection::macro_disconnected (MacroConnection *cnx_ptr, bool dst_free_flag)
{
	juce::ignoreUnused (dst_free_flag);
	// A null connection does nothing.
	if (cnx_ptr == nullptr)
	{
		return;
	}
	// The meters go out with the last macro onto the control.
	update_active (cnx_ptr->dst_id);
	// Meters redraw after their active state has changed.
	const auto it = _meter_map.find (cnx_ptr->dst_id);
	if (it == _meter_map.end ())
	{
		return;
	}
	for (auto &meter_uptr : it->second)
	{
		meter_uptr->update ();
	}
}

GuiInterface *MacroSection::find_bridge () const
{
	// Returns the nearest parent of the GuiInterface type, or nullptr when there is none.
	return findParentComponentOfClass<GuiInterface> ();
}

void MacroSection::update_active (int id)
{
	GuiInterface *gui_ptr = find_bridge ();
	const auto it = _meter_map.find (id);
	if (gui_ptr == nullptr || it == _meter_map.end ())
	{
		return;
	}
	// Active when the engine counts at least one macro connection onto the id.
	const bool active_flag = (gui_ptr->use_dsp_interface ().count_macro_connections_to (id) > 0);
	for (auto &meter_uptr : it->second)
	{
		meter_uptr->set_active (active_flag);
	}
}
