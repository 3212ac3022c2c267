/*
 * Checks FailureLog and the places that report through it. Failures from other threads are logged
 * at once as "<what> failed: <text>". Failures on the audio thread are kept in _nbr_slots slots
 * and counted once those are full, then written ahead of the next report from another thread. Each
 * line is cut to _max_txt_len. Each fixture test makes a host callback throw during a
 * program-change load, a state restore or a version check, and expects a single logged error line.
 */
#include "HostFixture.h"
#include "host/TempRoots.h"

#include "host/FailureLog.h"
#include "host/PluginProcessor.h"
#include "host/UpdateMemory.h"
#include "host/patches/PatchDocument.h"
#include "host/platform/Platform.h"

#include "nuk/ndbg/LogCapture.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace
{

using nuk_test::LogCapture;

// Keeps only the error-level lines, in order.
std::vector<std::string> error_texts (const LogCapture &capture)
{
	std::vector<std::string> txt_list;
	for (const auto &line : capture.get_lines ())
	{
		if (line._level == nuk::ndbg::LogLevel_ERROR)
		{
			txt_list.push_back (line._txt);
		}
	}
	return txt_list;
}

// A host that throws when it is told of a value.
class RefusingDsp : public TestDsp
{
public:
	void notify_host (int, double) override { throw std::runtime_error ("the host refused a value"); }
};

class RefusingProcessor : public PluginProcessor
{
public:
	void notify_host (int, double) override { throw std::runtime_error ("the host refused a value"); }
};

class FailureLogFixture : public testing::Test
{
protected:
	// Each test starts with a settings file naming the DSP version.
	void SetUp () override { TempRoots::put (_roots.settings (), R"({ "dsp_version": "1.0.0" })"); }

	// A patch that sets every value, in User/f.
	void put_patch ()
	{
		// A fresh TestDsp supplies the default value of every parameter.
		TestDsp dsp;
		TempRoots::put (_roots.root ().getChildFile ("User/f/p.cvp"),
		                PatchText::to_text (PatchDocument::build_patch_json (dsp), PatchText::LineEnd::LF));
	}

	TempRoots _roots;
};

} // namespace

TEST (FailureLog, KeepsAudioThreadFailuresForAFlushAndCountsWhatDoesNotFit)
{
	LogCapture capture;
	FailureLog log;

	log.report ("Loading", "no such file", false);
	EXPECT_EQ (error_texts (capture), std::vector<std::string>{ "Loading failed: no such file" });

	for (int i = 0; i < FailureLog::_nbr_slots + 2; ++i)
	{
		// Two more reports than there are slots, the first with a null message.
		log.report ("On the audio thread", (i == 0) ? nullptr : "x", true);
	}
	EXPECT_EQ (error_texts (capture).size (), 1u) << "nothing is logged on the audio thread";

	// The next report from another thread writes the kept ones first.
	log.report ("Saving", std::string (400, 'y').c_str (), false);
	const auto txt_list = error_texts (capture);
	// The earlier "Loading" line, the kept slots, one line for the two that did not fit, and the
	// "Saving" line.
	ASSERT_EQ (txt_list.size (), 1u + FailureLog::_nbr_slots + 1u + 1u);
	EXPECT_EQ (txt_list[1], "On the audio thread failed: an exception without a message");
	EXPECT_EQ (txt_list[2], "On the audio thread failed: x");
	EXPECT_EQ (txt_list[FailureLog::_nbr_slots + 1], "2 more failures on the audio thread were not kept");
	// 400 characters plus the prefix exceed the limit, so the line is cut to exactly _max_txt_len.
	EXPECT_EQ (txt_list.back ().size (), size_t (FailureLog::_max_txt_len));
	EXPECT_EQ (txt_list.back ().rfind ("Saving failed: yyy", 0), 0u);

	log.flush ();
	// The flush finds nothing left to write.
	EXPECT_EQ (error_texts (capture).size (), txt_list.size ());
}

// The audio thread hands the load to the host worker, which logs the
// failure itself.
TEST_F (FailureLogFixture, AProgramChangeWhoseLoadThrowsIsLoggedByTheWorker)
{
	put_patch ();
	LogCapture capture;
	RefusingDsp dsp;
	prepare_engine (dsp);

	juce::AudioBuffer<float> buf (2, 256);
	buf.clear ();
	juce::MidiBuffer midi;
	// A program change on channel 1, program 0, at sample 10 of the block.
	midi.addEvent (juce::MidiMessage::programChange (1, 0), 10);
	dsp.process_block (buf, midi, 2, nullptr);
	// Waits up to 10000 for the worker to finish the load it was handed; the test fails if the
	// worker does not finish.
	ASSERT_TRUE (dsp.flush_host_worker (10000));
	EXPECT_EQ (error_texts (capture),
	           std::vector<std::string>{ "The MIDI program change's patch load failed: the host refused a value" });
}

TEST_F (FailureLogFixture, ARestoreThatThrowsStaysInThePlugInAndIsLogged)
{
	TempRoots::put (_roots.shared ().getChildFile ("Factory/f/x.cvp"));
	juce::MemoryBlock state;
	// State saved by an ordinary processor, so only the restore below can fail.
	PluginProcessor ().getStateInformation (state);

	LogCapture capture;
	RefusingProcessor proc;
	// The exception from notify_host must not leave setStateInformation; it is logged instead.
	proc.setStateInformation (state.getData (), int (state.getSize ()));
	EXPECT_EQ (error_texts (capture),
	           std::vector<std::string>{ "Restoring the host state failed: the host refused a value" });
}

TEST (FailureLog, AVersionCheckThatThrowsOffersNoUpdateAndIsLogged)
{
	LogCapture capture;
	Platform::set_fetcher ([] (const juce::URL &, int) -> std::unique_ptr<juce::InputStream>
	                       { throw std::runtime_error ("no network here"); });
	// The version check runs during construction, so the throwing fetcher is in place only for
	// that call.
	const UpdateMemory memory;
	Platform::set_fetcher (nullptr);
	EXPECT_FALSE (memory.is_update_available ());
	EXPECT_EQ (error_texts (capture), std::vector<std::string>{ "The version check failed: no network here" });
}
