/*
 * Test helpers for the host tests. TestDsp::notify_host acts as a host: it records each call, then
 * sends the value back through the engine's own conversion. The free functions prepare the engine
 * and push stereo blocks through process_block. render_finite uses 256-frame blocks, the same
 * block size prepare_engine passes to the engine.
 */
#include "HostFixture.h"

#include "engine/desc/ParamIds.h"
#include "engine/param/ParamDescInterface.h"

#include <algorithm>
#include <cmath>

void TestDsp::notify_host (int id, double val)
{
	// The call is recorded before the lookup, so a call with an id that has no description still
	// appears in the list.
	_host_call_list.push_back ({ id, val });
	const ParamDescInterface *desc_ptr = use_engine ().find_desc (id);
	if (desc_ptr == nullptr)
	{
		return;
	}
	// The value is clamped to the description's range, converted to a normalised value held as
	// float (as a host parameter holds it), then converted back. host_value_changed therefore
	// receives the value after single-precision rounding, not val itself.
	const double nat = std::clamp (val, desc_ptr->get_nat_min (), desc_ptr->get_nat_max ());
	const float nrm = float (std::clamp (desc_ptr->conv_nat_to_nrm (nat), 0.0, 1.0));
	const double back = desc_ptr->conv_nrm_to_nat (double (nrm));
	// Ids that ParamIds::is_host_road accepts go to host_value_changed_basic; all other ids go to
	// host_value_changed.
	if (ParamIds::is_host_road (id))
	{
		host_value_changed_basic (id, back);
	}
	else
	{
		host_value_changed (id, back);
	}
}

std::vector<PostedEvent> list_events (const ParamEventList &list)
{
	std::vector<PostedEvent> evt_list;
	for (int pos = 0; pos < list.get_nbr_evt (); ++pos)
	{
		evt_list.push_back ({ list.use_evt (pos).index, list.use_evt (pos).val });
	}
	return evt_list;
}

void prepare_engine (DspInterface &dsp)
{
	int latency = 0;
	// latency is passed as a named variable and its value afterwards is not used.
	dsp.use_engine ().prepare (2, 2, 48000, 256, latency);
}

void render_block (DspInterface &dsp, juce::AudioBuffer<float> &buf)
{
	dsp.process_block (buf, juce::MidiBuffer (), 2, nullptr);
}

bool render_finite (DspInterface &dsp, int nbr_blk)
{
	constexpr int len = 256;
	juce::AudioBuffer<float> buf (2, len);
	bool ok_flag = true;
	for (int blk = 0; blk < nbr_blk; ++blk)
	{
		for (int chn = 0; chn < 2; ++chn)
		{
			for (int pos = 0; pos < len; ++pos)
			{
				// The input is 0.5 * sin(0.05 * n + chn), where n counts frames across blocks. The
				// sine therefore carries on between blocks, and channel 1 is shifted by one
				// radian. For example, block 1 frame 0 gives n = 256.
				buf.setSample (chn, pos, 0.5f * float (std::sin (0.05 * double (blk * len + pos) + chn)));
			}
		}
		render_block (dsp, buf);
		for (int chn = 0; chn < 2; ++chn)
		{
			for (int pos = 0; pos < len; ++pos)
			{
				// ok_flag latches: after the first non-finite sample, the remaining blocks still
				// render but the result stays false.
				ok_flag = ok_flag && std::isfinite (buf.getSample (chn, pos));
			}
		}
	}
	return ok_flag;
}

#if defined(__SANITIZE_THREAD__)
// The queue hands its blocks between producer and consumer with relaxed
// accesses and standalone fences, which ThreadSanitizer does not model (the
// library says so itself): its element slots read as races. Our own
// accesses stay checked.
extern "C" const char *__tsan_default_suppressions ()
{
	return "race:moodycamel::ConcurrentQueue\n";
}
#endif
