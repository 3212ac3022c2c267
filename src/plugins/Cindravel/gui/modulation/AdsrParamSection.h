#pragma once

#include "gui/modulation/EnvelopePage.h"

class AdsrViewer;

// The ADSR page of a modulator: depth, attack, decay, sustain time and
// level, release, one switch that puts all four times on the tempo, and the
// envelope's picture.
class AdsrParamSection : public EnvelopePage
{
public:
	enum Time
	{
		Time_ATTACK = 0,
		Time_DECAY,
		Time_SUSTAIN,
		Time_RELEASE,

		Time_NBR_ELT
	};

	AdsrParamSection (const ParamMap &param_map, int base_id);

	AdsrViewer &use_viewer () const noexcept;
	TempoSelector &use_time (Time time) const { return use_time_at (time); }
	GuiSlider &use_sustain_level () const noexcept { return *_sustain_level_uptr; }

	// ModulationParam
	void refresh_viewer () override;

protected:
	// EnvelopePage
	void place_own_controls (int w, int h) override;
	void paint_own_captions (juce::Graphics &g) override;

private:
	std::unique_ptr<GuiSlider> _sustain_level_uptr;
};
