#pragma once

#include "gui/GuiPart.h"

#include "engine/desc/ParamIds.h"

#include <array>
#include <memory>
#include <vector>

class MacroKnob;

// The lower panel of the left column: the four macro knobs, each with its
// name under it. The names live in the patch metadata under "Macro 1" to
// "Macro 4" and travel with patches; a click on a name edits it. While a
// knob turns its label shows the knob's value instead.
//
// Message thread only.
class MacrosSection
: public GuiPart
, public juce::Label::Listener
{
public:
	static constexpr int _design_w = 336;
	static constexpr int _design_h = 302;
	static constexpr int _knob_side = 195;

	explicit MacrosSection (const ParamMap &param_map);
	~MacrosSection () override;

	MacroKnob &use_knob (int k) const noexcept { return *_knob_arr[std::size_t (k)]; }

	// The name labels of the last layout, one per knob (none before it).
	int get_nbr_name_labels () const noexcept { return int (_label_list.size ()); }
	juce::Label &use_name_label (int k) const noexcept { return *_label_list[std::size_t (k)]; }

	// The metadata key of knob k (0 ... 3): its parameter's short name.
	juce::String make_name_key (int k) const;

	// GuiPart
	void paint_background (juce::Graphics &g) override;
	void refresh_from_dsp () override;
	void resized () override;

	void labelTextChanged (juce::Label *label_ptr) override;

private:
	// The stored name under the key, or the key when none is stored.
	juce::String find_name (const juce::String &key) const;
	void make_name_label (int k);
	void delete_name_labels ();

	std::array<std::unique_ptr<MacroKnob>, ParamIds::_nbr_macro> _knob_arr;
	std::vector<std::unique_ptr<juce::Label>> _label_list;
};
