#pragma once

class DspInterface;

// What the engine side may ask of an open editor. The editor window
// implements it; DspInterface reaches it through get_gui_interface ().
class GuiInterface
{
public:
	virtual ~GuiInterface () = default;

	int query () const noexcept { return 0; }

	// Every control shows its engine value again. Message thread.
	virtual void refresh () = 0;

	// One control shows a value. Message thread only: other threads post a
	// DspInterface::ValueChangedCallback.
	virtual void set_value (int id, double val) = 0;

	// A control's value changed elsewhere. Any thread, the audio thread
	// included: implementations hand it over and return at once, and on the
	// audio thread neither lock nor allocate.
	virtual void notify_control_changed (int id, double val) = 0;

	// The editor's patch-modified mark. Message thread.
	virtual void set_patch_modified (bool flag) { (void)flag; }
};
