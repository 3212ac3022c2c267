#pragma once

#include "nuk/txt/out/ArgBase.h"

namespace nuk::txt::out
{

// Numbers share the width rules: "#" marks when the number does not fit,
// otherwise pads around the sign and digits. A "0" fill with digit groups
// continues the grouping into the pad.
class ArgNumBase : public ArgBase
{
public:
	using ArgBase::ArgBase;

protected:
	// Lays the number out; returns its length without pads.
	virtual int compute_len () = 0;
	virtual void print_sign () noexcept = 0;
	virtual void print_digits () noexcept = 0;

	// Number of integer digits, where a zero pad continues the grouping.
	virtual int get_nbr_grouped_digits () const noexcept = 0;

	// Lets an exception of compute_len through before anything is written.
	void print_num ();
	static char conv_digit (int d, bool lower_flag) noexcept;

private:
	void print_zero_pad (int nbr) const noexcept;

	int _pad_before = 0;
	int _pad_after = 0;
	char _char_before = ' ';
	char _char_after = ' ';
};

} // namespace nuk::txt::out
