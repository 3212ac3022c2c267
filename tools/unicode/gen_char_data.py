#!/usr/bin/env python3
"""Generates the character-property table of nuk::txt::CharData.

Reads the Unicode Character Database 5.1.0 files (UnicodeData.txt,
LineBreak.txt and the grapheme, word and sentence break property files in
auxiliary/) and writes src/lib/nuk/txt/CharDataTables.cpp: the distinct
property records, a page index with one entry per 256 code points and the
pages whose code points do not all share one record.

Usage: gen_char_data.py UCD_DIR OUTPUT_FILE
Python 3 standard library only. The output depends only on the input files.
"""

import os
import sys

MAX_CODE_POINT = 0x10FFFF
NBR_CODE_POINTS = MAX_CODE_POINT + 1
PAGE_SIZE_L2 = 8
PAGE_SIZE = 1 << PAGE_SIZE_L2
NBR_PAGES = NBR_CODE_POINTS >> PAGE_SIZE_L2
INDEX_DIRECT_FLAG = 0x8000

GEN_CATEG = {
    "Lu": 0x00, "Ll": 0x01, "Lt": 0x02, "Lm": 0x03, "Lo": 0x04,
    "Mn": 0x10, "Mc": 0x11, "Me": 0x12,
    "Nd": 0x20, "Nl": 0x21, "No": 0x22,
    "Pc": 0x30, "Pd": 0x31, "Ps": 0x32, "Pe": 0x33, "Pi": 0x34, "Pf": 0x35, "Po": 0x36,
    "Sm": 0x40, "Sc": 0x41, "Sk": 0x42, "So": 0x43,
    "Zs": 0x50, "Zl": 0x51, "Zp": 0x52,
    "Cc": 0x60, "Cf": 0x61, "Cs": 0x62, "Co": 0x63, "Cn": 0x64,
}
CATEG_UNASSIGNED = GEN_CATEG["Cn"]

# Orders of the enumerations in CharData.h
GRAPHEME_BREAK = [
    "Other", "CR", "LF", "Control", "Extend", "Prepend", "SpacingMark",
    "L", "V", "T", "LV", "LVT",
]
LINE_BREAK = [
    "OP", "CL", "QU", "GL", "NS", "EX", "SY", "IS", "PR", "PO", "NU", "AL",
    "ID", "IN", "HY", "BA", "BB", "B2", "ZW", "CM", "WJ", "H2", "H3", "JL",
    "JV", "JT", "SA", "SP", "PS", "BK", "CR", "LF", "NL", "CB", "SG", "AI",
    "XX",
]
WORD_BREAK = [
    "Other", "CR", "LF", "Newline", "Extend", "Format", "Katakana", "ALetter",
    "MidLetter", "MidNum", "MidNumLet", "Numeric", "ExtendNumLet",
]
SENTENCE_BREAK = [
    "Other", "CR", "LF", "Extend", "Sep", "Format", "Sp", "Lower", "Upper",
    "OLetter", "Numeric", "ATerm", "SContinue", "STerm", "Close",
]


def read_lines(path):
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.split("#", 1)[0].strip()
            if line:
                yield [field.strip() for field in line.split(";")]


def parse_range(txt):
    if ".." in txt:
        first, last = txt.split("..")
        return int(first, 16), int(last, 16)
    cp = int(txt, 16)
    return cp, cp


def read_property(path, names, default):
    index = {name: i for i, name in enumerate(names)}
    values = [index[default]] * NBR_CODE_POINTS
    for fields in read_lines(path):
        first, last = parse_range(fields[0])
        val = index[fields[1]]
        for cp in range(first, last + 1):
            values[cp] = val
    return values


def read_unicode_data(path):
    """Returns per code point (upper, lower, title, digit, categ)."""
    unassigned = (0, 0, 0, 0, CATEG_UNASSIGNED)
    props = [unassigned] * NBR_CODE_POINTS
    range_first = None
    for fields in read_lines(path):
        cp = int(fields[0], 16)
        name = fields[1]
        categ = GEN_CATEG[fields[2]]
        digit = int(fields[6]) if fields[6] else 0

        def mapping(field):
            # 0 stands for "maps to itself"
            if not field:
                return 0
            target = int(field, 16)
            return 0 if target == cp else target

        upper = mapping(fields[12])
        lower = mapping(fields[13])
        title = mapping(fields[14])
        rec = (upper, lower, title, digit, categ)
        if name.endswith(", First>"):
            range_first = (cp, rec)
            continue
        if name.endswith(", Last>"):
            first, first_rec = range_first
            for c in range(first, cp + 1):
                props[c] = first_rec
            range_first = None
            continue
        props[cp] = rec
    return props


def build_records(ucd_dir):
    aux = os.path.join(ucd_dir, "auxiliary")
    base = read_unicode_data(os.path.join(ucd_dir, "UnicodeData.txt"))
    grapheme = read_property(os.path.join(aux, "GraphemeBreakProperty.txt"), GRAPHEME_BREAK, "Other")
    line = read_property(os.path.join(ucd_dir, "LineBreak.txt"), LINE_BREAK, "XX")
    word = read_property(os.path.join(aux, "WordBreakProperty.txt"), WORD_BREAK, "Other")
    sentence = read_property(os.path.join(aux, "SentenceBreakProperty.txt"), SENTENCE_BREAK, "Other")

    # Record 0: the unassigned properties, also used beyond the code space
    unassigned = (0, 0, 0, 0, CATEG_UNASSIGNED, 0, LINE_BREAK.index("XX"), 0, 0)
    records = [unassigned]
    rec_index = {unassigned: 0}
    rec_per_cp = [0] * NBR_CODE_POINTS
    for cp in range(NBR_CODE_POINTS):
        rec = base[cp] + (grapheme[cp], line[cp], word[cp], sentence[cp])
        idx = rec_index.get(rec)
        if idx is None:
            idx = len(records)
            rec_index[rec] = idx
            records.append(rec)
        rec_per_cp[cp] = idx
    return records, rec_per_cp


def build_pages(rec_per_cp):
    index = []
    pages = []
    page_index = {}
    for p in range(NBR_PAGES):
        page = tuple(rec_per_cp[p << PAGE_SIZE_L2:(p + 1) << PAGE_SIZE_L2])
        if all(r == page[0] for r in page):
            assert page[0] < INDEX_DIRECT_FLAG
            index.append(INDEX_DIRECT_FLAG | page[0])
            continue
        num = page_index.get(page)
        if num is None:
            num = len(pages)
            page_index[page] = num
            pages.append(page)
        index.append(num)
    return index, pages


def format_list(values, per_line, indent="\t"):
    out = []
    for i in range(0, len(values), per_line):
        out.append(indent + ", ".join(values[i:i + per_line]) + ",")
    return out


def write_source(path, records, index, pages):
    out = [
        "// Generated by tools/unicode/gen_char_data.py from the Unicode",
        "// Character Database 5.1.0. Do not edit.",
        "// clang-format off",
        "",
        '#include "nuk/txt/CharData.h"',
        "",
        "namespace nuk::txt",
        "{",
        "",
        "// %d records: upper, lower, title, digit, category, reserved,"
        % len(records),
        "// grapheme, line, word and sentence break classes",
        "const CharDataInfo\tCharData::_info_list [] =",
        "{",
    ]
    for r in records:
        out.append(
            "\t{ 0x%X, 0x%X, 0x%X, %d, 0x%02X, { 0, 0 }, %d, %d, %d, %d },"
            % (r[0], r[1], r[2], r[3], r[4], r[5], r[6], r[7], r[8]))
    out += [
        "};",
        "",
        "// Per page of 256 code points: 0x8000 | record, or a page number",
        "const std::uint16_t\tCharData::_index_list [NBR_PAGES] =",
        "{",
    ]
    out += format_list(["0x%04X" % v for v in index], 12)
    out += [
        "};",
        "",
        "const std::uint16_t\tCharData::_page_list [%d] [PAGE_SIZE] =" % len(pages),
        "{",
    ]
    for n, page in enumerate(pages):
        out.append("\t// %d" % n)
        out.append("\t{")
        out += format_list(["%d" % v for v in page], 16, "\t\t")
        out.append("\t},")
    out += [
        "};",
        "",
        "} // namespace nuk::txt",
        "",
    ]
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(out))


def main(argv):
    if len(argv) != 3:
        sys.stderr.write("usage: gen_char_data.py UCD_DIR OUTPUT_FILE\n")
        return 2
    records, rec_per_cp = build_records(argv[1])
    index, pages = build_pages(rec_per_cp)
    write_source(argv[2], records, index, pages)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
