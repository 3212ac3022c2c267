#pragma once

#include "nuk/dsp/mix/Entries.h"

namespace nuk::dsp
{

// The same entries as BasicMixing for buffers that start on a 16-byte
// boundary (every buffer argument, source or destination). On a processor
// with SSE most entries work four frames at a time and may use aligned
// packed loads and stores; the other frames go to the plain routines.
// setup() also sets up BasicMixing.
//
//     BasicMixingAlign::setup ();
//     BasicMixingAlign::copy_2_2_gain (dst1, dst2, src1, src2, nbr_spl, gain);
class BasicMixingAlign : public mix::Entries<BasicMixingAlign>
{
public:
	static void setup ();

private:
	static void setup_internal ();
};

} // namespace nuk::dsp
