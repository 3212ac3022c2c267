#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

// The dialog that asks before a patch file or a folder is deleted. It
// darkens the area it covers and shows its question in a centred box; a
// click outside the box closes it. A folder goes with all it contains;
// symbolic links inside are removed, not followed. The listeners hear of a
// deletion when it succeeded; a failure keeps the dialog open and says so,
// and the listeners hear of it too, since a folder may have lost part of
// what it held.
class DeleteSection
: public juce::Component
, public juce::Button::Listener
{
public:
	class Listener
	{
	public:
		virtual void file_deleted (const juce::File &file) = 0;
		// The target is still there, possibly with less in it.
		virtual void delete_failed (const juce::File &file) { juce::ignoreUnused (file); }

	protected:
		~Listener () = default;
	};

	static constexpr int _box_w = 340;
	static constexpr int _box_h = 140;

	DeleteSection ();
	~DeleteSection () override;

	// The patch file or folder to delete; the caller then shows the dialog.
	void set_file (const juce::File &file);
	const juce::File &get_file () const noexcept { return _target; }

	void add_listener (Listener *listener_ptr);

	// Deletes the target; true when it is gone. The dialog then hides;
	// otherwise it stays with a message. The listeners are told either way.
	bool delete_target ();

	// The question the dialog asks about its target.
	juce::String get_question () const;
	// What went wrong last, or empty.
	const juce::String &get_message () const noexcept { return _message; }

	juce::Rectangle<int> get_box () const noexcept;
	juce::TextButton &use_delete_button () noexcept { return _delete_button; }
	juce::TextButton &use_cancel_button () noexcept { return _cancel_button; }

	void paint (juce::Graphics &g) override;
	void resized () override;
	void mouseUp (const juce::MouseEvent &e) override;
	void visibilityChanged () override;

	// juce::Button::Listener
	void buttonClicked (juce::Button *button_ptr) override;

private:
	juce::File _target;
	juce::TextButton _delete_button{ "Delete" };
	juce::TextButton _cancel_button{ "Cancel" };
	std::vector<Listener *> _listener_list;
	juce::String _message;
};
