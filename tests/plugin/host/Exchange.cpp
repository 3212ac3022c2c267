/*
 * Loads one instance at 48 kHz with 512-frame blocks and feeds it either the patch text or the raw
 * chunk. It saves the chunk the instance then reports and renders 200 noise blocks into a float
 * file. Any failing step prints a message to stderr and returns 1. patch_file wins whenever it is
 * not the default File, and only otherwise is state_file read.
 */
#include "Exchange.h"

#include "PluginUnderTest.h"

#include <cstdio>

namespace TestHost
{

namespace
{

constexpr double sample_rate = 48000;
constexpr int exchange_block_len = 512;
// 200 blocks of 512 frames gives 102400 frames per channel, about 2.13 s at 48 kHz.
constexpr int nbr_blocks = 200;

// Writes sample by sample through writeFloat, which JUCE writes little-endian, and stops at the
// first failed write.
bool write_floats (juce::OutputStream &out, const float *ptr, int nbr_spl)
{
	for (int i = 0; i < nbr_spl; ++i)
	{
		if (! out.writeFloat (ptr[i]))
		{
			return false;
		}
	}
	return true;
}

int fail (const juce::String &msg)
{
	std::fprintf (stderr, "exchange: %s\n", msg.toRawUTF8 ());
	return 1;
}

} // namespace

int run_exchange (const juce::File &patch_file, const juce::File &state_file, const juce::File &out_base)
{
	FreshHome home;
	auto plugin_uptr = load_plugin (sample_rate, exchange_block_len);
	if (plugin_uptr == nullptr)
	{
		return fail ("cannot load " + get_plugin_file ().getFullPathName ());
	}

	if (patch_file != juce::File ())
	{
		juce::String text;
		if (! patch_file.existsAsFile () || (text = patch_file.loadFileAsString ()).isEmpty ())
		{
			return fail ("cannot read " + patch_file.getFullPathName ());
		}
		set_state_text (*plugin_uptr, text);
	}
	else
	{
		juce::MemoryBlock raw;
		if (! state_file.loadFileAsData (raw) || raw.isEmpty ())
		{
			return fail ("cannot read " + state_file.getFullPathName ());
		}
		set_raw_state (*plugin_uptr, raw.getData (), raw.getSize ());
	}

	// The chunk is read back after loading, so the .state file is what this build makes of the
	// input, not a copy of it.
	const juce::MemoryBlock state = get_raw_state (*plugin_uptr);
	// The file sits beside out_base, for example run/linux gives run/linux.state.
	const juce::File state_out = out_base.getSiblingFile (out_base.getFileName () + ".state");
	if (state.isEmpty () || ! state_out.replaceWithData (state.getData (), state.getSize ()))
	{
		return fail ("cannot write " + state_out.getFullPathName ());
	}

	const juce::File audio_out = out_base.getSiblingFile (out_base.getFileName () + ".f32");
	audio_out.deleteFile ();
	juce::FileOutputStream out (audio_out);
	if (! out.openedOk ())
	{
		return fail ("cannot write " + audio_out.getFullPathName ());
	}
	juce::MidiBuffer midi;
	for (int b = 0; b < nbr_blocks; ++b)
	{
		auto buf = make_noise (2, exchange_block_len, b + 1);
		midi.clear ();
		process (*plugin_uptr, buf, midi);
		// Within each block, all 512 left samples come before all 512 right samples, not
		// interleaved frame by frame.
		for (int c = 0; c < 2; ++c)
		{
			if (! write_floats (out, buf.getReadPointer (c), exchange_block_len))
			{
				return fail ("cannot write " + audio_out.getFullPathName ());
			}
		}
	}
	// Flushing first lets buffered write errors show in the status checked next.
	out.flush ();
	return out.getStatus ().wasOk () ? 0 : fail (out.getStatus ().getErrorMessage ());
}

} // namespace TestHost
