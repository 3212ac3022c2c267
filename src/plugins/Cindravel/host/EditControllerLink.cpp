#include "host/EditControllerLink.h"

namespace
{

thread_local int tl_controller_road_depth = 0;

} // namespace

EditControllerLink::ControllerRoad::ControllerRoad () noexcept
{
	++tl_controller_road_depth;
}

EditControllerLink::ControllerRoad::~ControllerRoad ()
{
	--tl_controller_road_depth;
}

bool EditControllerLink::is_controller_road () noexcept
{
	return tl_controller_road_depth > 0;
}
