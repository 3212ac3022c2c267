#pragma once

#include <cstdint>

// One parameter event of a block. The engine posts every event at time 0,
// the start of the sub-block.
struct ParamEvent
{
	enum Type : std::int32_t
	{
		Type_SET_PARAM = 2, // sets the parameter at index to val (normalised)
		Type_REQUEST = 4    // carries the clean and clear requests
	};

	std::int32_t time = 0;
	std::int32_t type = 0;
	std::uint8_t clean = 0; // clean request, read only for Type_REQUEST
	std::uint8_t clear = 0; // clear request, read only for Type_REQUEST
	std::int32_t index = 0; // parameter index within the receiving module
	float val = 0;
};
