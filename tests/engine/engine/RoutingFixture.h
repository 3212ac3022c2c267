#pragma once

#include "LinearDesc.h"

#include "engine/ParamRouter.h"
#include "engine/PluginModule.h"
#include "engine/graph/Output.h"
#include "engine/graph/Value.h"

#include <gtest/gtest.h>

// A registry laid out like the engine's, with linear stand-in descriptions:
// filter ids 0-10 (id 3 a time of 0-2 s, the others 0-100), modulator ids
// 15-606 (0-1; id 16 a time of 0-2 s), macros 607/610 and three modulator
// sources whose output the test sets.
class RoutingFixture : public ::testing::Test
{
protected:
	RoutingFixture ()
	: _router (_reg)
	{
		for (int id = 0; id <= 10; ++id)
		{
			_reg.add_modulatable_param (id, { id, 50, (id == 3) ? &_time_desc : &_dsp_desc });
		}
		for (int id = 15; id <= 606; ++id)
		{
			_reg.add_modulatable_param (id, { id, 0.5, (id == 16) ? &_time_desc : &_mod_desc });
		}
		for (int k = 0; k < 2; ++k)
		{
			const int id = 607 + 3 * k;
			cr::Value &val = _reg.add_param (id, { id, 0, &_mod_desc });
			_reg.add_macro_output (id, *val.get_output (0));
		}
		for (int m = 0; m < 3; ++m)
		{
			_reg.add_mod_source (15 + 74 * m, _src_arr[m]);
		}
	}

	void set_source (int m, double y) { _src_arr[m].write (y); }
	cr::Value &value (int id) { return *_reg.find_value (id); }

	// Normalised values posted to a list for one index, in order.
	static std::vector<float> posted (const ParamEventList &list, int index)
	{
		std::vector<float> val_arr;
		for (int pos = 0; pos < list.get_nbr_evt (); ++pos)
		{
			if (list.use_evt (pos).index == index)
			{
				val_arr.push_back (list.use_evt (pos).val);
			}
		}
		return val_arr;
	}

	LinearDesc _dsp_desc{ 0, 100 };
	LinearDesc _time_desc{ 0, 2, ParamDescInterface::Categ_TIME_S };
	LinearDesc _mod_desc{ 0, 1 };
	cr::Output _src_arr[3];
	PluginModule _reg;
	ParamRouter _router;
};
