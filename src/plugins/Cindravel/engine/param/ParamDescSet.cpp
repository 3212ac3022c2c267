#include "engine/param/ParamDescSet.h"

#include <stdexcept>
#include <utility>

ParamDescSet::ParamDescSet (int nbr_row_0, int nbr_row_1)
{
	_row_arr[0].resize (std::max (nbr_row_0, 0));
	_row_arr[1].resize (std::max (nbr_row_1, 0));
	_nbr_missing = int (_row_arr[0].size () + _row_arr[1].size ());
}

void ParamDescSet::set_desc (int row, int index, std::shared_ptr<const ParamDescInterface> desc_sptr)
{
	if (row < 0 || row >= _nbr_rows || index < 0 || index >= get_nbr_desc (row))
	{
		throw std::out_of_range ("ParamDescSet::set_desc(): no such entry");
	}
	auto &slot = _row_arr[row][index];
	// Only a first setting counts: replacing an entry must not make the set
	// look complete while another one is still missing.
	if (slot == nullptr && desc_sptr != nullptr)
	{
		--_nbr_missing;
	}
	else if (slot != nullptr && desc_sptr == nullptr)
	{
		++_nbr_missing;
	}
	slot = std::move (desc_sptr);
}

bool ParamDescSet::has_desc (int row, int index) const noexcept
{
	return (row >= 0 && row < _nbr_rows && index >= 0 && index < get_nbr_desc (row) && _row_arr[row][index] != nullptr);
}
