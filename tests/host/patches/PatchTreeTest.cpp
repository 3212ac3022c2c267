/*
 * Tests the patch tree against a fixed folder layout under a temporary root. It covers the ordered
 * program list, the patch count, the default program's index, resolving bank, folder and program
 * indices with clamping, the Factory test, the order of entries, legal names and renaming. The
 * fixture writes every file before each test, and PatchTree reads them from that root. rel turns
 * each result into a path relative to the root so it compares with a plain expected string. Tests
 * outside the fixture make their own TempRoots for the same purpose.
 */
#include "host/patches/PatchTree.h"
#include "host/TempRoots.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

// Banks "A", "Factory", "User"; a "Factory" folder inside "User"; patches with
// a lower- and an upper-case extension; a stray patch directly in a bank and
// one too deep to be a program; files that are not patches.
class PatchTreeFixture : public ::testing::Test
{
protected:
	void SetUp () override
	{
		// Only .cvp or .CVP files one folder below a bank become programs: A/deep/sub/d.cvp and
		// User/stray.cvp are counted but never listed.
		for (const char *path :
		     { "Factory/Sweeps/Open Sweep.cvp", "Factory/Sweeps/Za dide vezorad.cvp", "Factory/Sweeps/a sweep.cvp",
		       "A/alpha/y.cvp", "A/alpha/z.cvp", "A/Beta/x.cvp", "A/deep/sub/d.cvp", "User/Factory/u.cvp",
		       "User/Leads/A.CVP", "User/Leads/b.cvp", "User/stray.cvp" })
		{
			TempRoots::put (_tmp.root ().getChildFile (path));
		}
		// These end in other extensions, including .cvp.bak, so neither the list nor the count
		// includes them.
		TempRoots::put (_tmp.root ().getChildFile ("Factory/Sweeps.txt"), "About sweeps");
		TempRoots::put (_tmp.root ().getChildFile ("User/Leads/notes.txt"), "x");
		TempRoots::put (_tmp.root ().getChildFile ("User/Leads/old.cvp.bak"));
	}

	// Maps the empty File to an empty string instead of a relative path, so cases that expect no
	// program compare against "".
	juce::String rel (const juce::File &file) const
	{
		return file == juce::File () ? juce::String () : file.getRelativePathFrom (_tmp.root ());
	}

	TempRoots _tmp;
};

// The Factory bank comes first, then the other banks by name. Within a level, names compare
// without case, so "a sweep" precedes "Open Sweep" and A/alpha precedes A/Beta.
const std::vector<const char *> expected_programs = { "Factory/Sweeps/a sweep.cvp",
	                                                  "Factory/Sweeps/Open Sweep.cvp",
	                                                  "Factory/Sweeps/Za dide vezorad.cvp",
	                                                  "A/alpha/y.cvp",
	                                                  "A/alpha/z.cvp",
	                                                  "A/Beta/x.cvp",
	                                                  "User/Factory/u.cvp",
	                                                  "User/Leads/A.CVP",
	                                                  "User/Leads/b.cvp" };

} // namespace

TEST_F (PatchTreeFixture, ProgramsFollowTreeOrderWithFactoryFirst)
{
	const auto programs = PatchTree::list_programs ();
	// ASSERT rather than EXPECT, so the loop never indexes past either list.
	ASSERT_EQ (programs.size (), int (expected_programs.size ()));
	for (int i = 0; i < programs.size (); ++i)
	{
		EXPECT_EQ (rel (programs[i]), juce::String (expected_programs[size_t (i)])) << "program " << i;
	}
}

TEST_F (PatchTreeFixture, CountIncludesStrayAndDeepPatches)
{
	// The 9 programs plus the stray patch and the too-deep one give 11.
	EXPECT_EQ (PatchTree::count_patch_files (), int (expected_programs.size ()) + 2);
}

TEST_F (PatchTreeFixture, DefaultProgramIsIndexOfItsName)
{
	int index = -1;
	// 2 is that file's position in expected_programs, the third Factory program.
	ASSERT_TRUE (PatchTree::find_default_program (index));
	EXPECT_EQ (index, 2);

	// Moving the name to another folder with a lower-case first letter must no longer count as the
	// default.
	_tmp.root ().getChildFile ("Factory/Sweeps/Za dide vezorad.cvp").deleteFile ();
	TempRoots::put (_tmp.root ().getChildFile ("A/Beta/za dide vezorad.cvp"));
	EXPECT_FALSE (PatchTree::find_default_program (index)) << "the match is case-sensitive";
}

TEST_F (PatchTreeFixture, ResolveProgramCases)
{
	struct Case
	{
		// -1 lets the program index run over every bank.
		int bank;
		// -1 lets the index run over all folders of the chosen bank. With bank -1, folders of
		// every bank are numbered in tree order: Factory/Sweeps 0, A/alpha 1, A/Beta 2, A/deep 3,
		// User/Factory 4, User/Leads 5.
		int folder;
		// Past the end it clamps to the last program; below zero it gives no file.
		int program;
		const char *expected;
	};
	// Banks are Factory 0, A 1, User 2, and bank 7 clamps to User. (1, -1, 2) runs over A's y, z
	// and x, so it gives x. (-1, 99, 99) clamps the folder to 5, User/Leads, whose programs A.CVP
	// and b.cvp give b.cvp. A/deep holds its patch only in deep/sub, so (1, 2, 0) gives no file.
	const Case cases[] = { { -1, -1, 0, "Factory/Sweeps/a sweep.cvp" },
		                   { -1, -1, 8, "User/Leads/b.cvp" },
		                   { -1, -1, 100, "User/Leads/b.cvp" }, // clamped to the last
		                   { -1, -1, -2, "" },
		                   { 0, -1, 2, "Factory/Sweeps/Za dide vezorad.cvp" },
		                   { 1, -1, 2, "A/Beta/x.cvp" }, // across the bank's folders
		                   { 1, -1, 9, "A/Beta/x.cvp" },
		                   { 7, 0, 0, "User/Factory/u.cvp" }, // last bank, its "Factory" first
		                   { 2, 1, 1, "User/Leads/b.cvp" },
		                   { 1, 2, 0, "" },               // a folder without patches
		                   { 1, 9, 0, "" },               // clamped to that folder
		                   { -1, 1, 0, "A/alpha/y.cvp" }, // folders of every bank
		                   { -1, 4, 0, "User/Factory/u.cvp" },
		                   { -1, 99, 99, "User/Leads/b.cvp" } };
	for (const auto &c : cases)
	{
		EXPECT_EQ (rel (PatchTree::resolve_program (c.bank, c.folder, c.program)), juce::String (c.expected))
		    << "resolve (" << c.bank << ", " << c.folder << ", " << c.program << ")";
	}
}

TEST_F (PatchTreeFixture, FactoryPatchesAreThoseInsideTheFactoryBank)
{
	// Only the top-level Factory bank counts, not a folder of the same name inside another bank.
	EXPECT_TRUE (PatchTree::is_factory_patch (_tmp.root ().getChildFile ("Factory/Sweeps/a sweep.cvp")));
	EXPECT_FALSE (PatchTree::is_factory_patch (_tmp.root ().getChildFile ("User/Factory/u.cvp")));
}

TEST (PatchTree, EmptyTrees)
{
	struct Case
	{
		std::vector<const char *> files;
		std::vector<const char *> folders;
		bool one_empty;
		int count;
	};
	// With no program anywhere, these cases give a single empty File when no bank holds a folder,
	// but an empty list when folders exist without patches. Every case resolves to no file and
	// finds no default.
	const Case cases[] = {
		{ {}, {}, true, 0 },                                    // no bank
		{ {}, { "User", "Factory" }, true, 0 },                 // banks without folders
		{ { "User/stray.cvp" }, {}, true, 1 },                  // only a stray patch
		{ { "User/f/readme.txt" }, { "Factory/g" }, false, 0 }, // folders without patches
	};
	for (const auto &c : cases)
	{
		// A fresh TempRoots per case, so no case sees another's files.
		TempRoots tmp;
		for (const char *folder : c.folders)
		{
			tmp.root ().getChildFile (folder).createDirectory ();
		}
		for (const char *file : c.files)
		{
			TempRoots::put (tmp.root ().getChildFile (file));
		}
		const auto programs = PatchTree::list_programs ();
		if (c.one_empty)
		{
			ASSERT_EQ (programs.size (), 1);
			EXPECT_EQ (programs[0], juce::File ());
		}
		else
		{
			EXPECT_TRUE (programs.isEmpty ());
		}
		EXPECT_EQ (PatchTree::count_patch_files (), c.count);
		EXPECT_EQ (PatchTree::resolve_program (-1, -1, 0), juce::File ());
		int index = -1;
		EXPECT_FALSE (PatchTree::find_default_program (index));
	}
}

TEST (PatchTree, TreeOrderIsStrictAndCaseStable)
{
	TempRoots tmp;
	const juce::File root = tmp.root ();
	const juce::File entries[] = { root.getChildFile ("Factory"), root.getChildFile ("User/Factory"),
		                           root.getChildFile ("a"),       root.getChildFile ("A"),
		                           root.getChildFile ("b"),       root.getChildFile ("User") };
	for (const auto &a : entries)
	{
		// No entry sorts before itself, and for each distinct pair exactly one direction holds.
		EXPECT_FALSE (PatchTree::compare_tree_entries (a, a)) << a.getFullPathName ();
		for (const auto &b : entries)
		{
			if (a != b)
			{
				EXPECT_NE (PatchTree::compare_tree_entries (a, b), PatchTree::compare_tree_entries (b, a))
				    << a.getFullPathName () << " / " << b.getFullPathName ();
			}
		}
	}
	// User/Factory precedes the top-level "a": a Factory entry goes first even from a deeper
	// parent.
	EXPECT_TRUE (PatchTree::compare_tree_entries (entries[1], entries[2])) << "any Factory first";
	EXPECT_TRUE (PatchTree::compare_tree_entries (entries[2], entries[4])) << "a before b";
	EXPECT_TRUE (PatchTree::compare_tree_entries (entries[3], entries[4])) << "A before b";

	// Runs only where "a" and "A" can be separate folders. Names then order without case, with
	// upper case first on a tie.
	if (juce::File::areFileNamesCaseSensitive ())
	{
		for (const char *name : { "b", "a", "A", "B" })
		{
			root.getChildFile (name).createDirectory ();
		}
		const auto banks = PatchTree::list_sub_folders (root);
		juce::StringArray names;
		for (const auto &bank : banks)
		{
			names.add (bank.getFileName ());
		}
		EXPECT_EQ (names.joinIntoString (","), "A,a,B,b");
	}
}

TEST (PatchTree, LegalPatchNames)
{
	for (const char *name : { "Deep Sweep", "Sweep #2", "a.b", "Été", "CONSOLE", "x" })
	{
		EXPECT_TRUE (PatchTree::is_legal_patch_name (juce::String::fromUTF8 (name))) << name;
	}
	// Refused: separators, a drive colon, wildcards, quotes, angle brackets, a tab, a trailing dot
	// or space, and reserved device names in any case or with an extension.
	for (const char *name : { "", ".", "..", "../up", "a/b", "a\\b", "c:x", "what?", "star*", "pipe|", "quote\"", "<x>",
	                          "tab\tname", "trailing.", "trailing ", "con", "NUL.txt", "Lpt1" })
	{
		EXPECT_FALSE (PatchTree::is_legal_patch_name (name)) << name;
	}
	// 251 characters is over the length limit.
	EXPECT_FALSE (PatchTree::is_legal_patch_name (juce::String::repeatedString ("x", 251)));
}

TEST (PatchTree, RenameProgramStaysInItsFolderAndLosesNothing)
{
	TempRoots tmp;
	// Distinct contents let the later checks show that no refused rename lost or swapped data.
	const juce::File first = TempRoots::put (tmp.root ().getChildFile ("User/F/first.cvp"), "{\"n\": 1}");
	const juce::File second = TempRoots::put (tmp.root ().getChildFile ("User/F/second.cvp"), "{\"n\": 2}");
	const juce::Array<juce::File> list{ first, second };

	struct Case
	{
		int index;
		const char *name;
	};
	// Index -1 and index 2 are refused outright, unlike resolve_program, which clamps.
	const Case refused[] = {
		{ 0, "second" }, // another patch's name
		{ 0, "../escaped" }, { 0, "sub/first" }, { 0, ".." },
		{ 0, "" },           { -1, "fine" },     { 2, "fine" } // past the list: no clamping for a rename
	};
	for (const auto &c : refused)
	{
		EXPECT_FALSE (PatchTree::rename_program (list, c.index, c.name)) << c.index << " " << c.name;
	}
	EXPECT_EQ (first.loadFileAsString (), "{\"n\": 1}");
	EXPECT_EQ (second.loadFileAsString (), "{\"n\": 2}");
	// Still two entries, so a refusal leaves no new file or folder behind.
	EXPECT_EQ (tmp.root ().getChildFile ("User/F").getNumberOfChildFiles (juce::File::findFilesAndDirectories), 2);

	// The name gains the .cvp extension, the content moves with it, and '#' is allowed.
	EXPECT_TRUE (PatchTree::rename_program (list, 1, "Renamed #2"));
	EXPECT_FALSE (second.exists ());
	EXPECT_EQ (tmp.root ().getChildFile ("User/F/Renamed #2.cvp").loadFileAsString (), "{\"n\": 2}");
}
