#pragma once

#include <juce_core/juce_core.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <pwd.h>
#include <sys/fsuid.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

// Makes a folder refuse new entries and deletions to the calling thread
// while the object lives: its write permission goes. A superuser ignores
// permissions, so for one the thread also checks files as the user "nobody"
// meanwhile (its file-system user id, which the other threads keep), or,
// where that cannot be, the folder is marked immutable. is_effective ()
// tells whether it worked here.
class ReadOnlyFolder
{
public:
	explicit ReadOnlyFolder (const juce::File &folder)
	: _folder (folder)
	{
		::chmod (path (), 0555);
		if (::geteuid () == 0)
		{
			_fs_user_flag = become_nobody ();
			if (! _fs_user_flag)
			{
				_immutable_flag = set_immutable (true);
			}
		}
		const juce::File probe = _folder.getChildFile ("probe.tmp");
		_effective_flag = ! probe.create ().wasOk ();
		if (! _effective_flag)
		{
			probe.deleteFile ();
		}
	}

	~ReadOnlyFolder ()
	{
		if (_fs_user_flag)
		{
			::setfsuid (0);
		}
		if (_immutable_flag)
		{
			set_immutable (false);
		}
		::chmod (path (), 0755);
	}

	ReadOnlyFolder (const ReadOnlyFolder &) = delete;
	ReadOnlyFolder &operator= (const ReadOnlyFolder &) = delete;

	bool is_effective () const noexcept { return _effective_flag; }

private:
	const char *path () const { return _folder.getFullPathName ().toRawUTF8 (); }

	// setfsuid answers with the previous id whatever happens: asking again
	// tells whether it took.
	static bool become_nobody ()
	{
		const passwd *pw_ptr = ::getpwnam ("nobody");
		if (pw_ptr == nullptr || pw_ptr->pw_uid == 0)
		{
			return false;
		}
		::setfsuid (pw_ptr->pw_uid);
		if (uid_t (::setfsuid (uid_t (-1))) != pw_ptr->pw_uid)
		{
			::setfsuid (0);
			return false;
		}
		return true;
	}

	bool set_immutable (bool flag)
	{
		const int fd = ::open (path (), O_RDONLY | O_DIRECTORY);
		if (fd < 0)
		{
			return false;
		}
		int attr = 0;
		bool ok_flag = (::ioctl (fd, FS_IOC_GETFLAGS, &attr) == 0);
		if (ok_flag)
		{
			attr = flag ? (attr | FS_IMMUTABLE_FL) : (attr & ~FS_IMMUTABLE_FL);
			ok_flag = (::ioctl (fd, FS_IOC_SETFLAGS, &attr) == 0);
		}
		::close (fd);
		return ok_flag;
	}

	juce::File _folder;
	bool _fs_user_flag = false;
	bool _immutable_flag = false;
	bool _effective_flag = false;
};
