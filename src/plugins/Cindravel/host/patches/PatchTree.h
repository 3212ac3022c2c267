#pragma once

#include <juce_core/juce_core.h>

// The patch tree on disk: banks (the patch root's sub-folders), folders
// inside banks, patch files ("*.cvp", any letter case; regular files only,
// through links too) inside folders. The
// tree is read afresh at every call; nothing is cached. Every list is in
// tree order: anything named "Factory" first, then by lower-cased full path.
class PatchTree
{
public:
	static constexpr const char *_patch_ext = "cvp";
	static constexpr const char *_default_patch = "Za dide vezorad";

	// The patch root and the two standard banks are created when missing.
	static juce::File get_patch_root_folder ();
	static juce::File get_factory_bank_folder ();
	static juce::File get_user_bank_folder ();

	// Never created here.
	static juce::File get_common_product_folder ();
	static juce::File get_factory_source_folder ();

	static bool is_patch_file (const juce::File &file);
	static bool is_factory_patch (const juce::File &file);

	// The tree order: true when a sorts before b. A strict weak ordering:
	// two entries both named "Factory", or whose paths differ only in letter
	// case, are ordered by their full paths.
	static bool compare_tree_entries (const juce::File &a, const juce::File &b);

	// Sub-folders, or patch files, directly inside a folder, in tree order.
	static juce::Array<juce::File> list_sub_folders (const juce::File &folder);
	static juce::Array<juce::File> list_patch_files (const juce::File &folder);

	// Every patch file at bank/folder/patch depth, in tree order. One empty
	// file when the tree has no folder at all; empty when there are folders
	// but no patch file.
	static juce::Array<juce::File> list_programs ();

	// Patch files anywhere below the patch root, at any depth.
	static int count_patch_files ();

	// The program index of the first patch whose file name contains the
	// default patch's name.
	static bool find_default_program (int &index);

	// bank, folder: a negative index takes every entry of the level, a larger
	// one the last. The empty file when nothing is selected.
	static juce::File resolve_program (int bank, int folder, int program);

	// A name that stays a plain file name in its folder on every platform:
	// not empty, not "." or "..", no separator or reserved character, no
	// control character, no trailing dot or space, no reserved device name.
	static bool is_legal_patch_name (const juce::String &name);

	// Renames program index of the list (the host's program list) to
	// name + ".cvp" in the same folder. Refused (false, nothing changes)
	// for an index outside the list, an illegal name, or a name that another
	// file of the folder already has.
	static bool rename_program (const juce::Array<juce::File> &program_list, int index, const juce::String &name);

	// Every patch file anywhere inside the folder, in file-system order.
	// Links to folders are followed, but each real folder is entered once,
	// and no deeper than _max_walk_depth below the folder.
	static juce::Array<juce::File> find_patch_files_recursive (const juce::File &folder);
	static constexpr int _max_walk_depth = 16;
};
