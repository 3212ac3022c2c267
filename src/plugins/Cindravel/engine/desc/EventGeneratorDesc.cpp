/*
 * Builds the event generator's two descriptions, both flagged host-state, and the table of their
 * starting values.
 */
#include "engine/desc/EventGeneratorDesc.h"

#include "engine/param/MapPiecewiseLinLog.h"
#include "engine/param/TplLin.h"
#include "engine/param/TplMapped.h"

#include <memory>

EventGeneratorDesc::EventGeneratorDesc ()
: PluginDescBase ("cdrv_env", "Cindravel\nCindr", 1, 1, 1, Param_NBR_ELT)
{
	ParamDescSet &ds = use_desc_set_w ();
	constexpr int host_only = ParamDescInterface::Flags_HOST_STATE;

	// Piecewise range 1...64 with 8 segments and base 2; the default of 8 lies inside it.
	auto sens = std::make_shared<TplMapped<MapPiecewiseLinLog>> (1, 64, "Adsr Envelope Follower Sensitivty\nADSR Sens.",
	                                                             "dB", HelperDispNum::Preset_DB, 0, "%+5.1f");
	sens->use_mapper ().set_points (8, 2);
	sens->set_flags (host_only);
	ds.set_desc (0, Param_SENSITIVITY, sens);

	auto dens = std::make_shared<TplLin> (0, 1, "Adsr Envelope Follower Density\nADSR Dens.", "%", 0, "%5.1f");
	dens->use_disp_num ().set_display (HelperDispNum::Preset_PERCENT);
	dens->set_flags (host_only);
	ds.set_desc (0, Param_DENSITY, dens);
}

double EventGeneratorDesc::get_default (int index) noexcept
{
	// Sensitivity starts at 8 and density at 0.5; any index outside 0...1 gives 0.
	static const double def_arr[Param_NBR_ELT] = { 8, 0.5 };

	return (index >= 0 && index < Param_NBR_ELT) ? def_arr[index] : 0;
}
