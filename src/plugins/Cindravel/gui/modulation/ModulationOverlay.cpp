/*
 * Keeps a range meter over each watched slider whose parameter has a modulation output, and passes
 * modulation connection changes to the engine. add_meters listens to every watched slider and
 * creates hidden meters. On each timer tick, every meter's visibility is set; visible meters are
 * updated and attached to the overlay's parent, and each meter then reads its macro and modulation
 * values. refresh_from_dsp and the slider listener callbacks set each meter active when the engine
 * counts a connection onto its parameter. _watched_map and _meter_map share ids, and their lists
 * pair by index.
 */
#include "gui/modulation/ModulationOverlay.h"

#include "gui/DescText.h"
#include "gui/frame/CindraveGui.h"
#include "gui/modulation/ModulationMeter.h"
#include "gui/modulation/ModulationSection.h"
#include "host/DspInterface.h"
#include "host/GuiInterface.h"

#include "engine/param/ParamDescInterface.h"

namespace
{

} // namespace

ModulationOverlay::ModulationOverlay (const ParamMap &param_map, const OutputMap &mod_source_map,
                                      const SliderMap &slider_map, const OutputMap &mod_output_map,
                                      const OutputMap &macro_sum_map)
: GuiPart (param_map, "modulation manager")
, _mod_source_map (mod_source_map)
, _macro_sum_map (macro_sum_map)
, _mod_output_map (mod_output_map)
{
	// The overlay itself lets clicks through, while its children may still take them.
	setInterceptsMouseClicks (false, true);
	add_meters (slider_map);
}

ModulationOverlay::~ModulationOverlay ()
{
	// The timer stops first so that no tick reaches meters being deleted. Each deleted meter
	// leaves the frame it was added to.
	stopTimer ();
	_meter_map.clear ();
}

void ModulationOverlay::add_meters (const SliderMap &slider_map)
{
	for (const auto &node : slider_map)
	{
		const int id = node.first;
		// emplace keeps an id's existing slider list.
		_watched_map.emplace (id, node.second);
		// Sliders of a parameter without a modulation output are listened to but get no meter.
		const Output *output_ptr = find_output (_mod_output_map, id);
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
			// The meter stays hidden until a tick finds its slider visible.
			meter_uptr->setVisible (false);
			_meter_map[id].push_back (std::move (meter_uptr));
		}
	}
}

void ModulationOverlay::set_modulation (int src_id, int dst_id, double amount)
{
	GuiInterface *gui_ptr = find_bridge ();
	if (gui_ptr == nullptr)
	{
		return;
	}
	gui_ptr->use_dsp_interface ().set_modulation_connection (src_id, dst_id, amount);
	// Re-derives the destination's active flags from the engine's new connection count.
	all_modulations_disconnected (dst_id);
	layout_meters ();
}

void ModulationOverlay::layout_meters ()
{
	juce::Component *parent_ptr = getParentComponent ();
	if (parent_ptr == nullptr)
	{
		return;
	}
	for (auto &node : _meter_map)
	{
		// Every meter id was emplaced into _watched_map by add_meters; the loop stops at the
		// shorter of the two lists.
		const SliderList &slider_list = _watched_map[node.first];
		MeterList &meter_list = node.second;
		for (std::size_t i = 0; i < meter_list.size () && i < slider_list.size (); ++i)
		{
			place_meter (*parent_ptr, *slider_list[i], *meter_list[i]);
		}
	}
}

void ModulationOverlay::update_meter_layout ()
{
	layout_meters ();
	repaint ();
}

bool ModulationOverlay::is_meter_visible (const GuiSlider &slider)
{
	// The slider and every parent visible, up to the window: whether the
	// window itself can be seen is the editor's to know (nothing ticks while
	// it cannot), so this asks the window system nothing, where isShowing
	// would ask it once per slider and tick.
	for (const juce::Component *comp_ptr = &slider; comp_ptr != nullptr; comp_ptr = comp_ptr->getParentComponent ())
	{
		if (! comp_ptr->isVisible ())
		{
			return false;
		}
	}
	// Checked only after every parent is found visible.
	return ! slider.isCurrentlyBlockedByAnotherModalComponent ();
}

void ModulationOverlay::attach_meter (juce::Component &parent, ModulationMeter &meter)
{
	// Re-adding on every tick would move the meter in the z-order, so a meter already in place is
	// left alone.
	if (meter.getParentComponent () == &parent)
	{
		return;
	}
	// Just over the topmost section, so the patch selector, the browser and
	// the dialogs stay over the meters.
	int z_index = -1;
	if (auto *frame_ptr = dynamic_cast<CindraveGui *> (&parent))
	{
		// When the section is not a child of the frame, z_index stays -1 and the meter goes on
		// top.
		const int section_index = parent.getIndexOfChildComponent (frame_ptr->get_modulation_section ());
		if (section_index >= 0)
		{
			z_index = section_index + 1;
		}
	}
	parent.addChildComponent (meter, z_index);
}

void ModulationOverlay::place_meter (juce::Component &parent, const GuiSlider &slider, ModulationMeter &meter)
{
	// Converts the slider's origin through any nesting into parent's coordinates.
	const juce::Point<int> origin = parent.getLocalPoint (&slider, juce::Point<int> ());
	meter.setBounds (origin.x, origin.y, slider.getWidth (), slider.getHeight ());
}

void ModulationOverlay::refresh_from_dsp ()
{
	GuiInterface *gui_ptr = find_bridge ();
	if (gui_ptr == nullptr)
	{
		return;
	}
	DspInterface &dsp = gui_ptr->use_dsp_interface ();
	// Every connection is handed to the audio thread once more with its own
	// amount, as the bridge holds it: a load on another thread may clear and
	// set them meanwhile, and a copy set back would undo that.
	dsp.requeue_modulation_connections ();
	for (auto &node : _meter_map)
	{
		// Active while at least one connection targets the parameter.
		const bool active_flag = (dsp.count_modulation_connections_to (node.first) > 0);
		for (auto &meter_uptr : node.second)
		{
			meter_uptr->set_active (active_flag);
		}
	}
	layout_meters ();
}

void ModulationOverlay::set_animation_enabled (bool flag)
{
	if (flag)
	{
		// The timer drives every meter; while it is stopped, the meters stay as last drawn.
		startTimerHz (_rate_hz);
	}
	else
	{
		stopTimer ();
	}
}

void ModulationOverlay::paint (juce::Graphics &g)
{
	// Draws nothing; the meters draw themselves in the frame.
	juce::ignoreUnused (g);
}

void ModulationOverlay::timerCallback ()
{
	juce::Component *parent_ptr = getParentComponent ();
	// Without a parent or outside the editor, the tick does nothing.
	if (parent_ptr == nullptr || find_bridge () == nullptr)
	{
		return;
	}
	for (auto &node : _meter_map)
	{
		const SliderList &slider_list = _watched_map[node.first];
		// The macro sum of the parameter, or null when it has none.
		const Output *macro_sum_ptr = find_output (_macro_sum_map, node.first);
		MeterList &meter_list = node.second;
		for (std::size_t i = 0; i < meter_list.size () && i < slider_list.size (); ++i)
		{
			ModulationMeter &meter = *meter_list[i];
			const bool visible_flag = is_meter_visible (*slider_list[i]);
			meter.setVisible (visible_flag);
			if (visible_flag)
			{
				meter.update ();
				// A meter first enters the frame only once its slider has been seen.
				attach_meter (*parent_ptr, meter);
			}
			// Runs for hidden meters too. It reads the new values and, with a modulation source,
			// updates once more, so the update above drew last tick's values.
			meter.set_value_source (macro_sum_ptr);
		}
	}
}

void ModulationOverlay::slider_mouse_entered (int id)
{
	juce::ignoreUnused (id);
}

void ModulationOverlay::slider_mouse_exited (int id)
{
	juce::ignoreUnused (id);
}

void ModulationOverlay::all_modulations_disconnected (int id)
{
	GuiInterface *gui_ptr = find_bridge ();
	const auto it = _meter_map.find (id);
	// Ids without meters are ignored.
	if (gui_ptr == nullptr || it == _meter_map.end ())
	{
		return;
	}
	const bool active_flag = (gui_ptr->use_dsp_interface ().count_modulation_connections_to (id) > 0);
	for (auto &meter_uptr : it->second)
	{
		meter_uptr->set_active (active_flag);
	}
}

void ModulationOverlay::modulation_disconnected (ModulationConnection *cnx_ptr, bool dst_free_flag)
{
	juce::ignoreUnused (dst_free_flag);
	if (cnx_ptr == nullptr)
	{
		return;
	}
	// The meters go out with the last connection onto the control.
	all_modulations_disconnected (cnx_ptr->dst_id);
	const auto it = _meter_map.find (cnx_ptr->dst_id);
	if (it == _meter_map.end ())
	{
		return;
	}
	for (auto &meter_uptr : it->second)
	{
		// Recomputes the range now that the connection is gone.
		meter_uptr->update ();
	}
}

void ModulationOverlay::all_macros_disconnected (int id)
{
	juce::ignoreUnused (id);
}

void ModulationOverlay::macro_disconnected (MacroConnection *cnx_ptr, bool dst_free_flag)
{
	juce::ignoreUnused (cnx_ptr, dst_free_flag);
}

GuiInterface *ModulationOverlay::find_bridge () const
{
	return findParentComponentOfClass<GuiInterface> ();
}

const Output *ModulationOverlay::find_output (const OutputMap &out_map, int id) const
{
	const auto it = out_map.find (id);
	// An unknown id gives nullptr.
	return (it != out_map.end ()) ? it->second : nullptr;
}
