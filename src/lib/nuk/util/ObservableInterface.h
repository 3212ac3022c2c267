#pragma once

namespace nuk::util
{

class ObserverInterface;

// Something that tells its observers it changed. Observers and observables
// hold plain pointers to each other; whoever wires them keeps both alive
// while they are wired.
class ObservableInterface
{
public:
	virtual ~ObservableInterface () = default;

	virtual void add_observer (ObserverInterface &observer) = 0;
	virtual void remove_observer (ObserverInterface &observer) noexcept = 0;
	virtual void notify_observers () noexcept = 0;
};

} // namespace nuk::util
