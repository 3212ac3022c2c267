/*
 * Scalar routines for the mixing entries, each a plain loop over nbr_spl frames of float with no
 * alignment needs; fill_table stores their addresses in a Table, which BasicMixing uses as is and
 * BasicMixingAlign copies before the SSE fill may overwrite entries. Names read
 * sources_destinations: copy overwrites the destination, mix adds into it, scale works in place,
 * and a trailing i marks interleaved frames of 2 or 4 floats. Each family comes as plain, _gain
 * (one constant), _ramp (linear gain across the block) and _auto, which takes the constant form
 * when start and end match and the ramp otherwise.
 */
#include "nuk/dsp/mix/Plain.h"

#include <cstddef>
#include <cstring>

namespace nuk::dsp::mix
{

namespace
{

// Per-frame increment of a ramp: frame i gets about g_beg + i * step (the gain is accumulated, so
// rounding builds up), and g_end itself belongs to the next block's first frame. Example: 0 to 1
// over 4 frames gives step 0.25 and gains 0, 0.25, 0.5, 0.75. With nbr_spl of 0 the quotient is
// not finite, but no loop then reads it.
inline float ramp_step (float g_beg, float g_end, int nbr_spl) noexcept
{
	return (g_end - g_beg) / float (nbr_spl);
}

// The pan and matrix families take the reciprocal once and multiply.
inline float ramp_step_inv (float g_beg, float g_end, float inv_n) noexcept
{
	// Multiplying by a reciprocal can differ from ramp_step's division in the last bit, so the two
	// ramp styles need not give identical gains for the same arguments.
	return (g_end - g_beg) * inv_n;
}

inline std::size_t bytes (int nbr_spl) noexcept
{
	// The product is taken in size_t so a large frame count does not overflow int; nbr_spl must
	// not be negative, as converted to size_t it would become a huge size.
	return std::size_t (nbr_spl) * sizeof (float);
}

} // namespace

/*** Scale ******************************************************************/

void Plain::scale_1_gain (float buf[], int nbr_spl, float gain) noexcept
{
	// Gain 0 zeroes through clear instead of multiplying, so inf or NaN in the buffer become +0
	// rather than NaN; gain 1 returns without touching memory.
	if (gain == 0)
	{
		clear (buf, nbr_spl);
	}
	else if (gain != 1)
	{
		for (int i = 0; i < nbr_spl; ++i)
		{
			buf[i] *= gain;
		}
	}
}

void Plain::scale_1_ramp (float buf[], int nbr_spl, float g_beg, float g_end) noexcept
{
	const float step = ramp_step (g_beg, g_end, nbr_spl);
	float g = g_beg;
	for (int i = 0; i < nbr_spl; ++i)
	{
		// The gain is applied before it is stepped, so the first frame gets exactly g_beg.
		buf[i] *= g;
		g += step;
	}
}

void Plain::scale_1_auto (float buf[], int nbr_spl, float g_beg, float g_end) noexcept
{
	// Exact float equality picks the constant path; start and end that differ by any amount,
	// however small, take the ramp.
	if (g_beg == g_end)
	{
		scale_1_gain (buf, nbr_spl, g_beg);
	}
	else
	{
		scale_1_ramp (buf, nbr_spl, g_beg, g_end);
	}
}

void Plain::scale_2_gain (float buf1[], float buf2[], int nbr_spl, float gain) noexcept
{
	if (gain == 0)
	{
		clear (buf1, nbr_spl);
		clear (buf2, nbr_spl);
	}
	else if (gain != 1)
	{
		for (int i = 0; i < nbr_spl; ++i)
		{
			buf1[i] *= gain;
			buf2[i] *= gain;
		}
	}
}

void Plain::scale_2_ramp (float buf1[], float buf2[], int nbr_spl, float g_beg, float g_end) noexcept
{
	const float step = ramp_step (g_beg, g_end, nbr_spl);
	float g = g_beg;
	for (int i = 0; i < nbr_spl; ++i)
	{
		buf1[i] *= g;
		buf2[i] *= g;
		g += step;
	}
}

void Plain::scale_2_auto (float buf1[], float buf2[], int nbr_spl, float g_beg, float g_end) noexcept
{
	if (g_beg == g_end)
	{
		scale_2_gain (buf1, buf2, nbr_spl, g_beg);
	}
	else
	{
		scale_2_ramp (buf1, buf2, nbr_spl, g_beg, g_end);
	}
}

/*** Copy 1 -> 1 ************************************************************/

void Plain::copy_1_1 (float dst[], const float src[], int nbr_spl) noexcept
{
	// memcpy requires that dst and src do not overlap.
	std::memcpy (dst, src, bytes (nbr_spl));
}

void Plain::copy_1_1_gain (float dst[], const float src[], int nbr_spl, float gain) noexcept
{
	// Unlike scale_1_gain, gain 1 still has work to do and becomes a straight copy, while gain 0
	// writes zeros without reading src.
	if (gain == 0)
	{
		clear (dst, nbr_spl);
	}
	else if (gain == 1)
	{
		copy_1_1 (dst, src, nbr_spl);
	}
	else
	{
		for (int i = 0; i < nbr_spl; ++i)
		{
			dst[i] = src[i] * gain;
		}
	}
}

void Plain::copy_1_1_ramp (float dst[], const float src[], int nbr_spl, float g_beg, float g_end) noexcept
{
	const float step = ramp_step (g_beg, g_end, nbr_spl);
	float g = g_beg;
	for (int i = 0; i < nbr_spl; ++i)
	{
		dst[i] = src[i] * g;
		g += step;
	}
}

void Plain::copy_1_1_auto (float dst[], const float src[], int nbr_spl, float g_beg, float g_end) noexcept
{
	if (g_beg == g_end)
	{
		copy_1_1_gain (dst, src, nbr_spl, g_beg);
	}
	else
	{
		copy_1_1_ramp (dst, src, nbr_spl, g_beg, g_end);
	}
}

/*** Copy 1 -> 2 ************************************************************/

void Plain::copy_1_2 (float dst1[], float dst2[], const float src[], int nbr_spl) noexcept
{
	// The same source goes to both destinations, one memcpy each, so neither destination may
	// overlap src.
	std::memcpy (dst1, src, bytes (nbr_spl));
	std::memcpy (dst2, src, bytes (nbr_spl));
}

void Plain::copy_1_2_gain (float dst1[], float dst2[], const float src[], int nbr_spl, float gain) noexcept
{
	if (gain == 0)
	{
		clear (dst1, nbr_spl);
		clear (dst2, nbr_spl);
	}
	else if (gain == 1)
	{
		copy_1_2 (dst1, dst2, src, nbr_spl);
	}
	else
	{
		for (int i = 0; i < nbr_spl; ++i)
		{
			// The product is computed once and stored to both outputs, so dst1 and dst2 get
			// bit-identical samples.
			const float v = src[i] * gain;
			dst1[i] = v;
			dst2[i] = v;
		}
	}
}

void Plain::copy_1_2_ramp (float dst1[], float dst2[], const float src[], int nbr_spl, float g_beg,
                           float g_end) noexcept
{
	const float step = ramp_step (g_beg, g_end, nbr_spl);
	float g = g_beg;
	for (int i = 0; i < nbr_spl; ++i)
	{
		const float v = src[i] * g;
		dst1[i] = v;
		dst2[i] = v;
		g += step;
	}
}

void Plain::copy_1_2_auto (float dst1[], float dst2[], const float src[], int nbr_spl, float g_beg,
                           float g_end) noexcept
{
	if (g_beg == g_end)
	{
		copy_1_2_gain (dst1, dst2, src, nbr_spl, g_beg);
	}
	else
	{
		copy_1_2_ramp (dst1, dst2, src, nbr_spl, g_beg, g_end);
	}
}

/*** Copy 2 -> 1 ************************************************************/

void Plain::copy_2_1 (float dst[], const float src1[], const float src2[], int nbr_spl) noexcept
{
	for (int i = 0; i < nbr_spl; ++i)
	{
		// Sums the two sources without scaling: two inputs of 1.0 give 2.0, so an average needs
		// gain 0.5 through the _gain form.
		dst[i] = src1[i] + src2[i];
	}
}

void Plain::copy_2_1_gain (float dst[], const float src1[], const float src2[], int nbr_spl, float gain) noexcept
{
	if (gain == 0)
	{
		clear (dst, nbr_spl);
	}
	else if (gain == 1)
	{
		copy_2_1 (dst, src1, src2, nbr_spl);
	}
	else
	{
		for (int i = 0; i < nbr_spl; ++i)
		{
			// The gain multiplies the sum, not each source: (0.2 + 0.4) * 0.5 = 0.3.
			dst[i] = (src1[i] + src2[i]) * gain;
		}
	}
}

void Plain::copy_2_1_ramp (float dst[], const float src1[], const float src2[], int nbr_spl, float g_beg,
                           float g_end) noexcept
{
	const float step = ramp_step (g_beg, g_end, nbr_spl);
	float g = g_beg;
	for (int i = 0; i < nbr_spl; ++i)
	{
		dst[i] = (src1[i] + src2[i]) * g;
		g += step;
	}
}

void Plain::copy_2_1_auto (float dst[], const float src1[], const float src2[], int nbr_spl, float g_beg,
                           float g_end) noexcept
{
	if (g_beg == g_end)
	{
		copy_2_1_gain (dst, src1, src2, nbr_spl, g_beg);
	}
	else
	{
		copy_2_1_ramp (dst, src1, src2, nbr_spl, g_beg, g_end);
	}
}

/*** Copy 2 -> 2 ************************************************************/

void Plain::copy_2_2 (float dst1[], float dst2[], const float src1[], const float src2[], int nbr_spl) noexcept
{
	// Each channel is copied on its own: dst1 takes src1 and dst2 takes src2, with no cross-feed.
	std::memcpy (dst1, src1, bytes (nbr_spl));
	std::memcpy (dst2, src2, bytes (nbr_spl));
}

void Plain::copy_2_2_gain (float dst1[], float dst2[], const float src1[], const float src2[], int nbr_spl,
                           float gain) noexcept
{
	if (gain == 0)
	{
		clear (dst1, nbr_spl);
		clear (dst2, nbr_spl);
	}
	else if (gain == 1)
	{
		copy_2_2 (dst1, dst2, src1, src2, nbr_spl);
	}
	else
	{
		for (int i = 0; i < nbr_spl; ++i)
		{
			// In this loop both sources are read into locals before either store, so with dst1
			// equal to src2 the original src2 value is still scaled into dst2.
			const float a = src1[i];
			const float b = src2[i];
			dst1[i] = a * gain;
			dst2[i] = b * gain;
		}
	}
}

void Plain::copy_2_2_ramp (float dst1[], float dst2[], const float src1[], const float src2[], int nbr_spl, float g_beg,
                           float g_end) noexcept
{
	const float step = ramp_step (g_beg, g_end, nbr_spl);
	float g = g_beg;
	for (int i = 0; i < nbr_spl; ++i)
	{
		const float a = src1[i];
		const float b = src2[i];
		dst1[i] = a * g;
		dst2[i] = b * g;
		g += step;
	}
}

void Plain::copy_2_2_auto (float dst1[], float dst2[], const float src1[], const float src2[], int nbr_spl, float g_beg,
                           float g_end) noexcept
{
	if (g_beg == g_end)
	{
		copy_2_2_gain (dst1, dst2, src1, src2, nbr_spl, g_beg);
	}
	else
	{
		copy_2_2_ramp (dst1, dst2, src1, src2, nbr_spl, g_beg, g_end);
	}
}

/*** Pan, crossfade, matrix *************************************************/

void Plain::pan_1_2 (float dst1[], float dst2[], const float src[], int nbr_spl, float g1, float g2) noexcept
{
	// One source to two outputs with separate gains: a source of 1.0 with g1 0.7 and g2 0.3 gives
	// 0.7 and 0.3; no pan law is applied, the caller picks both gains.
	for (int i = 0; i < nbr_spl; ++i)
	{
		const float s = src[i];
		dst1[i] = s * g1;
		dst2[i] = s * g2;
	}
}

void Plain::pan_1_2_ramp (float dst1[], float dst2[], const float src[], int nbr_spl, float g1_beg, float g2_beg,
                          float g1_end, float g2_end) noexcept
{
	// One division serves both gain steps; nbr_spl of 0 makes inv_n infinite, yet the loop then
	// runs no frame.
	const float inv_n = 1.0f / float (nbr_spl);
	const float step1 = ramp_step_inv (g1_beg, g1_end, inv_n);
	const float step2 = ramp_step_inv (g2_beg, g2_end, inv_n);
	float g1 = g1_beg;
	float g2 = g2_beg;
	for (int i = 0; i < nbr_spl; ++i)
	{
		const float s = src[i];
		dst1[i] = s * g1;
		dst2[i] = s * g2;
		g1 += step1;
		g2 += step2;
	}
}

void Plain::pan_1_2_auto (float dst1[], float dst2[], const float src[], int nbr_spl, float g1_beg, float g2_beg,
                          float g1_end, float g2_end) noexcept
{
	// Ramps when either gain changes; a change in only one still goes through the ramp, the fixed
	// gain with a step of 0.
	if (g1_beg != g1_end || g2_beg != g2_end)
	{
		pan_1_2_ramp (dst1, dst2, src, nbr_spl, g1_beg, g2_beg, g1_end, g2_end);
	}
	else
	{
		pan_1_2 (dst1, dst2, src, nbr_spl, g1_beg, g2_beg);
	}
}

void Plain::xfade_2_1 (float dst[], const float src1[], const float src2[], int nbr_spl, float pos) noexcept
{
	for (int i = 0; i < nbr_spl; ++i)
	{
		const float a = src1[i];
		const float b = src2[i];
		// pos 0 gives src1, pos 1 gives src2, values in between a linear blend: a 2, b 6 and pos
		// 0.25 give 3. A pos outside 0 to 1 extrapolates.
		dst[i] = a + (b - a) * pos;
	}
}

void Plain::xfade_2_1_ramp (float dst[], const float src1[], const float src2[], int nbr_spl, float pos_beg,
                            float pos_end) noexcept
{
	// The position ramps like a gain: from pos_beg across the block, with pos_end left for the
	// next block's first frame.
	const float step = ramp_step (pos_beg, pos_end, nbr_spl);
	float pos = pos_beg;
	for (int i = 0; i < nbr_spl; ++i)
	{
		const float a = src1[i];
		const float b = src2[i];
		dst[i] = a + (b - a) * pos;
		pos += step;
	}
}

void Plain::xfade_2_1_auto (float dst[], const float src1[], const float src2[], int nbr_spl, float pos_beg,
                            float pos_end) noexcept
{
	if (pos_beg == pos_end)
	{
		xfade_2_1 (dst, src1, src2, nbr_spl, pos_beg);
	}
	else
	{
		xfade_2_1_ramp (dst, src1, src2, nbr_spl, pos_beg, pos_end);
	}
}

void Plain::xfade_2_1_buf (float dst[], const float src1[], const float src2[], const float pos_buf[],
                           int nbr_spl) noexcept
{
	for (int i = 0; i < nbr_spl; ++i)
	{
		const float a = src1[i];
		const float b = src2[i];
		// pos_buf supplies one position per frame, in place of a constant or a linear ramp, and
		// must hold nbr_spl floats.
		dst[i] = a + (b - a) * pos_buf[i];
	}
}

void Plain::matrix_2_2 (float dst1[], float dst2[], const float src1[], const float src2[], int nbr_spl,
                        const Matrix &mat) noexcept
{
	// The local copy keeps the coefficients fixed for the whole loop even if a destination buffer
	// overlaps mat.
	const Matrix m = mat;
	for (int i = 0; i < nbr_spl; ++i)
	{
		const float a = src1[i];
		const float b = src2[i];
		// The first digit names the source and the second the destination: m21 is how much of src2
		// reaches dst1. Coefficients 1, 0, 0, 1 pass through; m12 = m21 = 1 with m11 = m22 = 0
		// swap the channels.
		dst1[i] = a * m.m11 + b * m.m21;
		dst2[i] = a * m.m12 + b * m.m22;
	}
}

void Plain::matrix_2_2_ramp (float dst1[], float dst2[], const float src1[], const float src2[], int nbr_spl,
                             const Matrix &mat_beg, const Matrix &mat_end) noexcept
{
	const float inv_n = 1.0f / float (nbr_spl);
	// Each of the four coefficients ramps on its own step, all from the one shared reciprocal.
	const Matrix step{ ramp_step_inv (mat_beg.m11, mat_end.m11, inv_n), ramp_step_inv (mat_beg.m12, mat_end.m12, inv_n),
		               ramp_step_inv (mat_beg.m21, mat_end.m21, inv_n),
		               ramp_step_inv (mat_beg.m22, mat_end.m22, inv_n) };
	Matrix m = mat_beg;
	for (int i = 0; i < nbr_spl; ++i)
	{
		const float a = src1[i];
		const float b = src2[i];
		dst1[i] = a * m.m11 + b * m.m21;
		dst2[i] = a * m.m12 + b * m.m22;
		m.m11 += step.m11;
		m.m12 += step.m12;
		m.m21 += step.m21;
		m.m22 += step.m22;
	}
}

void Plain::matrix_2_2_auto (float dst1[], float dst2[], const float src1[], const float src2[], int nbr_spl,
                             const Matrix &mat_beg, const Matrix &mat_end) noexcept
{
	// Any single coefficient that differs sends the whole block to the ramp path.
	if (mat_beg.m11 != mat_end.m11 || mat_beg.m12 != mat_end.m12 || mat_beg.m21 != mat_end.m21 ||
	    mat_beg.m22 != mat_end.m22)
	{
		matrix_2_2_ramp (dst1, dst2, src1, src2, nbr_spl, mat_beg, mat_end);
	}
	else
	{
		matrix_2_2 (dst1, dst2, src1, src2, nbr_spl, mat_beg);
	}
}

/*** Interleaving ***********************************************************/

void Plain::copy_1_2i (float dst[], const float src[], int nbr_spl) noexcept
{
	for (int i = 0; i < nbr_spl; ++i)
	{
		const float s = src[i];
		// Interleaved output holds 2 floats per frame, so dst needs 2 * nbr_spl floats; the mono
		// sample goes to both slots of frame i.
		dst[i * 2] = s;
		dst[i * 2 + 1] = s;
	}
}

void Plain::copy_1_2i_gain (float dst[], const float src[], int nbr_spl, float gain) noexcept
{
	// The interleaved gain forms have no 0 or 1 shortcut and always multiply, so NaN in src stays
	// NaN even with gain 0.
	for (int i = 0; i < nbr_spl; ++i)
	{
		const float v = src[i] * gain;
		dst[i * 2] = v;
		dst[i * 2 + 1] = v;
	}
}

void Plain::copy_1_2i_ramp (float dst[], const float src[], int nbr_spl, float g_beg, float g_end) noexcept
{
	const float step = ramp_step (g_beg, g_end, nbr_spl);
	float g = g_beg;
	for (int i = 0; i < nbr_spl; ++i)
	{
		const float v = src[i] * g;
		dst[i * 2] = v;
		dst[i * 2 + 1] = v;
		g += step;
	}
}

void Plain::copy_1_2i_auto (float dst[], const float src[], int nbr_spl, float g_beg, float g_end) noexcept
{
	if (g_beg == g_end)
	{
		copy_1_2i_gain (dst, src, nbr_spl, g_beg);
	}
	else
	{
		copy_1_2i_ramp (dst, src, nbr_spl, g_beg, g_end);
	}
}

void Plain::copy_2_2i (float dst[], const float src1[], const float src2[], int nbr_spl) noexcept
{
	for (int i = 0; i < nbr_spl; ++i)
	{
		const float a = src1[i];
		const float b = src2[i];
		// Frame i of dst is src1[i] then src2[i], at floats 2i and 2i + 1.
		dst[i * 2] = a;
		dst[i * 2 + 1] = b;
	}
}

void Plain::copy_2_2i_gain (float dst[], const float src1[], const float src2[], int nbr_spl, float gain) noexcept
{
	for (int i = 0; i < nbr_spl; ++i)
	{
		const float a = src1[i];
		const float b = src2[i];
		dst[i * 2] = a * gain;
		dst[i * 2 + 1] = b * gain;
	}
}

void Plain::copy_2_2i_ramp (float dst[], const float src1[], const float src2[], int nbr_spl, float g_beg,
                            float g_end) noexcept
{
	const float step = ramp_step (g_beg, g_end, nbr_spl);
	float g = g_beg;
	for (int i = 0; i < nbr_spl; ++i)
	{
		const float a = src1[i];
		const float b = src2[i];
		dst[i * 2] = a * g;
		dst[i * 2 + 1] = b * g;
		g += step;
	}
}

void Plain::copy_2_2i_auto (float dst[], const float src1[], const float src2[], int nbr_spl, float g_beg,
                            float g_end) noexcept
{
	if (g_beg == g_end)
	{
		copy_2_2i_gain (dst, src1, src2, nbr_spl, g_beg);
	}
	else
	{
		copy_2_2i_ramp (dst, src1, src2, nbr_spl, g_beg, g_end);
	}
}

void Plain::copy_4_4i (float dst[], const float src1[], const float src2[], const float src3[], const float src4[],
                       int nbr_spl) noexcept
{
	for (int i = 0; i < nbr_spl; ++i)
	{
		const float a = src1[i];
		const float b = src2[i];
		const float c = src3[i];
		const float d = src4[i];
		// Four channels into frames of 4 floats, so dst needs 4 * nbr_spl floats.
		dst[i * 4] = a;
		dst[i * 4 + 1] = b;
		dst[i * 4 + 2] = c;
		dst[i * 4 + 3] = d;
	}
}

void Plain::copy_2_4i (float dst[], const float src1[], const float src2[], int nbr_spl) noexcept
{
	for (int i = 0; i < nbr_spl; ++i)
	{
		const float a = src1[i];
		const float b = src2[i];
		// Only the first two slots of each 4-float frame are written; slots 2 and 3 keep what dst
		// already held.
		dst[i * 4] = a;
		dst[i * 4 + 1] = b;
	}
}

void Plain::copy_1_1_dst_stride (float dst[], const float src[], int nbr_spl, int stride) noexcept
{
	for (int i = 0; i < nbr_spl; ++i)
	{
		// The index is formed in ptrdiff_t so i * stride does not overflow int on long strided
		// buffers; stride counts floats, and 1 gives a plain copy.
		dst[std::ptrdiff_t (i) * stride] = src[i];
	}
}

/*** De-interleaving ********************************************************/

void Plain::copy_2i_1 (float dst[], const float src[], int nbr_spl) noexcept
{
	for (int i = 0; i < nbr_spl; ++i)
	{
		// Folds an interleaved pair into one sample by adding, with no halving: 0.5 and 0.5 give
		// 1.0.
		dst[i] = src[i * 2] + src[i * 2 + 1];
	}
}

void Plain::copy_2i_1_gain (float dst[], const float src[], int nbr_spl, float gain) noexcept
{
	for (int i = 0; i < nbr_spl; ++i)
	{
		dst[i] = (src[i * 2] + src[i * 2 + 1]) * gain;
	}
}

void Plain::copy_2i_1_ramp (float dst[], const float src[], int nbr_spl, float g_beg, float g_end) noexcept
{
	const float step = ramp_step (g_beg, g_end, nbr_spl);
	float g = g_beg;
	for (int i = 0; i < nbr_spl; ++i)
	{
		dst[i] = (src[i * 2] + src[i * 2 + 1]) * g;
		g += step;
	}
}

void Plain::copy_2i_1_auto (float dst[], const float src[], int nbr_spl, float g_beg, float g_end) noexcept
{
	if (g_beg == g_end)
	{
		copy_2i_1_gain (dst, src, nbr_spl, g_beg);
	}
	else
	{
		copy_2i_1_ramp (dst, src, nbr_spl, g_beg, g_end);
	}
}

void Plain::copy_2i_2 (float dst1[], float dst2[], const float src[], int nbr_spl) noexcept
{
	for (int i = 0; i < nbr_spl; ++i)
	{
		// Splits frame i: the even float goes to dst1, the odd one to dst2.
		const float a = src[i * 2];
		const float b = src[i * 2 + 1];
		dst1[i] = a;
		dst2[i] = b;
	}
}

void Plain::copy_2i_2_gain (float dst1[], float dst2[], const float src[], int nbr_spl, float gain) noexcept
{
	for (int i = 0; i < nbr_spl; ++i)
	{
		const float a = src[i * 2];
		const float b = src[i * 2 + 1];
		dst1[i] = a * gain;
		dst2[i] = b * gain;
	}
}

void Plain::copy_2i_2_ramp (float dst1[], float dst2[], const float src[], int nbr_spl, float g_beg,
                            float g_end) noexcept
{
	const float step = ramp_step (g_beg, g_end, nbr_spl);
	float g = g_beg;
	for (int i = 0; i < nbr_spl; ++i)
	{
		const float a = src[i * 2];
		const float b = src[i * 2 + 1];
		dst1[i] = a * g;
		dst2[i] = b * g;
		g += step;
	}
}

void Plain::copy_2i_2_auto (float dst1[], float dst2[], const float src[], int nbr_spl, float g_beg,
                            float g_end) noexcept
{
	if (g_beg == g_end)
	{
		copy_2i_2_gain (dst1, dst2, src, nbr_spl, g_beg);
	}
	else
	{
		copy_2i_2_ramp (dst1, dst2, src, nbr_spl, g_beg, g_end);
	}
}

void Plain::copy_4i_1 (float dst[], const float src[], int nbr_spl) noexcept
{
	for (int i = 0; i < nbr_spl; ++i)
	{
		// Adds all four slots of each frame: 0.25 in each gives 1.0.
		dst[i] = src[i * 4] + src[i * 4 + 1] + src[i * 4 + 2] + src[i * 4 + 3];
	}
}

void Plain::copy_4i_4 (float dst1[], float dst2[], float dst3[], float dst4[], const float src[], int nbr_spl) noexcept
{
	for (int i = 0; i < nbr_spl; ++i)
	{
		const float a = src[i * 4];
		const float b = src[i * 4 + 1];
		const float c = src[i * 4 + 2];
		const float d = src[i * 4 + 3];
		dst1[i] = a;
		dst2[i] = b;
		dst3[i] = c;
		dst4[i] = d;
	}
}

void Plain::copy_4i_2 (float dst1[], float dst2[], const float src[], int nbr_spl) noexcept
{
	for (int i = 0; i < nbr_spl; ++i)
	{
		// Keeps slots 0 and 1 of each 4-float frame and drops slots 2 and 3; src still spans 4 *
		// nbr_spl floats.
		const float a = src[i * 4];
		const float b = src[i * 4 + 1];
		dst1[i] = a;
		dst2[i] = b;
	}
}

void Plain::copy_1_1_src_stride (float dst[], const float src[], int nbr_spl, int stride) noexcept
{
	for (int i = 0; i < nbr_spl; ++i)
	{
		// Counterpart of copy_1_1_dst_stride: reads every stride-th float of src into consecutive
		// floats of dst.
		dst[i] = src[std::ptrdiff_t (i) * stride];
	}
}

void Plain::copy_2d (float dst[], const float src[], int nbr_rows, int dst_stride, int src_stride, int row_len) noexcept
{
	// A row_len of 0 or less copies nothing, and so does a nbr_rows of 0 or less, as the loop does
	// not run. Strides count floats, not bytes: row_len 4, src_stride 8 and dst_stride 4 pack the
	// rows together in dst.
	if (row_len <= 0)
	{
		return;
	}
	for (int r = 0; r < nbr_rows; ++r)
	{
		// Each row is one memcpy, so a row of dst must not overlap its row of src.
		std::memcpy (dst + std::ptrdiff_t (r) * dst_stride, src + std::ptrdiff_t (r) * src_stride, bytes (row_len));
	}
}

/*** Mix 1 -> 1, 1 -> 2, 2 -> 1, 2 -> 2 *************************************/

void Plain::mix_1_1 (float dst[], const float src[], int nbr_spl) noexcept
{
	for (int i = 0; i < nbr_spl; ++i)
	{
		// dst's earlier contents stay in the sum, so the first contribution to a fresh buffer is
		// written with a copy routine or after clear.
		dst[i] += src[i];
	}
}

void Plain::mix_1_1_gain (float dst[], const float src[], int nbr_spl, float gain) noexcept
{
	// For mixing, gain 0 means nothing to add, so dst is left exactly as it was; gain 1 adds
	// without multiplying.
	if (gain == 1)
	{
		mix_1_1 (dst, src, nbr_spl);
	}
	else if (gain != 0)
	{
		for (int i = 0; i < nbr_spl; ++i)
		{
			dst[i] += src[i] * gain;
		}
	}
}

void Plain::mix_1_1_ramp (float dst[], const float src[], int nbr_spl, float g_beg, float g_end) noexcept
{
	const float step = ramp_step (g_beg, g_end, nbr_spl);
	float g = g_beg;
	for (int i = 0; i < nbr_spl; ++i)
	{
		// Only the added signal is scaled by the ramp; the values already in dst keep their level.
		dst[i] += src[i] * g;
		g += step;
	}
}

void Plain::mix_1_1_auto (float dst[], const float src[], int nbr_spl, float g_beg, float g_end) noexcept
{
	if (g_beg == g_end)
	{
		mix_1_1_gain (dst, src, nbr_spl, g_beg);
	}
	else
	{
		mix_1_1_ramp (dst, src, nbr_spl, g_beg, g_end);
	}
}

void Plain::mix_1_2 (float dst1[], float dst2[], const float src[], int nbr_spl) noexcept
{
	for (int i = 0; i < nbr_spl; ++i)
	{
		const float s = src[i];
		dst1[i] += s;
		dst2[i] += s;
	}
}

void Plain::mix_1_2_gain (float dst1[], float dst2[], const float src[], int nbr_spl, float gain) noexcept
{
	if (gain == 1)
	{
		mix_1_2 (dst1, dst2, src, nbr_spl);
	}
	else if (gain != 0)
	{
		for (int i = 0; i < nbr_spl; ++i)
		{
			// One product feeds both destinations, read once per frame.
			const float v = src[i] * gain;
			dst1[i] += v;
			dst2[i] += v;
		}
	}
}

void Plain::mix_1_2_ramp (float dst1[], float dst2[], const float src[], int nbr_spl, float g_beg, float g_end) noexcept
{
	const float step = ramp_step (g_beg, g_end, nbr_spl);
	float g = g_beg;
	for (int i = 0; i < nbr_spl; ++i)
	{
		const float v = src[i] * g;
		dst1[i] += v;
		dst2[i] += v;
		g += step;
	}
}

void Plain::mix_1_2_auto (float dst1[], float dst2[], const float src[], int nbr_spl, float g_beg, float g_end) noexcept
{
	if (g_beg == g_end)
	{
		mix_1_2_gain (dst1, dst2, src, nbr_spl, g_beg);
	}
	else
	{
		mix_1_2_ramp (dst1, dst2, src, nbr_spl, g_beg, g_end);
	}
}

void Plain::mix_2_1 (float dst[], const float src1[], const float src2[], int nbr_spl) noexcept
{
	for (int i = 0; i < nbr_spl; ++i)
	{
		// Both sources are added into the single destination: dst 0.1 plus sources 0.2 and 0.3
		// gives 0.6.
		dst[i] += src1[i] + src2[i];
	}
}

void Plain::mix_2_1_gain (float dst[], const float src1[], const float src2[], int nbr_spl, float gain) noexcept
{
	if (gain == 1)
	{
		mix_2_1 (dst, src1, src2, nbr_spl);
	}
	else if (gain != 0)
	{
		for (int i = 0; i < nbr_spl; ++i)
		{
			dst[i] += (src1[i] + src2[i]) * gain;
		}
	}
}

void Plain::mix_2_1_ramp (float dst[], const float src1[], const float src2[], int nbr_spl, float g_beg,
                          float g_end) noexcept
{
	const float step = ramp_step (g_beg, g_end, nbr_spl);
	float g = g_beg;
	for (int i = 0; i < nbr_spl; ++i)
	{
		dst[i] += (src1[i] + src2[i]) * g;
		g += step;
	}
}

void Plain::mix_2_1_auto (float dst[], const float src1[], const float src2[], int nbr_spl, float g_beg,
                          float g_end) noexcept
{
	if (g_beg == g_end)
	{
		mix_2_1_gain (dst, src1, src2, nbr_spl, g_beg);
	}
	else
	{
		mix_2_1_ramp (dst, src1, src2, nbr_spl, g_beg, g_end);
	}
}

void Plain::mix_2_2 (float dst1[], float dst2[], const float src1[], const float src2[], int nbr_spl) noexcept
{
	for (int i = 0; i < nbr_spl; ++i)
	{
		const float a = src1[i];
		const float b = src2[i];
		dst1[i] += a;
		dst2[i] += b;
	}
}

void Plain::mix_2_2_gain (float dst1[], float dst2[], const float src1[], const float src2[], int nbr_spl,
                          float gain) noexcept
{
	if (gain == 1)
	{
		mix_2_2 (dst1, dst2, src1, src2, nbr_spl);
	}
	else if (gain != 0)
	{
		for (int i = 0; i < nbr_spl; ++i)
		{
			const float a = src1[i];
			const float b = src2[i];
			dst1[i] += a * gain;
			dst2[i] += b * gain;
		}
	}
}

void Plain::mix_2_2_ramp (float dst1[], float dst2[], const float src1[], const float src2[], int nbr_spl, float g_beg,
                          float g_end) noexcept
{
	const float step = ramp_step (g_beg, g_end, nbr_spl);
	float g = g_beg;
	for (int i = 0; i < nbr_spl; ++i)
	{
		const float a = src1[i];
		const float b = src2[i];
		dst1[i] += a * g;
		dst2[i] += b * g;
		g += step;
	}
}

void Plain::mix_2_2_auto (float dst1[], float dst2[], const float src1[], const float src2[], int nbr_spl, float g_beg,
                          float g_end) noexcept
{
	if (g_beg == g_end)
	{
		mix_2_2_gain (dst1, dst2, src1, src2, nbr_spl, g_beg);
	}
	else
	{
		mix_2_2_ramp (dst1, dst2, src1, src2, nbr_spl, g_beg, g_end);
	}
}

/*** Mix pan, mix matrix ****************************************************/

void Plain::mix_pan_1_2 (float dst1[], float dst2[], const float src[], int nbr_spl, float g1, float g2) noexcept
{
	for (int i = 0; i < nbr_spl; ++i)
	{
		const float s = src[i];
		// Same gains as pan_1_2, but the results are added on top of what dst1 and dst2 already
		// hold.
		dst1[i] += s * g1;
		dst2[i] += s * g2;
	}
}

void Plain::mix_pan_1_2_ramp (float dst1[], float dst2[], const float src[], int nbr_spl, float g1_beg, float g2_beg,
                              float g1_end, float g2_end) noexcept
{
	const float inv_n = 1.0f / float (nbr_spl);
	const float step1 = ramp_step_inv (g1_beg, g1_end, inv_n);
	const float step2 = ramp_step_inv (g2_beg, g2_end, inv_n);
	float g1 = g1_beg;
	float g2 = g2_beg;
	for (int i = 0; i < nbr_spl; ++i)
	{
		const float s = src[i];
		dst1[i] += s * g1;
		dst2[i] += s * g2;
		g1 += step1;
		g2 += step2;
	}
}

void Plain::mix_pan_1_2_auto (float dst1[], float dst2[], const float src[], int nbr_spl, float g1_beg, float g2_beg,
                              float g1_end, float g2_end) noexcept
{
	if (g1_beg != g1_end || g2_beg != g2_end)
	{
		mix_pan_1_2_ramp (dst1, dst2, src, nbr_spl, g1_beg, g2_beg, g1_end, g2_end);
	}
	else
	{
		mix_pan_1_2 (dst1, dst2, src, nbr_spl, g1_beg, g2_beg);
	}
}

void Plain::mix_matrix_2_2 (float dst1[], float dst2[], const float src1[], const float src2[], int nbr_spl,
                            const Matrix &mat) noexcept
{
	// As in matrix_2_2, a destination that overlaps mat cannot change the coefficients mid-loop.
	const Matrix m = mat;
	for (int i = 0; i < nbr_spl; ++i)
	{
		const float a = src1[i];
		const float b = src2[i];
		// Same coefficient layout as matrix_2_2, with each result added to its destination.
		dst1[i] += a * m.m11 + b * m.m21;
		dst2[i] += a * m.m12 + b * m.m22;
	}
}

void Plain::mix_matrix_2_2_ramp (float dst1[], float dst2[], const float src1[], const float src2[], int nbr_spl,
                                 const Matrix &mat_beg, const Matrix &mat_end) noexcept
{
	const float inv_n = 1.0f / float (nbr_spl);
	const Matrix step{ ramp_step_inv (mat_beg.m11, mat_end.m11, inv_n), ramp_step_inv (mat_beg.m12, mat_end.m12, inv_n),
		               ramp_step_inv (mat_beg.m21, mat_end.m21, inv_n),
		               ramp_step_inv (mat_beg.m22, mat_end.m22, inv_n) };
	Matrix m = mat_beg;
	for (int i = 0; i < nbr_spl; ++i)
	{
		const float a = src1[i];
		const float b = src2[i];
		dst1[i] += a * m.m11 + b * m.m21;
		dst2[i] += a * m.m12 + b * m.m22;
		m.m11 += step.m11;
		m.m12 += step.m12;
		m.m21 += step.m21;
		m.m22 += step.m22;
	}
}

void Plain::mix_matrix_2_2_auto (float dst1[], float dst2[], const float src1[], const float src2[], int nbr_spl,
                                 const Matrix &mat_beg, const Matrix &mat_end) noexcept
{
	if (mat_beg.m11 != mat_end.m11 || mat_beg.m12 != mat_end.m12 || mat_beg.m21 != mat_end.m21 ||
	    mat_beg.m22 != mat_end.m22)
	{
		mix_matrix_2_2_ramp (dst1, dst2, src1, src2, nbr_spl, mat_beg, mat_end);
	}
	else
	{
		mix_matrix_2_2 (dst1, dst2, src1, src2, nbr_spl, mat_beg);
	}
}

/*** Mix with interleaving **************************************************/

void Plain::mix_1_2i (float dst[], const float src[], int nbr_spl) noexcept
{
	for (int i = 0; i < nbr_spl; ++i)
	{
		const float s = src[i];
		// The mono sample is added to both slots of interleaved frame i.
		dst[i * 2] += s;
		dst[i * 2 + 1] += s;
	}
}

void Plain::mix_1_2i_gain (float dst[], const float src[], int nbr_spl, float gain) noexcept
{
	for (int i = 0; i < nbr_spl; ++i)
	{
		// Gain 0 still reads and multiplies every sample, so it adds 0, or NaN where src holds inf
		// or NaN.
		const float v = src[i] * gain;
		dst[i * 2] += v;
		dst[i * 2 + 1] += v;
	}
}

void Plain::mix_1_2i_ramp (float dst[], const float src[], int nbr_spl, float g_beg, float g_end) noexcept
{
	const float step = ramp_step (g_beg, g_end, nbr_spl);
	float g = g_beg;
	for (int i = 0; i < nbr_spl; ++i)
	{
		const float v = src[i] * g;
		dst[i * 2] += v;
		dst[i * 2 + 1] += v;
		g += step;
	}
}

void Plain::mix_1_2i_auto (float dst[], const float src[], int nbr_spl, float g_beg, float g_end) noexcept
{
	if (g_beg == g_end)
	{
		mix_1_2i_gain (dst, src, nbr_spl, g_beg);
	}
	else
	{
		mix_1_2i_ramp (dst, src, nbr_spl, g_beg, g_end);
	}
}

void Plain::mix_2_2i (float dst[], const float src1[], const float src2[], int nbr_spl) noexcept
{
	for (int i = 0; i < nbr_spl; ++i)
	{
		const float a = src1[i];
		const float b = src2[i];
		dst[i * 2] += a;
		dst[i * 2 + 1] += b;
	}
}

void Plain::mix_2_2i_gain (float dst[], const float src1[], const float src2[], int nbr_spl, float gain) noexcept
{
	for (int i = 0; i < nbr_spl; ++i)
	{
		const float a = src1[i];
		const float b = src2[i];
		dst[i * 2] += a * gain;
		dst[i * 2 + 1] += b * gain;
	}
}

void Plain::mix_2_2i_ramp (float dst[], const float src1[], const float src2[], int nbr_spl, float g_beg,
                           float g_end) noexcept
{
	const float step = ramp_step (g_beg, g_end, nbr_spl);
	float g = g_beg;
	for (int i = 0; i < nbr_spl; ++i)
	{
		const float a = src1[i];
		const float b = src2[i];
		dst[i * 2] += a * g;
		dst[i * 2 + 1] += b * g;
		g += step;
	}
}

void Plain::mix_2_2i_auto (float dst[], const float src1[], const float src2[], int nbr_spl, float g_beg,
                           float g_end) noexcept
{
	if (g_beg == g_end)
	{
		mix_2_2i_gain (dst, src1, src2, nbr_spl, g_beg);
	}
	else
	{
		mix_2_2i_ramp (dst, src1, src2, nbr_spl, g_beg, g_end);
	}
}

void Plain::mix_2i_1 (float dst[], const float src[], int nbr_spl) noexcept
{
	for (int i = 0; i < nbr_spl; ++i)
	{
		// The sum of the interleaved pair is added to dst: dst 1 with a pair of 0.25 and 0.5 gives
		// 1.75.
		dst[i] += src[i * 2] + src[i * 2 + 1];
	}
}

void Plain::mix_2i_1_gain (float dst[], const float src[], int nbr_spl, float gain) noexcept
{
	for (int i = 0; i < nbr_spl; ++i)
	{
		dst[i] += (src[i * 2] + src[i * 2 + 1]) * gain;
	}
}

void Plain::mix_2i_1_ramp (float dst[], const float src[], int nbr_spl, float g_beg, float g_end) noexcept
{
	const float step = ramp_step (g_beg, g_end, nbr_spl);
	float g = g_beg;
	for (int i = 0; i < nbr_spl; ++i)
	{
		dst[i] += (src[i * 2] + src[i * 2 + 1]) * g;
		g += step;
	}
}

void Plain::mix_2i_1_auto (float dst[], const float src[], int nbr_spl, float g_beg, float g_end) noexcept
{
	if (g_beg == g_end)
	{
		mix_2i_1_gain (dst, src, nbr_spl, g_beg);
	}
	else
	{
		mix_2i_1_ramp (dst, src, nbr_spl, g_beg, g_end);
	}
}

void Plain::mix_2i_2 (float dst1[], float dst2[], const float src[], int nbr_spl) noexcept
{
	for (int i = 0; i < nbr_spl; ++i)
	{
		const float a = src[i * 2];
		const float b = src[i * 2 + 1];
		dst1[i] += a;
		dst2[i] += b;
	}
}

void Plain::mix_2i_2_gain (float dst1[], float dst2[], const float src[], int nbr_spl, float gain) noexcept
{
	for (int i = 0; i < nbr_spl; ++i)
	{
		const float a = src[i * 2];
		const float b = src[i * 2 + 1];
		dst1[i] += a * gain;
		dst2[i] += b * gain;
	}
}

void Plain::mix_2i_2_ramp (float dst1[], float dst2[], const float src[], int nbr_spl, float g_beg,
                           float g_end) noexcept
{
	const float step = ramp_step (g_beg, g_end, nbr_spl);
	float g = g_beg;
	for (int i = 0; i < nbr_spl; ++i)
	{
		const float a = src[i * 2];
		const float b = src[i * 2 + 1];
		dst1[i] += a * g;
		dst2[i] += b * g;
		g += step;
	}
}

void Plain::mix_2i_2_auto (float dst1[], float dst2[], const float src[], int nbr_spl, float g_beg,
                           float g_end) noexcept
{
	if (g_beg == g_end)
	{
		mix_2i_2_gain (dst1, dst2, src, nbr_spl, g_beg);
	}
	else
	{
		mix_2i_2_ramp (dst1, dst2, src, nbr_spl, g_beg, g_end);
	}
}

void Plain::mix_1_1_src_stride (float dst[], const float src[], int nbr_spl, int stride) noexcept
{
	for (int i = 0; i < nbr_spl; ++i)
	{
		// Gathers every stride-th float of src and adds it to dst; stride 2 picks one channel of
		// an interleaved stereo buffer.
		dst[i] += src[std::ptrdiff_t (i) * stride];
	}
}

/*** Multiply ***************************************************************/

void Plain::mult (float dst[], const float src1[], const float src2[], int nbr_spl) noexcept
{
	for (int i = 0; i < nbr_spl; ++i)
	{
		// Product per frame; dst may be one of the sources, as each element is read before it is
		// written at the same index.
		dst[i] = src1[i] * src2[i];
	}
}

void Plain::mult_in_place (float buf[], const float src[], int nbr_spl) noexcept
{
	for (int i = 0; i < nbr_spl; ++i)
	{
		// buf is scaled frame by frame: a src of all 1 leaves it unchanged and all 0 silences it.
		buf[i] *= src[i];
	}
}

void Plain::mult_in_place_2_1 (float buf1[], float buf2[], const float src[], int nbr_spl) noexcept
{
	for (int i = 0; i < nbr_spl; ++i)
	{
		// One read of src per frame scales both buffers of the pair.
		const float s = src[i];
		buf1[i] *= s;
		buf2[i] *= s;
	}
}

void Plain::mult_in_place_2_2 (float buf1[], float buf2[], const float src1[], const float src2[], int nbr_spl) noexcept
{
	for (int i = 0; i < nbr_spl; ++i)
	{
		const float a = src1[i];
		const float b = src2[i];
		buf1[i] *= a;
		buf2[i] *= b;
	}
}

/*** Clear, fill, constants *************************************************/

void Plain::clear (float buf[], int nbr_spl) noexcept
{
	// Zero bytes make +0.0f in every float, since an IEEE 754 zero has all bits clear.
	std::memset (buf, 0, bytes (nbr_spl));
}

void Plain::clear_strided (float buf[], int nbr_rows, int row_len, int gap) noexcept
{
	// Nothing is cleared when there are no rows or the rows are empty.
	if (nbr_rows <= 0 || row_len <= 0)
	{
		return;
	}
	if (gap == 0)
	{
		// With no gap the rows are contiguous, so one memset of nbr_rows * row_len floats clears
		// them all; the count is built in size_t.
		std::memset (buf, 0, std::size_t (nbr_rows) * bytes (row_len));
	}
	else
	{
		// Rows start row_len + gap floats apart: row_len 4 and gap 2 clear floats 0 to 3, 6 to 9
		// and 12 to 15 and leave the gaps untouched.
		const std::ptrdiff_t stride = std::ptrdiff_t (row_len) + gap;
		for (int r = 0; r < nbr_rows; ++r)
		{
			std::memset (buf + r * stride, 0, bytes (row_len));
		}
	}
}

void Plain::fill (float buf[], int nbr_spl, float val) noexcept
{
	for (int i = 0; i < nbr_spl; ++i)
	{
		buf[i] = val;
	}
}

void Plain::fill_ramp (float buf[], int nbr_spl, float val_beg, float val_end) noexcept
{
	// val_end itself is not written: 0 to 1 over 4 frames fills 0, 0.25, 0.5, 0.75, so a following
	// block that starts at val_end repeats no value.
	const float step = ramp_step (val_beg, val_end, nbr_spl);
	float v = val_beg;
	for (int i = 0; i < nbr_spl; ++i)
	{
		buf[i] = v;
		v += step;
	}
}

void Plain::fill_auto (float buf[], int nbr_spl, float val_beg, float val_end) noexcept
{
	if (val_beg == val_end)
	{
		fill (buf, nbr_spl, val_beg);
	}
	else
	{
		fill_ramp (buf, nbr_spl, val_beg, val_end);
	}
}

void Plain::add_cst_1 (float buf[], int nbr_spl, float val) noexcept
{
	for (int i = 0; i < nbr_spl; ++i)
	{
		buf[i] += val;
	}
}

void Plain::add_cst_2 (float buf1[], float buf2[], int nbr_spl, float val) noexcept
{
	for (int i = 0; i < nbr_spl; ++i)
	{
		buf1[i] += val;
		buf2[i] += val;
	}
}

/*** Linear maps, sums ******************************************************/

void Plain::linop (float dst[], const float src[], int nbr_spl, float mul, float add) noexcept
{
	for (int i = 0; i < nbr_spl; ++i)
	{
		// Affine map src * mul + add: mul 0.5 and add 0.5 take -1..1 to 0..1.
		dst[i] = src[i] * mul + add;
	}
}

void Plain::linop_in_place (float buf[], int nbr_spl, float mul, float add) noexcept
{
	for (int i = 0; i < nbr_spl; ++i)
	{
		buf[i] = buf[i] * mul + add;
	}
}

void Plain::sum_diff (float buf1[], float buf2[], int nbr_spl) noexcept
{
	for (int i = 0; i < nbr_spl; ++i)
	{
		// Both values are read before either is written, since each output needs the original a
		// and b. Applying it twice gives 2a and 2b, so getting the original pair back takes a
		// further scale by 0.5.
		const float a = buf1[i];
		const float b = buf2[i];
		buf1[i] = a + b;
		buf2[i] = a - b;
	}
}

void Plain::sum_square (float dst[], const float *const src_ptr_arr[], int nbr_spl, int nbr_chn, float init) noexcept
{
	for (int i = 0; i < nbr_spl; ++i)
	{
		// Per frame, init plus the square of each channel's sample: channels 0.6 and 0.8 with init
		// 0 give 1.0; a nbr_chn of 0 fills dst with init.
		float sum = init;
		for (int c = 0; c < nbr_chn; ++c)
		{
			// src_ptr_arr holds nbr_chn channel pointers, each to at least nbr_spl floats.
			const float x = src_ptr_arr[c][i];
			sum += x * x;
		}
		dst[i] = sum;
	}
}

void Plain::sum_square_gain (float dst[], const float *const src_ptr_arr[], int nbr_spl, int nbr_chn, float init,
                             float gain) noexcept
{
	for (int i = 0; i < nbr_spl; ++i)
	{
		float sum = init;
		for (int c = 0; c < nbr_chn; ++c)
		{
			const float x = src_ptr_arr[c][i];
			sum += x * x;
		}
		// The gain scales init along with the squares: init 1, squares summing to 3 and gain 0.5
		// give 2.
		dst[i] = sum * gain;
	}
}

/*** Table ******************************************************************/

void Plain::fill_table (Table &table) noexcept
{
// The entry list expands into table.name = &Plain::name, with the same store for both macro
// arguments, so each listed entry gets its plain routine; a listed name with no matching Plain
// member stops the build.
#define NUK_DSP_MIX_PLAIN_STORE(name, type) table.name = &Plain::name;
	NUK_DSP_MIX_ENTRIES (NUK_DSP_MIX_PLAIN_STORE, NUK_DSP_MIX_PLAIN_STORE)
#undef NUK_DSP_MIX_PLAIN_STORE
}

} // namespace nuk::dsp::mix
