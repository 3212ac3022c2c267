#pragma once

#include "nuk/util/NotificationFlagInterface.h"

namespace nuk::util
{

// The end of a chain: raised by set() or by an observed flag, notifies nobody.
class NotificationFlag final : public NotificationFlagInterface
{
public:
	~NotificationFlag () override = default;

	// Inline, as the last step of every cascade.
	void update (ObservableInterface & /*subject*/) noexcept override { _state = true; }
	// Inline: modules test and clear their flags at every block.
	bool get_state () const noexcept override { return _state; }
	void clear () noexcept override { _state = false; }
	void set () noexcept override { _state = true; }

private:
	bool _state = false;
};

} // namespace nuk::util
