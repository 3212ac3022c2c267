#pragma once

namespace nuk::util
{

// One queued log line: fixed-size texts so that a ring of them is allocated
// once and filling a slot never allocates.
class LogLine
{
public:
	static constexpr int max_len = 1023; // characters, not counting the terminator

	LogLine () noexcept;
	LogLine (const LogLine &other) noexcept;
	LogLine &operator= (const LogLine &other) noexcept;
	virtual ~LogLine () = default;

	// Texts longer than max_len are cut; nullptr counts as the empty text.
	void set_src (const char src_0[]) noexcept;
	void set_txt (const char txt_0[]) noexcept;
	void set_time (double t) noexcept { _time = t; }
	void set_count (int count) noexcept { _count = count; }
	void set_line (int line) noexcept { _line = line; }

	const char *get_src () const noexcept { return _src; }
	const char *get_txt () const noexcept { return _txt; }
	double get_time () const noexcept { return _time; }
	int get_count () const noexcept { return _count; }
	int get_line () const noexcept { return _line; }

private:
	static void copy_txt (char dst[], const char src_0[]) noexcept;

	char _src[max_len + 1];
	char _txt[max_len + 1];
	double _time = -1;
	int _count = -1;
	int _line = -1;
};

} // namespace nuk::util
