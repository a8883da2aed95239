// Page-master selection: the simple page master of the page being made.
//
// A simple or spread master serves every page. A page-sequence master walks its sub-sequence specifiers with their
// repeat limits (the cursor lives in the context, so the same page can be selected again with other blank and last
// answers) and tests the alternatives of repeatable-page-master-alternatives against the page. Whether the page
// is the sequence's last is often not known yet: the selection then records what it passed over, so that the page
// can be revised once the end is known.
#include "common/ZuNames.h"
#include "engine/Errors.h"
#include "engine/FContext.h"
#include "fotree/elements/AllFOs.h"
#include "pagination/FOPageSequence.h"
#include "pagination/PaginationValues.h"
#include "pagination/SpreadPageMasterImpl.h"
#include "properties/FPNames.h"
#include "properties/TrueKeyword.h"

#include <limits>
#include <optional>
#include <vector>

namespace GyrEngine {

namespace name = ZuCommonNS::name;

namespace {

constexpr int s_noLimit = std::numeric_limits<int>::max();

bool isPageMasterKind(const FObject* master)
{
    return zu_cast<FOSimplePageMaster>(master) || zu_cast<KZNOSpreadPageMaster>(master);
}

// How many pages a specifier serves.
int specifierLimit(const FObject* specifier)
{
    if (zu_cast<FOSinglePageMasterReference>(specifier))
        return 1;
    const ZuValue repeats = specifier->getComputedProperty(fp::maximum_repeats);
    if (repeats.isInteger() && repeats.getIntegerValue() != -1)
        return repeats.getIntegerValue();
    return s_noLimit;
}

// The conditions of one alternative, as read once.
struct Alternative
{
    FObject* fo = nullptr;
    ZuName masterReference;
    ZuName oddOrEven;
    ZuName blankOrNotBlank;
    ZuName pagePosition;

    explicit Alternative(FObject* alternative)
        : fo(alternative), masterReference(nameOf(alternative->getRequiredProperty(fp::master_reference))),
          oddOrEven(nameOf(alternative->getComputedProperty(fp::odd_or_even))),
          blankOrNotBlank(nameOf(alternative->getComputedProperty(fp::blank_or_not_blank))),
          pagePosition(nameOf(alternative->getComputedProperty(fp::page_position)))
    {
    }
    bool sameConditions(const Alternative& other) const
    {
        return oddOrEven == other.oddOrEven && blankOrNotBlank == other.blankOrNotBlank &&
               pagePosition == other.pagePosition;
    }
};

} // namespace

FObject* FOPageSequence::getNextPageMaster(bool blank, bool last)
{
    m_lastMasterPending = false;
    m_lastMasterUsed = false;
    m_mastersExhausted = false;
    m_blankPage = blank;

    FContext* context = getFContext();
    FObject* sequenceMaster = m_pageMaster.get();
    if (!context || !sequenceMaster)
        return nullptr;

    FObject* master = nullptr;
    if (isPageMasterKind(sequenceMaster)) {
        context->m_currentConditionalReference = nullptr;
        context->m_currentConditions.clear();
        master = sequenceMaster;
    } else if (zu_cast<FOPageSequenceMaster>(sequenceMaster)) {
        const UnicodeString sequenceMasterName =
            nameOf(sequenceMaster->getComputedProperty(fp::master_name)).toString();

        // The specifier that serves this page.
        FObject* specifier = context->m_currentSubSequence;
        if (!specifier) {
            specifier = sequenceMaster->getFirstChildFO();
            if (!specifier)
                return nullptr;
            context->m_currentSubSequence = specifier;
            context->m_subSequencePageCount = 0;
        }
        if (context->m_subSequencePageCount >= specifierLimit(specifier)) {
            if (FObject* next = specifier->getNextSiblingFO()) {
                specifier = next;
            } else if (isTrueKeyword(nameOf(sequenceMaster->getComputedProperty(fp::repeat_all)))) {
                specifier = sequenceMaster->getFirstChildFO();
            } else {
                m_mastersExhausted = true;
                issueError(QmEngineErrorCode::SubSequencesExhausted, sequenceMasterName);
            }
            if (!m_mastersExhausted) {
                context->m_currentSubSequence = specifier;
                context->m_subSequencePageCount = 0;
            }
        }

        ZuName masterName;
        if (!zu_cast<FORepeatablePageMasterAlternatives>(specifier)) {
            masterName = nameOf(specifier->getRequiredProperty(fp::master_reference));
            context->m_currentConditionalReference = nullptr;
            context->m_currentConditions.clear();
        } else {
            FObject* firstAlternative = specifier->getFirstChildFO();
            if (!firstAlternative) {
                issueError(QmEngineErrorCode::NoSatisfiedConditionalMaster, sequenceMasterName);
                return nullptr;
            }
            const bool firstPage = context->m_pageNumber == context->m_initialPageNumber;
            std::optional<Alternative> chosen;
            std::vector<ZuName> chosenConditions;
            FObject* fallback = nullptr;
            ZuName fallbackName;
            for (FObject* fo = firstAlternative; fo; fo = fo->getNextSiblingFO()) {
                Alternative alternative(fo);
                std::vector<ZuName> conditions;

                const ZuName parity = alternative.oddOrEven;
                bool matches = true;
                if (parity == name::odd || parity == name::even)
                    matches = (context->m_pageNumber % 2 != 0) == (parity == name::odd);
                else if (parity == name::odd_document || parity == name::even_document)
                    matches = (context->m_absolutePageNumber % 2 != 0) == (parity == name::odd_document);
                if (!matches)
                    continue;
                if (parity == name::odd || parity == name::even || parity == name::odd_document ||
                    parity == name::even_document)
                    conditions.push_back(parity);

                const ZuName blankness = alternative.blankOrNotBlank;
                if (blankness == name::blank || blankness == name::not_blank) {
                    if (blank != (blankness == name::blank))
                        continue;
                    conditions.push_back(blankness);
                }

                const ZuName position = alternative.pagePosition;
                if (position == name::first) {
                    if (!firstPage)
                        continue;
                    conditions.push_back(position);
                } else if (position == name::last || position == name::only) {
                    const bool possible = position == name::last || firstPage;
                    if (!possible)
                        continue;
                    if (!last) {
                        m_lastMasterPending = true;
                        if (position == name::last && !fallback) {
                            fallback = fo;
                            fallbackName = alternative.masterReference;
                        }
                        continue;
                    }
                    conditions.push_back(position);
                } else if (position == name::rest) {
                    if (firstPage || last) {
                        fallback = fo;
                        fallbackName = alternative.masterReference;
                        continue;
                    }
                    conditions.push_back(position);
                }

                if (!chosen) {
                    if (position == name::only || position == name::last)
                        m_lastMasterUsed = true;
                    if (position == name::rest && !last)
                        m_lastMasterPending = true;
                    chosenConditions = std::move(conditions);
                    chosen.emplace(alternative);
                } else if (alternative.sameConditions(*chosen)) {
                    fo->issueError(QmEngineErrorCode::AmbiguousConditionalMasters, sequenceMasterName,
                                   chosen->masterReference.toString(), alternative.masterReference.toString());
                    break;
                }
            }
            if (chosen) {
                context->m_currentConditionalReference = chosen->fo;
                context->m_currentConditions = std::move(chosenConditions);
                masterName = chosen->masterReference;
            } else if (fallback) {
                context->m_currentConditionalReference = fallback;
                context->m_currentConditions.clear();
                masterName = fallbackName;
            } else {
                issueError(QmEngineErrorCode::NoSatisfiedConditionalMaster, sequenceMasterName);
                return nullptr;
            }
        }

        if (masterName.isEmpty())
            return nullptr;
        auto* masters = zu_cast<FOLayoutMasterSet>(getFOLayoutMasterSet());
        master = masters ? masters->getMaster(masterName) : nullptr;
        if (!isPageMasterKind(master)) {
            issueError(QmEngineErrorCode::PageMasterNotFound, masterName.toString());
            return nullptr;
        }
    } else {
        return nullptr;
    }

    if (zu_cast<KZNOSpreadPageMaster>(master))
        master = SpreadPageMasterImpl::getPageMaster(master, context);
    if (master)
        context->m_currentPageMaster = master;
    return master;
}

} // namespace GyrEngine
