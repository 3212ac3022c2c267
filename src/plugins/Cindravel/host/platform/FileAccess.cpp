#include "host/platform/FileAccess.h"

#if JUCE_WINDOWS
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <system_error>
#include <utility>

namespace
{

FileAccess::OpenFault &use_open_fault ()
{
	static FileAccess::OpenFault fault;
	return fault;
}

// 0 when the file may be opened.
int find_open_fault (const juce::File &file)
{
	const FileAccess::OpenFault &fault = use_open_fault ();
	return fault ? fault (file) : 0;
}

FileAccess::TempNameFault &use_temp_name_fault ()
{
	static FileAccess::TempNameFault fault;
	return fault;
}

enum class Creation
{
	CREATED,
	EXISTS,
	FAILED
};

#if JUCE_WINDOWS

juce::String describe_error (DWORD code)
{
	return juce::String (std::system_category ().message (int (code))) + " (" + juce::String (int (code)) + ")";
}

bool is_not_found (DWORD code)
{
	return code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND || code == ERROR_INVALID_NAME ||
	       code == ERROR_BAD_NETPATH;
}

// The file can never be read as it stands: no access, or a path that names
// no readable file. Anything else (out of handles or memory, another
// program holding it, an I/O error, a network share that is slow or gone
// stale, a code not known here) may pass: a later try may work.
bool is_lasting (DWORD code)
{
	switch (code)
	{
	case ERROR_ACCESS_DENIED:
	case ERROR_INVALID_ACCESS:
	case ERROR_PRIVILEGE_NOT_HELD:
	case ERROR_FILE_ENCRYPTED:
	case ERROR_CANT_ACCESS_FILE:
	case ERROR_FILENAME_EXCED_RANGE:
	case ERROR_BAD_PATHNAME:
	case ERROR_DIRECTORY:
	case ERROR_CANT_RESOLVE_FILENAME:
	case ERROR_BAD_FILE_TYPE:
	case ERROR_BAD_DEVICE:
		return true;
	default:
		return false;
	}
}

const wchar_t *wide (const juce::String &path)
{
	return path.toWideCharPointer ();
}

std::uint32_t get_process_id ()
{
	return std::uint32_t (::GetCurrentProcessId ());
}

// A handle that closes itself.
class Handle
{
public:
	explicit Handle (HANDLE h)
	: _h (h)
	{
	}
	~Handle ()
	{
		if (is_open ())
		{
			::CloseHandle (_h);
		}
	}
	Handle (const Handle &other) = delete;
	Handle &operator= (const Handle &other) = delete;
	bool is_open () const noexcept { return _h != INVALID_HANDLE_VALUE && _h != nullptr; }
	HANDLE get () const noexcept { return _h; }

private:
	HANDLE _h;
};

#else

juce::String describe_error (int code)
{
	return juce::String (std::generic_category ().message (code));
}

bool is_not_found (int code)
{
	return code == ENOENT || code == ENOTDIR || code == ELOOP;
}

// The file can never be read as it stands: no permission, or a path that
// names no readable file (a link loop, a part that is no folder, a name too
// long, a folder, a device, a size the system cannot address). Anything
// else (out of descriptors or memory, interrupted, an I/O error, a network
// home that is slow, busy or gone stale, a code not known here) may pass:
// a later try may work.
bool is_lasting (int code)
{
	switch (code)
	{
	case EACCES:
	case EPERM:
	case ELOOP:
	case ENOTDIR:
	case ENAMETOOLONG:
	case EISDIR:
	case ENXIO:
	case ENODEV:
	case EOVERFLOW:
		return true;
	default:
		return false;
	}
}

std::uint32_t get_process_id ()
{
	return std::uint32_t (::getpid ());
}

// A descriptor that closes itself.
class Fd
{
public:
	explicit Fd (int fd)
	: _fd (fd)
	{
	}
	~Fd ()
	{
		if (_fd >= 0)
		{
			::close (_fd);
		}
	}
	Fd (const Fd &other) = delete;
	Fd &operator= (const Fd &other) = delete;
	int get () const noexcept { return _fd; }

private:
	int _fd;
};

#endif

template <class C>
void set_error (juce::String *err_ptr, const char *what_0, const juce::File &file, C code)
{
	if (err_ptr != nullptr)
	{
		*err_ptr = juce::String (what_0) + " " + file.getFullPathName ().quoted () + ": " + describe_error (code);
	}
}

void set_error_text (juce::String *err_ptr, const juce::String &txt)
{
	if (err_ptr != nullptr)
	{
		*err_ptr = txt;
	}
}

template <class C>
FileAccess::ReadResult fail_read (juce::String *err_ptr, const char *what_0, const juce::File &file, C code)
{
	set_error (err_ptr, what_0, file, code);
	return is_lasting (code) ? FileAccess::ReadResult::UNREADABLE : FileAccess::ReadResult::FAILED;
}

} // namespace

#if JUCE_WINDOWS

namespace
{

// UNKNOWN with the system's code.
FileAccess::Kind find_kind (const juce::File &file, DWORD &code)
{
	using Kind = FileAccess::Kind;
	if (file == juce::File ())
	{
		return Kind::ABSENT;
	}
	const DWORD attr = ::GetFileAttributesW (wide (file.getFullPathName ()));
	if (attr == INVALID_FILE_ATTRIBUTES)
	{
		code = ::GetLastError ();
		return is_not_found (code) ? Kind::ABSENT : Kind::UNKNOWN;
	}
	if ((attr & FILE_ATTRIBUTE_DIRECTORY) != 0)
	{
		return Kind::FOLDER;
	}
	if ((attr & FILE_ATTRIBUTE_DEVICE) != 0)
	{
		return Kind::OTHER;
	}
	return Kind::REGULAR;
}

} // namespace

FileAccess::Kind FileAccess::get_kind (const juce::File &file, juce::String *err_ptr)
{
	DWORD code = 0;
	const Kind kind = find_kind (file, code);
	if (kind == Kind::UNKNOWN)
	{
		set_error (err_ptr, "cannot look at", file, code);
	}
	return kind;
}

FileAccess::ReadResult FileAccess::read_regular (const juce::File &file, std::size_t max_bytes, juce::MemoryBlock &data,
                                                 juce::String *err_ptr)
{
	data.reset ();
	DWORD kind_code = 0;
	switch (find_kind (file, kind_code))
	{
	case Kind::ABSENT:
		return ReadResult::ABSENT;
	case Kind::UNKNOWN:
		return fail_read (err_ptr, "cannot look at", file, kind_code);
	case Kind::FOLDER:
	case Kind::OTHER:
		set_error_text (err_ptr, "not a regular file: " + file.getFullPathName ().quoted ());
		return ReadResult::REFUSED;
	case Kind::REGULAR:
		break;
	}

	const int fault = find_open_fault (file);
	Handle h ((fault != 0) ? INVALID_HANDLE_VALUE
	                       : ::CreateFileW (wide (file.getFullPathName ()), GENERIC_READ,
	                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
	                                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
	if (! h.is_open ())
	{
		const DWORD code = (fault != 0) ? DWORD (fault) : ::GetLastError ();
		if (is_not_found (code))
		{
			return ReadResult::ABSENT;
		}
		return fail_read (err_ptr, "cannot open", file, code);
	}
	BY_HANDLE_FILE_INFORMATION info{};
	if (::GetFileType (h.get ()) != FILE_TYPE_DISK || ! ::GetFileInformationByHandle (h.get (), &info) ||
	    (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
	{
		set_error_text (err_ptr, "not a regular file: " + file.getFullPathName ().quoted ());
		return ReadResult::REFUSED;
	}
	const unsigned long long size = (static_cast<unsigned long long> (info.nFileSizeHigh) << 32) | info.nFileSizeLow;
	if (size > max_bytes)
	{
		set_error_text (err_ptr, "too large: " + file.getFullPathName ().quoted ());
		return ReadResult::TOO_LARGE;
	}

	// The file may grow while it is read: one byte more than allowed tells.
	data.setSize (std::size_t (size) + 1);
	std::size_t len = 0;
	for (;;)
	{
		if (len == data.getSize ())
		{
			if (len > max_bytes)
			{
				break;
			}
			data.setSize (std::min (data.getSize () * 2, max_bytes + 1));
		}
		DWORD nbr_read = 0;
		const DWORD want = DWORD (std::min<std::size_t> (data.getSize () - len, std::size_t (1) << 20));
		if (! ::ReadFile (h.get (), static_cast<char *> (data.getData ()) + len, want, &nbr_read, nullptr))
		{
			const DWORD code = ::GetLastError ();
			data.reset ();
			return fail_read (err_ptr, "cannot read", file, code);
		}
		if (nbr_read == 0)
		{
			break;
		}
		len += nbr_read;
	}
	if (len > max_bytes)
	{
		set_error_text (err_ptr, "too large: " + file.getFullPathName ().quoted ());
		data.reset ();
		return ReadResult::TOO_LARGE;
	}
	data.setSize (len);
	return ReadResult::READ;
}

juce::File FileAccess::get_real_path (const juce::File &file)
{
	if (file == juce::File ())
	{
		return {};
	}
	// Folders open only with backup semantics.
	Handle h (::CreateFileW (wide (file.getFullPathName ()), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
	                         nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
	if (! h.is_open ())
	{
		return {};
	}
	const DWORD len = ::GetFinalPathNameByHandleW (h.get (), nullptr, 0, FILE_NAME_NORMALIZED);
	if (len == 0)
	{
		return {};
	}
	juce::HeapBlock<wchar_t> buf (len + 1, true);
	if (::GetFinalPathNameByHandleW (h.get (), buf.get (), len + 1, FILE_NAME_NORMALIZED) == 0)
	{
		return {};
	}
	juce::String path (buf.get ());
	if (path.startsWith ("\\\\?\\UNC\\"))
	{
		path = "\\\\" + path.substring (8);
	}
	else if (path.startsWith ("\\\\?\\"))
	{
		path = path.substring (4);
	}
	return juce::File (path);
}

namespace
{

// Exclusive: an existing file or folder of that name is never opened.
Creation create_new_file (const juce::File &file, juce::String *err_ptr)
{
	const Handle h (::CreateFileW (wide (file.getFullPathName ()), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
	                               FILE_ATTRIBUTE_NORMAL, nullptr));
	if (h.is_open ())
	{
		return Creation::CREATED;
	}
	const DWORD code = ::GetLastError ();
	if (code == ERROR_FILE_EXISTS || code == ERROR_ALREADY_EXISTS)
	{
		return Creation::EXISTS;
	}
	set_error (err_ptr, "cannot create", file, code);
	return Creation::FAILED;
}

} // namespace

bool FileAccess::rename_to_new (const juce::File &from, const juce::File &to, juce::String *err_ptr)
{
	// Without MOVEFILE_COPY_ALLOWED or MOVEFILE_REPLACE_EXISTING.
	if (! ::MoveFileExW (wide (from.getFullPathName ()), wide (to.getFullPathName ()), 0))
	{
		set_error (err_ptr, "cannot rename", from, ::GetLastError ());
		return false;
	}
	return true;
}

#else

namespace
{

// UNKNOWN with the system's code.
FileAccess::Kind find_kind (const juce::File &file, int &code)
{
	using Kind = FileAccess::Kind;
	if (file == juce::File ())
	{
		return Kind::ABSENT;
	}
	struct stat st
	{
	};
	if (::stat (file.getFullPathName ().toRawUTF8 (), &st) != 0)
	{
		code = errno;
		return is_not_found (code) ? Kind::ABSENT : Kind::UNKNOWN;
	}
	if (S_ISREG (st.st_mode))
	{
		return Kind::REGULAR;
	}
	return S_ISDIR (st.st_mode) ? Kind::FOLDER : Kind::OTHER;
}

} // namespace

FileAccess::Kind FileAccess::get_kind (const juce::File &file, juce::String *err_ptr)
{
	int code = 0;
	const Kind kind = find_kind (file, code);
	if (kind == Kind::UNKNOWN)
	{
		set_error (err_ptr, "cannot look at", file, code);
	}
	return kind;
}

FileAccess::ReadResult FileAccess::read_regular (const juce::File &file, std::size_t max_bytes, juce::MemoryBlock &data,
                                                 juce::String *err_ptr)
{
	data.reset ();
	int kind_code = 0;
	switch (find_kind (file, kind_code))
	{
	case Kind::ABSENT:
		return ReadResult::ABSENT;
	case Kind::UNKNOWN:
		return fail_read (err_ptr, "cannot look at", file, kind_code);
	case Kind::FOLDER:
	case Kind::OTHER:
		set_error_text (err_ptr, "not a regular file: " + file.getFullPathName ().quoted ());
		return ReadResult::REFUSED;
	case Kind::REGULAR:
		break;
	}

	// Non-blocking, in case the regular file became a pipe since the look.
	const int fault = find_open_fault (file);
	int fd_raw = -1;
	if (fault == 0)
	{
		do
		{
			fd_raw = ::open (file.getFullPathName ().toRawUTF8 (), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
		} while (fd_raw < 0 && errno == EINTR);
	}
	Fd fd (fd_raw);
	if (fd.get () < 0)
	{
		const int code = (fault != 0) ? fault : errno;
		if (is_not_found (code))
		{
			return ReadResult::ABSENT;
		}
		return fail_read (err_ptr, "cannot open", file, code);
	}
	struct stat st
	{
	};
	if (::fstat (fd.get (), &st) != 0 || ! S_ISREG (st.st_mode))
	{
		set_error_text (err_ptr, "not a regular file: " + file.getFullPathName ().quoted ());
		return ReadResult::REFUSED;
	}
	if (st.st_size < 0 || static_cast<unsigned long long> (st.st_size) > max_bytes)
	{
		set_error_text (err_ptr, "too large: " + file.getFullPathName ().quoted ());
		return ReadResult::TOO_LARGE;
	}

	// The file may grow while it is read: one byte more than allowed tells.
	data.setSize (std::size_t (st.st_size) + 1);
	std::size_t len = 0;
	for (;;)
	{
		if (len == data.getSize ())
		{
			if (len > max_bytes)
			{
				break;
			}
			data.setSize (std::min (data.getSize () * 2, max_bytes + 1));
		}
		const ssize_t nbr_read = ::read (fd.get (), static_cast<char *> (data.getData ()) + len, data.getSize () - len);
		if (nbr_read < 0)
		{
			const int code = errno;
			if (code == EINTR)
			{
				continue;
			}
			data.reset ();
			return fail_read (err_ptr, "cannot read", file, code);
		}
		if (nbr_read == 0)
		{
			break;
		}
		len += std::size_t (nbr_read);
	}
	if (len > max_bytes)
	{
		set_error_text (err_ptr, "too large: " + file.getFullPathName ().quoted ());
		data.reset ();
		return ReadResult::TOO_LARGE;
	}
	data.setSize (len);
	return ReadResult::READ;
}

juce::File FileAccess::get_real_path (const juce::File &file)
{
	if (file == juce::File ())
	{
		return {};
	}
	char *real_0 = ::realpath (file.getFullPathName ().toRawUTF8 (), nullptr);
	if (real_0 == nullptr)
	{
		return {};
	}
	const juce::File real (juce::String::fromUTF8 (real_0));
	std::free (real_0);
	return real;
}

namespace
{

// Exclusive: nothing of that name is opened, a link included.
Creation create_new_file (const juce::File &file, juce::String *err_ptr)
{
	int fd_raw = -1;
	do
	{
		fd_raw =
		    ::open (file.getFullPathName ().toRawUTF8 (), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0644);
	} while (fd_raw < 0 && errno == EINTR);
	const Fd fd (fd_raw);
	if (fd.get () >= 0)
	{
		return Creation::CREATED;
	}
	if (errno == EEXIST)
	{
		return Creation::EXISTS;
	}
	set_error (err_ptr, "cannot create", file, errno);
	return Creation::FAILED;
}

} // namespace

bool FileAccess::rename_to_new (const juce::File &from, const juce::File &to, juce::String *err_ptr)
{
	const char *from_0 = from.getFullPathName ().toRawUTF8 ();
	const char *to_0 = to.getFullPathName ().toRawUTF8 ();
#if defined(__linux__)
	if (::renameat2 (AT_FDCWD, from_0, AT_FDCWD, to_0, RENAME_NOREPLACE) == 0)
	{
		return true;
	}
	if (errno != EINVAL && errno != ENOSYS)
	{
		set_error (err_ptr, "cannot rename", from, errno);
		return false;
	}
#endif
	// File systems without an exclusive rename: rename () would replace an
	// existing target.
	if (to.exists () || to.isSymbolicLink ())
	{
		set_error (err_ptr, "cannot rename onto", to, EEXIST);
		return false;
	}
	if (::rename (from_0, to_0) != 0)
	{
		set_error (err_ptr, "cannot rename", from, errno);
		return false;
	}
	return true;
}

#endif

juce::File FileAccess::get_write_target (const juce::File &file)
{
	if (! file.isSymbolicLink ())
	{
		return file;
	}
	const juce::File real = get_real_path (file);
	return (real != juce::File () && get_kind (real) == Kind::REGULAR) ? real : juce::File ();
}

bool FileAccess::can_create_files_in (const juce::File &folder, juce::String *err_ptr)
{
	if (! folder.isDirectory ())
	{
		set_error_text (err_ptr, "no folder " + folder.getFullPathName ().quoted ());
		return false;
	}
	const juce::File probe = folder.getNonexistentChildFile (".probe", ".tmp", false);
	const juce::Result res = probe.create ();
	if (res.failed ())
	{
		set_error_text (err_ptr, "cannot create files in " + folder.getFullPathName ().quoted () + ": " +
		                             res.getErrorMessage ());
		return false;
	}
	probe.deleteFile ();
	return true;
}

juce::File FileAccess::make_temp_sibling (const juce::File &target, juce::String *err_ptr)
{
	// Apart between processes by the process id, between copies of this code
	// in one process (a VST2 and a VST3 build in one host) by the address of
	// this copy's count, and within a copy by the count. The exclusive
	// creation keeps names apart where these meet anyway (a leftover of a
	// process that had the same id, a folded address).
	static std::atomic<std::uint32_t> count{ 0 };
	const auto addr = std::uint64_t (reinterpret_cast<std::uintptr_t> (&count));
	const juce::String prefix = ".tmp-" + juce::String::toHexString (int (get_process_id ())) + "-" +
	                            juce::String::toHexString (int (std::uint32_t (addr ^ (addr >> 32)))) + "-";
	const juce::File folder = target.getParentDirectory ();
	for (;;)
	{
		juce::File tmp = folder.getChildFile (prefix + juce::String::toHexString (int (count.fetch_add (1))));
		if (const TempNameFault &fault = use_temp_name_fault ())
		{
			tmp = fault (tmp);
		}
		switch (create_new_file (tmp, err_ptr))
		{
		case Creation::CREATED:
			return tmp;
		case Creation::EXISTS:
			break;
		case Creation::FAILED:
			return {};
		}
	}
}

void FileAccess::set_open_fault (OpenFault fault)
{
	use_open_fault () = std::move (fault);
}

void FileAccess::set_temp_name_fault (TempNameFault fault)
{
	use_temp_name_fault () = std::move (fault);
}
