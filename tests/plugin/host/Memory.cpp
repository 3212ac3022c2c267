/*
 * Measures the host process's memory with the plug-in loaded. measure reads VmRSS from
 * /proc/self/status and the heap in use from glibc's mallinfo2. run_memory_report takes readings
 * before any instance, after the first and after all sixteen, then prints each with its change and
 * the average cost of each further instance. On other platforms it only prints an error and
 * returns 1.
 */
#include "Memory.h"

#include "PluginUnderTest.h"

#include <cstdio>
#include <memory>
#include <vector>

#if defined(__linux__)
#include <malloc.h>
#endif

namespace TestHost
{

namespace
{

struct Usage
{
	// Both values are in kB and stay 0 off Linux.
	long resident_kb = 0;
	long heap_kb = 0;
};

Usage measure ()
{
	Usage usage;
#if defined(__linux__)
	if (std::FILE *file_ptr = std::fopen ("/proc/self/status", "r"))
	{
		char line[256];
		while (std::fgets (line, sizeof (line), file_ptr) != nullptr)
		{
			long kb = 0;
			// Only the VmRSS line matches the pattern, and every other line leaves the value
			// alone.
			if (std::sscanf (line, "VmRSS: %ld kB", &kb) == 1)
			{
				usage.resident_kb = kb;
			}
		}
		std::fclose (file_ptr);
	}
	const struct mallinfo2 info = mallinfo2 ();
	// uordblks is the space allocated from the arenas and hblkhd the space in mmapped blocks;
	// their sum, divided by 1024, is the heap in use in kB.
	usage.heap_kb = long ((info.uordblks + info.hblkhd) / 1024);
#endif
	return usage;
}

void print (const char *what, const Usage &usage, const Usage &base)
{
	// Each value is followed by its signed change from the baseline, for example (+  1234).
	std::printf ("%-22s resident %7ld kB (%+7ld), heap in use %7ld kB (%+7ld)\n", what, usage.resident_kb,
	             usage.resident_kb - base.resident_kb, usage.heap_kb, usage.heap_kb - base.heap_kb);
}

} // namespace

int run_memory_report ()
{
#if defined(__linux__)
	constexpr int nbr_instances = 16;
	constexpr int block_len = 512;
	FreshHome home;
	std::vector<std::unique_ptr<juce::AudioPluginInstance>> plugin_arr;
	juce::AudioBuffer<float> buf (2, block_len);
	juce::MidiBuffer midi;

	// The framework's hosting code and the plug-in module are loaded by a
	// first instance; the baseline is taken with none left.
	load_plugin (48000, block_len).reset ();
	const Usage base = measure ();
	Usage one;
	for (int k = 0; k < nbr_instances; ++k)
	{
		auto plugin_uptr = load_plugin (48000, block_len);
		if (plugin_uptr == nullptr)
		{
			std::fprintf (stderr, "the plug-in did not load\n");
			return 1;
		}
		buf.clear ();
		plugin_uptr->processBlock (buf, midi);
		// Instances stay alive in plugin_arr, so all sixteen are counted together at the end.
		plugin_arr.push_back (std::move (plugin_uptr));
		if (k == 0)
		{
			one = measure ();
		}
	}
	const Usage all = measure ();

	std::printf ("%s: %s\n", is_vst2 () ? "VST2" : "VST3", get_plugin_file ().getFullPathName ().toRawUTF8 ());
	print ("no instance", base, base);
	print ("1 instance", one, base);
	print ("16 instances", all, base);
	// The average is over the 15 instances after the first, (all - one) / 15, in integer kB.
	std::printf ("each further instance: resident %ld kB, heap %ld kB\n",
	             (all.resident_kb - one.resident_kb) / (nbr_instances - 1),
	             (all.heap_kb - one.heap_kb) / (nbr_instances - 1));
	return 0;
#else
	std::fprintf (stderr, "the memory report reads /proc: Linux only\n");
	return 1;
#endif
}

} // namespace TestHost
