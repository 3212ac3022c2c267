/*
 * Runs the factory preset reset on a worker thread and posts its outcome to the message thread,
 * where done_fnc is called only if the object still lives. Delivery is held by shared pointers, so
 * the posted call can still read its flags after the object is gone. The destructor clears
 * live_flag, raises _stop_flag and joins the thread, in that order.
 */
#include "gui/frame/FactoryReset.h"

#include "host/FailureLog.h"

#include <juce_events/juce_events.h>

// Shared by the object, its thread and the posted outcome. Read and written
// on the message thread only.
struct FactoryReset::Delivery
{
	DoneFnc done_fnc;
	bool live_flag = true;
	bool done_flag = false;
};

const char *const FactoryReset::_running_text = "Restoring the factory presets\xe2\x80\xa6";

FactoryReset::FactoryReset (DoneFnc done_fnc, int timeout_ms)
: _delivery_sptr (std::make_shared<Delivery> ())
{
	_delivery_sptr->done_fnc = std::move (done_fnc);
	std::shared_ptr<Delivery> delivery_sptr = _delivery_sptr;
	_thread = std::thread (
	    [this, delivery_sptr, timeout_ms] ()
	    {
		    // Stays FAILED when the install throws, so an outcome is still posted and is_running
		    // still turns false.
		    Outcome outcome = Outcome::FAILED;
		    try
		    {
			    outcome = FactoryInstaller::reset_factory_patches (_stop_flag, timeout_ms);
		    }
		    catch (const std::exception &e)
		    {
			    FailureLog::write_now ("Resetting the factory presets", e.what ());
		    }
		    catch (...)
		    {
			    FailureLog::write_now ("Resetting the factory presets", nullptr);
		    }
		    juce::MessageManager::callAsync (
		        [delivery_sptr, outcome] ()
		        {
			        // Set before the callback runs, so is_running already reads false inside
			        // done_fnc.
			        delivery_sptr->done_flag = true;
			        if (delivery_sptr->live_flag && delivery_sptr->done_fnc)
			        {
				        delivery_sptr->done_fnc (outcome);
			        }
		        });
	    });
}

FactoryReset::~FactoryReset ()
{
	// Cleared first, on the message thread, so a call that is posted but has not yet run drops the
	// outcome.
	_delivery_sptr->live_flag = false;
	_stop_flag = true;
	if (_thread.joinable ())
	{
		_thread.join ();
	}
}

bool FactoryReset::is_running () const noexcept
{
	return ! _delivery_sptr->done_flag;
}

const char *FactoryReset::get_outcome_text (Outcome outcome) noexcept
{
	switch (outcome)
	{
	case Outcome::INSTALLED:
		return "Factory presets restored.";
	case Outcome::NO_SOURCE:
		return "Not reset: no factory presets were found.";
	case Outcome::NOT_WRITABLE:
		return "Not reset: cannot write the preset folder.";
	case Outcome::BUSY:
		return "Not reset: another install is running.";
	case Outcome::STOPPED:
	// STOPPED, FAILED and any other value all fall through to the text below.
	case Outcome::FAILED:
		break;
	}
	return "Not reset: the copy did not complete.";
}
