#pragma once

#include <juce_core/juce_core.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

// Makes a folder refuse new entries and deletions while the object lives:
// its write permission goes, and for a superuser, who ignores permissions,
// it is also marked immutable. is_effective () tells whether it worked here.
class ReadOnlyFolder
{
public:
	explicit ReadOnlyFolder (const juce::File &folder)
	: _folder (folder)
	{
		const char *path = _folder.getFullPathName ().toRawUTF8 ();
		::chmod (path, 0555);
		if (::geteuid () == 0)
		{
			_immutable_flag = set_immutable (true);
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
		if (_immutable_flag)
		{
			set_immutable (false);
		}
		::chmod (_folder.getFullPathName ().toRawUTF8 (), 0755);
	}

	ReadOnlyFolder (const ReadOnlyFolder &) = delete;
	ReadOnlyFolder &operator= (const ReadOnlyFolder &) = delete;

	bool is_effective () const noexcept { return _effective_flag; }

private:
	bool set_immutable (bool flag)
	{
		const int fd = ::open (_folder.getFullPathName ().toRawUTF8 (), O_RDONLY | O_DIRECTORY);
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
	bool _immutable_flag = false;
	bool _effective_flag = false;
};
