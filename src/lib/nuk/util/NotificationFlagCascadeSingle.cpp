/*
 * Walks a chain of single-observer cascade flags and raises each one directly. It then sets the
 * end flag, or notifies the last flag's other observer.
 */
#include "nuk/util/NotificationFlagCascadeSingle.h"

namespace nuk::util
{

void NotificationFlagCascadeSingle::pass_on () noexcept
{
	NotificationFlagCascadeSingle *flag_ptr = this;
	while (flag_ptr->_next.cascade_ptr != nullptr)
	{
		flag_ptr = flag_ptr->_next.cascade_ptr;
		flag_ptr->raise_state ();
	}
	if (flag_ptr->_next.end_ptr != nullptr)
	{
		flag_ptr->_next.end_ptr->set ();
	}
	else
	{
		flag_ptr->ObservableSingleMixin::notify_as (*flag_ptr);
	}
}

} // namespace nuk::util
