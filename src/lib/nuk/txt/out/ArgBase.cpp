/*
 * Shared output helpers for every argument: each char goes straight to the device, and case
 * conversion changes only ASCII letters.
 */
#include "nuk/txt/out/ArgBase.h"
#include "nuk/txt/out/DevInterface.h"
#include "nuk/txt/out/FmtInfo.h"

namespace nuk::txt::out
{

void ArgBase::put (char c) const noexcept
{
	_dev.print_char (c);
}

void ArgBase::put_rep (char c, int nbr) const noexcept
{
	// A zero or negative count writes nothing.
	for (int i = 0; i < nbr; ++i)
	{
		_dev.print_char (c);
	}
}

char ArgBase::conv_case (char c) const noexcept
{
	switch (_fmt.get_case ())
	{
	case FmtInfo::Case_UPPER:
		return (c >= 'a' && c <= 'z') ? char (c - 'a' + 'A') : c;
	case FmtInfo::Case_LOWER:
		return (c >= 'A' && c <= 'Z') ? char (c - 'A' + 'a') : c;
	default:
		return c;
	}
}

} // namespace nuk::txt::out
