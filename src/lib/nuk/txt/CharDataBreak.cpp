#include "nuk/txt/CharData.h"

#include <cassert>

namespace nuk::txt
{

namespace
{

// Line breaking: pair table of the classes OP to JT, before (row) and
// after (column) the position, as the line breaking algorithm of
// Unicode 5.1 gives them.
constexpr LineBreakAction DI = LineBreakAction_DIRECT;
constexpr LineBreakAction IN = LineBreakAction_INDIRECT;
constexpr LineBreakAction CI = LineBreakAction_COMBINING_INDIRECT;
constexpr LineBreakAction CP = LineBreakAction_COMBINING_PROHIBITED;
constexpr LineBreakAction PR = LineBreakAction_PROHIBITED;

constexpr LineBreakAction line_pair_table[LineBreakProp_NBR_ELT_TABLE][LineBreakProp_NBR_ELT_TABLE] = {
	//   OP   CL   QU   GL   NS   EX   SY   IS   PR   PO   NU   AL   ID   IN   HY   BA   BB   B2   ZW   CM   WJ   H2 H3
	//   JL   JV   JT
	{ PR, PR, PR, PR, PR, PR, PR, PR, PR, PR, PR, PR, PR, PR, PR, PR, PR, PR, PR, CP, PR, PR, PR, PR, PR, PR }, // OP
	{ DI, PR, IN, IN, PR, PR, PR, PR, IN, IN, DI, DI, DI, DI, IN, IN, DI, DI, PR, CI, PR, DI, DI, DI, DI, DI }, // CL
	{ PR, PR, IN, IN, IN, PR, PR, PR, IN, IN, IN, IN, IN, IN, IN, IN, IN, IN, PR, CI, PR, IN, IN, IN, IN, IN }, // QU
	{ IN, PR, IN, IN, IN, PR, PR, PR, IN, IN, IN, IN, IN, IN, IN, IN, IN, IN, PR, CI, PR, IN, IN, IN, IN, IN }, // GL
	{ DI, PR, IN, IN, IN, PR, PR, PR, DI, DI, DI, DI, DI, DI, IN, IN, DI, DI, PR, CI, PR, DI, DI, DI, DI, DI }, // NS
	{ DI, PR, IN, IN, IN, PR, PR, PR, DI, DI, DI, DI, DI, DI, IN, IN, DI, DI, PR, CI, PR, DI, DI, DI, DI, DI }, // EX
	{ DI, PR, IN, IN, IN, PR, PR, PR, DI, DI, IN, DI, DI, DI, IN, IN, DI, DI, PR, CI, PR, DI, DI, DI, DI, DI }, // SY
	{ DI, PR, IN, IN, IN, PR, PR, PR, DI, DI, IN, IN, DI, DI, IN, IN, DI, DI, PR, CI, PR, DI, DI, DI, DI, DI }, // IS
	{ IN, PR, IN, IN, IN, PR, PR, PR, DI, DI, IN, IN, IN, DI, IN, IN, DI, DI, PR, CI, PR, IN, IN, IN, IN, IN }, // PR
	{ IN, PR, IN, IN, IN, PR, PR, PR, DI, DI, IN, IN, DI, DI, IN, IN, DI, DI, PR, CI, PR, DI, DI, DI, DI, DI }, // PO
	{ DI, PR, IN, IN, IN, PR, PR, PR, IN, IN, IN, IN, DI, IN, IN, IN, DI, DI, PR, CI, PR, DI, DI, DI, DI, DI }, // NU
	{ DI, PR, IN, IN, IN, PR, PR, PR, DI, DI, IN, IN, DI, IN, IN, IN, DI, DI, PR, CI, PR, DI, DI, DI, DI, DI }, // AL
	{ DI, PR, IN, IN, IN, PR, PR, PR, DI, IN, DI, DI, DI, IN, IN, IN, DI, DI, PR, CI, PR, DI, DI, DI, DI, DI }, // ID
	{ DI, PR, IN, IN, IN, PR, PR, PR, DI, DI, DI, DI, DI, IN, IN, IN, DI, DI, PR, CI, PR, DI, DI, DI, DI, DI }, // IN
	{ DI, PR, IN, DI, IN, PR, PR, PR, DI, DI, IN, DI, DI, DI, IN, IN, DI, DI, PR, CI, PR, DI, DI, DI, DI, DI }, // HY
	{ DI, PR, IN, DI, IN, PR, PR, PR, DI, DI, DI, DI, DI, DI, IN, IN, DI, DI, PR, CI, PR, DI, DI, DI, DI, DI }, // BA
	{ IN, PR, IN, IN, IN, PR, PR, PR, IN, IN, IN, IN, IN, IN, IN, IN, IN, IN, PR, CI, PR, IN, IN, IN, IN, IN }, // BB
	{ DI, PR, IN, IN, IN, PR, PR, PR, DI, DI, DI, DI, DI, DI, IN, IN, DI, PR, PR, CI, PR, DI, DI, DI, DI, DI }, // B2
	{ DI, DI, DI, DI, DI, DI, DI, DI, DI, DI, DI, DI, DI, DI, DI, DI, DI, DI, PR, DI, DI, DI, DI, DI, DI, DI }, // ZW
	{ DI, PR, IN, IN, IN, PR, PR, PR, DI, DI, IN, IN, DI, IN, IN, IN, DI, DI, PR, CI, PR, DI, DI, DI, DI, DI }, // CM
	{ IN, PR, IN, IN, IN, PR, PR, PR, IN, IN, IN, IN, IN, IN, IN, IN, IN, IN, PR, CI, PR, IN, IN, IN, IN, IN }, // WJ
	{ DI, PR, IN, IN, IN, PR, PR, PR, DI, IN, DI, DI, DI, IN, IN, IN, DI, DI, PR, CI, PR, DI, DI, DI, IN, IN }, // H2
	{ DI, PR, IN, IN, IN, PR, PR, PR, DI, IN, DI, DI, DI, IN, IN, IN, DI, DI, PR, CI, PR, DI, DI, DI, DI, IN }, // H3
	{ DI, PR, IN, IN, IN, PR, PR, PR, DI, IN, DI, DI, DI, IN, IN, IN, DI, DI, PR, CI, PR, IN, IN, IN, IN, DI }, // JL
	{ DI, PR, IN, IN, IN, PR, PR, PR, DI, IN, DI, DI, DI, IN, IN, IN, DI, DI, PR, CI, PR, DI, DI, DI, IN, IN }, // JV
	{ DI, PR, IN, IN, IN, PR, PR, PR, DI, IN, DI, DI, DI, IN, IN, IN, DI, DI, PR, CI, PR, DI, DI, DI, DI, IN }, // JT
};

// Classes the pair table does not know
LineBreakProp resolve_line_class (LineBreakProp cls) noexcept
{
	switch (cls)
	{
	case LineBreakProp_AI:
	case LineBreakProp_SA:
	case LineBreakProp_SG:
	case LineBreakProp_XX:
		return LineBreakProp_AL;
	case LineBreakProp_PS:
		return LineBreakProp_BK;
	default:
		return cls;
	}
}

// Class that starts a line: a leading space behaves as if it followed a
// word joiner.
LineBreakProp resolve_line_start_class (LineBreakProp cls) noexcept
{
	cls = resolve_line_class (cls);
	switch (cls)
	{
	case LineBreakProp_LF:
	case LineBreakProp_NL:
		return LineBreakProp_BK;
	case LineBreakProp_SP:
		return LineBreakProp_WJ;
	default:
		return cls;
	}
}

// Contingent breaks (CB) break on both sides unless an earlier rule holds.
LineBreakAction get_line_action_cb (LineBreakProp before, LineBreakProp after) noexcept
{
	if (after == LineBreakProp_CB)
	{
		switch (before)
		{
		case LineBreakProp_OP:
			return PR;
		case LineBreakProp_WJ:
		case LineBreakProp_GL:
		case LineBreakProp_QU:
			return IN;
		default:
			return DI;
		}
	}

	switch (after)
	{
	case LineBreakProp_ZW:
	case LineBreakProp_WJ:
	case LineBreakProp_CL:
	case LineBreakProp_EX:
	case LineBreakProp_IS:
	case LineBreakProp_SY:
		return PR;
	case LineBreakProp_GL:
	case LineBreakProp_QU:
		return IN;
	case LineBreakProp_CM:
		return CI;
	default:
		return DI;
	}
}

// Grapheme clusters: true where the pair breaks.
constexpr bool B = true;
constexpr bool N = false;

constexpr bool grapheme_pair_table[GraphemeBreakProp_NBR_ELT][GraphemeBreakProp_NBR_ELT] = {
	// Oth CR LF Con Ext Pre Spa L V T LV LVT
	{ B, B, B, B, N, B, N, B, B, B, B, B }, // Other
	{ B, B, N, B, B, B, B, B, B, B, B, B }, // CR
	{ B, B, B, B, B, B, B, B, B, B, B, B }, // LF
	{ B, B, B, B, B, B, B, B, B, B, B, B }, // Control
	{ B, B, B, B, N, B, N, B, B, B, B, B }, // Extend
	{ N, B, B, B, N, N, N, N, N, N, N, N }, // Prepend
	{ B, B, B, B, N, B, N, B, B, B, B, B }, // SpacingMark
	{ B, B, B, B, N, B, N, N, N, B, N, N }, // L
	{ B, B, B, B, N, B, N, B, N, N, B, B }, // V
	{ B, B, B, B, N, B, N, B, B, N, B, B }, // T
	{ B, B, B, B, N, B, N, B, N, N, B, B }, // LV
	{ B, B, B, B, N, B, N, B, B, N, B, B }, // LVT
};

// Word boundaries
bool is_word_ignored (WordBreakProp cls) noexcept
{
	return cls == WordBreakProp_EXTEND || cls == WordBreakProp_FORMAT;
}

bool is_word_newline (WordBreakProp cls) noexcept
{
	return cls == WordBreakProp_CR || cls == WordBreakProp_LF || cls == WordBreakProp_NEWLINE;
}

bool is_word_mid_letter (WordBreakProp cls) noexcept
{
	return cls == WordBreakProp_MIDLETTER || cls == WordBreakProp_MIDNUMLET;
}

bool is_word_mid_num (WordBreakProp cls) noexcept
{
	return cls == WordBreakProp_MIDNUM || cls == WordBreakProp_MIDNUMLET;
}

// Extend and Format attach to the character before them, unless it starts
// the text or is a line end. Returns the index of the character whose class
// stands for pos, or pos itself.
int skip_word_ignored_back (const WordBreakProp cls_arr[], int pos) noexcept
{
	int cur = pos;
	while (cur > 0 && is_word_ignored (cls_arr[cur]) && ! is_word_newline (cls_arr[cur - 1]))
	{
		--cur;
	}
	return cur;
}

// Index of the next character that is not Extend nor Format, or nbr.
int skip_word_ignored_fwd (const WordBreakProp cls_arr[], int pos, int nbr) noexcept
{
	while (pos < nbr && is_word_ignored (cls_arr[pos]))
	{
		++pos;
	}
	return pos;
}

bool is_word_break (const WordBreakProp cls_arr[], int pos, int nbr) noexcept
{
	const WordBreakProp b_raw = cls_arr[pos];
	const WordBreakProp a = cls_arr[pos + 1];
	if (b_raw == WordBreakProp_CR && a == WordBreakProp_LF)
	{
		return false;
	}
	if (is_word_newline (b_raw) || is_word_newline (a))
	{
		return true;
	}
	if (is_word_ignored (a))
	{
		return false;
	}

	const int b_pos = skip_word_ignored_back (cls_arr, pos);
	const WordBreakProp b = cls_arr[b_pos];

	const int c_pos = skip_word_ignored_fwd (cls_arr, pos + 2, nbr);
	const WordBreakProp c = (c_pos < nbr) ? cls_arr[c_pos] : WordBreakProp_OTHER;

	WordBreakProp p = WordBreakProp_OTHER;
	if (b_pos > 0 && ! is_word_newline (cls_arr[b_pos - 1]))
	{
		p = cls_arr[skip_word_ignored_back (cls_arr, b_pos - 1)];
	}

	const bool letter_b = (b == WordBreakProp_ALETTER);
	const bool letter_a = (a == WordBreakProp_ALETTER);
	const bool num_b = (b == WordBreakProp_NUMERIC);
	const bool num_a = (a == WordBreakProp_NUMERIC);

	if (letter_b && letter_a)
	{
		return false;
	}
	if (letter_b && is_word_mid_letter (a) && c == WordBreakProp_ALETTER)
	{
		return false;
	}
	if (p == WordBreakProp_ALETTER && is_word_mid_letter (b) && letter_a)
	{
		return false;
	}
	if ((num_b || letter_b) && (num_a || letter_a))
	{
		return false;
	}
	if (p == WordBreakProp_NUMERIC && is_word_mid_num (b) && num_a)
	{
		return false;
	}
	if (num_b && is_word_mid_num (a) && c == WordBreakProp_NUMERIC)
	{
		return false;
	}
	if (b == WordBreakProp_KATAKANA && a == WordBreakProp_KATAKANA)
	{
		return false;
	}
	if (a == WordBreakProp_EXTENDNUMLET &&
	    (letter_b || num_b || b == WordBreakProp_KATAKANA || b == WordBreakProp_EXTENDNUMLET))
	{
		return false;
	}
	if (b == WordBreakProp_EXTENDNUMLET && (letter_a || num_a || a == WordBreakProp_KATAKANA))
	{
		return false;
	}

	return true;
}

} // namespace

void CharData::find_line_breaks (LineBreakAction act_arr[], const LineBreakProp cls_arr[], int nbr) noexcept
{
	assert (nbr == 0 || (act_arr != nullptr && cls_arr != nullptr));
	if (nbr <= 0)
	{
		return;
	}

	// cls is the class the next pair is looked up with: the last character
	// that was not a space nor an attached combining mark.
	LineBreakProp cls = resolve_line_start_class (cls_arr[0]);
	for (int pos = 1; pos < nbr; ++pos)
	{
		LineBreakAction &act = act_arr[pos - 1];
		const LineBreakProp cur = resolve_line_class (cls_arr[pos]);

		if (cls == LineBreakProp_BK || (cls == LineBreakProp_CR && cur != LineBreakProp_LF))
		{
			act = LineBreakAction_EXPLICIT;
			cls = resolve_line_start_class (cur);
			continue;
		}

		switch (cur)
		{
		case LineBreakProp_SP:
			act = PR;
			continue;
		case LineBreakProp_BK:
		case LineBreakProp_NL:
		case LineBreakProp_LF:
			act = PR;
			cls = LineBreakProp_BK;
			continue;
		case LineBreakProp_CR:
			act = PR;
			cls = LineBreakProp_CR;
			continue;
		default:
			break;
		}

		const bool after_space_flag = (resolve_line_class (cls_arr[pos - 1]) == LineBreakProp_SP);
		LineBreakAction pair = LineBreakAction_DIRECT;
		if (cls == LineBreakProp_CB || cur == LineBreakProp_CB)
		{
			pair = get_line_action_cb (cls, cur);
		}
		else if (cls == LineBreakProp_ZW && after_space_flag)
		{
			// Only the break right after the zero-width space is forced;
			// after spaces the rules that forbid a break before the
			// character still hold.
			pair = line_pair_table[LineBreakProp_AL][cur];
		}
		else
		{
			assert (cls < LineBreakProp_NBR_ELT_TABLE);
			assert (cur < LineBreakProp_NBR_ELT_TABLE);
			pair = line_pair_table[cls][cur];
		}
		switch (pair)
		{
		case LineBreakAction_INDIRECT:
			act = after_space_flag ? LineBreakAction_INDIRECT : PR;
			break;
		case LineBreakAction_COMBINING_INDIRECT:
			act = after_space_flag ? LineBreakAction_COMBINING_INDIRECT : PR;
			break;
		default:
			act = pair;
			break;
		}
		// A combining mark attaches to the character before it and takes
		// its class; after a space it stands alone.
		if ((pair == CI || pair == CP) && ! after_space_flag)
		{
			continue;
		}
		cls = cur;
	}
	act_arr[nbr - 1] = LineBreakAction_EXPLICIT;
}

bool CharData::is_line_break_opportunity (LineBreakAction act) noexcept
{
	return act != LineBreakAction_PROHIBITED && act != LineBreakAction_COMBINING_PROHIBITED;
}

bool CharData::is_grapheme_break (GraphemeBreakProp prev, GraphemeBreakProp next) noexcept
{
	assert (prev < GraphemeBreakProp_NBR_ELT);
	assert (next < GraphemeBreakProp_NBR_ELT);

	return grapheme_pair_table[prev][next];
}

void CharData::find_grapheme_breaks (bool brk_arr[], const GraphemeBreakProp cls_arr[], int nbr) noexcept
{
	if (nbr <= 0)
	{
		return;
	}
	for (int pos = 0; pos < nbr - 1; ++pos)
	{
		brk_arr[pos] = is_grapheme_break (cls_arr[pos], cls_arr[pos + 1]);
	}
	brk_arr[nbr - 1] = true;
}

void CharData::find_word_breaks (bool brk_arr[], const WordBreakProp cls_arr[], int nbr) noexcept
{
	if (nbr <= 0)
	{
		return;
	}
	for (int pos = 0; pos < nbr - 1; ++pos)
	{
		brk_arr[pos] = is_word_break (cls_arr, pos, nbr);
	}
	brk_arr[nbr - 1] = true;
}

} // namespace nuk::txt
