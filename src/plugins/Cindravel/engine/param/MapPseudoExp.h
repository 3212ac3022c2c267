#pragma once

// Cubic mapping around a centre of 0: fine steps near 0, coarse ones at the
// ends of a -50 ... 50 range. The constant 50 does not follow the range.
class MapPseudoExp
{
public:
	virtual ~MapPseudoExp () = default;

	void config (double val_min, double val_max) noexcept;
	double conv_norm_to_nat (double nrm) const noexcept;
	double conv_nat_to_norm (double nat) const noexcept;
};
