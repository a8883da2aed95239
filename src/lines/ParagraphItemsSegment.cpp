// The total-fit items of one segment of a text area's text (usually a word and the space after it): the word's
// boxes cut at its hyphenation points, the items of a hyphen or soft hyphen that ends it, the glue of its space,
// the glues and boxes that let punctuation hang, and the retained spaces of the inline areas around it.
#include "areas/LineArea.h"
#include "areas/text/TextArea.h"
#include "common/ZuChar.h"
#include "engine/ProgressItem.h"
#include "font/QmStringWithGlyphInfo.h"
#include "fotree/FOFlags.h"
#include "fotree/FObject.h"
#include "lines/FindBreakPosInParagraphText.h"
#include "lines/ParagraphItems.h"
#include "lines/RetainSpaces.h"
#include "settings/QmSettings.h"

#include <cmath>
#include <optional>

namespace GyrEngine::NewLineBreaking {

using ZuCommonNS::isNumber;
using ZuCommonNS::ZuChar;
using ItemType = ProgressItem::ItemType;

namespace {

// Each component of `range` less `length`, where the component is a number.
void subtractFromEach(QmLengthRange& range, ZuLength length)
{
    for (ZuLength* component : {&range.value, &range.minimum, &range.optimum, &range.maximum})
        if (isNumber(*component))
            *component = float(*component) - float(length);
}

// Each component of `range` plus that of `other`, where both are numbers.
void addToEach(QmLengthRange& range, const QmLengthRange& other)
{
    ZuLength* mine[] = {&range.value, &range.minimum, &range.optimum, &range.maximum};
    const ZuLength theirs[] = {other.value, other.minimum, other.optimum, other.maximum};
    for (int i = 0; i < 4; ++i)
        if (isNumber(*mine[i]) && isNumber(theirs[i]))
            *mine[i] = float(*mine[i]) + float(theirs[i]);
}

// The value of a space that is not suppressed, else 0.
ZuLength unsuppressedValue(const QmSpace& space)
{
    return space.suppressed ? ZuLength(0.0f) : space.range.value;
}

// Whether a break after `area` is forbidden by the keep of the content that follows it.
bool keepsWithFollowingContent(const TextArea* area)
{
    InlineProgressItem walk(area, ItemType::Close);
    for (walk.nextItem(); !walk.isNone(); walk.nextItem())
        if (walk.getType() == ItemType::Open)
            return walk.getKeepStrengthWithPrevious(nullptr) > KeepStrength::Breakable;
    return area->isUnbreakable();
}

// Whether a text is the one character `c`; asked of every segment, without making a text to compare with.
bool isOnly(const UnicodeString& text, char16_t c)
{
    return text.length() == 1 && text[0] == c;
}

// Whether `area` holds the text of an unbreakable-word object, after which the line may break.
bool endsUnbreakableWord(const TextArea* area)
{
    const FObject* fo = area->getFObject();
    return fo && fo->hasFlag(FOFlag::UnbreakableWord);
}

} // namespace

// The items of one segment of the combined text, in the order the segment's steps append them. The fields are
// what the steps share: how the segment ends, the punctuation that may hang, and where the word's boxes have got to.
class FindBreakPosInParagraphText::SegmentItems
{
public:
    SegmentItems(const FindBreakPosInParagraphText& text, int start, int end, bool unbreakableBreak)
        : m_text(text), m_items(text.m_line->getParagraphItems()), m_retained(text.m_line), m_start(start), m_end(end),
          m_s0(start - text.m_prefixLength), m_e(end - text.m_prefixLength), m_unbreakableBreak(unbreakableBreak),
          m_hyphenPenalty(text.m_settings->getPenaltyHyphenation()), m_spaceStart(text.m_area->getSpace(QmSide_start)),
          m_spaceEnd(text.m_area->getSpace(QmSide_end))
    {
    }

    bool run(int abbreviationCount, int& hyphenIndex, const Positions& positions);

private:
    void forcedLineFeed();
    void readSegmentEnd();
    void raiseSolidusPenalty(int abbreviationCount);
    void findHangingPunctuation();
    void hyphenatedParts(int& hyphenIndex, const Positions& positions);
    void hyphenationPoint(const GyrHyphen::HyphenatePosition& point, const GyrFont::QmStringWithGlyphInfo* glyphs);
    void restOfWord();
    void hyphenAtEnd();
    void trailingSpace();
    bool keepsSpaceWithWhatFollows() const;
    // The width of the whole word, [s0, wordEnd): measured only when a hyphenation point or the rest of the word
    // asks for it, once.
    ZuLength wholeWidth();
    ZuLength lead(int from) const { return from == 0 ? unsuppressedValue(m_spaceStart) : ZuLength(0.0f); }

    const FindBreakPosInParagraphText& m_text;
    ParagraphItems* m_items;
    RetainSpaces m_retained;
    const int m_start;
    const int m_end;
    const int m_s0; // the segment in the area's own text
    const int m_e;
    const bool m_unbreakableBreak;
    const int m_hyphenPenalty;

    int m_lastStart = 0;
    UChar32 m_last = 0;
    bool m_fixedSpace = false;
    bool m_rigidSpace = false;
    bool m_trailingSpace = false;
    bool m_preservedSpace = false;
    int m_wordEnd = 0;

    bool m_endHanging = false;
    QmLengthRange m_hangEnd = QmLengthRange::fixed(0.0f);
    bool m_startHanging = false;
    QmLengthRange m_hangStart;

    const QmSpace m_spaceStart;
    const QmSpace m_spaceEnd;
    std::optional<ZuLength> m_wholeWidth;
    int m_partStart = 0; // where the next box of the word begins
    float m_lig = 0.0f;
    float m_split = 0.0f;

    bool m_softHyphen = false;
    bool m_hardHyphen = false;
    bool m_doubledHyphen = false;
};

bool FindBreakPosInParagraphText::SegmentItems::run(int abbreviationCount, int& hyphenIndex, const Positions& positions)
{
    if (isOnly(m_text.ownText(), u'\n')) {
        forcedLineFeed();
        return true;
    }
    readSegmentEnd();
    if (abbreviationCount > 0 && m_items->itemCount() > 1)
        raiseSolidusPenalty(abbreviationCount);
    findHangingPunctuation();
    m_partStart = m_s0;
    if (!m_text.m_breakingInfo.unbreakable)
        hyphenatedParts(hyphenIndex, positions);
    restOfWord();
    hyphenAtEnd();
    trailingSpace();
    // Hyphenation points inside the word are no break at its end: the caller still owes the break after it.
    return m_trailingSpace || m_preservedSpace || m_softHyphen || m_hardHyphen || m_doubledHyphen;
}

void FindBreakPosInParagraphText::SegmentItems::forcedLineFeed()
{
    m_items->avoidWidowWords(m_text.m_line);
    if (float(m_items->getLastLineEndIndent()) != 0.0f)
        m_items->piBox(m_items->getLastLineEndIndent(), nullptr, 0, 0, 0.0f, 0.0f);
    m_retained.boxRetainSpaceEnd();
    m_items->piPenalty(0.0f, s_forcedPenalty, m_text.m_area, m_s0, 1);
    m_retained.boxRetainSpaceStart();
}

// The last character, the space that may end the segment, and where the word before that space ends.
void FindBreakPosInParagraphText::SegmentItems::readSegmentEnd()
{
    const UnicodeString& own = m_text.ownText();
    // A last code unit that is no surrogate is the last code point: ICU is asked only about the others.
    const char16_t lastUnit = own.charAt(m_e - 1);
    const bool single = !U16_IS_SURROGATE(lastUnit);
    m_lastStart = single ? m_e - 1 : own.getChar32Start(m_e - 1);
    m_last = single ? UChar32(lastUnit) : own.char32At(m_lastStart);
    const bool fixedWidthArea = m_text.m_area->hasTextFlag(TextFlag::FixedSpaceWidth);
    m_fixedSpace = ZuChar::isFixedWidthSpaceChar(m_last) || isOnly(own, u'\t') || fixedWidthArea;
    m_rigidSpace = ZuChar::isFixedWidthSpaceChar(m_last) || fixedWidthArea;
    m_trailingSpace =
        (m_last == 0x20 && !m_text.m_whiteSpacePreserve) || m_last == 0x200B || m_last == 0x00A0 || m_fixedSpace;
    m_preservedSpace = !m_trailingSpace && m_last == 0x20 && m_text.m_whiteSpacePreserve;
    m_wordEnd = m_trailingSpace ? m_lastStart : m_e;
    const bool wordSpace = m_trailingSpace && (m_last == 0x20 || m_last == 0x200B) && !m_fixedSpace;
    if (wordSpace)
        while (m_wordEnd > m_s0 && (own[m_wordEnd - 1] == 0x20 || own[m_wordEnd - 1] == 0x200B))
            --m_wordEnd;
}

// A solidus before an abbreviation is no place for a break: the break after it costs more.
void FindBreakPosInParagraphText::SegmentItems::raiseSolidusPenalty(int abbreviationCount)
{
    // The items are looked at first: the break before nearly every word is a space's glue, not a penalty after a
    // solidus, and then the word need not be measured against the abbreviation count.
    int l = m_items->itemCount() - 1;
    while (l >= 0 && m_items->item(l).hasFlag(ItemFlag::RetainedSpace))
        --l;
    if (l < 0 || m_items->item(l).type != ParagraphItemType::Penalty || m_items->item(l).isForcedPenalty())
        return;
    int b = l - 1;
    while (b >= 0 && m_items->item(b).hasFlag(ItemFlag::RetainedSpace))
        --b;
    if (b < 0)
        return;
    const ParagraphItem& box = m_items->item(b);
    if (!box.isBox() || box.textLength <= 0 || !box.area || !box.area->isTextArea())
        return;
    const UnicodeString boxText = box.area->getText();
    const int lastIndex = box.textStart + box.textLength - 1;
    if (lastIndex < 0 || lastIndex >= boxText.length() || boxText[lastIndex] != u'/')
        return;
    const int contextEnd = m_wordEnd + (m_text.m_script == m_text.m_nextScript ? m_text.m_followingLength : 0);
    // The area's text and the text after it, as the combined text holds them.
    const UnicodeString context = m_text.m_combinedText.tempSubString(m_text.m_prefixLength);
    if (LineArea::checkAbbreviation(context, abbreviationCount, m_s0, contextEnd))
        m_items->item(l).penalty += m_text.m_settings->getPenaltyAbbreviationCharacterCount();
}

// Punctuation that may hang past the end of the line, or before its start.
void FindBreakPosInParagraphText::SegmentItems::findHangingPunctuation()
{
    const std::uint16_t hangBits = m_text.m_hangingPunctuation;
    const UnicodeString& own = m_text.ownText();
    if ((hangBits & (HangingPunctuation::Last | HangingPunctuation::End | HangingPunctuation::AllowEnd)) &&
        !(m_trailingSpace && m_lastStart <= 0) && !m_unbreakableBreak &&
        (!(hangBits & HangingPunctuation::Last) || m_lastStart == m_text.m_ownLength - 1)) {
        const UChar32 h = m_trailingSpace && m_wordEnd > 0 ? own.char32At(own.getChar32Start(m_wordEnd - 1)) : m_last;
        if (m_text.m_lang.isHangingEndChar(h, m_text.m_script)) {
            m_hangEnd = m_text.getCharWidth(h);
            m_endHanging = true;
        }
    }
    if ((hangBits & HangingPunctuation::Start) && !(m_trailingSpace && m_lastStart >= m_text.m_ownLength)) {
        const UnicodeString& combined = m_text.m_combinedText;
        const UChar32 g = m_end < combined.length() ? combined.char32At(m_end) : 0xFFFF;
        if (g != 0xFFFF && m_text.m_lang.isHangingStartChar(g, m_text.m_script)) {
            m_hangStart = m_text.getCharWidth(g);
            m_startHanging = true;
        }
    }
}

// The word, cut at its hyphenation points: a box for each part and the break items of each point.
void FindBreakPosInParagraphText::SegmentItems::hyphenatedParts(int& hyphenIndex, const Positions& positions)
{
    const int count = static_cast<int>(positions.size());
    while (hyphenIndex < count && positions[hyphenIndex].point() <= m_start)
        ++hyphenIndex;
    const GyrFont::QmStringWithGlyphInfo* glyphs = m_text.m_area->getTextWithGlyphInfo();
    for (; hyphenIndex < count && positions[hyphenIndex].point() <= m_text.m_prefixLength + m_wordEnd; ++hyphenIndex)
        hyphenationPoint(positions[hyphenIndex], glyphs);
}

void FindBreakPosInParagraphText::SegmentItems::hyphenationPoint(const GyrHyphen::HyphenatePosition& point,
                                                                 const GyrFont::QmStringWithGlyphInfo* glyphs)
{
    const FindBreakPosInParagraphText& text = m_text;
    const int b = m_partStart;
    const int p = point.point() - text.m_prefixLength;
    const int partEnd = p - point.removed.length();
    if (partEnd < b)
        return;
    const float part = text.widthOfRange(b, partEnd);
    // A point inside a ligature: the two halves measured apart differ from the whole.
    float join = 0.0f;
    float newLig = 0.0f;
    if (glyphs && glyphs->length() > 0 && partEnd > 0 && partEnd < m_wordEnd &&
        glyphs->forwardGlyphPosition(partEnd - 1) > partEnd) {
        const float w1 = text.widthOfText(text.ownText().tempSubStringBetween(b, partEnd));
        const float w2 = text.widthOfText(text.ownText().tempSubStringBetween(partEnd, m_wordEnd));
        join = w1 + w2 - float(wholeWidth());
        newLig = float(text.widthOfRange(b, glyphs->forwardGlyphPosition(partEnd))) - w1;
    }
    const ZuLength trail =
        partEnd == text.m_ownLength - m_e + m_wordEnd ? unsuppressedValue(m_spaceEnd) : ZuLength(0.0f);
    m_items->piBox(part - m_lig - m_split + newLig, text.m_area, b, partEnd - b, lead(b), trail);
    m_lig = newLig;

    const ZuLength letterSpacing = text.m_letterSpacing.value;
    float base = m_endHanging ? 0.0f : float(text.m_hyphenCharWidth.value) + 2.0f * float(letterSpacing);
    m_split =
        float(text.widthOfRange(m_s0, partEnd)) + float(text.widthOfRange(partEnd, m_wordEnd)) - float(wholeWidth());
    if (!point.preBreak.isEmpty() && isNumber(base))
        base += float(text.widthOfText(point.preBreak)) + 2.0f * float(letterSpacing);
    if (join + m_split > 0.0f)
        m_items->widenLineForHyphenation();

    m_retained.boxRetainSpaceEnd();
    UnicodeString pre = point.preBreak;
    pre.append(text.hyphenChar());
    m_items->piFlaggedPenalty(join + base + m_split, m_hyphenPenalty, text.m_area, partEnd, point.removed.length(), pre,
                              point.postBreak);
    m_retained.glueRetainSpaces();
    // The removed characters stand while the word is whole; the post-break text only at a line start.
    if (!point.removed.isEmpty())
        m_items->piGlue(text.widthOfText(point.removed), 0.0f, 0.0f, nullptr, 0, 0, false);
    if (!point.postBreak.isEmpty()) {
        const ZuLength post = text.widthOfText(point.postBreak);
        m_items->piGlue(-float(post), 0.0f, 0.0f, nullptr, 0, 0, false);
        m_items->piBox(post, nullptr, 0, 0, 0.0f, 0.0f);
    }
    m_retained.boxRetainSpaceStart();
    m_partStart = p;
}

ZuLength FindBreakPosInParagraphText::SegmentItems::wholeWidth()
{
    if (!m_wholeWidth)
        m_wholeWidth = m_text.widthOfRange(m_s0, m_wordEnd);
    return *m_wholeWidth;
}

// The rest of the word, up to the hyphen that is doubled at a break.
void FindBreakPosInParagraphText::SegmentItems::restOfWord()
{
    const bool hyphenRules = !m_text.m_breakingInfo.unbreakable && !m_trailingSpace;
    m_softHyphen = hyphenRules && m_last == 0x00AD && !m_text.m_softHyphenPreserve;
    const bool hyphen = hyphenRules && (m_last == 0x2010 || m_last == 0x002D);
    m_doubledHyphen = hyphen && m_text.m_doubleHyphen;
    m_hardHyphen = hyphen && !m_text.m_doubleHyphen;
    const int boxEnd = m_doubledHyphen ? m_lastStart : m_wordEnd;
    if (boxEnd <= m_partStart)
        return;
    TextArea* area = m_text.m_area;
    // A word without hyphenation points is one box: the whole word.
    const ZuLength measured =
        m_partStart == m_s0 && boxEnd == m_wordEnd ? wholeWidth() : m_text.widthOfRange(m_partStart, boxEnd);
    ZuLength width = float(measured) - float(m_hangEnd.value) - m_split - m_lig;
    if (area->hasTextFlag(TextFlag::ProvisionalCitation))
        width = area->getIPDimRange().value;
    const ZuLength trail =
        boxEnd == m_wordEnd && m_e == m_text.m_ownLength ? unsuppressedValue(m_spaceEnd) : ZuLength(0.0f);
    m_items->piBox(width, area, m_partStart, boxEnd - m_partStart, lead(m_partStart), trail);
}

// The break items of a hyphen or soft hyphen that ends the word.
void FindBreakPosInParagraphText::SegmentItems::hyphenAtEnd()
{
    TextArea* area = m_text.m_area;
    if (m_doubledHyphen) {
        // The hyphen ends the line and begins the next one again.
        const UnicodeString hy(m_last);
        const ZuLength hyWidth = m_text.widthOfText(hy);
        m_retained.boxRetainSpaceEnd();
        m_items->piFlaggedPenalty(m_endHanging ? ZuLength(0.0f) : hyWidth, m_hyphenPenalty, area, m_lastStart,
                                  m_e - m_lastStart, hy, hy);
        m_retained.glueRetainSpaces();
        m_retained.boxRetainSpaceStart();
        m_items->piBox(hyWidth, area, m_lastStart, m_e - m_lastStart, 0.0f, 0.0f);
    } else if (m_softHyphen) {
        m_retained.boxRetainSpaceEnd();
        m_items->piFlaggedPenalty(m_endHanging ? ZuLength(0.0f) : m_text.m_hyphenCharWidth.value, m_hyphenPenalty, area,
                                  m_lastStart, m_e - m_lastStart, m_text.hyphenChar(), UnicodeString());
        m_endHanging = false;
        m_retained.glueRetainSpaces();
        m_retained.boxRetainSpaceStart();
    } else if (m_hardHyphen) {
        m_retained.boxRetainSpaceEnd();
        m_items->piFlaggedPenalty(0.0f, m_hyphenPenalty, area, m_e, 0, UnicodeString(), UnicodeString());
        m_retained.glueRetainSpaces();
        m_retained.boxRetainSpaceStart();
    }
}

// The space that ends the segment, with the glues of hanging punctuation around it; the retained spaces around a
// breakable space are folded into it.
void FindBreakPosInParagraphText::SegmentItems::trailingSpace()
{
    TextArea* area = m_text.m_area;
    QmLengthRange space;
    bool noBreak = false;
    bool spaceStartBoxOwed = false;
    if (m_trailingSpace) {
        if (m_fixedSpace)
            space = area->getIPDimRange();
        else if (m_e - m_wordEnd > 1)
            space = area->calcTextWidthRange(area->getTextWithGlyphInfo(), m_wordEnd, m_e - m_wordEnd);
        else
            space = m_text.getCharWidth(m_last);
        if (m_wordEnd == m_s0) {
            addToEach(space, m_spaceEnd.range);
            addToEach(space, m_spaceStart.range);
            space.normalize();
            if (m_rigidSpace || m_last == 0x200B)
                space.minimum = space.maximum = space.optimum;
        }
        noBreak = keepsSpaceWithWhatFollows();
        if (!noBreak) {
            if ((m_text.m_ownLength == 1 || m_e < m_text.m_ownLength) && m_retained.retainsEnd()) {
                if (ParagraphItem* box = m_items->piBoxRatainSpace(m_retained.spaceEnd()))
                    box->flags |= ItemFlag::SpaceEndBox;
                subtractFromEach(space, m_retained.spaceEnd().range.optimum);
            }
            if (m_retained.retainsStart()) {
                subtractFromEach(space, m_retained.spaceStart().range.optimum);
                spaceStartBoxOwed = true;
            }
        }
    }
    if (m_endHanging) {
        ParagraphItem* glue = m_items->piGlue(m_hangEnd.optimum, float(m_hangEnd.maximum) - float(m_hangEnd.optimum),
                                              float(m_hangEnd.optimum) - float(m_hangEnd.minimum), area, m_e, 0, false);
        glue->flags |= ItemFlag::HangEnd;
        if (m_text.m_hangingPunctuation & HangingPunctuation::End)
            glue->flags |= ItemFlag::HangForce;
    }
    if (m_trailingSpace)
        m_items->piGlue(space.optimum, float(space.maximum) - float(space.optimum),
                        float(space.optimum) - float(space.minimum), area, m_wordEnd, m_lastStart - m_wordEnd + 1,
                        noBreak);
    if (m_preservedSpace && !m_text.m_breakingInfo.unbreakable) {
        const QmLengthRange c = m_text.getCharWidth(m_last);
        m_items->piGlue(0.0f, float(c.maximum) - float(c.optimum), 0.0f, area, m_wordEnd, 0, false);
    }
    if (m_startHanging) {
        m_items->piGlue(m_hangStart.optimum, float(m_hangStart.maximum) - float(m_hangStart.optimum),
                        float(m_hangStart.optimum) - float(m_hangStart.minimum), area, m_e, 0, m_unbreakableBreak);
        m_items->piBox(-float(m_hangStart.optimum), nullptr, 0, 0, 0.0f, 0.0f);
    }
    if (spaceStartBoxOwed)
        if (ParagraphItem* box = m_items->piBoxRatainSpace(m_retained.spaceStart()))
            box->flags |= ItemFlag::SpaceStartBox;
}

// Whether the line may not break at the segment's space: a no-break space, a single word kept whole, the keep of
// what follows the area at its end, or an unbreakable text.
bool FindBreakPosInParagraphText::SegmentItems::keepsSpaceWithWhatFollows() const
{
    if (m_last == 0x00A0 || m_text.m_singleWord)
        return true;
    if (m_e == m_text.m_ownLength)
        return !endsUnbreakableWord(m_text.m_area) && keepsWithFollowingContent(m_text.m_area);
    return m_text.m_breakingInfo.unbreakable;
}

bool FindBreakPosInParagraphText::piBreakText(int start, int end, int abbreviationCount, int& hyphenIndex,
                                              const Positions& positions, bool unbreakableBreak) const
{
    return SegmentItems(*this, start, end, unbreakableBreak).run(abbreviationCount, hyphenIndex, positions);
}

} // namespace GyrEngine::NewLineBreaking
