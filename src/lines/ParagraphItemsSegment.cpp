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

namespace GyrEngine::NewLineBreaking {

using ZuCommonNS::ZuChar;
using ItemType = ProgressItem::ItemType;

namespace {

bool isNumber(ZuLength length)
{
    return !std::isnan(float(length));
}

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
            return walk.getKeepStrengthWithPrevious(nullptr) > KeepStrength::Forbidden - 1;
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

bool FindBreakPosInParagraphText::piBreakText(int start, int end, int abbreviationCount, int& hyphenIndex,
                                              const Positions& positions, bool unbreakableBreak) const
{
    ParagraphItems* items = m_line->getParagraphItems();
    RetainSpaces retained(m_line);
    const int s0 = start - m_prefixLength;
    const int e = end - m_prefixLength;
    const int hyphenPenalty = m_settings->getPenaltyHyphenation();

    // A forced line feed.
    if (isOnly(m_ownText, u'\n')) {
        items->avoidWidowWords(m_line);
        if (float(items->getLastLineEndIndent()) != 0.0f)
            items->piBox(items->getLastLineEndIndent(), nullptr, 0, 0, 0.0f, 0.0f);
        retained.boxRetainSpaceEnd();
        items->piPenalty(0.0f, s_forcedPenalty, m_area, s0, 1);
        retained.boxRetainSpaceStart();
        return true;
    }

    // The last character and the space that may end the segment.
    const int lastStart = m_ownText.getChar32Start(e - 1);
    const UChar32 last = m_ownText.char32At(lastStart);
    const bool fixedWidthArea = m_area->hasTextFlag(TextFlag::FixedSpaceWidth);
    const bool fixedSpace = ZuChar::isFixedWidthSpaceChar(last) || isOnly(m_ownText, u'\t') || fixedWidthArea;
    const bool rigidSpace = ZuChar::isFixedWidthSpaceChar(last) || fixedWidthArea;
    const bool trailingSpace =
        (last == 0x20 && !m_whiteSpacePreserve) || last == 0x200B || last == 0x00A0 || fixedSpace;
    const bool preservedSpace = !trailingSpace && last == 0x20 && m_whiteSpacePreserve;
    int wordEnd = trailingSpace ? lastStart : e;
    const bool wordSpace = trailingSpace && (last == 0x20 || last == 0x200B) && !fixedSpace;
    if (wordSpace)
        while (wordEnd > s0 && (m_ownText[wordEnd - 1] == 0x20 || m_ownText[wordEnd - 1] == 0x200B))
            --wordEnd;

    // A solidus before an abbreviation is no place for a break.
    if (abbreviationCount > 0 && items->itemCount() > 1) {
        const int contextEnd = wordEnd + (m_script == m_nextScript ? m_followingLength : 0);
        // The area's text and the text after it, as the combined text holds them.
        const UnicodeString context = m_combinedText.tempSubString(m_prefixLength);
        if (LineArea::checkAbbreviation(context, abbreviationCount, s0, contextEnd)) {
            int l = items->itemCount() - 1;
            while (l >= 0 && items->item(l).hasFlag(ItemFlag::RetainedSpace))
                --l;
            if (l >= 0 && items->item(l).type == ParagraphItemType::Penalty &&
                items->item(l).penalty >= s_forcedPenalty + 1) {
                int b = l - 1;
                while (b >= 0 && items->item(b).hasFlag(ItemFlag::RetainedSpace))
                    --b;
                if (b >= 0) {
                    const ParagraphItem& box = items->item(b);
                    if (box.isBox() && box.textLength > 0 && box.area && box.area->isTextArea()) {
                        const UnicodeString boxText = box.area->getText();
                        const int lastIndex = box.textStart + box.textLength - 1;
                        if (lastIndex >= 0 && lastIndex < boxText.length() && boxText[lastIndex] == u'/')
                            items->item(l).penalty += m_settings->getPenaltyAbbreviationCharacterCount();
                    }
                }
            }
        }
    }

    // Punctuation that may hang past the end of the line, or before its start.
    bool endHanging = false;
    QmLengthRange hangEnd = QmLengthRange::fixed(0.0f);
    const std::uint16_t hangBits = m_hangingPunctuation;
    if ((hangBits & (HangingPunctuation::Last | HangingPunctuation::End | HangingPunctuation::AllowEnd)) &&
        !(trailingSpace && lastStart <= 0) && !unbreakableBreak &&
        (!(hangBits & HangingPunctuation::Last) || lastStart == m_ownLength - 1)) {
        const UChar32 h =
            trailingSpace && wordEnd > 0 ? m_ownText.char32At(m_ownText.getChar32Start(wordEnd - 1)) : last;
        if (m_lang.isHangingEndChar(h, m_script)) {
            hangEnd = getCharWidth(h);
            endHanging = true;
        }
    }
    bool startHanging = false;
    QmLengthRange hangStart;
    if ((hangBits & HangingPunctuation::Start) && !(trailingSpace && lastStart >= m_ownLength)) {
        const UChar32 g = end < m_combinedText.length() ? m_combinedText.char32At(end) : 0xFFFF;
        if (g != 0xFFFF && m_lang.isHangingStartChar(g, m_script)) {
            hangStart = getCharWidth(g);
            startHanging = true;
        }
    }

    const QmSpace spaceStart = m_area->getSpace(QmSide_start);
    const QmSpace spaceEnd = m_area->getSpace(QmSide_end);
    auto lead = [&](int from) { return from == 0 ? unsuppressedValue(spaceStart) : ZuLength(0.0f); };
    const ZuLength letterSpacing = m_letterSpacing.value;

    // The word, cut at its hyphenation points.
    const ZuLength wholeWidth = widthOfRange(s0, wordEnd);
    int b = s0;
    float lig = 0.0f;
    float split = 0.0f;
    if (!m_breakingInfo.unbreakable) {
        while (hyphenIndex < static_cast<int>(positions.size()) && positions[hyphenIndex].point() <= start)
            ++hyphenIndex;
        const GyrFont::QmStringWithGlyphInfo* glyphs = m_area->getTextWithGlyphInfo();
        for (; hyphenIndex < static_cast<int>(positions.size()) &&
               positions[hyphenIndex].point() <= m_prefixLength + wordEnd;
             ++hyphenIndex) {
            const GyrHyphen::HyphenatePosition& point = positions[hyphenIndex];
            const int p = point.point() - m_prefixLength;
            const int partEnd = p - point.removed.length();
            if (partEnd < b)
                continue;
            const float part = widthOfRange(b, partEnd);
            // A point inside a ligature: the two halves measured apart differ from the whole.
            float join = 0.0f;
            float newLig = 0.0f;
            if (glyphs && glyphs->length() > 0 && partEnd > 0 && partEnd < wordEnd &&
                glyphs->forwardGlyphPosition(partEnd - 1) > partEnd) {
                const float w1 = widthOfText(m_ownText.tempSubStringBetween(b, partEnd));
                const float w2 = widthOfText(m_ownText.tempSubStringBetween(partEnd, wordEnd));
                join = w1 + w2 - float(wholeWidth);
                newLig = float(widthOfRange(b, glyphs->forwardGlyphPosition(partEnd))) - w1;
            }
            const ZuLength trail = partEnd == m_ownLength - e + wordEnd ? unsuppressedValue(spaceEnd) : ZuLength(0.0f);
            items->piBox(part - lig - split + newLig, m_area, b, partEnd - b, lead(b), trail);
            lig = newLig;

            float base = endHanging ? 0.0f : float(m_hyphenCharWidth.value) + 2.0f * float(letterSpacing);
            split = float(widthOfRange(s0, partEnd)) + float(widthOfRange(partEnd, wordEnd)) - float(wholeWidth);
            if (!point.preBreak.isEmpty() && isNumber(base))
                base += float(widthOfText(point.preBreak)) + 2.0f * float(letterSpacing);
            if (join + split > 0.0f)
                items->widenLineForHyphenation();

            retained.boxRetainSpaceEnd();
            UnicodeString pre = point.preBreak;
            pre.append(m_hyphenChar);
            items->piFlaggedPenalty(join + base + split, hyphenPenalty, m_area, partEnd, point.removed.length(), pre,
                                    point.postBreak);
            retained.glueRetainSpaces();
            // The removed characters stand while the word is whole; the post-break text only at a line start.
            if (!point.removed.isEmpty())
                items->piGlue(widthOfText(point.removed), 0.0f, 0.0f, nullptr, 0, 0, false);
            if (!point.postBreak.isEmpty()) {
                const ZuLength post = widthOfText(point.postBreak);
                items->piGlue(-float(post), 0.0f, 0.0f, nullptr, 0, 0, false);
                items->piBox(post, nullptr, 0, 0, 0.0f, 0.0f);
            }
            retained.boxRetainSpaceStart();
            b = p;
        }
    }

    // The rest of the word, and the hyphen that may end it.
    const bool hyphenRules = !m_breakingInfo.unbreakable && !trailingSpace;
    const bool softHyphen = hyphenRules && last == 0x00AD && !m_softHyphenPreserve;
    const bool hyphen = hyphenRules && (last == 0x2010 || last == 0x002D);
    const bool doubledHyphen = hyphen && m_doubleHyphen;
    const bool hardHyphen = hyphen && !m_doubleHyphen;
    const int boxEnd = doubledHyphen ? lastStart : wordEnd;
    if (boxEnd > b) {
        ZuLength width = float(widthOfRange(b, boxEnd)) - float(hangEnd.value) - split - lig;
        if (m_area->hasTextFlag(TextFlag::ProvisionalCitation))
            width = m_area->getIPDimRange().value;
        const ZuLength trail = boxEnd == wordEnd && e == m_ownLength ? unsuppressedValue(spaceEnd) : ZuLength(0.0f);
        items->piBox(width, m_area, b, boxEnd - b, lead(b), trail);
    }

    if (doubledHyphen) {
        // The hyphen ends the line and begins the next one again.
        const UnicodeString hy(last);
        const ZuLength hyWidth = widthOfText(hy);
        retained.boxRetainSpaceEnd();
        items->piFlaggedPenalty(endHanging ? ZuLength(0.0f) : hyWidth, hyphenPenalty, m_area, lastStart, e - lastStart,
                                hy, hy);
        retained.glueRetainSpaces();
        retained.boxRetainSpaceStart();
        items->piBox(hyWidth, m_area, lastStart, e - lastStart, 0.0f, 0.0f);
    } else if (softHyphen) {
        retained.boxRetainSpaceEnd();
        items->piFlaggedPenalty(endHanging ? ZuLength(0.0f) : m_hyphenCharWidth.value, hyphenPenalty, m_area, lastStart,
                                e - lastStart, m_hyphenChar, UnicodeString());
        endHanging = false;
        retained.glueRetainSpaces();
        retained.boxRetainSpaceStart();
    } else if (hardHyphen) {
        retained.boxRetainSpaceEnd();
        items->piFlaggedPenalty(0.0f, hyphenPenalty, m_area, e, 0, UnicodeString(), UnicodeString());
        retained.glueRetainSpaces();
        retained.boxRetainSpaceStart();
    }

    // The space that ends the segment; the retained spaces around a breakable one are folded into it.
    QmLengthRange space;
    bool noBreak = false;
    bool spaceStartBoxOwed = false;
    if (trailingSpace) {
        if (fixedSpace)
            space = m_area->getIPDimRange();
        else if (e - wordEnd > 1)
            space = m_area->calcTextWidthRange(m_area->getTextWithGlyphInfo(), wordEnd, e - wordEnd);
        else
            space = getCharWidth(last);
        if (wordEnd == s0) {
            addToEach(space, spaceEnd.range);
            addToEach(space, spaceStart.range);
            space.normalize();
            if (rigidSpace || last == 0x200B)
                space.minimum = space.maximum = space.optimum;
        }
        if (last == 0x00A0 || m_singleWord)
            noBreak = true;
        else if (e == m_ownLength)
            noBreak = !endsUnbreakableWord(m_area) && keepsWithFollowingContent(m_area);
        else
            noBreak = m_breakingInfo.unbreakable;
        if (!noBreak) {
            if ((m_ownLength == 1 || e < m_ownLength) && retained.retainsEnd()) {
                if (ParagraphItem* box = items->piBoxRatainSpace(retained.spaceEnd()))
                    box->flags |= ItemFlag::SpaceEndBox;
                subtractFromEach(space, retained.spaceEnd().range.optimum);
            }
            if (retained.retainsStart()) {
                subtractFromEach(space, retained.spaceStart().range.optimum);
                spaceStartBoxOwed = true;
            }
        }
    }
    if (endHanging) {
        ParagraphItem* glue = items->piGlue(hangEnd.optimum, float(hangEnd.maximum) - float(hangEnd.optimum),
                                            float(hangEnd.optimum) - float(hangEnd.minimum), m_area, e, 0, false);
        glue->flags |= ItemFlag::HangEnd;
        if (hangBits & HangingPunctuation::End)
            glue->flags |= ItemFlag::HangForce;
    }
    if (trailingSpace)
        items->piGlue(space.optimum, float(space.maximum) - float(space.optimum),
                      float(space.optimum) - float(space.minimum), m_area, wordEnd, lastStart - wordEnd + 1, noBreak);
    if (preservedSpace && !m_breakingInfo.unbreakable) {
        const QmLengthRange c = getCharWidth(last);
        items->piGlue(0.0f, float(c.maximum) - float(c.optimum), 0.0f, m_area, wordEnd, 0, false);
    }
    if (startHanging) {
        items->piGlue(hangStart.optimum, float(hangStart.maximum) - float(hangStart.optimum),
                      float(hangStart.optimum) - float(hangStart.minimum), m_area, e, 0, unbreakableBreak);
        items->piBox(-float(hangStart.optimum), nullptr, 0, 0, 0.0f, 0.0f);
    }
    if (spaceStartBoxOwed)
        if (ParagraphItem* box = items->piBoxRatainSpace(retained.spaceStart()))
            box->flags |= ItemFlag::SpaceStartBox;

    // Hyphenation points inside the word are no break at its end: the caller still owes the break after it.
    return trailingSpace || preservedSpace || softHyphen || hardHyphen || doubledHyphen;
}

} // namespace GyrEngine::NewLineBreaking
