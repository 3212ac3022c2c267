#pragma once

#include <cstdio>
#include <string>

namespace nuk::sys
{

// The per-user application-data folder, without a trailing separator; empty
// when it cannot be found.
std::string get_user_app_data_dir ();

// Creates one folder; true when it exists afterwards.
bool make_dir (const std::string &path);

// std::fopen for a UTF-8 path, whatever the system's code page. nullptr on
// failure.
std::FILE *open_file (const std::string &path, const char mode_0[]);

} // namespace nuk::sys
