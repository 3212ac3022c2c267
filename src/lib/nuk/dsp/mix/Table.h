/*
 * Declares the call shapes of the mixing routines and a record that holds one pointer to each.
 * NUK_DSP_MIX_ENTRIES is the single list of entries. Table expands it into one null-initialised
 * field per entry, and Sse expands it again, keeping only the S entries as static members, so both
 * stay in step with the list. A table is set up by storing routines into its fields, and callers
 * only read it afterwards. Under the ramp rule, nbr_spl = 4, g_beg = 0 and g_end = 1 give frame
 * gains 0, 0.25, 0.5 and 0.75, so a next block that starts at 1 continues with no repeated step.
 */
#pragma once

// The record behind the mixing tables: one function pointer per entry, in
// the fixed entry order, with the call shapes of every family.
//
// Conventions for all entries: nbr_spl is a frame count of at least 1;
// "2i"/"4i" buffers interleave 2 or 4 floats per frame; strides and gaps are
// counted in floats. Ramps go from g_beg towards g_end without reaching it:
// frame i uses g_beg + i * (g_end - g_beg) / nbr_spl.

namespace nuk::dsp::mix
{

// Coefficients named source-to-destination: m12 feeds source 1 into
// destination 2. The member order is part of the contract.
struct Matrix
{
	// Weight from source 1 into destination 1. Under the naming rule, a 2x2 routine forms
	// destination 1 as src1 * m11 + src2 * m21 and destination 2 as src1 * m12 + src2 * m22. So
	// {1, 0, 0, 1} passes both channels through unchanged, and {0, 1, 1, 0} swaps them.
	float m11;
	// Weight from source 1 into destination 2. As the second member, it puts both source-1 weights
	// before the source-2 weights in brace initialisation, so {a, b, c, d} is grouped by source,
	// not by destination.
	float m12;
	// Weight from source 2 into destination 1. With m12 and m21 both 0 the channels stay apart,
	// and m11 and m22 then act as plain per-channel gains.
	float m21;
	// Weight from source 2 into destination 2. For example {1, 1, 1, -1} gives destination 1 =
	// src1 + src2 and destination 2 = src1 - src2.
	float m22;
};

// Function types (not pointers) so that implementations can be declared
// with them.
using FncScaleGain = void (float buf[], int nbr_spl, float gain) noexcept;
using FncScaleRamp = void (float buf[], int nbr_spl, float g_beg, float g_end) noexcept;
using FncScale2Gain = void (float buf1[], float buf2[], int nbr_spl, float gain) noexcept;
using FncScale2Ramp = void (float buf1[], float buf2[], int nbr_spl, float g_beg, float g_end) noexcept;

using Fnc11 = void (float dst[], const float src[], int nbr_spl) noexcept;
using Fnc11Gain = void (float dst[], const float src[], int nbr_spl, float gain) noexcept;
using Fnc11Ramp = void (float dst[], const float src[], int nbr_spl, float g_beg, float g_end) noexcept;
using Fnc12 = void (float dst1[], float dst2[], const float src[], int nbr_spl) noexcept;
using Fnc12Gain = void (float dst1[], float dst2[], const float src[], int nbr_spl, float gain) noexcept;
using Fnc12Ramp = void (float dst1[], float dst2[], const float src[], int nbr_spl, float g_beg, float g_end) noexcept;
using Fnc21 = void (float dst[], const float src1[], const float src2[], int nbr_spl) noexcept;
using Fnc21Gain = void (float dst[], const float src1[], const float src2[], int nbr_spl, float gain) noexcept;
using Fnc21Ramp = void (float dst[], const float src1[], const float src2[], int nbr_spl, float g_beg,
                        float g_end) noexcept;
using Fnc22 = void (float dst1[], float dst2[], const float src1[], const float src2[], int nbr_spl) noexcept;
using Fnc22Gain = void (float dst1[], float dst2[], const float src1[], const float src2[], int nbr_spl,
                        float gain) noexcept;
using Fnc22Ramp = void (float dst1[], float dst2[], const float src1[], const float src2[], int nbr_spl, float g_beg,
                        float g_end) noexcept;

using FncPan = void (float dst1[], float dst2[], const float src[], int nbr_spl, float g1, float g2) noexcept;
using FncPanRamp = void (float dst1[], float dst2[], const float src[], int nbr_spl, float g1_beg, float g2_beg,
                         float g1_end, float g2_end) noexcept;
using FncXfade = void (float dst[], const float src1[], const float src2[], int nbr_spl, float pos) noexcept;
using FncXfadeRamp = void (float dst[], const float src1[], const float src2[], int nbr_spl, float pos_beg,
                           float pos_end) noexcept;
using FncXfadeBuf = void (float dst[], const float src1[], const float src2[], const float pos_buf[],
                          int nbr_spl) noexcept;
using FncMatrix = void (float dst1[], float dst2[], const float src1[], const float src2[], int nbr_spl,
                        const Matrix &mat) noexcept;
using FncMatrixRamp = void (float dst1[], float dst2[], const float src1[], const float src2[], int nbr_spl,
                            const Matrix &mat_beg, const Matrix &mat_end) noexcept;

using Fnc44i = void (float dst[], const float src1[], const float src2[], const float src3[], const float src4[],
                     int nbr_spl) noexcept;
using FncStride = void (float dst[], const float src[], int nbr_spl, int stride) noexcept;
using Fnc4i4 = void (float dst1[], float dst2[], float dst3[], float dst4[], const float src[], int nbr_spl) noexcept;
using Fnc2d = void (float dst[], const float src[], int nbr_rows, int dst_stride, int src_stride, int row_len) noexcept;

using FncMultIp21 = void (float buf1[], float buf2[], const float src[], int nbr_spl) noexcept;
using FncMultIp22 = void (float buf1[], float buf2[], const float src1[], const float src2[], int nbr_spl) noexcept;
using FncClear = void (float buf[], int nbr_spl) noexcept;
using FncClearStrided = void (float buf[], int nbr_rows, int row_len, int gap) noexcept;
using FncFill = void (float buf[], int nbr_spl, float val) noexcept;
using FncFillRamp = void (float buf[], int nbr_spl, float val_beg, float val_end) noexcept;
using FncAddCst2 = void (float buf1[], float buf2[], int nbr_spl, float val) noexcept;
using FncLinop = void (float dst[], const float src[], int nbr_spl, float mul, float add) noexcept;
using FncLinopIp = void (float buf[], int nbr_spl, float mul, float add) noexcept;
using FncSumDiff = void (float buf1[], float buf2[], int nbr_spl) noexcept;
using FncSumSquare = void (float dst[], const float *const src_ptr_arr[], int nbr_spl, int nbr_chn,
                           float init) noexcept;
using FncSumSquareGain = void (float dst[], const float *const src_ptr_arr[], int nbr_spl, int nbr_chn, float init,
                               float gain) noexcept;

// Every entry in table order. S(name, type) marks an entry that has a SIMD
// routine, P(name, type) one that always keeps the plain routine.
#define NUK_DSP_MIX_ENTRIES(S, P)                                                                                      \
	S (scale_1_gain, FncScaleGain)                                                                                     \
	S (scale_1_ramp, FncScaleRamp)                                                                                     \
	S (scale_1_auto, FncScaleRamp)                                                                                     \
	S (scale_2_gain, FncScale2Gain)                                                                                    \
	S (scale_2_ramp, FncScale2Ramp)                                                                                    \
	S (scale_2_auto, FncScale2Ramp)                                                                                    \
	S (copy_1_1, Fnc11)                                                                                                \
	S (copy_1_1_gain, Fnc11Gain)                                                                                       \
	S (copy_1_1_ramp, Fnc11Ramp)                                                                                       \
	S (copy_1_1_auto, Fnc11Ramp)                                                                                       \
	S (copy_1_2, Fnc12)                                                                                                \
	S (copy_1_2_gain, Fnc12Gain)                                                                                       \
	S (copy_1_2_ramp, Fnc12Ramp)                                                                                       \
	S (copy_1_2_auto, Fnc12Ramp)                                                                                       \
	S (copy_2_1, Fnc21)                                                                                                \
	S (copy_2_1_gain, Fnc21Gain)                                                                                       \
	S (copy_2_1_ramp, Fnc21Ramp)                                                                                       \
	S (copy_2_1_auto, Fnc21Ramp)                                                                                       \
	S (copy_2_2, Fnc22)                                                                                                \
	S (copy_2_2_gain, Fnc22Gain)                                                                                       \
	S (copy_2_2_ramp, Fnc22Ramp)                                                                                       \
	S (copy_2_2_auto, Fnc22Ramp)                                                                                       \
	S (pan_1_2, FncPan)                                                                                                \
	S (pan_1_2_ramp, FncPanRamp)                                                                                       \
	S (pan_1_2_auto, FncPanRamp)                                                                                       \
	S (xfade_2_1, FncXfade)                                                                                            \
	S (xfade_2_1_ramp, FncXfadeRamp)                                                                                   \
	S (xfade_2_1_auto, FncXfadeRamp)                                                                                   \
	S (xfade_2_1_buf, FncXfadeBuf)                                                                                     \
	S (matrix_2_2, FncMatrix)                                                                                          \
	S (matrix_2_2_ramp, FncMatrixRamp)                                                                                 \
	S (matrix_2_2_auto, FncMatrixRamp)                                                                                 \
	S (copy_1_2i, Fnc11)                                                                                               \
	S (copy_1_2i_gain, Fnc11Gain)                                                                                      \
	S (copy_1_2i_ramp, Fnc11Ramp)                                                                                      \
	S (copy_1_2i_auto, Fnc11Ramp)                                                                                      \
	S (copy_2_2i, Fnc21)                                                                                               \
	S (copy_2_2i_gain, Fnc21Gain)                                                                                      \
	S (copy_2_2i_ramp, Fnc21Ramp)                                                                                      \
	S (copy_2_2i_auto, Fnc21Ramp)                                                                                      \
	S (copy_4_4i, Fnc44i)                                                                                              \
	S (copy_2_4i, Fnc21)                                                                                               \
	P (copy_1_1_dst_stride, FncStride)                                                                                 \
	S (copy_2i_1, Fnc11)                                                                                               \
	S (copy_2i_1_gain, Fnc11Gain)                                                                                      \
	S (copy_2i_1_ramp, Fnc11Ramp)                                                                                      \
	S (copy_2i_1_auto, Fnc11Ramp)                                                                                      \
	S (copy_2i_2, Fnc12)                                                                                               \
	S (copy_2i_2_gain, Fnc12Gain)                                                                                      \
	S (copy_2i_2_ramp, Fnc12Ramp)                                                                                      \
	S (copy_2i_2_auto, Fnc12Ramp)                                                                                      \
	S (copy_4i_1, Fnc11)                                                                                               \
	S (copy_4i_4, Fnc4i4)                                                                                              \
	S (copy_4i_2, Fnc12)                                                                                               \
	P (copy_1_1_src_stride, FncStride)                                                                                 \
	P (copy_2d, Fnc2d)                                                                                                 \
	S (mix_1_1, Fnc11)                                                                                                 \
	S (mix_1_1_gain, Fnc11Gain)                                                                                        \
	S (mix_1_1_ramp, Fnc11Ramp)                                                                                        \
	S (mix_1_1_auto, Fnc11Ramp)                                                                                        \
	S (mix_1_2, Fnc12)                                                                                                 \
	S (mix_1_2_gain, Fnc12Gain)                                                                                        \
	S (mix_1_2_ramp, Fnc12Ramp)                                                                                        \
	S (mix_1_2_auto, Fnc12Ramp)                                                                                        \
	S (mix_2_1, Fnc21)                                                                                                 \
	S (mix_2_1_gain, Fnc21Gain)                                                                                        \
	S (mix_2_1_ramp, Fnc21Ramp)                                                                                        \
	S (mix_2_1_auto, Fnc21Ramp)                                                                                        \
	S (mix_2_2, Fnc22)                                                                                                 \
	S (mix_2_2_gain, Fnc22Gain)                                                                                        \
	S (mix_2_2_ramp, Fnc22Ramp)                                                                                        \
	S (mix_2_2_auto, Fnc22Ramp)                                                                                        \
	S (mix_pan_1_2, FncPan)                                                                                            \
	S (mix_pan_1_2_ramp, FncPanRamp)                                                                                   \
	S (mix_pan_1_2_auto, FncPanRamp)                                                                                   \
	S (mix_matrix_2_2, FncMatrix)                                                                                      \
	S (mix_matrix_2_2_ramp, FncMatrixRamp)                                                                             \
	S (mix_matrix_2_2_auto, FncMatrixRamp)                                                                             \
	S (mix_1_2i, Fnc11)                                                                                                \
	S (mix_1_2i_gain, Fnc11Gain)                                                                                       \
	S (mix_1_2i_ramp, Fnc11Ramp)                                                                                       \
	S (mix_1_2i_auto, Fnc11Ramp)                                                                                       \
	S (mix_2_2i, Fnc21)                                                                                                \
	S (mix_2_2i_gain, Fnc21Gain)                                                                                       \
	S (mix_2_2i_ramp, Fnc21Ramp)                                                                                       \
	S (mix_2_2i_auto, Fnc21Ramp)                                                                                       \
	S (mix_2i_1, Fnc11)                                                                                                \
	S (mix_2i_1_gain, Fnc11Gain)                                                                                       \
	S (mix_2i_1_ramp, Fnc11Ramp)                                                                                       \
	S (mix_2i_1_auto, Fnc11Ramp)                                                                                       \
	S (mix_2i_2, Fnc12)                                                                                                \
	S (mix_2i_2_gain, Fnc12Gain)                                                                                       \
	S (mix_2i_2_ramp, Fnc12Ramp)                                                                                       \
	S (mix_2i_2_auto, Fnc12Ramp)                                                                                       \
	P (mix_1_1_src_stride, FncStride)                                                                                  \
	S (mult, Fnc21)                                                                                                    \
	S (mult_in_place, Fnc11)                                                                                           \
	S (mult_in_place_2_1, FncMultIp21)                                                                                 \
	S (mult_in_place_2_2, FncMultIp22)                                                                                 \
	S (clear, FncClear)                                                                                                \
	P (clear_strided, FncClearStrided)                                                                                 \
	S (fill, FncFill)                                                                                                  \
	S (fill_ramp, FncFillRamp)                                                                                         \
	S (fill_auto, FncFillRamp)                                                                                         \
	S (add_cst_1, FncFill)                                                                                             \
	S (add_cst_2, FncAddCst2)                                                                                          \
	S (linop, FncLinop)                                                                                                \
	S (linop_in_place, FncLinopIp)                                                                                     \
	S (sum_diff, FncSumDiff)                                                                                           \
	S (sum_square, FncSumSquare)                                                                                       \
	S (sum_square_gain, FncSumSquareGain)

// One record of pointers in entry order. Null until the owning table is set
// up; read-only afterwards.
struct Table
{
// Each type is a function type, so type * is a pointer to a routine of that shape. The default
// member initialiser makes a default-constructed Table all null, which is the state the struct
// comment describes before set-up. Both S and P entries use this macro, so plain-only entries get
// a field here even though Sse has no member for them.
#define NUK_DSP_MIX_TABLE_FIELD(name, type) type *name = nullptr;
	// The fields come out in list order, so the field order is the entry order. Adding an entry to
	// the list adds its field here automatically, and adds an Sse member when the entry is marked
	// S. Table_NBR_ENTRIES below still has to be changed by hand.
	NUK_DSP_MIX_ENTRIES (NUK_DSP_MIX_TABLE_FIELD, NUK_DSP_MIX_TABLE_FIELD)
#undef NUK_DSP_MIX_TABLE_FIELD
};

// Counts every line of NUK_DSP_MIX_ENTRIES: 106 S entries plus 5 P entries (copy_1_1_dst_stride,
// copy_1_1_src_stride, copy_2d, mix_1_1_src_stride and clear_strided). Nothing derives this number
// from the list, so it must follow each addition or removal.
constexpr int Table_NBR_ENTRIES = 111;
// Ties the hand-kept count to the generated fields. Adding an entry without updating the count
// changes sizeof (Table) by one pointer and fails the build; with 64-bit pointers, 112 fields give
// 896 bytes against the expected 888. Only the size is checked, so a reordered or renamed entry
// still passes.
static_assert (sizeof (Table) == Table_NBR_ENTRIES * sizeof (void (*) ()),
               "the table holds exactly one pointer per entry");

} // namespace nuk::dsp::mix
