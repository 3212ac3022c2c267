#pragma once

#include <juce_core/juce_core.h>

#include <fcntl.h>
#include <linux/capability.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

// Makes a folder refuse new entries and deletions while the object lives:
// its write permission goes. A superuser ignores permissions, so for one the
// calling thread also sets aside its power to override them meanwhile (the
// other threads keep it), or, where that cannot be, the folder is marked
// immutable. Everything else stays as writable as its permissions say.
// is_effective () tells whether it worked here.
class ReadOnlyFolder
{
public:
	explicit ReadOnlyFolder (const juce::File &folder)
	: _folder (folder)
	{
		::chmod (path (), 0555);
		if (::geteuid () == 0)
		{
			_caps_dropped_flag = set_override_caps (false);
			if (! _caps_dropped_flag)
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
		if (_caps_dropped_flag)
		{
			set_override_caps (true);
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

	// The calling thread's effective capabilities to read, write and own
	// past the permissions, off or back on (they stay permitted).
	static bool set_override_caps (bool flag)
	{
		__user_cap_header_struct header{ _LINUX_CAPABILITY_VERSION_3, 0 };
		__user_cap_data_struct data[2]{};
		if (::syscall (SYS_capget, &header, data) != 0)
		{
			return false;
		}
		const __u32 mask = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER);
		if ((data[0].permitted & mask) != mask)
		{
			return false;
		}
		data[0].effective = flag ? (data[0].effective | mask) : (data[0].effective & ~mask);
		return ::syscall (SYS_capset, &header, data) == 0;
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
	bool _caps_dropped_flag = false;
	bool _immutable_flag = false;
	bool _effective_flag = false;
};
