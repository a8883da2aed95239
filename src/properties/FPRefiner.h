// FPRefiner: turns the specified properties of one formatting object into the state that formatting reads.
//
// Made on the stack around one object, for one call. Refinement runs before the object is first formatted and
// again after a new column or page was made for it:
// - the first pass expands the shorthands into longhands (an explicit longhand always wins over a shorthand);
// - every specified property is evaluated and checked once and stored as computed value; an invalid one is
//   reported (10761, or 12813 on a CSS element) and dropped, so it is reported only once;
// - absolute margins, borders and paddings give their relative twins by the writing mode, and the borders, sizes,
//   indents and page margins are completed;
// - the presence marks of the object's flag word (FOFlags.h) are set.
// Nothing is thrown. A re-refinement computes anew but keeps every first-pass value that is not specified again.
#pragma once

#include "common/ZuValue.h"
#include "common/ZuWritingMode.h"
#include "properties/FPName.h"

#include <vector>

namespace GyrEngine {

class FObject;
using ZuCommonNS::ZuWritingMode;

class FPRefiner
{
public:
    explicit FPRefiner(FObject* fo) noexcept : m_fo(fo) {}

    // Refines the held object.
    void refineProperties();
    // Expands the shorthand attributes of the held object into explicit longhands, once in its life.
    void expandShorthandProperties();

    // Maps an attribute's namespace and local name, in place, to the property namespace that refinement uses
    // (xml:base, HTML id and lang, XLink href); answers true when the attribute is not a property at all.
    static bool refineProperties_ckeckNamespace(bool css, ZuName& namespaceUri, ZuName& localName);

    // The background shorthand: writes its longhands into `result` (the CSS form when `namespaceUri` is the CSS
    // namespace, else the XSL-FO form) and answers false; answers true, writing nothing, for an invalid value.
    static bool expandBackgroundShorthand(const std::vector<ZuValue>& components, ZuName namespaceUri, ZuValue& result);

    // The completions that follow the attribute pass.
    void finishBorder();
    void finishWidthHeight(ZuWritingMode mode, ZuValue& width, ZuValue& minWidth, ZuValue& maxWidth, ZuValue& height,
                           ZuValue& minHeight, ZuValue& maxHeight);
    void finishStartEndIndent(ZuValue& start, ZuValue& end);
    void finishPageRegionMargin(ZuWritingMode mode);

private:
    FObject* m_fo;
};

// Whether the relative property that the absolute `name` stands for under `mode` is specified on `fo`, so that a
// shorthand leaves the absolute one alone.
bool hasCorresponding(const FObject* fo, ZuWritingMode mode, FPName name);

} // namespace GyrEngine
