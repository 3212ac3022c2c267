#pragma once

#include "engine/param/ParamDescInterface.h"

#include <memory>

// The descriptions of the parameters that no module owns: the macro values,
// the macro curve types and the tempo. The engine creates and owns them.
namespace EngineParamDesc
{

enum Curve
{
	Curve_LINEAR = 0,
	Curve_SQUARE,
	Curve_CUBIC,
	Curve_SQUARE_INV,
	Curve_CUBIC_INV,

	Curve_NBR_ELT
};

constexpr double _tempo_default = 120;
constexpr double _macro_default = 0;
constexpr double _macro_curve_default = Curve_LINEAR;

std::shared_ptr<ParamDescInterface> make_tempo ();

// macro_nbr: 1 ... 4.
std::shared_ptr<ParamDescInterface> make_macro (int macro_nbr);
std::shared_ptr<ParamDescInterface> make_macro_curve (int macro_nbr);

} // namespace EngineParamDesc
