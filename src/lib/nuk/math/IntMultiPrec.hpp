/*
 * Implements the limb integer's helpers (clearing, zero test, magnitude comparison and bit
 * access), each scanning the fixed NL limbs. Only clear() touches the sign.
 */
#pragma once

namespace nuk::math
{

template <int NL>
void IntMultiPrec<NL>::clear () noexcept
{
	for (auto &l : _limb_arr)
	{
		l = 0;
	}
	_neg_flag = false;
}

template <int NL>
bool IntMultiPrec<NL>::is_zero () const noexcept
{
	for (auto l : _limb_arr)
	{
		if (l != 0)
		{
			return false;
		}
	}
	return true;
}

template <int NL>
int IntMultiPrec<NL>::compare_mag (const IntMultiPrec &other) const noexcept
{
	// The most significant limb is scanned first, so the first differing limb decides.
	for (int i = NL - 1; i >= 0; --i)
	{
		if (_limb_arr[i] != other._limb_arr[i])
		{
			return (_limb_arr[i] < other._limb_arr[i]) ? -1 : 1;
		}
	}
	return 0;
}

template <int NL>
int IntMultiPrec<NL>::get_bit_len () const noexcept
{
	for (int i = NL - 1; i >= 0; --i)
	{
		std::uint32_t l = _limb_arr[i];
		if (l != 0)
		{
			int n = 0;
			while (l != 0)
			{
				++n;
				l >>= 1;
			}
			// For example, if limb 2 is the top nonzero limb and holds 5 (3 bits), the result is
			// 2·28 + 3 = 59.
			return i * LIMB_BITS + n;
		}
	}
	return 0;
}

template <int NL>
bool IntMultiPrec<NL>::get_bit (int pos) const noexcept
{
	if (pos < 0 || pos >= NL * LIMB_BITS)
	{
		return false;
	}
	return ((_limb_arr[pos / LIMB_BITS] >> (pos % LIMB_BITS)) & 1) != 0;
}

} // namespace nuk::math
