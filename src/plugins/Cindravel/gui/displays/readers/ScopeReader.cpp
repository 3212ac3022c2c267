#include "gui/displays/readers/ScopeReader.h"

#include "engine/graph/Output.h"
#include "engine/graph/Value.h"
#include "engine/param/ParamDescInterface.h"

#include <algorithm>

namespace
{

constexpr int mod_sum_output = 1;
constexpr int macro_sum_output = 2;

} // namespace

void ScopeReader::set_target (const ParamDescInterface *desc_ptr, const cr::Value *val_ptr) noexcept
{
	_desc_ptr = desc_ptr;
	_val_ptr = val_ptr;
}

float ScopeReader::read_sample () const noexcept
{
	const ParamDescInterface &desc = *_desc_ptr;
	const double base = _val_ptr->get_val ();
	// The sums as the engine left them after its last sub-block: get_mod and
	// get_macro read 0 between the engine's clearing and its stages.
	const double mod = _val_ptr->get_output (mod_sum_output)->read (0);
	const double macro = _val_ptr->get_output (macro_sum_output)->read (0);

	double pos = 0;
	const int categ = desc.get_categ ();
	if (categ == ParamDescInterface::Categ_TIME_S || categ == ParamDescInterface::Categ_TIME_BEATS)
	{
		// Times move by the modulation times their maximum, in native units.
		double t = base + desc.get_nat_max () * mod;
		t = std::min (t, desc.get_nat_max ());
		t = std::max (t, desc.get_nat_min ());
		pos = desc.conv_nat_to_nrm (t) + macro;
	}
	else
	{
		pos = desc.conv_nat_to_nrm (base) + macro + mod;
	}
	return float (1 - std::max (0.0, std::min (pos, 1.0)));
}
