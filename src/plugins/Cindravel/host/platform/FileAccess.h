#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <functional>

// The file-system calls that files from outside need and the framework's
// File does not make safely: a file is read only when it is a regular file
// (a pipe, socket or device is refused before anything opens it, and the
// open itself never blocks), links are resolved to real paths (so a walk
// visits each real folder once and a rewrite goes to a link's target), and
// a rename never falls back to copying. Failures come with the system's
// reason in the optional text.
class FileAccess
{
public:
	enum class Kind
	{
		ABSENT,  // nothing there (or a link to nothing)
		REGULAR, // a regular file, possibly through links
		FOLDER,
		OTHER,  // pipe, socket, device
		UNKNOWN // the system could not tell (permissions, I/O)
	};

	enum class ReadResult
	{
		READ,
		ABSENT,
		REFUSED,   // not a regular file
		TOO_LARGE, // more than the caller's limit
		FAILED,    // exists, could not be read this time (out of descriptors,
		           // interrupted, I/O, a stale or slow network share, any
		           // error not known to last): nothing is known of its
		           // content, a later read may work
		UNREADABLE // exists, and the system says it can never be read as it
		           // stands (no permission, a path that names no readable
		           // file)
	};

	static Kind get_kind (const juce::File &file, juce::String *err_ptr = nullptr);
	static bool is_regular_file (const juce::File &file) { return get_kind (file) == Kind::REGULAR; }

	// The whole content of a regular file of at most max_bytes.
	static ReadResult read_regular (const juce::File &file, std::size_t max_bytes, juce::MemoryBlock &data,
	                                juce::String *err_ptr = nullptr);

	// The path with every link resolved; the empty file when the file does
	// not exist or a link leads nowhere.
	static juce::File get_real_path (const juce::File &file);

	// Where a rewrite of the file must go: the file itself, or the real file
	// behind it when it is a link. The empty file for a link that leads
	// nowhere (it is not replaced by a file of its own).
	static juce::File get_write_target (const juce::File &file);

	// A plain rename in the same file system. Never copies, and never
	// replaces an existing target.
	static bool rename_to_new (const juce::File &from, const juce::File &to, juce::String *err_ptr = nullptr);

	// true when a new file can be made in the folder right now (one is made
	// and removed).
	static bool can_create_files_in (const juce::File &folder, juce::String *err_ptr = nullptr);

	// Creates an empty temporary file beside the target, exclusively: a name
	// that exists (another process's, another copy of this code loaded in
	// the same process, a leftover) is skipped, never opened. The name is
	// short (a name at the file system's limit still has room for it),
	// hidden, without the target's extension, so a leftover is never listed
	// as a patch, and differs between copies of this code in one process.
	// The empty file, with the reason in the optional text, when none can
	// be created.
	static juce::File make_temp_sibling (const juce::File &target, juce::String *err_ptr = nullptr);

	// Tests make read_regular's open fail as the system would (out of
	// descriptors, say): the function sees each file before it is opened and
	// gives the system's error code to fail with, or 0 to open it. Not
	// synchronised: set it while no other thread reads files; an empty
	// function restores the plain open.
	using OpenFault = std::function<int (const juce::File &file)>;
	static void set_open_fault (OpenFault fault);

	// Tests stand in for another copy of this code rewriting in the same
	// folder at the same moment: the function sees each temporary name just
	// before it is created and gives the name to create instead; it may
	// create that file first, as the other copy would. Not synchronised, as
	// set_open_fault; an empty function restores the plain names.
	using TempNameFault = std::function<juce::File (const juce::File &tmp)>;
	static void set_temp_name_fault (TempNameFault fault);
};
