#include "PluginUnderTest.h"
#include "StateHelpers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>

using namespace TestHost;

namespace
{

// A patch text: the plug-in's default state with a cutoff of its own.
juce::String make_patch_text (const juce::String &base, double cutoff)
{
	return with_values (base, { { 4, cutoff } });
}

// Counts the plug-in's word that its program changed.
class ProgramChangeCounter : public juce::AudioProcessorListener
{
public:
	void audioProcessorParameterChanged (juce::AudioProcessor *, int, float) override {}
	void audioProcessorChanged (juce::AudioProcessor *, const ChangeDetails &details) override
	{
		if (details.programChanged)
		{
			++_nbr_changes;
		}
	}
	int get_nbr_changes () const noexcept { return _nbr_changes.load (); }

private:
	std::atomic<int> _nbr_changes{ 0 };
};

// Runs the host's message loop until the condition holds, at most 10 s.
template <typename C>
bool run_until (C cond)
{
	for (int k = 0; k < 500 && ! cond (); ++k)
	{
		juce::MessageManager::getInstance ()->runDispatchLoopUntil (20);
	}
	return cond ();
}

} // namespace

TEST (PluginPrograms, NamesFollowTheTreeOrderAndTheDefaultIsSelected)
{
	const juce::String base = read_default_state ();
	ASSERT_TRUE (base.isNotEmpty ());
	FreshHome home;
	home.add_shared_patch ("b folder", "b2", make_patch_text (base, 200));
	home.add_shared_patch ("b folder", "A1", make_patch_text (base, 300));
	home.add_shared_patch ("A folder", "zz", make_patch_text (base, 400));
	home.add_shared_patch ("A folder", "Za dide vezorad 1", make_patch_text (base, 500));
	const juce::File user = home.get_patch_root ().getChildFile ("User/mine/u1.cvp");
	user.getParentDirectory ().createDirectory ();
	user.replaceWithText (make_patch_text (base, 600));

	auto plugin_uptr = load_plugin ();
	ASSERT_NE (plugin_uptr, nullptr);
	const juce::StringArray expected{ "Za dide vezorad 1", "zz", "A1", "b2", "u1" };
	ASSERT_EQ (plugin_uptr->getNumPrograms (), expected.size ());
	for (int i = 0; i < expected.size (); ++i)
	{
		EXPECT_EQ (plugin_uptr->getProgramName (i), expected[i]) << i;
	}
	EXPECT_EQ (plugin_uptr->getCurrentProgram (), 0);
	const juce::String state = get_state_text (*plugin_uptr);
	EXPECT_EQ (parse_state (state)["patch_name"].toString (), "Za dide vezorad 1");
	EXPECT_NEAR (get_state_value (state, 4), 500, 0.01);
}

TEST (PluginPrograms, SelectingAProgramLoadsItsPatch)
{
	const juce::String base = read_default_state ();
	ASSERT_TRUE (base.isNotEmpty ());
	FreshHome home;
	home.add_shared_patch ("f", "p0", make_patch_text (base, 200));
	home.add_shared_patch ("f", "p1", make_patch_text (base, 300));
	home.add_shared_patch ("f", "p2", make_patch_text (base, 400));
	auto plugin_uptr = load_plugin ();
	ASSERT_NE (plugin_uptr, nullptr);
	ASSERT_EQ (plugin_uptr->getNumPrograms (), 3);

	plugin_uptr->setCurrentProgram (2);
	auto buf = make_noise (2, 64);
	juce::MidiBuffer midi;
	process (*plugin_uptr, buf, midi);
	EXPECT_EQ (plugin_uptr->getCurrentProgram (), 2);
	const juce::String state = get_state_text (*plugin_uptr);
	EXPECT_EQ (parse_state (state)["patch_name"].toString (), "p2");
	EXPECT_EQ (parse_state (state)["folder_name"].toString (), "f");
	EXPECT_NEAR (get_state_value (state, 4), 400, 0.01);
}

// A program whose patch cannot be read (past the size limit) is not
// reported as current in either format: the host keeps showing the index
// and name of the program really loaded, and is told to look again.
TEST (PluginPrograms, FailedLoadLeavesTheHostOnTheProgramReallyLoaded)
{
	const juce::String base = read_default_state ();
	ASSERT_TRUE (base.isNotEmpty ());
	FreshHome home;
	home.add_shared_patch ("f", "p0", make_patch_text (base, 200));
	home.add_shared_patch ("f", "p1", make_patch_text (base, 300));
	const juce::File big = home.get_patch_root ().getChildFile ("User/mine/u big.cvp");
	big.getParentDirectory ().createDirectory ();
	{
		juce::FileOutputStream out (big);
		ASSERT_TRUE (out.openedOk ());
		out.writeRepeatedByte (' ', std::size_t (50) << 20);
	}
	auto plugin_uptr = load_plugin ();
	ASSERT_NE (plugin_uptr, nullptr);
	juce::AudioPluginInstance &plugin = *plugin_uptr;
	ASSERT_EQ (plugin.getNumPrograms (), 3);
	ASSERT_EQ (plugin.getProgramName (2), "u big");

	plugin.setCurrentProgram (1);
	ASSERT_TRUE (run_until ([&] { return plugin.getCurrentProgram () == 1; }));
	ASSERT_NEAR (get_state_value (get_state_text (plugin), 4), 300, 0.01);

	ProgramChangeCounter counter;
	plugin.addListener (&counter);
	plugin.setCurrentProgram (2);
	EXPECT_TRUE (run_until ([&] { return counter.get_nbr_changes () > 0 && plugin.getCurrentProgram () == 1; }))
	    << "told: " << counter.get_nbr_changes () << ", program " << plugin.getCurrentProgram ();
	// And it stays so.
	juce::MessageManager::getInstance ()->runDispatchLoopUntil (200);
	EXPECT_EQ (plugin.getCurrentProgram (), 1);
	EXPECT_EQ (plugin.getProgramName (plugin.getCurrentProgram ()), "p1");
	const juce::String state = get_state_text (plugin);
	EXPECT_EQ (parse_state (state)["patch_name"].toString (), "p1");
	EXPECT_NEAR (get_state_value (state, 4), 300, 0.01);
	plugin.removeListener (&counter);
}

// After program A, then program B, the host sets a value to what A had
// ("Dist Routing" POST, where B has PRE), as automation with the next block
// or from its message thread: the sound takes it at once and keeps it,
// whichever way the programs came (a MIDI program change or the host's
// selection). A VST3 host also hands the values a load told it back late,
// which must not count; what the host sets itself always does.
TEST (PluginPrograms, AValueTheHostSetsAfterALoadIsTaken)
{
	constexpr int routing_id = 6;
	const juce::String base = read_default_state ();
	ASSERT_TRUE (base.isNotEmpty ());
	FreshHome home;
	const juce::File folder = home.get_patch_root ().getChildFile ("User/f");
	folder.createDirectory ();
	folder.getChildFile ("A.cvp").replaceWithText (with_values (base, { { routing_id, 1 } }));
	folder.getChildFile ("B.cvp").replaceWithText (with_values (base, { { routing_id, 0 } }));

	enum class Load
	{
		MIDI,
		HOST
	};
	enum class Road
	{
		NEXT_BLOCK,
		MESSAGE_THREAD
	};
	for (const Load load : { Load::MIDI, Load::HOST })
	{
		for (const Road road : { Road::NEXT_BLOCK, Road::MESSAGE_THREAD })
		{
			const std::string what =
			    std::string ((load == Load::MIDI) ? "MIDI program change" : "host's selection") +
			    ((road == Road::NEXT_BLOCK) ? ", with the next block" : ", from the message thread");
			auto plugin_uptr = load_plugin ();
			ASSERT_NE (plugin_uptr, nullptr) << what;
			juce::AudioPluginInstance &plugin = *plugin_uptr;
			ASSERT_EQ (plugin.getNumPrograms (), 2) << what;
			juce::AudioProcessorParameter &routing = *plugin.getParameters ()[find_param_index (routing_id)];
			// Blocks come from an audio thread of their own, as in a host.
			const auto run_block = [&plugin] (std::function<void ()> before)
			{
				std::thread (
				    [&plugin, &before]
				    {
					    if (before)
					    {
						    before ();
					    }
					    auto buf = make_noise (2, 256);
					    juce::MidiBuffer midi;
					    process (plugin, buf, midi);
				    })
				    .join ();
			};
			const auto select = [&] (int program, const juce::String &name)
			{
				if (load == Load::MIDI)
				{
					std::thread (
					    [&plugin, program]
					    {
						    auto buf = make_noise (2, 256);
						    juce::MidiBuffer midi;
						    midi.addEvent (juce::MidiMessage::programChange (1, program), 0);
						    process (plugin, buf, midi);
					    })
					    .join ();
				}
				else
				{
					plugin.setCurrentProgram (program);
				}
				// The host hears of the loaded values with the blocks after
				// it, and hands them back as a state read begins.
				for (int k = 0; k < 500 && parse_state (get_state_text (plugin))["patch_name"].toString () != name; ++k)
				{
					juce::Thread::sleep (5);
					run_block ({});
				}
				run_block ({});
				return parse_state (get_state_text (plugin))["patch_name"].toString () == name;
			};
			ASSERT_TRUE (select (0, "A")) << what;
			ASSERT_EQ (get_state_value (get_state_text (plugin), routing_id), 1) << what;
			ASSERT_TRUE (select (1, "B")) << what;
			ASSERT_EQ (get_state_value (get_state_text (plugin), routing_id), 0) << what;

			if (road == Road::NEXT_BLOCK)
			{
				run_block ([&routing] { routing.setValue (1.0f); });
			}
			else
			{
				routing.setValueNotifyingHost (1.0f);
				run_block ({});
			}
			for (int k = 0; k < 5; ++k)
			{
				EXPECT_EQ (get_state_value (get_state_text (plugin), routing_id), 1) << what << ", look " << k;
				juce::MessageManager::getInstance ()->runDispatchLoopUntil (20);
				run_block ({});
			}
		}
	}
}

// The project's install script puts the plug-ins and the factory patches
// in place; a host started afterwards with a fresh home folder finds the
// default program selected.
TEST (PluginPrograms, InstalledPlugInStartsOnTheDefaultProgram)
{
#if JUCE_WINDOWS
	GTEST_SKIP () << "the install script is the Linux one";
#endif
	FreshHome home;
	ASSERT_TRUE (home.run_install_script ());
	const juce::File installed = is_vst2 () ? home.get_root ().getChildFile (".vst/Cindravel.so")
	                                        : home.get_root ().getChildFile (".vst3/Cindravel.vst3");
	ASSERT_TRUE (installed.exists ());
	ASSERT_TRUE (home.get_shared_folder ().getChildFile ("Factory").isDirectory ());

	auto plugin_uptr = load_plugin_file (installed);
	ASSERT_NE (plugin_uptr, nullptr);
	EXPECT_TRUE (home.get_patch_root ().getChildFile ("Factory").isDirectory ());
	const int cur = plugin_uptr->getCurrentProgram ();
	ASSERT_GE (cur, 0);
	const juce::String name = plugin_uptr->getProgramName (cur);
	EXPECT_EQ (parse_state (get_state_text (*plugin_uptr))["patch_name"].toString (), name);
	if (is_vst2 ())
	{
		// JUCE's VST2 host selects program 0 itself when it opens a plug-in.
		EXPECT_EQ (cur, 0);
	}
	else
	{
		EXPECT_TRUE (name.startsWith ("Za dide vezorad")) << name;
	}
}

// A strict validator wants every program named: with no patch at all there
// is one, "Default".
TEST (PluginPrograms, WithoutPatchesTheOneProgramIsNamedDefault)
{
	FreshHome home;
	auto plugin_uptr = load_plugin ();
	ASSERT_NE (plugin_uptr, nullptr);
	if (is_vst2 ())
	{
		ASSERT_EQ (plugin_uptr->getNumPrograms (), 1);
	}
	for (int i = 0; i < plugin_uptr->getNumPrograms (); ++i)
	{
		EXPECT_EQ (plugin_uptr->getProgramName (i), "Default") << i;
	}
}
