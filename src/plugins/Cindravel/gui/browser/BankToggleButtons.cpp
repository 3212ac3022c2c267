/*
 * Builds one radio toggle per row of a banks model and lays them out in a row. Each button's index
 * is the row of its bank, which is how get_selected_banks maps buttons back to folders. Only a
 * button turning on reaches the listener, whether it was clicked or switched on through
 * select_bank.
 */
#include "gui/browser/BankToggleButtons.h"

#include "gui/browser/FileListBoxModel.h"

BankToggleButtons::BankToggleButtons (FileListBoxModel &banks, Listener &listener)
: juce::Component ("banks")
, _banks (banks)
, _listener (listener)
{
	for (const juce::File &bank : _banks.get_files ())
	{
		auto button_uptr = std::make_unique<juce::TextButton> (bank.getFileName ());
		button_uptr->setClickingTogglesState (true);
		button_uptr->setRadioGroupId (_radio_group);
		button_uptr->addListener (this);
		addAndMakeVisible (*button_uptr);
		_button_list.push_back (std::move (button_uptr));
	}
	if (! _button_list.empty ())
	{
		// Set without notification, so the listener hears nothing while the component is being
		// built.
		_button_list.front ()->setToggleState (true, juce::dontSendNotification);
	}
}

BankToggleButtons::~BankToggleButtons ()
{
	for (auto &button_uptr : _button_list)
	{
		button_uptr->removeListener (this);
	}
}

juce::Array<juce::File> BankToggleButtons::get_selected_banks () const
{
	juce::Array<juce::File> result;
	for (std::size_t pos = 0; pos < _button_list.size (); ++pos)
	{
		if (_button_list[pos]->getToggleState ())
		{
			// A button's position in the list equals its model row, since both come from the same
			// get_files order.
			result.add (_banks.get_file_at (int (pos)));
		}
	}
	return result;
}

void BankToggleButtons::select_bank (const juce::String &name)
{
	for (auto &button_uptr : _button_list)
	{
		if (button_uptr->getName () == name)
		{
			// The synchronous notification calls buttonClicked at once, so the listener hears of
			// the new bank; a button that is already on changes nothing and sends nothing.
			button_uptr->setToggleState (true, juce::sendNotificationSync);
		}
	}
}

void BankToggleButtons::paint (juce::Graphics & /*g*/)
{
	// A look change alters the widths without a resize.
	lay_out ();
}

void BankToggleButtons::resized ()
{
	lay_out ();
}

void BankToggleButtons::buttonClicked (juce::Button *button_ptr)
{
	// Switching banks also reports the button that went off, before the new
	// one is on: only the button that is on has something to show.
	if (button_ptr->getToggleState ())
	{
		_listener.banks_changed (_banks);
	}
}

void BankToggleButtons::lay_out ()
{
	int x = 0;
	const int h = getHeight ();
	for (auto &button_uptr : _button_list)
	{
		const int w = button_uptr->getBestWidthForHeight (h);
		button_uptr->setBounds (x, 0, w, h);
		x += w + _gap;
	}
}
