/*
 * Reads and rewrites the plug-in's JSON state text for tests. Each editing helper parses the text,
 * applies one change to the root object through edit, and serialises it again. Every call
 * therefore returns a new multi-line document and leaves its input as it was. The make_ helpers
 * build standalone objects to be placed in a state document.
 */
#include "StateHelpers.h"

namespace TestHost
{

juce::var parse_state (const juce::String &text)
{
	return juce::JSON::parse (text);
}

double get_state_value (const juce::String &text, int id)
{
	const juce::var doc = parse_state (text);
	// The id becomes the member name, so id 4 reads the member "4" of "settings".
	return double (doc["settings"][juce::Identifier (juce::String (id))]);
}

namespace
{

juce::String edit (const juce::String &text, const std::function<void (juce::DynamicObject &root)> &change)
{
	juce::var doc = parse_state (text);
	// A root that is not an object (an array, a number, or text that failed to parse) skips the
	// change and is written back as parsed.
	if (auto *root_ptr = doc.getDynamicObject ())
	{
		change (*root_ptr);
	}
	// Writes multi-line output with up to 15 decimal places per number.
	return juce::JSON::toString (doc, false, 15);
}

} // namespace

juce::String with_values (const juce::String &text, std::initializer_list<std::pair<int, double>> values)
{
	return edit (text,
	             [&values] (juce::DynamicObject &root)
	             {
		             // If "settings" is absent or is not an object, the values are dropped and the
		             // text is only re-serialised.
		             if (auto *set_ptr = root.getProperty ("settings").getDynamicObject ())
		             {
			             for (const auto &v : values)
			             {
				             // Ids become string keys, matching how get_state_value looks them up.
				             set_ptr->setProperty (juce::String (v.first), v.second);
			             }
		             }
	             });
}

juce::String with_root_member (const juce::String &text, const juce::String &key, const juce::var &val)
{
	return edit (text, [&] (juce::DynamicObject &root) { root.setProperty (key, val); });
}

juce::String without_root_member (const juce::String &text, const juce::String &key)
{
	return edit (text, [&] (juce::DynamicObject &root) { root.removeProperty (key); });
}

juce::String with_settings_member (const juce::String &text, const juce::String &key, const juce::var &val)
{
	return edit (text,
	             [&] (juce::DynamicObject &root)
	             {
		             if (auto *set_ptr = root.getProperty ("settings").getDynamicObject ())
		             {
			             set_ptr->setProperty (key, val);
		             }
	             });
}

juce::var make_modulation (int mod_index, int dest_id, double amount)
{
	auto *obj = new juce::DynamicObject;
	// The source grows in steps of 74 per index: mod_index 2 gives 15 + 148 = 163.
	obj->setProperty ("source", 15 + 74 * mod_index);
	obj->setProperty ("destination", dest_id);
	obj->setProperty ("amount", amount);
	return juce::var (obj);
}

juce::var make_macro (int macro_index, int dest_id, double amount)
{
	auto *obj = new juce::DynamicObject;
	// The source grows in steps of 3 per index: macro_index 1 gives 607 + 3 = 610.
	obj->setProperty ("source", 607 + 3 * macro_index);
	obj->setProperty ("destination", dest_id);
	obj->setProperty ("amount", amount);
	obj->setProperty ("curve_type", 0);
	obj->setProperty ("curve_min", 0.0);
	obj->setProperty ("curve_max", 1.0);
	return juce::var (obj);
}

} // namespace TestHost
