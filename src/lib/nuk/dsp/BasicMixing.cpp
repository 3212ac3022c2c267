#include "nuk/dsp/BasicMixing.h"
#include "nuk/dsp/mix/Plain.h"
#include "nuk/ndbg/LogMgr.h"
#include "nuk/txt/out/PrintNa.h"

#include <mutex>

namespace nuk::dsp
{

void BasicMixing::setup ()
{
	// Every plug-in instance sets the table up from its own constructor:
	// exactly one thread fills it, the others wait until it is complete.
	static std::once_flag once;
	std::call_once (once, &BasicMixing::setup_internal);
}

void BasicMixing::setup_internal ()
{
	constexpr int txt_len = 1023;
	char txt[txt_len + 1];
	txt::out::PrintNa printer (txt, txt_len);

	mix::Plain::fill_table (_table);
	printer.print ("setup_internal(): Using classic FPU instruction set.");
	NUK_LOG_INFO_NO_FLUSH (txt);

	_done_flag.store (1, std::memory_order_release);
	printer.print ("setup_internal(): Mixing routines ready to use.");
	NUK_LOG_INFO_NO_FLUSH (txt);
}

} // namespace nuk::dsp
