#pragma once

namespace nuk::mem
{

class BitFieldSparse;

// Walks the set elements of a BitFieldSparse in increasing order:
//
//	for (it.start (); it.is_rem_elt (); it.iterate ())
//	{
//		visit (it.get_bit_index ());
//	}
//
// The visit may clear the current element; the walk goes on from the next
// one. The field must outlive the iterator and keep its size during a walk.
// Nothing here allocates.
class BitFieldSparseIterator
{
public:
	explicit BitFieldSparseIterator (const BitFieldSparse &bf) noexcept;
	virtual ~BitFieldSparseIterator () = default;

	void start () noexcept;
	bool is_rem_elt () const noexcept;
	void iterate () noexcept;
	int get_bit_index () const noexcept;

private:
	void find_from (int pos) noexcept;

	const BitFieldSparse *_bf_ptr;
	int _pos = -1; // current element, -1 when the walk is over
};

} // namespace nuk::mem
