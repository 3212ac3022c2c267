#include "host/patches/FactoryInstaller.h"

#include "host/patches/PatchText.h"
#include "host/patches/PatchTree.h"
#include "host/platform/FileAccess.h"
#include "host/platform/FileLock.h"
#include "host/settings/SettingsFile.h"

#include "nuk/ndbg/LogMgr.h"

#include <algorithm>
#include <chrono>
#include <set>
#include <vector>

namespace
{

void log_line (int level, const juce::String &txt)
{
	NUK_LOG (level, ("factory patches: " + txt).toRawUTF8 ());
}

// One file of an installation: where it comes from, where it goes
// (relative to the bank) and how large it is.
struct SourceFile
{
	juce::File file;
	juce::String rel_path;
	juce::int64 size = 0;
};

// The patch files of the source's sub-folders, at any depth, and the
// regular files directly inside it. Empty when the source holds no patch.
std::vector<SourceFile> list_source (const juce::File &source)
{
	std::vector<SourceFile> result;
	for (const auto &folder : source.findChildFiles (juce::File::findDirectories, false, "*"))
	{
		for (const auto &patch : PatchTree::find_patch_files_recursive (folder))
		{
			result.push_back ({ patch, patch.getRelativePathFrom (source), patch.getSize () });
		}
	}
	if (result.empty ())
	{
		return result;
	}
	for (const auto &file : source.findChildFiles (juce::File::findFiles, false, "*"))
	{
		if (FileAccess::is_regular_file (file))
		{
			result.push_back ({ file, file.getFileName (), file.getSize () });
		}
	}
	return result;
}

// Every source file is in the bank, a regular file of the same size.
bool holds_all (const juce::File &bank, const std::vector<SourceFile> &source_list)
{
	for (const auto &src : source_list)
	{
		const juce::File dest = bank.getChildFile (src.rel_path);
		if (! FileAccess::is_regular_file (dest) || dest.getSize () != src.size)
		{
			return false;
		}
	}
	return true;
}

bool copy_all (const std::vector<SourceFile> &source_list, const juce::File &bank)
{
	for (const auto &src : source_list)
	{
		const juce::File dest = bank.getChildFile (src.rel_path);
		if (dest.getParentDirectory ().createDirectory ().failed () || ! src.file.copyFileTo (dest))
		{
			log_line (nuk::ndbg::LogLevel_WARNING, "cannot copy " + src.file.getFullPathName ().quoted ());
			return false;
		}
	}
	return true;
}

juce::String make_unique_name (const char *prefix_0)
{
	return prefix_0 + juce::String::toHexString (juce::Random::getSystemRandom ().nextInt64 ()).paddedLeft ('0', 16);
}

// A new folder beside the bank that no other installer uses.
juce::File make_unique_folder (const juce::File &root, const char *prefix_0)
{
	for (int attempt = 0; attempt < 100; ++attempt)
	{
		const juce::File folder = root.getChildFile (make_unique_name (prefix_0));
		if (! folder.exists () && folder.createDirectory ().wasOk ())
		{
			return folder;
		}
	}
	return {};
}

// The lock is held: what other installers left behind is theirs no more.
void clear_leftovers (const juce::File &root, const juce::File &bank)
{
	juce::Array<juce::File> aside_list;
	for (const auto &folder : root.findChildFiles (juce::File::findDirectories, false, "*"))
	{
		const juce::String name = folder.getFileName ();
		if (name.startsWith (FactoryInstaller::_work_prefix))
		{
			folder.deleteRecursively ();
		}
		else if (name.startsWith (FactoryInstaller::_aside_prefix))
		{
			aside_list.add (folder);
		}
	}
	for (const auto &aside : aside_list)
	{
		// An installation that stopped between its two renames.
		if (! bank.exists () && FileAccess::rename_to_new (aside, bank))
		{
			continue;
		}
		aside.deleteRecursively ();
	}
}

// The lock is held.
FactoryInstaller::Outcome install_locked ()
{
	using Outcome = FactoryInstaller::Outcome;
	const juce::File source = PatchTree::get_factory_source_folder ();
	const std::vector<SourceFile> source_list = list_source (source);
	if (source_list.empty ())
	{
		return Outcome::NO_SOURCE;
	}

	const juce::File root = PatchTree::get_patch_root_folder ();
	const juce::File bank = root.getChildFile ("Factory");
	clear_leftovers (root, bank);

	const juce::File new_bank = make_unique_folder (root, FactoryInstaller::_work_prefix);
	if (new_bank == juce::File ())
	{
		log_line (nuk::ndbg::LogLevel_WARNING, "cannot make a working folder in " + root.getFullPathName ().quoted ());
		return Outcome::NOT_WRITABLE;
	}
	if (! copy_all (source_list, new_bank) || ! holds_all (new_bank, source_list))
	{
		log_line (nuk::ndbg::LogLevel_WARNING, "the copy is not complete: the bank is left as it was");
		new_bank.deleteRecursively ();
		return Outcome::FAILED;
	}

	juce::String err;
	juce::File old_bank;
	if (bank.exists ())
	{
		old_bank = root.getChildFile (make_unique_name (FactoryInstaller::_aside_prefix));
		if (! FileAccess::rename_to_new (bank, old_bank, &err))
		{
			log_line (nuk::ndbg::LogLevel_WARNING, "the bank could not be put aside: " + err);
			new_bank.deleteRecursively ();
			return Outcome::FAILED;
		}
	}
	const bool swapped_flag = FileAccess::rename_to_new (new_bank, bank, &err);
	if (! swapped_flag || ! holds_all (bank, source_list))
	{
		log_line (nuk::ndbg::LogLevel_WARNING, "the new bank could not be swapped in: " + err);
		if (swapped_flag)
		{
			bank.deleteRecursively ();
		}
		new_bank.deleteRecursively ();
		if (old_bank != juce::File ())
		{
			FileAccess::rename_to_new (old_bank, bank);
		}
		return Outcome::FAILED;
	}
	if (old_bank != juce::File ())
	{
		old_bank.deleteRecursively ();
	}
	return Outcome::INSTALLED;
}

bool needs_install (const SettingsFile::Contents &contents)
{
	const juce::Identifier key_dsp_version (SettingsFile::_key_dsp_version);
	// A file that could not be read this time may well say the patches are
	// installed: the next start reads it again.
	if (contents.verdict == SettingsFile::Verdict::UNREAD)
	{
		return false;
	}
	const juce::var &settings = contents.object;
	if (! PatchText::is_object (settings) || ! settings.hasProperty (key_dsp_version))
	{
		return true;
	}
	const juce::File shared = PatchTree::get_common_product_folder ();
	if (PatchTree::find_patch_files_recursive (shared).isEmpty ())
	{
		return true;
	}
	return PatchText::compare_versions (settings[key_dsp_version].toString (), PatchText::_dsp_version) < 0;
}

juce::File get_factory_bank ()
{
	return PatchTree::get_patch_root_folder ().getChildFile ("Factory");
}

enum class Need
{
	NONE,
	FRESH_HOME, // the settings cannot be read now and the bank holds no patch
	INSTALL     // as the settings say
};

// Settings that cannot be read this time say nothing either way: only a
// home whose bank is missing or holds no patch gets one then.
Need find_need ()
{
	const SettingsFile::Contents contents = SettingsFile::read ();
	if (contents.verdict == SettingsFile::Verdict::UNREAD)
	{
		return PatchTree::find_patch_files_recursive (get_factory_bank ()).isEmpty () ? Need::FRESH_HOME : Need::NONE;
	}
	return needs_install (contents) ? Need::INSTALL : Need::NONE;
}

} // namespace

bool FactoryInstaller::needs_factory_install ()
{
	return needs_install (SettingsFile::read ());
}

juce::File FactoryInstaller::get_install_lock_file ()
{
	return PatchTree::get_patch_root_folder ().getChildFile (_lock_name);
}

bool FactoryInstaller::bootstrap_patch_folders (juce::String *problem_ptr)
{
	PatchTree::get_user_bank_folder ();
	if (find_need () == Need::NONE)
	{
		return false;
	}

	const FileLock lock (get_install_lock_file ().getFullPathName ().toStdString (), _lock_timeout_ms);
	if (! lock.is_locked ())
	{
		log_line (nuk::ndbg::LogLevel_WARNING, "not installed: " + lock.get_error ());
		return false;
	}
	// Another instance may have installed them while this one waited.
	const Need need = find_need ();
	if (need == Need::NONE)
	{
		return false;
	}
	// Nothing is written to settings that cannot be read.
	if (need == Need::FRESH_HOME)
	{
		if (install_locked () == Outcome::INSTALLED)
		{
			log_line (nuk::ndbg::LogLevel_WARNING,
			          "installed into an empty bank; the settings cannot be read now, \"dsp_version\" is not stored");
		}
		upgrade_user_patches ();
		return false;
	}

	// Without a usable source nothing is installed and the version stays
	// unwritten, so that the installation happens once patches are there.
	// Where the version cannot be stored, a bank that already holds the
	// whole source is not installed again at every start.
	juce::String why;
	juce::String brief;
	bool installed_flag = false;
	const std::vector<SourceFile> source_list = list_source (PatchTree::get_factory_source_folder ());
	const juce::File bank = get_factory_bank ();
	const bool storable_flag = source_list.empty () || SettingsFile::can_store (&why, &brief);
	if (! storable_flag && problem_ptr != nullptr)
	{
		*problem_ptr = brief;
	}
	if (! storable_flag && holds_all (bank, source_list))
	{
		log_line (nuk::ndbg::LogLevel_WARNING,
		          "the bank already holds the whole source and is not installed again; \"dsp_version\" cannot be "
		          "stored: " +
		              why);
	}
	else
	{
		installed_flag = (install_locked () == Outcome::INSTALLED);
	}
	upgrade_user_patches ();
	if (! installed_flag)
	{
		return false;
	}

	juce::String err;
	if (! SettingsFile::write_dsp_version (&err))
	{
		log_line (nuk::ndbg::LogLevel_WARNING, "installed, but \"dsp_version\" cannot be stored: " + err);
		if (problem_ptr != nullptr)
		{
			*problem_ptr = SettingsFile::describe_store_failure ();
		}
		return false;
	}
	return true;
}

bool FactoryInstaller::install_factory_patches ()
{
	const std::atomic<bool> no_stop{ false };
	return reset_factory_patches (no_stop) == Outcome::INSTALLED;
}

FactoryInstaller::Outcome FactoryInstaller::reset_factory_patches (const std::atomic<bool> &stop_flag, int timeout_ms)
{
	// Said at once, without waiting for anyone.
	if (list_source (PatchTree::get_factory_source_folder ()).empty ())
	{
		return Outcome::NO_SOURCE;
	}
	const juce::File root = PatchTree::get_patch_root_folder ();
	juce::String why;
	if (! FileAccess::can_create_files_in (root, &why))
	{
		log_line (nuk::ndbg::LogLevel_WARNING, "not installed: " + why);
		return Outcome::NOT_WRITABLE;
	}

	const auto deadline = std::chrono::steady_clock::now () + std::chrono::milliseconds (std::max (timeout_ms, 0));
	for (;;)
	{
		if (stop_flag.load ())
		{
			return Outcome::STOPPED;
		}
		const FileLock lock (get_install_lock_file ().getFullPathName ().toStdString (), _lock_step_ms);
		if (lock.is_locked ())
		{
			return install_locked ();
		}
		if (std::chrono::steady_clock::now () >= deadline)
		{
			log_line (nuk::ndbg::LogLevel_WARNING, "not installed: " + lock.get_error ());
			return Outcome::BUSY;
		}
	}
}

void FactoryInstaller::upgrade_user_patches ()
{
	const juce::File root = PatchTree::get_patch_root_folder ();
	std::set<juce::String> done_set;
	for (const auto &bank : root.findChildFiles (juce::File::findDirectories, false, "*"))
	{
		for (const auto &file : PatchTree::find_patch_files_recursive (bank))
		{
			const juce::File real = FileAccess::get_real_path (file);
			if (real == juce::File () || ! done_set.insert (real.getFullPathName ()).second)
			{
				continue;
			}
			juce::var doc;
			if (! PatchText::read_json_file (real, doc) || ! PatchText::is_object (doc) ||
			    ! PatchText::upgrade_patch (doc))
			{
				continue;
			}
			juce::String err;
			if (! PatchText::replace_file_text (file, PatchText::to_text (doc, PatchText::LineEnd::LF), &err))
			{
				log_line (nuk::ndbg::LogLevel_WARNING, "a patch was not upgraded: " + err);
			}
			else if (file.isSymbolicLink ())
			{
				log_line (nuk::ndbg::LogLevel_INFO, "upgraded " + real.getFullPathName ().quoted () +
				                                        " through the link " + file.getFullPathName ().quoted ());
			}
		}
	}
}
