/*
 * Writes the image as a PNG in the build folder, deleting any old file first, since
 * FileOutputStream would append to it.
 */
#include "ReviewPng.h"

void write_png (const juce::Image &img, const juce::String &name)
{
	juce::File png (juce::String (CINDRAVEL_BINARY_DIR) + "/" + name);
	png.deleteFile ();
	juce::FileOutputStream out (png);
	if (out.openedOk ())
	{
		juce::PNGImageFormat ().writeImageToStream (img, out);
	}
}
