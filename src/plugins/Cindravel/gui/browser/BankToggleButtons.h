#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

class FileListBoxModel;

// One toggle per bank of a banks model, in its order, of which exactly one
// is on. The buttons sit in a row, each as wide as its text needs.
class BankToggleButtons
: public juce::Component
, public juce::Button::Listener
{
public:
	class Listener
	{
	public:
		// A bank button was clicked or switched on.
		virtual void banks_changed (FileListBoxModel &banks) = 0;

	protected:
		~Listener () = default;
	};

	static constexpr int _radio_group = 1;
	static constexpr int _gap = 10;

	// The buttons are made from the model's rows; the first is on.
	BankToggleButtons (FileListBoxModel &banks, Listener &listener);
	~BankToggleButtons () override;

	// The folder of the button that is on (none for an empty model).
	juce::Array<juce::File> get_selected_banks () const;

	// Turns on, with notification, the button of that name.
	void select_bank (const juce::String &name);

	int get_nbr_buttons () const noexcept { return int (_button_list.size ()); }
	juce::TextButton &use_button (int index) const { return *_button_list.at (std::size_t (index)); }

	void paint (juce::Graphics &g) override;
	void resized () override;

	// juce::Button::Listener
	void buttonClicked (juce::Button *button_ptr) override;

private:
	void lay_out ();

	FileListBoxModel &_banks;
	Listener &_listener;
	std::vector<std::unique_ptr<juce::TextButton>> _button_list;
};
