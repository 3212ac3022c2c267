/*
 * Builds an UpdateMemory on a worker thread and posts it to the message thread, where done_fnc
 * receives it only while the object lives. The shared Delivery lets the posted call outlive the
 * object. When construction throws, nothing is posted, so done_fnc is then never called.
 */
#include "gui/frame/VersionCheck.h"

#include "host/FailureLog.h"
#include "host/UpdateMemory.h"

#include <juce_events/juce_events.h>

// Shared by the object, its thread and the posted answer. Read and written
// on the message thread only.
struct VersionCheck::Delivery
{
	DoneFnc done_fnc;
	bool live_flag = true;
};

VersionCheck::VersionCheck (DoneFnc done_fnc)
: _delivery_sptr (std::make_shared<Delivery> ())
{
	_delivery_sptr->done_fnc = std::move (done_fnc);
	std::shared_ptr<Delivery> delivery_sptr = _delivery_sptr;
	_thread = std::thread (
	    [delivery_sptr] ()
	    {
		    try
		    {
			    // The unique_ptr is wrapped in a shared_ptr because the function handed to
			    // callAsync must be copyable.
			    auto memory_sptr = std::make_shared<std::unique_ptr<UpdateMemory>> (std::make_unique<UpdateMemory> ());
			    juce::MessageManager::callAsync (
			        [delivery_sptr, memory_sptr] ()
			        {
				        if (delivery_sptr->live_flag && delivery_sptr->done_fnc)
				        {
					        delivery_sptr->done_fnc (std::move (*memory_sptr));
				        }
			        });
		    }
		    catch (const std::exception &e)
		    {
			    FailureLog::write_now ("Checking for a newer version", e.what ());
		    }
		    catch (...)
		    {
			    FailureLog::write_now ("Checking for a newer version", nullptr);
		    }
	    });
}

VersionCheck::~VersionCheck ()
{
	// There is no stop flag, so join waits for the thread to finish on its own.
	_delivery_sptr->live_flag = false;
	if (_thread.joinable ())
	{
		_thread.join ();
	}
}
