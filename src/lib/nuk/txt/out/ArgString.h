#pragma once

#include "nuk/txt/out/ArgBase.h"

namespace nuk::txt::out
{

// A text, cut to the width (never replaced by "#") and padded.
class ArgString : public ArgBase
{
public:
	using ArgBase::ArgBase;

	void print (const char txt_0[]) noexcept;

private:
	const char *_txt = "";
	int _len = 0;
	int _show_start = 0;
	int _show_len = 0;
	int _pad_before = 0;
	int _pad_after = 0;
	char _pad_char = ' ';
};

} // namespace nuk::txt::out
