#include "gui/displays/readers/ViewerReader.h"

#include "engine/graph/Output.h"

#include <gtest/gtest.h>

namespace
{

struct LevelCase
{
	ViewerReader::Scale scale;
	double output;
	float level;
	float dot_ratio; // from the top
};

} // namespace

// The dot rides on the viewer's own curve: an ADSR at half its height (the
// modulator's 0.75) sits at half height, as its curve draws it; a follower
// at 1 (output 1.5) at the top; an LFO output o at 1 - o of the height.
TEST (ViewerReader, TheDotSitsOnTheCurvesScale)
{
	const LevelCase case_arr[] = {
		{ ViewerReader::Scale::ADSR, 0.5, 0.0f, 1.0f },     { ViewerReader::Scale::ADSR, 0.75, 0.5f, 0.5f },
		{ ViewerReader::Scale::ADSR, 1.0, 1.0f, 0.0f },     { ViewerReader::Scale::FOLLOWER, 0.5, 0.0f, 1.0f },
		{ ViewerReader::Scale::FOLLOWER, 1.5, 1.0f, 0.0f }, { ViewerReader::Scale::LFO, 0.0, 1.0f, 1.0f },
		{ ViewerReader::Scale::LFO, 0.25, 0.5f, 0.75f },    { ViewerReader::Scale::LFO, 1.0, -1.0f, 0.0f },
	};
	for (const auto &c : case_arr)
	{
		Output value;
		Output phase;
		value.write (c.output);
		ViewerReader reader (c.scale);
		reader.set_outputs (&value, &phase);
		float old_marker = 0;
		reader.read (old_marker);
		EXPECT_FLOAT_EQ (reader.get_level (), c.level) << c.output;
		EXPECT_FLOAT_EQ (reader.get_dot_ratio (), c.dot_ratio) << c.output;
	}
}
