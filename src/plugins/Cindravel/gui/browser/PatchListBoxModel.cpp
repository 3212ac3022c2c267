/*
 * Paints one row of the folder list, and skips rows with no folder. Each row gets a background
 * that depends on whether it is selected. It then draws the folder's thumbnail from the side-file
 * cache as a square at the left, if there is one. The folder name goes to the right of that
 * square, and a dashed line closes the row at its bottom.
 */
#include "gui/browser/PatchListBoxModel.h"

#include "gui/browser/FolderSideFiles.h"
#include "gui/resources/Fonts.h"

#include <algorithm>

namespace
{

constexpr juce::uint32 _row_colour = 0xff202020;
constexpr juce::uint32 _selected_row_colour = 0xff9f9f9f;
constexpr juce::uint32 _name_colour = 0xfff2f2f2;
constexpr juce::uint32 _dash_colour = 0xff838383;

} // namespace

PatchListBoxModel::PatchListBoxModel (FolderSideFiles &side_files)
: _side_files (side_files)
{
}

void PatchListBoxModel::paintListBoxItem (int row, juce::Graphics &g, int width, int height, bool selected_flag)
{
	const juce::File folder = get_file_at (row);
	if (folder == juce::File ())
	{
		return;
	}
	g.fillAll (juce::Colour (selected_flag ? _selected_row_colour : _row_colour));

	const juce::Image &thumbnail = _side_files.get_thumbnail (folder);
	if (thumbnail.isValid ())
	{
		// The thumbnail is inset 2 pixels on each side, so a 60-pixel row gives a 56-pixel square
		// at (2, 2). The max keeps rows under 4 pixels from giving a negative size.
		const int side = std::max (0, height - 4);
		g.drawImage (thumbnail, juce::Rectangle<int> (2, 2, side, side).toFloat (), juce::RectanglePlacement::centred);
	}

	g.setFont (Fonts::get_instance ().get_font (1).withHeight (_font_height));
	// The text swaps to the row colour when the row is selected, so the name stays readable on the
	// lighter selection.
	g.setColour (juce::Colour (selected_flag ? _row_colour : _name_colour));
	// The name starts 10 pixels past a square as wide as the row is high. It is cut with an
	// ellipsis when it does not fit.
	g.drawText (folder.getFileName (), height + 10, 0, std::max (0, width - height - 4), std::max (0, height - 4),
	            juce::Justification::centredLeft, true);

	const float dashes[] = { 2.0f, 2.0f };
	g.setColour (juce::Colour (_dash_colour));
	// Half a pixel above the bottom edge, so the 1-pixel dashes sit inside the row's last pixel
	// row and are not split across two.
	const float y = float (height) - 0.5f;
	g.drawDashedLine (juce::Line<float> (0.0f, y, float (width), y), dashes, 2, 1.0f);
}
