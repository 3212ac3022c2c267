#pragma once

namespace nuk::util
{

class ObservableInterface;

// Something that wants to hear when an observable changes. The observable
// calls update() synchronously, from inside its own notify_observers().
class ObserverInterface
{
public:
	virtual ~ObserverInterface () = default;

	virtual void update (ObservableInterface &subject) noexcept = 0;
};

} // namespace nuk::util
