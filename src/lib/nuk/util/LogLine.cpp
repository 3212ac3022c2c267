/*
 * Copies the texts of a queued log line into fixed arrays, cut at max_len, so that filling or
 * copying a slot never allocates.
 */
#include "nuk/util/LogLine.h"

namespace nuk::util
{

LogLine::LogLine () noexcept
{
	_src[0] = '\0';
	_txt[0] = '\0';
}

LogLine::LogLine (const LogLine &other) noexcept
: _time (other._time)
, _count (other._count)
, _line (other._line)
{
	copy_txt (_src, other._src);
	copy_txt (_txt, other._txt);
}

LogLine &LogLine::operator= (const LogLine &other) noexcept
{
	if (this != &other)
	{
		copy_txt (_src, other._src);
		copy_txt (_txt, other._txt);
		_time = other._time;
		_count = other._count;
		_line = other._line;
	}
	return *this;
}

void LogLine::set_src (const char src_0[]) noexcept
{
	copy_txt (_src, src_0);
}

void LogLine::set_txt (const char txt_0[]) noexcept
{
	copy_txt (_txt, txt_0);
}

// Copies up to the terminator only: slots are 1 KiB but lines are short.
void LogLine::copy_txt (char dst[], const char src_0[]) noexcept
{
	int pos = 0;
	if (src_0 != nullptr)
	{
		while (pos < max_len && src_0[pos] != '\0')
		{
			dst[pos] = src_0[pos];
			++pos;
		}
	}
	// Always terminates the text: a null or empty source gives the empty text, and a
	// 2000-character source stops with pos at 1023.
	dst[pos] = '\0';
}

} // namespace nuk::util
