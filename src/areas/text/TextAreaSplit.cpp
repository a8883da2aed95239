// Splitting a text area at a line break: the area keeps the text that stays on the line, a new continued piece
// takes the rest. The piece's glyphs are sliced from the area's shaped run, never shaped or copied anew, so a long
// paragraph costs one shaping however many lines it breaks into.
#include "areas/text/TextArea.h"
#include "common/ZuNames.h"
#include "font/QmFont.h"
#include "font/QmStringWithGlyphInfo.h"
#include "fotree/TextFO.h"
#include "properties/FPNames.h"

#include <unicode/uchar.h>

namespace GyrEngine {

namespace name = ZuCommonNS::name;

namespace {

constexpr char16_t s_noCharacter = 0xFFFF;

// The unit at `index`, or U+FFFF past either end.
char16_t unitAt(const UnicodeString& text, int index)
{
    return index >= 0 && index < text.length() ? text.charAt(index) : s_noCharacter;
}

bool isAlphabetic(char16_t c)
{
    return c != s_noCharacter && u_isUAlphabetic(c);
}

// The characters that a break may add or drop between the kept text and the object's own text: white space and
// the three hyphens.
bool isSeparator(char16_t c)
{
    return c != s_noCharacter && (u_isUWhiteSpace(c) || c == u'\u2010' || c == u'-' || c == u'\u00AD');
}

// The index of the last occurrence of `part` in `text`; -1 when there is none. When `text` ends with `part`, as it
// does at every ordinary break, that is its end and no search is needed.
int lastIndexOf(const UnicodeString& text, const UnicodeString& part)
{
    const int tail = text.length() - part.length();
    if (tail >= 0 && text.compare(tail, part.length(), part) == 0)
        return tail;
    return text.lastIndexOf(part);
}

// Where the piece's first character stands in the text of the generating text object: walks the kept text against
// the object's text from the area's own position, passing over what the break added (a hyphen) or dropped (white
// space, a soft hyphen) and over letters that hyphenation respelled.
class PiecePositionAligner
{
public:
    PiecePositionAligner(UnicodeString objectText, const UnicodeString& kept, const UnicodeString& remaining,
                         const UnicodeString& hyphenationCharacter, int areaPosition)
        : m_text(std::move(objectText)), m_kept(kept), m_remaining(remaining), m_hyphen(hyphenationCharacter),
          m_j(areaPosition), m_unaligned(areaPosition + kept.length())
    {
    }

    // The piece's text position; `m_unaligned` (the area's position plus the kept length) when the walk finds no
    // better answer.
    int align()
    {
        for (;;) {
            if (m_j >= m_text.length())
                return m_unaligned;
            if (m_i >= m_kept.length())
                return skipDroppedWhiteSpace();
            char16_t c = unitAt(m_text, m_j);
            char16_t d = unitAt(m_kept, m_i);
            if (c == d) {
                ++m_i, ++m_j;
                continue;
            }
            while (c != s_noCharacter && c != d && isSeparator(c))
                c = unitAt(m_text, ++m_j);
            while (d != s_noCharacter && d != c && isSeparator(d))
                d = unitAt(m_kept, ++m_i);
            if (c == d) {
                ++m_i, ++m_j;
                continue;
            }
            if (m_i == 0 && realignFirstCharacter(d))
                continue;
            d = unitAt(m_kept, m_i);
            if (d == s_noCharacter)
                return m_j;
            if (m_kept.tempSubString(m_i) == m_hyphen)
                return m_unaligned - 1;
            ++m_i, ++m_j;
        }
    }

private:
    // All of the kept text matched: the piece starts after the white space the break dropped.
    int skipDroppedWhiteSpace()
    {
        const char16_t first = unitAt(m_remaining, 0);
        while (unitAt(m_text, m_j) != first && u_isUWhiteSpace(unitAt(m_text, m_j)))
            ++m_j;
        return m_j;
    }

    // The first kept character is still unmatched: letters on either side may have been respelled. True when the
    // walk found a common character and stepped past it.
    bool realignFirstCharacter(char16_t d)
    {
        while (isAlphabetic(unitAt(m_text, m_j)) && unitAt(m_text, m_j) != d)
            ++m_j;
        if (unitAt(m_text, m_j) == d) {
            m_i = 1;
            ++m_j;
            return true;
        }
        const char16_t c = unitAt(m_text, m_j);
        while (isAlphabetic(unitAt(m_kept, m_i)) && unitAt(m_kept, m_i) != c)
            ++m_i;
        if (unitAt(m_kept, m_i) == c) {
            ++m_i;
            ++m_j;
            return true;
        }
        return false;
    }

    const UnicodeString m_text; // a copy shares the object's buffer
    const UnicodeString& m_kept;
    const UnicodeString& m_remaining;
    const UnicodeString& m_hyphen;
    int m_i = 0;
    int m_j;
    const int m_unaligned;
};

// `text` without its soft hyphens.
UnicodeString withoutSoftHyphens(UnicodeString text)
{
    return text.findAndReplace(UnicodeString(u'\u00AD'), UnicodeString());
}

} // namespace

ZuPtr<TextArea> TextArea::splitTextArea2(const UnicodeString& keptText, const UnicodeString& remainingText,
                                         BreakPosKind kind)
{
    ZuPtr<TextArea> piece;
    if (!remainingText.isEmpty()) {
        piece = ZuPtr<TextArea>(splitArea(nullptr));
        if (piece)
            piece->setTextFlag(TextFlag::PrecededByJoiner | TextFlag::PrecededByNonJoiner, false);
    }
    setTextFlag(TextFlag::FollowedByJoiner | TextFlag::FollowedByNonJoiner | TextFlag::SoftHyphenBreak, false);
    const UnicodeString text = getText();
    const int tail = text.length() - remainingText.length();

    switch (kind) {
    case BreakPosKind::SoftHyphen:
        if (piece)
            piece->setTruncateText(*this, tail, remainingText.length());
        setText(keptText);
        setTextFlag(TextFlag::SoftHyphenBreak);
        break;
    case BreakPosKind::Space: {
        if (piece)
            piece->setTruncateText(*this, tail, remainingText.length());
        truncateText(0, keptText.length());
        // The actual text keeps the dropped space when it is one that shows.
        const int dropped = lastIndexOf(text, remainingText) - 1;
        const UnicodeString space(dropped >= 0 && dropped < text.length() ? text.charAt(dropped) : s_noCharacter);
        if (!GyrFont::QmFont::getAvailableString(space, false, true).isEmpty())
            setTextFlag(TextFlag::BreakSpace);
        break;
    }
    default:
        if (isHyphenatedBreak(kind)) {
            splitHyphenated(text, keptText, remainingText, piece.get());
        } else {
            if (piece)
                piece->setTruncateText(*this, keptText.length(), remainingText.length());
            truncateText(0, keptText.length());
        }
        break;
    }

    const bool emPitch = checkGlyphOrientationAndNeedEmPitch(0xFFFF);
    setIPDimRange(m_textFont.getTextFontWidthRange(this, m_textFont.getTextWithGlyphInfo(), 0, -1, emPitch, nullptr));
    if (!piece)
        return piece;
    piece->setIPDimRange(piece->m_textFont.getTextFontWidthRange(piece.get(), piece->m_textFont.getTextWithGlyphInfo(),
                                                                 0, -1, emPitch, nullptr));
    piece->m_position = QmLengthRange::fixed(0.0f);
    const int position = m_sourceOffset;
    piece->m_sourceOffset = position + keptText.length();
    if (const auto* textFO = zu_cast<const TextFO>(getFObject()))
        piece->m_sourceOffset =
            (PiecePositionAligner(textFO->getText(), keptText, remainingText, getHyphenationCharacter(), position)
                 .align());
    return piece;
}

void TextArea::splitHyphenated(const UnicodeString& text, const UnicodeString& kept, const UnicodeString& remaining,
                               TextArea* piece)
{
    int index = remaining.isEmpty() ? text.length() : lastIndexOf(text, remaining);
    if (index > 0 && index == text.length() - remaining.length()) {
        if (piece)
            piece->setTruncateText(*this, index, text.length() - index);
    } else {
        // The remainder was respelled or lost a soft hyphen: find where the letters it starts with end the old text.
        UnicodeString start = remaining;
        for (int i = 0; i < start.length();) {
            const UChar32 c = start.char32At(i);
            if (c == 0xAD)
                start.remove(i, 1);
            else if (u_isUAlphabetic(c))
                i += U16_LENGTH(c);
            else
                break;
        }
        index = text.endsWith(start) ? text.length() - start.length() : -1;
        if (piece)
            piece->setText(remaining);
    }
    setText(kept);
    setTextFlag(TextFlag::HyphenatedEnd);

    if (index >= 0) {
        const UnicodeString before = text.tempSubString(0, index);
        if (getActualText() != before) {
            const bool preserve = getTrait(fp::soft_hyphen_treatment).getNameValue() == name::preserve;
            setTrait(fp::alternative_text, ZuValue(preserve ? before : withoutSoftHyphens(before)));
            setTextFlag(TextFlag::ExplicitActualText);
        }
        return;
    }

    // Hyphenation respelled the word ("Schiff-" and "fahrt"): the kept part's actual text is the longest start of
    // the kept text that the old text begins with.
    const int addedLength = U16_LENGTH(kept.char32At(kept.length() - 1));
    UnicodeString head =
        kept.length() <= addedLength ? UnicodeString() : kept.tempSubString(0, kept.length() - addedLength);
    if (!text.startsWith(head)) {
        UnicodeString matched;
        for (int end = kept.moveIndex32(0, 1); end < kept.length(); end = kept.moveIndex32(end, 1)) {
            const UnicodeString prefix = kept.tempSubString(0, end);
            if (!text.startsWith(prefix))
                break;
            matched = prefix;
        }
        if (!matched.isEmpty())
            head = matched;
        setTrait(fp::alternative_text, ZuValue(head));
        setTextFlag(TextFlag::ExplicitActualText);
    }
    if (piece) {
        piece->setTrait(fp::alternative_text, ZuValue(text.tempSubString(std::min(head.length(), text.length()))));
        piece->setTextFlag(TextFlag::ExplicitActualText);
    }
}

} // namespace GyrEngine
