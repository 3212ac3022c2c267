#pragma once

namespace nuk::txt::out
{

class DevInterface;
class FmtInfo;

// One argument being printed with the options of its placeholder.
class ArgBase
{
public:
	ArgBase (DevInterface &dev, const FmtInfo &fmt) noexcept
	: _dev (dev)
	, _fmt (fmt)
	{
	}
	ArgBase (const ArgBase &) = delete;
	ArgBase &operator= (const ArgBase &) = delete;
	virtual ~ArgBase () = default;

	bool is_ok () const noexcept { return _ok_flag; }

protected:
	void put (char c) const noexcept;
	void put_rep (char c, int nbr) const noexcept;
	// Applies the letter case of the options to a letter.
	char conv_case (char c) const noexcept;
	const FmtInfo &use_fmt () const noexcept { return _fmt; }
	void set_ok (bool ok_flag) noexcept { _ok_flag = ok_flag; }

private:
	DevInterface &_dev;
	const FmtInfo &_fmt;
	bool _ok_flag = true;
};

} // namespace nuk::txt::out
