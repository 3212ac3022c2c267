#pragma once

#include <string>

// The description of one parameter: names, unit, native range, the mapping
// between normalised (0...1) and native values, and the text forms.
// Descriptions are immutable once built, shared by pointer and safe to read
// from any thread.
class ParamDescInterface
{
public:
	enum Categ
	{
		Categ_NONE = 0,
		Categ_TIME_S = 1, // a time in seconds
		Categ_FREQ_HZ = 3,
		Categ_TIME_BEATS = 4 // a tempo-synced time in beats
	};

	enum Flags
	{
		Flags_NO_RESTORE = 4, // no state or patch restores the value
		Flags_HOST_STATE = 8  // only the host state restores the value
	};

	// Texts given to conv_nat_to_str are cut to this many bytes at most.
	static constexpr int _max_str_len = 1024;

	ParamDescInterface () = default;
	virtual ~ParamDescInterface () = default;
	ParamDescInterface (const ParamDescInterface &other) = delete;
	ParamDescInterface &operator= (const ParamDescInterface &other) = delete;

	// len = 0: the whole stored text (every newline-separated alternative);
	// otherwise the alternative chosen by fit_alternative (text, len).
	std::string get_name (int len = 0) const { return do_get_name (len); }
	std::string get_unit (int len = 0) const { return do_get_unit (len); }

	bool is_discrete () const noexcept { return do_is_discrete (); }
	int get_categ () const noexcept { return do_get_categ (); }
	int get_flags () const noexcept { return do_get_flags (); }
	double get_nat_min () const noexcept { return do_get_nat_min (); }
	double get_nat_max () const noexcept { return do_get_nat_max (); }

	// The value's text without the unit, cut to at most len bytes including
	// the terminator, never inside a character. len outside 1 ... 1024 means
	// 1024; txt_0 must hold that many bytes.
	void conv_nat_to_str (char txt_0[], double nat, int len) const noexcept { do_conv_nat_to_str (txt_0, nat, len); }

	// true when the text was readable; readable values are clamped to the
	// range. On failure nat is left as it was (integers: set to the minimum).
	bool conv_str_to_nat (double &nat, const char txt_0[]) const noexcept { return do_conv_str_to_nat (nat, txt_0); }

	double conv_nrm_to_nat (double nrm) const noexcept { return do_conv_nrm_to_nat (nrm); }

	// Not clamped for values outside the range: callers clamp first.
	double conv_nat_to_nrm (double nat) const noexcept { return do_conv_nat_to_nrm (nat); }

	// Times (categories 1 and 4) move by mod times the maximum, everything
	// else by mod in native units; the result stays within the range.
	double apply_modulation (double nat, double mod) const noexcept { return do_apply_modulation (nat, mod); }

protected:
	virtual std::string do_get_name (int len) const = 0;
	virtual std::string do_get_unit (int len) const = 0;
	virtual bool do_is_discrete () const noexcept = 0;
	virtual int do_get_categ () const noexcept = 0;
	virtual int do_get_flags () const noexcept = 0;
	virtual double do_get_nat_min () const noexcept = 0;
	virtual double do_get_nat_max () const noexcept = 0;
	virtual void do_conv_nat_to_str (char txt_0[], double nat, int len) const noexcept = 0;
	virtual bool do_conv_str_to_nat (double &nat, const char txt_0[]) const noexcept = 0;
	virtual double do_conv_nrm_to_nat (double nrm) const noexcept = 0;
	virtual double do_conv_nat_to_nrm (double nat) const noexcept = 0;
	virtual double do_apply_modulation (double nat, double mod) const noexcept;
};
