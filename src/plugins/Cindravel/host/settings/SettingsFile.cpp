/*
 * Reads, judges and rewrites the per-user settings file. read is the single judge: it turns the
 * result of FileAccess::read_regular and the text checks into a Contents verdict, and the read_
 * helpers use only a parsed object. Every write path first requires the shared product folder,
 * then takes the lock file beside the settings file and re-reads the file under that lock. It
 * hands the verdict to write_locked, which refuses an unread file, renames an unusable one aside
 * and replaces the file through PatchText. can_store runs the same checks without writing.
 */
#include "host/settings/SettingsFile.h"

#include "host/patches/PatchText.h"
#include "host/platform/FileAccess.h"
#include "host/platform/FileLock.h"
#include "host/platform/PlatformFolders.h"

#include "nuk/ndbg/LogMgr.h"

#include <cstring>

namespace
{

const juce::Identifier key_dsp_version (SettingsFile::_key_dsp_version);
const juce::Identifier key_window_size ("window_size");
const juce::Identifier key_animate ("animate_widgets");

void set_error (juce::String *err_ptr, const juce::String &txt)
{
	if (err_ptr != nullptr)
	{
		*err_ptr = txt;
	}
}

// Checks the shared product folder from get_roots, not the settings file's own folder; every write
// and can_store stop here first.
bool is_shared_folder_present (juce::String *err_ptr)
{
	const juce::File shared = PlatformFolders::get_roots ().common_product;
	if (shared.isDirectory ())
	{
		return true;
	}
	set_error (err_ptr,
	           "no shared product folder " + shared.getFullPathName ().quoted () + ": the settings are not stored");
	return false;
}

SettingsFile::Contents make_verdict (SettingsFile::Verdict verdict, const juce::String &reason)
{
	SettingsFile::Contents c;
	c.verdict = verdict;
	c.reason = reason;
	return c;
}

SettingsFile::Contents make_unusable (const juce::String &reason)
{
	return make_verdict (SettingsFile::Verdict::UNUSABLE, reason);
}

// Strict UTF-8 (a byte-order mark allowed), no zero byte.
bool is_utf8_text (const juce::MemoryBlock &data)
{
	const char *ptr = static_cast<const char *> (data.getData ());
	const std::size_t len = data.getSize ();
	// memchr scans all len bytes for a zero, so a file with a zero byte anywhere is refused as
	// text.
	return std::memchr (ptr, 0, len) == nullptr && juce::CharPointer_UTF8::isValidString (ptr, int (len));
}

bool keep_aside (const juce::File &file, const juce::String &reason, juce::String *err_ptr)
{
	// getNonexistentSibling picks a name not yet taken, adding a number when needed, so an earlier
	// file kept aside is never overwritten.
	const juce::File aside =
	    juce::File (file.getFullPathName () + SettingsFile::_unreadable_suffix).getNonexistentSibling (false);
	juce::String err;
	if (! FileAccess::rename_to_new (file, aside, &err))
	{
		set_error (err_ptr, "the settings file is unusable (" + reason + ") and cannot be kept aside (" + err +
		                        "): nothing is written");
		return false;
	}
	NUK_LOG (nuk::ndbg::LogLevel_WARNING,
	         ("settings: the file was unusable (" + reason + "), kept aside as " + aside.getFullPathName ().quoted ())
	             .toRawUTF8 ());
	return true;
}

// The lock is held. An unusable file is kept aside first; a file that could
// not be read may hold everything the user set: it stays.
bool write_locked (const juce::File &file, const SettingsFile::Contents &current, const juce::var &settings,
                   juce::String *err_ptr)
{
	if (current.verdict == SettingsFile::Verdict::UNREAD)
	{
		set_error (err_ptr, "the settings file cannot be read now (" + current.reason + "): nothing is written");
		return false;
	}
	if (current.verdict == SettingsFile::Verdict::UNUSABLE && ! keep_aside (file, current.reason, err_ptr))
	{
		return false;
	}
	// Reached for PARSED and ABSENT files, and for UNUSABLE ones only after the rename succeeded.
	return PatchText::replace_file_text (file, PatchText::to_text (settings, PatchText::LineEnd::CRLF), err_ptr);
}

} // namespace

juce::File SettingsFile::get_settings_file ()
{
	return PlatformFolders::get_roots ().settings_file;
}

juce::File SettingsFile::get_lock_file ()
{
	const juce::File file = get_settings_file ();
	return file.getSiblingFile (file.getFileName () + ".lock");
}

SettingsFile::Contents SettingsFile::read ()
{
	const juce::File file = get_settings_file ();
	juce::MemoryBlock data;
	juce::String err;
	switch (FileAccess::read_regular (file, PatchText::_max_text_bytes, data, &err))
	{
	case FileAccess::ReadResult::READ:
		break;
	case FileAccess::ReadResult::ABSENT:
		// A default Contents is ABSENT, with a void object and no reason.
		return {};
	case FileAccess::ReadResult::REFUSED:
		return make_unusable ("not a regular file");
	case FileAccess::ReadResult::TOO_LARGE:
		return make_unusable ("larger than " + juce::String (juce::int64 (PatchText::_max_text_bytes)) + " bytes");
	case FileAccess::ReadResult::FAILED:
		NUK_LOG (nuk::ndbg::LogLevel_WARNING,
		         ("settings: not read this time, the defaults apply (" + err + ")").toRawUTF8 ());
		return make_verdict (Verdict::UNREAD, err);
	case FileAccess::ReadResult::UNREADABLE:
		// Another user's file, say: no later start reads it either.
		return make_unusable (err);
	}

	// Both text checks give the same reason, so a file that fails either one is treated alike.
	if (! is_utf8_text (data))
	{
		return make_unusable ("not UTF-8 text");
	}
	juce::String text;
	if (! PatchText::decode_text (data.getData (), data.getSize (), text))
	{
		return make_unusable ("not UTF-8 text");
	}
	// An empty file holds nothing to keep.
	if (text.trim ().isEmpty ())
	{
		// Returned as ABSENT, so the next rewrite replaces it without keeping it aside.
		return {};
	}
	juce::var json;
	if (! PatchText::parse_json (text, json))
	{
		return make_unusable ("not JSON, or nested too deeply");
	}
	if (! PatchText::is_object (json))
	{
		return make_unusable ("not a JSON object");
	}
	Contents c;
	c.verdict = Verdict::PARSED;
	c.object = json;
	return c;
}

juce::var SettingsFile::read_settings ()
{
	const Contents c = read ();
	// UNREAD, UNUSABLE and ABSENT all read as void, so callers fall back to their defaults.
	return (c.verdict == Verdict::PARSED) ? c.object : juce::var ();
}

bool SettingsFile::write_settings (const juce::var &settings, juce::String *err_ptr)
{
	if (! PatchText::is_object (settings))
	{
		set_error (err_ptr, "the settings are not an object");
		return false;
	}
	if (! is_shared_folder_present (err_ptr))
	{
		return false;
	}
	// The lock is held until the function returns, so the re-read and the replacement both happen
	// under it.
	const FileLock lock (get_lock_file ().getFullPathName ().toStdString (), _lock_timeout_ms);
	if (! lock.is_locked ())
	{
		set_error (err_ptr, lock.get_error ());
		return false;
	}
	// The file is read again under the lock, so the verdict describes the file as it is now. That
	// verdict only decides whether to refuse or keep the file aside; the contents themselves are
	// replaced whole by settings.
	return write_locked (get_settings_file (), read (), settings, err_ptr);
}

bool SettingsFile::write_key (const juce::Identifier &key, const juce::var &value, juce::String *err_ptr)
{
	return modify_key (
	    key, [&value] (const juce::var &) { return value; }, err_ptr);
}

bool SettingsFile::modify_key (const juce::Identifier &key, const std::function<juce::var (const juce::var &)> &modify,
                               juce::String *err_ptr)
{
	if (! is_shared_folder_present (err_ptr))
	{
		return false;
	}
	const FileLock lock (get_lock_file ().getFullPathName ().toStdString (), _lock_timeout_ms);
	if (! lock.is_locked ())
	{
		set_error (err_ptr, lock.get_error ());
		return false;
	}

	const Contents current = read ();
	// When the file is absent, unusable or unread, the key is set in a fresh empty object.
	// write_locked still refuses the unread case, so the other keys of such a file are not lost.
	juce::var settings = (current.verdict == Verdict::PARSED) ? current.object : juce::var (new juce::DynamicObject);
	auto *obj_ptr = settings.getDynamicObject ();
	// modify receives void when the key is absent; setProperty keeps an existing key in its place
	// within the object.
	obj_ptr->setProperty (key, modify (obj_ptr->getProperty (key)));

	return write_locked (get_settings_file (), current, settings, err_ptr);
}

bool SettingsFile::write_dsp_version (juce::String *err_ptr)
{
	return write_key (key_dsp_version, juce::String (PatchText::_dsp_version), err_ptr);
}

// The folder is looked at before the lock: in a folder that takes no new
// file, the lock file cannot be made either, and the folder is the reason
// to give.
bool SettingsFile::can_store (juce::String *err_ptr, juce::String *brief_ptr)
{
	if (! is_shared_folder_present (err_ptr))
	{
		set_error (brief_ptr, "no shared product folder");
		return false;
	}
	const juce::File folder = get_settings_file ().getParentDirectory ();
	// createDirectory succeeds when the folder already exists, so it fails only when the folder
	// cannot be made.
	const juce::Result made = folder.createDirectory ();
	if (made.failed ())
	{
		set_error (err_ptr, "cannot create " + folder.getFullPathName ().quoted () + ": " + made.getErrorMessage ());
		set_error (brief_ptr, "the folder is not writable");
		return false;
	}
	if (! FileAccess::can_create_files_in (folder, err_ptr))
	{
		set_error (brief_ptr, "the folder is not writable");
		return false;
	}
	const FileLock lock (get_lock_file ().getFullPathName ().toStdString (), _lock_timeout_ms);
	if (! lock.is_locked ())
	{
		set_error (err_ptr, lock.get_error ());
		set_error (brief_ptr, "the lock file is unusable");
		return false;
	}
	const Contents current = read ();
	// An UNUSABLE file passes, since a rewrite can still keep it aside; only UNREAD blocks
	// writing.
	if (current.verdict == Verdict::UNREAD)
	{
		set_error (err_ptr, "the settings file cannot be read now (" + current.reason + ")");
		set_error (brief_ptr, "the file cannot be read now");
		return false;
	}
	return true;
}

juce::String SettingsFile::describe_store_failure ()
{
	juce::String brief;
	// When every check passes now, the failure lay in the write itself, so the general brief is
	// given.
	return can_store (nullptr, &brief) ? juce::String ("the file cannot be written") : brief;
}

float SettingsFile::read_window_size ()
{
	const juce::var settings = read_settings ();
	if (PatchText::is_object (settings) && settings.hasProperty (key_window_size))
	{
		// Converted through double, so an integer or a decimal value both read; without the key
		// the scale is 1.
		return float (double (settings[key_window_size]));
	}
	return 1.0f;
}

bool SettingsFile::read_animate_widgets ()
{
	const juce::var settings = read_settings ();
	if (PatchText::is_object (settings) && settings.hasProperty (key_animate))
	{
		// Without the key, animation is on.
		return bool (settings[key_animate]);
	}
	return true;
}
