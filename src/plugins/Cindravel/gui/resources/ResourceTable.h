#pragma once

#include <juce_graphics/juce_graphics.h>

// The editor's embedded files by resource index, 0 to 340: pictures (PNG)
// below 332, fonts (OpenType CFF) from 333 on. Indexes that nothing uses
// hold an empty entry. The table is filled on first use, from any thread,
// and never changes.
class ResourceTable
{
public:
	static constexpr int _nbr_resources = 341;
	static constexpr int _font_beg = 333;

	// One embedded file: its bytes live as long as the library.
	class Resource
	{
	public:
		constexpr Resource () = default;
		constexpr Resource (const char *data_ptr, int size) noexcept
		: _data_ptr (data_ptr)
		, _size (size)
		{
		}
		const char *get_data () const noexcept { return _data_ptr; }
		int get_size () const noexcept { return _size; }
		bool is_empty () const noexcept { return _data_ptr == nullptr || _size <= 0; }

	private:
		const char *_data_ptr = nullptr;
		int _size = 0;
	};

	// An index outside 0 to 340 gives an empty entry too.
	static Resource get_resource (int index) noexcept;

	// The picture at an index through the framework's image cache, so two
	// requests share one decoded image while either is held. An empty entry
	// or an undecodable file gives an invalid image.
	static juce::Image get_picture (int index);
};
