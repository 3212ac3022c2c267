/*
 * Builds the aligned mixing table once: it sets up the plain table, copies it, and on an
 * SSE-enabled build running on an SSE processor lets the SSE table fill overwrite entries, logging
 * which path was taken before marking the table ready.
 */
#include "nuk/dsp/BasicMixingAlign.h"
#include "nuk/dsp/BasicMixing.h"
#include "nuk/dsp/mix/Sse.h"
#include "nuk/ndbg/LogMgr.h"
#include "nuk/sys/CpuId.h"
#include "nuk/txt/out/PrintNa.h"

#include <mutex>

namespace nuk::dsp
{

void BasicMixingAlign::setup ()
{
	static std::once_flag once;
	std::call_once (once, &BasicMixingAlign::setup_internal);
}

void BasicMixingAlign::setup_internal ()
{
	constexpr int txt_len = 1023;
	char txt[txt_len + 1];
	txt::out::PrintNa printer (txt, txt_len);

	// The copy starts from the finished plain table, so any entry the SSE fill leaves alone keeps
	// its plain routine.
	BasicMixing::setup ();
	_table = BasicMixing::use_table ();

	bool sse_flag = false;
#if NUK_DSP_MIX_SSE
	sse_flag = sys::CpuId::get_instance ().has_sse ();
#endif
	if (sse_flag)
	{
		printer.print ("setup_internal(): Using SSE instruction set for aligned data.");
		NUK_LOG_INFO_NO_FLUSH (txt);
#if NUK_DSP_MIX_SSE
		mix::Sse::fill_table (_table);
#endif
	}
	else
	{
		printer.print ("setup_internal(): Using default instruction set for aligned data.");
		NUK_LOG_INFO_NO_FLUSH (txt);
	}

	_done_flag.store (1, std::memory_order_release);
	printer.print ("setup_internal(): Mixing routines ready to use for aligned data.");
	NUK_LOG_INFO_NO_FLUSH (txt);
}

} // namespace nuk::dsp
