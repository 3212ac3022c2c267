/*
 * A 0 ... 1 linear amount displayed with the percent preset.
 */
#include "engine/param/Simple.h"

Simple::Simple (const char name_0[])
: TplLin (0, 1, name_0, "%", 0, "%5.1f")
{
	use_disp_num ().set_display (HelperDispNum::Preset_PERCENT);
}
