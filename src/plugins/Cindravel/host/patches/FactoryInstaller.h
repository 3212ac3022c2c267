#pragma once

#include <juce_core/juce_core.h>

#include <atomic>

// Puts the factory patches of the shared product folder into the user's
// patch tree and brings older user patches to the current format. The
// user's "Factory" bank is replaced only by a complete copy of a source that
// holds patches.
//
// Installations are serialised across processes by a lock file in the
// patch root. Each installer copies into a working folder of its own beside
// the bank, checks that every source file arrived with its size, and only
// then swaps it in; "dsp_version" is stored only after a checked swap.
// Working folders left by an installer that died are cleared by the next
// one (a bank put aside and never replaced is put back).
class FactoryInstaller
{
public:
	// How a reset of the factory bank ended.
	enum class Outcome
	{
		INSTALLED,
		NO_SOURCE,    // the shared folder holds no factory patch
		NOT_WRITABLE, // the patch folder takes no new files
		BUSY,         // another installation held the lock all the time
		FAILED,       // the copy or the swap did not complete
		STOPPED       // given up on request while waiting
	};

	// true when the settings are missing, not an object, hold no
	// "dsp_version" or an older one, or when the shared product folder holds
	// no patch file; false while the settings file cannot be read.
	static bool needs_factory_install ();

	// Called once when an instance is built: creates the user bank and, when
	// needed, installs the factory patches, upgrades the user's patches and
	// stores "dsp_version". When the version cannot be stored (a read-only
	// settings folder) and the bank already holds the whole source, nothing
	// is installed again; the log says why. While the settings cannot be
	// read at all, only a Factory bank that is missing or holds no patch is
	// installed, and nothing is stored. true when the factory patches were
	// installed and the version stored: the caller then leaves the
	// MIDI-learn table unloaded, otherwise it loads it. problem_ptr, when
	// given, receives in a few words why the settings cannot be stored, when
	// this start found it out; it is left alone otherwise.
	static bool bootstrap_patch_folders (juce::String *problem_ptr = nullptr);

	// Replaces the user's factory bank by a copy of the shared factory
	// folder: the patch files of its sub-folders (at any depth) and the files
	// directly inside it (folder descriptions and thumbnails); only regular
	// files are copied. false, and the bank unchanged, when the source holds
	// no patch or the copy is not complete.
	static bool install_factory_patches ();

	// The same for the settings menu, on a thread of its own: another
	// installation is waited for up to timeout_ms in short steps, giving up
	// as soon as stop_flag is set; the outcome says why nothing was
	// installed.
	static Outcome reset_factory_patches (const std::atomic<bool> &stop_flag, int timeout_ms = _lock_timeout_ms);

	// Rewrites (LF line ends) every patch file of the tree whose document the
	// upgrade changes, each real file once, links written through to their
	// targets; other files keep their bytes.
	static void upgrade_user_patches ();

	static juce::File get_install_lock_file ();

	// Names beside the "Factory" bank: the lock file, and the prefixes of
	// the working folders (a unique part follows).
	static constexpr const char *_lock_name = ".Factory.lock";
	static constexpr const char *_work_prefix = ".Factory.installing-";
	static constexpr const char *_aside_prefix = ".Factory.replaced-";

	// How long an instance waits for another one's installation.
	static constexpr int _lock_timeout_ms = 120000;
	// A reset looks at its stop request this often while it waits.
	static constexpr int _lock_step_ms = 100;
};
