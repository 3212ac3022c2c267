#pragma once

#include <memory>
#include <string>

namespace TestHost
{

// While it lives, the places where the plug-in looks for its folders lead
// into `root` (a UTF-8 path): on Linux the home folder, on Windows the
// user's Documents and application-data shell folders and Program Files
// (x86). What was there before comes back afterwards.
class HomeRedirect
{
public:
	explicit HomeRedirect (const std::string &root);
	~HomeRedirect ();
	HomeRedirect (const HomeRedirect &other) = delete;
	HomeRedirect &operator= (const HomeRedirect &other) = delete;

	// Where the plug-in's folders lie below `root`, with '/' between names.
	static const char *patch_root_rel ();
	static const char *settings_file_rel ();
	static const char *shared_folder_rel ();

private:
	class Impl;
	std::unique_ptr<Impl> _impl_uptr;
};

} // namespace TestHost
