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
	void notify_observers () noexcept override { notify_as (*this); }

protected:
	ObserverInterface *use_observer () const noexcept { return _observer_ptr; }

	// subject: this object. A final subclass hands itself in, its address
	// as the shared base known without the virtual base's lookup that
	// *this costs here.
	void notify_as (ObservableInterface &subject) noexcept
	{
		if (_observer_ptr != nullptr)
		{
			_observer_ptr->update (subject);
		}
	}

private:
	ObserverInterface *_observer_ptr = nullptr;
};

} // namespace nuk::util
