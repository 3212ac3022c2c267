/*
 * Classifies an observer by its dynamic type. At most one pointer becomes non-null, and both stay
 * null for null or any other class.
 */
#include "nuk/util/NotificationFlagLink.h"
#include "nuk/util/NotificationFlag.h"
#include "nuk/util/NotificationFlagCascadeSingle.h"

namespace nuk::util
{

void NotificationFlagLink::find (ObserverInterface *observer_ptr) noexcept
{
	cascade_ptr = dynamic_cast<NotificationFlagCascadeSingle *> (observer_ptr);
	end_ptr = dynamic_cast<NotificationFlag *> (observer_ptr);
}

} // namespace nuk::util
