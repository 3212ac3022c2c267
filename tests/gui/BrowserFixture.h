#pragma once

#include "GuiFixture.h"
#include "host/TempRoots.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

class CindraveGui;
class DeleteSection;
class PatchBrowser;
class PatchSelector;
class SaveSection;

// A patch tree in a temporary folder, then the engine bridge and an open
// editor whose browser lists that tree.
//
// The standard tree: banks Factory, Archive and User (in tree order);
// Factory/Bass (alpha, Deep), Factory/Pads (Air), Archive/Old (Relic);
// User/Factory (Zed), User/Keys (Bass;Sub, Hit,tom and a notes.txt, no side
// files), User/leads (Acid, bass Lead, a malformed broken.cvp and
// UPPER.CVP, with an undecodable leads.png and a UTF-16 leads.txt),
// User/Vol.2 (Vol Pad, with Vol.png and Vol.txt).
class BrowserFixture : public ::testing::Test
{
public:
	// A patch document with the cutoff set.
	static juce::String make_patch_text (const juce::String &author, const juce::String &info, double cutoff);

protected:
	enum class Tree
	{
		STANDARD,
		LARGE // 20 folders of 100 patches in User, each folder with both side files
	};

	static constexpr int _large_nbr_folders = 20;
	static constexpr int _large_nbr_patches = 100;

	explicit BrowserFixture (Tree tree = Tree::STANDARD);
	~BrowserFixture () override;

	CindraveGui &frame () const;
	PatchBrowser &browser () const;
	SaveSection &save_dialog () const;
	DeleteSection &delete_dialog () const;
	PatchSelector &selector () const;
	RecordingDsp &dsp () const { return *_dsp_uptr; }
	double engine_value (int id) const;

	juce::File root () const { return _roots.root (); }
	juce::File user (const juce::String &rel_path) const { return root ().getChildFile ("User/" + rel_path); }
	// The folder that holds the roots: nothing may be written outside it.
	juce::File base () const { return root ().getParentDirectory ().getParentDirectory ().getParentDirectory (); }

	// Every file and folder below the base, as relative paths.
	std::set<std::string> list_everything () const;

	// The rows, as names without extension.
	std::vector<std::string> patch_rows () const;
	std::vector<std::string> folder_rows () const;
	std::vector<std::string> bank_names () const;
	std::string selected_bank () const;

	// As the user does it; messages are run before they return.
	void click_bank (const juce::String &name);
	void select_folder (const juce::String &name);
	void select_patch (const juce::String &name);
	void type_search (const juce::String &text);
	void click (juce::Button &button);

	juce::SharedResourcePointer<GuiShared> _shared;
	TempRoots _roots;
	std::unique_ptr<RecordingDsp> _dsp_uptr;
	std::unique_ptr<TestWindow> _window_uptr;
};
