#pragma once

#include <juce_core/juce_core.h>

class ParamDescInterface;

// How the editor writes what a parameter's description says.
namespace DescText
{

// The longest name, unit or value text asked of a description.
constexpr int max_len = 124;

// A value as its description writes it, without the unit.
juce::String value (const ParamDescInterface &desc, double val);

} // namespace DescText
