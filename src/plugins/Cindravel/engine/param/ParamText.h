#pragma once

#include <string>

// Text helpers of the parameter descriptions, also used by the host binding
// and the editor.

// From the newline-separated alternatives of txt_0, the longest one of at
// most len UTF-8 characters (the first of equal length); when none fits, the
// shortest one cut to len characters. Empty alternatives are never chosen.
// len <= 0 sets no limit.
std::string fit_alternative (const char txt_0[], int len);

// A mixed fraction of val ("1 1/2", "1/4", "3") of at most len characters.
// txt_0 must hold len + 1 bytes; len is used up to 1023.
void format_fraction (char txt_0[], double val, int len) noexcept;

// Reads "a", "a/b" or "a b/c" (beats) and returns it in seconds at the given
// tempo. Clears ok on unreadable text, negative numbers or a divisor of
// magnitude below 1e-9; never sets it.
double parse_fraction (const char txt_0[], bool &ok, double tempo) noexcept;

// Same without the beats-to-seconds conversion; false when unreadable.
bool parse_fraction_val (double &val, const char txt_0[]) noexcept;

// 440 * 2 ^ ((note - 69) / 12) Hz.
double note_to_freq (double note) noexcept;

// Nearest whole number of semitones from 440 Hz.
int freq_to_semitones (double freq) noexcept;
