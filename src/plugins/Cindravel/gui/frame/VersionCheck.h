#pragma once

#include <functional>
#include <memory>
#include <thread>

class UpdateMemory;

// Asks for the latest version (UpdateMemory) on a thread of its own, so that
// the editor never waits for the network, and hands the answer to a function
// on the message thread. The answer is dropped when this object goes before
// it is delivered. Destruction waits for the thread, whose connection and
// read are bounded in time.
class VersionCheck
{
public:
	using DoneFnc = std::function<void (std::unique_ptr<UpdateMemory> memory_uptr)>;

	explicit VersionCheck (DoneFnc done_fnc);
	~VersionCheck ();
	VersionCheck (const VersionCheck &other) = delete;
	VersionCheck &operator= (const VersionCheck &other) = delete;

private:
	struct Delivery;

	std::shared_ptr<Delivery> _delivery_sptr;
	std::thread _thread;
};
