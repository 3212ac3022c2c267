#pragma once

#include "nuk/util/NotificationFlagCascadeMixin.h"
#include "nuk/util/ObservableMultiMixin.h"

namespace nuk::util
{

// A cascading flag with any number of observers (a parameter under its groups).
class NotificationFlagCascadeMulti
: public NotificationFlagCascadeMixin
, public ObservableMultiMixin
{
public:
	~NotificationFlagCascadeMulti () override = default;
};

} // namespace nuk::util
