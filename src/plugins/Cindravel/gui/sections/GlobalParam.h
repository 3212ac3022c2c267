#pragma once

#include "gui/GuiPart.h"

#include <array>
#include <memory>

class GuiSlider;
class VuMeter;

// The panel at the top of the left column: the bars of the input and output
// gains and of the event generator's sensitivity and density, and the level
// meters of both channels' input and output. Its bars never become the
// editor's selected control.
class GlobalParam : public GuiPart
{
public:
	static constexpr int _design_w = 336;
	static constexpr int _design_h = 247;

	enum Meter
	{
		Meter_IN_0 = 0,
		Meter_IN_1,
		Meter_OUT_0,
		Meter_OUT_1,

		Meter_NBR_ELT
	};

	explicit GlobalParam (const ParamMap &param_map);
	~GlobalParam () override;

	GuiSlider &use_gain_in () const noexcept { return *_gain_in_uptr; }
	GuiSlider &use_density () const noexcept { return *_density_uptr; }
	GuiSlider &use_sensitivity () const noexcept { return *_sensitivity_uptr; }
	GuiSlider &use_gain_out () const noexcept { return *_gain_out_uptr; }
	VuMeter &use_meter (Meter meter) const noexcept { return *_meter_arr[std::size_t (meter)]; }
	juce::ImageButton &use_help_button () noexcept { return _help_button; }

	// GuiPart
	void paint_background (juce::Graphics &g) override;
	void resized () override;
	void buttonClicked (juce::Button *button_ptr) override;

private:
	std::array<std::unique_ptr<VuMeter>, Meter_NBR_ELT> _meter_arr;
	std::unique_ptr<GuiSlider> _gain_in_uptr;
	std::unique_ptr<GuiSlider> _density_uptr;
	std::unique_ptr<GuiSlider> _sensitivity_uptr;
	std::unique_ptr<GuiSlider> _gain_out_uptr;
	juce::ImageButton _help_button;
};
