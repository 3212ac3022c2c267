/*
 * Shows the frame's window on the desktop at the origin and drives components through its peer
 * with synthesized mouse events, so hover, press and selection states arise as they do in use. The
 * pointer is sent outside the window when each test starts and ends, so no test begins with a
 * control under it. The free helpers draw a slider through a look straight into an image, take
 * snapshots of placed components, and measure images by opacity and colour. Each event gets a time
 * one millisecond after the last, starting from the clock.
 */
#include "LookFixture.h"

#include "gui/frame/CindraveGui.h"

#include <cstdlib>

LookFixture::LookFixture ()
{
	// The window is not on the desktop yet, so this moves only the real pointer.
	move_away ();
	_window_uptr->setTopLeftPosition (0, 0);
	_window_uptr->addToDesktop (0);
	_window_uptr->setVisible (true);
	_mouse_time = juce::Time::currentTimeMillis ();
}

LookFixture::~LookFixture ()
{
	move_away ();
	_window_uptr->removeFromDesktop ();
}

void LookFixture::place (juce::Component &comp, juce::Rectangle<int> bounds)
{
	frame ().addAndMakeVisible (comp);
	comp.setBounds (bounds);
}

// Component coordinates become window coordinates; no modifiers means no button is held.
void LookFixture::hover (juce::Component &comp, juce::Point<int> pos)
{
	send_mouse (_window_uptr->getLocalPoint (&comp, pos), {});
}

void LookFixture::press (juce::Component &comp, juce::Point<int> pos)
{
	send_mouse (_window_uptr->getLocalPoint (&comp, pos), juce::ModifierKeys::leftButtonModifier);
}

void LookFixture::release (juce::Component &comp, juce::Point<int> pos)
{
	// The same event as a hover: without the button after a press it is the release.
	send_mouse (_window_uptr->getLocalPoint (&comp, pos), {});
}

void LookFixture::move_away ()
{
	// Outside the window: nothing is under the pointer.
	send_mouse ({ -100, -100 }, {});
}

void LookFixture::send_mouse (juce::Point<int> window_pos, juce::ModifierKeys mods)
{
	// The real pointer goes there too, so the window system's own reports
	// agree with the synthesized one.
	juce::Desktop::setMousePosition (_window_uptr->localPointToGlobal (window_pos));
	if (auto *peer_ptr = _window_uptr->getPeer ())
	{
		// Without a peer the event is dropped; the time rises by one so each event comes after the
		// last.
		peer_ptr->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, window_pos.toFloat (), mods,
		                            juce::MouseInputSource::defaultPressure, 0.0f, ++_mouse_time);
	}
}

juce::Image snapshot (juce::Component &comp, float scale)
{
	// The framework's cache would show an earlier state.
	comp.setBufferedToImage (false);
	return comp.createComponentSnapshot (comp.getLocalBounds (), true, scale);
}

// The image has the margin on every side, e.g. 139 + 2 * 100 = 339 wide, so a drawing beyond the
// knob's box is still seen; the slider's own rotary angles are used.
juce::Image render_knob (juce::LookAndFeel &look, juce::Slider &slider, int width, int height, float pos, int margin)
{
	juce::Image img (juce::Image::ARGB, width + 2 * margin, height + 2 * margin, true);
	juce::Graphics g (img);
	g.setOrigin (margin, margin);
	const auto arc = slider.getRotaryParameters ();
	look.drawRotarySlider (g, 0, 0, width, height, pos, arc.startAngleRadians, arc.endAngleRadians, slider);
	return img;
}

// The box starts inverted; if no pixel reaches min_alpha the result is an empty rectangle.
juce::Rectangle<int> opaque_bounds (const juce::Image &img, int min_alpha)
{
	int x0 = img.getWidth ();
	int y0 = img.getHeight ();
	int x1 = -1;
	int y1 = -1;
	for (int y = 0; y < img.getHeight (); ++y)
	{
		for (int x = 0; x < img.getWidth (); ++x)
		{
			if (img.getPixelAt (x, y).getAlpha () >= min_alpha)
			{
				x0 = std::min (x0, x);
				y0 = std::min (y0, y);
				x1 = std::max (x1, x);
				y1 = std::max (y1, y);
			}
		}
	}
	return (x1 < 0) ? juce::Rectangle<int> () : juce::Rectangle<int> (x0, y0, x1 - x0 + 1, y1 - y0 + 1);
}

int count_pixels (const juce::Image &img, const std::function<bool (juce::Colour)> &pred)
{
	int count = 0;
	for (int y = 0; y < img.getHeight (); ++y)
	{
		for (int x = 0; x < img.getWidth (); ++x)
		{
			count += pred (img.getPixelAt (x, y)) ? 1 : 0;
		}
	}
	return count;
}

bool is_near (juce::Colour a, juce::Colour b, int tolerance)
{
	// Each channel, alpha included, must lie within the tolerance.
	return std::abs (a.getAlpha () - b.getAlpha ()) <= tolerance && std::abs (a.getRed () - b.getRed ()) <= tolerance &&
	       std::abs (a.getGreen () - b.getGreen ()) <= tolerance && std::abs (a.getBlue () - b.getBlue ()) <= tolerance;
}

int count_differences (const juce::Image &a, const juce::Image &b, int tolerance)
{
	// Compares pixel by pixel, so both images must be the same size.
	jassert (a.getBounds () == b.getBounds ());
	int count = 0;
	for (int y = 0; y < a.getHeight (); ++y)
	{
		for (int x = 0; x < a.getWidth (); ++x)
		{
			count += is_near (a.getPixelAt (x, y), b.getPixelAt (x, y), tolerance) ? 0 : 1;
		}
	}
	return count;
}
