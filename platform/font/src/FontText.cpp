/*
 * Splits a font-family value into names in a single pass over its UTF-16 units, and makes keys
 * under which family names can be compared. Both functions work on their arguments alone and keep
 * no state between calls.
 */
#include "FontText.h"

#include <unicode/uchar.h>

namespace GyrFont {

std::vector<FamilyName> splitFamilyList(const UnicodeString& family)
{
    std::vector<FamilyName> names;
    FamilyName current;
    char16_t quote = 0;
    auto flush = [&] {
        current.name.trim();
        if (!current.name.isEmpty())
            names.push_back(current);
        current = FamilyName();
    };
    for (int32_t i = 0; i < family.length(); ++i) {
        char16_t c = family.charAt(i);
        // Inside quotes a comma is part of the name, and a backslash adds the next unit as it
        // stands, even a quote.
        if (quote) {
            if (c == quote)
                quote = 0;
            else if (c == u'\\' && i + 1 < family.length())
                current.name.append(family.charAt(++i));
            else
                current.name.append(c);
        } else if (c == u'"' || c == u'\'') {
            quote = c;
            current.quoted = true;
        } else if (c == u',') {
            flush();
        } else {
            current.name.append(c);
        }
    }
    // The last name has no comma after it, so it is added here, even if its quote was never
    // closed.
    flush();
    return names;
}

UnicodeString familyKey(const UnicodeString& name)
{
    UnicodeString key(name);
    // Blanks are removed at the ends only, so " Arial " and "arial" give the same key.
    key.trim();
    return key.foldCase();
}

} // namespace GyrFont
