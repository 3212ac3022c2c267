// The editor inside a host's window, as the plug-in wrappers embed it on
// Linux: clicks and keys come through the window system, and the host or
// its window manager may take the keyboard focus to the host's own window
// on every click before the click reaches the editor.

#include "BrowserFixture.h"
#include "ForeignWindow.h"

#include "gui/browser/PatchBrowser.h"
#include "gui/browser/SaveSection.h"
#include "gui/frame/CindraveGui.h"

#include <chrono>
#include <functional>
#include <thread>

namespace
{

// A corner of the window that counts the pointer's moves over it.
class PointerProbe : public juce::Component
{
public:
	void mouseEnter (const juce::MouseEvent &) override { ++_nbr_moves; }
	void mouseMove (const juce::MouseEvent &) override { ++_nbr_moves; }

	int _nbr_moves = 0;
};

bool pump_until_true (const std::function<bool ()> &cond)
{
	// The window system answers within milliseconds; a loaded machine may
	// take seconds.
	const auto end = std::chrono::steady_clock::now () + std::chrono::seconds (30);
	while (! cond ())
	{
		if (std::chrono::steady_clock::now () > end)
		{
			return false;
		}
		pump_messages ();
		std::this_thread::sleep_for (std::chrono::milliseconds (2));
	}
	return true;
}

} // namespace

// A click on a text field gives it the keys, also when the focus went to
// the host's window first: the editor's window takes it back, and the field
// clicked keeps it (not the one that had it before the click).
TEST_F (BrowserFixture, AClickedFieldGetsTheKeysWhenTheHostTookTheFocusFirst)
{
	ForeignWindow host (930, 550);
	ASSERT_TRUE (host.is_valid ());
	frame ().use_opengl_context ().detach ();
	// What the wrapper puts into the host's window: the editor, here with a
	// probe over its bottom right corner, where nothing is clicked.
	juce::Component top;
	top.setSize (930, 550);
	top.addAndMakeVisible (*_window_uptr);
	PointerProbe probe;
	probe.setBounds (910, 530, 20, 20);
	top.addAndMakeVisible (probe);
	top.addToDesktop (0, host.get_handle ());
	top.setVisible (true);
	const juce::ScopeGuard unembed{ [&top] ()
		                            {
		                                top.removeFromDesktop ();
		                                top.removeAllChildren ();
		                            } };
	unsigned long window = 0;
	ASSERT_TRUE (pump_until_true ([&host, &window] () { return (window = host.find_shown_child ()) != 0; }));

	// Returns once the editor has handled all that the window system
	// delivered, and what its handling caused in turn: the pointer's moves
	// reach the probe after everything that came before them.
	int nbr_pointer_moves = 0;
	const auto settle = [&host, &probe, &nbr_pointer_moves, window] ()
	{
		for (int round = 0; round < 2; ++round)
		{
			const int nbr_before = probe._nbr_moves;
			++nbr_pointer_moves;
			host.move_pointer (window, { 915 + nbr_pointer_moves % 2 * 5, 540 });
			if (! pump_until_true ([&probe, nbr_before] () { return probe._nbr_moves > nbr_before; }))
			{
				return false;
			}
		}
		return true;
	};
	const auto centre_of = [&top] (juce::Component &comp)
	{ return top.getLocalArea (&comp, comp.getLocalBounds ()).getCentre (); };

	PatchBrowser &b = browser ();
	SaveSection &dialog = save_dialog ();
	juce::TextEditor &search = b.use_search_editor ();
	b.setVisible (true);
	ASSERT_TRUE (settle ());
	ASSERT_TRUE (search.hasKeyboardFocus (false));
	ASSERT_TRUE (host.has_focus_in (window));

	struct Case
	{
		const char *what_0;
		juce::Component *clicked_ptr;
		juce::TextEditor *field_ptr;
		const char *letters_0;
	};
	const Case case_arr[] = {
		{ "NEW, whose dialog focuses the name", &b.use_new_button (), &dialog.use_name_editor (), "bass" },
		{ "the author", &dialog.use_author_editor (), &dialog.use_author_editor (), "me" },
		{ "the new folder", &dialog.use_folder_editor (), &dialog.use_folder_editor (), "pads" },
		{ "the name again", &dialog.use_name_editor (), &dialog.use_name_editor (), "two" },
	};
	for (const Case &c : case_arr)
	{
		const juce::String text_before = c.field_ptr->getText ();
		host.take_focus ();
		host.click (window, centre_of (*c.clicked_ptr));
		ASSERT_TRUE (settle ()) << c.what_0;
		EXPECT_TRUE (c.field_ptr->hasKeyboardFocus (false)) << c.what_0;
		EXPECT_TRUE (host.has_focus_in (window)) << c.what_0;
		host.type (window, c.letters_0);
		ASSERT_TRUE (settle ()) << c.what_0;
		EXPECT_EQ (c.field_ptr->getText (), text_before + c.letters_0) << c.what_0;
	}
	EXPECT_TRUE (dialog.isVisible ());
	EXPECT_TRUE (search.isEmpty ()) << search.getText ();
}
