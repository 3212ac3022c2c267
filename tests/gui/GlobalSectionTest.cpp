// The global panel's typed entry: note names for the cutoff, beats for a
// tempo-synced time, the description's reading otherwise.

#include "GuiFixture.h"
#include "gui/GuiTestIds.h"

#include "gui/controls/GuiSlider.h"
#include "gui/frame/CindraveGui.h"
#include "gui/sections/DSPSection.h"
#include "gui/sections/GlobalSection.h"

#include "engine/desc/CindraveDesc.h"
#include "engine/desc/LfoModuleDesc.h"
#include "engine/desc/ParamIds.h"
#include "engine/param/ParamDescInterface.h"
#include "engine/param/ParamText.h"

#include <optional>
#include <string>
#include <vector>

namespace
{

// Fixture that drives the frame's global section through its value label. commit returns the
// single host call recorded for one typed text, or nothing if no call was made.
class GlobalSectionTest : public GuiFixture
{
protected:
	GlobalSection &panel () const { return frame ().use_global_section (); }

	// Commits the text as the user would and returns what was sent, if
	// anything.
	std::optional<RecordingDsp::HostCall> commit (const juce::String &text)
	{
		// Clears first, so only the call made by this text is seen. clear_records also drops what
		// waits in the parameter queue.
		_dsp_uptr->clear_records ();
		// sendNotificationSync runs the label's listener before setText returns, so the call list
		// is complete when it is read below.
		panel ().use_value_label ().setText (text, juce::sendNotificationSync);
		if (_dsp_uptr->_host_call_list.empty ())
		{
			return std::nullopt;
		}
		// More than one call for one commit fails the test, but the first call is still returned.
		EXPECT_EQ (_dsp_uptr->_host_call_list.size (), 1u) << text;
		return _dsp_uptr->_host_call_list.front ();
	}

	// at throws std::out_of_range for an id with no entry in the map.
	const ParamDescInterface &desc (int id) const { return *param_map ().at (id).desc_ptr; }
};

} // namespace

TEST_F (GlobalSectionTest, NotesAreReadForTheCutoffWhileNotesAreShown)
{
	frame ().set_note_display (true);
	// Precondition: the cutoff is the slider shown. Note names are read only for it.
	ASSERT_EQ (panel ().get_shown_slider ()->get_param_id (), _cutoff);
	// Note numbers take A5 as 69 at 440 Hz, 12 per octave from C0. So c#4 is 4*12+1 = 49, about
	// 138.59 Hz. B11 is 143, which is clamped. A12 and texts with no octave or no letter send
	// nothing.
	const std::vector<std::pair<const char *, std::optional<double>>> case_list = {
		{ "A5", 440.0 },
		{ "c#4", 440.0 * std::pow (2.0, (49.0 - 69.0) / 12.0) },
		{ "C0", 40.0 },     // 8.18 Hz, raised to the range
		{ "B11", 10240.0 }, // 31609 Hz, lowered to the range
		{ "A12", std::nullopt },
		{ "A", std::nullopt },
		{ "5", std::nullopt },
		{ "", std::nullopt },
		{ "Hz 440", std::nullopt },
	};
	for (const auto &[text, expected] : case_list)
	{
		const auto sent = commit (text);
		ASSERT_EQ (sent.has_value (), expected.has_value ()) << text;
		if (expected)
		{
			EXPECT_EQ (sent->id, _cutoff) << text;
			// The bridge carries the value as a float, so the expected value is rounded the same
			// way.
			EXPECT_EQ (sent->val, double (float (*expected))) << text;
			EXPECT_EQ (sent->road, Road::HOST) << text;
			// Setting the knob selects it again, which shows its own text.
			GuiSlider &cutoff = frame ().use_dsp_section ().use_cutoff ();
			// After the commit the knob holds the sent value, and the label shows the knob's own
			// text rather than the typed note.
			EXPECT_EQ (cutoff.getValue (), sent->val) << text;
			EXPECT_EQ (panel ().use_value_label ().getText (), cutoff.getTextFromValue (sent->val)) << text;
		}
	}
	// 440 * 2^((49-69)/12) = 440 * 2^(-20/12) ≈ 138.59.
	EXPECT_NEAR (commit ("c#4")->val, 138.59, 0.005);
}

TEST_F (GlobalSectionTest, OtherParametersReadPlainlyWhileNotesAreShown)
{
	GuiSlider &reso = frame ().use_dsp_section ().use_reso ();
	// Reso is selected before notes are turned on, so the note reading must leave a non-cutoff
	// control alone.
	reso.select ();
	frame ().set_note_display (true);
	const auto sent = commit ("0.25");
	ASSERT_TRUE (sent);
	EXPECT_EQ (sent->id, _reso);
	double expected = 0;
	// The expected value comes from the descriptor's own conversion, so the check holds whatever
	// the control's scale.
	desc (_reso).conv_str_to_nat (expected, "0.25");
	EXPECT_EQ (sent->val, expected);
}

TEST_F (GlobalSectionTest, APlainTextAboveTheRangeSendsTheMaximum)
{
	const ParamDescInterface &cutoff = desc (_cutoff);
	// Plain numbers are clamped to the range rather than refused.
	const auto sent = commit ("999999");
	ASSERT_TRUE (sent);
	EXPECT_EQ (sent->val, cutoff.get_nat_max ());
	// The label reads as the maximum's text, a space, then the unit.
	char txt_0[125];
	cutoff.conv_nat_to_str (txt_0, cutoff.get_nat_max (), 125);
	EXPECT_EQ (panel ().use_value_label ().getText (),
	           juce::String (txt_0) + " " + juce::String (cutoff.get_unit (124)));
}

// "abc" in the band count once gave the minimum, one band. Text that does
// not read as a value of the control, whole number, item or plain number,
// sends nothing, and the label shows the control's value again.
TEST_F (GlobalSectionTest, TextThatIsNoValueOfTheControlSendsNothing)
{
	GuiSlider &band_count = frame ().use_dsp_section ().use_band_count ();
	// A standalone waveform slider, set to item 2 without notifying, so "before" is not the
	// minimum an unreadable text could fall back to.
	GuiSlider waveform (param_map (), _waveform);
	waveform.setValue (2, juce::dontSendNotification);
	for (GuiSlider *slider_ptr : { &band_count, &frame ().use_dsp_section ().use_reso (), &waveform })
	{
		GuiSlider &slider = *slider_ptr;
		panel ().show_slider (&slider, false);
		const double before = slider.getValue ();
		// "nan" checks that a text read as a floating not-a-number still sends nothing.
		for (const char *text_0 : { "abc", "", "Hz", "nan" })
		{
			SCOPED_TRACE (std::to_string (slider.get_param_id ()) + " " + text_0);
			EXPECT_FALSE (commit (text_0));
			EXPECT_EQ (slider.getValue (), before);
			EXPECT_EQ (panel ().use_value_label ().getText (), slider.getTextFromValue (before));
		}
	}
	panel ().show_slider (&band_count, false);
	// A whole number in range is still accepted after the refusals above.
	const auto sent = commit ("5");
	ASSERT_TRUE (sent);
	EXPECT_EQ (sent->val, 5);
	panel ().show_slider (nullptr, false);
}

TEST_F (GlobalSectionTest, BeatsAreReadAtTheTempoTheEditorWasLastTold)
{
	GuiSlider period (param_map (), _lfo_period);
	// Showing the period with true puts the panel in tempo mode, with the default tempo of 120.
	panel ().show_slider (&period, true);
	ASSERT_TRUE (panel ().is_tempo_mode ());
	EXPECT_EQ (panel ().get_tempo (), 120);

	auto sent = commit ("1/4");
	ASSERT_TRUE (sent);
	EXPECT_EQ (sent->id, _lfo_period);
	// At 120 beats a minute, 1/4 beat is 0.25 * 60 / 120 = 0.125 s.
	EXPECT_DOUBLE_EQ (sent->val, 0.125);
	char txt_0[6];
	format_fraction (txt_0, 0.25, 5);
	EXPECT_EQ (panel ().use_value_label ().getText (), juce::String (txt_0) + " beat");

	// The tempo arrives as a posted notice, so the messages are pumped before the panel knows it.
	_window_uptr->notify_control_changed (ParamIds::_tempo, 90);
	pump_messages ();
	EXPECT_EQ (panel ().get_tempo (), 90);
	sent = commit ("1/4");
	ASSERT_TRUE (sent);
	// At 90, 1/4 beat is 0.25 * 60 / 90 ≈ 0.1667 s.
	EXPECT_DOUBLE_EQ (sent->val, 0.25 * 60 / 90);

	// Unreadable beats, and no tempo to read them with, send nothing.
	EXPECT_FALSE (commit ("quarter"));
	EXPECT_FALSE (commit ("-1"));
	// At tempo 0 beats cannot be turned into a time, so nothing is sent.
	_window_uptr->notify_control_changed (ParamIds::_tempo, 0);
	pump_messages ();
	EXPECT_FALSE (commit ("1/4"));
	// period is local, so the panel lets go of it before the slider is destroyed.
	panel ().show_slider (nullptr, false);
}

TEST_F (GlobalSectionTest, OnlyTheValueLabelsCommitsCount)
{
	_dsp_uptr->clear_records ();
	panel ().use_name_label ().setText ("A5", juce::sendNotificationSync);
	// labelTextChanged is called directly with the name label as source, to check that the panel
	// ignores it.
	panel ().labelTextChanged (&panel ().use_name_label ());
	EXPECT_TRUE (_dsp_uptr->_host_call_list.empty ());
	EXPECT_TRUE (panel ().use_value_label ().isEditableOnSingleClick ());
	EXPECT_TRUE (panel ().use_value_label ().isEditableOnDoubleClick ());
	// Losing focus discards the edit, so only a confirmed entry commits.
	EXPECT_TRUE (panel ().use_value_label ().doesLossOfFocusDiscardChanges ());
	EXPECT_FALSE (panel ().use_name_label ().isEditable ());
}
