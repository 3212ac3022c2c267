#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <map>
#include <vector>

// What a patch document holds, read from outside and kept only where it can
// be trusted: values that are finite numbers under decimal ids; connections
// whose ids and curve types are valid and whose numbers are finite (amounts
// brought into the editor's -1 ... 1), each (source, destination) pair once,
// the first time it is listed; metadata that are texts. Missing connection
// members read as 0.
struct PatchContent
{
	struct Modulation
	{
		int src_id = -1;
		int dst_id = -1;
		double amount = 0;
	};

	struct Macro
	{
		int src_id = -1;
		int dst_id = -1;
		double amount = 0;
		int curve_type = 0;
		double curve_min = 0;
		double curve_max = 0;
	};

	std::map<int, double> value_map;
	std::vector<Modulation> mod_list;
	std::vector<Macro> macro_list;

	// "author", "patch_name", "folder_name" when the document has them.
	std::map<juce::String, juce::String> info_map;
	// "Macro 1" ... "Macro 4", empty when missing.
	std::array<juce::String, 4> macro_name_arr;

	// false when doc is not a JSON object (content is then empty).
	bool read (const juce::var &doc);
};
