#pragma once

#include "engine/param/ParamDescInterface.h"

#include <string>

// What every description template stores besides its mapping: the formatted
// name, the unit, the number that replaced "%d", the category and the flags.
class ParamDescBase : public ParamDescInterface
{
public:
	// Every "%d" of name becomes number; the result is cut to 1023 bytes.
	ParamDescBase (const char name_0[], const char unit_0[], int number);

	int get_number () const noexcept { return _number; }

protected:
	std::string do_get_name (int len) const override;
	std::string do_get_unit (int len) const override;
	int do_get_categ () const noexcept override { return _categ; }
	int do_get_flags () const noexcept override { return _flags; }

	void set_categ_base (int categ) noexcept { _categ = categ; }
	void set_flags_base (int flags) noexcept { _flags = flags; }

private:
	std::string _name;
	std::string _unit;
	int _number = 0;
	int _categ = Categ_NONE;
	int _flags = 0;
};
