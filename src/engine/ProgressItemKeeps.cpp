// The keep and break values that an item carries, and the break value in force at a position.
#include "areas/Area.h"
#include "areas/AreaFlags.h"
#include "common/ZuChar.h"
#include "common/ZuNames.h"
#include "engine/ProgressItem.h"
#include "fotree/FObject.h"
#include "fotree/TextFO.h"
#include "fotree/elements/AllFOs.h"
#include "fotree/elements/FOFlow.h"
#include "properties/FPNames.h"

namespace GyrEngine {

using ZuCommonNS::zu_cast;
using ZuCommonNS::ZuNode;
namespace name = ZuCommonNS::name;
using Type = ProgressItem::ItemType;

namespace {

thread_local KeepTraitMemo* s_keepMemo [[gnu::tls_model("initial-exec")]] = nullptr;

} // namespace

KeepTraitMemo::KeepTraitMemo() : m_outer(s_keepMemo)
{
    s_keepMemo = this;
}

KeepTraitMemo::~KeepTraitMemo()
{
    s_keepMemo = m_outer;
}

KeepCondition KeepTraitMemo::read(const Area* area, FPName property)
{
    KeepTraitMemo* memo = s_keepMemo;
    // A text or line area without an attribute of that name answers with its object's computed value: the same
    // for every such area of the object. A loaded area answers from its attributes only.
    const bool line = area->isLineArea();
    const FObject* fo = memo && (line || area->isTextArea()) && !area->hasFlag(AreaFlag::Loaded) &&
                                !area->hasAttributeNS({}, property.toName())
                            ? area->getGeneratedByNode()
                            : nullptr;
    if (!fo)
        return KeepCondition(area->getTrait(property));
    const ZuCommonNS::ZuName key = property.toName();
    for (std::size_t i = 0; i < memo->m_count; ++i) {
        const Entry& entry = memo->m_read[i];
        if (entry.fo == fo && entry.property == key && entry.line == line)
            return entry.keep;
    }
    const KeepCondition keep(area->getTrait(property));
    if (memo->m_count < s_capacity)
        memo->m_read[memo->m_count++] = {fo, key, line, keep};
    return keep;
}

KeepCondition ProgressItem::getKeep() const
{
    if (!m_area)
        return {};
    if (m_type == Type::Open)
        return KeepTraitMemo::read(m_area, fp::keep_with_previous);
    if (m_type == Type::Close)
        return KeepTraitMemo::read(m_area, fp::keep_with_next);
    return {};
}

BreakCondition ProgressItem::getBreak() const
{
    if (m_inline || !m_area)
        return {};
    // A later piece of a split area does not break again before itself, nor an earlier one after itself; lines
    // keep theirs, since a forced line break travels with the line that carries it.
    if (m_type == Type::Open) {
        if (m_area->hasFlag(AreaFlag::HasPrevious) && !m_area->isLineArea())
            return {};
        return BreakCondition(m_area->getTrait(fp::break_before));
    }
    if (m_type == Type::Close) {
        if (m_area->hasFlag(AreaFlag::HasNext) && !m_area->isLineArea())
            return {};
        return BreakCondition(m_area->getTrait(fp::break_after));
    }
    return {};
}

namespace {

// Page-type values win over column; even-page and odd-page over everything met before them.
void mergeBreak(BreakCondition& result, const BreakCondition& candidate)
{
    if (candidate.isAuto())
        return;
    if (result.isAuto() || result.value == name::column || candidate.value == name::even_page ||
        candidate.value == name::odd_page)
        result = candidate;
}

BreakCondition computedBreak(const FObject* fo, FPName property)
{
    return BreakCondition(fo->getComputedProperty(property));
}

// Markers, white-space text and whatever is not a formatting object take no part in breaks.
bool isBreakNeutral(const ZuNode* node)
{
    const FObject* fo = zu_cast<FObject>(node);
    if (!fo || !fo->isFO())
        return true;
    if (fo->isMarker())
        return true;
    if (const TextFO* text = zu_cast<TextFO>(fo))
        return ZuCommonNS::ZuChar::isEmptyOrWhitespace(text->getText());
    return false;
}

FObject* previousBreakSibling(const FObject* fo)
{
    for (ZuNode* node = fo->getPreviousSibling(); node; node = node->getPreviousSibling()) {
        if (!isBreakNeutral(node))
            return static_cast<FObject*>(node);
    }
    return nullptr;
}

FObject* lastBreakChild(const FObject* fo)
{
    for (ZuNode* node = fo->getLastChild(); node; node = node->getPreviousSibling()) {
        if (!isBreakNeutral(node))
            return static_cast<FObject*>(node);
    }
    return nullptr;
}

// The row before a table row: its previous sibling, or the last row of the body before its own.
const FObject* precedingRow(const FObject* row)
{
    if (const FObject* previous = row->getPreviousSiblingFO())
        return previous;
    const FObject* parent = row->getParentFO();
    const FObject* body = parent ? parent->getPreviousSiblingFO() : nullptr;
    if (!zu_cast<FOTableBody>(body))
        return nullptr;
    for (ZuNode* node = body->getLastChild(); node; node = node->getPreviousSibling()) {
        if (const FObject* fo = zu_cast<FObject>(node); fo && fo->isFO())
            return zu_cast<FOTableRow>(fo);
    }
    return nullptr;
}

// The break-after of the last body row of a table, found from inside its viewport.
void mergeLastRowBreak(BreakCondition& result, const Area* tableViewport)
{
    const Area* table = tableViewport->getLastChildArea();
    const Area* row = table ? table->getLastChildArea() : nullptr;
    for (const ZuNode* node = row; node; node = node->getPreviousSibling()) {
        const Area* area = zu_cast<Area>(node);
        if (!area)
            return;
        const FObject* fo = area->getFObject();
        const FObject* parent = fo ? fo->getParentFO() : nullptr;
        if (!fo || zu_cast<FOTableBody>(parent)) {
            mergeBreak(result, BreakCondition(area->getTrait(fp::break_after)));
            return;
        }
    }
}

} // namespace

BreakCondition ProgressItem::getBreakConditionWithNextFO(FObject* nextFO) const
{
    BreakCondition result;
    if (m_type == Type::Close) {
        // Every edge that closes here: the block, its last child, and so on down.
        ProgressItem edge(*this);
        while (edge.m_type == Type::Close) {
            mergeBreak(result, edge.getBreak());
            if (edge.m_area->getAreaName() == name::TableViewport)
                mergeLastRowBreak(result, edge.m_area);
            if (!edge.goInside())
                edge.previousItem();
        }
    }
    if (!nextFO)
        return result;
    if (nextFO->needDisplayModel())
        nextFO->applyCssRules(false, true);

    if (zu_cast<FOTableRow>(nextFO)) {
        if (const FObject* row = precedingRow(nextFO))
            result = computedBreak(row, fp::break_after);
    } else {
        // The break-after of what ends just before: the previous object and its chain of last descendants.
        for (const FObject* fo = nextFO; fo;) {
            if (const FObject* previous = previousBreakSibling(fo)) {
                for (const FObject* last = previous; last; last = lastBreakChild(last)) {
                    if (last->isPropertyApplicable(fp::break_after))
                        mergeBreak(result, computedBreak(last, fp::break_after));
                }
                break;
            }
            const FObject* parent = fo->getParentFO();
            if (!parent || !parent->isFO() || zu_cast<FOFlow>(parent) || parent->isReferenceAreaSetup())
                break;
            fo = parent;
        }
    }

    // The break-before of what starts here: the object and each ancestor it is the first child of.
    for (const FObject* fo = nextFO; fo;) {
        const bool floatMoves = zu_cast<FOFloat>(fo) && [fo] {
            const ZuName move = fo->getComputedProperty(fp::float_move).getNameValue();
            return move == name::next || move == name::keep;
        }();
        if (fo->isPropertyApplicable(fp::break_before) || floatMoves)
            mergeBreak(result, computedBreak(fo, fp::break_before));
        if (!fo->isCSS() && zu_cast<FOTableCaption>(fo) &&
            fo->getComputedProperty(fp::caption_side).getNameValue() == name::after)
            return result;
        if (previousBreakSibling(fo))
            return result;
        const FObject* parent = fo->getParentFO();
        if (!parent || !parent->isFO())
            return result;
        fo = parent;
    }
    return result;
}

} // namespace GyrEngine
