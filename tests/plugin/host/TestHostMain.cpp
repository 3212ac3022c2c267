// The test host: loads a built Cindravel plug-in through JUCE's own hosting
// code, as a host does, and runs the plug-in tests on it, or (with
// --benchmark) the render benchmarks.
//
//   cindravel_test_host --format=VST3|VST2 --plugin=<file> [gtest options]
//   cindravel_test_host --format=... --plugin=... --benchmark [--block-size=<frames>]
//                       [benchmark options]
//   cindravel_test_host --format=... --plugin=... --memory
//   cindravel_test_host --format=... --plugin=... --exchange-out=<base>
//                       (--exchange-patch=<patch file> | --exchange-state=<chunk file>)
//   cindravel_test_host --format=... --plugin=... --editor-screenshot=<png> [--window-size=<scale>]
//                       (needs an X display; xvfb-run gives one)
//   cindravel_test_host --format=... --plugin=... --editor-idle=<seconds> [--window-size=<scale>]
//                       (the CPU time of an open, idle editor: shown, hidden, shown again)

#include "EditorShot.h"
#include "Exchange.h"
#include "Memory.h"
#include "PluginUnderTest.h"

#include <juce_events/juce_events.h>

#if defined(CINDRAVEL_TEST_HOST_BENCHMARKS)
#include "../../bench/plugin/PluginRenderBench.h"

#include <benchmark/benchmark.h>
#endif
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

int main (int argc, char *argv[])
{
	juce::ScopedJuceInitialiser_GUI juce_init;

	std::vector<char *> arg_arr;
	bool bench_flag = false;
	bool memory_flag = false;
	int block_size = 512;
	juce::File exchange_patch;
	juce::File exchange_state;
	juce::File exchange_out;
	TestHost::Format format = TestHost::Format::VST3;
	juce::File plugin_file;
	juce::File screenshot;
	float window_size = 1.0f;
	double idle_s = 0;
	for (int i = 0; i < argc; ++i)
	{
		const juce::String arg (argv[i]);
		if (arg.startsWith ("--format="))
		{
			format = (arg.fromFirstOccurrenceOf ("=", false, false) == "VST2") ? TestHost::Format::VST2
			                                                                   : TestHost::Format::VST3;
		}
		else if (arg.startsWith ("--plugin="))
		{
			plugin_file = juce::File (arg.fromFirstOccurrenceOf ("=", false, false));
		}
		else if (arg.startsWith ("--exchange-patch="))
		{
			exchange_patch = juce::File (arg.fromFirstOccurrenceOf ("=", false, false));
		}
		else if (arg.startsWith ("--exchange-state="))
		{
			exchange_state = juce::File (arg.fromFirstOccurrenceOf ("=", false, false));
		}
		else if (arg.startsWith ("--exchange-out="))
		{
			exchange_out = juce::File (arg.fromFirstOccurrenceOf ("=", false, false));
		}
		else if (arg.startsWith ("--block-size="))
		{
			block_size = arg.fromFirstOccurrenceOf ("=", false, false).getIntValue ();
		}
		else if (arg == "--memory")
		{
			memory_flag = true;
		}
		else if (arg.startsWith ("--editor-screenshot="))
		{
			screenshot = juce::File (arg.fromFirstOccurrenceOf ("=", false, false));
		}
		else if (arg.startsWith ("--editor-idle="))
		{
			idle_s = arg.fromFirstOccurrenceOf ("=", false, false).getDoubleValue ();
		}
		else if (arg.startsWith ("--window-size="))
		{
			window_size = arg.fromFirstOccurrenceOf ("=", false, false).getFloatValue ();
		}
		else if (arg == "--benchmark")
		{
			bench_flag = true;
		}
		else
		{
			arg_arr.push_back (argv[i]);
		}
	}
	TestHost::set_plugin (format, plugin_file);
	int nbr_arg = int (arg_arr.size ());
	arg_arr.push_back (nullptr);

	if (exchange_out != juce::File ())
	{
		return TestHost::run_exchange (exchange_patch, exchange_state, exchange_out);
	}

	if (memory_flag)
	{
		return TestHost::run_memory_report ();
	}

	if (screenshot != juce::File ())
	{
		juce::String error;
		if (! TestHost::save_editor_screenshot (window_size, screenshot, error))
		{
			std::fprintf (stderr, "%s\n", error.toRawUTF8 ());
			return 1;
		}
		return 0;
	}

	if (idle_s > 0)
	{
		juce::String report;
		const bool ok_flag = TestHost::measure_editor_idle (window_size, idle_s, idle_s, report);
		std::fprintf (ok_flag ? stdout : stderr, "%s", report.toRawUTF8 ());
		return ok_flag ? 0 : 1;
	}

	if (bench_flag)
	{
#if defined(CINDRAVEL_TEST_HOST_BENCHMARKS)
		PluginRenderBench::set_block_size (block_size);
		benchmark::Initialize (&nbr_arg, arg_arr.data ());
		benchmark::RunSpecifiedBenchmarks ();
		benchmark::Shutdown ();
		return 0;
#else
		std::fprintf (stderr, "this build has no benchmarks\n");
		return 1;
#endif
	}

	testing::InitGoogleTest (&nbr_arg, arg_arr.data ());
	return RUN_ALL_TESTS ();
}
