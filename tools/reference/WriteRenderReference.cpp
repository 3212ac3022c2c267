// Writes the reference sketches of the render-reference test: every case of
// RenderSketch rendered by the plug-in as built, one line each. Run it on the
// build whose sound is the reference, never to make a failing test pass:
//
//   build/tools/reference/cindravel_render_reference [output file]
//
// The default output is the committed file, tests/host/data/render_reference.txt.

#include "RenderSketch.h"
#include "TempRoots.h"

#include <cstdio>

int main (int argc, char *argv[])
{
	TempRoots roots;
	TempRoots::put (roots.settings (), R"({ "dsp_version": "1.0.0" })");
	const juce::File out_file = (argc > 1) ? juce::File::getCurrentWorkingDirectory ().getChildFile (argv[1])
	                                       : RenderSketch::get_reference_file ();

	juce::String text = "# Sketches of reference renders (tests/host/RenderSketch.h): case, energy, projections.\n";
	for (const auto &c : RenderSketch::list_cases ())
	{
		text += RenderSketch::format (c.name, RenderSketch::render (c));
		std::fprintf (stderr, "%s\n", c.name.toRawUTF8 ());
	}
	out_file.getParentDirectory ().createDirectory ();
	if (! out_file.replaceWithText (text, false, false, "\n"))
	{
		std::fprintf (stderr, "cannot write %s\n", out_file.getFullPathName ().toRawUTF8 ());
		return 1;
	}
	return 0;
}
