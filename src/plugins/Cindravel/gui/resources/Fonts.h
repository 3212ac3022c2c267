#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

// The editor's seven typefaces, made from the embedded fonts: 0 regular,
// 1 light, 2 bold, 3 thin, 4 medium (one sans family), 5 a display face,
// 6 a rounded display face. Callers take a font at the height they need
// (juce::Font::withHeight). A font whose data is missing or does not load
// stays the framework's default font.
class Fonts
{
public:
	static constexpr int _nbr_fonts = 7;

	Fonts ();
	virtual ~Fonts () = default;

	// 1 to 6 give that font; any other index (0, negative, above 6) font 0.
	virtual const juce::Font &get_font (int index) const noexcept;

	// The fonts of the live GuiShared holder. Hold a
	// juce::SharedResourcePointer<GuiShared> (every editor does) before
	// calling: a call while no holder exists is a programming error, which
	// asserts and then gets plain default fonts that are never released.
	static const Fonts &get_instance ();

private:
	struct PlainTag
	{
	};
	explicit Fonts (PlainTag) {}

	std::array<juce::Font, _nbr_fonts> _font_arr;
};
