#pragma once

class ParamDescInterface;
namespace cr
{
class Value;
}

// What the oscilloscope plots of one parameter: its effective position in
// normalised units, modulation and macros included, as the engine applies
// them to filter parameters, turned upside down so that the top of the range
// reads 0 and the bottom 1.
//
// It reads the engine's value with relaxed atomic loads and keeps nothing of
// the audio thread's: any thread may read while the engine renders, and a
// mixed reading only shows as one point of the trace. No framework here, so
// the engine and the reader can be checked together without it.
class ScopeReader
{
public:
	// Neither is owned; while either is missing the reader reads nothing.
	void set_target (const ParamDescInterface *desc_ptr, const cr::Value *val_ptr) noexcept;

	bool can_read () const noexcept { return _desc_ptr != nullptr && _val_ptr != nullptr; }

	// The sample of this moment, in 0 ... 1. Only when can_read ().
	float read_sample () const noexcept;

private:
	const ParamDescInterface *_desc_ptr = nullptr;
	const cr::Value *_val_ptr = nullptr;
};
