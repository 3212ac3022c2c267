#pragma once

#include "engine/desc/ParamIds.h"

#include <juce_events/juce_events.h>

#include <array>
#include <atomic>
#include <memory>

class CindraveGui;
class DspInterface;

// What the engine side may ask of an open editor, and how the editor's
// sections reach the engine. The editor window implements it; DspInterface
// finds it through get_gui_interface (), and components inside the editor
// find it as their nearest ancestor of this type.
//
// It owns the editor frame, made by the constructor with the engine.
class GuiInterface
{
public:
	// A posted notice that a control's value changed elsewhere. It looks the
	// editor up again when it is delivered: after the editor closed, or after
	// the DspInterface went, it does nothing.
	class NotifyControlChangedCallback : public juce::CallbackMessage
	{
	public:
		NotifyControlChangedCallback (DspInterface &dsp, int id, double val);
		void messageCallback () override;

	private:
		std::weak_ptr<int> _alive;
		DspInterface &_dsp;
		int _id;
		double _val;
	};

	explicit GuiInterface (DspInterface &dsp);
	virtual ~GuiInterface ();
	GuiInterface (const GuiInterface &other) = delete;
	GuiInterface &operator= (const GuiInterface &other) = delete;

	virtual int query () const noexcept { return 0; }

	// Every control shows its engine value again. Message thread.
	virtual void refresh ();

	// One control shows a value. Message thread only: other threads post a
	// DspInterface::ValueChangedCallback.
	virtual void set_value (int id, double val);

	// A control's value changed elsewhere. Any thread: it posts a
	// NotifyControlChangedCallback and returns. On the audio thread, where
	// posting would allocate and lock, it leaves the value in a fixed
	// mailbox instead, which deliver_pending () empties on the message
	// thread.
	virtual void notify_control_changed (int id, double val);

	// The editor's patch-modified mark. Message thread.
	virtual void set_patch_modified (bool flag);

	// Message thread: hands every value left in the mailbox to the editor,
	// one (the newest) per id.
	void deliver_pending ();

	DspInterface &use_dsp_interface () const noexcept { return _dsp; }
	CindraveGui &use_gui () const noexcept { return *_gui_uptr; }

private:
	struct Mailbox
	{
		std::array<std::atomic<double>, ParamIds::_id_table_size> val_arr{};
		std::array<std::atomic<bool>, ParamIds::_id_table_size> pending_arr{};
	};

	DspInterface &_dsp;
	std::unique_ptr<CindraveGui> _gui_uptr;
	std::unique_ptr<Mailbox> _mailbox_uptr;
};
