/*
 * Raises the flag, then tells the observers, whether or not the flag was already raised.
 */
#include "nuk/util/NotificationFlagCascadeMixin.h"

namespace nuk::util
{

void NotificationFlagCascadeMixin::update (ObservableInterface & /*subject*/) noexcept
{
	set ();
}

void NotificationFlagCascadeMixin::set () noexcept
{
	_state = true;
	notify_observers ();
}

} // namespace nuk::util
