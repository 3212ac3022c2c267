#pragma once

#include "nuk/util/ObservableInterface.h"

namespace nuk::util
{

// Holds at most one observer: adding another replaces it.
class ObservableSingleMixin : public virtual ObservableInterface
{
public:
	~ObservableSingleMixin () override = default;

	void add_observer (ObserverInterface &observer) noexcept override;
	void remove_observer (ObserverInterface &observer) noexcept override;
	void notify_observers () noexcept override;

private:
	ObserverInterface *_observer_ptr = nullptr;
};

} // namespace nuk::util
