#pragma once

namespace nuk::conc
{

// Operation object for AtomicIntOp: new value = (old + add) mod mod.
template <class T>
class AioAddMod
{
public:
	AioAddMod (T add, T mod) noexcept
	: _add (add)
	, _mod (mod)
	{
	}
	virtual ~AioAddMod () = default;

	T operator() (T old_val) const noexcept { return (old_val + _add) % _mod; }

private:
	T _add;
	T _mod;
};

} // namespace nuk::conc
