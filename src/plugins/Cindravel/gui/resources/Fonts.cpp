/*
 * Loads the editor's seven typefaces from embedded font data. Each slot whose data is missing or
 * fails to load keeps a default juce::Font. get_font sends any out-of-range index to slot 0.
 * get_instance returns the live GuiShared holder's fonts. Without a holder it returns a lasting
 * set of default fonts.
 */
#include "gui/resources/Fonts.h"

#include "gui/resources/GuiShared.h"
#include "gui/resources/ResourceIds.h"
#include "gui/resources/ResourceTable.h"

Fonts::Fonts ()
{
	for (int index = 0; index < _nbr_fonts; ++index)
	{
		// ResourceIds maps font slot to resource index.
		const auto res = ResourceTable::get_resource (ResourceIds::_font_res_arr[size_t (index)]);
		if (res.is_empty ())
		{
			continue;
		}
		// A null typeface leaves the slot at its default font.
		const auto typeface = juce::Typeface::createSystemTypefaceFor (res.get_data (), size_t (res.get_size ()));
		if (typeface != nullptr)
		{
			_font_arr[size_t (index)] = juce::Font (typeface);
		}
	}
}

const juce::Font &Fonts::get_font (int index) const noexcept
{
	// Index 0, a negative index, or 7 and above all give slot 0.
	if (index < 1 || index >= _nbr_fonts)
	{
		index = 0;
	}
	return _font_arr[size_t (index)];
}

const Fonts &Fonts::get_instance ()
{
	if (const auto *shared_ptr = GuiShared::find_instance ())
	{
		return shared_ptr->use_fonts ();
	}
	jassertfalse; // No GuiShared holder alive.
	// Deliberately never deleted: static destruction at unload would run
	// after the framework has shut down.
	static const Fonts *const plain_ptr = new Fonts (PlainTag{});
	return *plain_ptr;
}
