#include "DisplayRig.h"
#include "GuiFixture.h"
#include "gui/GuiTestIds.h"

#include "gui/GuiPart.h"
#include "gui/displays/AdsrViewer.h"
#include "gui/displays/EnvFollowerViewer.h"
#include "gui/displays/Oscilloscope.h"
#include "gui/displays/VuMeter.h"
#include "gui/displays/WaveViewer.h"
#include "gui/frame/CindraveGui.h"
#include "gui/resources/SharedColours.h"

#include "engine/desc/CindraveDesc.h"
#include "engine/desc/LfoModuleDesc.h"
#include "engine/desc/ParamIds.h"
#include "engine/graph/Value.h"
#include "engine/param/ParamDescInterface.h"

#include <array>
#include <cmath>
#include <memory>

namespace
{

// Stands in for the panels that hold the displays, wired as they wire them:
// the global panel passes the animation switch to its scope, the LFO page to
// its wave viewer, the ADSR and follower pages keep theirs running whatever
// the switch says, and the parameters panel adopts its meters and passes
// nothing on to them.
class DisplayPanel : public GuiPart
{
public:
	DisplayPanel (const ParamMap &param_map, const ValueMap &value_map)
	: GuiPart (param_map, "Displays")
	, _scope (param_map, value_map)
	, _wave (param_map, ParamIds::mod_source_id (0), 128)
	, _adsr (param_map, ParamIds::mod_source_id (1), 128)
	, _follower (param_map, ParamIds::mod_source_id (2), 128)
	{
		addAndMakeVisible (_scope);
		for (int k = 0; k < 4; ++k)
		{
			const int dir = k / 2;
			const int chn = k % 2;
			_meter_arr[k] = std::make_unique<VuMeter> (
			    param_map, dir, chn, 0, 9, 1, juce::Colour (SharedColours::_meter_level),
			    juce::Colour (SharedColours::_meter_level), juce::Colour (SharedColours::_meter_peak),
			    juce::Colour (SharedColours::_meter_off), 0.9f);
			add_part (*_meter_arr[k], true);
		}
		add_part (_wave, true);
		add_part (_adsr, true);
		add_part (_follower, true);
	}

	void set_animation_enabled (bool flag) override
	{
		_scope.set_running (flag);
		_wave.set_running (flag);
		_adsr.set_running (true);
		_follower.set_running (true);
		GuiPart::set_animation_enabled (flag);
	}

	void resized () override
	{
		_scope.setBounds (20, 20, 275, 103);
		const int x_arr[4] = { 316, 322, 346, 352 };
		for (int k = 0; k < 4; ++k)
		{
			_meter_arr[k]->set_meter_bounds ({ x_arr[k], 40, 5, 62 });
		}
		_wave.setBounds (20, 140, 163, 63);
		_adsr.setBounds (196, 140, 157, 60);
		_follower.setBounds (366, 140, 157, 60);
	}

	void paint (juce::Graphics &g) override
	{
		g.setGradientFill (juce::ColourGradient (juce::Colour (0xff1c1e22), 0, 0, juce::Colour (0xff25282d), 0,
		                                         float (getHeight ()), false));
		g.fillAll ();
		paint_border (g);
	}

	void tick ()
	{
		_scope.timerCallback ();
		for (auto &meter_uptr : _meter_arr)
		{
			meter_uptr->timerCallback ();
		}
		_wave.timerCallback ();
		_adsr.timerCallback ();
		_follower.timerCallback ();
	}

	Oscilloscope _scope;
	std::array<std::unique_ptr<VuMeter>, 4> _meter_arr;
	WaveViewer _wave;
	AdsrViewer _adsr;
	EnvFollowerViewer _follower;
};

class DisplaysSheetTest : public GuiFixture
{
protected:
	DisplaysSheetTest ()
	: _panel (param_map (), _dsp_uptr->use_value_map ())
	{
		frame ().add_part (_panel, true);
		_panel.setBounds (0, 0, 540, 220);
	}

	~DisplaysSheetTest () override
	{
		_panel.set_animation_enabled (false);
		frame ().removeChildComponent (&_panel);
	}

	DisplayPanel _panel;
};

int count_amber (const juce::Image &img, juce::Rectangle<int> area)
{
	int nbr = 0;
	for (int y = area.getY (); y < area.getBottom (); ++y)
	{
		for (int x = area.getX (); x < area.getRight (); ++x)
		{
			const juce::Colour c = img.getPixelAt (x, y);
			nbr += (c.getRed () > 150 && c.getGreen () > 110 && c.getBlue () < 110) ? 1 : 0;
		}
	}
	return nbr;
}

} // namespace

// The editor's animation switch, passed down the section tree, stops and
// restarts the scope and the LFO viewer; the meters keep running, and so do
// the envelope viewers, whose pages keep them going.
TEST_F (DisplaysSheetTest, AnimationSwitchStopsTheScopeAndWaveViewerButNotTheMeters)
{
	auto running = [this]
	{
		std::vector<bool> flag_list = { _panel._scope.isTimerRunning (), _panel._wave.isTimerRunning (),
			                            _panel._adsr.isTimerRunning (), _panel._follower.isTimerRunning () };
		for (auto &meter_uptr : _panel._meter_arr)
		{
			flag_list.push_back (meter_uptr->isTimerRunning ());
		}
		return flag_list;
	};
	const std::vector<bool> all_on (8, true);
	std::vector<bool> off = all_on;
	off[0] = false;
	off[1] = false;

	frame ().set_animation_enabled (true);
	EXPECT_EQ (running (), all_on);
	EXPECT_TRUE (_panel._wave.is_running ());
	frame ().set_animation_enabled (false);
	EXPECT_EQ (running (), off);
	EXPECT_FALSE (_panel._wave.is_running ());
	frame ().set_animation_enabled (true);
	EXPECT_EQ (running (), all_on);
	EXPECT_TRUE (_panel._wave.is_running ());
}

// Every display with a live engine behind it, rendered for a look by eye
// (gui_displays.png in the build folder): a sine modulating the cutoff on
// the scope, two input and two output levels on the meters, and the three
// viewers with their markers.
TEST_F (DisplaysSheetTest, DisplaysDrawTheLiveEngine)
{
	DisplayRig rig (*_dsp_uptr);
	DspInterface &dsp = *_dsp_uptr;
	dsp.set_param_from_gui (ParamIds::mod_id (0, LfoModuleDesc::Param_PERIOD_S), 2.3);
	dsp.set_param_from_gui (ParamIds::mod_id (0, LfoModuleDesc::Param_WAVEFORM), LfoModuleDesc::Waveform_SINE);
	dsp.set_param_from_gui (ParamIds::mod_id (1, LfoModuleDesc::Param_WAVEFORM), LfoModuleDesc::Waveform_ADSR);
	dsp.set_param_from_gui (ParamIds::mod_id (2, LfoModuleDesc::Param_WAVEFORM), LfoModuleDesc::Waveform_ENV_FOLLOWER);
	dsp.set_param_from_gui (ParamIds::mod_id (2, LfoModuleDesc::Param_PERIOD_S), 0.7);
	dsp.set_modulation_connection (ParamIds::mod_source_id (0), _cutoff, 0.35);
	cr::Value &cutoff = *dsp.use_value_map ().at (_cutoff);
	cutoff.set_val (param_map ().at (_cutoff).desc_ptr->conv_nrm_to_nat (0.5));

	_panel._scope.set_param (_cutoff);
	_panel._wave.update_curve (LfoModuleDesc::Waveform_SINE, 1, 0, 0.5, 0, false, false, 0, 0, 0, 0);
	_panel._adsr.update_curve (1, 0.01f, 0.1f, 1, 0.5f, 0.25f);
	_panel._follower.update_curve (1, 0.01f, 0.01f, 0.01f);
	frame ().set_animation_enabled (true);

	// Silence, then a tone whose onset starts the envelope, a little louder
	// on the left.
	const int onset_tick = Oscilloscope::_history_len - 20;
	for (int k = 0; k < Oscilloscope::_history_len; ++k)
	{
		rig.render (DisplayRig::_tick_len,
		            [onset_tick] (int pos)
		            {
			            if (pos < onset_tick * DisplayRig::_tick_len)
			            {
				            return 0.0f;
			            }
			            return 0.7f * float (std::sin (2 * juce::MathConstants<double>::pi * 220 * pos / 48000.0));
		            });
		_panel.tick ();
	}

	const juce::Image shot = _panel.createComponentSnapshot (_panel.getLocalBounds (), true, 2.0f);
	write_png (shot, "gui_displays.png");

	// The trace, the curves and the lit meters are there in amber.
	EXPECT_GT (count_amber (shot, { 40, 40, 550, 206 }), 1500);
	EXPECT_GT (count_amber (shot, { 40, 280, 326, 126 }), 300);
	EXPECT_GT (count_amber (shot, { 392, 280, 314, 120 }), 300);
	EXPECT_GT (count_amber (shot, { 732, 280, 314, 120 }), 300);
	for (auto &meter_uptr : _panel._meter_arr)
	{
		EXPECT_GT (meter_uptr->get_shown_level (), 0.2f) << meter_uptr->getName ();
	}
	EXPECT_TRUE (_panel._wave.is_running ());
	EXPECT_GE (_panel._wave.use_reader ().get_marker (), 0);
}
