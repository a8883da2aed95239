// The footnote number of a citation and its repetition in the footnote body. Both lay their text out in an inline
// area of their own and register it as pending, so that the text is corrected when footnotes move or are numbered
// again.
#include "areas/Area.h"
#include "common/ZuNames.h"
#include "engine/Errors.h"
#include "engine/FContext.h"
#include "engine/QmIdAreaMap.h"
#include "fotree/elements/AllFOs.h"
#include "fotree/elements/FOPageNumber.h"
#include "properties/FPNames.h"

namespace GyrEngine {

namespace name = ZuCommonNS::name;
using ZuCommonNS::zu_cast;

namespace {

// Static content is made anew on every page: its numbers never need correcting.
bool staysAsMade(const FContext& context)
{
    const FObject* flow = context.m_currentFlow;
    return context.m_dummyMode || (flow && flow->getFOName() == name::static_content);
}

} // namespace

void KZNOFootnoteNumber::startFormatting()
{
    FContext* context = getFContext();
    if (!context)
        return;
    ZuPtr<Area> area = generateArea(name::Inline, context->m_currentArea.get());
    if (!area)
        return;
    area->setFlag(AreaFlag::Unbreakable);
    context->beginArea(area.get());
    // Fixing pending areas and trial layouts only show the number; they give none out.
    const bool numbering = !context->m_fixingPendingAreas && !context->m_dummyMode;
    UnicodeString number = area->getFormattedPageNumber(nullptr, nullptr, numbering ? &m_footnoteNumber : nullptr,
                                                        Area::FOOTNOTE_NUMBER, 0, 0);
    transformText(number);
    Area* numberArea =
        FOPageNumber::makeFormattedNumberArea(this, UnicodeString(), UnicodeString(), number, area.get());
    context->finishArea();
    if (numberArea && !staysAsMade(*context))
        context->addPendingArea(numberArea);
}

void KZNOFootnoteNumberCitation::startFormatting()
{
    FContext* context = getFContext();
    if (!context)
        return;
    UnicodeString refId = getRequiredProperty(fp::ref_id).toString();
    // In a table header or footer repeated after a break, the numbers carry the repetition's suffix.
    const UnicodeString& suffix = context->m_duplicateId;
    const bool suffixed = !suffix.isEmpty() && !refId.endsWith(suffix);
    if (suffixed)
        refId += suffix;
    QmIdAreaMap* ids = context->getIdAreaMap();
    Area* target = ids && !refId.isEmpty() ? ids->find(ZuName(refId)) : nullptr;
    if (!target)
        return;
    if (!zu_cast<KZNOFootnoteNumber>(target->getGeneratedByNode())) {
        issueError(QmEngineErrorCode::InvalidRefId, getNodeName(), refId);
        return;
    }
    // The text of the number's areas (it holds no citation of its own).
    const UnicodeString text = target->getInnerTextWithoutFootnoteCitation(nullptr);
    ZuPtr<Area> area = generateArea(name::Inline, context->m_currentArea.get());
    if (!area)
        return;
    const ZuValue reference(refId, ZuCommonNS::ZuUnitType::quotedString);
    if (suffixed)
        area->setTrait(fp::ref_id, reference);
    context->beginArea(area.get());
    context->makeTextAreas(text, this);
    Area* textArea = context->m_currentArea ? context->m_currentArea->getLastChildArea() : nullptr;
    if (textArea && suffixed)
        textArea->setTrait(fp::ref_id, reference);
    context->finishArea();
    if (textArea && !staysAsMade(*context))
        context->addPendingArea(textArea);
}

} // namespace GyrEngine
