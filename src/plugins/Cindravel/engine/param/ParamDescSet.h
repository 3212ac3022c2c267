#pragma once

#include "engine/param/ParamDescInterface.h"

#include <array>
#include <memory>
#include <vector>

// The parameter descriptions of a module in two category rows. Every
// description of this engine sits in row 0; row 1 stays empty.
class ParamDescSet
{
public:
	static constexpr int _nbr_rows = 2;

	ParamDescSet (int nbr_row_0, int nbr_row_1);

	// Takes shared ownership; replaces an earlier entry.
	void set_desc (int row, int index, std::shared_ptr<const ParamDescInterface> desc_sptr);

	// The entry must have been set.
	const ParamDescInterface &use_desc (int row, int index) const noexcept { return *_row_arr[row][index]; }
	bool has_desc (int row, int index) const noexcept;
	int get_nbr_desc (int row) const noexcept
	{
		return (row >= 0 && row < _nbr_rows) ? int (_row_arr[row].size ()) : 0;
	}

	// true once every entry of both rows has been set.
	bool is_complete () const noexcept { return _nbr_missing == 0; }

private:
	std::array<std::vector<std::shared_ptr<const ParamDescInterface>>, _nbr_rows> _row_arr;
	int _nbr_missing = 0;
};
