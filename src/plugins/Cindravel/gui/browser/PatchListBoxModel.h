#pragma once

#include "gui/browser/FileListBoxModel.h"

class FolderSideFiles;

// The folder list's rows: each folder with its thumbnail, taken from the
// browser's side-file cache.
class PatchListBoxModel : public FileListBoxModel
{
public:
	static constexpr int _row_height = 60;

	explicit PatchListBoxModel (FolderSideFiles &side_files);

	void paintListBoxItem (int row, juce::Graphics &g, int width, int height, bool selected_flag) override;

private:
	FolderSideFiles &_side_files;
};
