#include "engine/graph/Value.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

// The audio thread writes values and processes them while the editor and the
// host binding read them: every read sees a value that was written, and the
// ThreadSanitizer run sees no race.
TEST (ValueThreaded, ReadersSeeWrittenValuesWhileAudioThreadWrites)
{
	cr::Value val (1);
	Value val_ar (1, false);
	std::atomic<bool> done{ false };

	std::thread writer (
	    [&]
	    {
		    for (int i = 0; i < 20000; ++i)
		    {
			    const double x = 1 + (i % 7);
			    val.set_val (x);
			    val.set_mod (x / 8);
			    val.process ();
			    val_ar.set_val (x);
			    val_ar.process ();
		    }
		    done.store (true);
	    });

	int nbr_bad = 0;
	while (! done.load ())
	{
		const double a = val.get_val ();
		const double b = val.get_output (0)->read ();
		const double c = val_ar.get_output (0)->read (200);
		const double m = val.get_output (1)->read ();
		for (double x : { a, b, c })
		{
			nbr_bad += (x < 1 || x > 7 || x != double (int (x))) ? 1 : 0;
		}
		nbr_bad += (m < 0 || m > 7.0 / 8) ? 1 : 0;
	}
	writer.join ();
	EXPECT_EQ (nbr_bad, 0);
}
