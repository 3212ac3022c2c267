#pragma once

#include "nuk/util/ObservableInterface.h"

#include <vector>

namespace nuk::util
{

// Any number of observers, each registered once, notified in the order they
// were added. Only add_observer() allocates. Adding or removing observers
// from inside a notification is not supported: the walk takes its bounds
// once (it stays within the array if it shrinks).
class ObservableMultiMixin : public virtual ObservableInterface
{
public:
	~ObservableMultiMixin () override = default;

	void add_observer (ObserverInterface &observer) override;
	void remove_observer (ObserverInterface &observer) noexcept override;
	void notify_observers () noexcept override;

private:
	std::vector<ObserverInterface *> _observer_arr;
};

} // namespace nuk::util
