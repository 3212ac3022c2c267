#include "LookFixture.h"

#include <gtest/gtest.h>

#include <link.h>

#include <cstring>

namespace
{

bool is_gl_driver_loaded ()
{
	bool loaded_flag = false;
	dl_iterate_phdr (
	    [] (dl_phdr_info *info_ptr, size_t, void *data_ptr)
	    {
		    const char *name_0 = info_ptr->dlpi_name;
		    if (name_0 != nullptr && std::strstr (name_0, "/dri/") != nullptr)
		    {
			    *static_cast<bool *> (data_ptr) = true;
		    }
		    return 0;
	    },
	    &loaded_flag);
	return loaded_flag;
}

} // namespace

using LeakCheck = LookFixture;

// Leaks on purpose, with an editor's OpenGL context made and its driver
// loaded: the test command runs it alone and expects the leak check to fail
// on it, which shows that what keeps the driver's own memory out of the
// report does not hide ours. Disabled in the suite.
TEST_F (LeakCheck, DISABLED_OurOwnLeakFailsTheCheck)
{
	for (int i = 0; i < 400 && ! is_gl_driver_loaded (); ++i)
	{
		pump_messages ();
		juce::Thread::sleep (10);
	}
	ASSERT_TRUE (is_gl_driver_loaded ());
	char *volatile leaked_ptr = new char[64];
	leaked_ptr[0] = 1;
	leaked_ptr = nullptr;
}
