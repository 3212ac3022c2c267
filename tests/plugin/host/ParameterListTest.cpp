/*
 * Checks how the plug-in's host-visible parameters line up with the engine's ParamTable. The
 * checks cover order, names, automatability, default values and value texts at both ends of each
 * range. Expected texts come from each entry's description and are then passed through the same
 * trimming or truncation the host applies, so one expectation serves both formats.
 */
#include "PluginUnderTest.h"

#include "engine/desc/ParamTable.h"

#include <gtest/gtest.h>

using namespace TestHost;

namespace
{

juce::String expected_text (const ParamDescInterface &desc, double nrm)
{
	// The description writes the native value's text into this buffer, at most _max_str_len bytes.
	char txt_0[ParamDescInterface::_max_str_len];
	// Goes from normalised to native and then to text, the same path the plug-in's own text
	// conversion is expected to take.
	desc.conv_nat_to_str (txt_0, desc.conv_nrm_to_nat (nrm), ParamDescInterface::_max_str_len);
	return juce::String::fromUTF8 (txt_0) + juce::String (desc.get_unit (5));
}

// VST2 hands value texts over in 24 bytes, which JUCE's host trims.
juce::String as_host_shows (const juce::String &text)
{
	if (! is_vst2 ())
	{
		return text;
	}
	char txt_0[25];
	// copyToUTF8 keeps room for the terminator, so at most 24 bytes survive. A 30-byte text keeps
	// only its first 24 bytes before the trim.
	text.copyToUTF8 (txt_0, sizeof (txt_0));
	return juce::String::fromUTF8 (txt_0).trim ();
}

// JUCE's VST2 host trims the names it reads.
juce::String as_host_names (const std::string &name)
{
	const juce::String txt = juce::String::fromUTF8 (name.c_str ());
	return is_vst2 () ? txt.trim () : txt;
}

} // namespace

// VST3 adds the framework's MIDI-controller parameters after ours.
TEST (PluginParameters, ListEveryEngineValueInAscendingIdThenBypass)
{
	FreshHome home;
	auto plugin_uptr = load_plugin ();
	ASSERT_NE (plugin_uptr, nullptr);
	const auto &param_arr = plugin_uptr->getParameters ();
	const ParamTable table;
	const int nbr_own = table.get_nbr_entries ();
	// The table size is pinned, so the format-specific counts below also check for added or lost
	// entries.
	ASSERT_EQ (nbr_own, 614);
	if (is_vst2 ())
	{
		// VST2 has exactly the engine's entries plus Bypass, with nothing after them.
		ASSERT_EQ (param_arr.size (), nbr_own + 1);
	}
	else
	{
		// VST3 has at least 16 × 130 further parameters after Bypass, so only a lower bound is
		// checked.
		ASSERT_GE (param_arr.size (), nbr_own + 1 + 16 * 130);
	}
	for (int i = 0; i < nbr_own; ++i)
	{
		const ParamTable::Entry &entry = table.use_entry (i);
		// Ids must rise strictly. find_param_index relies on this order for its binary search.
		ASSERT_TRUE (i == 0 || entry.id > table.use_entry (i - 1).id);
		EXPECT_EQ (param_arr[i]->getName (100), as_host_names (entry.desc_ptr->get_name (15))) << "id " << entry.id;
	}
	// Bypass sits right after the last engine entry; use_bypass depends on that index.
	EXPECT_EQ (param_arr[nbr_own]->getName (100), "Bypass");
	if (! is_vst2 ())
	{
		EXPECT_EQ (plugin_uptr->getBypassParameter (), param_arr[nbr_own]);
	}
}

// A value that no state restores (each modulator's "UNUSED") is not offered
// for automation, whatever the format; every other one is, and all keep
// their places.
TEST (PluginParameters, OnlyValuesThatTheStateRestoresAreAutomatable)
{
	FreshHome home;
	auto plugin_uptr = load_plugin ();
	ASSERT_NE (plugin_uptr, nullptr);
	const auto &param_arr = plugin_uptr->getParameters ();
	const ParamTable table;
	ASSERT_GT (param_arr.size (), table.get_nbr_entries ());
	juce::StringArray not_automatable;
	for (int i = 0; i < table.get_nbr_entries (); ++i)
	{
		if (! param_arr[i]->isAutomatable ())
		{
			not_automatable.add (juce::String (table.use_entry (i).id) + " " + param_arr[i]->getName (100));
		}
	}
	// The listed ids lie 74 apart. Changing the table's layout changes this exact expected text.
	EXPECT_EQ (not_automatable.joinIntoString (", "),
	           "19 UNUSED, 93 UNUSED, 167 UNUSED, 241 UNUSED, 315 UNUSED, 389 UNUSED, "
	           "463 UNUSED, 537 UNUSED");
	EXPECT_TRUE (param_arr[table.get_nbr_entries ()]->isAutomatable ()) << "Bypass";
}

TEST (PluginParameters, ShowTheDescriptionsTextsAcrossTheirRange)
{
	FreshHome home;
	auto plugin_uptr = load_plugin ();
	ASSERT_NE (plugin_uptr, nullptr);
	const auto &param_arr = plugin_uptr->getParameters ();
	const ParamTable table;
	ASSERT_GE (param_arr.size (), table.get_nbr_entries ());
	for (int i = 0; i < table.get_nbr_entries (); ++i)
	{
		const ParamTable::Entry &entry = table.use_entry (i);
		const ParamDescInterface &desc = *entry.desc_ptr;
		auto &param = *param_arr[i];
		// The fresh plug-in should start at each entry's default, compared in normalised form
		// within 1e-6.
		EXPECT_NEAR (param.getValue (), desc.conv_nat_to_nrm (entry.def), 1e-6) << "id " << entry.id;
		// Only the two range ends are checked.
		for (const float nrm : { 0.0f, 1.0f })
		{
			param.setValue (nrm);
			EXPECT_EQ (param.getCurrentValueAsText (), as_host_shows (expected_text (desc, nrm)))
			    << "id " << entry.id << " at " << nrm;
		}
	}
}
