/*
 * The guard enters the link's road when built, and leaves it when destroyed only if entering
 * succeeded.
 */
#include "host/EditControllerLink.h"

EditControllerLink::ControllerRoad::ControllerRoad (EditControllerLink *link_ptr) noexcept
{
	if (link_ptr != nullptr && link_ptr->enter_controller_road ())
	{
		_link_ptr = link_ptr;
	}
}

EditControllerLink::ControllerRoad::~ControllerRoad ()
{
	if (_link_ptr != nullptr)
	{
		_link_ptr->leave_controller_road ();
	}
}
