#pragma once

#include <array>
#include <cstdint>

// Colours (ARGB) that several parts of the editor share.
namespace SharedColours
{

// Name labels of the parameters panel, the global panel's labels, the patch
// name.
constexpr std::uint32_t _amber_text = 0xffa4811e;
// Slider backgrounds and section borders.
constexpr std::uint32_t _border = 0xff303030;
constexpr std::uint32_t _text_button_outline = 0xff505050;

// Level meters; the first is also the oscilloscope trace.
constexpr std::uint32_t _meter_level = 0xffecc24b;
constexpr std::uint32_t _meter_peak = 0xffec1313;
constexpr std::uint32_t _meter_off = 0xbb838383;

// The global panel's value label while it is edited.
constexpr std::uint32_t _edit_background = 0xbb232d3e;

// Name labels of the filter section.
constexpr std::uint32_t _filter_tone_label = 0xff8e8059;
constexpr std::uint32_t _filter_band_label = 0xff806b32;
constexpr std::uint32_t _filter_main_label = 0xffffffff;

// By macro 0 to 3.
constexpr std::array<std::uint32_t, 4> _macro_colour_arr{ 0xff9d1919, 0xff195797, 0xffa0682d, 0xff1e5d48 };

} // namespace SharedColours
