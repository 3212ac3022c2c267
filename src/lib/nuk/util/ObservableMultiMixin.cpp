/*
 * Keeps distinct observer pointers in a vector. It adds each one only once, removes by address,
 * and calls update on each in the order they were added.
 */
#include "nuk/util/ObservableMultiMixin.h"
#include "nuk/util/ObserverInterface.h"

#include <algorithm>

namespace nuk::util
{

void ObservableMultiMixin::add_observer (ObserverInterface &observer)
{
	const auto it = std::find (_observer_arr.begin (), _observer_arr.end (), &observer);
	if (it == _observer_arr.end ())
	{
		_observer_arr.push_back (&observer);
	}
}

void ObservableMultiMixin::remove_observer (ObserverInterface &observer) noexcept
{
	const auto it = std::find (_observer_arr.begin (), _observer_arr.end (), &observer);
	if (it != _observer_arr.end ())
	{
		_observer_arr.erase (it);
	}
}

void ObservableMultiMixin::notify_each (ObservableInterface &subject) noexcept
{
	const auto nbr_obs = _observer_arr.size ();
	// Stops at the count taken before the walk or at the current size, whichever is smaller, so a
	// shrinking array is never read past its end.
	for (std::size_t pos = 0; pos < nbr_obs && pos < _observer_arr.size (); ++pos)
	{
		_observer_arr[pos]->update (subject);
	}
}

} // namespace nuk::util
