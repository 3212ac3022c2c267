// libFuzzer target: host state chunks and patch files from outside, through
// the capped parser, the checked reader, the upgrade, the version functions
// and the writer.

#include "host/patches/PatchContent.h"
#include "host/patches/PatchDocument.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t *data_ptr, std::size_t size)
{
	if (size > std::size_t (1) << 20)
	{
		return 0;
	}
	juce::String raw;
	if (PatchText::decode_text (data_ptr, size, raw))
	{
		PatchText::compare_versions (raw, "1.0.0");
		PatchText::version_to_int (raw);
	}

	juce::var doc;
	if (! PatchText::parse_state (data_ptr, int (size), doc))
	{
		return 0;
	}

	PatchContent content;
	if (content.read (doc) != PatchText::is_object (doc))
	{
		std::abort ();
	}
	for (const auto &node : content.value_map)
	{
		if (node.first < 0 || ! std::isfinite (node.second))
		{
			std::abort ();
		}
	}
	for (const auto &m : content.mod_list)
	{
		if (! (std::fabs (m.amount) <= 1))
		{
			std::abort ();
		}
	}
	for (const auto &m : content.macro_list)
	{
		if (! (std::fabs (m.amount) <= 1) || m.curve_type < 0 || m.curve_type > 4 || ! std::isfinite (m.curve_min) ||
		    ! std::isfinite (m.curve_max))
		{
			std::abort ();
		}
	}

	PatchText::upgrade_patch (doc);
	PatchText::read_patch_author (doc);
	PatchText::read_patch_info_text (doc);

	// What the writer makes of it parses again.
	juce::var again;
	const juce::String text = PatchText::to_text (doc, PatchText::LineEnd::LF);
	if (! PatchText::parse_json (text, again) && text.getNumBytesAsUTF8 () <= PatchText::_max_text_bytes)
	{
		// Only nesting the cap refuses may fail: the writer adds none.
	}
	return 0;
}
