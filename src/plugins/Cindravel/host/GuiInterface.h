#pragma once

#include "host/EditorMailbox.h"

#include <juce_core/juce_core.h>
#include <juce_events/juce_events.h>

#include <memory>

class CindraveGui;
class DspInterface;
class GuiShared;

// What the engine side may ask of an open editor, and how the editor's
// sections reach the engine. The editor window implements it; DspInterface
// finds it through get_gui_interface () on the message thread, and
// components inside the editor find it as their nearest ancestor of this
// type.
//
// It owns the editor frame, made by the constructor with the engine, and
// holds the shared fonts and looks for as long as it lives. It opens the
// bridge's editor mailbox when it is made and closes it when it goes.
class GuiInterface : private EditorMailbox::Receiver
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
	~GuiInterface () override;
	GuiInterface (const GuiInterface &other) = delete;
	GuiInterface &operator= (const GuiInterface &other) = delete;

	virtual int query () const noexcept { return 0; }

	// Every control shows its engine value again. Message thread.
	virtual void refresh ();

	// One control shows a value. Message thread only: other threads post a
	// DspInterface::ValueChangedCallback.
	virtual void set_value (int id, double val);

	// A control's value changed elsewhere. It posts a
	// NotifyControlChangedCallback and returns; on the audio thread, where
	// posting would allocate and lock, it leaves the value in the mailbox.
	virtual void notify_control_changed (int id, double val);

	// The editor's patch-modified mark. Message thread.
	virtual void set_patch_modified (bool flag);

	// The editor says that the settings cannot be stored, and why (empty: it
	// says nothing). Message thread.
	void show_settings_problem (const juce::String &brief);

	// Message thread: hands what the mailbox holds to the editor (a refresh,
	// each id's newest value, the modified mark).
	void deliver_pending ();

	DspInterface &use_dsp_interface () const noexcept { return _dsp; }
	CindraveGui &use_gui () const noexcept { return *_gui_uptr; }

private:
	// EditorMailbox::Receiver
	void mailbox_refresh () override;
	void mailbox_show_value (int id, double val) override;
	void mailbox_notify_control_changed (int id, double val) override;
	void mailbox_set_patch_modified (bool flag) override;

	juce::SharedResourcePointer<GuiShared> _shared;
	DspInterface &_dsp;
	std::unique_ptr<CindraveGui> _gui_uptr;
};
