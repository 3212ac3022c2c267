#include "gui/resources/ResourceTable.h"

#include "CindravelAssets.h"

#include <array>
#include <cstdio>

namespace
{

using Table = std::array<ResourceTable::Resource, ResourceTable::_nbr_resources>;

// The build embeds picture_NNN.png and font_NNN.otf, NNN the index: the
// files present are the entries in use.
Table build_table ()
{
	Table table{};
	for (int index = 0; index < ResourceTable::_nbr_resources; ++index)
	{
		char name[32];
		const char *format = (index < ResourceTable::_font_beg) ? "picture_%03d_png" : "font_%03d_otf";
		std::snprintf (name, sizeof (name), format, index);
		int size = 0;
		const char *data_ptr = CindravelAssets::getNamedResource (name, size);
		if (data_ptr != nullptr && size > 0)
		{
			table[size_t (index)] = ResourceTable::Resource (data_ptr, size);
		}
	}
	return table;
}

} // namespace

ResourceTable::Resource ResourceTable::get_resource (int index) noexcept
{
	// Plain data: nothing to release at unload.
	static const Table table = build_table ();
	if (index < 0 || index >= _nbr_resources)
	{
		return {};
	}
	return table[size_t (index)];
}

juce::Image ResourceTable::get_picture (int index)
{
	const Resource res = get_resource (index);
	if (res.is_empty ())
	{
		return {};
	}
	return juce::ImageCache::getFromMemory (res.get_data (), res.get_size ());
}
