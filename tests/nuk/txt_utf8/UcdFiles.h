/*
 * Helpers for tests that read the Unicode Character Database text files: finding their folder
 * relative to the source tree, splitting each data line into trimmed fields, and parsing a code
 * point or a range of them.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace ucd_test
{

// Folder of the Unicode 5.1.0 data files, empty when this checkout has none.
inline std::filesystem::path find_ucd_dir ()
{
	// The build must define CINDRAVEL_SOURCE_DIR. The candidate folders are one and two levels
	// above it.
	const std::filesystem::path src (CINDRAVEL_SOURCE_DIR);
	for (const auto &cand :
	     { src / ".." / "shared" / "data" / "ucd-5.1.0", src / ".." / ".." / "shared" / "data" / "ucd-5.1.0" })
	{
		if (std::filesystem::is_regular_file (cand / "UnicodeData.txt"))
		{
			return cand;
		}
	}
	return {};
}

// Data lines of a UCD file, comments stripped, split at ';' and trimmed.
inline std::vector<std::vector<std::string>> read_fields (const std::filesystem::path &path)
{
	std::vector<std::vector<std::string>> lines;
	std::ifstream f (path);
	std::string line;
	while (std::getline (f, line))
	{
		// Everything from '#' on is dropped, and lines left with only whitespace are skipped.
		line = line.substr (0, line.find ('#'));
		if (line.find_first_not_of (" \t\r") == std::string::npos)
		{
			continue;
		}
		std::vector<std::string> fields;
		std::size_t start = 0;
		for (;;)
		{
			const std::size_t end = line.find (';', start);
			// When no ';' remains, end is npos and substr takes the rest of the line, so a line
			// with n separators gives n + 1 fields, empty ones kept.
			std::string field = line.substr (start, end - start);
			const auto b = field.find_first_not_of (" \t\r");
			const auto e = field.find_last_not_of (" \t\r");
			fields.push_back ((b == std::string::npos) ? std::string () : field.substr (b, e - b + 1));
			if (end == std::string::npos)
			{
				break;
			}
			start = end + 1;
		}
		lines.push_back (std::move (fields));
	}
	return lines;
}

// "0041" or "0041..005A"
inline void parse_range (char32_t &first, char32_t &last, const std::string &txt)
{
	// std::stoul throws when the text has no hex digits. "0041..005A" gives first 0x41 and last
	// 0x5A.
	const auto sep = txt.find ("..");
	first = char32_t (std::stoul (txt.substr (0, sep), nullptr, 16));
	last = (sep == std::string::npos) ? first : char32_t (std::stoul (txt.substr (sep + 2), nullptr, 16));
}

} // namespace ucd_test
