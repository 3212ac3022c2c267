#include "host/platform/FileLock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

namespace
{

// A folder of its own under the system's temporary folder, gone afterwards.
class TempFolder
{
public:
	TempFolder ()
	{
		std::random_device rd;
		_path = std::filesystem::temp_directory_path () / ("cindravel-lock-" + std::to_string (rd ()));
		std::filesystem::create_directories (_path);
	}
	~TempFolder ()
	{
		std::error_code ec;
		std::filesystem::remove_all (_path, ec);
	}
	std::string file (const char *name) const { return (_path / name).u8string (); }

private:
	std::filesystem::path _path;
};

} // namespace

// Two threads of one process take turns; what one changes under the lock
// the other sees whole. The counter is deliberately not atomic: the thread
// checker reports a race unless it sees the lock order the two threads.
TEST (FileLockThreaded, TwoThreadsTakeItInTurn)
{
	const TempFolder folder;
	const std::string path = folder.file ("sub/.x.lock"); // the folder is made
	constexpr int nbr_rounds = 200;
	int counter = 0;
	std::atomic<int> holders{ 0 };
	std::atomic<bool> overlap_flag{ false };

	const auto work = [&]
	{
		for (int k = 0; k < nbr_rounds; ++k)
		{
			const FileLock lock (path, 10000);
			ASSERT_TRUE (lock.is_locked ()) << lock.get_error ();
			if (holders.fetch_add (1) != 0)
			{
				overlap_flag = true;
			}
			const int seen = counter;
			std::this_thread::yield ();
			counter = seen + 1;
			holders.fetch_sub (1);
		}
	};
	std::thread other (work);
	work ();
	other.join ();

	EXPECT_FALSE (overlap_flag.load ());
	EXPECT_EQ (counter, 2 * nbr_rounds);
	EXPECT_TRUE (std::filesystem::is_regular_file (std::filesystem::u8path (path)));
}

// A holder on another thread makes a short wait give up, with the reason;
// once it lets go the lock is free again.
TEST (FileLockThreaded, AWaitGivesUpWhileAnotherThreadHoldsIt)
{
	const TempFolder folder;
	const std::string path = folder.file (".y.lock");
	std::atomic<bool> held_flag{ false };
	std::atomic<bool> release_flag{ false };
	std::thread holder (
	    [&]
	    {
		    const FileLock lock (path, 10000);
		    held_flag = lock.is_locked ();
		    while (! release_flag.load ())
		    {
			    std::this_thread::sleep_for (std::chrono::milliseconds (1));
		    }
	    });
	while (! held_flag.load ())
	{
		std::this_thread::sleep_for (std::chrono::milliseconds (1));
	}

	{
		const FileLock lock (path, 30);
		EXPECT_FALSE (lock.is_locked ());
		EXPECT_NE (lock.get_error ().find ("timed out"), std::string::npos) << lock.get_error ();
	}
	release_flag = true;
	holder.join ();

	const FileLock lock (path, 0);
	EXPECT_TRUE (lock.is_locked ()) << lock.get_error ();
}
