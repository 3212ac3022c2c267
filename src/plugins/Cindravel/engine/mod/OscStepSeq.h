#pragma once

#include "engine/mod/OscPhaseCore.h"

#include <array>

// Step sequencer: the cycle is cut into N equal steps, each playing its
// own value in -1...1.
class OscStepSeq : public OscPhaseCore
{
public:
	static constexpr int _max_nbr_steps = 32;

	// Counts outside 1...32 are clamped so a step index always stays in
	// the table.
	void set_nbr_steps (int nbr_steps) noexcept;
	int get_nbr_steps () const noexcept { return _nbr_steps; }
	void set_step (int index, float val) noexcept;
	float get_step (int index) const noexcept;

protected:
	double do_get_val () const noexcept override;

private:
	int _nbr_steps = 16;
	std::array<float, _max_nbr_steps> _steps{};
};
