#pragma once

#include "nuk/util/NotificationFlag.h"
#include "nuk/util/NotificationFlagCascadeMixin.h"
#include "nuk/util/NotificationFlagCascadeSingle.h"
#include "nuk/util/NotificationFlagLink.h"
#include "nuk/util/ObservableMultiMixin.h"

namespace nuk::util
{

// A cascading flag with any number of observers (a parameter under its groups).
// Final and inline for the same reason as NotificationFlagCascadeSingle; a
// sole observer of a final flag class is told without a virtual call.
class NotificationFlagCascadeMulti final
: public NotificationFlagCascadeMixin
, public ObservableMultiMixin
{
public:
	~NotificationFlagCascadeMulti () override = default;

	void add_observer (ObserverInterface &observer) override
	{
		ObservableMultiMixin::add_observer (observer);
		find_sole ();
	}
	void remove_observer (ObserverInterface &observer) noexcept override
	{
		ObservableMultiMixin::remove_observer (observer);
		find_sole ();
	}

	void update (ObservableInterface & /*subject*/) noexcept override { set (); }
	void notify_observers () noexcept override { pass_on (); }
	void set () noexcept override
	{
		raise_state ();
		pass_on ();
	}

private:
	void pass_on () noexcept
	{
		if (_sole.cascade_ptr != nullptr)
		{
			_sole.cascade_ptr->set ();
		}
		else if (_sole.end_ptr != nullptr)
		{
			_sole.end_ptr->set ();
		}
		else
		{
			ObservableMultiMixin::notify_as (*this);
		}
	}

	void find_sole () noexcept { _sole.find (use_sole_observer ()); }

	// The only observer, when there is one of a final flag class.
	NotificationFlagLink _sole;
};

} // namespace nuk::util
