#include "host/patches/FactoryInstaller.h"
#include "host/TempRoots.h"
#include "host/patches/PatchDocument.h"
#include "host/patches/PatchTree.h"
#include "host/settings/SettingsFile.h"

#include <gtest/gtest.h>

namespace
{

const char old_patch[] = "{\"dsp_version\": \"0.5\", \"patch_name\": \"Mine\", \"settings\": {\"4\": 2500.5}}";
const char current_patch[] = "{ \"dsp_version\":\"1.0.0\",\r\n\"patch_name\": \"Current\" }";

enum class Source
{
	patches,
	empty,
	absent
};

void fill_source (const TempRoots &tmp, Source source)
{
	if (source == Source::absent)
	{
		tmp.shared ().deleteRecursively ();
		return;
	}
	const juce::File factory = tmp.shared ().getChildFile ("Factory");
	TempRoots::put (factory.getChildFile ("Sweeps.txt"), "Filter sweeps");
	factory.getChildFile ("Empty").createDirectory ();
	if (source == Source::patches)
	{
		TempRoots::put (factory.getChildFile ("Sweeps/Slow Sweep.cvp"));
		TempRoots::put (factory.getChildFile ("Sweeps/more/Deep Sweep.cvp"));
		TempRoots::put (factory.getChildFile ("Sweeps.png"), "png");
	}
}

void fill_user_tree (const TempRoots &tmp)
{
	TempRoots::put (tmp.root ().getChildFile ("Factory/Old/Kept.cvp"), "{\"kept\": true}");
	TempRoots::put (tmp.root ().getChildFile ("Factory/Old.txt"), "old folder");
	TempRoots::put (tmp.root ().getChildFile ("User/Mine/Mine.cvp"), old_patch);
	TempRoots::put (tmp.root ().getChildFile ("User/Mine/Current.cvp"), current_patch);
}

juce::StringArray list_relative (const juce::File &folder)
{
	juce::StringArray result;
	for (const auto &file : folder.findChildFiles (juce::File::findFiles, true, "*"))
	{
		result.add (file.getRelativePathFrom (folder));
	}
	result.sort (false);
	return result;
}

} // namespace

TEST (FactoryInstaller, BootstrapMatrix)
{
	struct Settings
	{
		const char *label;
		const char *text;
		bool current;
	};
	const Settings settings_cases[] = {
		{ "absent", nullptr, false },
		{ "array", "[\"dsp_version\", \"1.0.0\"]", false },
		{ "unparsable", "{\"dsp_version\": \"1.0.0\", ", false },
		{ "older", "{\"dsp_version\": \"0.9.0\", \"midi_learn\": []}", false },
		{ "current", "{\"dsp_version\": \"1.0.0\", \"window_size\": 1.5, \"midi_learn\": []}", true }
	};
	for (const auto &s : settings_cases)
	{
		for (const Source source : { Source::patches, Source::empty, Source::absent })
		{
			TempRoots tmp;
			fill_user_tree (tmp);
			fill_source (tmp, source);
			if (s.text != nullptr)
			{
				TempRoots::put (tmp.settings (), s.text);
			}
			const std::string settings_before = TempRoots::bytes (tmp.settings ());
			const bool needs = ! (s.current && source == Source::patches);
			const bool installs = needs && source == Source::patches;
			const std::string where = std::string (s.label) + " / " +
			                          (source == Source::patches ? "patches"
			                           : source == Source::empty ? "empty"
			                                                     : "absent");

			EXPECT_EQ (FactoryInstaller::needs_factory_install (), needs) << where;
			EXPECT_EQ (FactoryInstaller::bootstrap_patch_folders (), installs)
			    << where << ": installed, so the MIDI-learn table stays unloaded";

			EXPECT_TRUE (tmp.root ().getChildFile ("User").isDirectory ()) << where;
			const juce::File bank = tmp.root ().getChildFile ("Factory");
			if (installs)
			{
				EXPECT_EQ (list_relative (bank).joinIntoString ("|"),
				           "Sweeps.png|Sweeps.txt|Sweeps/Slow Sweep.cvp|Sweeps/more/Deep Sweep.cvp")
				    << where;
				const juce::var json = SettingsFile::read_settings ();
				EXPECT_EQ (json["dsp_version"].toString (), "1.0.0") << where;
				if (s.text != nullptr && juce::String (s.label) == "older")
				{
					EXPECT_TRUE (json.hasProperty ("midi_learn")) << where;
				}
			}
			else
			{
				EXPECT_EQ (list_relative (bank).joinIntoString ("|"), "Old.txt|Old/Kept.cvp") << where;
				EXPECT_EQ (TempRoots::bytes (tmp.settings ()), settings_before) << where << ": settings untouched";
			}

			// An unparsable settings file survives beside the new one.
			const juce::File aside (tmp.settings ().getFullPathName () + SettingsFile::_unreadable_suffix);
			EXPECT_EQ (aside.existsAsFile (), installs && juce::String (s.label) == "unparsable") << where;
			if (aside.existsAsFile ())
			{
				EXPECT_EQ (aside.loadFileAsString (), juce::String (s.text)) << where;
			}

			// User patches are upgraded whenever the installation was due.
			const juce::var mine = juce::JSON::parse (tmp.root ().getChildFile ("User/Mine/Mine.cvp"));
			EXPECT_EQ (mine["dsp_version"].toString (), needs ? "1.0.0" : "0.5") << where;
			EXPECT_EQ (tmp.root ().getChildFile ("User/Mine/Current.cvp").loadFileAsString (),
			           juce::String (current_patch))
			    << where;

			EXPECT_FALSE (tmp.root ().getChildFile (FactoryInstaller::_temp_new_name).exists ()) << where;
			EXPECT_FALSE (tmp.root ().getChildFile (FactoryInstaller::_temp_old_name).exists ()) << where;
		}
	}
}

TEST (FactoryInstaller, SourceWithoutPatchesInFoldersInstallsNothing)
{
	TempRoots tmp;
	fill_user_tree (tmp);
	// A patch directly in the source folder is not one that gets installed.
	TempRoots::put (tmp.shared ().getChildFile ("Factory/Loose.cvp"));
	EXPECT_FALSE (FactoryInstaller::install_factory_patches ());
	EXPECT_EQ (list_relative (tmp.root ().getChildFile ("Factory")).joinIntoString ("|"), "Old.txt|Old/Kept.cvp");
}

TEST (FactoryInstaller, InstallReplacesTheBankAndRecoversFromAnInterruptedOne)
{
	TempRoots tmp;
	fill_source (tmp, Source::patches);
	// A previous installation stopped after putting the bank aside.
	TempRoots::put (tmp.root ().getChildFile (FactoryInstaller::_temp_old_name).getChildFile ("Old/Kept.cvp"));
	TempRoots::put (tmp.root ().getChildFile (FactoryInstaller::_temp_new_name).getChildFile ("Half/x.cvp"));

	ASSERT_TRUE (FactoryInstaller::install_factory_patches ());
	EXPECT_EQ (list_relative (tmp.root ().getChildFile ("Factory")).joinIntoString ("|"),
	           "Sweeps.png|Sweeps.txt|Sweeps/Slow Sweep.cvp|Sweeps/more/Deep Sweep.cvp");
	EXPECT_EQ (tmp.root ().getNumberOfChildFiles (juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles),
	           1)
	    << "only the Factory bank";
	EXPECT_FALSE (tmp.root ().getChildFile (FactoryInstaller::_temp_new_name).exists ());
	EXPECT_FALSE (tmp.root ().getChildFile (FactoryInstaller::_temp_old_name).exists ());
}

TEST (FactoryInstaller, UpgradeRewritesOnlyOlderPatches)
{
	TempRoots tmp;
	fill_user_tree (tmp);
	const juce::File unparsable =
	    TempRoots::put (tmp.root ().getChildFile ("User/Mine/Broken.cvp"), "{\"dsp_version\": ");
	const juce::File array =
	    TempRoots::put (tmp.root ().getChildFile ("User/Mine/Array.CVP"), "[{\"dsp_version\": \"0.1\"}]");
	const juce::File other_bank = TempRoots::put (tmp.root ().getChildFile ("Other/F/Older.Cvp"), old_patch);

	FactoryInstaller::upgrade_user_patches ();

	const juce::String text = tmp.root ().getChildFile ("User/Mine/Mine.cvp").loadFileAsString ();
	EXPECT_FALSE (text.contains ("\r"));
	EXPECT_TRUE (text.contains ("\n"));
	EXPECT_EQ (juce::JSON::toString (juce::JSON::parse (text), true),
	           "{\"dsp_version\": \"1.0.0\", \"patch_name\": \"Mine\", \"settings\": {\"4\": 2500.5}}");
	EXPECT_EQ (juce::JSON::parse (other_bank)["dsp_version"].toString (), "1.0.0");

	EXPECT_EQ (tmp.root ().getChildFile ("User/Mine/Current.cvp").loadFileAsString (), juce::String (current_patch));
	EXPECT_EQ (unparsable.loadFileAsString (), "{\"dsp_version\": ");
	EXPECT_EQ (array.loadFileAsString (), "[{\"dsp_version\": \"0.1\"}]");
}

TEST (PatchDocumentFile, WritePatchInfoWithAShorterTextLeavesAFileThatParses)
{
	TempRoots tmp;
	const juce::File patch =
	    TempRoots::put (tmp.root ().getChildFile ("User/F/P.cvp"),
	                    "{\"dsp_version\": \"1.0.0\", \"info\": \"" + juce::String::repeatedString ("long text ", 200) +
	                        "\", \"author\": \"Me\"}");

	ASSERT_TRUE (PatchText::write_patch_info (patch, "short"));
	const juce::String text = patch.loadFileAsString ();
	EXPECT_TRUE (text.trimEnd ().endsWithChar ('}'));
	juce::var doc;
	ASSERT_TRUE (PatchText::parse_json (text, doc));
	EXPECT_EQ (juce::JSON::toString (doc, true),
	           "{\"dsp_version\": \"1.0.0\", \"info\": \"short\", \"author\": \"Me\"}");

	const juce::File no_info = TempRoots::put (tmp.root ().getChildFile ("User/F/Q.cvp"), "{\"a\": 1}");
	ASSERT_TRUE (PatchText::write_patch_info (no_info, "new"));
	EXPECT_EQ (juce::JSON::toString (juce::JSON::parse (no_info), true), "{\"a\": 1, \"info\": \"new\"}");

	const juce::File broken = TempRoots::put (tmp.root ().getChildFile ("User/F/R.cvp"), "{\"a\": ");
	EXPECT_FALSE (PatchText::write_patch_info (broken, "x"));
	EXPECT_EQ (broken.loadFileAsString (), "{\"a\": ");
}
