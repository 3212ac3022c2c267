/*
 * Creates the engine-owned descriptions for the tempo, the macro values and the macro curve types,
 * as a new shared object on each call.
 */
#include "engine/desc/EngineParamDesc.h"

#include "engine/param/TplEnum.h"
#include "engine/param/TplLin.h"

namespace EngineParamDesc
{

std::shared_ptr<ParamDescInterface> make_tempo ()
{
	return std::make_shared<TplLin> (20, 300, "Beat per minute\nBPM", "BPM", 0, "%5.1f");
}

std::shared_ptr<ParamDescInterface> make_macro (int macro_nbr)
{
	auto desc = std::make_shared<TplLin> (0, 1, "Macro %d", "%", macro_nbr, "%5.1f");
	desc->use_disp_num ().set_display (HelperDispNum::Preset_PERCENT);
	return desc;
}

std::shared_ptr<ParamDescInterface> make_macro_curve (int macro_nbr)
{
	// Items follow the Curve enum's order, so an item's index equals its Curve value, from Linear
	// 0 to Cubic Inv 4.
	return std::make_shared<TplEnum> ("Linear\nSquare\nCubic\nSquare Inv\nCubic Inv", "Macro Curve\nMacro %d Curve", "",
	                                  macro_nbr, "%s");
}

} // namespace EngineParamDesc
