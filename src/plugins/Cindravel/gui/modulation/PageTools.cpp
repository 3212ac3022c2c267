/*
 * Small helpers shared by the modulator sub-pages. They make rotary knobs, read engine values by
 * id with a fallback, scale design rectangles from the section's 336 x 550 grid to the page's real
 * size, and draw amber captions. Each caption is anchored at the bottom-left of its slider, or of
 * the slider's holding component.
 */
#include "gui/modulation/PageTools.h"

#include "gui/GuiLayout.h"
#include "gui/controls/GuiSlider.h"
#include "gui/resources/GuiShared.h"
#include "gui/resources/SharedColours.h"
#include "host/DspInterface.h"
#include "host/GuiInterface.h"

#include "engine/graph/Value.h"

namespace PageTools
{

std::unique_ptr<GuiSlider> make_knob (const GuiPart::ParamMap &param_map, int id)
{
	auto knob_uptr = std::make_unique<GuiSlider> (param_map, id);
	knob_uptr->setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
	return knob_uptr;
}

std::unique_ptr<GuiSlider> make_depth_knob (const GuiPart::ParamMap &param_map, int id)
{
	auto knob_uptr = make_knob (param_map, id);
	// The large modulation look is applied on top of the rotary style that make_knob sets. Without
	// a GuiShared holder the look is nullptr and the knob keeps the default look.
	knob_uptr->setLookAndFeel (get_large_modulation_look_and_feel ());
	return knob_uptr;
}

double read_value (const GuiPart &part, int id, double fallback)
{
	const GuiInterface *gui_ptr = part.get_gui_interface ();
	if (gui_ptr == nullptr)
	{
		return fallback;
	}
	// Both a missing id and a null entry in the engine's value map give the fallback, so a page
	// can read before the engine has a value.
	const auto &value_map = gui_ptr->use_dsp_interface ().use_value_map ();
	const auto it = value_map.find (id);
	if (it == value_map.end () || it->second == nullptr)
	{
		return fallback;
	}
	return it->second->get_val ();
}

juce::Rectangle<int> place (const juce::Rectangle<int> &design_rect, int w, int h)
{
	return GuiLayout::place (design_rect, _design_w, _design_h, w, h);
}

void add_caption (GuiPart &page, juce::Graphics &g, GuiSlider &slider, int font_index, int lift)
{
	// The caption is anchored at the slider's left edge and bottom, raised by lift, with the fixed
	// caption height of 15.
	page.add_slider_label (g, slider, lift, juce::Colour (SharedColours::_amber_text),
	                       { slider.getX (), slider.getBottom () }, _caption_height, font_index, false);
}

void add_caption_under (GuiPart &page, juce::Graphics &g, GuiSlider &slider, const juce::Component &holder,
                        int font_index, int lift)
{
	// Same as add_caption, but anchored under holder, for a slider that sits inside a child
	// component whose own bounds are not the ones seen on the page.
	page.add_slider_label (g, slider, lift, juce::Colour (SharedColours::_amber_text),
	                       { holder.getX (), holder.getBottom () }, _caption_height, font_index, false);
}

} // namespace PageTools
