#include "nuk/util/ObservableSingleMixin.h"
#include "nuk/util/ObserverInterface.h"

namespace nuk::util
{

void ObservableSingleMixin::add_observer (ObserverInterface &observer) noexcept
{
	_observer_ptr = &observer;
}

// Stores one observer pointer: adding replaces it, and removing clears it only when the given
// observer is the one held.
void ObservableSingleMixin::remove_observer (ObserverInterface &observer) noexcept
{
	if (_observer_ptr == &observer)
	{
		_observer_ptr = nullptr;
	}
}

} // namespace nuk::util
