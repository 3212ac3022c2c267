/*
 * Reads the patch tree on disk afresh at every call: the patch root, its banks, the folders in
 * each bank and the patch files in each folder. The listings all go through list_sub_folders and
 * list_patch_files, which sort with compare_tree_entries. list_programs and resolve_program chain
 * these level by level, so a program index counts across every folder of every bank in that order.
 * find_patch_files_recursive instead walks to any depth, and records real paths so that links
 * cannot make it loop. rename_program checks the name with is_legal_patch_name and never moves
 * over an existing file.
 */
#include "host/patches/PatchTree.h"

#include "host/platform/FileAccess.h"
#include "host/platform/PlatformFolders.h"

#include <algorithm>
#include <set>

namespace
{

// Matched exactly and with letter case, at any level of the tree, so a folder named "factory"
// sorts with the others.
const juce::String factory_name ("Factory");

juce::File get_created_child (const juce::File &parent, const char *name)
{
	const juce::File folder = parent.getChildFile (name);
	if (! folder.isDirectory ())
	{
		folder.createDirectory ();
	}
	return folder;
}

// std::sort needs a strict weak ordering, which compare_tree_entries keeps by breaking every tie
// on the full path.
void sort_tree (juce::Array<juce::File> &files)
{
	std::sort (files.begin (), files.end (), &PatchTree::compare_tree_entries);
}

// Concatenates the listings in parent order without sorting them again, so the result is grouped
// by parent and sorted only within each group.
juce::Array<juce::File> list_folders_of_all (const juce::Array<juce::File> &parents)
{
	juce::Array<juce::File> result;
	for (const auto &parent : parents)
	{
		result.addArray (PatchTree::list_sub_folders (parent));
	}
	return result;
}

juce::Array<juce::File> list_patches_of_all (const juce::Array<juce::File> &folders)
{
	juce::Array<juce::File> result;
	for (const auto &folder : folders)
	{
		result.addArray (PatchTree::list_patch_files (folder));
	}
	return result;
}

// Keeps every entry for a negative index, else the entry at the index
// clamped to the list.
juce::Array<juce::File> select (const juce::Array<juce::File> &list, int index)
{
	// For example, with 3 entries, index 5 gives { list[2] }, index -1 gives all 3, and an empty
	// list stays empty.
	if (index < 0 || list.isEmpty ())
	{
		return list;
	}
	return { list[std::min (index, list.size () - 1)] };
}

} // namespace

juce::File PatchTree::get_patch_root_folder ()
{
	const juce::File root = PlatformFolders::get_roots ().patch_root;
	if (! root.isDirectory ())
	{
		root.createDirectory ();
	}
	return root;
}

juce::File PatchTree::get_factory_bank_folder ()
{
	return get_created_child (get_patch_root_folder (), "Factory");
}

juce::File PatchTree::get_user_bank_folder ()
{
	return get_created_child (get_patch_root_folder (), "User");
}

juce::File PatchTree::get_common_product_folder ()
{
	return PlatformFolders::get_roots ().common_product;
}

juce::File PatchTree::get_factory_source_folder ()
{
	return get_common_product_folder ().getChildFile ("Factory");
}

bool PatchTree::is_patch_file (const juce::File &file)
{
	// The extension matches in any letter case, as on Windows.
	return file.getFileExtension ().equalsIgnoreCase (juce::String (".") + _patch_ext);
}

bool PatchTree::is_factory_patch (const juce::File &file)
{
	return file.isAChildOf (get_factory_bank_folder ());
}

bool PatchTree::compare_tree_entries (const juce::File &a, const juce::File &b)
{
	const bool a_factory = (a.getFileName () == factory_name);
	const bool b_factory = (b.getFileName () == factory_name);
	if (a_factory != b_factory)
	{
		return a_factory;
	}

	const juce::String a_path = a.getFullPathName ();
	const juce::String b_path = b.getFullPathName ();
	// For example, "b" and "A" compare as "b" and "a", so "A" sorts first.
	const int cmp_lower = a_path.toLowerCase ().compare (b_path.toLowerCase ());
	if (cmp_lower != 0)
	{
		return cmp_lower < 0;
	}

	// "a" and "A" may both exist on a case-sensitive file system.
	return a_path.compare (b_path) < 0;
}

juce::Array<juce::File> PatchTree::list_sub_folders (const juce::File &folder)
{
	juce::Array<juce::File> result = folder.findChildFiles (juce::File::findDirectories, false, "*");
	sort_tree (result);
	return result;
}

juce::Array<juce::File> PatchTree::list_patch_files (const juce::File &folder)
{
	juce::Array<juce::File> result;
	for (const auto &file : folder.findChildFiles (juce::File::findFiles, false, "*"))
	{
		// A name ending in ".cvp" that is not a regular file, such as a folder, is left out.
		if (is_patch_file (file) && FileAccess::is_regular_file (file))
		{
			result.add (file);
		}
	}
	sort_tree (result);
	return result;
}

namespace
{

// Folders are entered once per real folder, however many links lead there,
// and no deeper than the limit.
void find_patch_files_below (const juce::File &folder, int depth, std::set<juce::String> &visited,
                             juce::Array<juce::File> &result)
{
	for (const auto &entry : juce::RangedDirectoryIterator (folder, false, "*", juce::File::findFilesAndDirectories))
	{
		const juce::File file = entry.getFile ();
		if (entry.isDirectory ())
		{
			// At the limit, folders are skipped but files at that level are still collected. With
			// a limit of 16, folders are entered down to depth 16.
			if (depth >= PatchTree::_max_walk_depth)
			{
				continue;
			}
			const juce::File real = FileAccess::get_real_path (file);
			// A folder whose real path cannot be found is skipped. insert reports false for a real
			// folder already entered, so a link cycle, or two links to one folder, is walked once.
			if (real != juce::File () && visited.insert (real.getFullPathName ()).second)
			{
				// The walk goes on through the path as found rather than the real one, so the
				// results keep the link's path.
				find_patch_files_below (file, depth + 1, visited, result);
			}
		}
		else if (PatchTree::is_patch_file (file) && FileAccess::is_regular_file (file))
		{
			result.add (file);
		}
	}
}

} // namespace

juce::Array<juce::File> PatchTree::find_patch_files_recursive (const juce::File &folder)
{
	juce::Array<juce::File> result;
	const juce::File real = FileAccess::get_real_path (folder);
	if (real == juce::File () || ! folder.isDirectory ())
	{
		return result;
	}
	// The root is seeded here so that a link leading back to it is not entered again.
	std::set<juce::String> visited{ real.getFullPathName () };
	find_patch_files_below (folder, 0, visited, result);
	return result;
}

juce::Array<juce::File> PatchTree::list_programs ()
{
	// Only files two levels below the banks are listed. A patch lying directly in a bank or in the
	// root is not a program.
	const juce::Array<juce::File> folders = list_folders_of_all (list_sub_folders (get_patch_root_folder ()));
	if (folders.isEmpty ())
	{
		return { juce::File () };
	}
	return list_patches_of_all (folders);
}

int PatchTree::count_patch_files ()
{
	return find_patch_files_recursive (get_patch_root_folder ()).size ();
}

bool PatchTree::find_default_program (int &index)
{
	const juce::Array<juce::File> programs = list_programs ();
	for (int pos = 0; pos < programs.size (); ++pos)
	{
		// A case-sensitive substring match, so the first match in tree order wins.
		if (programs[pos].getFileName ().contains (_default_patch))
		{
			index = pos;
			return true;
		}
	}
	return false;
}

juce::File PatchTree::resolve_program (int bank, int folder, int program)
{
	// For example, bank -1, folder 2, program 0: the folders of all banks are concatenated, the
	// third one is taken, then its first patch.
	const juce::Array<juce::File> banks = select (list_sub_folders (get_patch_root_folder ()), bank);
	if (banks.isEmpty ())
	{
		return {};
	}
	const juce::Array<juce::File> folders = select (list_folders_of_all (banks), folder);
	if (folders.isEmpty ())
	{
		return {};
	}
	const juce::Array<juce::File> files = list_patches_of_all (folders);
	// Unlike bank and folder, a negative program selects nothing. A large one is clamped to the
	// last file.
	if (files.isEmpty () || program < 0)
	{
		return {};
	}
	return files[std::min (program, files.size () - 1)];
}

bool PatchTree::is_legal_patch_name (const juce::String &name)
{
	if (name.isEmpty () || name == "." || name == "..")
	{
		return false;
	}
	// Room for the extension within the usual 255-byte file-name limit.
	if (name.getNumBytesAsUTF8 () > 250)
	{
		return false;
	}
	for (auto ptr = name.getCharPointer (); ! ptr.isEmpty (); ++ptr)
	{
		const juce::juce_wchar c = *ptr;
		// Refuses code points below 32 and DEL.
		if (c < 32 || c == 127 || juce::String ("<>:\"/\\|?*").containsChar (c))
		{
			return false;
		}
	}
	if (name.endsWithChar ('.') || name.endsWithChar (' '))
	{
		return false;
	}

	// Windows reserves these device names, with any extension.
	const juce::String stem = name.upToFirstOccurrenceOf (".", false, false).trimEnd ();
	static const char *const reserved[] = { "CON",  "PRN",  "AUX",  "NUL",  "COM1", "COM2", "COM3", "COM4",
		                                    "COM5", "COM6", "COM7", "COM8", "COM9", "LPT1", "LPT2", "LPT3",
		                                    "LPT4", "LPT5", "LPT6", "LPT7", "LPT8", "LPT9" };
	for (const char *device : reserved)
	{
		if (stem.equalsIgnoreCase (device))
		{
			return false;
		}
	}

	return true;
}

bool PatchTree::rename_program (const juce::Array<juce::File> &program_list, int index, const juce::String &name)
{
	if (index < 0 || index >= program_list.size () || ! is_legal_patch_name (name))
	{
		return false;
	}
	const juce::File source = program_list[index];
	if (source == juce::File () || ! source.existsAsFile ())
	{
		return false;
	}
	const juce::File target = source.getSiblingFile (name + "." + _patch_ext);
	if (target.getFullPathName () == source.getFullPathName ())
	{
		// The name is already the file's own, so there is nothing to move, and that counts as
		// success.
		return true;
	}
	// The framework's move deletes an existing target first: on a file
	// system that ignores letter case, that would be the source itself.
	if (target.exists ())
	{
		// For example, renaming "pad.cvp" to "Pad" on a file system that ignores letter case finds
		// the source itself as the target, so the rename is refused.
		return false;
	}
	return source.moveFileTo (target);
}
