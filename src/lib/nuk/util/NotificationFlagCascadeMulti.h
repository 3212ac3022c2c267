#pragma once

#include "nuk/util/NotificationFlagCascadeMixin.h"
#include "nuk/util/ObservableMultiMixin.h"

namespace nuk::util
{

// A cascading flag with any number of observers (a parameter under its groups).
// Final and inline for the same reason as NotificationFlagCascadeSingle.
class NotificationFlagCascadeMulti final
: public NotificationFlagCascadeMixin
, public ObservableMultiMixin
{
public:
	~NotificationFlagCascadeMulti () override = default;

	void update (ObservableInterface & /*subject*/) noexcept override { set (); }
	void notify_observers () noexcept override { ObservableMultiMixin::notify_as (*this); }
	void set () noexcept override
	{
		raise_state ();
		ObservableMultiMixin::notify_as (*this);
	}
};

} // namespace nuk::util
