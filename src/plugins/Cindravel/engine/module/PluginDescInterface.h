#pragma once

#include <string>

class ParamDescInterface;

// The description of a module: identity, pins and parameter descriptions.
// Descriptions are immutable once built and may be read from any thread.
class PluginDescInterface
{
public:
	PluginDescInterface () = default;
	virtual ~PluginDescInterface () = default;
	PluginDescInterface (const PluginDescInterface &other) = delete;
	PluginDescInterface &operator= (const PluginDescInterface &other) = delete;

	std::string get_unique_id () const { return do_get_unique_id (); }

	// Newline-separated alternatives, as for parameter names.
	std::string get_name () const { return do_get_name (); }

	void get_nbr_io (int &nbr_i, int &nbr_o, int &nbr_s) const noexcept { do_get_nbr_io (nbr_i, nbr_o, nbr_s); }
	bool get_flag () const noexcept { return do_get_flag (); }

	// Number of descriptions in the given category row (0 or 1).
	int get_nbr_param (int categ) const noexcept { return do_get_nbr_param (categ); }

	// categ and index must be within range.
	const ParamDescInterface &use_param_desc (int categ, int index) const noexcept
	{
		return do_use_param_desc (categ, index);
	}

protected:
	virtual std::string do_get_unique_id () const = 0;
	virtual std::string do_get_name () const = 0;
	virtual void do_get_nbr_io (int &nbr_i, int &nbr_o, int &nbr_s) const noexcept = 0;
	virtual bool do_get_flag () const noexcept = 0;
	virtual int do_get_nbr_param (int categ) const noexcept = 0;
	virtual const ParamDescInterface &do_use_param_desc (int categ, int index) const noexcept = 0;
};
