#pragma once

namespace nuk::util
{

class NotificationFlag;
class NotificationFlagCascadeSingle;
class ObserverInterface;

// A flag's observer seen through its class, when that is one of the final
// flag classes: a raise then reaches it without a virtual call. Both null
// for any other observer, or none.
struct NotificationFlagLink
{
	void find (ObserverInterface *observer_ptr) noexcept;

	NotificationFlagCascadeSingle *cascade_ptr = nullptr;
	NotificationFlag *end_ptr = nullptr;
};

} // namespace nuk::util
