#pragma once

#include "nuk/util/NotificationFlag.h"
#include "nuk/util/NotificationFlagCascadeMixin.h"
#include "nuk/util/NotificationFlagLink.h"
#include "nuk/util/ObservableSingleMixin.h"

namespace nuk::util
{

// A cascading flag with at most one observer (a group under its module flag).
// A parameter change runs through a few of these, every sub-block. When the
// observer is one of the final flags its type is known from the wiring, so
// a chain of them is raised in a loop, not by a virtual call per step.
class NotificationFlagCascadeSingle final
: public NotificationFlagCascadeMixin
, public ObservableSingleMixin
{
public:
	~NotificationFlagCascadeSingle () override = default;

	void add_observer (ObserverInterface &observer) noexcept override
	{
		ObservableSingleMixin::add_observer (observer);
		find_next ();
	}
	void remove_observer (ObserverInterface &observer) noexcept override
	{
		ObservableSingleMixin::remove_observer (observer);
		find_next ();
	}

	void update (ObservableInterface & /*subject*/) noexcept override { set (); }
	void notify_observers () noexcept override { pass_on (); }
	void set () noexcept override
	{
		raise_state ();
		pass_on ();
	}

private:
	// What update () on each flag of the chain would do, in the same order.
	// Out of line, so that the many places that set a parameter stay small.
	void pass_on () noexcept;

	void find_next () noexcept { _next.find (use_observer ()); }

	// The observer, when it is of this class or the end flag.
	NotificationFlagLink _next;
};

} // namespace nuk::util
