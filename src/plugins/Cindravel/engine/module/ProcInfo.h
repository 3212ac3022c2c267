#pragma once

struct ParamEvent;

// One block's work order for a module. The engine keeps one per module class
// and points it at its own audio buffers and event list.
struct ProcInfo
{
	float *const *dst_arr = nullptr;       // output channels
	const float *const *src_arr = nullptr; // input channels
	const float *const *sc_arr = nullptr;  // side-chain inputs, or none
	int nbr_chn_in = 0;
	int nbr_chn_out = 0;
	int flags = 0;                              // left 0 by the engine
	int nbr_spl = 0;                            // at most the maximum block size given to reset
	const ParamEvent *const *evt_arr = nullptr; // in posting order, or none
	int nbr_evt = 0;
};
