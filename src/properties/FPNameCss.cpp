// The CSS forms of property names and keywords: vendor prefixes, names to pass over, keyword case.
#include "common/ZuNameTable.h"
#include "properties/FPName.h"
#include "properties/FPPrefix.h"

#include <unicode/locid.h>

namespace GyrEngine {

using ZuCommonNS::ZuNameTable;

namespace {

const UnicodeString& textOf(ZuName name)
{
    return ZuNameTable::getSharedNameString(name);
}

bool startsWith(const UnicodeString& text, const char16_t* prefix)
{
    return text.startsWith(UnicodeString(prefix));
}

} // namespace

ZuName FPName::makeCssName(ZuName prefix, ZuName localName)
{
    if (prefix.isEmpty() || prefix == FPPrefix::CSS)
        return localName;
    UnicodeString text;
    if (prefix == FPPrefix::EXTENSION || prefix == FPPrefix::EXTENSION_CSS || prefix == FPPrefix::FO)
        text = FPPrefix::CSS_VENDOR_PREFIX;
    else
        text = textOf(prefix);
    text.append(textOf(localName));
    return ZuName(text);
}

ZuName FPName::makeCssBaseName(ZuName name)
{
    // Both prefixes begin with a hyphen, which no plain keyword does: the cascade and every display model ask this
    // of keywords such as `block` and `table-cell`, and need not build the prefixes' texts for them.
    const UnicodeString& text = textOf(name);
    if (text.isEmpty() || text.charAt(0) != u'-')
        return name;
    static const UnicodeString s_prefixes[] = {UnicodeString(FPPrefix::CSS_VENDOR_PREFIX),
                                               textOf(FPPrefix::EXTENSION_CSS)};
    for (const UnicodeString& prefix : s_prefixes) {
        if (text.startsWith(prefix))
            return ZuName(UnicodeString(text, prefix.length()));
    }
    return name;
}

bool FPName::removeZuprefix(UnicodeString& text)
{
    for (const char16_t* prefix : {FPPrefix::CSS_VENDOR_PREFIX, FPPrefix::EPUB_VENDOR_PREFIX}) {
        if (startsWith(text, prefix)) {
            text.remove(0, std::char_traits<char16_t>::length(prefix));
            return true;
        }
    }
    return false;
}

bool FPName::isIgnorableName(const UnicodeString& text)
{
    if (startsWith(text, FPPrefix::CSS_VENDOR_PREFIX))
        return false;
    // Another vendor's prefix: a "-" or "_", a word, and the separating "-".
    if (!text.isEmpty() && (text[0] == u'-' || text[0] == u'_'))
        return text.indexOf(u'-', 1) >= 2;
    return startsWith(text, u"mso-") || startsWith(text, u"prince-");
}

bool FPName::normalizeCssEnumValue(ZuName& keyword) const
{
    UnicodeString lower(textOf(keyword));
    lower.toLower(icu::Locale::getRoot());
    // Keywords are built-in names, so a text that is no name yet is no keyword of this property either.
    if (const ZuName candidate = ZuName::find(lower); !candidate.isEmpty() && takesEnumToken(candidate)) {
        keyword = candidate;
        return true;
    }
    if (removeZuprefix(lower)) {
        if (const ZuName candidate = ZuName::find(lower); !candidate.isEmpty() && takesEnumToken(candidate)) {
            keyword = candidate;
            return true;
        }
    }
    return false;
}

} // namespace GyrEngine
