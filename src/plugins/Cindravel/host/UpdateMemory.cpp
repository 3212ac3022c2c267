/*
 * Asks the download server once, while the object is built, for the latest released version, and
 * remembers whether it is newer than own_version. Platform::fetch opens the stream,
 * read_first_line reads only its first line within a byte and time limit, and extract_version
 * keeps that line only if it looks like a version. Any failure or exception leaves "0.0.0" and no
 * update, with exceptions written to FailureLog. get_download_url later turns the remembered
 * version into an installer link.
 */
#include "host/UpdateMemory.h"

#include "host/FailureLog.h"
#include "host/WebLinks.h"
#include "host/patches/PatchDocument.h"
#include "host/platform/Platform.h"

#include "nuk/sys/Clock.h"

#include <algorithm>
#include <cstring>
#include <exception>

namespace
{

const char *const own_version = "1.0.0";

// Reads the first line, at most max_bytes, for at most max_ms. An answer
// cut off before its first line ended gives the empty text.
juce::String read_first_line (juce::InputStream &stream, int max_bytes, std::uint32_t max_ms)
{
	juce::MemoryOutputStream text;
	// The elapsed time is an unsigned difference, so it stays right even when the clock wraps
	// between the two readings.
	const std::uint32_t t_beg = nuk::sys::time_get_time ();
	char buf[64];
	int total = 0;
	bool line_end_flag = false;
	while (! line_end_flag)
	{
		// Checked before each read: a first line still open after max_bytes or max_ms gives the
		// empty text rather than a part of a line.
		if (total >= max_bytes || std::uint32_t (nuk::sys::time_get_time () - t_beg) >= max_ms)
		{
			return {};
		}
		const int want = std::min (int (sizeof (buf)), max_bytes - total);
		const int got = stream.read (buf, want);
		if (got <= 0)
		{
			// The end of the stream, or a read error, keeps what was read so far as the line.
			break;
		}
		text.write (buf, size_t (got));
		total += got;
		// Only this chunk needs searching, because any earlier chunk holding a newline would
		// already have ended the loop.
		line_end_flag = (std::memchr (buf, '\n', size_t (got)) != nullptr);
	}
	return text.toString ().upToFirstOccurrenceOf ("\n", false, false);
}

} // namespace

UpdateMemory::UpdateMemory ()
{
	try
	{
		const juce::URL url (WebLinks::get_version_file_url ());
		std::unique_ptr<juce::InputStream> stream_uptr = Platform::fetch (url, _connect_timeout_ms);
		if (stream_uptr == nullptr)
		{
			// With no connection, "0.0.0" and the false flag stay.
			return;
		}
		const juce::String version = extract_version (read_first_line (*stream_uptr, _max_read_bytes, _max_read_ms));
		stream_uptr.reset ();
		if (version.isNotEmpty ())
		{
			_latest_version = version;
			// An update is offered only when compare_versions returns a negative value for
			// own_version against the answer.
			_update_available_flag = (PatchText::compare_versions (own_version, version) < 0);
		}
	}
	catch (const std::exception &e)
	{
		// No update offered.
		FailureLog::write_now ("The version check", e.what ());
	}
	catch (...)
	{
		FailureLog::write_now ("The version check", nullptr);
	}
}

juce::String UpdateMemory::get_download_url () const
{
	// The link takes the version in its integer form, as WebLinks builds it.
	return WebLinks::get_download_url (juce::String (PatchText::version_to_int (_latest_version)));
}

juce::String UpdateMemory::extract_version (const juce::String &text)
{
	constexpr int max_len = 32;
	const juce::String line = text.upToFirstOccurrenceOf ("\n", false, false).trim ();
	// This refuses an empty line, one over 32 characters, and one not starting with a digit. For
	// example, "1.2.3\r\n" is cut at "\n" and trimmed to "1.2.3".
	if (line.isEmpty () || line.length () > max_len || ! juce::CharacterFunctions::isDigit (line[0]))
	{
		return {};
	}
	for (const auto c : line)
	{
		// Spaces, control characters, non-ASCII characters and angle brackets refuse the line, so
		// a markup page is never taken for a version.
		if (c <= 0x20 || c >= 0x7F || c == '<' || c == '>')
		{
			return {};
		}
	}
	return line;
}
