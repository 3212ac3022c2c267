#pragma once

#include "nuk/util/NotificationFlagInterface.h"

namespace nuk::util
{

// The end of a chain: raised by set() or by an observed flag, notifies nobody.
class NotificationFlag : public NotificationFlagInterface
{
public:
	~NotificationFlag () override = default;

	void update (ObservableInterface &subject) noexcept override;
	bool get_state () const noexcept override;
	void clear () noexcept override;
	void set () noexcept override;

private:
	bool _state = false;
};

} // namespace nuk::util
