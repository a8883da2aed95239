// The bookmark entries of the area root and their text form.
//
// An entry is a compound value: title, destination, action type, starting state, font style and weight, colour,
// then `child` (its first child entry) and `next` (its next sibling). Strings are kept escaped, so that the text
// form survives any title: inside a stored string a backslash, ";", "{" and "}" are each preceded by a backslash.
// In the area-tree file an entry is written `{name: value; name: value; child: {...}; next: {...}}`.
//
// Everything here walks the entries without recursion, so a deep or long outline costs what it holds.
#pragma once

#include "common/ZuName.h"
#include "common/ZuValue.h"

#include <unicode/unistr.h>

namespace GyrEngine {

// The items of one entry's text; nested entries stay as their bracketed texts. Stops at the first item without ":".
ZuCommonNS::ZuValue parseBookmark(const icu::UnicodeString& text);
// The same text read whole in one pass: nested `child` and `next` entries become entry values themselves.
ZuCommonNS::ZuValue parseBookmarkEntries(const icu::UnicodeString& text);
// Stores an item of an entry, a string escaped.
void setBookmarkNamedItem(ZuCommonNS::ZuValue& entry, ZuCommonNS::ZuName name, const ZuCommonNS::ZuValue& value);
// The text form of an entry and of everything nested in it (strings stay escaped), which parseBookmark reads.
icu::UnicodeString bookmarkEntryText(const ZuCommonNS::ZuValue& entry);

// The escapes of stored strings.
icu::UnicodeString escapeBookmarkText(const icu::UnicodeString& text);
icu::UnicodeString unescapeBookmarkText(const icu::UnicodeString& text);

} // namespace GyrEngine
