/*
 * Checks that the looks handed out by the accessor functions live as long as some GuiShared holder
 * does and no longer. The first test keeps one holder alive and compares the accessors' results
 * before, during and after a second, nested holder. The second builds editors whose knobs and step
 * sliders use every look, and compares the reference counts of the looks' pictures against counts
 * taken before any editor exists. all_looks fixes the order of the nine accessors, so two of its
 * results compare equal element by element only when each accessor returns the same object.
 */
#include "GuiFixture.h"

#include "gui/controls/GuiSlider.h"
#include "gui/frame/CindraveGui.h"
#include "gui/resources/GuiShared.h"
#include "gui/resources/ResourceIds.h"
#include "gui/resources/ResourceTable.h"

#include "engine/desc/CindraveDesc.h"
#include "engine/desc/LfoModuleDesc.h"
#include "engine/desc/ParamIds.h"

#include <set>
#include <vector>

namespace
{

// The order is fixed because the tests compare whole vectors from separate calls.
std::vector<juce::LookAndFeel *> all_looks ()
{
	return { get_default_look_and_feel (),     get_black_look_and_feel (),
		     get_black_large_look_and_feel (), get_large_look_and_feel (),
		     get_huge_dsp_look_and_feel (),    get_text_look_and_feel (),
		     get_modulation_look_and_feel (),  get_large_modulation_look_and_feel (),
		     get_macro_look_and_feel () };
}

} // namespace

TEST (LookLifetime, EachAccessorGivesOneInstanceWhileHoldersLive)
{
	// Holding one GuiShared for the whole test keeps the looks alive, so the pointers taken next
	// stay valid for the later comparisons.
	juce::SharedResourcePointer<GuiShared> first;
	const auto looks = all_looks ();
	// A set drops duplicates, so equal sizes mean no two accessors return the same look.
	EXPECT_EQ (std::set<juce::LookAndFeel *> (looks.begin (), looks.end ()).size (), looks.size ());
	for (auto *look : looks)
	{
		EXPECT_NE (look, nullptr);
	}
	{
		// A second holder joins the existing instance instead of building new looks: the accessors
		// return the same pointers, and the text look is the one this holder exposes.
		juce::SharedResourcePointer<GuiShared> second;
		EXPECT_EQ (all_looks (), looks);
		EXPECT_EQ (get_text_look_and_feel (), &second->use_text_look ());
	}
	// After the inner holder goes, the outer one still keeps the instance, so nothing changes.
	EXPECT_EQ (all_looks (), looks);
}

namespace
{

// What an editor holds: the shared holder first, then controls that use
// every look, the slider parts that a look makes included.
class LookedEditor
{
public:
	// Builds one rotary knob and one IncDecButtons slider per look, all on module 0's LFO gain,
	// then paints the whole frame once so that every look draws with its pictures.
	explicit LookedEditor (const PluginModule::ParamMap &pm)
	{
		const int gain_id = ParamIds::mod_id (0, LfoModuleDesc::Param_LFO_GAIN);
		for (auto *look : all_looks ())
		{
			auto &knob = *_slider_list.emplace_back (std::make_unique<GuiSlider> (pm, gain_id));
			knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
			knob.setLookAndFeel (look);
			_top.addAndMakeVisible (knob);
			knob.setBounds (0, 0, 60, 60);

			auto &steps = *_slider_list.emplace_back (std::make_unique<GuiSlider> (pm, gain_id));
			steps.setSliderStyle (juce::Slider::IncDecButtons);
			steps.setTextBoxStyle (juce::Slider::TextBoxLeft, false, 30, 20);
			steps.setLookAndFeel (look);
			_top.addAndMakeVisible (steps);
			steps.setBounds (0, 60, 90, 20);
		}
		_top.setSize (100, 100);
		_image = _top.createComponentSnapshot (_top.getLocalBounds ());
	}

	// Each slider is detached from its look first; _shared is declared before the controls, so it
	// is destroyed after them and the looks outlive every slider that refers to them.
	~LookedEditor ()
	{
		for (auto &slider_uptr : _slider_list)
		{
			slider_uptr->setLookAndFeel (nullptr);
		}
	}

	juce::Image _image;

private:
	juce::SharedResourcePointer<GuiShared> _shared;
	juce::Component _top;
	std::vector<std::unique_ptr<GuiSlider>> _slider_list;
};

} // namespace

// Looks are released with the last holder, not at unload, and hold nothing
// once released: opening and closing editors again and again leaves no
// hold on the looks' pictures behind (each look holds one of these).
TEST (LookLifetime, OpeningAndClosingEditorsLeavesNothingBehind)
{
	RecordingDsp dsp;
	const auto &pm = dsp.use_engine ().use_param_map ();
	std::vector<juce::Image> picture_list;
	std::vector<int> hold_list;
	for (const int index :
	     { ResourceIds::_default_knob_base, ResourceIds::_black_knob_base, ResourceIds::_black_large_knob_base,
	       ResourceIds::_large_knob_base, ResourceIds::_cutoff_ring_strip, ResourceIds::_mod_knob_base,
	       ResourceIds::_large_mod_knob_base, ResourceIds::_macro_ring_strip })
	{
		// A copy of each look's picture is kept and its reference count is recorded with no editor
		// open; that baseline includes the copy held here.
		picture_list.push_back (ResourceTable::get_picture (index));
		hold_list.push_back (picture_list.back ().getReferenceCount ());
	}

	// Four rounds show that nothing builds up from one open and close to the next.
	for (int round = 0; round < 4; ++round)
	{
		{
			auto first = std::make_unique<LookedEditor> (pm);
			auto second = std::make_unique<LookedEditor> (pm);
			// Closing the first editor while the second is still open must keep the shared
			// instance, and every picture count must stay above its baseline.
			first.reset ();
			// The second editor still draws with them.
			EXPECT_NE (GuiShared::find_instance (), nullptr);
			for (size_t i = 0; i < picture_list.size (); ++i)
			{
				EXPECT_GT (picture_list[i].getReferenceCount (), hold_list[i]) << i;
			}
		}
		// With both editors gone the last holder is released, so the instance is gone and each
		// count is back at its baseline.
		EXPECT_EQ (GuiShared::find_instance (), nullptr);
		for (size_t i = 0; i < picture_list.size (); ++i)
		{
			EXPECT_EQ (picture_list[i].getReferenceCount (), hold_list[i]) << i;
		}
	}
}
