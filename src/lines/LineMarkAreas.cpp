// The marks beside a line: its line-number area and its line-continued mark, small text areas without a
// formatting object that stand outside the line's content.
//
// A finished line registers its number area with the flow that numbers it (or with the line-number column of its
// table cell). A nested flow, a cell's or a container's, is itself a member of its enclosing flow's chain. When a
// flow finishes, its chain is walked: numbers are given again where the numbering restarts (a new page or column)
// or where the side of the number depends on the page, and the members that a split moved into the next piece go
// over to that piece's chain. Removing areas takes their members out and lowers the counter, so that the lines
// laid out again get the same numbers.
#include "areas/AreaChildren.h"
#include "areas/AreaTree.h"
#include "areas/FlowReferenceArea.h"
#include "areas/LineArea.h"
#include "areas/text/TextArea.h"
#include "common/ZuNames.h"
#include "engine/FContext.h"
#include "engine/Formatter.h"
#include "font/QmFontManager.h"
#include "fotree/FObject.h"
#include "lines/QmLineNumberColumn.h"
#include "properties/FPNames.h"
#include "settings/FormatterSettings.h"
#include "settings/QmSettings.h"
#include "tables/TableImpl.h"
#include "text/QmTextSplitter.h"
#include "traits/QmTextDecoration.h"

#include <cmath>
#include <cstdlib>
#include <vector>

namespace GyrEngine {

using namespace ZuCommonNS;

namespace {

// A line and the object whose numbering it uses.
// The line a number stands beside; for a turned number, the line that holds its container.
LineArea* lineOfNumber(const Area* number)
{
    LineArea* line = number ? number->getContainingLineArea() : nullptr;
    const auto* text = zu_cast<TextArea>(number);
    if (line && text && text->hasTextFlag(TextFlag::RotatedLineNumber))
        for (const Area* a = line; a; a = a->getParentArea())
            if (a->hasFlag2(AreaFlag2::RotatedLineNumber))
                return a->getContainingLineArea();
    return line;
}

// The flow whose chain holds a member. A turned number stands in a line of its own inside a turned flow, which the
// search passes over as it passes over every flow that is no page or column flow.
FlowReferenceArea* lineNumberFlowOf(const Area* member)
{
    return member ? member->getAncestorFlowReferenceAreaForLineNumber() : nullptr;
}

const Area* rowOf(const Area* area)
{
    return ancestorNamed(area, name::TableRow);
}

// The row group (header, footer or body) that a row belongs to; the empty name outside one.
ZuName rowGroupOf(const Area* row)
{
    for (const FObject* fo = row ? row->getFObject() : nullptr; fo; fo = fo->getParentFO()) {
        const ZuName kind = fo->getFOName();
        if (kind == name::table_header || kind == name::table_footer || kind == name::table_body)
            return kind;
        if (kind == name::table)
            break;
    }
    return ZuName();
}

bool isEvenPage(const Area* area)
{
    return area->getPageNumber() % 2 == 0;
}

bool isLastOfSeveralColumns(const Area* area)
{
    const int count = area->getColumnCount();
    return count > 1 && area->getColumnNumber() == count;
}

// The script and language that choose a mark's font: those of the first run that is not Latin.
struct MarkScript
{
    ZuScript script = ZuScript(USCRIPT_LATIN);
    QmLang lang;
    UChar32 lookup = 0xFFFF;
};

MarkScript scriptOfMark(const UnicodeString& text, const QmLang& lang)
{
    MarkScript found;
    GyrText::QmTextSplitter splitter(lang);
    splitter.setString(text);
    while (splitter.splitText(0)) {
        found.lang = splitter.getLang();
        if (splitter.getScript().getCode() != USCRIPT_LATIN) {
            found.script = splitter.getScript();
            found.lookup = text.char32At(splitter.getSplitPoint());
            return found;
        }
    }
    return found;
}

GyrFont::QmFontManager* fontManagerOf(const Area* area)
{
    const QmSettings* settings = area->getSettings();
    return settings ? settings->getFontManager() : nullptr;
}

} // namespace

// --- The flow whose chain holds an area's number areas.

FlowReferenceArea* Area::getAncestorFlowReferenceAreaForLineNumber() const
{
    for (Area* a = getParentArea(); a; a = a->getParentArea()) {
        auto* flow = zu_cast<FlowReferenceArea>(a);
        if (!flow)
            continue;
        const ZuName kind = flow->getAreaName();
        const Area* parent = flow->getParentArea();
        const ZuName parentKind = parent ? parent->getAreaName() : ZuName();
        // The flow of a page (the normal flow of XSL-FO, the page region of CSS) or of one of its columns.
        const bool accepted = kind == name::NormalFlowRef || kind == name::PageRegionRef ||
                              (kind == name::FlowRef && (parentKind == name::ColumnRef || parentKind == name::SpanRef));
        if (!accepted)
            continue;
        Area* next = flow->getNextContinued();
        if (flow->lineNumberAreaInfo(false) || !next)
            return flow;
        return zu_cast<FlowReferenceArea>(next);
    }
    return nullptr;
}

// --- Chains.

void QmLineNumberAreaInfo::dropFreedMembers()
{
    while (first && !first->getParentArea() && first != last) {
        ZuPtr<Area> next(first->getNextNumberArea());
        first = next;
    }
    if (first && !first->getParentArea()) {
        first = nullptr;
        last = nullptr;
    }
}

void QmLineNumberAreaInfo::setNumberArea(Area* area)
{
    dropFreedMembers();
    if (!first) {
        first = area;
        last = area;
        return;
    }
    // A header repeated on a new page arrives after the body lines that the page shows below it: it goes before
    // the first of them, and the numbers stay in the order of the chain.
    const FContext* context = area->getFContext();
    auto* added = zu_cast<TextArea>(area);
    auto* tail = zu_cast<TextArea>(last.get());
    const Area* addedRow = rowOf(added);
    const Area* bodyRow = rowOf(tail);
    if (added && tail && context && !context->m_duplicateId.isEmpty() && rowGroupOf(addedRow) == name::table_header &&
        rowGroupOf(bodyRow) == name::table_body) {
        Area* before = nullptr;
        Area* member = first.get();
        while (member && !(zu_cast<TextArea>(member) && rowOf(member) == bodyRow)) {
            before = member;
            member = member->getNextNumberArea();
        }
        if (member) {
            if (before)
                before->setNextNumberArea(area);
            else
                first = area;
            added->setNextNumberArea(member);
            std::vector<TextArea*> rotated;
            for (Area* m = area; m; m = m->getNextNumberArea())
                if (auto* text = zu_cast<TextArea>(m))
                    rotated.push_back(text);
            const int firstNumber = rotated.front()->getLineNumber();
            for (std::size_t i = 0; i + 1 < rotated.size(); ++i)
                rotated[i]->setChainNumber(rotated[i + 1]->getLineNumber());
            rotated.back()->setChainNumber(firstNumber);
            return;
        }
    }
    last->setNextNumberArea(area);
    last = area;
}

// --- The number area of a text area.

void TextArea::LineNumberInfo::clear(int n)
{
    next = nullptr;
    number = n;
    dirty = n != 0;
}

int TextArea::getLineNumber() const
{
    return m_lineNumberInfo ? m_lineNumberInfo->number : 0;
}

void TextArea::clearLineNumber(int number)
{
    if (m_lineNumberInfo)
        m_lineNumberInfo->clear(number);
}

Area* TextArea::getNextNumberArea() const
{
    return m_lineNumberInfo ? m_lineNumberInfo->next.get() : nullptr;
}

void TextArea::setNextNumberArea(Area* area)
{
    if (m_lineNumberInfo)
        m_lineNumberInfo->next = area;
}

void TextArea::setChainNumber(int number)
{
    if (!m_lineNumberInfo)
        return;
    m_lineNumberInfo->number = number;
    m_lineNumberInfo->dirty = true;
}

void TextArea::makeLineNumberArea(LineArea* line, int n)
{
    FObject* fo = line ? line->getFObject() : nullptr;
    if (!fo)
        return;

    UnicodeString text(u".");
    int number = n;
    if (n >= 1) {
        UnicodeString prefix;
        const UnicodeString formatted = line->getFormattedPageNumber(&prefix, nullptr, nullptr, Area::LINE_NUMBER, n);
        text = prefix + formatted;
        if (text.isEmpty()) {
            text = u".";
            number = 0;
        }
    }
    if (!m_lineNumberInfo) {
        m_lineNumberInfo = std::make_unique<LineNumberInfo>();
        m_lineNumberInfo->clear(0);
    }
    m_lineNumberInfo->number = number;
    setFlag2(AreaFlag2::LineNumberArea);

    // The font: the numbering's own family, style, weight and size, for the first script of the text that is not
    // Latin.
    const QmSettings* settings = getFormatter() ? getFormatter()->getEffectiveSettings() : getSettings();
    const FormatterSettings* options = settings ? settings->getFormatterSettings() : nullptr;
    const MarkScript script = scriptOfMark(text, options ? options->members().defaultLang : QmLang());
    GyrFont::QmFont* font = nullptr;
    if (GyrFont::QmFontManager* fonts = fontManagerOf(line))
        font = fonts->selectFontEx(fo->getLineNumberFontFamily(), static_cast<int>(fo->getWritingMode()), script.script,
                                   script.lang, 0xFFFF, GyrFont::QmFontManager::FallbackNone,
                                   fo->getLineNumberFontWeight(), fo->getLineNumberFontStyle(), ZuValue(name::normal),
                                   name::none, false);
    ZuLength size = fo->getLineNumberFontSize();
    if (std::isnan(float(size)))
        size = fo->getFontSize();
    setTextFont(text, font, size, fo->getFontSizeAdjust(), script.script);
    setWritingMode(fo->getWritingMode());

    // Colours: a placeholder shows nothing.
    const ZuColor none = ZuColor::noColor();
    setColorTrait(number < 1 ? none : fo->getLineNumberColor());
    if (number >= 1)
        QmTextDecoration(this).initTextDecoration(name::line_number_text_decoration, nullptr, fo);
    const ZuColor background = fo->getLineNumberBackgroundColor();
    setTrait(fp::background_color, ZuValue(number < 1 || background.isInvalid() ? none : background));

    setTextWidthRange(nullptr);
    setTextBaseline();

    // The side: end for end and right, by the page's parity for inside and outside, the last of several columns
    // for alternate.
    const ZuName position = fo->getLineNumberPosition();
    m_lineNumberInfo->position = position;
    const bool even = isEvenPage(this);
    const bool endSide = position == name::end || position == name::right || (position == name::inside && even) ||
                         (position == name::outside && !even) ||
                         (position == name::alternate && isLastOfSeveralColumns(this));
    setTextFlag(TextFlag::LineNumberEndSide, endSide);

    // Outside the line's content, the offset away from its parent's border.
    float w = getIPDimRange().value;
    const float fixedWidth = fo->getLineNumberWidth();
    const ZuName align = fo->getLineNumberTextAlign();
    if (fixedWidth > ZuLength::tolerance()) {
        const bool widens = ((align == name::left || align == name::start) && !endSide) ||
                            ((align == name::end || align == name::right) && endSide) ||
                            (align == name::inside && even && !endSide) || (align == name::outside && !even && endSide);
        if (align == name::center)
            w = w + (fixedWidth - w) / 2.0f;
        else if (widens)
            w = fixedWidth;
    }
    const QmSide side(endSide ? QmSide_end : QmSide_start);
    const Area* parent = line->getParentArea();
    const float edge = parent ? float(parent->getPadding(side)) + float(parent->getBorderWidth(side, false)) : 0.0f;
    setPosition(side, -(w + float(fo->getLineNumberOffset()) + edge));

    // In the block direction: after (the baseline) unless the numbering says otherwise; centred in vertical text.
    ZuName displayAlign = fo->getLineNumberDisplayAlign();
    if (displayAlign == name::auto_)
        displayAlign = (static_cast<int>(getWritingMode()) & 2) != 0 ? ZuName(name::center) : ZuName(name::after);
    const float room = float(line->getBPDimRange().value) - float(getBPDimRange().value);
    setBaselineOffset(displayAlign == name::before ? room : displayAlign == name::center ? room / 2.0f : 0.0f);
    if (hasTextFlag(TextFlag::RotatedLineNumber))
        line->placeRotatedLineNumber(this);
}

void TextArea::setRefNumberArea(LineArea* line)
{
    FObject* fo = line ? line->getFObject() : nullptr;
    QmLineNumber* numbering = fo ? fo->getLineNumberInfo() : nullptr;
    if (numbering && numbering->getLineNumberType() == name::table_column) {
        static_cast<QmLineNumberColumn*>(numbering)->areaInfo().setNumberArea(this);
        setTextFlag(TextFlag::LineNumberRegistered);
        return;
    }
    FlowReferenceArea* flow = lineNumberFlowOf(this);
    if (!flow)
        return;
    flow->lineNumberAreaInfo(true)->setNumberArea(this);
    setTextFlag(TextFlag::LineNumberRegistered);
    flow->setRefNumberArea();
}

// Makes this member and those after it in the same flow again where their numbers or sides changed, and hands the
// members that now stand in the next piece of the flow over to that piece's chain.
void TextArea::remakeLineNumberArea(bool renumber)
{
    LineArea* line = lineOfNumber(this);
    FObject* fo = line ? line->getFObject() : nullptr;
    QmLineNumber* numbering = fo ? fo->getLineNumberInfo() : nullptr;
    FlowReferenceArea* flow = lineNumberFlowOf(this);
    if (!numbering || !flow)
        return;
    const Area* page = flow->getContainingPage();
    const int pageNumber = page ? page->getPageNumber() : 0;
    const Area* previous = flow->getPreviousContinued();
    const ZuName reset = numbering->reset;

    const int restartPage = previous && previous->getContainingPage() != page ? pageNumber : 0;
    const bool restart = reset == name::column || (reset == name::page && restartPage != 0) ||
                         (reset == name::even_page && restartPage != 0 && restartPage % 2 != 0) ||
                         (reset == name::odd_page && restartPage != 0 && restartPage % 2 == 0);
    if (restart) {
        numbering->lowerCounter(numbering->initial);
        renumber = true;
    }
    const ZuName position = m_lineNumberInfo ? m_lineNumberInfo->position : ZuName();
    const bool endSide = hasTextFlag(TextFlag::LineNumberEndSide);
    const bool changed = (position == name::inside && endSide != isEvenPage(this)) ||
                         (position == name::outside && endSide != !isEvenPage(this)) ||
                         (position == name::alternate && endSide != isLastOfSeveralColumns(this));
    bool remake = changed || renumber;

    const auto makeAgain = [&](TextArea* text, bool consultDirty) {
        LineNumberInfo* info = text->m_lineNumberInfo.get();
        if (!info || !(remake || (consultDirty && info->dirty)))
            return;
        LineArea* itsLine = lineOfNumber(text);
        int number = renumber ? numbering->takeLineNumber() : info->number;
        if (itsLine && itsLine->getFObject() && itsLine->getFObject()->getLineNumberStatus() == name::hide)
            number = -std::abs(number);
        info->dirty = false;
        text->makeLineNumberArea(itsLine, number);
        text->finishText();
    };

    Area* member = this;
    Area* handled = nullptr;
    while (member && lineNumberFlowOf(member) == flow) {
        if (auto* text = zu_cast<TextArea>(member))
            makeAgain(text, true);
        else
            member->remakeLineNumberArea(renumber);
        handled = member;
        member = member->getNextNumberArea();
    }

    if (member) {
        FlowReferenceArea* next = lineNumberFlowOf(member);
        QmLineNumberAreaInfo* own = flow->lineNumberAreaInfo(true);
        own->last = handled;
        if (handled)
            handled->setNextNumberArea(nullptr);
        if (next) {
            if (reset == name::column || (reset == name::page && next->getContainingPage() != page)) {
                numbering->lowerCounter(numbering->initial);
                renumber = true;
                remake = true;
            }
            QmLineNumberAreaInfo* theirs = next->lineNumberAreaInfo(true);
            if (!theirs->first)
                theirs->first = member;
            else
                theirs->last->setNextNumberArea(member);
            Area* moved = nullptr;
            for (; member; member = member->getNextNumberArea()) {
                if (auto* text = zu_cast<TextArea>(member))
                    makeAgain(text, false);
                moved = member;
            }
            theirs->last = moved;
        }
    }
    if (reset == name::column)
        numbering->lowerCounter(numbering->initial);
}

bool TextArea::resetRefNumberArea(Area* area, bool keep, Area** previous)
{
    FlowReferenceArea* flow = area ? lineNumberFlowOf(area) : nullptr;
    if (!flow) {
        if (previous)
            *previous = nullptr;
        return false;
    }
    return flow->resetRefNumberArea(area, keep, previous);
}

// --- The chain of a flow.

int FlowReferenceArea::getLineNumber() const
{
    return m_lineNumberAreaInfo && m_lineNumberAreaInfo->first ? m_lineNumberAreaInfo->first->getLineNumber() : 0;
}

void FlowReferenceArea::clearLineNumber(int)
{
    if (m_lineNumberAreaInfo)
        *m_lineNumberAreaInfo = QmLineNumberAreaInfo();
}

Area* FlowReferenceArea::getNextNumberArea() const
{
    return m_lineNumberAreaInfo ? m_lineNumberAreaInfo->next.get() : nullptr;
}

void FlowReferenceArea::setNextNumberArea(Area* area)
{
    lineNumberAreaInfo(true)->next = area;
}

void FlowReferenceArea::remakeLineNumberArea(bool renumber)
{
    if (Area* first = getLineNumberFirstArea())
        first->remakeLineNumberArea(renumber);
}

void FlowReferenceArea::setRefNumberArea()
{
    for (Area* member = this;;) {
        FlowReferenceArea* enclosing = member->getAncestorFlowReferenceAreaForLineNumber();
        if (!enclosing)
            return;
        QmLineNumberAreaInfo* info = enclosing->lineNumberAreaInfo(true);
        if (info->last.get() == member)
            return;
        info->setNumberArea(member);
        member = enclosing;
    }
}

bool FlowReferenceArea::resetRefNumberArea(Area* node, bool keep, Area** previous)
{
    if (previous)
        *previous = nullptr;
    QmLineNumberAreaInfo* info = m_lineNumberAreaInfo.get();
    if (!info || !info->first)
        return false;

    Area* before = nullptr;
    Area* removed = info->first.get();
    if (node) {
        while (removed && !removed->isDescendantOrSelfOf(node)) {
            before = removed;
            removed = removed->getNextNumberArea();
        }
        if (!removed)
            return false;
        Area* after = removed;
        while (after && after->isDescendantOrSelfOf(node))
            after = after->getNextNumberArea();
        // Keep the first removed member alive while the links around it change.
        ZuPtr<Area> held(removed);
        if (before)
            before->setNextNumberArea(after);
        else
            info->first = after;
        if (!after)
            info->last = before;
        if (previous)
            *previous = before;
        if (!keep)
            if (FObject* fo = getFObject())
                fo->resetLineNumber(std::abs(held->getLineNumber()));
        return true;
    }
    ZuPtr<Area> held(removed);
    info->first = nullptr;
    info->last = nullptr;
    if (!keep)
        if (FObject* fo = getFObject())
            fo->resetLineNumber(std::abs(held->getLineNumber()));
    return true;
}

// --- The chains of line-number columns.

// After a split row: a column whose numbering restarts at pages or columns numbers its lines again from the first
// line that stands on another page or column than the chain's first.
void TableImpl::remakeLineNumberArea(bool)
{
    for (const ZuPtr<QmLineNumberColumn>& column : m_lineNumberColumns) {
        if (!column || !column->getColumn() || !column->resetsAtBreaks())
            continue;
        QmLineNumberAreaInfo& chain = column->areaInfo();
        chain.dropFreedMembers();
        Area* first = chain.first.get();
        if (!first)
            continue;
        const int firstPage = first->getPageNumber();
        const int firstColumn = first->getColumnNumber();
        const ZuName reset = column->reset;
        const auto passes = [&](bool pageChanged) {
            return reset == name::column || (reset == name::page && pageChanged) ||
                   (reset == name::even_page && pageChanged && firstPage % 2 != 0) ||
                   (reset == name::odd_page && pageChanged && firstPage % 2 == 0);
        };
        Area* restartAt = nullptr;
        for (Area* member = first->getNextNumberArea(); member; member = member->getNextNumberArea()) {
            const bool pageChanged = member->getPageNumber() != firstPage;
            if ((pageChanged || member->getColumnNumber() != firstColumn) && passes(pageChanged)) {
                restartAt = member;
                break;
            }
        }
        if (!restartAt) {
            if (passes(firstPage != 0)) {
                column->lowerCounter(column->initial);
                chain.first = nullptr;
            }
            continue;
        }
        column->lowerCounter(column->initial);
        chain.first = restartAt;
        for (Area* member = restartAt; member; member = member->getNextNumberArea()) {
            auto* text = zu_cast<TextArea>(member);
            if (!text)
                continue;
            LineArea* line = lineOfNumber(text);
            int number = column->takeLineNumber();
            // Hidden lines stay hidden when their numbers are given again.
            if (line && line->getFObject() && line->getFObject()->getLineNumberStatus() == name::hide)
                number = -std::abs(number);
            text->makeLineNumberArea(line, number);
        }
    }
}

// --- The line-continued mark.

void TextArea::makeLineContinuedArea(LineArea* line, const UnicodeString& mark)
{
    FObject* fo = line ? line->getFObject() : nullptr;
    if (!fo)
        return;
    const auto markProperty = [fo](FPName own, FPName fallback) {
        ZuValue value = fo->getComputedProperty(own);
        if (value.isEmpty())
            value = fo->getComputedProperty(fallback);
        return value;
    };
    const ZuValue family = markProperty(fp::line_continued_mark_font_family, fp::font_family);
    const ZuValue style = markProperty(fp::line_continued_mark_font_style, fp::font_style);
    const ZuValue weight = markProperty(fp::line_continued_mark_font_weight, fp::font_weight);
    const ZuValue size = markProperty(fp::line_continued_mark_font_size, fp::font_size);

    // The script of the mark, read in the language of what ends the line.
    const Area* before = getPreviousSiblingArea();
    const MarkScript script = scriptOfMark(mark, before ? QmLang(before->getLang()) : QmLang());
    GyrFont::QmFont* font = nullptr;
    if (GyrFont::QmFontManager* fonts = fontManagerOf(line))
        font = fonts->selectFontEx(family.toString(), static_cast<int>(fo->getWritingMode()), script.script,
                                   script.lang, script.lookup, GyrFont::QmFontManager::FallbackNone,
                                   weight.isNumber() ? weight.getIntegerValue() : 400, style.getNameValue(),
                                   ZuValue(name::normal), name::none, false);
    setTextFont(mark, font, size.getLengthValue(), fo->getFontSizeAdjust(), script.script);
    setWritingMode(static_cast<ZuWritingMode>(static_cast<int>(fo->getWritingMode()) & 7));

    const ZuValue color = fo->getComputedProperty(fp::line_continued_mark_color);
    const ZuColor own = color.isEmpty() ? ZuColor() : color.getColorValue();
    setColorTrait(own.isInvalid() ? line->getColor() : own);
    const ZuValue background = fo->getComputedProperty(fp::line_continued_mark_background_color);
    if (!background.isEmpty() && !background.getColorValue().isInvalid())
        setTrait(fp::background_color, background);

    setTextWidthRange(nullptr);
    setTextBaseline();

    // Past the end of the line, outside its block's end padding and border by the mark's offset.
    const Area* block = line->getParentArea();
    const float edge =
        block ? float(block->getPadding(QmSide_end)) + float(block->getBorderWidth(QmSide_end, false)) : 0.0f;
    const ZuValue offset = fo->getComputedProperty(fp::line_continued_mark_offset);
    const float distance = offset.isLength() ? float(offset.getLengthValue()) : 0.0f;
    setPosition(QmSide_end, -(float(getIPDimRange().value) + (distance + edge)));
    const bool vertical = (static_cast<int>(getWritingMode()) & 2) != 0;
    setBaselineOffset(vertical ? 0.5f * (float(line->getBPDimRange().value) - float(getBPDimRange().value)) : 0.0f);
}

} // namespace GyrEngine
