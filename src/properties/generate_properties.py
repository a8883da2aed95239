#!/usr/bin/env python3
"""Turns the property table (properties.txt) into C++.

    generate_properties.py TABLE NAMES OUTDIR

writes OUTDIR/FPDefTable.cpp (the definition records as one constant array) and OUTDIR/properties/FPNames.h (the
`fp::` constants: every property name resolved as FPName(name) resolves it, with no run-time cost). NAMES is the
common library's names.txt: every property name, keyword, group and trait-mapping class must be a built-in name,
and the constants refer to the `name::` identifiers derived from it. Files whose text is unchanged are not rewritten.

The table format is described at the top of properties.txt.
"""

import os
import re
import sys

KINDS = {
    "common": 0, "fo": 1, "css": 2, "ext": 3, "fo-ext": 4, "css-ext": 5, "css-std": 6, "fo-std": 7,
    "xml": 8, "internal": 9,
}

FLAGS = {
    "multiple": 0x00000002, "comma-list": 0x00000004, "multi-part": 0x00000008, "integer": 0x00000010,
    "number": 0x00000020, "length": 0x00000040, "length-range": 0x00000080, "length-conditional": 0x00000100,
    "bp-ip-direction": 0x00000200, "space": 0x00000400, "keep": 0x00000800, "angle": 0x00001000,
    "time": 0x00002000, "frequency": 0x00004000, "color": 0x00008000, "character": 0x00010000,
    "string": 0x00020000, "name": 0x00040000, "id": 0x00080000, "language": 0x00100000, "uri": 0x00200000,
    "resolution": 0x00400000, "non-negative": 0x00800000, "inherited": 0x01000000, "percentage": 0x02000000,
    "shorthand": 0x04000000, "extension": 0x08000000, "positive": 0x20000000,
}
EXTENSION = 0x08000000
INTERNAL = 0x10000000
# The kinds that are not standard in the XSL-FO vocabulary carry the extension flag by themselves.
EXTENSION_KINDS = {3, 4, 5, 6}

# FPDefManager's fall-back chains, used to resolve the constants as FPName(name) would.
FALLBACK = {1: [0, 7], 2: [0, 6, 7, 5], 4: [3, 6], 5: [3, 7]}

CXX_KEYWORDS = set("""alignas alignof and and_eq asm auto bitand bitor bool break case catch char char8_t char16_t
    char32_t class compl concept const consteval constexpr constinit const_cast continue co_await co_return co_yield
    decltype default delete do double dynamic_cast else enum explicit export extern false float for friend goto if
    inline int long mutable namespace new noexcept not not_eq nullptr operator or or_eq private protected public
    register reinterpret_cast requires return short signed sizeof static static_assert static_cast struct switch
    template this thread_local throw true try typedef typeid typename union unsigned using virtual void volatile
    wchar_t while xor xor_eq NULL""".split())


class TableError(Exception):
    pass


def read_names(path):
    """The identifier of every built-in name, derived as the names generator derives it."""
    idents = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if not line:
                continue
            parts = line.split(" ")
            spelling = parts[0]
            if len(parts) == 2:
                ident = parts[1]
            else:
                ident = re.sub(r"[^A-Za-z0-9_]", "_", spelling)
                if ident[0].isdigit():
                    ident = "_" + ident
                if ident in CXX_KEYWORDS:
                    ident += "_"
            idents[spelling] = ident
    return idents


def read_table(path):
    """The records in table order, with the keyword lists expanded."""
    lists = {}
    records = []
    seen = set()
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\n")
            where = f"{path}:{number}"
            if not line.strip() or line.startswith("#"):
                continue
            if line.startswith("@"):
                name, equals, words = line.partition("=")
                name = name.strip()
                if not equals:
                    raise TableError(f"{where}: a keyword list is written '@name = words'")
                if name in lists:
                    raise TableError(f"{where}: keyword list {name} defined twice")
                lists[name] = expand(words, lists, where)
                continue
            fields = line.split("|")
            if len(fields) != 7:
                raise TableError(f"{where}: {len(fields)} fields, 7 expected")
            name, kind, initial, keywords, flags, group, trait = (field.strip() for field in fields)
            if kind not in KINDS:
                raise TableError(f"{where}: unknown kind '{kind}'")
            record = {
                "where": where,
                "name": name,
                "kind": KINDS[kind],
                "initial": "" if initial == "-" else initial,
                "keywords": [] if keywords == "-" else expand(keywords, lists, where),
                "flags": 0,
                "group": "" if group == "-" else group,
                "trait": "" if trait == "-" else trait,
            }
            for flag in ([] if flags == "-" else flags.split()):
                if flag not in FLAGS:
                    raise TableError(f"{where}: unknown flag '{flag}'")
                record["flags"] |= FLAGS[flag]
            if record["kind"] in EXTENSION_KINDS:
                record["flags"] |= EXTENSION
            if record["kind"] == 9:
                record["flags"] |= INTERNAL
            key = (name, record["kind"])
            if key in seen:
                raise TableError(f"{where}: {name} has two records of kind {kind}")
            seen.add(key)
            records.append(record)
    return records


def expand(words, lists, where):
    result = []
    for word in words.split():
        if word.startswith("@"):
            if word not in lists:
                raise TableError(f"{where}: unknown keyword list {word}")
            result.extend(lists[word])
        else:
            result.append(word)
    duplicates = {w for w in result if result.count(w) > 1}
    if duplicates:
        raise TableError(f"{where}: keyword repeated: {' '.join(sorted(duplicates))}")
    return result


def resolve_plain(index, name):
    """The record FPName(name) finds for a plain name: the XSL-FO kinds, then the extension kinds, then CSS."""
    def lookup(kind):
        for k in [kind] + FALLBACK.get(kind, []):
            if (name, k) in index:
                return index[(name, k)]
        return None

    for kind in (1, 4, 2, 5, 9):
        found = lookup(kind)
        if found is not None:
            return found
    return None


def cxx_string(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def generate(table_path, names_path, outdir):
    idents = read_names(names_path)
    records = read_table(table_path)

    missing = set()
    for r in records:
        for spelling in [r["name"], r["group"], r["trait"]] + r["keywords"]:
            if spelling and spelling not in idents:
                missing.add(spelling)
    if missing:
        raise TableError("names missing from " + names_path + " (add them, sorted):\n" + "\n".join(sorted(missing)))

    def ref(spelling):
        return f"name::{idents[spelling]}" if spelling else "ZuName()"

    rows = ['    {0, ZuName(), "", "", 0, ZuName(), ZuName()}, // the empty definition']
    for r in records:
        rows.append(
            f"    {{{r['kind']}, {ref(r['name'])}, {cxx_string(r['initial'])}, "
            f"{cxx_string(' '.join(r['keywords']))}, 0x{r['flags']:08X}, {ref(r['trait'])}, {ref(r['group'])}}},")
    count = len(records) + 1

    table = f"""// Generated from properties.txt by generate_properties.py: do not edit; change the table.
#include "common/ZuNames.h"
#include "properties/FPDef.h"

namespace GyrEngine::FPNameHelper {{

using namespace ZuCommonNS;

extern const FPDef s_fpdefs[{count}];

const FPDef s_fpdefs[{count}] = {{
{chr(10).join(rows)}
}};
const std::uint32_t s_fpdefCount = {count};

}} // namespace GyrEngine::FPNameHelper
"""

    index = {}
    for position, r in enumerate(records, 1):
        index[(r["name"], r["kind"])] = position
    constants = []
    done = set()
    for r in records:
        name = r["name"]
        if r["kind"] == 8:
            # The XML attributes resolve only in their namespace; their constants carry the XML prefix.
            position = index[(name, 8)]
            constants.append(f"inline constexpr FPName xml_{idents[name]}{{&FPNameHelper::s_fpdefs[{position}], "
                             f"ZuCommonNS::name::xml, ZuCommonNS::name::{idents[name]}}}; // xml:{name}")
            continue
        if name in done:
            continue
        done.add(name)
        position = resolve_plain(index, name)
        constants.append(f"inline constexpr FPName {idents[name]}{{&FPNameHelper::s_fpdefs[{position}], ZuName(), "
                         f"ZuCommonNS::name::{idents[name]}}}; // {name}")

    header = f"""// Generated from properties.txt by generate_properties.py: do not edit; change the table.
//
// The properties by name, resolved at build time: fp::font_size is FPName(name::font_size), at no cost. A name with
// an XSL-FO and a CSS record gives the XSL-FO one, as FPName(name) does; fp::xml_id and fp::xml_lang are the
// attributes of the XML namespace.
#pragma once

#include "common/ZuNames.h"
#include "properties/FPName.h"

namespace GyrEngine {{

namespace FPNameHelper {{
extern const FPDef s_fpdefs[{count}];
}}

namespace fp {{

using ZuCommonNS::ZuName;

{chr(10).join(constants)}

}} // namespace fp

}} // namespace GyrEngine
"""
    write_if_changed(os.path.join(outdir, "FPDefTable.cpp"), table)
    write_if_changed(os.path.join(outdir, "properties", "FPNames.h"), header)


def write_if_changed(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    if os.path.exists(path):
        with open(path, encoding="utf-8") as f:
            if f.read() == text:
                return
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def main(argv):
    if len(argv) != 4:
        print(__doc__, file=sys.stderr)
        return 2
    try:
        generate(argv[1], argv[2], argv[3])
    except TableError as e:
        print(f"error: {e}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
