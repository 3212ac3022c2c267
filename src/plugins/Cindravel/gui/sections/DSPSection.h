#pragma once

#include "gui/GuiPart.h"

#include <memory>

class GuiButton;
class GuiSlider;

// The filter section of the middle column: the filter's seven knobs and the
// switch of its distortion routing. Its knobs become the editor's selected
// control when they are clicked or moved.
class DSPSection : public GuiPart
{
public:
	static constexpr int _design_w = 255;
	static constexpr int _design_h = 550;

	explicit DSPSection (const ParamMap &param_map);
	~DSPSection () override;

	GuiSlider &use_cutoff () const noexcept { return *_cutoff_uptr; }
	GuiSlider &use_reso () const noexcept { return *_reso_uptr; }
	GuiSlider &use_disto () const noexcept { return *_disto_uptr; }
	GuiSlider &use_tone () const noexcept { return *_tone_uptr; }
	GuiSlider &use_band_count () const noexcept { return *_band_count_uptr; }
	GuiSlider &use_band_width () const noexcept { return *_band_width_uptr; }
	GuiSlider &use_band_delay () const noexcept { return *_band_delay_uptr; }
	GuiButton &use_routing () const noexcept { return *_routing_uptr; }

	// GuiPart
	void paint_background (juce::Graphics &g) override;
	void resized () override;

private:
	std::unique_ptr<GuiSlider> _cutoff_uptr;
	std::unique_ptr<GuiSlider> _reso_uptr;
	std::unique_ptr<GuiSlider> _disto_uptr;
	std::unique_ptr<GuiSlider> _tone_uptr;
	std::unique_ptr<GuiSlider> _band_count_uptr;
	std::unique_ptr<GuiSlider> _band_width_uptr;
	std::unique_ptr<GuiSlider> _band_delay_uptr;
	std::unique_ptr<GuiButton> _routing_uptr;
};
