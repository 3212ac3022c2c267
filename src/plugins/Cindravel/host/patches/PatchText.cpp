#include "host/patches/PatchText.h"

#include "host/platform/FileAccess.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

namespace PatchText
{

const char *const _dsp_version = "1.0.0";

namespace
{

// UTF-8 as the standard defines it: no overlong forms, no surrogates,
// nothing above U+10FFFF. The framework's own check lets overlong forms
// through, and its strings then copy more bytes than they measured for
// such characters.
bool is_strict_utf8 (const unsigned char *ptr, std::size_t len) noexcept
{
	std::size_t pos = 0;
	while (pos < len)
	{
		const unsigned c = ptr[pos];
		int nbr_cont = 0;
		unsigned lo = 0x80; // bounds of the first continuation byte
		unsigned hi = 0xBF;
		if (c < 0x80)
		{
			++pos;
			continue;
		}
		else if (c >= 0xC2 && c <= 0xDF)
		{
			nbr_cont = 1;
		}
		else if (c >= 0xE0 && c <= 0xEF)
		{
			nbr_cont = 2;
			lo = (c == 0xE0) ? 0xA0 : 0x80;
			hi = (c == 0xED) ? 0x9F : 0xBF;
		}
		else if (c >= 0xF0 && c <= 0xF4)
		{
			nbr_cont = 3;
			lo = (c == 0xF0) ? 0x90 : 0x80;
			hi = (c == 0xF4) ? 0x8F : 0xBF;
		}
		else
		{
			return false;
		}
		if (len - pos <= std::size_t (nbr_cont))
		{
			return false;
		}
		for (int k = 1; k <= nbr_cont; ++k)
		{
			const unsigned b = ptr[pos + std::size_t (k)];
			if (b < ((k == 1) ? lo : 0x80) || b > ((k == 1) ? hi : 0xBF))
			{
				return false;
			}
		}
		pos += std::size_t (nbr_cont) + 1;
	}
	return true;
}

// Checks the text outside its strings without parsing it: the nesting
// depth (the parser recurses) and the digits of each number's integer part
// and exponent (the parser gathers them in 64-bit and 32-bit integers
// without looking for overflow). After a minus sign the parser takes any
// character as the first digit, so a run after "-." or "- x" is gathered as
// an integer too, on top of a first "digit" that may be as large as a code
// point: 12 digits keep even that within 64 bits.
bool is_within_caps (const juce::String &text, int max_depth)
{
	constexpr int max_int_digits = 18;
	constexpr int max_odd_digits = 12;
	constexpr int max_exp_digits = 5;
	int depth = 0;
	int nbr_digits = 0;
	bool str_flag = false;
	bool esc_flag = false;
	juce::juce_wchar prev = 0;
	juce::juce_wchar prev2 = 0;
	bool frac_flag = false; // the current digit run follows '.'
	bool exp_flag = false;  // the current digit run is an exponent
	bool odd_flag = false;  // the run follows an odd first "digit"
	for (auto ptr = text.getCharPointer (); ! ptr.isEmpty (); ++ptr)
	{
		const juce::juce_wchar c = *ptr;
		if (str_flag)
		{
			if (esc_flag)
			{
				esc_flag = false;
			}
			else if (c == '\\')
			{
				esc_flag = true;
			}
			else if (c == '"')
			{
				str_flag = false;
			}
		}
		else if (c >= '0' && c <= '9')
		{
			if (! (prev >= '0' && prev <= '9'))
			{
				const bool exp_sign = (prev == '+' || prev == '-') && (prev2 == 'e' || prev2 == 'E');
				frac_flag = (prev == '.' && prev2 >= '0' && prev2 <= '9');
				exp_flag = (prev == 'e' || prev == 'E' || exp_sign);
				odd_flag = ! frac_flag && ! exp_flag &&
				           ! (prev == 0 || prev == '-' || prev == ',' || prev == ':' || prev == '[' || prev == '{' ||
				              juce::CharacterFunctions::isWhitespace (prev));
				nbr_digits = 0;
			}
			++nbr_digits;
			if ((exp_flag && nbr_digits > max_exp_digits) ||
			    (! exp_flag && ! frac_flag && nbr_digits > max_int_digits) || (odd_flag && nbr_digits > max_odd_digits))
			{
				return false;
			}
		}
		else if (c == '"')
		{
			str_flag = true;
		}
		else if (c == '{' || c == '[')
		{
			++depth;
			if (depth > max_depth)
			{
				return false;
			}
		}
		else if (c == '}' || c == ']')
		{
			--depth;
		}
		prev2 = prev;
		prev = c;
	}
	return true;
}

// Part of a version text: [beg, dot) is the head, dot the first "." or end.
struct VersionHead
{
	juce::String head;
	juce::String rest;
};

VersionHead split_version (const juce::String &v)
{
	const int dot = v.indexOfChar ('.');
	if (dot < 0)
	{
		return { v, juce::String () };
	}
	return { v.substring (0, dot), v.substring (dot + 1) };
}

bool is_all_digits (const juce::String &s)
{
	return s.isNotEmpty () && s.containsOnly ("0123456789");
}

// Digits without their leading zeros; "0" counts as empty.
juce::String significant_digits (const juce::String &head)
{
	if (! is_all_digits (head))
	{
		return juce::String ();
	}
	int pos = 0;
	while (pos < head.length () && head[pos] == '0')
	{
		++pos;
	}
	return head.substring (pos);
}

juce::String cap_version (const juce::String &v)
{
	return v.substring (0, _max_version_len).trim ();
}

// The value of 4 hex digits, -1 when there are not 4.
int read_hex4 (const char *ptr, std::size_t len) noexcept
{
	if (len < 4)
	{
		return -1;
	}
	int val = 0;
	for (int k = 0; k < 4; ++k)
	{
		const int d = juce::CharacterFunctions::getHexDigitValue (juce::juce_wchar (ptr[k]));
		if (d < 0)
		{
			return -1;
		}
		val = (val << 4) + d;
	}
	return val;
}

void append_utf8 (std::string &out, juce::juce_wchar c)
{
	char buf[8];
	const auto len = juce::CharPointer_UTF8 (buf).getBytesRequiredFor (c);
	juce::CharPointer_UTF8 dst (buf);
	dst.write (c);
	out.append (buf, len);
}

// UTF-16 up to the first zero unit (an odd last byte is dropped). The
// framework's own conversion turns each unit into a character, so a pair
// would become two lone surrogates: pairs are joined here, and a lone half
// becomes U+FFFD.
juce::String decode_utf16 (const unsigned char *ptr, std::size_t size, bool big_endian_flag)
{
	const std::size_t nbr_units = size / 2;
	const auto unit_at = [&] (std::size_t k)
	{
		const unsigned b0 = ptr[2 * k];
		const unsigned b1 = ptr[2 * k + 1];
		return big_endian_flag ? ((b0 << 8) | b1) : ((b1 << 8) | b0);
	};
	std::string out;
	out.reserve (size);
	for (std::size_t k = 0; k < nbr_units; ++k)
	{
		const unsigned u = unit_at (k);
		if (u == 0)
		{
			break;
		}
		juce::juce_wchar c = juce::juce_wchar (u);
		if (u >= 0xD800 && u <= 0xDFFF)
		{
			const unsigned lo = (u <= 0xDBFF && k + 1 < nbr_units) ? unit_at (k + 1) : 0;
			if (lo >= 0xDC00 && lo <= 0xDFFF)
			{
				c = juce::juce_wchar (0x10000 + ((u - 0xD800) << 10) + (lo - 0xDC00));
				++k;
			}
			else
			{
				c = 0xFFFD;
			}
		}
		append_utf8 (out, c);
	}
	return juce::String::fromUTF8 (out.data (), int (out.size ()));
}

// The framework's parser turns each escaped UTF-16 unit into a character of
// its own, so the two halves of a pair (the form its own writer gives every
// character above U+FFFF) would come back as two lone surrogates: invalid
// text. Pairs become the character they stand for, lone halves U+FFFD.
// Escapes are pairs of bytes, so an escaped backslash is never taken for
// the start of one.
juce::String decode_surrogate_escapes (const juce::String &text)
{
	const char *ptr = text.toRawUTF8 ();
	const std::size_t len = text.getNumBytesAsUTF8 ();
	if (std::string_view (ptr, len).find ("\\u") == std::string_view::npos)
	{
		return text;
	}
	std::string out;
	out.reserve (len);
	std::size_t pos = 0;
	while (pos < len)
	{
		if (ptr[pos] != '\\' || pos + 1 >= len)
		{
			out += ptr[pos];
			++pos;
			continue;
		}
		const int hi = (ptr[pos + 1] == 'u') ? read_hex4 (ptr + pos + 2, len - pos - 2) : -1;
		if (hi < 0xD800 || hi > 0xDFFF)
		{
			out.append (ptr + pos, 2);
			pos += 2;
			continue;
		}
		const std::size_t next = pos + 6;
		const int lo = (hi <= 0xDBFF && next + 1 < len && ptr[next] == '\\' && ptr[next + 1] == 'u')
		                   ? read_hex4 (ptr + next + 2, len - next - 2)
		                   : -1;
		if (lo >= 0xDC00 && lo <= 0xDFFF)
		{
			append_utf8 (out, juce::juce_wchar (0x10000 + ((hi - 0xD800) << 10) + (lo - 0xDC00)));
			pos = next + 6;
		}
		else
		{
			append_utf8 (out, juce::juce_wchar (0xFFFD));
			pos = next;
		}
	}
	return juce::String::fromUTF8 (out.data (), int (out.size ()));
}

} // namespace

bool is_object (const juce::var &v)
{
	return v.getDynamicObject () != nullptr;
}

bool parse_json (const juce::String &text, juce::var &result)
{
	result = juce::var ();
	if (text.getNumBytesAsUTF8 () > _max_text_bytes || ! is_within_caps (text, _max_depth))
	{
		return false;
	}
	juce::var parsed;
	if (juce::JSON::parse (decode_surrogate_escapes (text), parsed).failed ())
	{
		return false;
	}
	result = parsed;
	return true;
}

bool decode_text (const void *data_ptr, std::size_t size, juce::String &text)
{
	text = juce::String ();
	if (data_ptr == nullptr || size > _max_text_bytes + 4)
	{
		return false;
	}
	const auto *byte_ptr = static_cast<const unsigned char *> (data_ptr);
	// UTF-16 with a byte-order mark.
	if (size >= 2 && ((byte_ptr[0] == 0xFF && byte_ptr[1] == 0xFE) || (byte_ptr[0] == 0xFE && byte_ptr[1] == 0xFF)))
	{
		text = decode_utf16 (byte_ptr + 2, size - 2, byte_ptr[0] == 0xFE);
		return true;
	}
	if (size >= 3 && byte_ptr[0] == 0xEF && byte_ptr[1] == 0xBB && byte_ptr[2] == 0xBF)
	{
		byte_ptr += 3;
		size -= 3;
	}
	// Up to the first zero byte (the state chunk ends with one). The
	// framework's string functions trust their UTF-8: check it first.
	std::size_t len = 0;
	while (len < size && byte_ptr[len] != 0)
	{
		++len;
	}
	if (! is_strict_utf8 (byte_ptr, len))
	{
		return false;
	}
	const char *txt_ptr = reinterpret_cast<const char *> (byte_ptr);
	text = juce::String::fromUTF8 (txt_ptr, int (len));
	return true;
}

bool parse_state (const void *data_ptr, int size, juce::var &result)
{
	result = juce::var ();
	juce::String text;
	if (size <= 0 || ! decode_text (data_ptr, std::size_t (size), text))
	{
		return false;
	}
	return parse_json (text, result);
}

juce::String to_text (const juce::var &doc, LineEnd line_end)
{
	juce::String text = juce::JSON::toString (doc, false, 15);
	if (line_end == LineEnd::LF)
	{
		text = text.replace ("\r\n", "\n");
	}
	return text;
}

bool upgrade_patch (juce::var &root)
{
	juce::DynamicObject *obj_ptr = root.getDynamicObject ();
	if (obj_ptr == nullptr)
	{
		return false;
	}
	const juce::String v = obj_ptr->getProperty ("dsp_version").toString ();
	if (compare_versions (v, _dsp_version) == -1 && v != _dsp_version)
	{
		obj_ptr->setProperty ("dsp_version", juce::String (_dsp_version));
		return true;
	}
	return false;
}

int compare_versions (const juce::String &a, const juce::String &b)
{
	juce::String rest_a = cap_version (a);
	juce::String rest_b = cap_version (b);
	while (rest_a.isNotEmpty () || rest_b.isNotEmpty ())
	{
		const VersionHead va = split_version (rest_a);
		const VersionHead vb = split_version (rest_b);
		// Compared as whole numbers of any length: no overflow.
		const juce::String da = significant_digits (va.head);
		const juce::String db = significant_digits (vb.head);
		if (da.length () != db.length ())
		{
			return (da.length () > db.length ()) ? 1 : -1;
		}
		const int cmp = da.compare (db);
		if (cmp != 0)
		{
			return (cmp > 0) ? 1 : -1;
		}
		rest_a = va.rest.trim ();
		rest_b = vb.rest.trim ();
	}
	return 0;
}

int version_to_int (const juce::String &v)
{
	std::int64_t sum = 0;
	juce::String rest = cap_version (v);
	while (rest.isNotEmpty ())
	{
		const int n = rest.length () - rest.retainCharacters (".").length ();
		const VersionHead vh = split_version (rest);
		float head = 0;
		if (is_all_digits (vh.head))
		{
			head = vh.head.getFloatValue ();
		}
		const float part = std::trunc (head * std::pow (10.f, float (n - 1)));
		if (! (part < float (std::numeric_limits<int>::max ())))
		{
			return std::numeric_limits<int>::max ();
		}
		sum += std::int64_t (part);
		if (sum >= std::numeric_limits<int>::max ())
		{
			return std::numeric_limits<int>::max ();
		}
		rest = vh.rest.trim ();
	}
	return int (sum);
}

juce::String read_patch_author (const juce::var &doc)
{
	return (is_object (doc) && doc["author"].isString ()) ? doc["author"].toString () : juce::String ();
}

juce::String read_patch_info_text (const juce::var &doc)
{
	return (is_object (doc) && doc["info"].isString ()) ? doc["info"].toString () : juce::String ();
}

bool read_json_file (const juce::File &file, juce::var &result)
{
	result = juce::var ();
	juce::MemoryBlock data;
	juce::String text;
	if (FileAccess::read_regular (file, _max_text_bytes, data) != FileAccess::ReadResult::READ ||
	    ! decode_text (data.getData (), data.getSize (), text))
	{
		return false;
	}
	return parse_json (text, result);
}

bool replace_file_text (const juce::File &file, const juce::String &text, juce::String *err_ptr)
{
	const auto fail = [&] (const juce::String &why)
	{
		if (err_ptr != nullptr)
		{
			*err_ptr = "cannot write " + file.getFullPathName ().quoted () + ": " + why;
		}
		return false;
	};

	// A link is written through, never replaced by a file of its own.
	const juce::File target = FileAccess::get_write_target (file);
	if (target == juce::File ())
	{
		return fail ("a link that leads to no regular file");
	}
	// Beside the target, so the rename stays in its file system; made
	// before it is opened, so no other writer shares it.
	juce::String why;
	const juce::File tmp_file = FileAccess::make_temp_sibling (target, &why);
	if (tmp_file == juce::File ())
	{
		return fail (why);
	}
	juce::TemporaryFile tmp (target, tmp_file);
	{
		juce::FileOutputStream stream (tmp.getFile (), 32768);
		if (! stream.openedOk ())
		{
			return fail (stream.getStatus ().getErrorMessage ());
		}
		stream.writeText (text, false, false, nullptr);
		stream.flush ();
		if (stream.getStatus ().failed ())
		{
			return fail (stream.getStatus ().getErrorMessage ());
		}
	}
	if (! tmp.overwriteTargetFileWithTemporary ())
	{
		return fail ("the new content could not be renamed over it");
	}
	return true;
}

bool write_patch_info (const juce::File &file, const juce::String &text)
{
	juce::var root;
	if (! read_json_file (file, root) || ! is_object (root))
	{
		return false;
	}
	root.getDynamicObject ()->setProperty ("info", text);
	return replace_file_text (file, to_text (root, LineEnd::LF));
}

} // namespace PatchText
