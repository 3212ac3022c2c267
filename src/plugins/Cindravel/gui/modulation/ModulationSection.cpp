/*
 * Builds and drives the modulation editor: for each source in the modulation overlay's map and
 * each macro in the macro overlay's map it creates a tab and its page, and it listens to the tabs,
 * the pages' sliders and every watched slider. set_destination is the main entry: it passes the
 * destination id to the tabs and macro pages, rereads the engine, and picks the tab and page to
 * show from a source remembered per destination. Tab moves and typed amounts write connections
 * through the overlays and mark the patch modified, and disconnection notices reset the matching
 * tabs. _dst_id, _current_slider_ptr and _shown_page_ptr are the state that paint, the label
 * handlers and the timer-driven make_range_text all read.
 */
#include "gui/modulation/ModulationSection.h"

#include "gui/GuiLayout.h"
#include "gui/controls/ComboSelector.h"
#include "gui/controls/TempoSlider.h"
#include "gui/frame/CindraveGui.h"
#include "gui/macro/MacroParamSection.h"
#include "gui/macro/MacroSection.h"
#include "gui/modulation/ModulationOverlay.h"
#include "gui/modulation/ModulationParamSection.h"
#include "gui/resources/Fonts.h"
#include "gui/resources/GuiShared.h"
#include "gui/resources/ResourceIds.h"
#include "gui/resources/ResourceTable.h"
#include "gui/resources/SharedColours.h"
#include "host/DspInterface.h"
#include "host/GuiInterface.h"

#include "engine/desc/CindraveDesc.h"
#include "engine/desc/ParamIds.h"
#include "engine/graph/Value.h"
#include "engine/param/ParamDescInterface.h"
#include "engine/param/ParamText.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace
{

// The tabs: a column of the 336-wide grid per source, from these left edges.
constexpr int _mod_tab_x0 = 26;
constexpr int _macro_tab_x0 = 215;
// Tab i starts at x0 + 22 i design units and is 20 wide, so the third modulator tab (i = 2) spans
// 70 to 90 and a 2-unit gap separates neighbours.
constexpr int _tab_pitch = 22;
constexpr int _tab_y = 13;
constexpr int _tab_w = 20;
constexpr int _tab_h = 77;
// The tab's two side lines, the second this far right of the first.
constexpr int _tab_line_gap = 18;

// Design-unit rectangles that resized maps to the current size with GuiLayout::place.
const juce::Rectangle<int> _amount_rect{ 131, 95, 55, 17 };
const juce::Rectangle<int> _range_rect{ 190, 95, 100, 17 };
// The toggle overlaps the range label's right end (282 < 190 + 100); the constructor's
// setAlwaysOnTop keeps it above the label.
const juce::Rectangle<int> _follow_rect{ 282, 92, 17, 21 };

// The page's frame and its rules.
constexpr int _frame_x0 = 27;
constexpr int _frame_x1 = 300;
// Bottom of the frame that paint draws from the current tab's bottom edge down.
constexpr int _frame_y1 = 359;
constexpr int _rule_y0 = 114;
constexpr int _rule_y1 = 341;
// Just after the pages' type and curve selectors.
constexpr int _header_rule_x = 129;
constexpr int _header_rule_y0 = 95;
constexpr int _header_rule_y1 = 110;

// The pages stand this share of the section's height above it.
constexpr int _page_lift_num = 3;
// In resized a 550-high section gives page_y = -(550 * 3) / 10 = -165, so the pages span -165 to
// 385 and overlap the tab row.
constexpr int _page_lift_den = 10;

constexpr float _amount_font_height = 12.0f;
constexpr float _range_font_height = 10.0f;
// Side lines of the modulator tabs; macro tabs draw theirs in their macro's colour.
constexpr juce::uint32 _mod_tab_line_colour = 0xbba4811e;
// Alpha of every tab and icon that is not the current tab, and of the macro tabs' text box
// highlight.
constexpr float _dim_alpha = 0.5f;

// Buffer sizes: the longest unit text asked for, and the character counts of the value and beat
// texts, each buffer one larger for the terminator.
constexpr int _unit_len = 124;
constexpr int _value_text_len = 32;
constexpr int _beat_text_len = 5;

// Rounds to three decimals: 0.12345 gives 123.45, rounded to 123, then 0.123. Applied to the depth
// and the tab value before they enter the range maths.
double round3 (double x)
{
	return std::round (x * 1000) / 1000;
}

// Needs lo <= hi; otherwise the result is always lo, since max is applied last.
double clamp (double x, double lo, double hi)
{
	return std::max (lo, std::min (x, hi));
}

juce::Colour macro_colour (int macro_id)
{
	// The macro index is clamped into the colour table, so an id whose index falls outside it gets
	// the first or last colour rather than an out-of-range read.
	const int k = std::max (0, std::min (ParamIds::macro_index_of (macro_id), ParamIds::_nbr_macro - 1));
	return juce::Colour (SharedColours::_macro_colour_arr[std::size_t (k)]);
}

juce::String nat_text (const ParamDescInterface &desc, double val, const juce::String &unit)
{
	// conv_nat_to_str writes at most 33 bytes here, terminator included; the unit is then appended
	// after a space.
	char txt_0[_value_text_len + 1];
	desc.conv_nat_to_str (txt_0, val, _value_text_len + 1);
	return juce::String::fromUTF8 (txt_0) + " " + unit;
}

} // namespace

ModulationSection::ModulationSection (const ParamMap &param_map, ModulationOverlay &mod_overlay,
                                      MacroSection &macro_overlay)
: GuiPart (param_map, "Modulation Interface")
, _mod_overlay (mod_overlay)
, _macro_overlay (macro_overlay)
{
	_amount_label.setJustificationType (juce::Justification::centredLeft);
	_amount_label.setColour (juce::Label::textColourId, juce::Colours::black);
	_amount_label.setColour (juce::Label::textWhenEditingColourId, juce::Colours::white);
	_amount_label.setColour (juce::Label::backgroundWhenEditingColourId,
	                         juce::Colour (SharedColours::_edit_background));
	_amount_label.setColour (juce::Label::outlineWhenEditingColourId, juce::Colour (0x00ffffff));
	// Single click starts editing, and losing focus keeps the typed text; the result arrives in
	// labelTextChanged.
	_amount_label.setEditable (true, false, false);
	_amount_label.addListener (this);
	_amount_label.setText ("#amount", juce::dontSendNotification);
	_amount_label.setAlwaysOnTop (true);
	addAndMakeVisible (_amount_label);

	_range_label.setJustificationType (juce::Justification::centred);
	// Only the starting colour: paint sets both labels to the colour of the shown page.
	_range_label.setColour (juce::Label::textColourId, juce::Colour (_mod_colour));
	_range_label.setEditable (false, false, false);
	_range_label.setText ("#min/max", juce::dontSendNotification);
	addAndMakeVisible (_range_label);

	_follow_toggle.setToggleState (false, juce::dontSendNotification);
	_follow_toggle.set_images (ResourceTable::get_picture (ResourceIds::_follow_on),
	                           ResourceTable::get_picture (ResourceIds::_follow_off));
	_follow_toggle.setAlwaysOnTop (true);
	addAndMakeVisible (_follow_toggle);

	// The children without a look and feel of their own take this one; it is reset to nullptr in
	// the destructor.
	setLookAndFeel (get_modulation_look_and_feel ());

	// Watched sliders report their disconnection menus to this section, which then resets the
	// tabs.
	for (const auto &node : _mod_overlay.get_watched_sliders ())
	{
		for (GuiSlider *slider_ptr : node.second)
		{
			slider_ptr->add_listener (this);
		}
	}

	for (const auto &node : _mod_overlay.get_mod_source_map ())
	{
		// One tab per modulator source, keyed by source id; the tab map owns it, and its address
		// becomes the page map's key.
		auto tab_uptr = std::make_unique<ModulationSlider> (param_map, node.first);
		ModulationSlider &tab = *tab_uptr;
		// addListener sends value changes to sliderValueChanged; add_listener registers the
		// section for the tab's own notices.
		tab.addListener (this);
		tab.add_listener (this);
		addAndMakeVisible (tab);
		// Tabs stay above the pages, which are lifted and overlap the tab row.
		tab.setAlwaysOnTop (true);
		_mod_tab_map[node.first] = std::move (tab_uptr);

		// The page is built from the tab, whose parameter id is the modulator's first id.
		auto page_uptr = std::make_unique<ModulationParamSection> (param_map, tab);
		add_part (*page_uptr, false);
		const SliderMap &page_sliders = page_uptr->get_sliders ();
		// Both overlays get meters for the page's sliders, so those sliders can show their own
		// modulation.
		_mod_overlay.add_meters (page_sliders);
		_macro_overlay.add_meters (page_sliders);
		// A page control may become the destination: its menu's
		// disconnections must reach the tabs too.
		for (const auto &slider_node : page_sliders)
		{
			for (GuiSlider *slider_ptr : slider_node.second)
			{
				slider_ptr->add_listener (this);
			}
		}
		// find_mod_page resolves source id to tab to page through this map.
		_mod_page_map[&tab] = std::move (page_uptr);
	}

	for (const auto &node : _macro_overlay.get_macro_map ())
	{
		auto tab_uptr = std::make_unique<MacroSlider> (param_map, node.first);
		MacroSlider &tab = *tab_uptr;
		tab.addListener (this);
		tab.add_listener (this);
		tab.setColour (juce::Slider::textBoxHighlightColourId, macro_colour (node.first).withAlpha (_dim_alpha));
		addAndMakeVisible (tab);
		tab.setAlwaysOnTop (true);
		_macro_tab_map[node.first] = std::move (tab_uptr);

		// The macro page also gets the macro overlay, as well as its tab.
		auto page_uptr = std::make_unique<MacroParamSection> (param_map, _macro_overlay, tab);
		add_part (*page_uptr, false);
		_macro_page_map[&tab] = std::move (page_uptr);
	}

	const auto tempo_it = param_map.find (ParamIds::_tempo);
	if (tempo_it != param_map.end ())
	{
		// The tempo's default serves until control_changed delivers the engine's value.
		_tempo = tempo_it->second.def_val;
	}
	add_control_listener (*this, ParamIds::_tempo);
}

ModulationSection::~ModulationSection ()
{
	// Stopped first so no timer callback reads members while they are destroyed.
	stopTimer ();
	_amount_label.removeListener (this);
	// These raw pointers point into the pages and tabs freed below.
	_shown_page_ptr = nullptr;
	_current_slider_ptr = nullptr;
	// The pages refer to their tabs.
	_macro_page_map.clear ();
	_mod_page_map.clear ();
	_macro_tab_map.clear ();
	_mod_tab_map.clear ();
	setLookAndFeel (nullptr);
}

void ModulationSection::set_destination (juce::Component *comp_ptr)
{
	auto *slider_ptr = dynamic_cast<GuiSlider *> (comp_ptr);
	// A non-slider, or the destination already set, skips straight to the layout update and
	// repaint at the end.
	if (slider_ptr != nullptr && slider_ptr->get_param_id () != _dst_id)
	{
		_dst_id = slider_ptr->get_param_id ();
		// Selects the beat text in make_range_text.
		_tempo_flag = (dynamic_cast<TempoSlider *> (slider_ptr) != nullptr);
		_destination_sptr = slider_ptr;

		// Tabs and macro pages learn the new id before refresh_from_dsp, which rereads their
		// values and the macro curves for it.
		for (auto &node : _macro_tab_map)
		{
			node.second->set_destination (_dst_id);
		}
		for (auto &node : _mod_tab_map)
		{
			node.second->set_destination (_dst_id);
		}
		for (auto &node : _macro_page_map)
		{
			node.second->set_destination (_dst_id);
		}
		refresh_from_dsp ();

		// A modulation onto the destination wins over a macro.
		if (GuiInterface *gui_ptr = find_bridge ())
		{
			DspInterface &dsp = gui_ptr->use_dsp_interface ();
			// Only the first connection of each list is remembered; the modulation lookup runs
			// second so it overwrites the macro.
			const auto macro_list = dsp.get_macro_connections_to (_dst_id);
			if (! macro_list.empty ())
			{
				_remembered_map[_dst_id] = macro_list.front ().src_id;
			}
			const auto mod_list = dsp.get_modulation_connections_to (_dst_id);
			if (! mod_list.empty ())
			{
				_remembered_map[_dst_id] = mod_list.front ().src_id;
			}
		}

		// With the follow toggle on, the shown page and current tab are kept unchanged.
		if (! _follow_toggle.getToggleState ())
		{
			const int src_id = find_remembered_source (_dst_id);
			GuiSlider *tab_ptr = nullptr;
			GuiPart *page_ptr = nullptr;
			// A source that is neither a macro nor a non-negative id, or an id with no tab, leaves
			// tab_ptr null and takes the fallback.
			if (ParamIds::is_macro_source (src_id))
			{
				MacroSlider *macro_tab_ptr = find_macro_tab (src_id);
				tab_ptr = macro_tab_ptr;
				page_ptr = find_macro_page (src_id);
			}
			else if (src_id >= 0)
			{
				tab_ptr = find_mod_tab (src_id);
				page_ptr = find_mod_page (src_id);
			}
			if (tab_ptr != nullptr)
			{
				show_page (page_ptr);
				_current_slider_ptr = tab_ptr;
				set_amount_text (tab_ptr->getValue ());
			}
			else
			{
				// Fallback: the first modulator becomes the remembered source and its page is
				// shown, with the amount text at the tab's reset value.
				const int first_id = ParamIds::mod_source_id (0);
				show_page (find_mod_page (first_id));
				_remembered_map[_dst_id] = first_id;
				set_amount_text (ModulationSlider::_reset_val);
				_current_slider_ptr = find_mod_tab (first_id);
			}
		}
	}
	_mod_overlay.update_meter_layout ();
	_macro_overlay.update_meter_layout ();
	repaint ();
}

void ModulationSection::show_page (GuiPart *page_ptr)
{
	if (page_ptr == nullptr || page_ptr == _shown_page_ptr)
	{
		return;
	}
	// Only one page is visible at a time; the overlays relayout their meters for it.
	if (_shown_page_ptr != nullptr)
	{
		_shown_page_ptr->setVisible (false);
	}
	_shown_page_ptr = page_ptr;
	_shown_page_ptr->setVisible (true);
	_mod_overlay.update_meter_layout ();
	_macro_overlay.update_meter_layout ();
	repaint ();
}

void ModulationSection::set_amount_text (double val)
{
	// Tab value 0.75 gives (1.5 - 1) * 10000 = 5000, rounded, / 100 = 50, shown as "50.00 %"; 0.5
	// gives 0.
	double percent = std::round ((2 * val - 1) * 10000) / 100;
	if (percent == 0)
	{
		// No "-0.00".
		percent = 0;
	}
	_amount_label.setText (juce::String (percent, 2) + " %", juce::dontSendNotification);
	repaint ();
}

void ModulationSection::show_control_value (GuiSlider *slider_ptr, bool tempo_flag)
{
	// A SafePointer, so get_shown_control returns nullptr once the slider is deleted. Only
	// modulator pages are told.
	_shown_sptr = slider_ptr;
	_shown_tempo_flag = tempo_flag;
	for (auto &node : _mod_page_map)
	{
		node.second->show_control_value (slider_ptr, tempo_flag);
	}
}

ModulationSlider *ModulationSection::find_mod_tab (int src_id) const
{
	const auto it = _mod_tab_map.find (src_id);
	return (it != _mod_tab_map.end ()) ? it->second.get () : nullptr;
}

MacroSlider *ModulationSection::find_macro_tab (int macro_id) const
{
	const auto it = _macro_tab_map.find (macro_id);
	return (it != _macro_tab_map.end ()) ? it->second.get () : nullptr;
}

ModulationParamSection *ModulationSection::find_mod_page (int src_id) const
{
	// An unknown id gives a null tab, which is never a key, so the result is nullptr.
	ModulationSlider *tab_ptr = find_mod_tab (src_id);
	const auto it = _mod_page_map.find (tab_ptr);
	return (it != _mod_page_map.end ()) ? it->second.get () : nullptr;
}

MacroParamSection *ModulationSection::find_macro_page (int macro_id) const
{
	MacroSlider *tab_ptr = find_macro_tab (macro_id);
	const auto it = _macro_page_map.find (tab_ptr);
	return (it != _macro_page_map.end ()) ? it->second.get () : nullptr;
}

int ModulationSection::find_remembered_source (int dst_id) const
{
	const auto it = _remembered_map.find (dst_id);
	// -1 means no remembered source; set_destination then falls back to the first modulator.
	return (it != _remembered_map.end ()) ? it->second : -1;
}

juce::String ModulationSection::make_range_text () const
{
	GuiInterface *gui_ptr = find_bridge ();
	const auto param_it = use_param_map ().find (_dst_id);
	if (gui_ptr == nullptr || _current_slider_ptr == nullptr || param_it == use_param_map ().end () ||
	    param_it->second.desc_ptr == nullptr)
	{
		// When any input is missing the label keeps its present text.
		return _range_label.getText ();
	}
	const auto value_it = gui_ptr->use_dsp_interface ().use_value_map ().find (_dst_id);
	if (value_it == gui_ptr->use_dsp_interface ().use_value_map ().end () || value_it->second == nullptr)
	{
		return _range_label.getText ();
	}

	// With no page of either kind shown, both ends get 0.5 g and the range shrinks to a single
	// value.
	double lo = 0.5;
	double hi = 0.5;
	double depth = 1;
	if (auto *mod_page_ptr = dynamic_cast<ModulationParamSection *> (_shown_page_ptr))
	{
		lo = mod_page_ptr->get_output_min ();
		hi = mod_page_ptr->get_output_max ();
		depth = round3 (mod_page_ptr->get_depth ());
	}
	else if (dynamic_cast<MacroParamSection *> (_shown_page_ptr) != nullptr)
	{
		lo = 0;
		hi = 1;
	}
	// Tab value 0.75 gives amount 0.5; with depth 0.8, g = 0.4.
	const double amount = round3 (_current_slider_ptr->getValue ()) * 2 - 1;
	const double g = depth * amount;

	const ParamDescInterface &desc = *param_it->second.desc_ptr;
	const juce::String unit = juce::String::fromUTF8 (desc.get_unit (_unit_len).c_str ());
	// The destination's present native value, read from the engine's value map.
	const double u = value_it->second->get_val ();
	const double nat_min = desc.get_nat_min ();
	const double nat_max = desc.get_nat_max ();

	juce::String low_text;
	juce::String high_text;
	const CindraveGui *frame_ptr = findParentComponentOfClass<CindraveGui> ();
	if (frame_ptr != nullptr && frame_ptr->is_note_display () &&
	    _dst_id == ParamIds::dsp_id (CindraveDesc::Param_CUTOFF))
	{
		// Ends are taken in normalised space: with n = 0.7, lo = -1, hi = 1 and g = 0.5, they are
		// 0.2 and clamp (1.2) = 1, then converted to native and named as notes.
		const double n = desc.conv_nat_to_nrm (u);
		const double a = desc.conv_nrm_to_nat (clamp (lo * g + n, 0, 1));
		const double b = desc.conv_nrm_to_nat (clamp (hi * g + n, 0, 1));
		// min and max order the ends, since a negative amount puts lo g above hi g.
		low_text = GuiSlider::make_note_name (std::min (a, b));
		high_text = GuiSlider::make_note_name (std::max (a, b));
	}
	else if (_tempo_flag)
	{
		// Offsets are scaled by nat_max and added in native units, then clamped to the native
		// range.
		const double a = clamp (nat_max * lo * g + u, nat_min, nat_max);
		const double b = clamp (nat_max * hi * g + u, nat_min, nat_max);
		auto beat_text = [this] (double t)
		{
			char txt_0[_beat_text_len + 1];
			// t * tempo / 60: 0.25 at tempo 120 gives 0.5, written as a fraction of at most 5
			// characters.
			format_fraction (txt_0, _tempo * t / 60, _beat_text_len);
			return juce::String::fromUTF8 (txt_0) + " T";
		};
		low_text = beat_text (std::min (a, b));
		high_text = beat_text (std::max (a, b));
	}
	else if (desc.get_categ () == ParamDescInterface::Categ_TIME_S)
	{
		// Times in seconds use the same native-unit offset, printed with the descriptor's own
		// format and unit.
		const double a = clamp (nat_max * lo * g + u, nat_min, nat_max);
		const double b = clamp (nat_max * hi * g + u, nat_min, nat_max);
		low_text = nat_text (desc, std::min (a, b), unit);
		high_text = nat_text (desc, std::max (a, b), unit);
	}
	else
	{
		// Every other parameter is offset in normalised space, as in the note case, and shown in
		// its native unit.
		const double n = desc.conv_nat_to_nrm (u);
		const double a = desc.conv_nrm_to_nat (clamp (lo * g + n, 0, 1));
		const double b = desc.conv_nrm_to_nat (clamp (hi * g + n, 0, 1));
		low_text = nat_text (desc, std::min (a, b), unit);
		high_text = nat_text (desc, std::max (a, b), unit);
	}
	return "[" + low_text + ", " + high_text + "]";
}

void ModulationSection::refresh_from_dsp ()
{
	GuiInterface *gui_ptr = find_bridge ();
	if (gui_ptr == nullptr)
	{
		// Without a bridge even the base refresh is skipped.
		return;
	}
	DspInterface &dsp = gui_ptr->use_dsp_interface ();
	GuiPart::refresh_from_dsp ();
	for (auto &node : _mod_page_map)
	{
		node.second->refresh_page ();
	}
	for (auto &node : _mod_tab_map)
	{
		// Setting a tab's own destination again makes it reread its value from the engine.
		node.second->set_destination (node.second->get_destination ());
	}
	for (auto &node : _macro_tab_map)
	{
		MacroSlider &tab = *node.second;
		tab.set_destination (tab.get_destination ());
		const MacroConnection *cnx_ptr = dsp.find_macro_connection (tab.get_source (), tab.get_destination ());
		// The constructor makes a page for every macro tab, so operator[] finds an existing entry;
		// with no connection the page gets a default curve.
		MacroParamSection &page = *_macro_page_map[&tab];
		page.set_curve ((cnx_ptr != nullptr) ? cnx_ptr->curve : WavePath ());
		page.update_curve_range ();
	}
	repaint ();
}

void ModulationSection::set_animation_enabled (bool flag)
{
	if (flag)
	{
		// The range label refreshes only while animation runs; macro pages are not told.
		startTimerHz (_rate_hz);
	}
	else
	{
		stopTimer ();
	}
	for (auto &node : _mod_page_map)
	{
		node.second->set_animation_enabled (flag);
	}
}

void ModulationSection::control_changed (int id, double val)
{
	if (id == ParamIds::_tempo)
	{
		// Only the tempo is subscribed to, in the constructor; it feeds the beat text.
		_tempo = val;
	}
}

void ModulationSection::paint (juce::Graphics &g)
{
	const int w = getWidth ();
	const int h = getHeight ();
	// Map design coordinates to pixels at the current size.
	auto sx = [w] (int x) { return GuiLayout::scale (w, x, _design_w); };
	auto sy = [h] (int y) { return GuiLayout::scale (h, y, _design_h); };
	const int line_y0 = sy (_tab_y);
	const int line_y1 = sy (_tab_y + _tab_h);

	auto draw_tab_head = [&] (GuiSlider &tab, int x, int icon_index, juce::Colour icon_colour, juce::Colour line_colour)
	{
		// Sets the tab's alpha too, so the current tab is fully opaque and the others dimmed.
		const float alpha = (_current_slider_ptr == &tab) ? 1.0f : _dim_alpha;
		g.setColour (icon_colour.withMultipliedAlpha (alpha));
		g.drawImageWithin (ResourceTable::get_picture (icon_index), sx (x), 0, sx (_tab_w), sy (_tab_y),
		                   juce::RectanglePlacement::centred, true);
		tab.setAlpha (alpha);
		g.setColour (line_colour.withMultipliedAlpha (alpha));
		const int tab_x = tab.getX ();
		g.fillRect (tab_x + 1, line_y0, 1, line_y1 - line_y0);
		g.fillRect (tab_x + 1 + sx (_tab_line_gap), line_y0, 1, line_y1 - line_y0);
	};

	int i = 0;
	for (auto &node : _macro_tab_map)
	{
		// Macros beyond the icon table reuse its last icon.
		const std::size_t k = std::size_t (std::min (i, ResourceIds::_nbr_macros - 1));
		const juce::Colour colour = macro_colour (node.first);
		draw_tab_head (*node.second, _tab_pitch * i + _macro_tab_x0, ResourceIds::_macro_tab_icon_arr[k], colour,
		               colour);
		++i;
	}

	const juce::Colour page_colour = find_page_colour ();
	for (juce::Label *label_ptr : { &_amount_label, &_range_label })
	{
		// Colours are set only on a change, so painting does not keep resetting them.
		if (label_ptr->findColour (juce::Label::textColourId) != page_colour)
		{
			label_ptr->setColour (juce::Label::textColourId, page_colour);
		}
	}

	int m = 0;
	for (auto &node : _mod_tab_map)
	{
		int type = 0;
		const auto page_it = _mod_page_map.find (node.second.get ());
		if (page_it != _mod_page_map.end ())
		{
			// The modulator tab's icon follows its page's waveform type, clamped to the icon
			// table; type 0 when no page is found.
			type = page_it->second->use_type_selector ().get_selected ();
		}
		type = std::max (0, std::min (type, ResourceIds::_nbr_mod_types - 1));
		draw_tab_head (*node.second, _tab_pitch * m + _mod_tab_x0, ResourceIds::_mod_type_icon_arr[std::size_t (type)],
		               juce::Colours::black, juce::Colour (_mod_tab_line_colour));
		++m;
	}

	if (_current_slider_ptr != nullptr)
	{
		g.setColour (page_colour);
		const int x0 = sx (_frame_x0);
		const int x1 = sx (_frame_x1);
		const int y0 = _current_slider_ptr->getBottom ();
		const int y1 = sy (_frame_y1);
		// The frame's top edge leaves a gap under the current tab, so the tab opens into its page.
		const int gap_x0 = _current_slider_ptr->getX () + 1;
		const int gap_x1 = _current_slider_ptr->getRight () - 1;
		// max (0, ...) keeps widths non-negative when the tab lies outside the frame.
		g.fillRect (x0, y0, std::max (0, gap_x0 - x0), 1);
		g.fillRect (gap_x1, y0, std::max (0, x1 - gap_x1), 1);
		g.fillRect (x0, y0, 1, y1 - y0);
		g.fillRect (x1, y0, 1, y1 - y0 + 1);
		g.fillRect (x0, y1, x1 - x0, 1);
		g.fillRect (x0, sy (_rule_y0), x1 - x0, 1);
		g.fillRect (x0, sy (_rule_y1), x1 - x0, 1);
		g.fillRect (sx (_header_rule_x), sy (_header_rule_y0), 1, sy (_header_rule_y1) - sy (_header_rule_y0));
	}
}

void ModulationSection::resized ()
{
	const int w = getWidth ();
	const int h = getHeight ();
	auto place = [w, h] (const juce::Rectangle<int> &rect)
	{ return GuiLayout::place (rect, _design_w, _design_h, w, h); };

	int m = 0;
	for (auto &node : _mod_tab_map)
	{
		node.second->setBounds (place ({ _tab_pitch * m + _mod_tab_x0, _tab_y, _tab_w, _tab_h }));
		node.second->setVisible (true);
		++m;
	}
	int i = 0;
	for (auto &node : _macro_tab_map)
	{
		node.second->setBounds (place ({ _tab_pitch * i + _macro_tab_x0, _tab_y, _tab_w, _tab_h }));
		node.second->setVisible (true);
		++i;
	}
	const int page_y = -(h * _page_lift_num) / _page_lift_den;
	for (auto &node : _mod_page_map)
	{
		// Each page takes the whole section size, lifted by page_y.
		node.second->setBounds (0, page_y, w, h);
	}
	for (auto &node : _macro_page_map)
	{
		node.second->setBounds (0, page_y, w, h);
	}

	// Fonts follow width: at 672 wide the scale is 2 and the amount font is 24 high.
	const float scale = float (w) / float (_design_w);
	_amount_label.setFont (Fonts::get_instance ().get_font (0).withHeight (_amount_font_height * scale));
	_range_label.setFont (Fonts::get_instance ().get_font (0).withHeight (_range_font_height * scale));
	_amount_label.setBounds (place (_amount_rect));
	_range_label.setBounds (place (_range_rect));
	_follow_toggle.setBounds (place (_follow_rect));

	// Runs after the pages have their bounds.
	GuiPart::resized ();
}

void ModulationSection::sliderValueChanged (juce::Slider *slider_ptr)
{
	if (auto *mod_tab_ptr = dynamic_cast<ModulationSlider *> (slider_ptr))
	{
		const double val = mod_tab_ptr->getValue ();
		// The tab value is turned into an amount and written for the current destination through
		// the overlay.
		_mod_overlay.set_modulation (mod_tab_ptr->get_source (), _dst_id, ModulationSlider::value_to_amount (val));
		set_amount_text (val);
	}
	else if (auto *macro_tab_ptr = dynamic_cast<MacroSlider *> (slider_ptr))
	{
		const double val = macro_tab_ptr->getValue ();
		const auto page_it = _macro_page_map.find (macro_tab_ptr);
		// A macro connection carries its page's curve, or a default one without a page.
		const WavePath curve = (page_it != _macro_page_map.end ()) ? page_it->second->get_curve () : WavePath ();
		_macro_overlay.set_macro_connection (macro_tab_ptr->get_source (), _dst_id,
		                                     ModulationSlider::value_to_amount (val), curve);
		set_amount_text (val);
	}
	else
	{
		// Only tab moves mark the patch modified here.
		GuiPart::sliderValueChanged (slider_ptr);
		return;
	}
	mark_modified ();
	repaint ();
}

void ModulationSection::labelTextChanged (juce::Label *label_ptr)
{
	if (label_ptr != &_amount_label || _current_slider_ptr == nullptr)
	{
		return;
	}
	// The leading number. Text without one, "nan" and infinities change
	// nothing: a typo must not remove the connection.
	const juce::String text = _amount_label.getText ();
	const char *const txt_0 = text.toRawUTF8 ();
	char *end_ptr = nullptr;
	// strtod reads the leading number: "25 %" gives 25, so val = (0.25 + 1) / 2 = 0.625.
	const double percent = std::strtod (txt_0, &end_ptr);
	if (end_ptr == txt_0 || ! std::isfinite (percent))
	{
		set_amount_text (_current_slider_ptr->getValue ());
		return;
	}
	const double val = (percent / 100 + 1) / 2;
	// val may fall outside 0 to 1 ("-150" gives -0.25); the label shows the clamped value,
	// "-100.00 %".
	_current_slider_ptr->setValue (val, juce::sendNotificationAsync);
	set_amount_text (clamp (val, 0, 1));
}

void ModulationSection::timerCallback ()
{
	// Nothing before the first destination, without a current tab, or outside the editor.
	if (_dst_id == -1 || _current_slider_ptr == nullptr || find_bridge () == nullptr)
	{
		return;
	}
	_range_label.setText (make_range_text (), juce::dontSendNotification);
}

void ModulationSection::slider_mouse_entered (int id)
{
	// Hover notices are ignored.
	juce::ignoreUnused (id);
}

void ModulationSection::slider_mouse_exited (int id)
{
	juce::ignoreUnused (id);
}

void ModulationSection::all_modulations_disconnected (int id)
{
	// Notices for other controls are ignored.
	if (id != _dst_id)
	{
		return;
	}
	for (auto &node : _mod_tab_map)
	{
		// dontSendNotification keeps sliderValueChanged from writing connections back.
		node.second->setValue (ModulationSlider::_reset_val, juce::dontSendNotification);
	}
	if (dynamic_cast<ModulationSlider *> (_current_slider_ptr) != nullptr)
	{
		// The amount text changes only when a modulator tab is current.
		set_amount_text (ModulationSlider::_reset_val);
	}
	// The frame resends the destination's value after its connections change.
	resend_destination_values (id);
	mark_modified ();
	repaint ();
}

void ModulationSection::modulation_disconnected (ModulationConnection *cnx_ptr, bool dst_free_flag)
{
	if (cnx_ptr == nullptr)
	{
		return;
	}
	// Tabs change only for the current destination, but the overlay and resend below run for any.
	if (cnx_ptr->dst_id == _dst_id)
	{
		if (ModulationSlider *tab_ptr = find_mod_tab (cnx_ptr->src_id))
		{
			tab_ptr->setValue (ModulationSlider::_reset_val, juce::dontSendNotification);
			if (tab_ptr == _current_slider_ptr)
			{
				set_amount_text (ModulationSlider::_reset_val);
			}
		}
	}
	// The overlay then updates its meters for the removed connection.
	_mod_overlay.modulation_disconnected (cnx_ptr, dst_free_flag);
	resend_destination_values (cnx_ptr->dst_id);
	mark_modified ();
	repaint ();
}

void ModulationSection::all_macros_disconnected (int id)
{
	if (id != _dst_id)
	{
		return;
	}
	for (auto &node : _macro_tab_map)
	{
		node.second->setValue (MacroSlider::_reset_val, juce::dontSendNotification);
	}
	// As for modulations, but for the macro tabs.
	if (dynamic_cast<MacroSlider *> (_current_slider_ptr) != nullptr)
	{
		set_amount_text (MacroSlider::_reset_val);
	}
	resend_destination_values (id);
	mark_modified ();
	repaint ();
}

void ModulationSection::macro_disconnected (MacroConnection *cnx_ptr, bool dst_free_flag)
{
	if (cnx_ptr == nullptr)
	{
		return;
	}
	// Only a connection onto the current destination resets its macro tab.
	if (cnx_ptr->dst_id == _dst_id)
	{
		if (MacroSlider *tab_ptr = find_macro_tab (cnx_ptr->src_id))
		{
			tab_ptr->setValue (MacroSlider::_reset_val, juce::dontSendNotification);
			if (tab_ptr == _current_slider_ptr)
			{
				set_amount_text (MacroSlider::_reset_val);
			}
		}
	}
	_macro_overlay.macro_disconnected (cnx_ptr, dst_free_flag);
	resend_destination_values (cnx_ptr->dst_id);
	mark_modified ();
	repaint ();
}

void ModulationSection::modulation_slider_selected (ModulationSlider *slider_ptr)
{
	if (slider_ptr == nullptr)
	{
		return;
	}
	_current_slider_ptr = slider_ptr;
	set_amount_text (slider_ptr->getValue ());
	show_page (find_mod_page (slider_ptr->get_source ()));
	// Remembered for the current destination, so set_destination reopens this page next time;
	// before the first destination this is stored under -1.
	_remembered_map[_dst_id] = slider_ptr->get_source ();
	repaint ();
}

void ModulationSection::macro_slider_selected (MacroSlider *slider_ptr)
{
	if (slider_ptr == nullptr)
	{
		return;
	}
	_current_slider_ptr = slider_ptr;
	set_amount_text (slider_ptr->getValue ());
	MacroParamSection *page_ptr = find_macro_page (slider_ptr->get_source ());
	show_page (page_ptr);
	if (page_ptr != nullptr)
	{
		// The curve range is refreshed for the newly shown macro page.
		page_ptr->update_curve_range ();
	}
	_remembered_map[_dst_id] = slider_ptr->get_source ();
	repaint ();
}

GuiInterface *ModulationSection::find_bridge () const
{
	// nullptr until the section sits inside a GuiInterface.
	return findParentComponentOfClass<GuiInterface> ();
}

void ModulationSection::mark_modified () const
{
	if (GuiInterface *gui_ptr = find_bridge ())
	{
		// Every connection change made here marks the patch as modified.
		gui_ptr->set_patch_modified (true);
	}
}

void ModulationSection::resend_destination_values (int dst_id)
{
	if (auto *frame_ptr = findParentComponentOfClass<CindraveGui> ())
	{
		frame_ptr->send_value (dst_id);
	}
}

juce::Colour ModulationSection::find_page_colour () const
{
	// Modulator pages and no page share the modulator colour.
	const auto *macro_page_ptr = dynamic_cast<const MacroParamSection *> (_shown_page_ptr);
	if (macro_page_ptr == nullptr)
	{
		return juce::Colour (_mod_colour);
	}
	// Without a remembered macro (the destination changed while the page
	// was kept), the shown macro's colour.
	const int src_id = find_remembered_source (_dst_id);
	return macro_colour (ParamIds::is_macro_source (src_id) ? src_id : macro_page_ptr->get_macro_id ());
}
