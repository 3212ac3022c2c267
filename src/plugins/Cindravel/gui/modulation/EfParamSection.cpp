/*
 * Builds the envelope-follower page on top of the shared envelope page. It hands that page a
 * follower viewer, the gain as its depth, and the attack, hold and decay times with their design
 * rectangles, then redraws the viewer's curve from those four parameter values.
 */
#include "gui/modulation/EfParamSection.h"

#include "gui/displays/EnvFollowerViewer.h"
#include "gui/modulation/PageTools.h"

#include "engine/desc/LfoModuleDesc.h"

namespace
{

using Lfo = LfoModuleDesc;

} // namespace

EfParamSection::EfParamSection (const ParamMap &param_map, int base_id)
: EnvelopePage (param_map, base_id, "EF Section " + juce::String (base_id),
                std::make_unique<EnvFollowerViewer> (param_map, base_id, PageTools::_viewer_nbr_points),
                Lfo::Param_EF_GAIN,
                { { Lfo::Param_EF_ATK_S, { 66, 358, 58, 58 } },
                  { Lfo::Param_EF_HOLD_S, { 139, 358, 58, 58 } },
                  { Lfo::Param_EF_DCY_S, { 212, 358, 58, 58 } } })
{
}

EnvFollowerViewer &EfParamSection::use_viewer () const noexcept
{
	// The cast holds because the constructor always gives the base page an EnvFollowerViewer.
	return static_cast<EnvFollowerViewer &> (use_modulator_viewer ());
}

void EfParamSection::refresh_viewer ()
{
	// Without a GUI interface the curve is left as it is.
	if (get_gui_interface () == nullptr)
	{
		return;
	}
	use_viewer ().update_curve (read_param (Lfo::Param_EF_GAIN), float (read_param (Lfo::Param_EF_ATK_S)),
	                            float (read_param (Lfo::Param_EF_HOLD_S)), float (read_param (Lfo::Param_EF_DCY_S)));
}
