/*
 * Tests the update check and the web links with the network and the clock replaced. SetUp points
 * the time source at a counter that EndlessStream moves on with each read. answer installs a
 * fetcher that records the requested URL and timeout, then returns a fixed text or no stream at
 * all. Each test builds an UpdateMemory after installing its fetcher and checks the version taken,
 * whether an update is offered, and how much of a stream was read. TearDown restores the default
 * fetcher, link opener and time source, so no seam carries over into the next test.
 */
#include "host/UpdateMemory.h"
#include "host/WebLinks.h"
#include "host/platform/Platform.h"

#include "nuk/sys/Clock.h"

#include <gtest/gtest.h>

#include <atomic>

namespace
{

// An answer that never ends, or one that takes its time: every read moves
// the test clock on.
class EndlessStream : public juce::InputStream
{
public:
	explicit EndlessStream (const char *pattern_0, int ms_per_read)
	: _pattern (pattern_0)
	, _ms_per_read (ms_per_read)
	{
	}
	juce::int64 getTotalLength () override { return -1; }
	bool isExhausted () override { return false; }
	// Hands out one byte per call whatever is asked, repeating the pattern, and moves the shared
	// clock on by _ms_per_read. A reader therefore sees time pass only as it reads.
	int read (void *dst_ptr, int nbr_bytes) override
	{
		_fake_time += std::uint32_t (_ms_per_read);
		auto *dst = static_cast<char *> (dst_ptr);
		const int len = std::min (nbr_bytes, 1);
		for (int i = 0; i < len; ++i)
		{
			dst[i] = _pattern[_pos % _pattern.length ()];
			++_pos;
		}
		_nbr_bytes_read += len;
		return len;
	}
	juce::int64 getPosition () override { return _pos; }
	bool setPosition (juce::int64) override { return false; }

	// Static, so the time source and the test can read them without a handle on the stream created
	// inside the fetcher.
	static std::atomic<std::uint32_t> _fake_time;
	static std::atomic<int> _nbr_bytes_read;

private:
	juce::String _pattern;
	int _ms_per_read;
	int _pos = 0;
};

// The clock is not reset in SetUp; each test starts from wherever the previous one left it.
std::atomic<std::uint32_t> EndlessStream::_fake_time{ 1000 };
std::atomic<int> EndlessStream::_nbr_bytes_read{ 0 };

std::uint32_t read_stream_time () noexcept
{
	return EndlessStream::_fake_time.load ();
}

class UpdateMemoryFixture : public testing::Test
{
protected:
	void SetUp () override
	{
		nuk::sys::set_time_source (&read_stream_time);
		EndlessStream::_nbr_bytes_read = 0;
	}
	void TearDown () override
	{
		Platform::set_fetcher ({});
		Platform::set_link_opener ({});
		nuk::sys::set_time_source (nullptr);
	}

	// The version file answers with the text, or does not answer.
	void answer (const char *text_0)
	{
		Platform::set_fetcher (
		    [this, text_0] (const juce::URL &url, int timeout_ms) -> std::unique_ptr<juce::InputStream>
		    {
			    _url = url.toString (false);
			    _timeout_ms = timeout_ms;
			    if (text_0 == nullptr)
			    {
				    return nullptr;
			    }
			    return std::make_unique<juce::MemoryInputStream> (text_0, std::strlen (text_0), true);
		    });
	}

	juce::String _url;
	int _timeout_ms = 0;
};

} // namespace

TEST_F (UpdateMemoryFixture, OffersAnUpdateOnlyForANewerVersion)
{
	// Only a bare version on the first line counts. An empty answer, HTML, a leading blank line or
	// no stream give 0.0.0. In 0.9.9\n2.0.0 the first line is taken but is older than 1.0.0, so no
	// update is offered.
	const struct
	{
		const char *answer_0;
		const char *latest_0;
		bool update;
	} case_arr[] = {
		{ "1.0.1\r\n", "1.0.1", true },
		{ "1.1.0", "1.1.0", true },
		{ "1.0.0", "1.0.0", false },
		{ "0.9.9\n2.0.0\n", "0.9.9", false },
		{ nullptr, "0.0.0", false },
		{ "", "0.0.0", false },
		{ "<!DOCTYPE html><html>2.0", "0.0.0", false },
		{ "\r\n1.0.1", "0.0.0", false },
	};
	for (const auto &c : case_arr)
	{
		answer (c.answer_0);
		const UpdateMemory mem;
		const juce::String what = (c.answer_0 == nullptr) ? "no stream" : c.answer_0;
		EXPECT_EQ (mem.get_latest_version (), c.latest_0) << what;
		EXPECT_EQ (mem.is_update_available (), c.update) << what;
		EXPECT_TRUE (_url.endsWith ("/plugins/Cindravel/CindravelVersion.txt")) << _url;
		EXPECT_TRUE (_url.startsWith ("https://")) << _url;
		EXPECT_EQ (_timeout_ms, 400);
	}
}

TEST_F (UpdateMemoryFixture, BuildsTheInstallerLinkOfTheLatestVersion)
{
	answer ("1.1.0\n");
	const UpdateMemory mem;
	EXPECT_TRUE (mem.get_download_url ().endsWith ("/plugins/Cindrave/Cindrave-110-win-all-pro.msi"))
	    << mem.get_download_url ();
}

TEST_F (UpdateMemoryFixture, ReadsAnEndlessOrSlowAnswerOnlySoFar)
{
	Platform::set_fetcher ([] (const juce::URL &, int) -> std::unique_ptr<juce::InputStream>
	                       { return std::make_unique<EndlessStream> ("9", 0); });
	{
		const UpdateMemory mem;
		EXPECT_LE (EndlessStream::_nbr_bytes_read.load (), UpdateMemory::_max_read_bytes);
		EXPECT_EQ (mem.get_latest_version (), "0.0.0");
		EXPECT_FALSE (mem.is_update_available ());
	}

	EndlessStream::_nbr_bytes_read = 0;
	Platform::set_fetcher ([] (const juce::URL &, int) -> std::unique_ptr<juce::InputStream>
	                       { return std::make_unique<EndlessStream> ("2.0.0\n", 700); });
	const UpdateMemory mem;
	// Each byte costs 700 ms of test clock, so at most three bytes may be read. 2.0.0 never
	// arrives complete, and the cut-off answer gives 0.0.0.
	EXPECT_LE (EndlessStream::_nbr_bytes_read.load (), 3);
	EXPECT_EQ (mem.get_latest_version (), "0.0.0") << "a cut-off answer counts as none";
	EXPECT_FALSE (mem.is_update_available ());
}

TEST_F (UpdateMemoryFixture, WebLinksGoThroughTheOneSeam)
{
	EXPECT_TRUE (WebLinks::get_manual_url ().endsWith ("/documentation/Cindravel+User+Manual.pdf"));
	EXPECT_TRUE (WebLinks::get_support_url ("1.0.0").endsWith ("/support"));
	EXPECT_TRUE (juce::URL (WebLinks::get_manual_url ()).getDomain ().endsWith (".example"));

	juce::StringArray opened;
	// The opener only records the link, so no browser opens; open_link must pass the URL through
	// unchanged and report the opener's result.
	Platform::set_link_opener (
	    [&opened] (const juce::String &url)
	    {
		    opened.add (url);
		    return true;
	    });
	EXPECT_TRUE (Platform::open_link (WebLinks::get_support_url ("1.0.0")));
	EXPECT_EQ (opened, juce::StringArray{ WebLinks::get_support_url ("1.0.0") });
}
