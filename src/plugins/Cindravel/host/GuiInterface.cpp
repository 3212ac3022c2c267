#include "host/GuiInterface.h"

#include "gui/frame/CindraveGui.h"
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
, _mailbox_uptr (std::make_unique<Mailbox> ())
{
	_gui_uptr = std::make_unique<CindraveGui> (*this, dsp.use_engine ());
}

GuiInterface::~GuiInterface ()
{
	_gui_uptr.reset ();
}

void GuiInterface::refresh ()
{
	CindraveGui &gui = use_gui ();
	gui.apply_values (_dsp.use_value_map ());
	gui.refresh_sections ();
	gui.refresh_from_dsp ();
}

void GuiInterface::set_value (int id, double val)
{
	use_gui ().set_value (id, val, juce::dontSendNotification);
}

void GuiInterface::notify_control_changed (int id, double val)
{
	if (! _dsp.is_audio_thread ())
	{
		(new NotifyControlChangedCallback (_dsp, id, val))->post ();
		return;
	}
	if (id < 0 || id >= ParamIds::_id_table_size)
	{
		return;
	}
	const auto pos = std::size_t (id);
	_mailbox_uptr->val_arr[pos].store (val, std::memory_order_relaxed);
	_mailbox_uptr->pending_arr[pos].store (true, std::memory_order_release);
}

void GuiInterface::set_patch_modified (bool flag)
{
	use_gui ().set_patch_modified (flag);
}

void GuiInterface::deliver_pending ()
{
	for (std::size_t pos = 0; pos < _mailbox_uptr->pending_arr.size (); ++pos)
	{
		if (_mailbox_uptr->pending_arr[pos].exchange (false, std::memory_order_acquire))
		{
			const double val = _mailbox_uptr->val_arr[pos].load (std::memory_order_relaxed);
			use_gui ().notify_control_changed (int (pos), val);
		}
	}
}
