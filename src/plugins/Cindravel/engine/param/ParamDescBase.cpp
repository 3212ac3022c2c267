#include "engine/param/ParamDescBase.h"

#include "engine/param/ParamText.h"

#include "nuk/txt/utf8/StringUtf8.h"

namespace
{

// A name is a format whose only conversion is "%d". It is expanded by hand
// rather than through printf, so a name with several "%d" (or a stray "%")
// can never read arguments that were not passed.
std::string format_name (const char name_0[], int number)
{
	const std::string num_txt = std::to_string (number);
	std::string result;
	for (const char *p = name_0; *p != '\0'; ++p)
	{
		if (p[0] == '%' && p[1] == 'd')
		{
			result += num_txt;
			++p;
		}
		else
		{
			result += *p;
		}
	}
	nuk::txt::utf8::cut_str_bound (result, 1024);

	return result;
}

} // namespace

ParamDescBase::ParamDescBase (const char name_0[], const char unit_0[], int number)
: _name (format_name (name_0 != nullptr ? name_0 : "", number))
, _unit (unit_0 != nullptr ? unit_0 : "")
, _number (number)
{
	nuk::txt::utf8::cut_str_bound (_unit, 1024);
}

std::string ParamDescBase::do_get_name (int len) const
{
	return (len == 0) ? _name : fit_alternative (_name.c_str (), len);
}

std::string ParamDescBase::do_get_unit (int len) const
{
	return (len == 0) ? _unit : fit_alternative (_unit.c_str (), len);
}
