/*
 * Drives the engine through process_block in blocks no longer than _block_len. Both channels are
 * filled from a sample function indexed by the rig's running frame count, so successive render
 * calls continue one signal. RepaintSpy stands in for a component's cached image to record full
 * and partial invalidations, and list_points flattens a path to its start and line points.
 */
#include "DisplayRig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

DisplayRig::DisplayRig (DspInterface &dsp)
: _dsp (dsp)
, _buf (2, _block_len)
{
	int latency = 0;
	// Prepares two inputs and two outputs at the rig's rate and block length. The latency it
	// reports is not used.
	_dsp.use_engine ().prepare (2, 2, _sample_freq, _block_len, latency);
}

void DisplayRig::render (int nbr_spl, const std::function<float (int)> &fnc)
{
	while (nbr_spl > 0)
	{
		// For example, 600 frames go as blocks of 256, 256 and 88.
		const int len = std::min (nbr_spl, _block_len);
		for (int chn = 0; chn < 2; ++chn)
		{
			for (int pos = 0; pos < len; ++pos)
			{
				// fnc is given the absolute frame _pos + pos, so a sine stays continuous across
				// blocks and across calls.
				_buf.setSample (chn, pos, fnc (_pos + pos));
			}
		}
		// Wraps only the first len frames of _buf without copying, so a short last block is
		// processed at its real length.
		juce::AudioBuffer<float> block (_buf.getArrayOfWritePointers (), 2, len);
		_dsp.process_block (block, juce::MidiBuffer (), 2, nullptr);
		_pos += len;
		nbr_spl -= len;
	}
}

void DisplayRig::render_constant (int nbr_spl, float val)
{
	render (nbr_spl, [val] (int) { return val; });
}

void DisplayRig::render_sine (int nbr_spl, float amp, double freq)
{
	render (nbr_spl, [amp, freq] (int pos)
	        { return amp * float (std::sin (2 * juce::MathConstants<double>::pi * freq * pos / _sample_freq)); });
}

RepaintSpy &RepaintSpy::attach (juce::Component &comp)
{
	auto *spy_ptr = new RepaintSpy (comp);
	comp.setCachedComponentImage (spy_ptr);
	// The records are cleared after installing, so any invalidation the install itself causes is
	// not counted.
	spy_ptr->_area_list.clear ();
	spy_ptr->_nbr_full = 0;
	return *spy_ptr;
}

void RepaintSpy::paint (juce::Graphics &g)
{
	_comp.paint (g);
}

bool RepaintSpy::invalidateAll ()
{
	++_nbr_full;
	return false;
}

bool RepaintSpy::invalidate (const juce::Rectangle<int> &area)
{
	_area_list.push_back (area);
	return false;
}

std::vector<juce::Point<float>> list_points (const juce::Path &path)
{
	std::vector<juce::Point<float>> point_list;
	juce::Path::Iterator it (path);
	while (it.next ())
	{
		// Quadratic, cubic and close-path elements are skipped.
		if (it.elementType == juce::Path::Iterator::startNewSubPath || it.elementType == juce::Path::Iterator::lineTo)
		{
			point_list.emplace_back (it.x1, it.y1);
		}
	}
	return point_list;
}
