/*
 * Reads patch and settings JSON after two checks that come before the framework's parser sees the
 * text: a size cap, counted again in UTF-8 bytes for text that came from no file, and a scan that
 * refuses deep nesting. Writes go through a hidden temporary file beside the target, which
 * replaces the target only once every byte was written and flushed.
 */
#include "host/patches/JsonFile.h"

#include <cstring>

namespace
{

// Deepest nesting of arrays and objects, strings skipped; stops counting
// past the limit.
bool	is_nesting_within (const juce::String &text, int max_depth)
{
	int            depth     = 0;
	bool           in_string = false;
	bool           escaped   = false;
	for (auto ptr = text.getCharPointer (); ! ptr.isEmpty (); ++ptr)
	{
		const juce::juce_wchar c = *ptr;
		if (in_string)
		{
			if (escaped)
			{
				escaped = false;
			}
			else if (c == '\\')
			{
				// The character after a backslash is skipped, so an escaped quote does not end the
				// string.
				escaped = true;
			}
			else if (c == '"')
			{
				in_string = false;
			}
		}
		else if (c == '"')
		{
			in_string = true;
		}
		else if (c == '[' || c == '{')
		{
			// Brackets inside strings were skipped above: "[{\"a\":\"[[\"}]" peaks at depth 2,
			// while "[[[1]]]" with max_depth 2 returns false at its third bracket.
			++ depth;
			if (depth > max_depth)
			{
				return false;
			}
		}
		else if (c == ']' || c == '}')
		{
			-- depth;
		}
	}
	return true;
}

} // namespace

bool	JsonFile::read (const juce::File &file, juce::var &result)
{
	if (! file.existsAsFile () || file.getSize () > _max_file_size)
	{
		return false;
	}
	return parse (file.loadFileAsString (), result);
}

bool	JsonFile::parse (const juce::String &text, juce::var &result)
{
	// Checked again here because parse is also called with text that never came from a file.
	if (text.getNumBytesAsUTF8 () > size_t (_max_file_size)
	||  ! is_nesting_within (text, _max_depth))
	{
		return false;
	}
	juce::var      parsed;
	if (juce::JSON::parse (text, parsed).failed ())
	{
		return false;
	}
	// result is assigned only on success, so a failed parse leaves the caller's value unchanged.
	result = parsed;
	return true;
}

juce::String	JsonFile::to_text (const juce::var &json, const char *line_end)
{
	// The writer ends its lines with the platform's default; no raw line
	// break can occur inside a JSON string, so the conversion is exact.
	const juce::String   text = juce::JSON::toString (json, false, 15);
	return text.replace ("\r\n", "\n").replace ("\n", line_end);
}

bool	JsonFile::write_text (const juce::File &file, const juce::String &text)
{
	if (! file.getParentDirectory ().createDirectory ())
	{
		return false;
	}
	juce::TemporaryFile  temp (file, juce::TemporaryFile::useHiddenFile);
	{
		juce::FileOutputStream  out (temp.getFile (), 32768);
		if (! out.openedOk ())
		{
			return false;
		}
		const char *   utf8 = text.toRawUTF8 ();
		if (! out.write (utf8, std::strlen (utf8)))
		{
			return false;
		}
		// Flushed and checked before the swap, so a short write never replaces the target.
		out.flush ();
		if (out.getStatus ().failed ())
		{
			return false;
		}
	}
	return temp.overwriteTargetFileWithTemporary ();
}
