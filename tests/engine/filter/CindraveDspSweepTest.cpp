/*
 * Runs the shared filter sweep, sending each block through the rig's process, which prepares the
 * posted events before processing.
 */
#include "engine/filter/FilterSweep.h"

#include <gtest/gtest.h>

using namespace filter_test;

TEST (CindraveDspSweep, RandomParametersLayoutsAndRatesStayFiniteAndBounded)
{
	run_filter_sweep ([] (CindraveDspRig &rig, int nbr_spl) { rig.process (nbr_spl); });
}
