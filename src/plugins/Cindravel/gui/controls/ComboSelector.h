#pragma once

#include "gui/GuiPart.h"

#include <vector>

class CustomImagesComponent;

// The drop-down choice of a discrete parameter: one item per integer value
// from 0 to the native maximum, shown as text with an arrow or as the
// picture of an image provider. A click opens the list; a choice is sent to
// the engine and told to the listeners.
class ComboSelector : public GuiPart
{
public:
	// The owner's colours (looked up through the parents too).
	enum ColourIds
	{
		backgroundColourId = 0,
		textColourId = 1,
		arrowColourId = 2
	};

	class Listener
	{
	public:
		virtual ~Listener () = default;
		// The user chose an item. A listener may delete the selector.
		virtual void selection_changed (ComboSelector *selector_ptr) = 0;
	};

	// listen_flag: the selector follows the engine's changes of its
	// parameter once its owner has adopted it.
	ComboSelector (const ParamMap &param_map, int id, bool listen_flag);

	int get_param_id () const noexcept { return _param_id; }
	int get_num_items () const noexcept { return int (_item_list.size ()); }
	int get_selected () const noexcept { return _cur; }
	const juce::String &get_item_text (int index) const;

	// Shows an item; sends nothing and tells no listener.
	void set_selected_silently (int index);

	// Not owned.
	void set_image_provider (CustomImagesComponent *provider_ptr);

	void add_listener (Listener *listener_ptr);
	void remove_listener (Listener *listener_ptr);

	// Where the current item's text is drawn, and in which font.
	juce::Rectangle<int> get_text_area () const;
	static juce::Font get_text_font ();

	// The list's items and its choice (item index + 1; 0 for none).
	juce::PopupMenu build_menu () const;
	void handle_menu_result (int result);

	void control_changed (int id, double val) override;
	void mouseDown (const juce::MouseEvent &e) override;
	void paint (juce::Graphics &g) override;
	void resized () override;

private:
	int _param_id;
	std::vector<juce::String> _item_list;
	CustomImagesComponent *_provider_ptr = nullptr;
	int _cur = 0;
	juce::Path _arrow;
	std::vector<Listener *> _listener_list;
};
