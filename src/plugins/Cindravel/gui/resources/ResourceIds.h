#pragma once

#include <array>

// The resource indexes of the editor's pictures and fonts, by role, and the
// small per-purpose tables that pick one by a modulator's waveform or by a
// macro. Sizes are in pixels.
namespace ResourceIds
{

// Editor frame.
constexpr int _editor_background = 273; // 1856 x 1100
constexpr int _settings_normal = 42;    // 38 x 38
constexpr int _settings_over = 208;
constexpr int _settings_down = 16;
constexpr int _help_normal = 280; // 38 x 40
constexpr int _help_over = 33;
constexpr int _help_down = 73;
constexpr int _forum = 87; // 38 x 38, all states

// Filter section.
constexpr int _routing_on = 169; // 102 x 82, POST
constexpr int _routing_off = 35; // PRE

// Image knobs (base, pointer, highlight, highlight variant).
constexpr int _default_knob_base = 66; // 190 x 190
constexpr int _default_knob_pointer = 228;
constexpr int _default_knob_highlight = 141;
constexpr int _default_knob_variant = 174;
constexpr int _black_knob_base = 202; // 190 x 190
constexpr int _black_knob_pointer = 255;
constexpr int _black_knob_highlight = 220;
constexpr int _black_knob_variant = 203;
constexpr int _black_large_knob_base = 77; // 278 x 278
constexpr int _black_large_knob_pointer = 98;
constexpr int _black_large_knob_highlight = 211;
constexpr int _black_large_knob_variant = 20;
constexpr int _large_knob_base = 21; // 278 x 278
constexpr int _large_knob_pointer = 105;
constexpr int _large_knob_highlight = 3;
constexpr int _large_knob_variant = 100;

// Vertical bars.
constexpr int _bar_background = 267;        // 43 x 76
constexpr int _bar_level = 177;             // 43 x 76
constexpr int _bar_highlight = 252;         // 44 x 77
constexpr int _bar_highlight_variant = 238; // 44 x 77

// Cutoff knob.
constexpr int _cutoff_knob_base = 32;      // 195 x 195
constexpr int _cutoff_knob_highlight = 57; // 195 x 195
constexpr int _cutoff_ring_strip = 144;    // 24 frames of 195 x 195

// Displays.
constexpr int _oscilloscope_background = 93; // 550 x 206
constexpr int _viewer_background = 164;      // 326 x 126

// Tempo controls.
constexpr int _tempo_image_time = 325;  // 82 x 26
constexpr int _tempo_image_tempo = 119; // 82 x 26
constexpr int _tempo_switch_on = 269;   // 64 x 54
constexpr int _tempo_switch_off = 104;

// Patch selector: arrows (normal, over, down) and the save word.
constexpr int _prev_patch_normal = 36; // 56 x 54
constexpr int _prev_patch_over = 85;   // 54 x 54
constexpr int _prev_patch_down = 103;
constexpr int _next_patch_normal = 162;
constexpr int _next_patch_over = 212;
constexpr int _next_patch_down = 307;
constexpr int _save_patch_normal = 231; // 70 x 28
constexpr int _save_patch_over = 235;
constexpr int _save_patch_down = 239;

// Patch browser.
constexpr int _browser_close = 40;     // 50 x 50
constexpr int _browser_banner = 81;    // 406 x 184
constexpr int _folder_thumbnail = 193; // 512 x 508

// Modulation section and modulator pages.
constexpr int _follow_on = 48; // 36 x 43
constexpr int _follow_off = 247;
constexpr int _polarity_on = 265; // 46 x 44
constexpr int _polarity_off = 88;
constexpr int _sign_on = 309; // 46 x 46
constexpr int _sign_off = 241;
constexpr int _select = 123; // 90 x 38

// Modulation looks.
constexpr int _large_mod_knob_base = 96; // 134 x 134
constexpr int _large_mod_knob_pointer = 289;
constexpr int _large_mod_knob_hover = 102;
constexpr int _mod_knob_base = 214; // 116 x 114
constexpr int _mod_knob_pointer = 153;
constexpr int _mod_knob_hover = 125;
constexpr int _mod_plus = 46;   // 30 x 30
constexpr int _mod_minus = 158; // 30 x 30

// Modulator pages: the "select" button and the LFO page's two switches
// (on, off).
constexpr int _mod_page_select = 123; // 90 x 38
constexpr int _lfo_sign_on = 309;     // 46 x 46
constexpr int _lfo_sign_off = 241;    // 46 x 46
constexpr int _lfo_polarity_on = 265; // 46 x 44
constexpr int _lfo_polarity_off = 88; // 46 x 44

// Macro look.
constexpr int _macro_ring_strip = 306;  // 30 frames of 195 x 195
constexpr int _macro_knob_overlay = 70; // 195 x 195

// Per-purpose tables.
constexpr int _nbr_mod_types = 13;
constexpr int _nbr_macros = 4;

// Modulator type icons (40 x 26 alpha masks) by waveform 0 to 12; the two
// noise shapes (8 and 9) share one.
constexpr std::array<int, _nbr_mod_types> _mod_type_icon_arr{ 320, 275, 30,  68,  218, 284, 326,
	                                                          94,  225, 225, 222, 129, 58 };

// By macro 0 to 3.
constexpr std::array<int, _nbr_macros> _macro_tab_icon_arr{ 71, 216, 9, 274 };    // 40 x 26 alpha masks
constexpr std::array<int, _nbr_macros> _macro_page_bg_arr{ 262, 167, 54, 290 };   // 434 x 290
constexpr std::array<int, _nbr_macros> _macro_knob_arr{ 155, 132, 83, 142 };      // 195 x 195
constexpr std::array<int, _nbr_macros * 2> _macro_slider_arr{ 147, 150, 84,  55,  // 26 x 21, first set
	                                                          91,  92,  128, 4 }; // second set

// Fonts index 0 to 6 -> resource index.
constexpr int _nbr_fonts = 7;
constexpr std::array<int, _nbr_fonts> _font_res_arr{ 335, 338, 337, 339, 333, 340, 334 };

} // namespace ResourceIds
