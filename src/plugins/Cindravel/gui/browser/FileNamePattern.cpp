/*
 * Matches file names against a pattern in which "*" stands for any run of characters and "?" for
 * exactly one. Case is ignored because both sides are compared as lowercased characters.
 */
#include "gui/browser/FileNamePattern.h"

namespace
{

juce::Array<juce::juce_wchar> to_lower_chars (const juce::String &text)
{
	juce::Array<juce::juce_wchar> char_arr;
	for (auto ptr = text.getCharPointer (); ! ptr.isEmpty (); ++ptr)
	{
		char_arr.add (juce::CharacterFunctions::toLowerCase (*ptr));
	}
	return char_arr;
}

} // namespace

FileNamePattern::FileNamePattern (const juce::String &pattern)
: _char_arr (to_lower_chars (pattern))
{
}

bool FileNamePattern::matches (const juce::String &name) const
{
	const juce::Array<juce::juce_wchar> name_arr = to_lower_chars (name);
	const int pat_len = _char_arr.size ();
	const int name_len = name_arr.size ();

	// Greedy with one step back to the last "*": linear in practice, never
	// exponential.
	int pat_pos = 0;
	int name_pos = 0;
	int star_pos = -1;
	int star_name_pos = 0;
	while (name_pos < name_len)
	{
		if (pat_pos < pat_len && _char_arr[pat_pos] == '*')
		{
			star_pos = pat_pos;
			star_name_pos = name_pos;
			++pat_pos;
		}
		else if (pat_pos < pat_len && (_char_arr[pat_pos] == '?' || _char_arr[pat_pos] == name_arr[name_pos]))
		{
			++pat_pos;
			++name_pos;
		}
		else if (star_pos >= 0)
		{
			// On a mismatch, the last "*" takes one more character. For example, "*b" against
			// "abb" first matches the b at index 1, then runs out of pattern, so it retries from
			// index 2 and succeeds.
			pat_pos = star_pos + 1;
			++star_name_pos;
			name_pos = star_name_pos;
		}
		else
		{
			return false;
		}
	}
	// Trailing stars match the empty rest of the name; an empty pattern matches only an empty
	// name.
	while (pat_pos < pat_len && _char_arr[pat_pos] == '*')
	{
		++pat_pos;
	}
	return pat_pos == pat_len;
}
