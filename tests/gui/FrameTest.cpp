// The editor frame: what it builds and in which stacking order, the
// selection, the animation switch, the settings menu and the links.

#include "GuiFixture.h"
#include "ReadOnlyFolder.h"
#include "WebSeams.h"
#include "gui/GuiTestIds.h"
#include "host/HeldInstallLock.h"
#include "host/TempRoots.h"

#include "gui/browser/DeleteSection.h"
#include "gui/browser/PatchBrowser.h"
#include "gui/browser/PatchSelector.h"
#include "gui/browser/SaveSection.h"
#include "gui/controls/GuiSlider.h"
#include "gui/displays/Oscilloscope.h"
#include "gui/frame/CindraveGui.h"
#include "gui/frame/FactoryReset.h"
#include "gui/frame/VersionCheck.h"
#include "gui/macro/MacroSection.h"
#include "gui/macro/MacrosSection.h"
#include "gui/modulation/ModulationMeter.h"
#include "gui/modulation/ModulationOverlay.h"
#include "gui/modulation/ModulationSection.h"
#include "gui/sections/DSPSection.h"
#include "gui/sections/GlobalParam.h"
#include "gui/sections/GlobalSection.h"
#include "host/UpdateMemory.h"
#include "host/WebLinks.h"
#include "host/patches/PatchText.h"
#include "host/platform/Platform.h"
#include "host/settings/SettingsFile.h"

#include "engine/desc/CindraveDesc.h"
#include "engine/desc/ParamIds.h"
#include "engine/param/ParamDescInterface.h"

#include <gmock/gmock.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace
{

std::string name_of (const juce::Component *comp_ptr)
{
	return comp_ptr->getName ().toStdString ();
}

// Runs messages until the frame's factory reset told its outcome.
bool wait_for_reset (const CindraveGui &frame)
{
	for (int i = 0; i < 2000 && frame.is_factory_reset_running (); ++i)
	{
		pump_messages ();
		juce::Thread::sleep (5);
	}
	return ! frame.is_factory_reset_running ();
}

} // namespace

TEST_F (GuiFixture, ConstructionSelectsTheCutoffKnobAndShowsIt)
{
	GuiSlider &cutoff = frame ().use_dsp_section ().use_cutoff ();
	EXPECT_EQ (frame ().get_selected_slider (), &cutoff);

	GlobalSection &panel = frame ().use_global_section ();
	EXPECT_EQ (panel.get_shown_slider (), &cutoff);
	EXPECT_FALSE (panel.is_tempo_mode ());
	const std::string name = param_map ().at (_cutoff).desc_ptr->get_name (124);
	EXPECT_EQ (panel.use_name_label ().getText ().toStdString (), name);
	EXPECT_EQ (panel.use_value_label ().getText (), cutoff.getTextFromValue (cutoff.getValue ()));
	EXPECT_TRUE (panel.use_value_label ().getText ().isNotEmpty ());
	EXPECT_EQ (panel.use_oscilloscope ().get_param (), _cutoff);
	EXPECT_EQ (frame ().get_modulation_section ()->get_destination (), &cutoff);
}

TEST_F (GuiFixture, TheSectionsStackInTheirConstructionOrder)
{
	std::vector<std::string> order;
	// The meters sit just above the modulation section.
	int nbr_meters = 0;
	int meter_z = -1;
	for (const juce::Component *child_ptr : frame ().getChildren ())
	{
		if (dynamic_cast<const ModulationMeter *> (child_ptr) != nullptr)
		{
			++nbr_meters;
			meter_z = (meter_z < 0) ? frame ().getIndexOfChildComponent (child_ptr) : meter_z;
			continue;
		}
		order.push_back (name_of (child_ptr));
	}
	EXPECT_EQ (meter_z, frame ().getIndexOfChildComponent (frame ().get_modulation_section ()) + 1);
	EXPECT_THAT (order,
	             testing::ElementsAre ("macros_section", "Global", "Params", "dsp_section", "macros",
	                                   "modulation manager", "Modulation Interface", "patch_selector", "patch_browser",
	                                   "save_section", "delete_section", "", "settings", "help", "forum"));
	EXPECT_EQ (frame ().getIndexOfChildComponent (&frame ().use_version_label ()), 11 + nbr_meters);
	EXPECT_FALSE (frame ().use_patch_browser ().isVisible ());
	EXPECT_FALSE (frame ().use_save_section ().isVisible ());
	EXPECT_FALSE (frame ().use_delete_section ().isVisible ());
	EXPECT_TRUE (frame ().use_patch_selector ().isVisible ());
	EXPECT_EQ (frame ().use_patch_selector ().get_patch_browser (), &frame ().use_patch_browser ());
	EXPECT_EQ (frame ().use_patch_selector ().get_save_section (), &frame ().use_save_section ());
	EXPECT_EQ (frame ().use_patch_browser ().get_save_section (), &frame ().use_save_section ());
	EXPECT_EQ (frame ().use_patch_browser ().get_delete_section (), &frame ().use_delete_section ());
	EXPECT_EQ (frame ().use_patch_browser ().get_patch_selected_listener (), &frame ().use_patch_selector ());
	EXPECT_EQ (frame ().use_version_label ().getText (), "v 1.0.0");
	EXPECT_EQ (frame ().use_update_button ().getParentComponent (), nullptr);

	// Every section reaches the bridge; the overlays let clicks through.
	EXPECT_EQ (frame ().use_patch_selector ().findParentComponentOfClass<GuiInterface> (), _window_uptr.get ());
	EXPECT_EQ (frame ().get_modulation_section ()->get_gui_interface (), _window_uptr.get ());
	bool self_flag = true;
	bool child_flag = false;
	frame ().use_modulation_overlay ().getInterceptsMouseClicks (self_flag, child_flag);
	EXPECT_FALSE (self_flag);
	frame ().use_macro_overlay ().getInterceptsMouseClicks (self_flag, child_flag);
	EXPECT_FALSE (self_flag);
}

// The overlays watch the sliders of the sections built before them whose
// parameters carry a modulation or macro sum (the filter knobs and the gain
// bars, not the event generator's bars), then the modulator pages' controls.
TEST_F (GuiFixture, TheOverlaysWatchTheModulatableSlidersBuiltBeforeThem)
{
	for (const GuiPart::SliderMap *map_ptr : { &frame ().use_modulation_overlay ().get_watched_sliders (),
	                                           &frame ().use_macro_overlay ().get_watched_sliders () })
	{
		std::vector<int> id_list;
		bool page_flag = false;
		for (const auto &node : *map_ptr)
		{
			if (node.first < ParamIds::_mod_beg)
			{
				id_list.push_back (node.first);
			}
			page_flag = page_flag || ParamIds::is_mod (node.first);
		}
		EXPECT_THAT (id_list, testing::ElementsAre (0, 2, 3, 4, 5, 7, 8, 9, 10));
		EXPECT_TRUE (page_flag);
	}
}

TEST_F (GuiFixture, SelectingAComponentThatIsNotASliderChangesNothing)
{
	GuiSlider &cutoff = frame ().use_dsp_section ().use_cutoff ();
	juce::Component other;
	frame ().select_slider (&other);
	EXPECT_EQ (frame ().get_modulation_section ()->get_destination (), &cutoff);
	EXPECT_EQ (frame ().get_selected_slider (), &cutoff);

	GuiSlider &reso = frame ().use_dsp_section ().use_reso ();
	frame ().select_slider (&reso);
	EXPECT_EQ (frame ().get_selected_slider (), &reso);
	EXPECT_TRUE (reso.is_selected ());
	EXPECT_FALSE (cutoff.is_selected ());
}

TEST_F (GuiFixture, TheAnimationSwitchReachesTheContextAndTheSections)
{
	GlobalSection &panel = frame ().use_global_section ();
	frame ().set_animation_enabled (true);
	EXPECT_TRUE (frame ().is_animation_enabled ());
	EXPECT_TRUE (panel.is_watching ());
	frame ().set_animation_enabled (false);
	EXPECT_FALSE (frame ().is_animation_enabled ());
	EXPECT_FALSE (panel.is_watching ());
}

TEST_F (GuiFixture, ThePatchModifiedMarkReachesTheSelector)
{
	frame ().set_patch_modified (true);
	EXPECT_TRUE (frame ().use_patch_selector ().is_patch_modified ());
	frame ().set_patch_modified (false);
	EXPECT_FALSE (frame ().use_patch_selector ().is_patch_modified ());
}

TEST_F (GuiFixture, TheSettingsMenuListsItsFourItems)
{
	struct Item
	{
		int id;
		std::string text;
		bool enabled_flag;
		bool ticked_flag;
		bool separator_flag;
		bool operator== (const Item &other) const
		{
			return id == other.id && text == other.text && enabled_flag == other.enabled_flag &&
			       ticked_flag == other.ticked_flag && separator_flag == other.separator_flag;
		}
	};
	std::vector<Item> item_list;
	const juce::PopupMenu settings_menu = frame ().build_settings_menu ();
	for (juce::PopupMenu::MenuItemIterator it (settings_menu); it.next ();)
	{
		const auto &item = it.getItem ();
		item_list.push_back (
		    { item.itemID, item.text.toStdString (), item.isEnabled, item.isTicked, item.isSeparator });
	}
	const std::vector<Item> expected = {
		{ 1, "Version 1.0.0", false, false, false },
		{ 0, "", true, false, true },
		{ 2, "Freq/Note", true, false, false },
		{ 0, "", true, false, true },
		{ 3, "Reset Factory Presets ", true, false, false },
		{ 0, "", true, false, true },
		{ 4, "Support", true, false, false },
	};
	EXPECT_EQ (item_list, expected);

	// Freq/Note flips the display and never ticks; twice gives frequencies.
	GuiSlider &cutoff = frame ().use_dsp_section ().use_cutoff ();
	cutoff.setValue (440, juce::dontSendNotification);
	const juce::String freq_text = cutoff.getTextFromValue (440);
	frame ().handle_settings_menu (CindraveGui::Settings_FREQ_NOTE);
	EXPECT_TRUE (frame ().is_note_display ());
	EXPECT_NE (cutoff.getTextFromValue (440), freq_text);
	const juce::PopupMenu menu_after_flip = frame ().build_settings_menu ();
	for (juce::PopupMenu::MenuItemIterator it (menu_after_flip); it.next ();)
	{
		EXPECT_FALSE (it.getItem ().isTicked);
	}
	frame ().handle_settings_menu (CindraveGui::Settings_FREQ_NOTE);
	EXPECT_FALSE (frame ().is_note_display ());
	EXPECT_EQ (cutoff.getTextFromValue (440), freq_text);

	// The version item and a dismissed menu do nothing.
	frame ().handle_settings_menu (CindraveGui::Settings_VERSION);
	frame ().handle_settings_menu (0);
	EXPECT_FALSE (frame ().is_note_display ());
}

TEST_F (GuiFixture, SupportForumHelpAndUpdateOpenTheirLinks)
{
	opened_links ().clear ();
	frame ().handle_settings_menu (CindraveGui::Settings_SUPPORT);
	frame ().buttonClicked (&frame ().use_forum_button ());
	frame ().buttonClicked (&frame ().use_help_button ());
	frame ().use_global_param ().buttonClicked (&frame ().use_global_param ().use_help_button ());
	EXPECT_THAT (opened_links (),
	             testing::ElementsAre (WebLinks::get_support_url ("1.0.0"), WebLinks::get_support_url ("1.0.0"),
	                                   WebLinks::get_manual_url (), WebLinks::get_manual_url ()));
	EXPECT_TRUE (opened_links ()[0].endsWith ("/support"));
	EXPECT_TRUE (opened_links ()[2].endsWith ("documentation/Cindravel+User+Manual.pdf"));
}

// The user's Factory bank is replaced only by a source that holds patches.
TEST_F (GuiFixture, ResetFactoryPresetsKeepsTheBankWithoutASourceOfPatches)
{
	enum class Source
	{
		MISSING,
		EMPTY,
		WITH_PATCHES
	};
	for (const Source source : { Source::MISSING, Source::EMPTY, Source::WITH_PATCHES })
	{
		TempRoots roots;
		const juce::File own_patch = TempRoots::put (roots.root ().getChildFile ("Factory/Mine/Own.cvp"));
		if (source != Source::MISSING)
		{
			roots.shared ().getChildFile ("Factory/Lead").createDirectory ();
		}
		if (source == Source::WITH_PATCHES)
		{
			TempRoots::put (roots.shared ().getChildFile ("Factory/Lead/Fresh.cvp"));
		}
		frame ().handle_settings_menu (CindraveGui::Settings_RESET_FACTORY);
		ASSERT_TRUE (wait_for_reset (frame ()));
		const bool replaced_flag = (source == Source::WITH_PATCHES);
		EXPECT_EQ (own_patch.existsAsFile (), ! replaced_flag) << int (source);
		EXPECT_EQ (roots.root ().getChildFile ("Factory/Lead/Fresh.cvp").existsAsFile (), replaced_flag)
		    << int (source);
		EXPECT_EQ (frame ().use_patch_selector ().get_note (),
		           replaced_flag ? "Factory presets restored." : "Not reset: no factory presets were found.")
		    << int (source);
	}
}

// Another instance is installing: the reset waits for it on a thread of its
// own while the editor goes on, says so under the patch name, and tells the
// outcome when it is done.
TEST_F (GuiFixture, AFactoryResetWaitsForAnotherInstallWithoutHoldingTheEditor)
{
	TempRoots roots;
	const juce::File own_patch = TempRoots::put (roots.root ().getChildFile ("Factory/Mine/Own.cvp"));
	TempRoots::put (roots.shared ().getChildFile ("Factory/Lead/Fresh.cvp"));
	PatchSelector &bar = frame ().use_patch_selector ();
	HeldInstallLock held;
	ASSERT_TRUE (held.is_locked ());

	frame ().handle_settings_menu (CindraveGui::Settings_RESET_FACTORY);
	ASSERT_FALSE (held.gave_up ()) << "the menu's handler waited for the other install";
	EXPECT_TRUE (frame ().is_factory_reset_running ());
	EXPECT_EQ (bar.get_note (), juce::String::fromUTF8 (FactoryReset::_running_text));
	pump_messages ();
	EXPECT_TRUE (own_patch.existsAsFile ());
	// One reset at a time.
	const juce::PopupMenu menu = frame ().build_settings_menu ();
	for (juce::PopupMenu::MenuItemIterator it (menu, false); it.next ();)
	{
		if (it.getItem ().itemID == CindraveGui::Settings_RESET_FACTORY)
		{
			EXPECT_FALSE (it.getItem ().isEnabled);
		}
	}

	held.release ();
	ASSERT_TRUE (wait_for_reset (frame ()));
	EXPECT_EQ (bar.get_note (), "Factory presets restored.");
	EXPECT_FALSE (own_patch.exists ());
	EXPECT_TRUE (roots.root ().getChildFile ("Factory/Lead/Fresh.cvp").existsAsFile ());
}

// The editor closes while the reset still waits: it stops waiting, installs
// nothing, and its outcome reaches no one.
TEST_F (GuiFixture, AnEditorClosingDuringAFactoryResetStopsItsWait)
{
	TempRoots roots;
	const juce::File own_patch = TempRoots::put (roots.root ().getChildFile ("Factory/Mine/Own.cvp"));
	TempRoots::put (roots.shared ().getChildFile ("Factory/Lead/Fresh.cvp"));
	HeldInstallLock held;
	ASSERT_TRUE (held.is_locked ());
	frame ().handle_settings_menu (CindraveGui::Settings_RESET_FACTORY);
	_dsp_uptr->_gui_ptr = nullptr;
	_window_uptr.reset ();
	EXPECT_FALSE (held.gave_up ()) << "closing the editor waited for the other install";
	held.release ();
	pump_messages ();
	EXPECT_TRUE (own_patch.existsAsFile ());
}

// A settings folder the user may not write: a fresh home still gets its
// Factory bank, and the editor says, from when it opens, that the settings
// cannot be saved and why. The line goes once a learn is stored, comes back
// when one cannot be, and shows again after a factory reset's outcome.
TEST_F (GuiFixture, TheEditorSaysWhenTheSettingsCannotBeSaved)
{
	TempRoots roots;
	TempRoots::put (roots.shared ().getChildFile ("Factory/Lead/Fresh.cvp"));
	const juce::File folder = roots.settings ().getParentDirectory ();
	ASSERT_TRUE (folder.createDirectory ().wasOk ());
	const juce::String said = "Settings cannot be saved: the folder is not writable.";

	// The fixture's instance gives way to one that starts in this home.
	_dsp_uptr->_gui_ptr = nullptr;
	_window_uptr.reset ();
	pump_messages ();
	{
		ReadOnlyFolder read_only (folder);
		if (! read_only.is_effective ())
		{
			GTEST_SKIP () << "this system lets every write through";
		}
		_dsp_uptr = std::make_unique<RecordingDsp> ();
		_window_uptr = std::make_unique<TestWindow> (*_dsp_uptr);
		_dsp_uptr->_gui_ptr = _window_uptr.get ();
	}
	EXPECT_TRUE (roots.root ().getChildFile ("Factory/Lead/Fresh.cvp").existsAsFile ());
	PatchSelector &bar = frame ().use_patch_selector ();
	EXPECT_EQ (bar.get_note (), said);

	const auto learn = [this] (int controller)
	{
		_dsp_uptr->learn_midi (_cutoff, 40.0, 1000.0);
		_dsp_uptr->use_midi_manager ().handle_message (juce::MidiMessage::controllerEvent (1, controller, 127));
		ASSERT_TRUE (_dsp_uptr->flush_host_worker (10000));
		pump_messages ();
	};
	learn (7);
	EXPECT_TRUE (PatchText::is_object (SettingsFile::read_settings ()["midi_learn"][0]));
	EXPECT_EQ (bar.get_note (), "");
	{
		ReadOnlyFolder read_only (folder);
		learn (8);
	}
	EXPECT_EQ (bar.get_note (), said);

	bar.show_note ("Factory presets restored.");
	EXPECT_EQ (bar.get_note (), "Factory presets restored.");
	bar.show_note ({});
	EXPECT_EQ (bar.get_note (), said);
}

// What the user reads of each outcome; a lock held past the wait is one.
TEST (FactoryResetOutcome, EveryOutcomeIsToldAndABusyLockIsOne)
{
	TempRoots roots;
	TempRoots::put (roots.shared ().getChildFile ("Factory/Lead/Fresh.cvp"));
	HeldInstallLock held;
	ASSERT_TRUE (held.is_locked ());
	std::vector<FactoryReset::Outcome> outcome_list;
	{
		FactoryReset reset ([&outcome_list] (FactoryReset::Outcome outcome) { outcome_list.push_back (outcome); }, 200);
		for (int i = 0; i < 2000 && reset.is_running (); ++i)
		{
			pump_messages ();
			juce::Thread::sleep (5);
		}
	}
	ASSERT_EQ (outcome_list.size (), 1u);
	EXPECT_EQ (outcome_list.front (), FactoryReset::Outcome::BUSY);
	EXPECT_EQ (juce::String (FactoryReset::get_outcome_text (FactoryReset::Outcome::BUSY)),
	           "Not reset: another install is running.");
	EXPECT_EQ (juce::String (FactoryReset::get_outcome_text (FactoryReset::Outcome::NOT_WRITABLE)),
	           "Not reset: cannot write the preset folder.");
	EXPECT_EQ (juce::String (FactoryReset::get_outcome_text (FactoryReset::Outcome::FAILED)),
	           "Not reset: the copy did not complete.");
}

namespace
{

// A fetcher that answers with a text once the test lets it.
class HeldAnswer
{
public:
	explicit HeldAnswer (std::string answer)
	: _answer (std::move (answer))
	{
		Platform::set_fetcher (
		    [this] (const juce::URL &, int) -> std::unique_ptr<juce::InputStream>
		    {
			    ++_nbr_asks;
			    _release.wait (10000);
			    ++_nbr_answers;
			    if (_answer == "(error)")
			    {
				    return nullptr;
			    }
			    return std::make_unique<juce::MemoryInputStream> (_answer.data (), _answer.size (), true);
		    });
	}
	~HeldAnswer ()
	{
		_release.signal ();
		Platform::set_fetcher ([] (const juce::URL &, int) -> std::unique_ptr<juce::InputStream> { return nullptr; });
	}
	void release () { _release.signal (); }
	int get_nbr_asks () const { return _nbr_asks.load (); }
	int get_nbr_answers () const { return _nbr_answers.load (); }

private:
	std::string _answer;
	juce::WaitableEvent _release{ true };
	std::atomic<int> _nbr_asks{ 0 };
	std::atomic<int> _nbr_answers{ 0 };
};

// Runs messages until the frame has the version check's answer.
bool wait_for_answer (CindraveGui &frame)
{
	for (int i = 0; i < 1000 && frame.get_update_memory () == nullptr; ++i)
	{
		pump_messages ();
		juce::Thread::sleep (5);
	}
	return frame.get_update_memory () != nullptr;
}

} // namespace

// The editor opens while the check still waits; the button comes with a
// newer version only.
TEST (FrameVersionCheck, TheUpdateButtonAppearsOnlyForANewerVersion)
{
	juce::SharedResourcePointer<GuiShared> shared;
	for (const auto &[answer, update_flag] : std::vector<std::pair<std::string, bool>>{
	         { "1.0.1\r\n", true }, { "1.0.0", false }, { "0.9.9", false }, { "", false }, { "(error)", false } })
	{
		HeldAnswer held (answer);
		RecordingDsp dsp;
		TestWindow window (dsp);
		CindraveGui &frame = window.use_gui ();
		EXPECT_EQ (frame.get_update_memory (), nullptr);
		EXPECT_EQ (frame.use_update_button ().getParentComponent (), nullptr);

		held.release ();
		ASSERT_TRUE (wait_for_answer (frame)) << answer;
		EXPECT_EQ (frame.use_update_button ().getParentComponent () == &frame, update_flag) << answer;
		EXPECT_EQ (frame.use_update_button ().isVisible (), update_flag) << answer;
		if (update_flag)
		{
			EXPECT_EQ (frame.getChildren ().getLast (), &frame.use_update_button ());
			EXPECT_FALSE (frame.use_update_button ().getBounds ().isEmpty ());
			opened_links ().clear ();
			frame.buttonClicked (&frame.use_update_button ());
			EXPECT_THAT (opened_links (), testing::ElementsAre (WebLinks::get_download_url ("101")));
		}
	}
}

// Closing the editor before the answer came drops the answer: the check
// asked, the answer was posted after the close, and nothing took it.
TEST (FrameVersionCheck, AnAnswerAfterTheEditorClosedIsDropped)
{
	juce::SharedResourcePointer<GuiShared> shared;
	HeldAnswer held ("1.0.1\n");
	for (const bool close_first : { false, true })
	{
		int nbr_answers = 0;
		auto check_uptr =
		    std::make_unique<VersionCheck> ([&nbr_answers] (std::unique_ptr<UpdateMemory>) { ++nbr_answers; });
		held.release ();
		if (close_first)
		{
			// Waits for the check's thread, which has posted its answer then.
			check_uptr.reset ();
		}
		for (int i = 0; i < 1000 && nbr_answers == 0 && (check_uptr != nullptr || i == 0); ++i)
		{
			pump_messages ();
			juce::Thread::sleep (5);
		}
		EXPECT_EQ (nbr_answers, close_first ? 0 : 1) << "closed first: " << close_first;
	}
}

namespace
{

// Lets the held answer go once the window has begun to close (the frame
// leaves it).
class ReleaseAtClose : public juce::ComponentListener
{
public:
	explicit ReleaseAtClose (HeldAnswer &held)
	: _held (held)
	{
	}
	void componentParentHierarchyChanged (juce::Component &) override
	{
		_held.release ();
		_released_flag = true;
	}

	bool _released_flag = false;

private:
	HeldAnswer &_held;
};

} // namespace

// The editor's own check, still waiting when the window closes: its answer
// comes while the window closes, and what it posts finds no frame.
TEST (FrameVersionCheck, AnEditorClosedBeforeItsAnswerDropsIt)
{
	juce::SharedResourcePointer<GuiShared> shared;
	HeldAnswer held ("1.0.1\n");
	RecordingDsp dsp;
	auto window_uptr = std::make_unique<TestWindow> (dsp);
	CindraveGui &frame = window_uptr->use_gui ();
	for (int i = 0; i < 1000 && held.get_nbr_asks () == 0; ++i)
	{
		juce::Thread::sleep (5);
	}
	ASSERT_EQ (held.get_nbr_asks (), 1);
	pump_messages ();
	EXPECT_EQ (held.get_nbr_answers (), 0);
	EXPECT_EQ (frame.get_update_memory (), nullptr);

	ReleaseAtClose release_at_close (held);
	frame.addComponentListener (&release_at_close);
	window_uptr.reset ();
	EXPECT_TRUE (release_at_close._released_flag);
	EXPECT_EQ (held.get_nbr_answers (), 1);
	pump_messages ();
}
