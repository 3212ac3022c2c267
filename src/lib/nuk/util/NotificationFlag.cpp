/*
 * Raises the flag when an observed subject reports a change, like set().
 */
#include "nuk/util/NotificationFlag.h"

namespace nuk::util
{

void NotificationFlag::update (ObservableInterface & /*subject*/) noexcept
{
	set ();
}

} // namespace nuk::util
