#include "nuk/util/NotificationFlag.h"

namespace nuk::util
{

void NotificationFlag::update (ObservableInterface & /*subject*/) noexcept
{
	set ();
}

bool NotificationFlag::get_state () const noexcept
{
	return _state;
}

void NotificationFlag::clear () noexcept
{
	_state = false;
}

void NotificationFlag::set () noexcept
{
	_state = true;
}

} // namespace nuk::util
