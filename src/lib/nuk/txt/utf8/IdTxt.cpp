/*
 * Looks up texts by integer id in tables ended by a null text. A null-terminated list of tables is
 * searched in order, so earlier tables win.
 */
#include "nuk/txt/utf8/IdTxt.h"

namespace nuk::txt::utf8
{

const char *find_txt (int id, const IdTxt table_ptr[]) noexcept
{
	// Linear scan. The terminating entry's id is never compared, and a duplicate id returns its
	// first text.
	for (const IdTxt *entry_ptr = table_ptr; entry_ptr->_txt_0 != nullptr; ++entry_ptr)
	{
		if (entry_ptr->_id == id)
		{
			return entry_ptr->_txt_0;
		}
	}

	return nullptr;
}

const char *find_txt (int id, const IdTxt *const table_list[]) noexcept
{
	for (int table_idx = 0; table_list[table_idx] != nullptr; ++table_idx)
	{
		const char *txt_0 = find_txt (id, table_list[table_idx]);
		if (txt_0 != nullptr)
		{
			return txt_0;
		}
	}

	return nullptr;
}

const char *find_txt_or_empty (int id, const IdTxt table_ptr[]) noexcept
{
	const char *txt_0 = find_txt (id, table_ptr);

	// The empty literal has static storage, so the returned pointer stays valid.
	return (txt_0 != nullptr) ? txt_0 : "";
}

const char *find_txt_or_empty (int id, const IdTxt *const table_list[]) noexcept
{
	const char *txt_0 = find_txt (id, table_list);

	return (txt_0 != nullptr) ? txt_0 : "";
}

} // namespace nuk::txt::utf8
