#pragma once

#include "nuk/util/NotificationFlagCascadeMixin.h"
#include "nuk/util/ObservableSingleMixin.h"

namespace nuk::util
{

// A cascading flag with at most one observer (a group under its module flag).
// Final, with the cascade written out inline: a parameter change runs
// through a few of these, every sub-block, and the mixins' way costs three
// indirect calls per step.
class NotificationFlagCascadeSingle final
: public NotificationFlagCascadeMixin
, public ObservableSingleMixin
{
public:
	~NotificationFlagCascadeSingle () override = default;

	void update (ObservableInterface & /*subject*/) noexcept override { set (); }
	void notify_observers () noexcept override { ObservableSingleMixin::notify_as (*this); }
	void set () noexcept override
	{
		raise_state ();
		ObservableSingleMixin::notify_as (*this);
	}
};

} // namespace nuk::util
