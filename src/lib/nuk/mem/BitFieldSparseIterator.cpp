/*
 * Steps the walk by searching from just past the current element, so clearing that element does
 * not disturb it. Any negative result from find_next is folded into -1.
 */
#include "nuk/mem/BitFieldSparseIterator.h"
#include "nuk/mem/BitFieldSparse.h"

#include <cassert>

namespace nuk::mem
{

BitFieldSparseIterator::BitFieldSparseIterator (const BitFieldSparse &bf) noexcept
: _bf_ptr (&bf)
{
	// Nothing
}

void BitFieldSparseIterator::start () noexcept
{
	find_from (0);
}

bool BitFieldSparseIterator::is_rem_elt () const noexcept
{
	return _pos >= 0;
}

void BitFieldSparseIterator::iterate () noexcept
{
	assert (is_rem_elt ());

	find_from (_pos + 1);
}

int BitFieldSparseIterator::get_bit_index () const noexcept
{
	assert (is_rem_elt ());

	return _pos;
}

void BitFieldSparseIterator::find_from (int pos) noexcept
{
	const int nbr_elt = _bf_ptr->get_nbr_elt ();
	// A position at n or beyond ends the walk without a search.
	_pos = (pos < nbr_elt) ? _bf_ptr->find_next (pos, nbr_elt) : -1;
	if (_pos < 0)
	{
		_pos = -1;
	}
}

} // namespace nuk::mem
