#pragma once

#include "nuk/txt/out/DevInterface.h"

#include <cstdint>
#include <typeinfo>

namespace nuk::txt::out
{

// Positional formatter. The format holds placeholders "%N%" or "%N<options>%"
// (N = 1 to 64); the arguments are pushed one by one and the text goes to the
// device as soon as the last needed argument arrives:
//
//    printer.print("x %1% y %2X%").arg(a).arg(b);
//
// "%%" prints "%". A format whose placeholder number exceeds 64, or that ends
// inside a placeholder, gives an empty text. Nothing here allocates and no
// call throws.
class PrintInterface : public DevInterface
{
public:
	static constexpr int MAX_NBR_ARG = 64;
	static constexpr int NBR_EXTRA = 4;

	PrintInterface () = default;
	PrintInterface (const PrintInterface &) = delete;
	PrintInterface &operator= (const PrintInterface &) = delete;
	~PrintInterface () override = default;

	// Starts a new text. The format is not copied: it must outlive the pushes.
	PrintInterface &print (const char fmt_0[], int size_hint = 0) noexcept;
	// Continues: the next text is appended to what the device already holds.
	PrintInterface &print_cont (const char fmt_0[]) noexcept;

	PrintInterface &arg (int val, int x1 = 0, int x2 = 0, int x3 = 0, int x4 = 0) noexcept;
	PrintInterface &arg (long val, int x1 = 0, int x2 = 0, int x3 = 0, int x4 = 0) noexcept;
	PrintInterface &arg (long long val, int x1 = 0, int x2 = 0, int x3 = 0, int x4 = 0) noexcept;
	PrintInterface &arg (unsigned int val, int x1 = 0, int x2 = 0, int x3 = 0, int x4 = 0) noexcept;
	PrintInterface &arg (unsigned long val, int x1 = 0, int x2 = 0, int x3 = 0, int x4 = 0) noexcept;
	PrintInterface &arg (unsigned long long val, int x1 = 0, int x2 = 0, int x3 = 0, int x4 = 0) noexcept;
	// A pointer prints as its address value (a signed 64-bit integer).
	PrintInterface &arg (const void *ptr, int x1 = 0, int x2 = 0, int x3 = 0, int x4 = 0) noexcept;
	PrintInterface &arg (float val, int x1 = 0, int x2 = 0, int x3 = 0, int x4 = 0) noexcept;
	PrintInterface &arg (double val, int x1 = 0, int x2 = 0, int x3 = 0, int x4 = 0) noexcept;
	// Zero-terminated text; nullptr prints as the empty text.
	PrintInterface &arg (const char txt_0[], int x1 = 0, int x2 = 0, int x3 = 0, int x4 = 0) noexcept;
	PrintInterface &arg (const std::type_info &type, int x1 = 0, int x2 = 0, int x3 = 0, int x4 = 0) noexcept;

	void reset (const char fmt_0[], int size_hint) noexcept { do_reset (fmt_0, size_hint); }
	bool is_truncated () const noexcept { return do_is_truncated (); }
	int get_length () const noexcept { return do_get_length (); }

protected:
	virtual void do_reset (const char fmt_0[], int size_hint) noexcept = 0;
	virtual bool do_is_truncated () const noexcept = 0;
	virtual int do_get_length () const noexcept = 0;

private:
	enum Kind : int
	{
		Kind_INT = 0,
		Kind_FLOAT,
		Kind_TEXT,
		Kind_TYPE
	};

	struct Arg
	{
		Kind _kind = Kind_INT;
		union
		{
			std::int64_t _i;
			double _f;
			const char *_txt;
			const std::type_info *_type;
		} _val{};
		int _extra[NBR_EXTRA]{};
	};

	void set_format (const char fmt_0[]) noexcept;
	Arg *push (Kind kind, int x1, int x2, int x3, int x4) noexcept;
	PrintInterface &push_int (std::int64_t val, int x1, int x2, int x3, int x4) noexcept;
	void print_if_complete () noexcept;
	void print_arg (int num, const char opt[], int opt_len) noexcept;

	const char *_fmt_0 = nullptr;
	int _nbr_arg_needed = 0; // Highest placeholder number; -1: rejected format
	int _nbr_arg = 0;
	Arg _arg_arr[MAX_NBR_ARG];
	bool _append_flag = false;
	bool _begun_flag = false;
};

} // namespace nuk::txt::out
