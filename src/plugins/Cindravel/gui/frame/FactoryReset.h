#pragma once

#include "host/patches/FactoryInstaller.h"

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

// Runs the settings menu's "Reset Factory Presets " on a thread of its own,
// so that the editor never waits for another instance's installation, and
// hands the outcome to a function on the message thread. The outcome is
// dropped when this object goes before it is delivered. Destruction asks the
// thread to stop waiting and joins it: it waits at most one lock step, or
// for a copy already under way.
class FactoryReset
{
public:
	using Outcome = FactoryInstaller::Outcome;
	using DoneFnc = std::function<void (Outcome outcome)>;

	// Starts at once. timeout_ms: how long another installation is waited for.
	explicit FactoryReset (DoneFnc done_fnc, int timeout_ms = FactoryInstaller::_lock_timeout_ms);
	~FactoryReset ();
	FactoryReset (const FactoryReset &other) = delete;
	FactoryReset &operator= (const FactoryReset &other) = delete;

	// Message thread: true until the outcome was handed over.
	bool is_running () const noexcept;

	// What the editor tells the user of an outcome, and while it runs (UTF-8).
	static const char *get_outcome_text (Outcome outcome) noexcept;
	static const char *const _running_text;

private:
	struct Delivery;

	std::shared_ptr<Delivery> _delivery_sptr;
	std::atomic<bool> _stop_flag{ false };
	std::thread _thread;
};
