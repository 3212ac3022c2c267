#include "gui/resources/ResourceIds.h"
#include "gui/resources/ResourceTable.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

struct Centroid
{
	double x = 0;
	double y = 0;
	double weight = 0;
};

template <typename Pred>
Centroid weigh (const juce::Image &img, Pred pred)
{
	Centroid c;
	for (int y = 0; y < img.getHeight (); ++y)
	{
		for (int x = 0; x < img.getWidth (); ++x)
		{
			const auto colour = img.getPixelAt (x, y);
			const double w = pred (colour);
			c.x += w * (x + 0.5);
			c.y += w * (y + 0.5);
			c.weight += w;
		}
	}
	if (c.weight > 0)
	{
		c.x /= c.weight;
		c.y /= c.weight;
	}
	return c;
}

} // namespace

// The looks draw a pointer picture at half size and turn it about the
// integer half of that half size: the picture must be centred there, or the
// pointer wobbles as the knob turns. Its mark points to the top (angle 0).
TEST (PointerPicture, PointersAreCentredOnTheLooksPivotAndPointUp)
{
	for (const int index :
	     { ResourceIds::_default_knob_pointer, ResourceIds::_black_knob_pointer, ResourceIds::_black_large_knob_pointer,
	       ResourceIds::_large_knob_pointer, ResourceIds::_mod_knob_pointer, ResourceIds::_large_mod_knob_pointer })
	{
		SCOPED_TRACE (index);
		const auto img = ResourceTable::get_picture (index);
		ASSERT_TRUE (img.isValid ());
		const double px = 2.0 * ((img.getWidth () / 2) / 2);
		const double py = 2.0 * ((img.getHeight () / 2) / 2);

		const auto all = weigh (img, [] (juce::Colour c) { return c.getFloatAlpha (); });
		ASSERT_GT (all.weight, 100.0);
		EXPECT_NEAR (all.x, px, 0.5);
		EXPECT_NEAR (all.y, py, 0.5);
		// Within a pixel or two of the picture's own centre as well.
		EXPECT_NEAR (all.x, img.getWidth () * 0.5, 2.0);
		EXPECT_NEAR (all.y, img.getHeight () * 0.5, 2.0);

		// The mark: the bright pixels, amber or white, on the cap's dark face.
		const auto mark = weigh (img, [] (juce::Colour c) { return c.getBrightness () > 0.6f ? 1.0 : 0.0; });
		ASSERT_GT (mark.weight, 20.0);
		EXPECT_NEAR (mark.x, px, 0.75);
		EXPECT_LT (mark.y, py - 10.0);
	}
}
