// TextArea: correcting a number text that was laid out before its value was known (page numbers counted backwards
// or from another page, page-number citations, last-page citations, footnote numbers and their citations,
// scaling-value citations), and laying the corrected text out again in its line.
#include "areas/AreaFlags.h"
#include "areas/FloatReferenceArea.h"
#include "areas/LineArea.h"
#include "areas/PageViewportArea.h"
#include "areas/text/InlineArea.h"
#include "areas/text/TextArea.h"
#include "common/ZuMutex.h"
#include "common/ZuNames.h"
#include "engine/FContext.h"
#include "engine/Formatter.h"
#include "engine/ProgressItem.h"
#include "engine/QmIdAreaMap.h"
#include "fotree/FOFlags.h"
#include "fotree/FObject.h"
#include "fotree/elements/AllFOs.h"
#include "pagination/FOPageSequence.h"
#include "properties/FPNames.h"
#include "properties/NameOfValue.h"
#include "properties/TrueKeyword.h"
#include "settings/FormatterSettings.h"
#include "settings/QmSettings.h"
#include "text/QmTextSplitter.h"

#include <cmath>
#include <list>

namespace GyrEngine {

namespace name = ZuCommonNS::name;
using ZuCommonNS::zu_cast;

namespace {

bool isTrue(const ZuValue& value)
{
    return isTrueKeyword(value.getNameValue());
}

FContext* contextOf(const TextArea& area)
{
    const FObject* fo = area.getFObject();
    if (FContext* context = fo ? fo->getFContext() : nullptr)
        return context;
    const Formatter* formatter = area.getFormatter();
    return formatter ? formatter->getContext() : nullptr;
}

Area* findFirstArea(const FContext* context, ZuName id)
{
    return context && context->getIdAreaMap() && !id.isEmpty() ? context->getIdAreaMap()->find(id) : nullptr;
}

bool countsPage(ZuName kind)
{
    return kind != name::column;
}

bool countsColumn(ZuName kind)
{
    return kind == name::column || kind == name::page_and_column;
}

} // namespace

ZuName TextArea::getUnresolvedId() const
{
    const FContext* context = contextOf(*this);
    const ZuName origin = nameOfValue(getTrait(fp::origin_id));
    if (!origin.isEmpty() && !findFirstArea(context, origin))
        return origin;
    return nameOfValue(getTrait(fp::ref_id));
}

int TextArea::getRevOrigin(bool absolute, const Area* area) const
{
    if (!isTrue(getTrait(fp::backward_numbering)))
        return 0;
    const Area* page = area ? area->getContainingPage() : nullptr;
    const auto* sequence = page ? zu_cast<FOPageSequence>(page->getFObject()) : nullptr;
    if (!sequence || !sequence->hasFlag(FOFlag::Formatted))
        return -1;
    const int first = sequence->m_firstAbsPageNumber;
    const int last = sequence->m_lastAbsPageNumber;
    return absolute ? first + last : first + last + 2 * (sequence->m_initialPageNumber - first);
}

// The number a page number or citation shows for the page of `numbered`, counted from the origin; -1 for a number
// not known yet (an origin or a backward count not resolved).
int TextArea::formatPageNumberOf(const Area* numbered, const Area* origin, UnicodeString& number, UnicodeString* prefix,
                                 UnicodeString* suffix) const
{
    const FObject* fo = getFObject();
    const Area::PageNumberType type = isTrue(getTrait(fp::physical_number)) ? ABS_PAGE_NUMBER : PAGE_NUMBER;
    const int rev = getRevOrigin(type == ABS_PAGE_NUMBER, numbered);
    if (rev < 0)
        return -1;
    number = numbered->getFormattedPageNumber(prefix, suffix, nullptr, type,
                                              origin ? origin->getUnformattedPageNumber(type) : 0, rev);
    fo->transformText(number);
    return 0;
}

// The number a citation shows for the page of `cited`, with the prefix and suffix that `fo` does not omit.
int TextArea::formatCitedPageNumber(FObject* fo, const Area* cited, const Area* origin, UnicodeString& number,
                                    UnicodeString& prefix, UnicodeString& suffix) const
{
    const bool withPrefix = !isTrue(fo->getComputedProperty(fp::omit_prefix));
    const bool withSuffix = !isTrue(fo->getComputedProperty(fp::omit_suffix));
    return formatPageNumberOf(cited, origin, number, withPrefix ? &prefix : nullptr, withSuffix ? &suffix : nullptr);
}

TextArea::NumberCorrection TextArea::correctPageNumberAndReformat()
{
    FObject* fo = getFObject();
    if (!fo || fo->isCSS())
        return NumberCorrection::Unchanged;
    const FContext* context = contextOf(*this);
    const ZuName kind = getTrait(fp::number_kind).getNameValue();
    const ZuName originId = nameOfValue(getTrait(fp::origin_id));
    const Area* origin = findFirstArea(context, originId);
    const bool originMissing = !originId.isEmpty() && !origin;
    switch (fo->getFOName()) {
    case name::page_number:
        return originMissing && countsPage(kind) ? NumberCorrection::Pending : correctPageNumber(fo, kind, origin);
    case name::page_number_citation:
        return correctPageNumberCitation(fo, context, kind, origin, originMissing);
    case name::page_number_citation_last:
        return correctLastPageCitation(fo, context, origin, originMissing);
    case name::footnote_number:
        return correctFootnoteNumber(fo);
    case name::footnote_number_citation:
        return correctFootnoteNumberCitation(context);
    case name::scaling_value_citation:
        return correctScalingValue();
    default:
        return NumberCorrection::Unchanged;
    }
}

// The number of this page (and column), counted from the origin.
TextArea::NumberCorrection TextArea::correctPageNumber(FObject* fo, ZuName kind, const Area* origin)
{
    UnicodeString number;
    if (countsPage(kind) && formatPageNumberOf(this, origin, number, nullptr, nullptr) < 0)
        return NumberCorrection::Pending;
    if (countsColumn(kind)) {
        UnicodeString column = getFormattedPageNumber(nullptr, nullptr, nullptr, COLUMN_NUMBER, 0, 0);
        fo->transformText(column);
        number += column;
    }
    if (number == getText())
        return NumberCorrection::Unchanged;
    if (fo->hasLetterWordSpacing())
        remakePageNumberArea(number, {}, {}, nullptr);
    else
        setTextAndReformat(number);
    return NumberCorrection::Corrected;
}

// The number of the page (and column) of the cited area; a target on a later page than the one it stands on now
// (in a float that moves on) is not known until the second pass.
TextArea::NumberCorrection TextArea::correctPageNumberCitation(FObject* fo, const FContext* context, ZuName kind,
                                                               const Area* origin, bool originMissing)
{
    Area* target = findFirstArea(context, nameOfValue(getTrait(fp::ref_id)));
    if (FloatReferenceArea::waitsToMove(target))
        target = nullptr;
    const Formatter* formatter = getFormatter();
    if (target && !(formatter && formatter->isSecondPass())) {
        const Area* page = target->getContainingPage();
        if (!page || target->getAbsPageNumber() > page->getAbsPageNumber())
            target = nullptr;
    }
    if (originMissing || !target)
        return NumberCorrection::Pending;
    UnicodeString number;
    UnicodeString prefix;
    UnicodeString suffix;
    if (countsPage(kind) && formatCitedPageNumber(fo, target, origin, number, prefix, suffix) < 0)
        return NumberCorrection::Pending;
    if (countsColumn(kind)) {
        UnicodeString column = target->getFormattedPageNumber(nullptr, nullptr, nullptr, COLUMN_NUMBER, 0, 0);
        fo->transformText(column);
        number += column;
    }
    if (number == getText())
        return NumberCorrection::Unchanged;
    remakePageNumberArea(number, prefix, suffix, target);
    return NumberCorrection::Corrected;
}

// The number of the last page of the cited object, passing over the pages that the citation strategy leaves out.
TextArea::NumberCorrection TextArea::correctLastPageCitation(FObject* fo, const FContext* context, const Area* origin,
                                                             bool originMissing)
{
    Area* target = context && context->getIdLastAreaMap()
                       ? context->getIdLastAreaMap()->find(nameOfValue(getTrait(fp::ref_id)))
                       : nullptr;
    // A target in a float that waits for a later page is not where it will stand.
    if (!target || FloatReferenceArea::waitsToMove(target))
        return NumberCorrection::Pending;
    if (target->getAreaName() == name::AreaRoot && context->m_currentFO && context->m_currentFO->isRoot())
        target = target->getLastChildArea();
    else if (!target->getFObject() || !target->getFObject()->hasFlag(FOFlag::Formatted))
        return NumberCorrection::Pending;
    Area* page = target ? target->getContainingPage() : nullptr;
    if (!page)
        return NumberCorrection::Unchanged;
    // The page being made can still pass its last lines on to the next one (correcting the numbers it shows
    // reformats them): a target that ends there has its last page once a later page is being made, or at the end
    // of the document.
    const Formatter* formatter = getFormatter();
    const Area* making = context->m_currentPage.get();
    if (making && page->getAbsPageNumber() >= making->getAbsPageNumber() && !context->m_finalFixMode &&
        !(formatter && formatter->isSecondPass()))
        return NumberCorrection::Pending;
    const ZuName strategy = getTrait(fp::page_citation_strategy).getNameValue();
    for (auto* viewport = zu_cast<PageViewportArea>(page); viewport && strategy != name::all;) {
        const bool passOver = strategy == name::non_blank ? viewport->isBlankPage() : !viewport->isContentPage();
        if (!passOver)
            break;
        Area* previous = viewport->getPreviousSiblingArea();
        if (!previous)
            break;
        viewport = zu_cast<PageViewportArea>(previous);
        if (!viewport)
            return NumberCorrection::Unchanged;
        page = viewport;
    }
    // An origin that never comes is reported as unresolved, where it used to show 0 in silence.
    if (originMissing)
        return NumberCorrection::Pending;
    UnicodeString number;
    UnicodeString prefix;
    UnicodeString suffix;
    if (formatCitedPageNumber(fo, page, origin, number, prefix, suffix) < 0)
        return NumberCorrection::Pending;
    if (number == getText())
        return NumberCorrection::Unchanged;
    remakePageNumberArea(number, prefix, suffix, page);
    return NumberCorrection::Corrected;
}

TextArea::NumberCorrection TextArea::correctFootnoteNumber(FObject* fo)
{
    int footnote = 0;
    UnicodeString number = getFormattedPageNumber(nullptr, nullptr, &footnote, FOOTNOTE_NUMBER, 0, 0);
    fo->transformText(number);
    if (number == getText())
        return NumberCorrection::Unchanged;
    if (auto* owner = zu_cast<KZNOFootnoteNumber>(fo))
        owner->setFootnoteNumber(footnote);
    setTextAndReformat(number);
    return NumberCorrection::Corrected;
}

// The text of the cited footnote's number.
TextArea::NumberCorrection TextArea::correctFootnoteNumberCitation(const FContext* context)
{
    const Area* target = findFirstArea(context, nameOfValue(getTrait(fp::ref_id)));
    const Area* last = target ? target->getLastChildArea() : nullptr;
    if (!last)
        return NumberCorrection::Unchanged;
    const UnicodeString number = last->getText();
    if (number.isEmpty() || number == getText())
        return NumberCorrection::Unchanged;
    setTextAndReformat(number);
    return NumberCorrection::Corrected;
}

// The scale at which the cited graphic was placed, as a number in the citation's format.
TextArea::NumberCorrection TextArea::correctScalingValue()
{
    FObject* fo = getFObject();
    const Area* target = findFirstArea(contextOf(*this), nameOfValue(getTrait(fp::ref_id)));
    UnicodeString value(u' ');
    float horizontal = 1.0f;
    float vertical = 1.0f;
    if (!target) {
        if (value != getText())
            setTextAndReformat(value);
        return NumberCorrection::Pending;
    }
    if (graphicScalingFactors(target, horizontal, vertical)) {
        const float scale =
            fo->getComputedProperty(fp::scale_option).getNameValue() == name::height ? vertical : horizontal;
        const ZuValue given = fo->getComputedProperty(fp::intrinsic_scale_value);
        float base = given.isPercent() ? given.getRealValue() / 100.0f : given.getRealValue();
        if (std::isnan(base) || base == 0.0f)
            base = 1.0f;
        const float v = scale / base * 100.0f;
        const long long rounded = static_cast<long long>(v < 0 ? v - 0.5f : v + 0.5f);
        Formatter* formatter = getFormatter();
        value = formatter ? formatter->formatNumber(rounded, fo->getComputedProperty(fp::format).toString(),
                                                    fo->getComputedProperty(fp::grouping_separator).toString(),
                                                    fo->getComputedProperty(fp::grouping_size).getIntegerValue(),
                                                    ZuCommonNS::ZuLang(),
                                                    fo->getComputedProperty(fp::letter_value).getNameValue())
                          : UnicodeString();
        fo->transformText(value);
    }
    if (value == getText())
        return NumberCorrection::Unchanged;
    setTextAndReformat(value);
    return NumberCorrection::Corrected;
}

// --- Laying a corrected text out again.

void TextArea::setTextAndReformat(const UnicodeString& text)
{
    FObject* fo = getFObject();
    const QmSettings* settings = getFormatter() ? getFormatter()->getEffectiveSettings() : nullptr;
    const FormatterSettings* options = settings ? settings->getFormatterSettings() : nullptr;
    GyrText::QmTextSplitter splitter(options ? options->members().defaultLang : ZuCommonNS::QmLang());
    splitter.setString(text);

    ZuScript deciding;
    ZuCommonNS::QmLang language;
    bool another = false;
    while (splitter.splitText(0)) {
        const int code = splitter.getScript().getCode();
        if (code == USCRIPT_COMMON || code == USCRIPT_LATIN)
            continue;
        deciding = splitter.getScript();
        language = splitter.getLang();
        another = true;
        break;
    }
    if (!fo || !another || deciding == getScript())
        setText(text);
    else
        setTextFont(text, fo->getFont(deciding, language, 0xFFFF, 0), fo->getFontSize(), fo->getFontSizeAdjust(),
                    deciding);
    setTextWidthRange(nullptr);
    finishText();
    if (LineArea* line = getContainingLineArea()) {
        suppressDuplicatePageNumberCitation();
        InlineProgressItem(line, ProgressItem::ItemType::Open).recalcContentAmount();
        line->refinish();
    }
}

void TextArea::remakePageNumberArea(const UnicodeString& text, const UnicodeString& prefix, const UnicodeString& suffix,
                                    Area* page)
{
    ZuPtr<TextArea> self(this);
    FObject* fo = getFObject();
    FContext* context = fo ? fo->getFContext() : nullptr;
    if (!context)
        return;
    // The pending list stands aside while the context is saved: a save copies it, and a remake adds nothing to it
    // (no number registers in placeholder mode), so the copy would only make each remake cost the whole list. The
    // fix that calls this holds the list's lock, so nobody sees it empty meanwhile; swapping keeps its iterators.
    std::list<ZuPtr<Area>> pending;
    pending.swap(context->m_pendingAreas);
    struct PendingBack
    {
        FContext* context;
        std::list<ZuPtr<Area>>& pending;
        ~PendingBack()
        {
            context->m_pendingAreas.swap(pending);
            context->m_pendingAreas.splice(context->m_pendingAreas.end(), pending);
        }
    } pendingBack{context, pending};
    // Whatever happens below, the context is as it was afterwards.
    FContextSave saved(context, true);
    Area* holder = zu_cast<InlineArea>(getParentArea());
    LineArea* line = holder ? holder->getContainingLineArea() : nullptr;
    Area* linePage = line ? line->getContainingPage() : nullptr;
    if (!linePage)
        return;
    ZuCommonNS::ZuScopedLock lock(linePage->getPagePendingAreaLock());

    context->m_currentArea = holder;
    context->m_currentLineArea = line;
    while (Area* child = holder->getFirstChildArea())
        context->removeArea(child);
    context->setCurrentFO(fo, false);
    context->m_dummyMode = true;

    auto* number = zu_cast<TextArea>(FOPageNumber::makeFormattedNumberArea(fo, prefix, suffix, text, page));
    InlineProgressItem walk(holder, ProgressItem::ItemType::Open);
    for (walk.nextItem(); !walk.isNone() && walk.getArea() && walk.getArea() != holder; walk.nextItem())
        if (auto* run = zu_cast<TextArea>(walk.getEditableArea());
            run && walk.getType() == ProgressItem::ItemType::Text)
            run->finishText();
    InlineProgressItem(line, ProgressItem::ItemType::Close).resolveSpace(true);
    if (number)
        number->suppressDuplicatePageNumberCitation();
    InlineProgressItem(line, ProgressItem::ItemType::Open).recalcContentAmount();
    line->setFlag2(AreaFlag2::BidiReordered, false);
    line->refinish();

    if (line->isContentsOverflow()) {
        line->setFlag(AreaFlag::Overflowed);
        Area* flow = line->getContainingReferenceArea();
        if (flow && flow->isFlowReferenceArea() && flow->getOverflow(true) == name::error_if_overflow)
            fo->issueAreaOverflow(fo, line->getContentAmount().optimum - line->getIPDimRange().value, 0, line, {});
    }
}

bool TextArea::suppressDuplicatePageNumberCitation()
{
    Area* citation = getParentArea();
    while (citation && citation->getAreaName() == name::BidiOverride)
        citation = citation->getParentArea();
    const FObject* citing = citation ? citation->getFObject() : nullptr;
    if (!citing || citing->getFOName() != name::page_number_citation ||
        !isTrue(citation->getTrait(fp::suppress_duplicate_page_number)))
        return false;
    const UnicodeString shown = citation->getActualText();
    Area* container = citation->getParentArea();
    while (container && !container->isLineArea() && container->getActualText() == shown)
        container = container->getParentArea();
    if (!container)
        return false;

    // The citation before this one in the container: the outermost area of the last citation met.
    Area* previous = nullptr;
    InlineProgressItem walk(container, ProgressItem::ItemType::Open);
    for (walk.nextItem(); !walk.isNone() && walk.getArea() != citation; walk.nextItem()) {
        Area* met = walk.getEditableArea();
        const FObject* generator = met ? met->getFObject() : nullptr;
        if (!generator || generator->getFOName() != name::page_number_citation || met->isDescendantOf(citation))
            continue;
        while (met->getParentArea() && met->getParentArea() != container &&
               met->getParentArea()->getFObject() == generator)
            met = met->getParentArea();
        previous = met;
    }
    Area* page = container->getContainingPage();
    if (!previous || !page || previous->getActualText() != getParentArea()->getActualText())
        return false;

    ZuCommonNS::ZuScopedLock lock(page->getPagePendingAreaLock());
    FContext* context = contextOf(*this);
    auto remove = [context](Area* area) {
        if (context)
            context->removeArea(area);
        else if (ZuCommonNS::ZuNode* parent = area->getParentNode())
            parent->removeChild(area);
    };
    ZuPtr<TextArea> self(this);
    Area* level = previous;
    while (level->getParentArea() && level->getParentArea() != container) {
        while (Area* after = level->getNextSiblingArea())
            remove(after);
        level = level->getParentArea();
    }
    Area* holding = citation;
    while (holding->getParentArea() && holding->getParentArea() != container)
        holding = holding->getParentArea();
    while (Area* between = level->getNextSiblingArea()) {
        if (between == holding)
            break;
        remove(between);
    }
    remove(holding);
    return true;
}

} // namespace GyrEngine
