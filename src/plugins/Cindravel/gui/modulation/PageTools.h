#pragma once

#include "gui/GuiPart.h"

#include <memory>

class GuiSlider;

// What the modulator's sub-pages share: how their knobs are made, how they
// read the engine, and how their captions look.
namespace PageTools
{

// The sub-pages' design grid: the modulation section's.
constexpr int _design_w = 336;
constexpr int _design_h = 550;

constexpr float _caption_height = 15;
constexpr int _depth_caption_font = 2;
constexpr int _time_caption_font = 1;
constexpr int _period_caption_font = 4;
constexpr int _small_caption_font = 1;
constexpr int _depth_caption_lift = 10;
constexpr int _time_caption_lift = 10;
constexpr int _small_caption_lift = 5;

// The pages' viewers draw this many points.
constexpr int _viewer_nbr_points = 128;

// A rotary knob on the id, in the page's look.
std::unique_ptr<GuiSlider> make_knob (const GuiPart::ParamMap &param_map, int id);

// The depth knob, in the large modulation look.
std::unique_ptr<GuiSlider> make_depth_knob (const GuiPart::ParamMap &param_map, int id);

// The engine's current value of the id; fallback without a bridge or value.
double read_value (const GuiPart &part, int id, double fallback);

// A design rectangle placed in a page of w x h.
juce::Rectangle<int> place (const juce::Rectangle<int> &design_rect, int w, int h);

// A slider's caption, under it, in the pages' amber.
void add_caption (GuiPart &page, juce::Graphics &g, GuiSlider &slider, int font_index, int lift);

// The caption of a slider that sits in a child part (a tempo selector):
// under the child.
void add_caption_under (GuiPart &page, juce::Graphics &g, GuiSlider &slider, const juce::Component &holder,
                        int font_index, int lift);

} // namespace PageTools
