#pragma once

#include <juce_graphics/juce_graphics.h>

// The one rule by which the editor's sections place their children: each
// coordinate is (size × design pixels) / design size in integers, where the
// design size is the section's base size. At its base size a section thus
// gets exactly its design pixels.
namespace GuiLayout
{

constexpr int scale (int size, int design_px, int design_size) noexcept
{
	return size * design_px / design_size;
}

// A child given in the pixels of a design_w × design_h section, placed in a
// section of w × h.
inline juce::Rectangle<int> place (const juce::Rectangle<int> &design_rect, int design_w, int design_h, int w,
                                   int h) noexcept
{
	return { scale (w, design_rect.getX (), design_w), scale (h, design_rect.getY (), design_h),
		     scale (w, design_rect.getWidth (), design_w), scale (h, design_rect.getHeight (), design_h) };
}

} // namespace GuiLayout
