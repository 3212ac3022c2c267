#pragma once

#include "nuk/util/ObservableInterface.h"
#include "nuk/util/ObserverInterface.h"

namespace nuk::util
{

// Holds at most one observer: adding another replaces it.
class ObservableSingleMixin : public virtual ObservableInterface
{
public:
	~ObservableSingleMixin () override = default;

	void add_observer (ObserverInterface &observer) noexcept override;
	void remove_observer (ObserverInterface &observer) noexcept override;
	// Inline: one step of every flag cascade.
	void notify_observers () noexcept override
	{
		if (_observer_ptr != nullptr)
		{
			_observer_ptr->update (*this);
		}
	}

private:
	ObserverInterface *_observer_ptr = nullptr;
};

} // namespace nuk::util
