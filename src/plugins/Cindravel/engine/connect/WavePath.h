#pragma once

// A macro's response curve: the part of the macro's travel that moves the
// destination (minimum to maximum) and the shape of the move.
struct WavePath
{
	enum Curve : int
	{
		Curve_LINEAR = 0,
		Curve_SQUARE,
		Curve_CUBIC,
		Curve_SQUARE_INV,
		Curve_CUBIC_INV,

		Curve_NBR_ELT
	};

	int curve = Curve_LINEAR;
	double val_min = 0.0;
	double val_max = 1.0;

	// The shaped value for macro position x: 0 below the minimum, 1 above the
	// maximum, the curve in between. An empty range (minimum = maximum = x)
	// gives 0; an unknown curve type gives 0.
	double shape (double x) const noexcept;
};
