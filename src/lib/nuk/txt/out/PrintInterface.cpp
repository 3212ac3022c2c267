/*
 * Parses a positional format, stores up to 64 typed arguments and renders the text to the device
 * once the argument count matches the highest placeholder number. print() clears the state and
 * resets the device, while print_cont() keeps the device's text. Both hand the format to
 * set_format, which validates it in one pass and records how many arguments it needs. Each arg()
 * overload stores its value through push and calls print_if_complete, so the text is emitted by
 * whichever call completes the set. That can be set_format itself when the format has no
 * placeholders. print_arg picks the ArgInt, ArgFloat or ArgString printer by the stored kind.
 */
#include "nuk/txt/out/PrintInterface.h"
#include "nuk/txt/out/ArgFloat.h"
#include "nuk/txt/out/ArgInt.h"
#include "nuk/txt/out/ArgString.h"
#include "nuk/txt/out/FmtInfo.h"

#include <cstdint>

namespace nuk::txt::out
{

namespace
{

bool is_digit (char c) noexcept
{
	return c >= '0' && c <= '9';
}

} // namespace

PrintInterface &PrintInterface::print (const char fmt_0[], int size_hint) noexcept
{
	// Clearing _begun_flag makes the next completed text call print_begin, even after a print_cont
	// chain.
	_nbr_arg = 0;
	_append_flag = false;
	_begun_flag = false;
	reset (fmt_0, size_hint);
	set_format (fmt_0);
	return *this;
}

PrintInterface &PrintInterface::print_cont (const char fmt_0[]) noexcept
{
	// The device is not reset. Once a text has been begun, the next completed text is written
	// after it instead of restarting the device.
	_append_flag = true;
	set_format (fmt_0);
	return *this;
}

void PrintInterface::set_format (const char fmt_0[]) noexcept
{
	// TEXT passes plain characters, PERCENT follows a '%', NUMBER reads placeholder digits and
	// OPTIONS skips up to the closing '%'. For "a %2X% b": '%' goes to PERCENT, '2' to NUMBER with
	// num 2, 'X' to OPTIONS with the count at 2, and '%' back to TEXT.
	enum State
	{
		State_TEXT,
		State_PERCENT,
		State_NUMBER,
		State_OPTIONS
	};

	_fmt_0 = fmt_0;
	_nbr_arg = 0;
	_nbr_arg_needed = 0;

	bool ok_flag = (fmt_0 != nullptr);
	if (ok_flag)
	{
		State state = State_TEXT;
		int num = 0;
		for (const char *p = fmt_0; *p != '\0' && ok_flag; ++p)
		{
			const char c = *p;
			switch (state)
			{
			case State_TEXT:
				if (c == '%')
				{
					state = State_PERCENT;
				}
				break;
			// A non-digit after '%', including a second '%', returns to TEXT; print_if_complete
			// later prints such pairs literally.
			case State_PERCENT:
				if (is_digit (c))
				{
					num = c - '0';
					state = State_NUMBER;
				}
				else
				{
					state = State_TEXT;
				}
				break;
			case State_NUMBER:
				if (is_digit (c))
				{
					// Saturates: any value above the limit is rejected anyway.
					if (num <= MAX_NBR_ARG)
					{
						num = num * 10 + (c - '0');
					}
				}
				else
				{
					// The number is recorded only when the first non-digit arrives. "%0%" leaves
					// the count unchanged.
					if (num > _nbr_arg_needed)
					{
						_nbr_arg_needed = num;
					}
					state = (c == '%') ? State_TEXT : State_OPTIONS;
				}
				break;
			case State_OPTIONS:
				if (c == '%')
				{
					state = State_TEXT;
				}
				break;
			}
			// Ends the scan as soon as a recorded number exceeds 64.
			ok_flag = (_nbr_arg_needed <= MAX_NBR_ARG);
		}
		// Any other final state means the format ended after a lone '%' or inside a placeholder.
		ok_flag = ok_flag && (state == State_TEXT);
	}

	if (! ok_flag)
	{
		// With _fmt_0 null and a count of -1, print_if_complete never fires, so later arg() calls
		// only fill the array. The device is reset with a size hint of 0.
		_fmt_0 = nullptr;
		_nbr_arg_needed = -1;
		_nbr_arg = 0;
		_append_flag = false;
		_begun_flag = false;
		reset (fmt_0, 0);
		return;
	}

	// A format without placeholders needs 0 arguments and is printed here at once.
	print_if_complete ();
}

PrintInterface::Arg *PrintInterface::push (Kind kind, int x1, int x2, int x3, int x4) noexcept
{
	// Arguments past 64 are dropped and nothing prints for them.
	if (_nbr_arg >= MAX_NBR_ARG)
	{
		return nullptr;
	}
	Arg &a = _arg_arr[_nbr_arg];
	a._kind = kind;
	// The four extra values travel with the argument and are handed to FmtInfo::parse when its
	// placeholder is printed.
	a._extra[0] = x1;
	a._extra[1] = x2;
	a._extra[2] = x3;
	a._extra[3] = x4;
	++_nbr_arg;
	return &a;
}

PrintInterface &PrintInterface::push_int (std::int64_t val, int x1, int x2, int x3, int x4) noexcept
{
	Arg *a = push (Kind_INT, x1, x2, x3, x4);
	if (a != nullptr)
	{
		a->_val._i = val;
		print_if_complete ();
	}
	return *this;
}

PrintInterface &PrintInterface::arg (int val, int x1, int x2, int x3, int x4) noexcept
{
	return push_int (val, x1, x2, x3, x4);
}

PrintInterface &PrintInterface::arg (long val, int x1, int x2, int x3, int x4) noexcept
{
	return push_int (std::int64_t (val), x1, x2, x3, x4);
}

PrintInterface &PrintInterface::arg (long long val, int x1, int x2, int x3, int x4) noexcept
{
	return push_int (std::int64_t (val), x1, x2, x3, x4);
}

PrintInterface &PrintInterface::arg (unsigned int val, int x1, int x2, int x3, int x4) noexcept
{
	return push_int (std::int64_t (val), x1, x2, x3, x4);
}

// 64-bit unsigned values keep their bits and print as signed values.
PrintInterface &PrintInterface::arg (unsigned long val, int x1, int x2, int x3, int x4) noexcept
{
	return push_int (std::int64_t (std::uint64_t (val)), x1, x2, x3, x4);
}

PrintInterface &PrintInterface::arg (unsigned long long val, int x1, int x2, int x3, int x4) noexcept
{
	return push_int (std::int64_t (std::uint64_t (val)), x1, x2, x3, x4);
}

PrintInterface &PrintInterface::arg (const void *ptr, int x1, int x2, int x3, int x4) noexcept
{
	// Going through uintptr_t and uint64_t keeps the address bits in the signed 64-bit slot.
	return push_int (std::int64_t (std::uint64_t (reinterpret_cast<std::uintptr_t> (ptr))), x1, x2, x3, x4);
}

PrintInterface &PrintInterface::arg (float val, int x1, int x2, int x3, int x4) noexcept
{
	// A float is widened and stored as a double argument.
	return arg (double (val), x1, x2, x3, x4);
}

PrintInterface &PrintInterface::arg (double val, int x1, int x2, int x3, int x4) noexcept
{
	Arg *a = push (Kind_FLOAT, x1, x2, x3, x4);
	if (a != nullptr)
	{
		a->_val._f = val;
		print_if_complete ();
	}
	return *this;
}

PrintInterface &PrintInterface::arg (const char txt_0[], int x1, int x2, int x3, int x4) noexcept
{
	Arg *a = push (Kind_TEXT, x1, x2, x3, x4);
	if (a != nullptr)
	{
		a->_val._txt = txt_0;
		print_if_complete ();
	}
	return *this;
}

PrintInterface &PrintInterface::arg (const std::type_info &type, int x1, int x2, int x3, int x4) noexcept
{
	Arg *a = push (Kind_TYPE, x1, x2, x3, x4);
	if (a != nullptr)
	{
		a->_val._type = &type;
		print_if_complete ();
	}
	return *this;
}

void PrintInterface::print_if_complete () noexcept
{
	// Prints only when exactly as many arguments were pushed as the highest placeholder needs. A
	// push beyond that count prints nothing more.
	if (_fmt_0 == nullptr || _nbr_arg != _nbr_arg_needed)
	{
		return;
	}

	// In an append chain print_begin runs once, for the first completed text, so later texts
	// continue the device's content.
	if (! (_append_flag && _begun_flag))
	{
		print_begin ();
		_begun_flag = true;
	}

	const char *p = _fmt_0;
	while (*p != '\0')
	{
		const char c = *p;
		++p;
		if (c != '%')
		{
			print_char (c);
		}
		else if (*p == '%')
		{
			print_char ('%');
			++p;
		}
		else if (! is_digit (*p))
		{
			// The scan accepted the format, so a '%' here is never the last char.
			print_char ('%');
			print_char (*p);
			++p;
		}
		else
		{
			// Digits past the saturation point are skipped as in set_format, so num matches the
			// number counted there.
			int num = 0;
			while (is_digit (*p))
			{
				if (num <= MAX_NBR_ARG)
				{
					num = num * 10 + (*p - '0');
				}
				++p;
			}
			const char *opt = p;
			// The scan guarantees a closing '%', so this stays inside the format. The text in
			// between is the options, e.g. "X" in "%3X%".
			while (*p != '%')
			{
				++p;
			}
			print_arg (num, opt, int (p - opt));
			++p;
		}
	}

	print_end ();
}

void PrintInterface::print_arg (int num, const char opt[], int opt_len) noexcept
{
	// Number 0 prints nothing. Any higher number up to the count was pushed, since printing
	// requires _nbr_arg == _nbr_arg_needed.
	if (num < 1 || num > _nbr_arg)
	{
		return;
	}
	const Arg &a = _arg_arr[num - 1];
	FmtInfo fmt;
	// A failed option parse drops only this placeholder; the rest of the text still goes out.
	if (fmt.parse (opt, opt_len, a._extra) != 0)
	{
		return;
	}

	switch (a._kind)
	{
	case Kind_INT:
	{
		ArgInt printer (*this, fmt);
		printer.print (a._val._i);
		break;
	}
	case Kind_FLOAT:
	{
		ArgFloat printer (*this, fmt);
		printer.print (a._val._f);
		break;
	}
	case Kind_TEXT:
	{
		ArgString printer (*this, fmt);
		printer.print (a._val._txt);
		break;
	}
	case Kind_TYPE:
	{
		ArgString printer (*this, fmt);
		// A type prints as its implementation-defined name() text.
		printer.print (a._val._type->name ());
		break;
	}
	}
}

} // namespace nuk::txt::out
