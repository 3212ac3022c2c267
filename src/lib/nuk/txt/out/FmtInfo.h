#pragma once

namespace nuk::txt::out
{

// The options of one placeholder, parsed from the text between the
// argument number and the closing "%".
class FmtInfo
{
public:
	enum Align : int
	{
		Align_NONE = 0,
		Align_RIGHT,
		Align_CENTER,
		Align_LEFT
	};
	enum Notation : int
	{
		Notation_GENERAL = 0,
		Notation_FIXED,
		Notation_EXPONENT
	};
	enum Case : int
	{
		Case_UNCHANGED = 0,
		Case_UPPER,
		Case_LOWER
	};
	enum Sign : int
	{
		Sign_MINUS_ONLY = 0,
		Sign_BLANK,
		Sign_PLUS
	};

	static constexpr int NBR_EXTRA = 4;
	static constexpr int WIDTH_NONE = -1;

	FmtInfo () = default;
	FmtInfo (const FmtInfo &) = default;
	FmtInfo &operator= (const FmtInfo &) = default;
	virtual ~FmtInfo () = default;

	// Returns 0, or -1 when the options are malformed. Options read so far
	// stay set after an error; callers discard the object then.
	int parse (const char opt[], int len, const int extra[NBR_EXTRA]) noexcept;

	bool has_width () const noexcept { return _width >= 0; }
	int get_width () const noexcept { return _width; }
	int get_base () const noexcept { return _base; }
	int get_precision () const noexcept { return _precision; }
	int get_group_size () const noexcept { return _group_size; }
	int get_notation_digits () const noexcept { return _notation_digits; }
	Align get_align () const noexcept { return _align; }
	Notation get_notation () const noexcept { return _notation; }
	Case get_case () const noexcept { return _case; }
	Sign get_sign () const noexcept { return _sign; }
	char get_fill () const noexcept { return _fill; }
	bool is_keep_zeros () const noexcept { return _keep_zeros_flag; }
	bool is_truncate () const noexcept { return _truncate_flag; }

private:
	int _width = WIDTH_NONE;
	int _base = 10;
	int _precision = 6;
	int _group_size = 0;
	int _notation_digits = 0;
	Align _align = Align_NONE;
	Notation _notation = Notation_GENERAL;
	Case _case = Case_UNCHANGED;
	Sign _sign = Sign_MINUS_ONLY;
	char _fill = ' ';
	bool _keep_zeros_flag = false; // "v" / "o": keep trailing fraction zeros
	bool _truncate_flag = false;   // "t": no rounding at the last shown digit
};

} // namespace nuk::txt::out
