/*
 * Turns attribute text of the area-tree file into values and colour profile names into
 * attribute-name text and back, and supplies the side tables that loading walks. parseFileValue
 * first tries the brace form through CompoundReader, a recursive reader whose single position
 * moves forward through the text as nested calls share it. If that reading fails or leaves text
 * over, the whole text goes to ZuParser instead, so a malformed compound is not reported as an
 * error. The two profile-name functions are inverses and must change together.
 */
#include "areas/treefile/AreaFileValues.h"

#include "common/ZuParser.h"
#include "properties/FPNames.h"

namespace GyrEngine {

using ZuCommonNS::ZuName;
using ZuCommonNS::ZuValue;

namespace {

// Reads `{key:value;...}` from `position` (at the opening brace) to its closing brace, quotes and nested braces
// respected; answers false when the text holds no such compound there.
class CompoundReader
{
public:
    explicit CompoundReader(const UnicodeString& text) : m_text(text) {}

    // On success the position stands just past the closing brace, which lets the caller carry on
    // after a nested compound. On failure `result` is untouched, but the position may have moved,
    // so the reader can't be used for a second try.
    bool read(ZuValue& result, int depth)
    {
        // The outermost braces have depth 0, so depth 16 is still read and depth 17 fails the
        // whole reading. This bounds the recursion on damaged input.
        if (depth > s_maxCompoundDepth || m_position >= m_text.length() || m_text.charAt(m_position) != u'{')
            return false;
        ++m_position;
        ZuValue compound = ZuValue::makeCompound();
        int items = 0;
        for (;;) {
            skipBlanks();
            if (m_position >= m_text.length())
                return false;
            if (m_text.charAt(m_position) == u'}') {
                ++m_position;
                break;
            }
            UnicodeString key;
            while (m_position < m_text.length() && m_text.charAt(m_position) != u':' &&
                   m_text.charAt(m_position) != u';' && m_text.charAt(m_position) != u'}')
                key.append(m_text.charAt(m_position++));
            key.trim();
            // With `{a:1;b}`, `a` is kept and `b` dropped; `{a:1;;c:3}` likewise keeps only `a`.
            if (m_position >= m_text.length() || m_text.charAt(m_position) != u':') {
                // An item without a value ends the list, as an empty item does.
                if (!skipTo(u'}'))
                    return false;
                ++m_position;
                break;
            }
            ++m_position;
            skipBlanks();
            ZuValue value;
            if (m_position < m_text.length() && m_text.charAt(m_position) == u'{') {
                if (!read(value, depth + 1))
                    return false;
            } else {
                value = ZuCommonNS::ZuParser::parse(itemText());
            }
            if (key.isEmpty())
                return false;
            // Items past the limit are still parsed, though not stored, because the position must
            // reach the closing brace. A repeated key counts again.
            if (++items <= s_maxCompoundItems)
                compound.setNamedItem(key == u"." ? ZuName() : ZuName(key), value);
            skipBlanks();
            if (m_position < m_text.length() && m_text.charAt(m_position) == u';')
                ++m_position;
        }
        result = compound;
        return true;
    }

    bool atEnd()
    {
        skipBlanks();
        return m_position >= m_text.length();
    }

private:
    void skipBlanks()
    {
        while (m_position < m_text.length() &&
               (m_text.charAt(m_position) == u' ' || m_text.charAt(m_position) == u'\t' ||
                m_text.charAt(m_position) == u'\n' || m_text.charAt(m_position) == u'\r'))
            ++m_position;
    }

    bool skipTo(char16_t stop)
    {
        while (m_position < m_text.length() && m_text.charAt(m_position) != stop)
            ++m_position;
        return m_position < m_text.length();
    }

    // The text of one item value, up to the `;` or `}` that ends it outside quotes.
    UnicodeString itemText()
    {
        const int start = m_position;
        char16_t quote = 0;
        while (m_position < m_text.length()) {
            const char16_t ch = m_text.charAt(m_position);
            if (quote) {
                // Steps over the escaped character together with the increment below, so `\"`
                // doesn't close the quote. A backslash at the very end leaves the position one
                // past the length, hence the clamp on `end`.
                if (ch == u'\\')
                    ++m_position;
                else if (ch == quote)
                    quote = 0;
            } else if (ch == u'"' || ch == u'\'') {
                quote = ch;
            } else if (ch == u';' || ch == u'}') {
                break;
            }
            ++m_position;
        }
        const int end = std::min(m_position, m_text.length());
        UnicodeString item = m_text.tempSubString(start, end - start);
        return item.trim();
    }

    // Held by reference: the string must outlive the reader.
    const UnicodeString& m_text;
    int m_position = 0;
};

} // namespace

ZuValue parseFileValue(const UnicodeString& text)
{
    UnicodeString trimmed(text);
    trimmed.trim();
    if (trimmed.startsWith(u"{") && trimmed.endsWith(u"}")) {
        CompoundReader reader(trimmed);
        ZuValue compound;
        // `{a:1}{b:2}` passes the brace test above, but its first compound ends early, so atEnd()
        // rejects it.
        if (reader.read(compound, 0) && reader.atEnd())
            return compound;
    }
    return ZuCommonNS::ZuParser::parse(text);
}

const std::array<SideTrait, 4>& positionTraits()
{
    static const std::array<SideTrait, 4> traits{{{fp::top_position, QmSide_top},
                                                  {fp::bottom_position, QmSide_bottom},
                                                  {fp::left_position, QmSide_left},
                                                  {fp::right_position, QmSide_right}}};
    return traits;
}

const PartialBorderAttributes& partialBorderAttributes(QmSideEnum side)
{
    using ZuCommonNS::ZuName;
    static const std::array<PartialBorderAttributes, 4> names{{
        {ZuName(u"border-before-overridden"), ZuName(u"border-before-own-width")},
        {ZuName(u"border-after-overridden"), ZuName(u"border-after-own-width")},
        {ZuName(u"border-start-overridden"), ZuName(u"border-start-own-width")},
        {ZuName(u"border-end-overridden"), ZuName(u"border-end-own-width")},
    }};
    // The mask keeps the index within the four rows, which must stand in the numeric order of the
    // QmSideEnum values.
    return names[static_cast<std::size_t>(side) & 3];
}

std::array<SideTrait, 2> spaceTraits(bool inlineLevel)
{
    if (inlineLevel)
        return {{{fp::space_start, QmSide_start}, {fp::space_end, QmSide_end}}};
    return {{{fp::space_before, QmSide_before}, {fp::space_after, QmSide_after}}};
}

// `#a_b.c` becomes `_a.ub..c`. Each full stop written starts a two-character pair, which is what
// makes decoding from left to right unambiguous.
UnicodeString encodeProfileName(const UnicodeString& name)
{
    UnicodeString out;
    for (int i = 0; i < name.length(); ++i) {
        const char16_t ch = name.charAt(i);
        if (ch == u'#')
            out.append(u'_');
        else if (ch == u'_')
            out.append(u".u");
        else if (ch == u'.')
            out.append(u"..");
        else
            out.append(ch);
    }
    return out;
}

UnicodeString decodeProfileName(const UnicodeString& text)
{
    UnicodeString out;
    for (int i = 0; i < text.length(); ++i) {
        const char16_t ch = text.charAt(i);
        if (ch == u'_') {
            // A bare `_` can only have come from `#`, since a real one is written `.u`.
            out.append(u'#');
        } else if (ch == u'.' && i + 1 < text.length() && (text.charAt(i + 1) == u'u' || text.charAt(i + 1) == u'.')) {
            out.append(text.charAt(i + 1) == u'u' ? u'_' : u'.');
            ++i;
        } else {
            // A full stop that starts no known pair is kept as it is, so `a.b` stays `a.b`.
            out.append(ch);
        }
    }
    return out;
}

} // namespace GyrEngine
