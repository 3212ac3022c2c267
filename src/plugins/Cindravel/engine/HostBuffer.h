#pragma once

// The host's audio for one host block, as the engine reads and writes it:
// the channels, how many there are, and whether the host marked them as
// silent. Writing into the channels clears the mark.
struct HostBuffer
{
	float *const *chn_arr = nullptr;
	int nbr_chn = 0;
	bool clear_flag = false;
};
