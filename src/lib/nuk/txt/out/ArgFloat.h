#pragma once

#include "nuk/txt/out/ArgNumBase.h"

namespace nuk::txt::out
{

// A double. Never throws: a value that cannot be printed prints nothing.
class ArgFloat : public ArgNumBase
{
public:
   using ArgNumBase::ArgNumBase;

   void print(double val) noexcept;

protected:
   int compute_len() noexcept override;
   void print_sign() noexcept override;
   void print_digits() noexcept override;
   int get_nbr_grouped_digits() const noexcept override { return 1; }

private:
   double _val = 0;
};

} // namespace nuk::txt::out
