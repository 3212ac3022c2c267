#include "RtScope.h"

#include "engine/filter/FilterSweep.h"

#include <gtest/gtest.h>

using namespace filter_test;

// The random sweep of the filter module with every block in a real-time
// scope: any allocation, lock or blocking call ends the test program.
TEST (FilterModuleRt, ProcessBlockAllocatesNothingOverRandomSweep)
{
	run_filter_sweep (
	    [] (CindraveDspRig &rig, int nbr_spl)
	    {
		    rig.prepare_events ();
		    RtScope rt;
		    rig.process_prepared (nbr_spl);
	    });
}
