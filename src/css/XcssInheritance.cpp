// Where a CSS element inherits from when its parent in the tree is not the box it stands in: page-master sets are
// passed over, a ::marker inherits from its list item, table cells, initial letters and notes called from a
// ::first-line take what the line does not set, and from-parent() passes over pseudo-elements that do not set the
// property.
#include "common/ZuNames.h"
#include "common/ZuThreadOwned.h"
#include "css/CssNames.h"
#include "css/FirstLinePseudoElement.h"
#include "css/XcssElement.h"

#include <cstdint>
#include <vector>

namespace GyrEngine {

namespace name = ZuCommonNS::name;

namespace {

const ZuName s_firstLine(u"first-line");

const FObject* passPageMasterSet(const FObject* p)
{
    return p && p->isA<XcssPageMasterSet>() ? p->getParentFO() : p;
}

bool isFirstLine(const FObject* fo)
{
    return fo->getLocalName() == s_firstLine && fo->isA<FirstLinePseudoElement>();
}

// The ::first-line pseudo-element that `p` is or lies in; null when none. Every inherited read asks, at every level
// of the tree: the answers found since the last move of a subtree are remembered, and hold while each object keeps
// its parent, so that a deep tree is walked up only to the nearest object with a known answer.
const FObject* enclosingFirstLine(const FObject* p)
{
    // An answer is filed under the object's address, which a freed object leaves to the next one made there, and
    // which the thread keeps from one document to the next: it holds only for the object whose stamp it took. Leaves
    // come and go under a parent without counting as moves, and a pseudo-element made where a freed leaf stood, or a
    // leaf made where a pseudo-element stood, would have the other's answer.
    struct Known
    {
        const FObject* object = nullptr;
        std::uint64_t stamp = 0;
        const FObject* parent = nullptr;
        std::uint64_t moves = 0;
        const FObject* line = nullptr;
    };
    constexpr std::size_t kKnown = 4096;
    struct Answers
    {
        std::vector<Known> known = std::vector<Known>(kKnown);
        std::vector<const FObject*> unknown;
    };
    thread_local ZuCommonNS::ZuThreadOwned<Answers> t_answers;
    Answers& answers = *t_answers;
    std::vector<Known>& known = answers.known;
    std::vector<const FObject*>& unknown = answers.unknown;
    const std::uint64_t moves = ZuCommonNS::ZuNode::subtreeMoves();
    auto slotOf = [&](const FObject* fo) -> Known& {
        return known[(reinterpret_cast<std::uintptr_t>(fo) >> 4) % kKnown];
    };

    unknown.clear();
    const FObject* above = p;
    for (; above; above = above->getParentFO()) {
        const Known& slot = slotOf(above);
        if (slot.object == above && slot.stamp == above->storeStamp() && slot.moves == moves &&
            slot.parent == above->getParentFO())
            break;
        unknown.push_back(above);
    }
    const FObject* line = above ? slotOf(above).line : nullptr;
    for (auto it = unknown.rbegin(); it != unknown.rend(); ++it) {
        const FObject* fo = *it;
        if (isFirstLine(fo))
            line = fo;
        slotOf(fo) = {fo, fo->storeStamp(), fo->getParentFO(), moves, line};
    }
    return line;
}

// A footnote or side note stands outside the line that calls it, so the first line's styling does not reach it.
bool isNote(const FObject* fo)
{
    const auto* element = zu_cast<XcssElement>(fo);
    if (!element)
        return false;
    const ZuName placement = element->getFloatProperty();
    return placement == name::footnote || placement == name::sidenote;
}

} // namespace

const FObject* FObject::cssInheritanceSource(const FObject* parent, FPName property) const
{
    if (isRoot())
        return nullptr;
    const FObject* p = passPageMasterSet(parent);
    if (isA<MarkerPseudoElement>()) {
        for (const FObject* up = p; up; up = up->getParentFO())
            if (up->getFOName() == name::list_item)
                return up;
        return p;
    }
    if (needDisplayModel() || !FirstLinePseudoElement::anyAlive())
        return p;
    const FObject* line = enclosingFirstLine(p);
    if (!line)
        return p;
    const bool cellOrLetters = getFOName() == name::table_cell ||
                               (getFOName() == name::inline_block && getLocalName() == name::initial_letters);
    if (!cellOrLetters && !isNote(this))
        return p;
    // What the first line does not set comes from the element the line belongs to.
    for (; p; p = p->getParentFO()) {
        if (p == line)
            return line->getParentFO();
        if (p->hasExplicitProperty(property))
            return p;
    }
    return nullptr;
}

const FObject* FObject::cssParentSource(const FObject* parent, FPName property) const
{
    if (isRoot())
        return nullptr;
    const FObject* p = passPageMasterSet(parent);
    while (p && p->isPseudoElement() && !p->hasExplicitProperty(property))
        p = p->getParentFO();
    return p;
}

} // namespace GyrEngine
