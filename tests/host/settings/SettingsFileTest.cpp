#include "host/settings/SettingsFile.h"
#include "host/HostFixture.h"
#include "host/TempRoots.h"
#include "host/Unprivileged.h"
#include "host/patches/FactoryInstaller.h"
#include "host/patches/PatchDocument.h"
#include "host/platform/FileAccess.h"
#include "host/settings/MidiLearnSettings.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace
{

juce::String read_text (const juce::File &file)
{
	return file.loadFileAsString ();
}

juce::File find_kept_aside (const juce::File &settings)
{
	for (const auto &file : settings.getParentDirectory ().findChildFiles (juce::File::findFiles, false, "*"))
	{
		if (file.getFileName ().startsWith (settings.getFileName () + SettingsFile::_unreadable_suffix))
		{
			return file;
		}
	}
	return {};
}

// While it lives, every open of the file fails with the system's error
// code: by default as in a host session that ran out of descriptors.
class OutOfDescriptors
{
public:
	explicit OutOfDescriptors (const juce::File &file, int code = EMFILE)
	{
		FileAccess::set_open_fault (
		    [this, file, code] (const juce::File &f)
		    {
			    if (f != file)
			    {
				    return 0;
			    }
			    ++_nbr_failed;
			    return code;
		    });
	}
	~OutOfDescriptors () { FileAccess::set_open_fault ({}); }
	OutOfDescriptors (const OutOfDescriptors &other) = delete;
	OutOfDescriptors &operator= (const OutOfDescriptors &other) = delete;

	int get_nbr_failed () const noexcept { return _nbr_failed; }

private:
	int _nbr_failed = 0;
};

} // namespace

TEST (SettingsFile, WritingOneKeyKeepsEveryOtherKeyInPlace)
{
	TempRoots tmp;
	TempRoots::put (tmp.settings (), "{\"zeta\": [1, {\"x\": \"y\"}], \"dsp_version\": \"0.9.0\", \"window_size\": "
	                                 "1.5, \"animate_widgets\": false}");

	ASSERT_TRUE (SettingsFile::write_key ("dsp_version", "1.0.0"));
	ASSERT_TRUE (SettingsFile::write_key ("midi_learn", juce::Array<juce::var> ()));

	const juce::String text = read_text (tmp.settings ());
	const juce::var json = juce::JSON::parse (text);
	ASSERT_TRUE (PatchText::is_object (json));
	const auto &props = json.getDynamicObject ()->getProperties ();
	ASSERT_EQ (props.size (), 5);
	EXPECT_EQ (props.getName (0).toString (), "zeta");
	EXPECT_EQ (props.getName (1).toString (), "dsp_version");
	EXPECT_EQ (props.getName (4).toString (), "midi_learn");
	EXPECT_EQ (juce::JSON::toString (json["zeta"], true), "[1, {\"x\": \"y\"}]");
	EXPECT_EQ (json["dsp_version"].toString (), "1.0.0");
	EXPECT_DOUBLE_EQ (double (json["window_size"]), 1.5);
	EXPECT_FALSE (SettingsFile::read_animate_widgets ());
	EXPECT_FLOAT_EQ (SettingsFile::read_window_size (), 1.5f);

	// CRLF everywhere, no byte-order mark.
	const std::string raw = TempRoots::bytes (tmp.settings ());
	ASSERT_GT (raw.size (), 3u);
	EXPECT_EQ (raw[0], '{') << "no byte-order mark";
	EXPECT_TRUE (text.contains ("\r\n"));
	EXPECT_FALSE (text.replace ("\r\n", "").containsAnyOf ("\r\n"));
}

TEST (SettingsFile, NothingIsWrittenWithoutTheSharedProductFolder)
{
	TempRoots tmp (false);
	EXPECT_FALSE (SettingsFile::write_dsp_version ());
	EXPECT_FALSE (SettingsFile::write_settings (juce::var (new juce::DynamicObject)));
	EXPECT_FALSE (MidiLearnSettings::save_learn (7, 1, { 0, 4 }));
	EXPECT_FALSE (tmp.settings ().exists ());
	EXPECT_FALSE (tmp.settings ().getParentDirectory ().exists ());
}

// One reader, one verdict. A file that exists but cannot serve (not an
// object, not UTF-8, too large) is never written over: the next write keeps
// it aside, byte for byte, and starts a fresh object.
TEST (SettingsFile, UnusableContentsAreKeptAsideBeforeAFreshWrite)
{
	using Verdict = SettingsFile::Verdict;
	struct Case
	{
		const char *what;
		std::string bytes;
		Verdict verdict;
	};
	const Case cases[] = {
		{ "no file", "", Verdict::ABSENT },
		{ "empty", "", Verdict::ABSENT },
		{ "white space", " \r\n ", Verdict::ABSENT },
		{ "array", "[1, 2, 3]", Verdict::UNUSABLE },
		{ "cut short", "{\"dsp_version\": \"1.0", Verdict::UNUSABLE },
		{ "UTF-16 garbage", "\xff\xfe garbage", Verdict::UNUSABLE },
		{ "Latin-1 in a key", "{\"caf\xe9\": 1, \"midi_learn\": []}", Verdict::UNUSABLE },
		{ "Latin-1 in a value", "{\"dsp_version\": \"1.0.0\", \"name\": \"Ren\xe9\"}", Verdict::UNUSABLE },
		{ "zero byte", std::string ("{\"a\": 1}\0{", 10), Verdict::UNUSABLE },
		{ "10 MB", "{\"midi_learn\": [], \"pad\": \"" + std::string (10 << 20, 'a') + "\"}", Verdict::UNUSABLE },
	};
	for (const auto &c : cases)
	{
		TempRoots tmp;
		if (std::string (c.what) != "no file")
		{
			TempRoots::put_bytes (tmp.settings (), c.bytes);
		}
		EXPECT_EQ (SettingsFile::read ().verdict, c.verdict) << c.what;
		EXPECT_FALSE (PatchText::is_object (SettingsFile::read_settings ())) << c.what;
		EXPECT_FLOAT_EQ (SettingsFile::read_window_size (), 1.0f) << c.what;
		EXPECT_TRUE (SettingsFile::read_animate_widgets ()) << c.what;

		ASSERT_TRUE (SettingsFile::write_dsp_version ()) << c.what;
		const juce::var json = SettingsFile::read_settings ();
		ASSERT_TRUE (PatchText::is_object (json)) << c.what;
		EXPECT_EQ (json.getDynamicObject ()->getProperties ().size (), 1) << c.what;
		EXPECT_EQ (json["dsp_version"].toString (), "1.0.0") << c.what;

		const juce::File aside = find_kept_aside (tmp.settings ());
		EXPECT_EQ (aside.existsAsFile (), c.verdict == Verdict::UNUSABLE) << c.what;
		if (c.verdict == Verdict::UNUSABLE)
		{
			EXPECT_TRUE (TempRoots::bytes (aside) == c.bytes) << c.what;
		}
	}
}

// A read error decides what becomes of the file only where it says the file
// can never be read as it stands (no permission, a path that names no
// readable file): then it is kept aside whole and replaced. Any other error
// (out of descriptors, an I/O error, a network home that is slow, busy or
// gone stale, one not known at all) says nothing of its content, which may
// hold everything the user set: it stays as it is, nothing is written, and
// the instance runs on the defaults.
TEST (SettingsFile, OnlyAReadErrorThatLastsPutsTheFileAside)
{
	constexpr int unknown_code = 4095;
	const struct
	{
		int code;
		bool lasting;
	} case_arr[] = {
		{ EMFILE, false },       { ENFILE, false }, { EINTR, false },     { EIO, false },         { ENOMEM, false },
		{ EAGAIN, false },       { ESTALE, false }, { ETIMEDOUT, false }, { EBUSY, false },       { ENOLCK, false },
		{ unknown_code, false }, { EACCES, true },  { EPERM, true },      { ENAMETOOLONG, true }, { EISDIR, true },
		{ ENXIO, true },         { ENODEV, true },  { EOVERFLOW, true },
	};
	for (const auto &c : case_arr)
	{
		TempRoots tmp;
		TempRoots::put (tmp.shared ().getChildFile ("Factory/f/p.cvp"));
		const std::string bytes = "{\"dsp_version\": \"1.0.0\", \"midi_learn\": []}";
		TempRoots::put_bytes (tmp.settings (), bytes);
		{
			OutOfDescriptors fault (tmp.settings (), c.code);
			const SettingsFile::Contents contents = SettingsFile::read ();
			EXPECT_EQ (contents.verdict, c.lasting ? SettingsFile::Verdict::UNUSABLE : SettingsFile::Verdict::UNREAD)
			    << c.code;
			EXPECT_TRUE (contents.reason.contains (std::strerror (c.code))) << contents.reason;
			EXPECT_EQ (FactoryInstaller::needs_factory_install (), c.lasting) << c.code;
			EXPECT_FLOAT_EQ (SettingsFile::read_window_size (), 1.0f) << c.code;

			juce::String err;
			EXPECT_EQ (SettingsFile::write_dsp_version (&err), c.lasting) << c.code;
			if (! c.lasting)
			{
				EXPECT_TRUE (err.contains ("cannot be read now")) << err;
				EXPECT_FALSE (SettingsFile::write_settings (juce::var (new juce::DynamicObject))) << c.code;
				juce::String brief;
				EXPECT_FALSE (SettingsFile::can_store (nullptr, &brief)) << c.code;
				EXPECT_EQ (brief, "the file cannot be read now");
			}
		}
		const juce::File aside = find_kept_aside (tmp.settings ());
		EXPECT_EQ (aside.existsAsFile (), c.lasting) << c.code;
		EXPECT_TRUE (TempRoots::bytes (c.lasting ? aside : tmp.settings ()) == bytes) << c.code;
		if (c.lasting)
		{
			const juce::var json = SettingsFile::read_settings ();
			EXPECT_EQ (json["dsp_version"].toString (), "1.0.0") << c.code;
			EXPECT_EQ (json.getDynamicObject ()->getProperties ().size (), 1) << c.code;
		}
	}
}

// Another user's settings file (the host run once as root, a restored
// backup) cannot be read at any start: it is kept aside whole and replaced,
// so the Factory bank is installed and MIDI learns are stored. Where the
// folder takes no new file either, it stays, the Factory bank is still
// installed, and learns last as long as the instance.
TEST (SettingsFile, FileTheUserMayNotReadIsKeptAsideAndReplaced)
{
	std::string why_not;
	const bool ran = run_unprivileged (
	    []
	    {
		    for (const bool writable_flag : { true, false })
		    {
			    TempRoots tmp;
			    TempRoots::put (tmp.shared ().getChildFile ("Factory/Sweeps/Slow Sweep.cvp"));
			    const std::string bytes = "{\"dsp_version\": \"1.0.0\", \"midi_learn\": []}";
			    TempRoots::put_bytes (tmp.settings (), bytes);
			    const std::string file_path = tmp.settings ().getFullPathName ().toStdString ();
			    const std::string folder_path = tmp.settings ().getParentDirectory ().getFullPathName ().toStdString ();
			    ASSERT_EQ (::chmod (file_path.c_str (), 0), 0);
			    if (! writable_flag)
			    {
				    ASSERT_EQ (::chmod (folder_path.c_str (), 0555), 0);
			    }
			    {
				    TestDsp dsp;
				    EXPECT_TRUE (tmp.root ().getChildFile ("Factory/Sweeps/Slow Sweep.cvp").existsAsFile ())
				        << writable_flag;
				    dsp.learn_midi (1, 0.0, 4.0);
				    dsp.use_midi_manager ().handle_message (juce::MidiMessage::controllerEvent (1, 7, 127));
				    ASSERT_TRUE (dsp.flush_host_worker (10000));
				    EXPECT_TRUE (dsp.has_midi_assignment (1)) << writable_flag;
				    EXPECT_EQ (dsp.get_settings_problem (), writable_flag ? "" : "the folder is not writable");
			    }
			    ::chmod (folder_path.c_str (), 0755);

			    const juce::File aside = find_kept_aside (tmp.settings ());
			    EXPECT_EQ (aside.existsAsFile (), writable_flag);
			    ::chmod ((writable_flag ? aside : tmp.settings ()).getFullPathName ().toRawUTF8 (), 0600);
			    EXPECT_TRUE (TempRoots::bytes (writable_flag ? aside : tmp.settings ()) == bytes) << writable_flag;
			    if (writable_flag)
			    {
				    EXPECT_EQ (SettingsFile::read_settings ()["dsp_version"].toString (), "1.0.0");
				    TestDsp later;
				    EXPECT_TRUE (later.has_midi_assignment (1)) << "the learn was stored";
			    }
		    }
	    },
	    why_not);
	if (! ran)
	{
		GTEST_SKIP () << why_not;
	}
}

// A large host session out of file descriptors: the settings cannot be
// opened while an instance starts. Nothing is installed, kept aside or
// written, the instance runs without its MIDI-learn table, and the next
// start finds everything again.
TEST (SettingsFile, FileThatCannotBeOpenedAtAStartIsReadAgainAtTheNext)
{
	TempRoots tmp;
	TempRoots::put (tmp.shared ().getChildFile ("Factory/Sweeps/Slow Sweep.cvp"));
	const juce::File kept = TempRoots::put (tmp.root ().getChildFile ("Factory/Sweeps/Edited.cvp"));
	const std::string bytes = "{\"dsp_version\": \"1.0.0\", \"window_size\": 1.5, \"midi_learn\": [{\"source\": 7, "
	                          "\"destinations\": [{\"destination\": \"4\", \"min_range\": 40, \"max_range\": 1000}]}]}";
	TempRoots::put_bytes (tmp.settings (), bytes);

	{
		OutOfDescriptors out_of_fds (tmp.settings ());
		TestDsp dsp;
		EXPECT_GT (out_of_fds.get_nbr_failed (), 0);
		EXPECT_TRUE (dsp.use_midi_manager ().copy_assignments ().empty ());
		EXPECT_FLOAT_EQ (SettingsFile::read_window_size (), 1.0f);
		EXPECT_FALSE (MidiLearnSettings::save_learn (5, 15, { 0, 1 }));
		EXPECT_FALSE (SettingsFile::write_dsp_version ());
	}
	EXPECT_TRUE (TempRoots::bytes (tmp.settings ()) == bytes);
	EXPECT_FALSE (find_kept_aside (tmp.settings ()).exists ());
	EXPECT_TRUE (kept.existsAsFile ()) << "the Factory bank was not installed again";

	TestDsp later;
	const MidiLearnSettings::Table table = later.use_midi_manager ().copy_assignments ();
	ASSERT_EQ (table.size (), 1u);
	ASSERT_EQ (table.at (7).count (4), 1u);
	EXPECT_DOUBLE_EQ (table.at (7).at (4).max_val, 1000);
	EXPECT_FLOAT_EQ (SettingsFile::read_window_size (), 1.5f);
	EXPECT_TRUE (kept.existsAsFile ());
}

// A fresh home (no Factory bank, or one without a patch) gets its bank also
// while the settings cannot be read; nothing is written to them, and the
// next start reads them as they were.
TEST (SettingsFile, AFreshHomeGetsItsFactoryBankWhileTheSettingsCannotBeRead)
{
	for (const bool empty_bank_flag : { false, true })
	{
		TempRoots tmp;
		TempRoots::put (tmp.shared ().getChildFile ("Factory/Sweeps/Slow Sweep.cvp"));
		const juce::File bank = tmp.root ().getChildFile ("Factory");
		if (empty_bank_flag)
		{
			TempRoots::put (bank.getChildFile ("Sweeps/notes.txt"), "not a patch");
		}
		const std::string bytes =
		    "{\"dsp_version\": \"1.0.0\", \"midi_learn\": [{\"source\": 7, "
		    "\"destinations\": [{\"destination\": \"4\", \"min_range\": 40, \"max_range\": 1000}]}]}";
		TempRoots::put_bytes (tmp.settings (), bytes);
		{
			OutOfDescriptors out_of_fds (tmp.settings ());
			TestDsp dsp;
			EXPECT_TRUE (bank.getChildFile ("Sweeps/Slow Sweep.cvp").existsAsFile ()) << empty_bank_flag;
		}
		EXPECT_TRUE (TempRoots::bytes (tmp.settings ()) == bytes) << empty_bank_flag;
		EXPECT_FALSE (find_kept_aside (tmp.settings ()).exists ()) << empty_bank_flag;

		TestDsp later;
		EXPECT_EQ (later.use_midi_manager ().copy_assignments ().size (), 1u) << empty_bank_flag;
	}
}

// Where the unusable file cannot be renamed, nothing is written at all and
// the plug-in runs on its defaults.
TEST (SettingsFile, UnusableFileThatCannotBeKeptAsideIsLeftAlone)
{
	std::string why_not;
	const bool ran = run_unprivileged (
	    []
	    {
		    TempRoots tmp;
		    const std::string bytes = "[\"my\", \"own\", \"notes\"]";
		    TempRoots::put_bytes (tmp.settings (), bytes);
		    const juce::File folder = tmp.settings ().getParentDirectory ();
		    // The lock file exists already; the folder takes no new file.
		    ASSERT_TRUE (SettingsFile::can_store ());
		    ASSERT_EQ (::chmod (folder.getFullPathName ().toRawUTF8 (), 0555), 0);

		    juce::String err;
		    EXPECT_FALSE (SettingsFile::write_dsp_version (&err));
		    EXPECT_TRUE (err.contains ("cannot be kept aside")) << err;
		    EXPECT_FALSE (MidiLearnSettings::save_learn (7, 1, { 0, 4 }));
		    EXPECT_TRUE (TempRoots::bytes (tmp.settings ()) == bytes);
		    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 2) << "and its lock file";
		    EXPECT_FLOAT_EQ (SettingsFile::read_window_size (), 1.0f);
		    ::chmod (folder.getFullPathName ().toRawUTF8 (), 0755);
	    },
	    why_not);
	if (! ran)
	{
		GTEST_SKIP () << why_not;
	}
}

TEST (SettingsFile, NestingBeyondTheCapDoesNotParse)
{
	TempRoots tmp;
	TempRoots::put (tmp.settings (), "{\"a\": " + juce::String::repeatedString ("[", 5000) +
	                                     juce::String::repeatedString ("]", 5000) + "}");
	EXPECT_FALSE (PatchText::is_object (SettingsFile::read_settings ()));
}

TEST (MidiLearnSettings, ChangesApplyToTheTableReadFromTheFile)
{
	TempRoots tmp;
	TempRoots::put (tmp.settings (), "{\"dsp_version\": \"1.0.0\", \"window_size\": 1.5}");

	// Two instances share the file: each learn lands on what the other wrote.
	ASSERT_TRUE (MidiLearnSettings::save_learn (7, 1, { 0, 4 }));
	ASSERT_TRUE (MidiLearnSettings::save_learn (5, 15, { 0.25, 0.75 }));
	ASSERT_TRUE (MidiLearnSettings::save_learn (7, 4, { 40, 10240 }));
	ASSERT_TRUE (MidiLearnSettings::save_learn (7, 1, { 1, 2 })); // replaces the range

	MidiLearnSettings::Table table;
	ASSERT_TRUE (MidiLearnSettings::load (table));
	ASSERT_EQ (table.size (), 2u);
	EXPECT_EQ (table[7].size (), 2u);
	EXPECT_DOUBLE_EQ (table[7][1].min_val, 1);
	EXPECT_DOUBLE_EQ (table[7][4].max_val, 10240);
	EXPECT_DOUBLE_EQ (table[5][15].min_val, 0.25);

	// Clearing the only destination of controller 5 keeps its element.
	ASSERT_TRUE (MidiLearnSettings::save_clear (15));
	const juce::var settings = SettingsFile::read_settings ();
	EXPECT_DOUBLE_EQ (double (settings["window_size"]), 1.5);
	EXPECT_EQ (juce::JSON::toString (settings["midi_learn"], true),
	           "[{\"source\": 5, \"destinations\": []}, {\"source\": 7, \"destinations\": ["
	           "{\"destination\": \"1\", \"min_range\": 1.0, \"max_range\": 2.0}, "
	           "{\"destination\": \"4\", \"min_range\": 40.0, \"max_range\": 10240.0}]}]");

	MidiLearnSettings::Table reloaded;
	ASSERT_TRUE (MidiLearnSettings::load (reloaded));
	EXPECT_EQ (reloaded.count (5), 0u) << "a controller without destinations is not loaded";
	EXPECT_EQ (reloaded.size (), 1u);
}

TEST (MidiLearnSettings, LoadingKeepsOnlyValidEntries)
{
	TempRoots tmp;
	TempRoots::put (tmp.settings (), R"({"midi_learn": [
		{"source": 1, "destinations": [
			{"destination": 15, "min_range": 0, "max_range": 1},
			{"destination": "16", "min_range": 0.5},
			{"destination": "11", "min_range": 0, "max_range": 1},
			{"destination": 620, "min_range": 0, "max_range": 1},
			{"destination": "1x", "min_range": 0, "max_range": 1},
			{"destination": 3, "min_range": "a", "max_range": 1},
			7 ]},
		{"source": 128, "destinations": [{"destination": 4, "min_range": 0, "max_range": 1}]},
		{"source": -1, "destinations": [{"destination": 4, "min_range": 0, "max_range": 1}]},
		{"source": "2", "destinations": [{"destination": 4, "min_range": 0, "max_range": 1}]},
		{"source": 3},
		"junk" ]})");

	MidiLearnSettings::Table table;
	table[9][0] = { 0, 1 }; // what the instance held already stays
	ASSERT_TRUE (MidiLearnSettings::load (table));
	ASSERT_EQ (table.size (), 3u);
	ASSERT_EQ (table[1].size (), 2u);
	EXPECT_DOUBLE_EQ (table[1][15].max_val, 1);
	EXPECT_DOUBLE_EQ (table[1][16].min_val, 0.5);
	EXPECT_DOUBLE_EQ (table[1][16].max_val, 0) << "a missing member reads as 0";
	EXPECT_EQ (table[2].size (), 1u);
	EXPECT_EQ (table.count (9), 1u);
}
