/*
 * Ties an editor frame to the DspInterface. The constructor opens the bridge's editor mailbox and
 * builds the frame, and deliver_pending later empties the mailbox back into this object through
 * the Receiver methods. Control-changed notices leave the audio thread through the mailbox, and
 * leave other threads through a posted callback message.
 */
#include "host/GuiInterface.h"

#include "gui/frame/CindraveGui.h"
#include "gui/resources/GuiShared.h"
#include "host/DspInterface.h"

GuiInterface::NotifyControlChangedCallback::NotifyControlChangedCallback (DspInterface &dsp, int id, double val)
: _alive (dsp.get_alive_token ())
, _dsp (dsp)
, _id (id)
, _val (val)
{
}

void GuiInterface::NotifyControlChangedCallback::messageCallback ()
{
	// The token expires once the DspInterface is gone, so _dsp is never touched after that; the
	// editor is looked up anew because it may have closed.
	if (_alive.expired ())
	{
		return;
	}
	if (GuiInterface *gui_ptr = _dsp.get_gui_interface ())
	{
		gui_ptr->use_gui ().notify_control_changed (_id, _val);
	}
}

GuiInterface::GuiInterface (DspInterface &dsp)
: _dsp (dsp)
{
	_dsp.use_editor_mailbox ().open ();
	_gui_uptr = std::make_unique<CindraveGui> (*this, dsp.use_engine ());
}

GuiInterface::~GuiInterface ()
{
	// The mailbox closes before the frame is destroyed, so nothing new is kept for it.
	_dsp.use_editor_mailbox ().close ();
	_gui_uptr.reset ();
}

void GuiInterface::refresh ()
{
	CindraveGui &gui = use_gui ();
	gui.apply_values (_dsp.use_value_map ());
	gui.refresh_from_dsp ();
}

void GuiInterface::set_value (int id, double val)
{
	use_gui ().set_value (id, val, juce::dontSendNotification);
}

void GuiInterface::notify_control_changed (int id, double val)
{
	if (_dsp.is_audio_thread ())
	{
		_dsp.use_editor_mailbox ().post_value (id, val, EditorMailbox::Action_NOTIFY);
		return;
	}
	(new NotifyControlChangedCallback (_dsp, id, val))->post ();
}

void GuiInterface::set_patch_modified (bool flag)
{
	use_gui ().set_patch_modified (flag);
}

void GuiInterface::show_settings_problem (const juce::String &brief)
{
	use_gui ().show_settings_problem (brief);
}

void GuiInterface::deliver_pending ()
{
	_dsp.use_editor_mailbox ().deliver (*this);
}

void GuiInterface::mailbox_refresh ()
{
	refresh ();
}

void GuiInterface::mailbox_show_value (int id, double val)
{
	set_value (id, val);
}

void GuiInterface::mailbox_notify_control_changed (int id, double val)
{
	use_gui ().notify_control_changed (id, val);
}

void GuiInterface::mailbox_set_patch_modified (bool flag)
{
	set_patch_modified (flag);
}
