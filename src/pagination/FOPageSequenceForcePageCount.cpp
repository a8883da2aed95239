// force-page-count: the rule of a sequence as mode, modulus and offset, and the blank pages that still satisfy it.
#include "common/ZuNames.h"
#include "common/ZuTokenizer.h"
#include "engine/Errors.h"
#include "engine/FContext.h"
#include "fotree/elements/AllFOs.h"
#include "pagination/FOPageSequence.h"
#include "pagination/PaginationValues.h"
#include "properties/FPNames.h"

#include <array>

namespace GyrEngine {

namespace name = ZuCommonNS::name;
using Mode = FOPageSequence::ForcePageCount::Mode;

namespace {

// A modulus beyond this asks for more blank pages than any document holds: the value is refused as invalid.
constexpr std::int32_t s_maxModulus = 1000;

// The keywords whose rule does not depend on the first page number.
struct FixedRule
{
    ZuName keyword;
    FOPageSequence::ForcePageCount rule;
};

// The table is built once, on the first call. The keywords even and odd are not in it:
// getForcePageCount works out their offset from the initial page number.
const std::array<FixedRule, 8>& fixedRules()
{
    static const std::array<FixedRule, 8> rules{{
        {name::end_on_even, {Mode::LastPageNumber, 2, 0}},
        {name::end_on_odd, {Mode::LastPageNumber, 2, 1}},
        {name::end_on_doubly_even, {Mode::LastPageNumber, 4, 0}},
        {name::doubly_even, {Mode::SequencePages, 4, 0}},
        {name::doubly_even_document, {Mode::LastAbsPage, 4, 0}},
        {name::even_document, {Mode::LastAbsPage, 2, 0}},
        {name::odd_document, {Mode::LastAbsPage, 2, 1}},
        {name::no_force, {Mode::Nothing, 1, 0}},
    }};
    return rules;
}

// The rule that lets the next sequence start where its initial-page-number says.
FOPageSequence::ForcePageCount ruleBeforeNextSequence(const FObject* sequence)
{
    // An empty result is the default rule. It also stands for a next sequence that is missing or
    // does not set its own initial-page-number, since neither constrains how this one ends.
    if (sequence->isCSS())
        return {};
    FObject* next = FOPageSequence::getNextPageSequence(sequence);
    if (!next || !next->hasExplicitProperty(fp::initial_page_number))
        return {};
    // The value is computed on the next sequence here, ahead of the read below.
    next->setComputedProperty(fp::initial_page_number);
    const ZuValue initial = next->getComputedProperty(fp::initial_page_number);
    // The last page takes the opposite parity of the next first page: an initial number of 5 gives
    // offset 0, so this sequence ends on an even page; 4 gives offset 1, an odd one.
    if (initial.isInteger())
        return {Mode::LastPageNumber, 2, initial.getIntegerValue() % 2 == 0 ? 1 : 0};
    const ZuName keyword = initial.getNameValue();
    if (keyword == name::auto_odd)
        return {Mode::LastPageNumber, 2, 0};
    if (keyword == name::auto_even)
        return {Mode::LastPageNumber, 2, 1};
    return {};
}

// The forms "M [O]", "end-on M [O]" and "document M [O]".
FOPageSequence::ForcePageCount numericRule(const FObject* sequence, const ZuValue& value)
{
    const UnicodeString text = value.toString();
    ZuCommonNS::ZuTokenizer tokens(text);
    ZuValue first = tokens.nextTokenValueSigned();
    Mode mode = Mode::SequencePages;
    ZuValue modulus = first;
    // With a leading keyword the modulus is the second token: "document 4 1" becomes LastAbsPage,
    // 4, 1, while a bare "4 1" counts the pages of the sequence.
    if (first.getNameValue() == name::document || first.getNameValue() == name::end_on) {
        mode = first.getNameValue() == name::document ? Mode::LastAbsPage : Mode::LastPageNumber;
        modulus = tokens.nextTokenValueSigned();
    }
    const ZuValue offset = tokens.nextTokenValueSigned();
    // The type checks stand before the integer reads they guard. An offset has to be a possible
    // remainder, from 0 to modulus - 1, or no page count could ever meet the rule.
    const bool valid =
        modulus.isInteger() && (offset.isNull() || offset.isInteger()) && !tokens.hasMoreTokens() &&
        modulus.getIntegerValue() >= 1 && modulus.getIntegerValue() <= s_maxModulus &&
        (offset.isNull() || (offset.getIntegerValue() >= 0 && offset.getIntegerValue() < modulus.getIntegerValue()));
    if (!valid) {
        sequence->issueError(QmEngineErrorCode::InvalidPropertyValue, ZuName(name::force_page_count).toString(), text);
        return {};
    }
    return {mode, modulus.getIntegerValue(), offset.isNull() ? 0 : offset.getIntegerValue()};
}

} // namespace

// Answers the smallest number of pages, from 0 to modulus - 1, that brings the mode's counter plus
// `extra` to `offset` modulo `modulus`. With modulus 4, offset 0 and 6 pages counted, the
// remainder is -2, which becomes 2, and 8 pages satisfy the rule.
int FOPageSequence::ForcePageCount::getLastBlankPages(const FContext* context, int extra) const
{
    if (!context)
        return 0;
    std::int32_t counted = extra;
    switch (mode) {
    case Mode::SequencePages:
        counted += context->m_sequencePageCount;
        break;
    case Mode::LastPageNumber:
        counted += context->m_pageNumber;
        break;
    case Mode::LastAbsPage:
        counted += context->m_absolutePageNumber;
        break;
    default:
        return 0;
    }
    // A remainder by zero is undefined, so this guard has to stay ahead of the division.
    if (modulus < 1)
        return 0;
    std::int32_t remainder = (offset - counted) % modulus;
    // The % operator keeps the sign of its left operand, which is negative whenever more than
    // `offset` pages are counted.
    return remainder < 0 ? remainder + modulus : remainder;
}

FOPageSequence::ForcePageCount FOPageSequence::getForcePageCount(const FObject* sequence)
{
    if (!sequence)
        return {};
    const ZuValue value = sequence->getComputedProperty(fp::force_page_count);
    const ZuName keyword = value.getNameValue();
    if (keyword == name::even || keyword == name::odd) {
        const FContext* context = sequence->getFContext();
        // A page-count parity is turned into a parity of the last page number. An even count
        // starting at 1 ends on an even number (offset 0), one starting at 2 on an odd number
        // (offset 1); for an odd count it is the reverse.
        const bool initialEven = context && context->m_initialPageNumber % 2 == 0;
        const bool initialOdd = context && context->m_initialPageNumber % 2 != 0;
        return {Mode::LastPageNumber, 2, (keyword == name::even ? initialEven : initialOdd) ? 1 : 0};
    }
    for (const FixedRule& rule : fixedRules())
        if (keyword == rule.keyword)
            return rule.rule;
    if (keyword == name::auto_ || value.isNull())
        return ruleBeforeNextSequence(sequence);
    // Whatever matched no keyword above is read as numbers, so an unknown keyword is reported
    // there as an invalid value.
    return numericRule(sequence, value);
}

// Finds the page sequence that follows `fo` in document order, inside or outside wrappers. The
// climb stops with null at the first parent that is not a wrapper.
FObject* FOPageSequence::getNextPageSequence(const FObject* fo)
{
    // Iterative: the walk passes over siblings and climbs out of wrappers without recursing.
    const FObject* from = fo;
    while (from) {
        FObject* sibling = from->getNextSiblingFO();
        if (!sibling) {
            FObject* parent = from->getParentFO();
            if (!zu_cast<FOPageSequenceWrapper>(parent))
                return nullptr;
            // The siblings of a wrapper were not visited while the walk was inside it, so it goes
            // on after the wrapper.
            from = parent;
            continue;
        }
        if (zu_cast<FOPageSequence>(sibling))
            return sibling;
        if (!zu_cast<FOPageSequenceWrapper>(sibling)) {
            from = sibling;
            continue;
        }
        // Down through nested wrappers; an empty one is passed over like any other sibling.
        FObject* wrapper = sibling;
        while (wrapper->hasChildNodes()) {
            FObject* child = wrapper->getFirstChildFO();
            if (!zu_cast<FOPageSequenceWrapper>(child))
                return zu_cast<FOPageSequence>(child) ? child : nullptr;
            wrapper = child;
        }
        // Going on from the innermost empty wrapper tries its siblings first, then climbs back
        // through the wrappers around it.
        from = wrapper;
    }
    return nullptr;
}

} // namespace GyrEngine
