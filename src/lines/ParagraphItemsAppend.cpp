// The items of total-fit breaking and the operations that append them: the rules by which a zero box next to a
// box adds nothing and a breakable glue takes the place of the penalty in front of non-text content; the
// retained spaces around a break; and how far an area's spaces may shrink.
#include "areas/LineArea.h"
#include "areas/text/TextArea.h"
#include "common/ZuNames.h"
#include "lines/FindBreakPosInParagraphText.h"
#include "lines/LineBreakingInfo.h"
#include "lines/ParagraphItems.h"
#include "lines/RetainSpaces.h"
#include "properties/FPNames.h"

#include <cmath>
#include <stdexcept>

namespace GyrEngine::NewLineBreaking {

namespace name = ZuCommonNS::name;
using ZuCommonNS::zu_cast;

namespace {

// Gives the break-text getters something to refer to when an item has no text. They return
// references, so a temporary would dangle; the function-local static lives on after the call.
const icu::UnicodeString& emptyText()
{
    static const icu::UnicodeString empty;
    return empty;
}

// Null stays null, so a copied item keeps the "no break text" state that the setters store for an
// empty string.
std::unique_ptr<icu::UnicodeString> copyText(const std::unique_ptr<icu::UnicodeString>& text)
{
    return text ? std::make_unique<icu::UnicodeString>(*text) : nullptr;
}

// a + b, made only while a is a number.
ZuLength addWhileNumber(ZuLength a, ZuLength b)
{
    // A NaN in a is handed back as it is; a NaN in b also makes the sum NaN, so an unknown length
    // on either side stays unknown.
    return std::isnan(float(a)) ? a : ZuLength(float(a) + float(b));
}

// How far a space may shrink, as a length of zero or below.
ZuLength shrinkOf(const QmSpace& space)
{
    // With a value of 5 and a minimum of 3 the result is -2. The sign matters: avoidWidowWords
    // folds a space by adding a box's negative shrink to its width.
    return ZuLength(float(space.range.minimum) - float(space.range.value));
}

} // namespace

// --- ParagraphItem.

ParagraphItem::ParagraphItem(const ParagraphItem& other)
    : type(other.type), width(other.width), stretch(other.stretch), shrink(other.shrink), penalty(other.penalty),
      flags(other.flags), area(other.area), textStart(other.textStart), textLength(other.textLength),
      // The members own the copies; the analyzer loses them in the move of the copy assignment.
      // NOLINTNEXTLINE(clang-analyzer-cplusplus.NewDeleteLeaks)
      m_preBreakText(copyText(other.m_preBreakText)), m_postBreakText(copyText(other.m_postBreakText))
{
}

// Copies first and then moves the copy in, so an exception while the break texts are duplicated
// leaves this item unchanged. It relies on the class having a move assignment: without one, the
// inner assignment would select this operator again and recurse.
ParagraphItem& ParagraphItem::operator=(const ParagraphItem& other)
{
    if (this != &other) {
        ParagraphItem copy(other);
        *this = std::move(copy);
    }
    return *this;
}

ParagraphItem::~ParagraphItem() = default;

// The base of the other factories, which call it and then overwrite the type and their own fields.
// What it does not set keeps the default of a new item. The text range counts in the text of the
// whole area, not from the previous item.
ParagraphItem ParagraphItem::makeBox(ZuLength width, Area* area, int textStart, int textLength)
{
    ParagraphItem item;
    item.type = ParagraphItemType::Box;
    item.width = width;
    item.area = area;
    item.textStart = textStart;
    item.textLength = textLength;
    return item;
}

ParagraphItem ParagraphItem::makeGlue(ZuLength width, bool noBreak, ZuLength stretch, ZuLength shrink, Area* area,
                                      int textStart, int textLength)
{
    ParagraphItem item = makeBox(width, area, textStart, textLength);
    item.type = noBreak ? ParagraphItemType::GlueNoBreak : ParagraphItemType::Glue;
    item.stretch = stretch;
    item.shrink = shrink;
    return item;
}

ParagraphItem ParagraphItem::makePenalty(ZuLength width, int penalty, bool flagged, Area* area, int textStart,
                                         int textLength)
{
    ParagraphItem item = makeBox(width, area, textStart, textLength);
    item.type = flagged ? ParagraphItemType::FlaggedPenalty : ParagraphItemType::Penalty;
    item.penalty = penalty;
    return item;
}

// Decides how avoidWidowWords protects the end of a paragraph when it is not working by width: a
// box for which this holds is protected by itself, other boxes together with the boxes joined to
// them.
bool ParagraphItem::isCJK() const
{
    return area && area->isTextArea() && area->getScript().isCJKJustify();
}

// Returns the text of the whole area, not the item's part; a caller cuts out textStart and
// textLength itself, as avoidWidowWords does. An item without a text area gives an empty string.
icu::UnicodeString ParagraphItem::getText() const
{
    return area && area->isTextArea() ? area->getText() : icu::UnicodeString();
}

// The reference is good only until the setter replaces the text or the item goes away, because the
// string belongs to the item.
const icu::UnicodeString& ParagraphItem::getPreBreakText() const
{
    return m_preBreakText ? *m_preBreakText : emptyText();
}

const icu::UnicodeString& ParagraphItem::getPostBreakText() const
{
    return m_postBreakText ? *m_postBreakText : emptyText();
}

void ParagraphItem::setPreBreakText(const icu::UnicodeString& text)
{
    // Empty text is stored as null, so null is the single form of "nothing to add" and the getter
    // turns it back into an empty string.
    m_preBreakText = text.isEmpty() ? nullptr : std::make_unique<icu::UnicodeString>(text);
}

// This text goes in front of the remaining text when a line is cut here, which shifts later
// positions. With a cut ending at 3 and one character of post-break text, the next offset is 3 - 1
// = 2, so the character at 4 of the area is found at 2 in the new piece.
void ParagraphItem::setPostBreakText(const icu::UnicodeString& text)
{
    m_postBreakText = text.isEmpty() ? nullptr : std::make_unique<icu::UnicodeString>(text);
}

// --- The container's items.

ParagraphItems::ParagraphItems() = default;

ParagraphItems::~ParagraphItems()
{
    deletePiNodes();
}

const ParagraphItem& ParagraphItems::item(int index) const
{
    // The range is checked while the index is still signed; cast first, -1 would become a huge
    // unsigned position. An empty container rejects every index.
    if (index < 0 || index >= itemCount())
        throw std::out_of_range("paragraph item index");
    return m_items[static_cast<std::size_t>(index)];
}

ParagraphItem& ParagraphItems::item(int index)
{
    if (index < 0 || index >= itemCount())
        throw std::out_of_range("paragraph item index");
    return m_items[static_cast<std::size_t>(index)];
}

// A breakable glue counts only directly after a box, so in a run of glues behind a box just the
// first can be legal, and a glue at index 0 is not. A penalty counts while it is below
// s_forbiddenPenalty; since avoidWidowWords adds to penalties, its raise can close a break that
// was legal before.
bool ParagraphItems::isLegalBreakPoint(int index) const
{
    const ParagraphItem& candidate = item(index);
    if (candidate.type == ParagraphItemType::Glue)
        return index > 0 && item(index - 1).isBox();
    return candidate.isPenalty() && candidate.penalty < s_forbiddenPenalty;
}

int ParagraphItems::countGlues(int from, int to) const
{
    // A glue at either end of the range is left out, by one item only: if the range begins with
    // two glues, the second is still examined.
    int a = item(from).isGlue() ? from + 1 : from;
    int b = item(to).isGlue() ? to - 1 : to;
    int count = 0;
    for (int j = a; j <= b; ++j) {
        if (!item(j).isGlue())
            continue;
        // A glue counts when it or a later glue of the same run can stretch, and the look ahead
        // may pass the end of the range. For box, glue with stretch 0, glue with stretch 3, box,
        // both glues count and the result is 2. A NaN stretch fails the comparison and does not
        // count.
        for (int k = j; k < itemCount() && item(k).isGlue(); ++k) {
            if (float(item(k).stretch) > 0.0f) {
                ++count;
                break;
            }
        }
    }
    return count;
}

void ParagraphItems::pushItem(const ParagraphItem& item)
{
    m_items.push_back(item);
}

void ParagraphItems::pushBox(ZuLength width, Area* area, int textStart, int textLength)
{
    m_items.push_back(ParagraphItem::makeBox(width, area, textStart, textLength));
}

void ParagraphItems::pushGlue(ZuLength width, bool noBreak, ZuLength stretch, ZuLength shrink, Area* area,
                              int textStart, int textLength)
{
    m_items.push_back(ParagraphItem::makeGlue(width, noBreak, stretch, shrink, area, textStart, textLength));
}

void ParagraphItems::pushPenalty(ZuLength width, int penalty, bool flagged, Area* area, int textStart, int textLength)
{
    m_items.push_back(ParagraphItem::makePenalty(width, penalty, flagged, area, textStart, textLength));
}

// Returns null when the box is dropped, so callers must test the result before setting flags. A
// box that stands for text is kept even at zero width, since its area and text range are still
// needed. m_afterLastBox becomes the index just behind the new box, and stays as it was when
// nothing is added.
ParagraphItem* ParagraphItems::piBox(ZuLength width, Area* area, int textStart, int textLength, ZuLength stretch,
                                     ZuLength shrink)
{
    // A zero-width synthetic box next to another box adds nothing (a NaN width is not zero).
    const bool carriesText = area && textLength != 0;
    if (float(width) == 0.0f && !carriesText && !m_items.empty() && m_items.back().isBox())
        return nullptr;
    pushBox(width, area, textStart, textLength);
    m_afterLastBox = itemCount();
    ParagraphItem& box = m_items.back();
    box.stretch = stretch;
    box.shrink = shrink;
    return &box;
}

// Has neither area nor text, so a space with an optimum of zero vanishes behind another box and
// the result is null.
ParagraphItem* ParagraphItems::piBoxRatainSpace(const QmSpace& space)
{
    return piBox(space.range.optimum, nullptr, 0, 0, 0.0f, 0.0f);
}

// Follows the same zero-width rule as piBox, but has no text to make an exception for and leaves
// m_afterLastBox unmoved.
ParagraphItem* ParagraphItems::piBoxNonChar(ZuLength width)
{
    if (float(width) == 0.0f && !m_items.empty() && m_items.back().isBox())
        return nullptr;
    pushBox(width, nullptr, 0, 0);
    return &m_items.back();
}

// May remove an item before adding one, so the item count can stay the same and an index or
// pointer kept for that last penalty no longer refers to it. With noBreak set the penalty stays,
// as the glue could not replace it as a place to break. The result is not null.
ParagraphItem* ParagraphItems::piGlue(ZuLength width, ZuLength stretch, ZuLength shrink, Area* area, int textStart,
                                      int textLength, bool noBreak)
{
    // A breakable glue right after the penalty in front of non-text content becomes the break opportunity itself.
    if (!noBreak && !m_items.empty() && m_items.back().isPenalty() && m_items.back().hasFlag(ItemFlag::NonTextPenalty))
        m_items.pop_back();
    pushGlue(width, noBreak, stretch, shrink, area, textStart, textLength);
    return &m_items.back();
}

ParagraphItem* ParagraphItems::piPenalty(ZuLength width, int penalty, Area* area, int textStart, int textLength)
{
    pushPenalty(width, penalty, false, area, textStart, textLength);
    return &m_items.back();
}

// When the line is cut here, the item's own text range goes to neither side. In "abcdef", a
// penalty at 3 with length 1 and the pre-break text "-" gives "abc-" and "ef"; with length 0 it
// gives "abc-" and "def".
ParagraphItem* ParagraphItems::piFlaggedPenalty(ZuLength width, int penalty, Area* area, int textStart, int textLength,
                                                const icu::UnicodeString& preBreakText,
                                                const icu::UnicodeString& postBreakText)
{
    pushPenalty(width, penalty, true, area, textStart, textLength);
    ParagraphItem& flagged = m_items.back();
    flagged.setPreBreakText(preBreakText);
    flagged.setPostBreakText(postBreakText);
    return &flagged;
}

// Moves the newest item to index at and advances at past it, so repeated calls keep the order in
// which items were appended. From A B C D with at = 1 comes A D B C with at = 2. An index outside
// the items, or an empty container, changes nothing.
void ParagraphItems::piLastMoveTo(int& at)
{
    if (at < 0 || at >= itemCount())
        return;
    // The item must be moved out before pop_back destroys it. After the pop, at is at most the new
    // size, so the insert position is still valid.
    ParagraphItem last = std::move(m_items.back());
    m_items.pop_back();
    m_items.insert(m_items.begin() + at, std::move(last));
    ++at;
}

// Adds a two-hundredth of the font size: 0.06 for a size of 12. The flag keeps repeated calls from
// widening the line again, and it is set even when a NaN width or size left the line as it was.
void ParagraphItems::widenLineForHyphenation()
{
    if (m_lineWidthWidened)
        return;
    if (!std::isnan(float(m_lineWidth)) && !std::isnan(float(m_fontSize)))
        m_lineWidth = float(m_lineWidth) + float(m_fontSize) / 200.0f;
    m_lineWidthWidened = true;
}

// --- Nodes.

ParagraphItemNode* ParagraphItems::createParagraphItemNode()
{
    return &m_nodes.emplace_back();
}

ParagraphItemNode* ParagraphItems::createParagraphItemNode(int position, int line, ZuLength totalWidth,
                                                           ZuLength totalStretch, ZuLength totalShrink,
                                                           FitnessClass fitness, double totalDemerits,
                                                           ParagraphItemNode* previous, ParagraphItemNode* link,
                                                           double freeSpace)
{
    // Nodes refer to one another by the raw pointers previous and link, so a node must keep its
    // address for as long as others point to it.
    return &m_nodes.emplace_back(ParagraphItemNode{position, line, totalWidth, totalStretch, totalShrink, fitness,
                                                   totalDemerits, previous, link,
                                                   ZuLength(static_cast<float>(freeSpace)), ZuLength::autoLength()});
}

// Destroys the nodes themselves, so pointers returned by createParagraphItemNode must not be used
// after this.
void ParagraphItems::clearParagraphItemNode()
{
    m_nodes.clear();
}

int ParagraphItems::getIntrusionFloat1LinesCount() const
{
    return static_cast<int>(m_intrusions.size());
}

// The index is not checked here, unlike in item(); it must be from 0 up to
// getIntrusionFloat1LinesCount() - 1. The count can change between layouts, because
// floatLinesChanged moves it to where the lines really are.
int ParagraphItems::getIntrusionFloat1Lines(int index) const
{
    return m_intrusions[static_cast<std::size_t>(index)].lineCount;
}

// --- Retained spaces.

RetainSpaces::RetainSpaces(LineArea* line) : m_items(line ? line->getParagraphItems() : nullptr)
{
    // The top entries are the ones in force. Only the start stack is tested before both are read,
    // so the two must be filled and emptied together.
    if (m_items && !m_items->spaceStartStack().empty()) {
        m_spaceStart = m_items->spaceStartStack().back();
        m_spaceEnd = m_items->spaceEndStack().back();
        return;
    }
    // With no items or no entry, both spaces are zero and marked as discarded.
    m_spaceStart.range = QmLengthRange::fixed(0.0f);
    m_spaceEnd.range = QmLengthRange::fixed(0.0f);
    m_spaceStart.discard = m_spaceEnd.discard = true;
}

void RetainSpaces::boxRetainSpaceEnd()
{
    if (!m_items || !retainsEnd())
        return;
    // The box is null when the space is zero wide and follows a box; there is then nothing to
    // flag.
    if (ParagraphItem* box = m_items->piBoxRatainSpace(m_spaceEnd))
        box->flags |= ItemFlag::RetainedSpace;
}

// Each glue takes back the width of the matching box. With an end space of 4 and a start space of
// 6, end box, glues and start box add up to 4 - 4 - 6 + 6 = 0. When both glues follow the end box,
// only the first is a legal break, because the second has a glue in front of it.
void RetainSpaces::glueRetainSpaces()
{
    if (!m_items)
        return;
    if (retainsEnd())
        m_items->piGlue(-float(m_spaceEnd.range.optimum), 0.0f, 0.0f, nullptr, 0, 0, false)->flags |=
            ItemFlag::RetainedSpace;
    if (retainsStart())
        m_items->piGlue(-float(m_spaceStart.range.optimum), 0.0f, 0.0f, nullptr, 0, 0, false)->flags |=
            ItemFlag::RetainedSpace;
}

// Belongs after glueRetainSpaces, so that the start space stands behind the glues and on the far
// side of a break at them.
void RetainSpaces::boxRetainSpaceStart()
{
    if (!m_items || !retainsStart())
        return;
    if (ParagraphItem* box = m_items->piBoxRatainSpace(m_spaceStart))
        box->flags |= ItemFlag::RetainedSpace;
}

// --- Shrink of an area's spaces.

ZuLength getShrinkSpaceStart(TextArea* area)
{
    return shrinkOf(area->getSpace(QmSide_start));
}

// Adds up the two spaces that meet behind a character. At the end of the area the second is the
// start space of the next sibling, if that is text; inside the area it is the area's own start
// space. An end shrink of -2 and a start shrink of -1 give -3.
ZuLength getShrinkSpaceEnd(TextArea* area, bool atAreaEnd)
{
    ZuLength shrink = shrinkOf(area->getSpace(QmSide_end));
    if (atAreaEnd) {
        Area* next = area->getNextSiblingArea();
        if (auto* text = zu_cast<TextArea>(next))
            shrink = addWhileNumber(shrink, shrinkOf(text->getSpace(QmSide_start)));
    } else {
        shrink = addWhileNumber(shrink, shrinkOf(area->getSpace(QmSide_start)));
    }
    return shrink;
}

// --- How a text area may break.

void LineBreakingInfo::init(const TextArea* area, const ZuName* wordBreak)
{
    *this = LineBreakingInfo();
    if (!area)
        return;
    unbreakable = area->isUnbreakable();
    upright = area->checkGlyphOrientationAndUpright(0xFFFF);
    if (upright) {
        noHyphenation = true;
        if (unbreakable)
            return;
        uprightBreakable = true;
    } else {
        const ZuName breaking = wordBreak ? *wordBreak : area->getTrait(fp::word_break).getNameValue();
        if (breaking == name::keep_all) {
            noHyphenation = true;
            return;
        }
        if (breaking == name::keep_non_spaces) {
            keepNonSpaces = noHyphenation = true;
            return;
        }
        if (breaking != name::break_all || unbreakable)
            return;
    }
    if (area->getScript().isLatinGroup())
        charBreak = skipWordRules = true;
}

} // namespace GyrEngine::NewLineBreaking
