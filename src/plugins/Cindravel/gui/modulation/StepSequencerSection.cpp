/*
 * Builds a step-sequencer editor part. It creates the grid, a count slider with plus and minus
 * buttons, and one unshown slider for each step the count can reach, then gives the grid raw
 * pointers to the count slider and the steps. A change of the count hands the count slider to the
 * grid again. An engine refresh rebuilds the grid's cached picture before the base refresh.
 * Enabling animation runs the grid's playhead. The destructor releases the shared look and then
 * the grid before the sliders it points to.
 */
#include "gui/modulation/StepSequencerSection.h"

#include "gui/GuiLayout.h"
#include "gui/controls/GuiSlider.h"
#include "gui/modulation/GraphicalStepSequencer.h"
#include "gui/resources/GuiShared.h"

#include "engine/desc/LfoModuleDesc.h"
#include "engine/desc/ParamIds.h"
#include "engine/param/ParamDescInterface.h"

#include <algorithm>
#include <cmath>

namespace
{

// Design coordinates in the 196 x 63 grid. The count box sits at the top left, and the grid starts
// at x 40 and is 156 wide, so it ends at the right edge, 196.
const juce::Rectangle<int> _count_rect{ 0, 0, 30, 30 };
constexpr int _grid_x = 40;
constexpr int _grid_w = 156;

} // namespace

StepSequencerSection::StepSequencerSection (const ParamMap &param_map, int base_id)
: GuiPart (param_map, "Step Seuencer " + juce::String (base_id))
, _base_id (base_id)
{
	_grid_uptr = std::make_unique<GraphicalStepSequencer> (param_map, base_id);
	add_part (*_grid_uptr, true);

	const int count_id = ParamIds::mod_entry_id (base_id, LfoModuleDesc::Param_NBR_STEPS);
	_count_slider_uptr = std::make_unique<GuiSlider> (param_map, count_id);
	GuiSlider &count = *_count_slider_uptr;
	add_slider (count, true);
	// count_max stays 0 when the count has no description, and then no step sliders are made.
	double count_max = 0;
	const auto it = param_map.find (count_id);
	if (it != param_map.end () && it->second.desc_ptr != nullptr)
	{
		const ParamDescInterface &desc = *it->second.desc_ptr;
		const double count_min = desc.get_nat_min ();
		// The maximum is raised to at least the minimum so setRange always gets a valid range. A
		// description of 4 to 2 becomes 4 to 4.
		count_max = std::max (desc.get_nat_max (), count_min);
		count.setRange (count_min, count_max, 1);
	}
	count.setSliderStyle (juce::Slider::IncDecButtons);
	count.setLookAndFeel (get_modulation_look_and_feel ());
	count.setIncDecButtonsMode (juce::Slider::incDecButtonsDraggable_Horizontal);
	add_control_listener (*this, count_id);

	// One slider for every step the count can reach; they are never seen
	// (no bounds), only drawn on by the grid.
	const int nbr_sliders = std::isfinite (count_max) ? int (count_max) : 0;
	// One slider per reachable count value, taken from the whole-number part of count_max. An
	// infinite or NaN maximum makes no step sliders.
	for (int i = 0; i < nbr_sliders; ++i)
	{
		// Step ids are contiguous from Param_STEP_BEG, so slider i drives step i.
		const int step_id = ParamIds::mod_entry_id (base_id, LfoModuleDesc::Param_STEP_BEG + i);
		_step_list.push_back (std::make_unique<GuiSlider> (param_map, step_id));
		add_slider (*_step_list.back (), true);
	}

	// The grid gets non-owning pointers. _step_list keeps ownership and must outlive the grid.
	GraphicalStepSequencer::StepList slider_list;
	for (const auto &slider_uptr : _step_list)
	{
		slider_list.push_back (slider_uptr.get ());
	}
	_grid_uptr->set_step_sliders (slider_list);
	_grid_uptr->set_step_count_slider (&count);
}

StepSequencerSection::~StepSequencerSection ()
{
	// The shared modulation look is dropped before the GuiShared holder can go.
	_count_slider_uptr->setLookAndFeel (nullptr);
	// The grid is released first because it holds raw pointers to the count and step sliders.
	_grid_uptr.reset ();
	_count_slider_uptr.reset ();
	_step_list.clear ();
}

double StepSequencerSection::get_min_step_value () const
{
	// Starts at 1 so that, with no step sliders, the minimum is 1. get_max_step_value starts at 0
	// in the same way.
	double val = 1;
	for (const auto &slider_uptr : _step_list)
	{
		val = std::min (val, slider_uptr->getValue ());
	}
	return val;
}

double StepSequencerSection::get_max_step_value () const
{
	double val = 0;
	for (const auto &slider_uptr : _step_list)
	{
		val = std::max (val, slider_uptr->getValue ());
	}
	return val;
}

void StepSequencerSection::control_changed (int id, double val)
{
	juce::ignoreUnused (val);
	// Only the count matters here, and the grid reads the new count back from the slider itself.
	if (id == _count_slider_uptr->get_param_id ())
	{
		_grid_uptr->set_step_count_slider (_count_slider_uptr.get ());
	}
}

void StepSequencerSection::set_animation_enabled (bool flag)
{
	GuiPart::set_animation_enabled (flag);
	// The grid's playhead runs exactly when this part's animation is enabled.
	_grid_uptr->set_playhead_running (flag);
}

void StepSequencerSection::refresh_from_dsp ()
{
	// The grid's cached picture is rebuilt before the base refresh, so the rebuilt cache reflects
	// the new step values.
	_grid_uptr->repaint_cache ();
	GuiPart::refresh_from_dsp ();
}

void StepSequencerSection::paint_background (juce::Graphics &g)
{
	// No labels here, and the grid's own pass is the picture it caches.
	juce::ignoreUnused (g);
}

void StepSequencerSection::resized ()
{
	const int w = getWidth ();
	const int h = getHeight ();
	GuiSlider &count = *_count_slider_uptr;
	count.setBounds (GuiLayout::place (_count_rect, _design_w, _design_h, w, h));
	// Must follow setBounds, since the text box is sized from the count's new bounds: a 30 x 30
	// count gets a 30 x 15 box above its buttons.
	count.setTextBoxStyle (juce::Slider::TextBoxAbove, true, count.getWidth (), count.getHeight () / 2);
	// The grid's x position and width are scaled from the design width, and it takes the full
	// height.
	_grid_uptr->setBounds (GuiLayout::scale (w, _grid_x, _design_w), 0, GuiLayout::scale (w, _grid_w, _design_w), h);
	GuiPart::resized ();
}
