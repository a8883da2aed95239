// FootnoteArea: its placement keywords, inline stacking (a footnote goes on on the last line of the one before it)
// and the hiding of footnotes that repeat an earlier one of the same reference area.
#include "areas/AbsoluteReferenceArea.h"
#include "areas/LineArea.h"
#include "areas/kinds/FootnoteArea.h"
#include "common/ZuChar.h"
#include "common/ZuNames.h"
#include "engine/FContext.h"
#include "engine/ProgressItem.h"
#include "fotree/elements/AllFOs.h"
#include "pagination/notes/FootnoteReferenceArea.h"
#include "properties/FPNames.h"
#include "properties/NameOfValue.h"
#include "properties/TrueKeyword.h"

#include <cmath>
#include <set>

namespace GyrEngine {

namespace name = ZuCommonNS::name;
using ZuCommonNS::zu_cast;
using Item = ProgressItem::ItemType;

namespace {

// The area's object is the footnote body, so the footnote that carries the placement properties is
// one step up. An area with no object, or whose object has another kind of parent, gives null, and
// the keyword getters then fall back on a default.
const FOFootnote* footnoteOf(const Area& area)
{
    const FObject* body = area.getFObject();
    return body ? zu_cast<FOFootnote>(body->getParentFO()) : nullptr;
}

// The footnote-number object of a footnote's citation, through the number area the text names.
KZNOFootnoteNumber* numberObjectOf(const Area& note, UnicodeString* text)
{
    Area* cited = nullptr;
    // One lookup yields both the text without the citation and the number area. The text is handed
    // out even when the citation holds no number object and null is returned.
    UnicodeString inner = note.getInnerTextWithoutFootnoteCitation(&cited);
    if (text)
        *text = inner;
    return cited ? zu_cast<KZNOFootnoteNumber>(cited->getFObject()) : nullptr;
}

// The footnote's citation (the fo:inline of its fo:footnote) holds a footnote number.
bool citesFootnoteNumber(const Area& note)
{
    const FObject* body = note.getFObject();
    const FObject* footnote = body && zu_cast<FOFootnoteBody>(body) ? body->getParentFO() : nullptr;
    if (!zu_cast<FOFootnote>(footnote))
        return false;
    // This searches formatting objects rather than areas, so the answer does not depend on whether
    // the citation is laid out at the time.
    for (const FObject* child = footnote->getFirstChildFO(); child; child = child->getNextSiblingFO()) {
        if (!zu_cast<FOInline>(child))
            continue;
        for (const FObject* inner = child->getFirstChildFO(); inner; inner = inner->getNextSiblingFO())
            if (zu_cast<KZNOFootnoteNumber>(inner))
                return true;
    }
    return false;
}

// Walks back over hidden footnotes to the nearest one that shows. The result may be the separator,
// which a caller has to test for. A normal area that is not a footnote ends the search with null.
FootnoteArea* previousShownFootnote(const Area& note)
{
    for (Area* a = note.getPreviousSiblingArea(); a; a = a->getPreviousSiblingArea()) {
        if (!a->isNormalArea())
            continue;
        auto* previous = zu_cast<FootnoteArea>(a);
        if (!previous || !previous->isSuppressed())
            return previous;
    }
    return nullptr;
}

// The first footnote of a reference area, after the separator.
FootnoteArea* firstOf(const Area* parent)
{
    auto* first = zu_cast<FootnoteArea>(parent ? parent->getFirstChildArea() : nullptr);
    if (first && first->isSeparator())
        first = zu_cast<FootnoteArea>(first->getNextSiblingArea());
    return first;
}

QmSpace zeroSpace()
{
    QmSpace space;
    space.range = QmLengthRange::fixed(0.0f);
    space.init(QmSpace::SSNormal);
    return space;
}

} // namespace

bool FootnoteArea::suppressesDuplicates() const
{
    const ZuValue value = getTrait(fp::suppress_duplicate_footnote);
    // A value that is not a name counts as off.
    return value.isName() && isTrueKeyword(value.getNameValue());
}

KZNOFootnoteNumber* FootnoteArea::getFootnoteNumberObject() const
{
    return numberObjectOf(*this, nullptr);
}

ZuName FootnoteArea::getFootnoteAlign() const
{
    const FOFootnote* footnote = footnoteOf(*this);
    return footnote ? footnote->getFootnoteAlign() : ZuName(name::auto_);
}

ZuName FootnoteArea::getFootnoteKeep() const
{
    const FOFootnote* footnote = footnoteOf(*this);
    return footnote ? footnote->getFootnoteKeep() : ZuName(name::auto_);
}

ZuName FootnoteArea::getFootnoteStacking() const
{
    // The footnotes of CSS pages stack as blocks.
    if (isCSS())
        return name::block;
    const FOFootnote* footnote = footnoteOf(*this);
    return footnote ? footnote->getFootnoteStacking() : ZuName(name::block);
}

ZuLength FootnoteArea::getInlineStartOffset() const
{
    // Zero means the footnote starts a line of its own. On the first footnote of an area,
    // FootnoteReferenceArea::refinish takes any other value as a sign that the footnote it
    // followed is gone, and stacks the notes again.
    return m_inlineStartOffset;
}

bool FootnoteArea::isCarriedOver() const
{
    return hasFootnoteFlags(Relocated) || hasFlag(AreaFlag::HasPrevious);
}

void FootnoteArea::clearInlineStacking()
{
    // The raise and the offset belong together: with only one of them reset, the footnote would
    // overlap the line above it or start indented on its own line.
    setBlockSpace(QmSide(QmSide_before), zeroSpace());
    m_inlineStartOffset = 0.0f;
}

void FootnoteArea::begin()
{
    // The raise and the offset are set before the base class begins the block.
    if (getFootnoteStacking() == name::inline_)
        stackInline();
    BlockArea::begin();
}

// The footnote starts on the last line of the footnote before it, after that line's text.
void FootnoteArea::stackInline()
{
    const Area* parent = getParentArea();
    if (!isCSS() && (!parent || parent->getAreaName() != name::FootnoteRef))
        return;
    // Cleared first, so that each return below leaves the footnote on a line of its own, with
    // nothing kept from an earlier layout.
    clearInlineStacking();
    FootnoteArea* previous = previousShownFootnote(*this);
    if (!previous || previous->isSeparator())
        return;
    // The last line is found only when it is a direct child of the previous footnote's last block;
    // content that ends in anything else is not joined.
    Area* block = previous->getLastChildArea();
    auto* line = block && block->isBlock() ? zu_cast<LineArea>(block->getLastChildArea()) : nullptr;
    if (!line)
        return;
    const ZuName align = line->getResolvedTextAlign();
    // With these alignments the free room of the line does not all lie after its text, so the
    // text's width would not tell where the next footnote can start.
    if (align == name::end || align == name::center || align == name::justify)
        return;
    float height = line->getBPDimRange().value;
    if (!isCSS() && !line->getHalfLeading().suppressed && !std::isnan(height))
        height += 2.0f * float(line->getHalfLeading().range.value);
    float width = line->getContentAmount().value;
    // The text may itself start further in, so that shift is added: text 80 wide, shifted by 10,
    // ends at 90, and a space-start of 4 below makes the offset 94.
    if (!std::isnan(width))
        width += float(line->getIntrusionAdjustment(QmSide(QmSide_start)));

    // The space before the new footnote's first inline counts too.
    FObject* body = getFObject();
    FObject* firstBlock = body ? body->getFirstChildFO() : nullptr;
    FObject* first = firstBlock ? firstBlock->getFirstChildFO() : nullptr;
    // White space before the first inline would otherwise hide it from the test below.
    while (first && first->isText() && ZuCommonNS::ZuChar::isEmptyOrWhitespace(first->getText()))
        first = first->getNextSiblingFO();
    if (first && first->isInline()) {
        // The footnote is only beginning here, so the inline's properties are resolved before its
        // space-start is read.
        first->refine();
        const QmSpace start(first->getComputedProperty(fp::space_start), QmSpace::SSNormal);
        const float optimum = start.range.optimum;
        if (!start.suppressed && !std::isnan(optimum) && optimum != 0.0f && !std::isnan(width))
            width += optimum;
    }

    QmSpace raise;
    // The negative space pulls the footnote up by the full height of the line, level with the text
    // it continues.
    raise.range = QmLengthRange::fixed(-height);
    raise.init(QmSpace::SSFixed);
    setBlockSpace(QmSide(QmSide_before), raise);
    m_inlineStartOffset = width;
}

void FootnoteArea::finish()
{
    // Duplicates are found by the laid-out text, so the comparison waits until the content is
    // there.
    suppressIfDuplicate();
    BlockArea::finish();
}

// A footnote whose text repeats an earlier one of its reference area is hidden; its citation shows the earlier
// number, and the next new footnote takes the number this one had.
void FootnoteArea::suppressIfDuplicate()
{
    if (!suppressesDuplicates())
        return;
    Area* parent = getParentArea();
    FootnoteArea* first = firstOf(parent);
    if (!first || first == this)
        return;
    const bool inlineStacked = getFootnoteStacking() == name::inline_;
    UnicodeString text;
    KZNOFootnoteNumber* number = numberObjectOf(*this, &text);
    // Both texts lose their spaces before they are compared, so inline-stacked notes that differ
    // only in spacing count as repeats.
    if (inlineStacked)
        normalizeFootnoteText(text);
    for (Area* a = first; a && a != this; a = a->getNextSiblingArea()) {
        auto* earlier = zu_cast<FootnoteArea>(a);
        if (!earlier)
            break;
        UnicodeString earlierText;
        KZNOFootnoteNumber* earlierNumber = numberObjectOf(*earlier, &earlierText);
        if (inlineStacked)
            normalizeFootnoteText(earlierText);
        if (earlierText != text)
            continue;
        setSuppress(true);
        if (number && earlierNumber && number->getFootnoteNumber() != earlierNumber->getFootnoteNumber()) {
            // Read before the number is replaced. If footnote 3 repeats footnote 1, its citation
            // shows 1 and the counter goes back to 2, so the next new footnote is 3 again.
            const int own = number->getFootnoteNumber();
            number->suppressFootnoteNumber(earlierNumber->getFootnoteNumber());
            if (FContext* context = getFContext())
                context->m_lastFootnoteNumber = own - 1;
        }
        // A hidden footnote may still carry the raise from stackInline, which would pull up what
        // follows; the parent is then measured without it.
        setBlockSpace(QmSide(QmSide_before), zeroSpace());
        if (parent)
            BlockProgressItem(parent, Item::Open).recalcContentAmount();
    }
}

void FootnoteArea::setSuppress(bool suppress)
{
    if (suppress) {
        setFlag2(AreaFlag2::FootnoteSuppressed);
        setTrait(fp::visibility, ZuValue(ZuName(name::hidden)));
        setFlag(AreaFlag::Hidden);
        setBPDimRange(QmLengthRange::fixed(0.0f));
    } else {
        setFlag2(AreaFlag2::FootnoteSuppressed, false);
        setTrait(fp::visibility, ZuValue(ZuName(name::visible)));
        setFlag(AreaFlag::Hidden, false);
        // Hiding fixed the extent at zero; automatic again, it can take its content's height.
        setBPDimRange(QmLengthRange::allAuto());
        // Numbered by column: the footnote shown again follows the footnote before it.
        FContext* context = getFContext();
        if (context && context->m_footnoteNumberReset == name::auto_ && getColumnNumber() != 0)
            if (FootnoteArea* previous = previousShownFootnote(*this))
                if (KZNOFootnoteNumber* previousNumber = previous->getFootnoteNumberObject()) {
                    const int p = previousNumber->getFootnoteNumber();
                    // The counter is only ever lowered here. With 4 on the footnote before and the
                    // counter at 6, the counter drops to 4 and this footnote becomes 5.
                    if (context->m_lastFootnoteNumber > p)
                        context->m_lastFootnoteNumber = p;
                    if (KZNOFootnoteNumber* own = getFootnoteNumberObject())
                        own->setFootnoteNumber(p + 1);
                }
    }
    setFlagsAttribute();
    // A footnote shown or hidden changes the numbers of the citations after it.
    if (auto* notes = zu_cast<FootnoteReferenceArea>(getParentArea()); notes && citesFootnoteNumber(*this))
        notes->markCitationsForRenumbering();
}

void normalizeFootnoteText(UnicodeString& text)
{
    // Removes plain spaces (U+0020) only; tabs, line breaks and no-break spaces still count as
    // differences.
    text.findAndReplace(UnicodeString(u' '), UnicodeString());
}

void refinishSuppressDuplicateFootnote(Area* referenceArea)
{
    // Decides anew over the footnotes now in the area, since they may have changed since each was
    // finished. With texts A, B, A the third is hidden; once the first has left, the third is the
    // first of its text and shows again.
    std::set<UnicodeString> seen;
    for (Area* a = firstOf(referenceArea); a; a = a->getNextSiblingArea()) {
        auto* note = zu_cast<FootnoteArea>(a);
        if (!note)
            break;
        // A footnote that does not ask for suppression is not recorded either, so it never causes
        // a later one to be hidden here.
        if (!note->suppressesDuplicates())
            continue;
        const bool fresh = seen.insert(note->getInnerTextWithoutFootnoteCitation(nullptr)).second;
        // setSuppress is called only on a real change, as it resets the extent and can mark
        // citations for renumbering.
        if (fresh && note->isSuppressed())
            note->setSuppress(false);
        else if (!fresh && !note->isSuppressed())
            note->setSuppress(true);
    }
}

} // namespace GyrEngine
