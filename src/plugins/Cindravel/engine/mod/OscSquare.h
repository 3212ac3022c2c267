#pragma once

#include "engine/mod/OscPhaseCore.h"

// Square: one level for each half of the cycle, recomputed when sign or
// polarity change.
class OscSquare : public OscPhaseCore
{
protected:
	void do_set_sign (bool inv_flag) noexcept override;
	void do_set_polarity (bool unipolar_flag) noexcept override;
	double do_get_val () const noexcept override;

private:
	void update_levels () noexcept;

	float _level_2 = -1;
	float _level_1 = 1;
};
