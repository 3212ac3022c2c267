/*
 * Holds a module description's identity strings, pin counts and parameter descriptions, and
 * answers the PluginDescInterface queries from them.
 */
#include "engine/desc/PluginDescBase.h"

PluginDescBase::PluginDescBase (const char unique_id_0[], const char name_0[], int nbr_i, int nbr_o, int nbr_s,
                                int nbr_param)
: _unique_id (unique_id_0)
, _name (name_0)
, _nbr_i (nbr_i)
, _nbr_o (nbr_o)
, _nbr_s (nbr_s)
, _desc_set (nbr_param, 0)
{
}

void PluginDescBase::do_get_nbr_io (int &nbr_i, int &nbr_o, int &nbr_s) const noexcept
{
	nbr_i = _nbr_i;
	nbr_o = _nbr_o;
	nbr_s = _nbr_s;
}

int PluginDescBase::do_get_nbr_param (int categ) const noexcept
{
	// A category outside the ParamDescSet's rows counts as having no parameters instead of
	// reaching get_nbr_desc.
	return (categ >= 0 && categ < ParamDescSet::_nbr_rows) ? _desc_set.get_nbr_desc (categ) : 0;
}

const ParamDescInterface &PluginDescBase::do_use_param_desc (int categ, int index) const noexcept
{
	return _desc_set.use_desc (categ, index);
}
