#pragma once

#include "gui/controls/CustomImagesComponent.h"

#include <array>

// The pictures of a tempo switch selector: row 0 "Time", row 1 "Tempo",
// three states each.
class TempoImagesComponent : public CustomImagesComponent
{
public:
	static constexpr int _nbr_rows = 2;
	static constexpr int _nbr_states = 3;

	TempoImagesComponent ();
	virtual ~TempoImagesComponent () = default;

	// Rows or states outside the table are ignored, or give an invalid image.
	void set_image (int row, int state, const juce::Image &img) override;
	juce::Image get_image (int row, int state) override;

private:
	static bool is_in_table (int row, int state) noexcept;

	std::array<juce::Image, _nbr_rows * _nbr_states> _img_arr;
};
