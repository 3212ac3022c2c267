/*
 * Builds a page holding one control of each kind, draws it at twice its size into gui_controls.png
 * for a look by eye, and checks the label count and a few pixels. The page's constructor styles
 * each child and registers it through the GuiPart add calls, resized places them, and
 * paint_background adds three slider labels. The test adds the page to the frame, sets the tempo
 * and the period slider's value, then sets the bounds and takes the snapshot.
 */
#include "GuiFixture.h"

#include "gui/GuiPart.h"
#include "gui/controls/ComboSelector.h"
#include "gui/controls/GuiButton.h"
#include "gui/controls/GuiSlider.h"
#include "gui/controls/TempoSelector.h"
#include "gui/controls/TempoSlider.h"
#include "gui/controls/TempoSwitch.h"
#include "gui/frame/CindraveGui.h"
#include "gui/resources/ResourceIds.h"
#include "gui/resources/ResourceTable.h"

#include "engine/desc/CindraveDesc.h"
#include "engine/desc/LfoModuleDesc.h"
#include "engine/desc/ParamIds.h"

namespace
{

// A page with one control of each kind, labelled as a section labels them.
class SheetPage : public GuiPart
{
public:
	// The period selector takes both the LFO period id and the time-switch id built from that same
	// id.
	explicit SheetPage (const ParamMap &pm)
	: GuiPart (pm, "Controls sheet")
	, _cutoff (pm, ParamIds::dsp_id (CindraveDesc::Param_CUTOFF))
	, _gain (pm, ParamIds::mod_id (0, LfoModuleDesc::Param_LFO_GAIN))
	, _routing (pm, ParamIds::dsp_id (CindraveDesc::Param_ROUTING))
	, _waveform (pm, ParamIds::mod_id (0, LfoModuleDesc::Param_WAVEFORM), true)
	, _period (pm, ParamIds::mod_id (0, LfoModuleDesc::Param_PERIOD_S),
	           ParamIds::time_switch_id (ParamIds::mod_id (0, LfoModuleDesc::Param_PERIOD_S)), false)
	, _tempo_switch (pm, 1)
	{
		_cutoff.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
		_gain.setSliderStyle (juce::Slider::LinearVertical);
		// The on picture is passed before the off picture.
		_routing.set_images (ResourceTable::get_picture (ResourceIds::_routing_on),
		                     ResourceTable::get_picture (ResourceIds::_routing_off));
		_waveform.setColour (ComboSelector::backgroundColourId, juce::Colours::transparentWhite);
		_waveform.setColour (ComboSelector::textColourId, juce::Colour (0xffa4811e));
		_waveform.setColour (ComboSelector::arrowColourId, juce::Colour (0xffa4811e));
		// Sliders and the button go through their own add calls, while the selector, the tempo
		// selector and the switch are added as plain parts.
		add_slider (_cutoff, true);
		add_slider (_gain, true);
		add_button (_routing, true);
		add_part (_waveform, true);
		add_part (_period, true);
		add_part (_tempo_switch, true);
	}

	void resized () override
	{
		// The test samples the routing and switch centres from these rectangles, doubled for the
		// 2x snapshot, so moving a control here moves those expectations too.
		_cutoff.setBounds (20, 20, 80, 80);
		_gain.setBounds (130, 20, 30, 90);
		_routing.setBounds (190, 30, 51, 41);
		_waveform.setBounds (20, 140, 120, 22);
		_period.setBounds (180, 120, 80, 80);
		_tempo_switch.setBounds (280, 40, 32, 27);
		GuiPart::resized ();
	}

	void paint_background (juce::Graphics &g) override
	{
		const juce::Colour text (0xffe6e6e6);
		// These three calls make the three labels the test counts. The period's label hangs on the
		// tempo selector's inner slider, and { 180, 200 } matches that selector's left edge and
		// its bottom (120 + 80).
		add_slider_label (g, _cutoff, 0, text, {}, 14.0f, 6, false);
		add_slider_label (g, _gain, -6, text, {}, 12.0f, 0, true);
		add_slider_label (g, _period.use_tempo_slider (), 0, text, { 180, 200 }, 14.0f, 6, false);
	}

	void paint (juce::Graphics &g) override
	{
		// The test compares against this fill colour to tell that a picture was drawn over it.
		g.fillAll (juce::Colour (0xff1c1e22));
		paint_border (g);
	}

	GuiSlider _cutoff;
	GuiSlider _gain;
	GuiButton _routing;
	ComboSelector _waveform;
	TempoSelector _period;
	TempoSwitch _tempo_switch;
};

using ControlsSheetTest = GuiFixture;

} // namespace

// Renders the controls for a look by eye (gui_controls.png in the build
// folder) and checks that the pictures and texts land where they belong.
TEST_F (ControlsSheetTest, TheControlsDrawTheirPicturesAndLabels)
{
	SheetPage page (param_map ());
	frame ().add_part (page, true);
	// Sets a known tempo of 120 through the frame before anything is drawn.
	frame ().notify_control_changed (ParamIds::_tempo, 120);
	page._period.use_tempo_slider ().setValue (1.0, juce::dontSendNotification);
	// Bounds come last, so resized runs once every control exists and the value is already set.
	page.setBounds (0, 0, 336, 230);

	// Scale 2.0 doubles every coordinate, which is why the pixel lookups below use 2 * (...).
	const juce::Image img = page.createComponentSnapshot (page.getLocalBounds (), true, 2.0f);
	juce::File png (juce::String (CINDRAVEL_BINARY_DIR) + "/gui_controls.png");
	// JUCE's FileOutputStream appends to an existing file, so the old picture is deleted first.
	png.deleteFile ();
	juce::FileOutputStream out (png);
	ASSERT_TRUE (out.openedOk ());
	juce::PNGImageFormat ().writeImageToStream (img, out);

	EXPECT_EQ (page.get_nbr_labels (), 3);
	// The routing picture fills its button, the tempo pictures the switch.
	const juce::Colour routing_centre = img.getPixelAt (2 * (190 + 25), 2 * (30 + 20));
	EXPECT_EQ (routing_centre.getAlpha (), 255);
	EXPECT_NE (routing_centre, juce::Colour (0xff1c1e22));
	// The switch centre is (280 + 16, 40 + 13), half of 32 × 27 rounded down, which gives pixel
	// (592, 106).
	const juce::Colour switch_centre = img.getPixelAt (2 * (280 + 16), 2 * (40 + 13));
	EXPECT_NE (switch_centre, juce::Colour (0xff1c1e22));
	frame ().removeChildComponent (&page);
}
