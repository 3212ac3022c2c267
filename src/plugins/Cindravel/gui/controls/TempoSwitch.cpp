/*
 * Implements a single image toggle that, on each click, sends its state as 1 or 0 to every switch
 * id registered with add_param, in the order they were added.
 */
#include "gui/controls/TempoSwitch.h"

#include "gui/controls/GuiToggleButton.h"
#include "gui/resources/ResourceIds.h"
#include "gui/resources/ResourceTable.h"

TempoSwitch::TempoSwitch (const ParamMap &param_map, int id)
: GuiPart (param_map, "tempo_switch " + juce::String (id))
, _toggle_uptr (std::make_unique<GuiToggleButton> (id))
{
	addAndMakeVisible (*_toggle_uptr);
	_toggle_uptr->addListener (this);
	// Starts on without notifying, so nothing is sent until the first click.
	_toggle_uptr->setToggleState (true, juce::dontSendNotification);
	_toggle_uptr->set_images (ResourceTable::get_picture (ResourceIds::_tempo_switch_on),
	                          ResourceTable::get_picture (ResourceIds::_tempo_switch_off));
}

TempoSwitch::~TempoSwitch ()
{
	_toggle_uptr.reset ();
}

// Duplicates are kept, so an id added twice is sent twice per click.
void TempoSwitch::add_param (int id)
{
	_switch_id_list.push_back (id);
}

void TempoSwitch::resized ()
{
	_toggle_uptr->setBounds (getLocalBounds ());
	GuiPart::resized ();
}

void TempoSwitch::buttonClicked (juce::Button *button_ptr)
{
	juce::ignoreUnused (button_ptr);
	const double val = _toggle_uptr->getToggleState () ? 1.0 : 0.0;
	for (const int id : _switch_id_list)
	{
		send_to_dsp (id, val);
	}
}
