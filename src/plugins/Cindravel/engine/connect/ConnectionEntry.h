#pragma once

#include "engine/connect/MacroConnection.h"
#include "engine/connect/ModulationConnection.h"
#include "engine/desc/ParamIds.h"

#include <cstring>
#include <limits>

class Output;
class ParamDescInterface;
namespace cr
{
class Value;
}

// Where a connection's posts go, resolved from the destination id when the
// connection enters the engine: the stages post at every sub-block, and the
// destination's owner, its event index and its description's range never
// change.
struct PostTarget
{
	ParamIds::Owner owner = ParamIds::Owner::NONE;
	int index = -1; // in the owner's event list
	double nat_min = 0;
	double nat_max = 0;
	// A time (seconds or beats): modulation moves it in native units.
	bool time_flag = false;
	// The normalised sums whose round trip through the description may be
	// skipped when the sum is not near a float rounding boundary
	// (ParamRouter::find_shortcut); empty for the descriptions that do not
	// allow it.
	double shortcut_min = 1;
	double shortcut_max = 0;
};

// A destination's base value, normalised: the stages convert it for every
// connection of every sub-block, and it seldom changes. nrm is always the
// description's conversion of nat: the registry fills both when it enters
// the connection, so the stages only compare.
struct BaseCache
{
	double nat = 0;
	double nrm = 0;
};

// The value a connection last posted to a destination, normalised as it
// went into the list, for the normalised sum it came from: an unchanged sum
// (the macros, a modulator holding still) skips both conversions. The
// destination's description is the same for every sum of the id. The sums
// are clamped to 0 ... 1, never a NaN: a new cache matches none.
struct PostCache
{
	double nrm = std::numeric_limits<double>::quiet_NaN ();
	float val = 0;
};

// The engine's own copy of a connection: the values handed over with the
// last change, and the registry entries its ids resolve to, looked up once
// when the connection enters the engine so that the stages never search a
// map. Keyed by the address of the host binding's record.
struct ModulationEntry
{
	const ModulationConnection *cnx_ptr = nullptr;
	int src_id = -1;
	int dst_id = -1;
	double amount = 0;
	const Output *src_ptr = nullptr; // the modulator's output 0
	cr::Value *dst_ptr = nullptr;
	const ParamDescInterface *desc_ptr = nullptr; // the destination's description
	PostTarget dst;
	// Whether this connection posts its destination: only the last one that
	// reaches it in a sub-block does (see PluginModule::plan_posts).
	bool post_flag = true;
	// The poster's conversions, kept with it rather than in a table by
	// destination: pure functions of their keys, so a poster that takes
	// over a destination only converts once more.
	mutable BaseCache base_cache;
	mutable PostCache post_cache;
};

struct MacroEntry
{
	const MacroConnection *cnx_ptr = nullptr;
	int src_id = -1;
	int dst_id = -1;
	double amount = 0;
	WavePath curve;
	const Output *src_ptr = nullptr; // output 0 of the macro's value
	cr::Value *dst_ptr = nullptr;
	const ParamDescInterface *desc_ptr = nullptr;
	PostTarget dst;
	bool post_flag = true;        // as in ModulationEntry
	mutable BaseCache base_cache; // as in ModulationEntry
	mutable PostCache post_cache;

	// The curve's last answer: a macro mostly holds still, and the curve is
	// a pure function of its position. shape_y is always the curve's answer
	// for shape_x (the registry fills both when it enters the connection).
	double shape (double x) const noexcept
	{
		if (std::memcmp (&shape_x, &x, sizeof (x)) != 0)
		{
			shape_x = x;
			shape_y = curve.shape (x);
		}
		return shape_y;
	}
	mutable double shape_x = 0;
	mutable double shape_y = 0;
};
