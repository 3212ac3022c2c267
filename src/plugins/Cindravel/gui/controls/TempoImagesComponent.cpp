/*
 * A fixed table of pictures indexed by row and state: row 0 holds the time picture and row 1 the
 * tempo picture, the same picture for each state. Writes outside the table change nothing, and
 * reads outside it return an empty image.
 */
#include "gui/controls/TempoImagesComponent.h"

#include "gui/resources/ResourceIds.h"
#include "gui/resources/ResourceTable.h"

TempoImagesComponent::TempoImagesComponent ()
{
	const juce::Image time_img = ResourceTable::get_picture (ResourceIds::_tempo_image_time);
	const juce::Image tempo_img = ResourceTable::get_picture (ResourceIds::_tempo_image_tempo);
	for (int state = 0; state < _nbr_states; ++state)
	{
		set_image (0, state, time_img);
		set_image (1, state, tempo_img);
	}
}

void TempoImagesComponent::set_image (int row, int state, const juce::Image &img)
{
	if (is_in_table (row, state))
	{
		// Entries are stored row by row, each row holding _nbr_states slots.
		_img_arr[std::size_t (row * _nbr_states + state)] = img;
	}
}

juce::Image TempoImagesComponent::get_image (int row, int state)
{
	if (! is_in_table (row, state))
	{
		return {};
	}
	return _img_arr[std::size_t (row * _nbr_states + state)];
}

bool TempoImagesComponent::is_in_table (int row, int state) noexcept
{
	return row >= 0 && row < _nbr_rows && state >= 0 && state < _nbr_states;
}
