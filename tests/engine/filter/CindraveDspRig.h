#pragma once

#include "engine/filter/CindraveDsp.h"
#include "engine/module/ParamEvent.h"
#include "engine/module/ProcInfo.h"
#include "engine/param/ParamDescInterface.h"

#include <memory>
#include <vector>

namespace filter_test
{

// The filter module driven the way the engine drives it: parameter events
// posted between blocks, 16-byte aligned buffers, a ProcInfo per block.
class CindraveDspRig
{
public:
	static constexpr int _max_block = 256;

	CindraveDspRig (double fs, int nbr_in, int nbr_out)
	{
		reset (fs, nbr_in, nbr_out);
		_evt_arr.reserve (64);
		_evt_ptr_arr.reserve (64);
	}

	void reset (double fs, int nbr_in, int nbr_out)
	{
		int latency = -1;
		_dsp.reset (fs, _max_block, latency);
		_dsp.set_stereo (nbr_in == 2, nbr_out == 2);
		_fs = fs;
		_nbr_in = nbr_in;
		_nbr_out = nbr_out;
	}

	// Posted for the next block, in native units.
	void set_param (int index, double nat)
	{
		const auto &desc = _dsp.use_desc ().use_param_desc (0, index);
		set_param_nrm (index, desc.conv_nat_to_nrm (nat));
	}

	void set_param_nrm (int index, double nrm)
	{
		ParamEvent evt;
		evt.type = ParamEvent::Type_SET_PARAM;
		evt.index = index;
		evt.val = float (nrm);
		_evt_arr.push_back (evt);
	}

	// One block of at most _max_block frames; the input is already in _in.
	void process (int nbr_spl)
	{
		prepare_events ();
		process_prepared (nbr_spl);
	}

	// The pointer list to the events posted since the last block.
	void prepare_events ()
	{
		_evt_ptr_arr.clear ();
		for (const auto &evt : _evt_arr)
		{
			_evt_ptr_arr.push_back (&evt);
		}
	}

	// Processes a block with the prepared events. Allocates nothing.
	void process_prepared (int nbr_spl)
	{
		float *const dst_ptr_arr[2] = { _out[0], _out[1] };
		const float *const src_ptr_arr[2] = { _in[0], _in[1] };
		ProcInfo proc;
		proc.dst_arr = dst_ptr_arr;
		proc.src_arr = src_ptr_arr;
		proc.nbr_chn_in = _nbr_in;
		proc.nbr_chn_out = _nbr_out;
		proc.nbr_spl = nbr_spl;
		proc.evt_arr = _evt_ptr_arr.empty () ? nullptr : _evt_ptr_arr.data ();
		proc.nbr_evt = int (_evt_ptr_arr.size ());
		_dsp.process_block (proc);
		_evt_arr.clear ();
		_evt_ptr_arr.clear ();
	}

	// Runs a constant input for the given time and returns channel 0 of
	// the output (channel 1 in chn1_ptr when given).
	std::vector<float> run_dc (float dc, int nbr_spl, int blk_len = _max_block, std::vector<float> *chn1_ptr = nullptr)
	{
		std::vector<float> out0;
		for (int pos = 0; pos < nbr_spl; pos += blk_len)
		{
			const int n = std::min (blk_len, nbr_spl - pos);
			for (int k = 0; k < n; ++k)
			{
				_in[0][k] = dc;
				_in[1][k] = dc;
			}
			process (n);
			out0.insert (out0.end (), _out[0], _out[0] + n);
			if (chn1_ptr != nullptr)
			{
				chn1_ptr->insert (chn1_ptr->end (), _out[1], _out[1] + n);
			}
		}
		return out0;
	}

	// Runs a signal through channel 0 (and 1 with a stereo input).
	std::vector<float> run (const std::vector<float> &src)
	{
		std::vector<float> out0;
		const int len = int (src.size ());
		for (int pos = 0; pos < len; pos += _max_block)
		{
			const int n = std::min (int (_max_block), len - pos);
			for (int k = 0; k < n; ++k)
			{
				_in[0][k] = src[pos + k];
				_in[1][k] = src[pos + k];
			}
			process (n);
			out0.insert (out0.end (), _out[0], _out[0] + n);
		}
		return out0;
	}

	CindraveDsp _dsp;
	double _fs = 44100;
	int _nbr_in = 2;
	int _nbr_out = 2;
	alignas (16) float _in[2][_max_block] = {};
	alignas (16) float _out[2][_max_block] = {};
	std::vector<ParamEvent> _evt_arr;
	std::vector<const ParamEvent *> _evt_ptr_arr;
};

} // namespace filter_test
