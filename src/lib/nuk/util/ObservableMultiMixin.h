#pragma once

#include "nuk/util/ObservableInterface.h"
#include "nuk/util/ObserverInterface.h"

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
	// Inline: most subjects have one observer (a parameter in one group),
	// told twice per change, and that one needs no walk (nothing can have
	// shrunk the array before its call).
	void notify_observers () noexcept override { notify_as (*this); }

protected:
	// The one observer, or null when there are none or several.
	ObserverInterface *use_sole_observer () const noexcept
	{
		return (_observer_arr.size () == 1) ? _observer_arr[0] : nullptr;
	}

	// subject: this object, as in ObservableSingleMixin::notify_as.
	void notify_as (ObservableInterface &subject) noexcept
	{
		if (_observer_arr.size () == 1)
		{
			_observer_arr[0]->update (subject);
		}
		else
		{
			notify_each (subject);
		}
	}

private:
	void notify_each (ObservableInterface &subject) noexcept;

	std::vector<ObserverInterface *> _observer_arr;
};

} // namespace nuk::util
