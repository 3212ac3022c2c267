// Rewrites through temporary files beside the target, when another writer
// (another copy of the plug-in in the same process, with the same process
// id) picks the same temporary name at the same moment.

#include "host/TempRoots.h"

#include "host/patches/PatchText.h"
#include "host/platform/FileAccess.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <set>
#include <string>
#include <thread>

namespace
{

// A folder of its own; the temporary names are the plain ones again after.
class RewriteFolder
{
public:
	RewriteFolder () { _roots.root ().createDirectory (); }
	~RewriteFolder () { FileAccess::set_temp_name_fault ({}); }
	RewriteFolder (const RewriteFolder &other) = delete;
	RewriteFolder &operator= (const RewriteFolder &other) = delete;

	juce::File get_dir () const { return _roots.root (); }

	// The names of the folder's entries, hidden ones included.
	std::set<std::string> list () const
	{
		std::set<std::string> names;
		for (const juce::File &f : get_dir ().findChildFiles (juce::File::findFilesAndDirectories, false, "*"))
		{
			names.insert (f.getFileName ().toStdString ());
		}
		return names;
	}

	static std::string read (const juce::File &file) { return file.loadFileAsString ().toStdString (); }

private:
	TempRoots _roots;
};

// Both threads wait here until the other arrives.
class Meeting
{
public:
	void meet ()
	{
		std::unique_lock<std::mutex> lock (_mutex);
		const int round = _round;
		if (++_nbr_here == 2)
		{
			_nbr_here = 0;
			++_round;
			_cond.notify_all ();
			return;
		}
		_cond.wait (lock, [&] { return _round != round; });
	}

private:
	std::mutex _mutex;
	std::condition_variable _cond;
	int _nbr_here = 0;
	int _round = 0;
};

} // namespace

// The name is taken by another writer between the moment this one chose it
// and the moment it creates it: that writer's file stays as it is, and the
// rewrite goes through another name.
TEST (FileRewrite, ATemporaryNameTakenBeforeItIsCreatedIsLeftAlone)
{
	for (const bool link_flag : { false, true })
	{
		RewriteFolder folder;
		const juce::File target = folder.get_dir ().getChildFile ("Lead.cvp");
		ASSERT_TRUE (target.replaceWithText ("old"));
		const juce::File other = folder.get_dir ().getChildFile ("other.txt");
		ASSERT_TRUE (other.replaceWithText ("the other writer's bytes"));

		juce::File taken;
		FileAccess::set_temp_name_fault (
		    [&] (const juce::File &tmp)
		    {
			    if (taken == juce::File ())
			    {
				    taken = tmp;
				    if (link_flag)
				    {
					    EXPECT_TRUE (other.createSymbolicLink (tmp, false));
				    }
				    else
				    {
					    EXPECT_TRUE (tmp.replaceWithText ("the other writer's bytes"));
				    }
			    }
			    return tmp;
		    });
		juce::String err;
		EXPECT_TRUE (PatchText::replace_file_text (target, "new content", &err)) << err;
		FileAccess::set_temp_name_fault ({});

		const char *what_0 = link_flag ? "a link" : "a file";
		EXPECT_EQ (RewriteFolder::read (target), "new content") << what_0;
		EXPECT_EQ (RewriteFolder::read (taken), "the other writer's bytes") << what_0;
		EXPECT_EQ (RewriteFolder::read (other), "the other writer's bytes") << what_0;
		EXPECT_EQ (taken.isSymbolicLink (), link_flag) << what_0;
		EXPECT_EQ (folder.list (),
		           (std::set<std::string>{ "Lead.cvp", "other.txt", taken.getFileName ().toStdString () }))
		    << what_0 << ": no temporary file left";
	}
}

// Two copies of the file code in one process, each counting its names from
// the same start, rewrite two files in one folder at the same moment.
TEST (FileRewrite, TwoWritersWithTheSameNamesLeaveTwoWholeFiles)
{
	RewriteFolder folder;
	const juce::File target_arr[2] = { folder.get_dir ().getChildFile ("A.cvp"),
		                               folder.get_dir ().getChildFile ("B.cvp") };
	// Large enough that the two writes overlap.
	const juce::String text_arr[2] = { juce::String::repeatedString ("a", 1 << 18),
		                               juce::String::repeatedString ("b", 1 << 18) };
	constexpr int nbr_rounds = 20;

	// Each writer's k-th name of a round is the other's k-th name; both reach
	// their first one together.
	thread_local int tl_nbr_names = 0;
	Meeting meeting;
	FileAccess::set_temp_name_fault (
	    [&] (const juce::File &tmp)
	    {
		    const int k = tl_nbr_names++;
		    if (k == 0)
		    {
			    meeting.meet ();
		    }
		    return tmp.getSiblingFile (".tmp-twin-" + juce::String (k));
	    });

	// Each writer looks at its own file once both are done with a round.
	bool ok_arr[2][nbr_rounds] = {};
	bool whole_arr[2][nbr_rounds] = {};
	const auto write = [&] (int w)
	{
		for (int r = 0; r < nbr_rounds; ++r)
		{
			tl_nbr_names = 0;
			const juce::String text = text_arr[w] + juce::String (r);
			ok_arr[w][r] = PatchText::replace_file_text (target_arr[w], text);
			meeting.meet ();
			whole_arr[w][r] = (target_arr[w].loadFileAsString () == text);
			meeting.meet ();
		}
	};
	std::thread other_writer (write, 1);
	write (0);
	other_writer.join ();
	FileAccess::set_temp_name_fault ({});

	for (int r = 0; r < nbr_rounds; ++r)
	{
		EXPECT_TRUE (ok_arr[0][r] && ok_arr[1][r]) << "round " << r;
		EXPECT_TRUE (whole_arr[0][r] && whole_arr[1][r]) << "round " << r;
	}
	EXPECT_EQ (folder.list (), (std::set<std::string>{ "A.cvp", "B.cvp" }));
}
