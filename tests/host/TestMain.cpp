// The host binding's test program. Run with --child=<mode> it is one of the
// child processes that some tests start (see SelfProcess.h).

#include "host/SelfProcess.h"

#include <gtest/gtest.h>

int main (int argc, char *argv[])
{
	int exit_code = 0;
	if (SelfProcess::run_if_child (argc, argv, exit_code))
	{
		return exit_code;
	}
	testing::InitGoogleTest (&argc, argv);
	return RUN_ALL_TESTS ();
}
