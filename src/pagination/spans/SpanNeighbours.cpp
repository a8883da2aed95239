// The neighbours of a column-span change: significant objects, the breaks around the change, the first spanning
// descendant.
#include "pagination/spans/SpanNeighbours.h"

#include "common/ZuNames.h"
#include "fotree/FOMarker.h"
#include "fotree/FObject.h"
#include "pagination/PaginationValues.h"
#include "properties/FPNames.h"

namespace GyrEngine::spans {

namespace name = ZuCommonNS::name;

namespace {

// A CSS element gets its display model before it is judged, so that "display: none" is known.
const FObject* displayed(const FObject* fo)
{
    // The rules are applied only while the model is still needed. What they return takes the place
    // of `fo` and can be null, so callers test it before use.
    if (fo->isCSS() && fo->needDisplayModel())
        return const_cast<FObject*>(fo)->applyCssRules(false, false);
    return fo;
}

FObject* lastSignificantChild(const FObject* fo)
{
    FObject* child = fo->getLastChildFO();
    // Stepping back over passed-over objects ends in null when nothing significant is left, which
    // callers take as the end of their walk.
    while (child && isPassedOver(child))
        child = child->getPreviousSiblingFO();
    return child;
}

FObject* previousSignificantSibling(const FObject* fo)
{
    FObject* sibling = fo->getPreviousSiblingFO();
    while (sibling && isPassedOver(sibling))
        sibling = sibling->getPreviousSiblingFO();
    return sibling;
}

// A break value that is no keyword counts as the name of its text.
ZuName breakValue(const FObject* fo, FPName property)
{
    const ZuName value = nameOf(fo->getComputedProperty(property));
    // An empty name reads as auto, so the two walks below need a single test to tell a forced
    // break from none.
    return value.isEmpty() ? ZuName(name::auto_) : value;
}

} // namespace

bool isPassedOver(const FObject* fo)
{
    // Markers and white space are settled first, so no CSS rules are applied for them.
    if (fo->isMarker() || FOMarker::isWhiteSpaceText(fo))
        return true;
    if (fo->isCSS()) {
        const FObject* shown = displayed(fo);
        // A CSS element is decided here, so the table-column test below is reached by other
        // objects only.
        return !shown || shown->getFOName() == name::none;
    }
    return fo->getFOName() == name::table_column;
}

FObject* firstSignificantChild(const FObject* fo)
{
    FObject* child = fo->getFirstChildFO();
    while (child && isPassedOver(child))
        child = child->getNextSiblingFO();
    return child;
}

ZuName breakAfterBefore(const FObject* fo)
{
    // The walk starts at the sibling before `fo`, never at an ancestor's, and goes inward through
    // last children. The outermost break wins: a block with break-after "page" whose last child
    // has "even-page" answers page. With auto on the block, the child's even-page is the answer.
    for (const FObject* block = previousSignificantSibling(fo); block && !block->isInline();
         block = lastSignificantChild(block)) {
        const ZuName value = breakValue(block, fp::break_after);
        if (value != name::auto_)
            return value;
    }
    return name::auto_;
}

ZuName breakBeforeOf(FObject* fo)
{
    for (FObject* block = fo; block && !block->isInline(); block = firstSignificantChild(block)) {
        // Expansion comes before the read, so that a break-before set through a shorthand is seen
        // by breakValue.
        block->expandShorthandProperties();
        const ZuName value = breakValue(block, fp::break_before);
        if (value != name::auto_)
            return value;
    }
    return name::auto_;
}

bool isPageBreak(ZuName value)
{
    return value == name::page || value == name::even_page || value == name::odd_page;
}

bool startsWithSpanAll(const FObject* fo)
{
    // The span of `fo` itself is not looked at; the first one tested is that of its first
    // significant child.
    for (const FObject* child = firstSignificantChild(fo); child && !child->isInline();
         child = firstSignificantChild(child)) {
        // This test must stay ahead of the reference-area test: a child that spans all columns and
        // also sets up a reference area answers true.
        if (child->getColumnSpan() == FObject::s_spanAllColumns)
            return true;
        if (child->isReferenceAreaSetup())
            return false;
    }
    return false;
}

} // namespace GyrEngine::spans
