#pragma once

#include "engine/ParamRecord.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace cr
{
class Value;
}

// A host parameter over one engine value: it holds no value of its own but
// reads the engine value and hands the host's changes to its listener,
// converting through the parameter's description. Every host parameter is
// continuous, even where the description is discrete.
class ValueBridge : public juce::AudioProcessorParameter
{
public:
	// Names and units are cut to these many characters for the host.
	static constexpr int _name_len = 15;
	static constexpr int _unit_len = 5;

	class Listener
	{
	public:
		virtual ~Listener () = default;
		// The host changed the value (native units). Any thread.
		virtual void value_changed (int id, double val) = 0;
		// Whether the normalised value is one the host hands back late, told
		// before a newer load: then it is no change. Any thread, called
		// first.
		virtual bool is_late_host_value (int id, float nrm) const noexcept
		{
			juce::ignoreUnused (id, nrm);
			return false;
		}
	};

	// The normalised form the host gets of a native value.
	static float to_host_nrm (const ParamDescInterface &desc, double nat) noexcept;

	// rec and val are the engine's and must outlive the bridge's use; the
	// destructor touches neither.
	ValueBridge (const ParamRecord &rec, cr::Value &val);

	void set_listener (Listener *listener_ptr) noexcept { _listener_ptr = listener_ptr; }
	int get_id () const noexcept { return _rec.id; }

	// juce::AudioProcessorParameter
	float getValue () const override;
	void setValue (float nrm) override;
	float getDefaultValue () const override;
	juce::String getName (int max_len) const override;
	juce::String getLabel () const override;
	juce::String getText (float nrm, int max_len) const override;
	float getValueForText (const juce::String &text) const override;
	// false for a value that no state restores: a host would record and
	// play it, but a project reloaded would not bring it back.
	bool isAutomatable () const override;

protected:
	const ParamDescInterface &use_desc () const noexcept { return *_rec.desc_ptr; }
	const cr::Value &use_value () const noexcept { return _val; }

	// The description's text of a native value followed by its unit.
	juce::String make_text (double nat, int max_len) const;
	float to_nrm (double nat) const;

private:
	const ParamRecord &_rec;
	cr::Value &_val;
	Listener *_listener_ptr = nullptr;
};
