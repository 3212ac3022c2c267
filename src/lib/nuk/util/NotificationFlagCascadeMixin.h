#pragma once

#include "nuk/util/NotificationFlagInterface.h"
#include "nuk/util/ObservableInterface.h"

namespace nuk::util
{

// A flag that passes every set() on to its observers, so raising a flag low
// in a tree raises everything above it in one synchronous chain. It notifies
// on every set(), also when it was already raised; clear() never notifies.
// The observer storage comes from an observable mixin that shares the
// virtual ObservableInterface base.
class NotificationFlagCascadeMixin
: public NotificationFlagInterface
, public virtual ObservableInterface
{
public:
	~NotificationFlagCascadeMixin () override = default;

	void update (ObservableInterface &subject) noexcept override;
	// Inline: modules test and clear their flags at every block.
	bool get_state () const noexcept override { return _state; }
	void clear () noexcept override { _state = false; }
	void set () noexcept override;

protected:
	// For the final flags, which raise and notify without going through
	// the virtual set () and notify_observers ().
	void raise_state () noexcept { _state = true; }

private:
	bool _state = false;
};

} // namespace nuk::util
