#include "nuk/dsp/BasicMixing.h"
#include "nuk/dsp/mix/Plain.h"

#include <mutex>

namespace nuk::dsp
{

void BasicMixing::setup ()
{
	static std::once_flag once;
	std::call_once (once, &BasicMixing::setup_internal);
}

bool BasicMixing::is_ready () noexcept
{
	return _done_flag.load (std::memory_order_acquire) != 0;
}

const BasicMixing::Table & BasicMixing::use_table () noexcept
{
	return _table;
}

void BasicMixing::setup_internal ()
{
	mix::Plain::fill_table (_table);
	_done_flag.store (1, std::memory_order_release);
}

} // namespace nuk::dsp
