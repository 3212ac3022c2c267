#include "HostFixture.h"

#include "engine/param/ParamDescInterface.h"

#include <algorithm>

void TestDsp::notify_host (int id, double val)
{
	_host_call_list.push_back ({ id, val });
	const ParamDescInterface * desc_ptr = use_engine ().find_desc (id);
	if (desc_ptr == nullptr)
	{
		return;
	}
	const double   nat = std::clamp (val, desc_ptr->get_nat_min (), desc_ptr->get_nat_max ());
	const float    nrm = float (std::clamp (desc_ptr->conv_nat_to_nrm (nat), 0.0, 1.0));
	const double   back = desc_ptr->conv_nrm_to_nat (double (nrm));
	if (id < 15)
	{
		host_value_changed_basic (id, back);
	}
	else
	{
		host_value_changed (id, back);
	}
}
