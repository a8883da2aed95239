// What a change of column span reads around the object that asks for it: the objects that count as its content
// and neighbours, the break values on either side of the change, and the walk down to a first spanning child.
#pragma once

#include "common/ZuName.h"

namespace GyrEngine {

class FObject;

namespace spans {

using ZuCommonNS::ZuName;

// Objects that take no room in the flow and are passed over: white-space text, markers, table columns, and CSS
// elements that are not displayed.
bool isPassedOver(const FObject* fo);
FObject* firstSignificantChild(const FObject* fo);

// The forced break that ends the content before `fo`: the break-after of the block before it, else that of the
// block's last significant descendant that has one; auto when an inline object or nothing comes first.
ZuName breakAfterBefore(const FObject* fo);
// The forced break that starts `fo`: its break-before, else that of its first significant descendant that has
// one, stopping at inline content.
ZuName breakBeforeOf(FObject* fo);
// Whether one of the breaks asks for a new page.
bool isPageBreak(ZuName value);

// Whether the first significant content of `fo` spans all columns: the walk goes down through first children,
// stops at inline content and at objects that set up a reference area of their own.
bool startsWithSpanAll(const FObject* fo);

} // namespace spans
} // namespace GyrEngine
