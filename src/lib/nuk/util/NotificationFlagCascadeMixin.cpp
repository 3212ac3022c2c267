#include "nuk/util/NotificationFlagCascadeMixin.h"

namespace nuk::util
{

void NotificationFlagCascadeMixin::update (ObservableInterface & /*subject*/) noexcept
{
	set ();
}

bool NotificationFlagCascadeMixin::get_state () const noexcept
{
	return _state;
}

void NotificationFlagCascadeMixin::clear () noexcept
{
	_state = false;
}

void NotificationFlagCascadeMixin::set () noexcept
{
	_state = true;
	notify_observers ();
}

} // namespace nuk::util
