#pragma once

#include "nuk/util/ObserverInterface.h"

namespace nuk::util
{

// A change flag. update() from an observed object raises it like set();
// get_state() and clear() touch only this flag, never its neighbours.
class NotificationFlagInterface : public ObserverInterface
{
public:
	void update (ObservableInterface &subject) noexcept override = 0;

	virtual bool get_state () const noexcept = 0;
	virtual void clear () noexcept = 0;
	virtual void set () noexcept = 0;
};

} // namespace nuk::util
