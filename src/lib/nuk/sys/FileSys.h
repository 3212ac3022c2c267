#pragma once

#include <string>

namespace nuk::sys
{

// The per-user application-data folder, without a trailing separator; empty
// when it cannot be found.
std::string get_user_app_data_dir();

// Creates one folder; true when it exists afterwards.
bool make_dir(const std::string& path);

} // namespace nuk::sys
