#pragma once

#include "nuk/util/NotificationFlagCascadeMixin.h"
#include "nuk/util/ObservableSingleMixin.h"

namespace nuk::util
{

// A cascading flag with at most one observer (a group under its module flag).
class NotificationFlagCascadeSingle
: public NotificationFlagCascadeMixin
, public ObservableSingleMixin
{
public:
	~NotificationFlagCascadeSingle () override = default;
};

} // namespace nuk::util
