/*
 * Checks how PluginProcessor exposes engine values to the host. There is one ValueBridge per
 * value-map entry, in the map's order, followed by a bypass bool. Names are cut to 15 characters,
 * and automation is tied to the restore flag. The tests also cover conversions between the host's
 * normalised value, the engine's natural value and text. Each test gets a fresh processor from the
 * fixture and reaches engine values by id through use_engine.
 */
#include "host/PluginProcessor.h"
#include "host/TempoValueBridge.h"
#include "host/ValueBridge.h"

#include "engine/desc/LfoModuleDesc.h"
#include "engine/desc/ParamIds.h"
#include "engine/graph/Value.h"
#include "engine/param/ParamDescInterface.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>

namespace
{

class HostParameter : public ::testing::Test
{
protected:
	const juce::Array<juce::AudioProcessorParameter *> &params () const { return _proc.getParameters (); }
	// find_desc is dereferenced without a check, so every id passed here must have a description.
	const ParamDescInterface &desc (int id) { return *_proc.use_engine ().find_desc (id); }

	PluginProcessor _proc;
};

} // namespace

TEST_F (HostParameter, OneBridgePerEngineValueInAscendingIdThenBypass)
{
	// This is 614 value bridges plus the bypass parameter, which is expected at index 614.
	ASSERT_EQ (params ().size (), 615);
	int pos = 0;
	// pos follows the value map's iteration order, so host parameter indices must line up with the
	// ids in that order.
	for (const auto &node : _proc.use_value_map ())
	{
		const int id = node.first;
		auto *bridge_ptr = dynamic_cast<ValueBridge *> (params ()[pos]);
		ASSERT_NE (bridge_ptr, nullptr);
		EXPECT_EQ (bridge_ptr->get_id (), id);
		EXPECT_EQ (bridge_ptr->getParameterIndex (), pos);

		// Tempo bridges on exactly the beat values.
		const bool beat_flag = (desc (id).get_categ () == ParamDescInterface::Categ_TIME_BEATS);
		EXPECT_EQ (dynamic_cast<TempoValueBridge *> (bridge_ptr) != nullptr, beat_flag) << id;

		// The longest alternative of at most 15 characters, whatever is asked.
		const juce::String name = juce::String::fromUTF8 (desc (id).get_name (15).c_str ());
		// Asking for 4 or 100 characters gives the same name, so the requested length is ignored.
		EXPECT_EQ (bridge_ptr->getName (4), name);
		EXPECT_EQ (bridge_ptr->getName (100), name);
		EXPECT_LE (name.length (), 15);
		EXPECT_TRUE (name.isNotEmpty ());
		// What no state restores is not offered for automation.
		const bool restored_flag = (desc (id).get_flags () & ParamDescInterface::Flags_NO_RESTORE) == 0;
		EXPECT_EQ (bridge_ptr->isAutomatable (), restored_flag) << id;
		// This ties the restore flag to ids. Every id that is not a mod id is restored, and a mod
		// id is restored only when its entry is not LfoModuleDesc::Param_UNUSED.
		EXPECT_EQ (restored_flag, ! ParamIds::is_mod (id) || ParamIds::mod_entry_of (id) != LfoModuleDesc::Param_UNUSED)
		    << id;
		EXPECT_FALSE (bridge_ptr->isDiscrete ());
		EXPECT_EQ (bridge_ptr->getLabel (), juce::String ());
		++pos;
	}
	auto *bypass_ptr = dynamic_cast<juce::AudioParameterBool *> (params ()[614]);
	ASSERT_NE (bypass_ptr, nullptr);
	EXPECT_EQ (bypass_ptr->paramID, "bypass");
	EXPECT_EQ (bypass_ptr->getName (100), "Bypass");
	EXPECT_EQ (_proc.getBypassParameter (), bypass_ptr);
}

TEST_F (HostParameter, NamesAreCutToTheLongestFittingAlternative)
{
	// "Cutoff Frequency\nCutoff" style names: the 16-character form never
	// reaches the host.
	for (const auto &node : _proc.use_value_map ())
	{
		const std::string full = desc (node.first).get_name (0);
		// Only names with no line-break alternative are checked. When such a name is longer than
		// 15 characters, the host name must be exactly 15, so it is cut.
		if (full.find ('\n') == std::string::npos && full.size () > 15)
		{
			EXPECT_EQ (_proc.find_host_param (node.first)->getName (100).length (), 15) << node.first;
		}
	}
}

TEST_F (HostParameter, ValueAndDefaultFollowTheDescription)
{
	auto &cutoff = *_proc.find_host_param (4); // 40 ... 10240 Hz
	_proc.use_engine ().find_value (4)->set_val (2000);
	// Values are compared as float because the host side holds the normalised value in single
	// precision. The default is expected to be the normalised form of 1000.
	EXPECT_FLOAT_EQ (cutoff.getValue (), float (desc (4).conv_nat_to_nrm (2000)));
	EXPECT_FLOAT_EQ (cutoff.getDefaultValue (), float (desc (4).conv_nat_to_nrm (1000)));

	// The host's change goes through the listener into the engine value.
	cutoff.setValue (0.5f);
	EXPECT_DOUBLE_EQ (_proc.use_engine ().find_value (4)->get_val (), desc (4).conv_nrm_to_nat (0.5));

	// Hosts are not trusted to stay within 0 ... 1.
	cutoff.setValue (7.0f);
	// 7.0 is clamped to 1, which gives the top of the range, 10240.
	EXPECT_DOUBLE_EQ (_proc.use_engine ().find_value (4)->get_val (), 10240);
	cutoff.setValue (std::nanf (""));
	// NaN lands on the bottom of the range, 40, not on the last value.
	EXPECT_DOUBLE_EQ (_proc.use_engine ().find_value (4)->get_val (), 40);
}

TEST_F (HostParameter, TextIsTheValueTextFollowedByTheUnitCutTo5)
{
	for (const int id : { 3, 4, 7, 16, 17, 20, 608, 619 })
	{
		SCOPED_TRACE (id);
		auto &param = *_proc.find_host_param (id);
		const float nrm = 0.37f;
		std::array<char, ParamDescInterface::_max_str_len> txt{};
		desc (id).conv_nat_to_str (txt.data (), desc (id).conv_nrm_to_nat (nrm), 1024);
		const juce::String unit = juce::String::fromUTF8 (desc (id).get_unit (5).c_str ());
		EXPECT_LE (unit.length (), 5);
		// The expected text is the description's value text (with 1024 as its length limit)
		// followed directly by the unit of at most 5 characters, with no separator between them.
		EXPECT_EQ (param.getText (nrm, 1024), juce::String::fromUTF8 (txt.data ()) + unit);
	}
}

TEST_F (HostParameter, TextToValueRoundTrips)
{
	// For every host parameter, the text of a value reads back as a value
	// with the same text.
	for (const auto &node : _proc.use_value_map ())
	{
		auto &param = *_proc.find_host_param (node.first);
		for (const float nrm : { 0.0f, 0.37f, 1.0f })
		{
			const juce::String text = param.getText (nrm, 1024);
			// Texts are compared, not values: a text may read back to a slightly different
			// normalised value as long as that value prints the same.
			const float back = param.getValueForText (text);
			EXPECT_EQ (param.getText (back, 1024), text) << node.first << " at " << nrm;
		}
	}
}

TEST_F (HostParameter, UnreadableTextKeepsTheCurrentValue)
{
	auto &param = *_proc.find_host_param (4);
	_proc.use_engine ().find_value (4)->set_val (3000);
	// Setting 3000 first moves the value away from the default, so falling back to the default
	// would fail this check.
	EXPECT_FLOAT_EQ (param.getValueForText ("not a number"), param.getValue ());
}
