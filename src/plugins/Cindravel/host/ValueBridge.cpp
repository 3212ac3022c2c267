#include "host/ValueBridge.h"

#include "engine/graph/Value.h"
#include "engine/param/ParamDescInterface.h"

#include <algorithm>
#include <array>
#include <cmath>

ValueBridge::ValueBridge (const ParamRecord &rec, cr::Value &val)
: _rec (rec)
, _val (val)
{
}

float ValueBridge::getValue () const
{
	return to_nrm (_val.get_val ());
}

void ValueBridge::setValue (float nrm)
{
	// Hosts are trusted with nothing: the description maps 0 ... 1 only.
	const double nrm_d = std::isfinite (nrm) ? std::clamp (double (nrm), 0.0, 1.0) : 0.0;
	if (_listener_ptr != nullptr && _listener_ptr->is_late_host_value (_rec.id, float (nrm_d)))
	{
		return;
	}
	// The host handing back the normalised form of the current value (a
	// state or patch load passing its values through the host) keeps the
	// exact value: a state read back is then the state that was written.
	const double cur = _val.get_val ();
	const double nat = (to_nrm (cur) == nrm) ? cur : use_desc ().conv_nrm_to_nat (nrm_d);
	if (_listener_ptr != nullptr)
	{
		_listener_ptr->value_changed (_rec.id, nat);
	}
}

float ValueBridge::getDefaultValue () const
{
	return to_nrm (_rec.def_val);
}

bool ValueBridge::isAutomatable () const
{
	return (use_desc ().get_flags () & ParamDescInterface::Flags_NO_RESTORE) == 0;
}

juce::String ValueBridge::getName (int max_len) const
{
	juce::ignoreUnused (max_len);
	return juce::String::fromUTF8 (use_desc ().get_name (_name_len).c_str ());
}

juce::String ValueBridge::getLabel () const
{
	return {};
}

juce::String ValueBridge::getText (float nrm, int max_len) const
{
	const double nrm_d = std::isfinite (nrm) ? std::clamp (double (nrm), 0.0, 1.0) : 0.0;
	return make_text (use_desc ().conv_nrm_to_nat (nrm_d), max_len);
}

float ValueBridge::getValueForText (const juce::String &text) const
{
	// Unreadable text leaves the value where it is.
	double nat = _val.get_val ();
	if (! use_desc ().conv_str_to_nat (nat, text.toRawUTF8 ()))
	{
		nat = _val.get_val ();
	}
	return to_nrm (nat);
}

juce::String ValueBridge::make_text (double nat, int max_len) const
{
	std::array<char, ParamDescInterface::_max_str_len> txt{};
	const int len = (max_len > 0) ? std::min (max_len + 1, int (txt.size ())) : int (txt.size ());
	use_desc ().conv_nat_to_str (txt.data (), nat, len);
	return juce::String::fromUTF8 (txt.data ()) + juce::String::fromUTF8 (use_desc ().get_unit (_unit_len).c_str ());
}

float ValueBridge::to_nrm (double nat) const
{
	return to_host_nrm (use_desc (), nat);
}

float ValueBridge::to_host_nrm (const ParamDescInterface &desc, double nat) noexcept
{
	nat = std::clamp (nat, desc.get_nat_min (), desc.get_nat_max ());
	return float (std::clamp (desc.conv_nat_to_nrm (nat), 0.0, 1.0));
}
