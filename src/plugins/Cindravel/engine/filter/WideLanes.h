#pragma once

// Loops over 256-bit vectors beside the 128-bit baseline the build keeps
// to, chosen once at run time by what the processor has. Each wide loop
// computes in every lane what its 128-bit counterpart computes, in the same
// order, so the choice never changes a result.
// The wide loops need a GCC-compatible x86 compiler (target attribute and
// processor check); elsewhere only the baseline is built.
#if defined(__SSE2__) && defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#define CINDRAVEL_WIDE_LANES 1
#define CINDRAVEL_WIDE_TARGET __attribute__ ((target ("avx")))
#endif

class WideLanes
{
public:
	static bool is_on () noexcept { return _on_flag; }

	// Turns the wide loops off (false) or back on where the processor has
	// them (true); returns whether they are on now. For tests that check
	// both kinds of loops; not while another thread processes.
	static bool use (bool flag) noexcept;

private:
	static bool _on_flag;
};
