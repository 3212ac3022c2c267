#pragma once

#include "engine/module/PluginDescInterface.h"
#include "engine/param/ParamDescSet.h"

#include <string>

// What the module descriptions have in common: identity, pins, and the
// parameter descriptions in row 0 of a ParamDescSet (row 1 stays empty).
class PluginDescBase : public PluginDescInterface
{
public:
	const ParamDescSet &use_desc_set () const noexcept { return _desc_set; }

protected:
	PluginDescBase (const char unique_id_0[], const char name_0[], int nbr_i, int nbr_o, int nbr_s, int nbr_param);

	ParamDescSet &use_desc_set_w () noexcept { return _desc_set; }

	std::string do_get_unique_id () const override { return _unique_id; }
	std::string do_get_name () const override { return _name; }
	void do_get_nbr_io (int &nbr_i, int &nbr_o, int &nbr_s) const noexcept override;
	bool do_get_flag () const noexcept override { return true; }
	int do_get_nbr_param (int categ) const noexcept override;
	const ParamDescInterface &do_use_param_desc (int categ, int index) const noexcept override;

private:
	std::string _unique_id;
	std::string _name;
	int _nbr_i;
	int _nbr_o;
	int _nbr_s;
	ParamDescSet _desc_set;
};
