#pragma once

// Logarithmic mapping: equal normalised steps multiply the native value by
// equal factors. The minimum must be above 0.
class MapLog
{
public:
	virtual ~MapLog () = default;

	void config (double val_min, double val_max) noexcept;
	double conv_norm_to_nat (double nrm) const noexcept;
	double conv_nat_to_norm (double nat) const noexcept;

private:
	double _a = 1; // ln (max) - ln (min)
	double _b = 0; // ln (min)
	double _a_inv = 1;
};
