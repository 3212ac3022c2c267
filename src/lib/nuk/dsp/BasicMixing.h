#pragma once

#include "nuk/dsp/mix/Entries.h"

namespace nuk::dsp
{

// Block routines on float buffers of any alignment, one frame at a time.
// Call setup() once (any thread, any number of times) before the first use
// of an entry; the entries are then plain function pointers that any thread
// may call: no state, no lock, no allocation.
//
//     BasicMixing::setup ();
//     BasicMixing::copy_1_1_gain (dst, src, nbr_spl, gain);
class BasicMixing : public mix::Entries<BasicMixing>
{
public:
	static void setup ();

private:
	static void setup_internal ();
};

} // namespace nuk::dsp
