#pragma once

#include "host/ValueBridge.h"

// The host parameter of a tempo-synced beat value. It keeps the tempo and
// the value two ids above its own beside the beat value. Its host text is
// the ordinary one: the value two above a beat value is no tempo switch
// (that one sits right above), so it says nothing about how to show it.
class TempoValueBridge : public ValueBridge
{
public:
	TempoValueBridge (const ParamRecord &rec, cr::Value &val, const cr::Value &tempo, const cr::Value &companion);

	const cr::Value &use_tempo () const noexcept { return _tempo; }
	const cr::Value &use_companion () const noexcept { return _companion; }

private:
	const cr::Value &_tempo;
	const cr::Value &_companion;
};
