#pragma once

#include "engine/param/TplLin.h"

// A plain 0 ... 1 amount shown as a percentage.
class Simple : public TplLin
{
public:
	explicit Simple (const char name_0[]);
};
