#include "nuk/txt/out/ArgFloat.h"

namespace nuk::txt::out
{

// Floating-point printing is not wired in yet: the placeholder stays empty.
void ArgFloat::print(double val) noexcept
{
   _val = val;
}

int ArgFloat::compute_len() noexcept
{
   return 0;
}

void ArgFloat::print_sign() noexcept
{
}

void ArgFloat::print_digits() noexcept
{
}

} // namespace nuk::txt::out
