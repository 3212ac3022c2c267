#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>

// The text side of patch documents: parsing what comes from outside
// (size and nesting capped before the parser sees it), writing, format
// versions, and the files that hold documents. It needs only the
// framework's core module, so the parser can be fuzzed on its own.
namespace PatchText
{

// The format version this build writes.
extern const char *const _dsp_version;

// Texts longer than this, or nested deeper, are not parsed at all.
constexpr std::size_t _max_text_bytes = std::size_t (8) << 20;
constexpr int _max_depth = 32;

// Version texts are looked at up to this length.
constexpr int _max_version_len = 64;

enum class LineEnd
{
	CRLF, // the framework's own multi-line form (the patch browser's files)
	LF    // state chunks and in-place rewrites
};

// true for a JSON object only (the framework's var also calls arrays
// objects).
bool is_object (const juce::var &v);

// Parses text from outside. false when it is too large, nested too deep or
// not JSON; result is then void.
bool parse_json (const juce::String &text, juce::var &result);

// Bytes from outside as text: UTF-8 (with or without its byte-order mark,
// up to the first zero byte) or UTF-16 with its mark. false for invalid
// UTF-8 or more than the size cap.
bool decode_text (const void *data_ptr, std::size_t size, juce::String &text);

// Reads a host state chunk (UTF-8, possibly followed by a zero byte).
bool parse_state (const void *data_ptr, int size, juce::var &result);

// Multi-line JSON with at most 15 decimals.
juce::String to_text (const juce::var &doc, LineEnd line_end);

// Brings an older document to the current version; true when it changed
// something.
bool upgrade_patch (juce::var &root);

// -1, 0 or 1. Both texts trimmed; dot-separated parts compared as integers,
// a part that is not only digits counting as 0, missing parts as 0.
int compare_versions (const juce::String &a, const juce::String &b);

// The integer form of a dotted version: "1.0.0" gives 100, "1.2.3" 123.
int version_to_int (const juce::String &v);

// The root's "author" or "info" when the document is an object holding a
// text under it, else the empty text.
juce::String read_patch_author (const juce::var &doc);
juce::String read_patch_info_text (const juce::var &doc);

// Stores the text as "info" inside the patch file (added at the end when
// absent), other members unchanged. The file is replaced through a
// temporary sibling. false when the file does not parse as an object or
// cannot be written; it is then unchanged.
bool write_patch_info (const juce::File &file, const juce::String &text);

// Reads a whole file from outside through parse_json. Only regular files
// are read (a pipe or device is refused before it is opened).
bool read_json_file (const juce::File &file, juce::var &result);

// Writes text through a temporary sibling renamed over the file; a link is
// written through to its target. false, with the reason in the optional
// text, when the file is unchanged.
bool replace_file_text (const juce::File &file, const juce::String &text, juce::String *err_ptr = nullptr);

} // namespace PatchText
