/*
 * Builds a TestDsp and pins the size of its value map.
 */
#include "HostFixture.h"

#include <gtest/gtest.h>

TEST (DspInterfaceSmoke, Builds)
{
	TestDsp dsp;
	EXPECT_EQ (dsp.use_value_map ().size (), 614u);
}
