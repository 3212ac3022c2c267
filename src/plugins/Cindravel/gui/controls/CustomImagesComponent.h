#pragma once

#include <juce_graphics/juce_graphics.h>

// Supplies the pictures a ComboSelector draws instead of its text: one per
// item (row) and state. Not deleted through this interface.
class CustomImagesComponent
{
public:
	virtual void set_image (int row, int state, const juce::Image &img) = 0;
	virtual juce::Image get_image (int row, int state) = 0;

protected:
	~CustomImagesComponent () = default;
};
