/*
 * A confirmation overlay: set_file names the target, the caller shows the component, and the
 * Delete button runs delete_target, while Cancel or a click outside the box hides it. The message
 * holds a failure until the target changes or the overlay hides, and paint draws it under the
 * question.
 */
#include "gui/browser/DeleteSection.h"

#include "gui/resources/Fonts.h"

#include <algorithm>

namespace
{

constexpr juce::uint32 _delete_veil_colour = 0xbb212121;
constexpr juce::uint32 _delete_box_colour = 0xff303030;
constexpr juce::uint32 _question_colour = 0xffaaaaaa;
constexpr juce::uint32 _doomed_name_colour = 0xff03a9f4;
constexpr juce::uint32 _delete_message_colour = 0xffec1313;

constexpr int _delete_margin = 25;
constexpr int _delete_button_y = 90;
constexpr int _cancel_x = 182; // 132.5 + 50 past the box, truncated
constexpr int _delete_button_w = 132;
constexpr int _delete_button_h = 30;

} // namespace

DeleteSection::DeleteSection ()
: juce::Component ("delete_section")
{
	for (juce::TextButton *button_ptr : { &_delete_button, &_cancel_button })
	{
		addAndMakeVisible (*button_ptr);
		button_ptr->addListener (this);
	}
}

DeleteSection::~DeleteSection ()
{
	_delete_button.removeListener (this);
	_cancel_button.removeListener (this);
}

void DeleteSection::set_file (const juce::File &file)
{
	_target = file;
	_message.clear ();
	repaint ();
}

void DeleteSection::add_listener (Listener *listener_ptr)
{
	// Null listeners and listeners already registered are ignored, so each listener hears every
	// outcome once.
	if (listener_ptr != nullptr &&
	    std::find (_listener_list.begin (), _listener_list.end (), listener_ptr) == _listener_list.end ())
	{
		_listener_list.push_back (listener_ptr);
	}
}

bool DeleteSection::delete_target ()
{
	// With no target there is nothing to delete, so the dialog just closes.
	if (_target == juce::File ())
	{
		setVisible (false);
		return false;
	}
	// The false argument keeps symbolic links from being followed. The exists check counts a
	// target that is still present as a failure, even when the call reported success.
	if (! _target.deleteRecursively (false) || _target.exists ())
	{
		_message = _target.isDirectory () ? "The folder could not be deleted." : "The patch could not be deleted.";
		repaint ();
		// A copy is handed out, so a listener that calls set_file cannot change what the later
		// listeners are told.
		const juce::File target = _target;
		for (Listener *listener_ptr : _listener_list)
		{
			listener_ptr->delete_failed (target);
		}
		return false;
	}
	_message.clear ();
	setVisible (false);
	const juce::File deleted = _target;
	for (Listener *listener_ptr : _listener_list)
	{
		listener_ptr->file_deleted (deleted);
	}
	return true;
}

juce::String DeleteSection::get_question () const
{
	return _target.isDirectory () ? "Are you sure you want to delete this folder?"
	                              : "Are you sure you want to delete this patch?";
}

juce::Rectangle<int> DeleteSection::get_box () const noexcept
{
	// The box is centred in the component: at 400 by 300 it sits at (30, 80) and is 340 by 140.
	return { (getWidth () - _box_w) / 2, (getHeight () - _box_h) / 2, _box_w, _box_h };
}

void DeleteSection::paint (juce::Graphics &g)
{
	g.fillAll (juce::Colour (_delete_veil_colour));
	const juce::Rectangle<int> box = get_box ();
	juce::DropShadow (juce::Colours::black, 5, {}).drawForRectangle (g, box);
	g.setColour (juce::Colour (_delete_box_colour));
	g.fillRect (box);

	const int x = box.getX () + _delete_margin;
	const int y = box.getY () + 20;
	const int w = _box_w - 2 * _delete_margin;
	const Fonts &fonts = Fonts::get_instance ();
	g.setFont (fonts.get_font (1).withHeight (14.0f));
	g.setColour (juce::Colour (_question_colour));
	// The question, the target's name and any message stack at 20, 40 and 64 pixels below the top
	// of the box.
	g.drawText (get_question (), x, y, w, 22, juce::Justification::centred, true);
	g.setFont (fonts.get_font (1).withHeight (16.0f));
	g.setColour (juce::Colour (_doomed_name_colour));
	g.drawText (_target.getFileNameWithoutExtension (), x, y + 20, w, 22, juce::Justification::centred, true);

	if (_message.isNotEmpty ())
	{
		g.setFont (fonts.get_font (1).withHeight (13.0f));
		g.setColour (juce::Colour (_delete_message_colour));
		g.drawText (_message, x, y + 44, w, 20, juce::Justification::centred, true);
	}
}

void DeleteSection::resized ()
{
	const juce::Rectangle<int> box = get_box ();
	// Both buttons are 132 wide on one line, 90 below the top of the box. Delete spans 25 to 157
	// and Cancel spans 182 to 314, which leaves 26 on the right of the 340-wide box.
	_delete_button.setBounds (box.getX () + _delete_margin, box.getY () + _delete_button_y, _delete_button_w,
	                          _delete_button_h);
	_cancel_button.setBounds (box.getX () + _cancel_x, box.getY () + _delete_button_y, _delete_button_w,
	                          _delete_button_h);
}

void DeleteSection::mouseUp (const juce::MouseEvent &e)
{
	if (! get_box ().contains (e.getPosition ()))
	{
		setVisible (false);
	}
}

void DeleteSection::visibilityChanged ()
{
	if (isVisible ())
	{
		// The dialog comes to the front without taking focus, so the veil covers its siblings.
		// Hiding clears the message, so a reopened dialog shows no stale failure.
		toFront (false);
	}
	else
	{
		_message.clear ();
	}
}

void DeleteSection::buttonClicked (juce::Button *button_ptr)
{
	if (button_ptr == &_delete_button)
	{
		delete_target ();
	}
	else if (button_ptr == &_cancel_button)
	{
		setVisible (false);
	}
}
