#pragma once

namespace nuk::txt::utf8
{

// Entry of a text table looked up by integer id. A table ends with an entry
// whose text is nullptr; a list of tables ends with nullptr.
struct IdTxt
{
	int _id;
	const char *_txt_0;
};

// Text of the first entry with this id, or nullptr.
const char *find_txt (int id, const IdTxt table_ptr[]) noexcept;
// Searches the tables in order.
const char *find_txt (int id, const IdTxt *const table_list[]) noexcept;

// Same, with an empty text instead of nullptr.
const char *find_txt_or_empty (int id, const IdTxt table_ptr[]) noexcept;
const char *find_txt_or_empty (int id, const IdTxt *const table_list[]) noexcept;

} // namespace nuk::txt::utf8
