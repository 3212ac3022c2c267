// The test host: loads a built Cindravel plug-in through JUCE's own hosting
// code, as a host does, and runs the plug-in tests on it, or (with
// --benchmark) the render benchmarks.
//
//   cindravel_test_host --format=VST3|VST2 --plugin=<file> [gtest options]
//   cindravel_test_host --format=... --plugin=... --benchmark [benchmark options]

#include "PluginUnderTest.h"

#include <juce_events/juce_events.h>

#include <benchmark/benchmark.h>
#include <gtest/gtest.h>

#include <vector>

int	main (int argc, char *argv [])
{
	juce::ScopedJuceInitialiser_GUI juce_init;

	std::vector <char *> arg_arr;
	bool           bench_flag = false;
	TestHost::Format format = TestHost::Format::VST3;
	juce::File     plugin_file;
	for (int i = 0; i < argc; ++i)
	{
		const juce::String arg (argv [i]);
		if (arg.startsWith ("--format="))
		{
			format = (arg.fromFirstOccurrenceOf ("=", false, false) == "VST2")
				? TestHost::Format::VST2
				: TestHost::Format::VST3;
		}
		else if (arg.startsWith ("--plugin="))
		{
			plugin_file = juce::File (arg.fromFirstOccurrenceOf ("=", false, false));
		}
		else if (arg == "--benchmark")
		{
			bench_flag = true;
		}
		else
		{
			arg_arr.push_back (argv [i]);
		}
	}
	TestHost::set_plugin (format, plugin_file);
	int            nbr_arg = int (arg_arr.size ());
	arg_arr.push_back (nullptr);

	if (bench_flag)
	{
		benchmark::Initialize (&nbr_arg, arg_arr.data ());
		benchmark::RunSpecifiedBenchmarks ();
		benchmark::Shutdown ();
		return 0;
	}

	testing::InitGoogleTest (&nbr_arg, arg_arr.data ());
	return RUN_ALL_TESTS ();
}
