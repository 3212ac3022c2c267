#pragma once

#include "PluginUnderTest.h"

// Reading and editing the plug-in's state documents in tests.
namespace TestHost
{

juce::var parse_state (const juce::String &text);

// The native value of a parameter in a state document's "settings".
double get_state_value (const juce::String &text, int id);

// The document with changes: values of "settings" by id, and root members.
juce::String with_values (const juce::String &text, std::initializer_list<std::pair<int, double>> values);
juce::String with_root_member (const juce::String &text, const juce::String &key, const juce::var &val);
juce::String without_root_member (const juce::String &text, const juce::String &key);
juce::String with_settings_member (const juce::String &text, const juce::String &key, const juce::var &val);

// A modulation from modulator m onto a parameter id.
juce::var make_modulation (int mod_index, int dest_id, double amount);
juce::var make_macro (int macro_index, int dest_id, double amount);

} // namespace TestHost
