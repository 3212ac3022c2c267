#include "nuk/dsp/BasicMixingAlign.h"
#include "nuk/dsp/BasicMixing.h"

#include <mutex>

namespace nuk::dsp
{

void BasicMixingAlign::setup ()
{
	static std::once_flag once;
	std::call_once (once, &BasicMixingAlign::setup_internal);
}

bool BasicMixingAlign::is_ready () noexcept
{
	return _done_flag.load (std::memory_order_acquire) != 0;
}

const BasicMixingAlign::Table & BasicMixingAlign::use_table () noexcept
{
	return _table;
}

void BasicMixingAlign::setup_internal ()
{
	BasicMixing::setup ();
	_table = BasicMixing::use_table ();
	_done_flag.store (1, std::memory_order_release);
}

} // namespace nuk::dsp
