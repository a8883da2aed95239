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

// The choice among the alternatives of a repeatable-page-master-alternatives for one page: the first whose
// conditions the page meets; else the one a last or rest condition set aside while the page's place in the sequence
// is unknown or against it. What the choice passed over or took for a last page is recorded for the sequence.
class AlternativeChoice
{
public:
    AlternativeChoice(const FContext& context, bool blank, bool last)
        : m_context(context), m_blank(blank), m_last(last),
          m_firstPage(context.m_pageNumber == context.m_initialPageNumber)
    {
    }

    void run(FObject* firstAlternative, const UnicodeString& sequenceMasterName)
    {
        for (FObject* fo = firstAlternative; fo; fo = fo->getNextSiblingFO()) {
            Alternative alternative(fo);
            std::optional<std::vector<ZuName>> conditions = conditionsMet(alternative);
            if (!conditions)
                continue;
            if (!chosen) {
                const ZuName position = alternative.pagePosition;
                if (position == name::only || position == name::last)
                    lastMasterUsed = true;
                if (position == name::rest && !m_last)
                    lastMasterPending = true;
                chosenConditions = std::move(*conditions);
                chosen.emplace(alternative);
            } else if (alternative.sameConditions(*chosen)) {
                fo->issueError(QmEngineErrorCode::AmbiguousConditionalMasters, sequenceMasterName,
                               chosen->masterReference.toString(), alternative.masterReference.toString());
                break;
            }
        }
    }

    std::optional<Alternative> chosen;
    std::vector<ZuName> chosenConditions;
    FObject* fallback = nullptr;
    ZuName fallbackName;
    bool lastMasterPending = false;
    bool lastMasterUsed = false;

private:
    // The conditions the page meets that the alternative states, or nothing where it fails one.
    std::optional<std::vector<ZuName>> conditionsMet(const Alternative& alternative)
    {
        std::vector<ZuName> conditions;
        const ZuName parity = alternative.oddOrEven;
        if (parity == name::odd || parity == name::even) {
            if ((m_context.m_pageNumber % 2 != 0) != (parity == name::odd))
                return std::nullopt;
            conditions.push_back(parity);
        } else if (parity == name::odd_document || parity == name::even_document) {
            if ((m_context.m_absolutePageNumber % 2 != 0) != (parity == name::odd_document))
                return std::nullopt;
            conditions.push_back(parity);
        }

        const ZuName blankness = alternative.blankOrNotBlank;
        if (blankness == name::blank || blankness == name::not_blank) {
            if (m_blank != (blankness == name::blank))
                return std::nullopt;
            conditions.push_back(blankness);
        }

        const ZuName position = alternative.pagePosition;
        if (position == name::first) {
            if (!m_firstPage)
                return std::nullopt;
        } else if (position == name::last || position == name::only) {
            if (position == name::only && !m_firstPage)
                return std::nullopt;
            if (!m_last) {
                // Whether the page is the last is not known yet: the page may be revised once it is.
                lastMasterPending = true;
                if (position == name::last && !fallback)
                    setAside(alternative);
                return std::nullopt;
            }
        } else if (position == name::rest) {
            if (m_firstPage || m_last) {
                setAside(alternative);
                return std::nullopt;
            }
        } else {
            return conditions;
        }
        conditions.push_back(position);
        return conditions;
    }

    void setAside(const Alternative& alternative)
    {
        fallback = alternative.fo;
        fallbackName = alternative.masterReference;
    }

    const FContext& m_context;
    bool m_blank;
    bool m_last;
    bool m_firstPage;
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
        master = masterOfSequenceMaster(*context, sequenceMaster, blank, last);
        if (!master)
            return nullptr;
    } else {
        return nullptr;
    }

    if (zu_cast<KZNOSpreadPageMaster>(master))
        master = SpreadPageMasterImpl::getPageMaster(master, context);
    if (master)
        context->m_currentPageMaster = master;
    return master;
}

FObject* FOPageSequence::masterOfSequenceMaster(FContext& context, FObject* sequenceMaster, bool blank, bool last)
{
    const UnicodeString sequenceMasterName = nameOf(sequenceMaster->getComputedProperty(fp::master_name)).toString();
    FObject* specifier = currentSpecifier(context, sequenceMaster, sequenceMasterName);
    if (!specifier)
        return nullptr;

    ZuName masterName;
    if (!zu_cast<FORepeatablePageMasterAlternatives>(specifier)) {
        masterName = nameOf(specifier->getRequiredProperty(fp::master_reference));
        context.m_currentConditionalReference = nullptr;
        context.m_currentConditions.clear();
    } else {
        FObject* firstAlternative = specifier->getFirstChildFO();
        if (!firstAlternative) {
            issueError(QmEngineErrorCode::NoSatisfiedConditionalMaster, sequenceMasterName);
            return nullptr;
        }
        AlternativeChoice choice(context, blank, last);
        choice.run(firstAlternative, sequenceMasterName);
        m_lastMasterPending = choice.lastMasterPending;
        m_lastMasterUsed = choice.lastMasterUsed;
        if (choice.chosen) {
            context.m_currentConditionalReference = choice.chosen->fo;
            context.m_currentConditions = std::move(choice.chosenConditions);
            masterName = choice.chosen->masterReference;
        } else if (choice.fallback) {
            context.m_currentConditionalReference = choice.fallback;
            context.m_currentConditions.clear();
            masterName = choice.fallbackName;
        } else {
            issueError(QmEngineErrorCode::NoSatisfiedConditionalMaster, sequenceMasterName);
            return nullptr;
        }
    }

    if (masterName.isEmpty())
        return nullptr;
    auto* masters = zu_cast<FOLayoutMasterSet>(getFOLayoutMasterSet());
    FObject* master = masters ? masters->getMaster(masterName) : nullptr;
    if (!isPageMasterKind(master)) {
        issueError(QmEngineErrorCode::PageMasterNotFound, masterName.toString());
        return nullptr;
    }
    return master;
}

FObject* FOPageSequence::currentSpecifier(FContext& context, FObject* sequenceMaster,
                                          const UnicodeString& sequenceMasterName)
{
    FObject* specifier = context.m_currentSubSequence;
    if (!specifier) {
        specifier = sequenceMaster->getFirstChildFO();
        if (!specifier)
            return nullptr;
        context.m_currentSubSequence = specifier;
        context.m_subSequencePageCount = 0;
    }
    if (context.m_subSequencePageCount >= specifierLimit(specifier)) {
        if (FObject* next = specifier->getNextSiblingFO()) {
            specifier = next;
        } else if (isTrueKeyword(nameOf(sequenceMaster->getComputedProperty(fp::repeat_all)))) {
            specifier = sequenceMaster->getFirstChildFO();
        } else {
            m_mastersExhausted = true;
            issueError(QmEngineErrorCode::SubSequencesExhausted, sequenceMasterName);
        }
        if (!m_mastersExhausted) {
            context.m_currentSubSequence = specifier;
            context.m_subSequencePageCount = 0;
        }
    }
    return specifier;
}

} // namespace GyrEngine
