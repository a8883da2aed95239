// Overprint settings: the text form and the look-up of a colour's flags.
#include "traits/QmOverprint.h"

#include "common/ZuNames.h"
#include "common/ZuParser.h"
#include "common/ZuTokenizer.h"

#include <unicode/uchar.h>

namespace GyrEngine {

using ZuCommonNS::ZuName;
using ZuCommonNS::ZuParser;
using ZuCommonNS::ZuTokenizer;
using ZuCommonNS::ZuValue;
namespace name = ZuCommonNS::name;

namespace {

// A separation colour counts by its colourant and tint only.
ZuColor withoutAlternates(ZuColor color)
{
    // Works on a by-value copy, so the caller's colour keeps its alternates. Storing and look-up
    // must both pass through here, or the map keys would not match.
    if (color.isSeparation()) {
        color.deleteSeparationRGB();
        color.deleteSeparationCMYK();
    }
    return color;
}

// The colour a token of an entry names; invalid when it names none.
ZuColor colorOfToken(const ZuValue& token, ZuName lowered, const UnicodeString& text)
{
    // Group keywords are matched before any colour reading and become the reserved keys that
    // findGroup looks up later.
    switch (static_cast<std::uint32_t>(lowered)) {
    case name::all:
        return ZuColor(QmOverprint::s_allColors);
    case name::k100:
        return ZuColor(QmOverprint::s_k100);
    case name::registration:
        return ZuColor(QmOverprint::s_registration);
    case name::separation:
        return ZuColor(QmOverprint::s_separation);
    default:
        break;
    }
    if (token.isColor())
        return token.getColorValue();
    if (!lowered.isEmpty())
        if (ZuColor named(lowered); !named.isInvalid())
            return named;
    const ZuValue parsed = ZuParser::parseColor(text);
    return parsed.isColor() ? parsed.getColorValue() : ZuColor();
}

} // namespace

// The map is copied, not shared. A source whose map exists but holds nothing gives a copy without
// a map.
QmOverprint::QmOverprint(const QmOverprint& other)
    : m_colors(other.empty() ? nullptr : std::make_unique<std::map<ZuColor, int>>(*other.m_colors))
{
}

QmOverprint& QmOverprint::operator=(const QmOverprint& other)
{
    // The new map is built before the old one is released, so a failed allocation leaves the
    // setting as it was.
    if (this != &other)
        m_colors = other.empty() ? nullptr : std::make_unique<std::map<ZuColor, int>>(*other.m_colors);
    return *this;
}

bool QmOverprint::parseOverprint(const UnicodeString& text)
{
    // Clearing comes first, so empty text and auto both succeed with an empty setting. A failure
    // does not restore the old setting, and entries already stored stay.
    clear();
    UnicodeString trimmed(text);
    trimmed.trim();
    if (trimmed.isEmpty() || trimmed.caseCompare(u"auto", U_FOLD_CASE_DEFAULT) == 0)
        return true;

    ZuTokenizer tokens(trimmed);
    bool failed = false;
    for (bool lastEntry = false; !lastEntry;) {
        // Nonzero mode is on unless the entry turns it off, so the keyword nonzero matters only
        // after full or zero. For "k100 stroke full" the flags go 8, 10, 2.
        int flags = NonzeroMode;
        ZuColor color;
        for (;;) {
            const ZuValue token = tokens.nextTokenValueFunc();
            if (token.isNull() || token.isDelimiter(u',')) {
                lastEntry = token.isNull();
                break;
            }
            // The lower-case copy serves the keyword match; colorOfToken also gets the text as
            // written.
            UnicodeString word = tokens.getLastTokenText();
            word.toLower();
            const ZuName lowered = token.isName() ? ZuName::find(word) : ZuName();
            switch (static_cast<std::uint32_t>(lowered)) {
            case name::none:
                flags |= NoOverprint;
                continue;
            case name::stroke:
                flags |= OverprintStroke;
                continue;
            case name::paint:
                flags |= OverprintPaint;
                continue;
            case name::nonzero:
                flags |= NonzeroMode;
                continue;
            case name::full:
            case name::zero:
                flags &= ~NonzeroMode;
                continue;
            default:
                break;
            }
            if (!color.isInvalid())
                failed = true; // a second colour in one entry: the later one stands
            color = colorOfToken(token, lowered, tokens.getLastTokenText());
            if (color.isInvalid())
                failed = true;
        }
        if (color.isInvalid()) {
            // A trailing comma ends up here: "k100," stores k100, then meets an empty last entry
            // and returns false.
            if (lastEntry)
                return false;
            failed = true;
            continue;
        }
        // An entry that names no use applies to both: "k100" alone gives 8 + 2 + 4 = 14, while
        // "k100 none" stays at 9.
        if ((flags & (NoOverprint | OverprintStroke | OverprintPaint)) == 0)
            flags |= OverprintStroke | OverprintPaint;
        if (!m_colors)
            m_colors = std::make_unique<std::map<ZuColor, int>>();
        (*m_colors)[withoutAlternates(color)] = flags;
    }
    return !failed;
}

// Looks up the key as given, so callers strip alternates first. The pointer leads into the map and
// lasts no longer than its entry; null means no entry, which differs from a stored NoOverprint.
const int* QmOverprint::find(const ZuColor& color) const
{
    if (!m_colors)
        return nullptr;
    const auto found = m_colors->find(color);
    return found == m_colors->end() ? nullptr : &found->second;
}

int QmOverprint::getOverprint(const ZuColor& color) const
{
    // Alpha is tested before any look-up, so it wins even over an entry for that very colour.
    if (empty() || color.hasAlpha())
        return NoOverprint;
    if (const int* own = find(withoutAlternates(color)))
        return *own;
    // Without a k100 entry the search goes on to the groups below.
    if (color.isK100())
        if (const int* k100 = findGroup(s_k100))
            return *k100;
    if (color.isSeparation()) {
        const int* group = nullptr;
        if (color.isRegistrationName())
            group = findGroup(s_registration);
        // Registration falls back to the separation group before all. With "separation stroke, all
        // none", a registration colour without its own entry gets 10, and a colour that is no
        // separation gets 9.
        if (!group)
            group = findGroup(s_separation);
        if (group)
            return *group;
    }
    if (const int* all = findGroup(s_allColors))
        return *all;
    return NoOverprint;
}

} // namespace GyrEngine
