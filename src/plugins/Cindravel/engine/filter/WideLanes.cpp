/*
 * Decides once, at static initialisation, whether the processor has AVX, and lets the wide loops
 * be switched on only where it does.
 */
#include "engine/filter/WideLanes.h"

namespace
{

bool detect () noexcept
{
#if defined(CINDRAVEL_WIDE_LANES)
	__builtin_cpu_init ();
	return __builtin_cpu_supports ("avx");
#else
	return false;
#endif
}

const bool available_flag = detect ();

} // namespace

bool WideLanes::_on_flag = available_flag;

bool WideLanes::use (bool flag) noexcept
{
	_on_flag = flag && available_flag;
	return _on_flag;
}
