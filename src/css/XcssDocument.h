// XcssDocument: the document of an XML, XHTML or HTML input styled by CSS.
//
// Declared so far: what counter formatting asks of it.
#pragma once

#include "fotree/FOTree.h"

namespace ZuCommonNS::ZuUtil {
class CounterStyle;
}

namespace GyrEngine {

class XcssElement;

class XcssDocument : public FOTree
{
    ZU_DECLARE_TYPE(XcssDocument, FOTree, 0x58435344)
public:
    using FOTree::FOTree;

    // Applies the document's @counter-style rule of that name, registering its style with the formatter (and, in
    // turn, the rule of its fallback style when that is not registered yet). The style then registered under the
    // name, else the predefined one, else null.
    const ZuCommonNS::ZuUtil::CounterStyle* applyCssCounterStyleRule(ZuName name);
    // A new pseudo-element of that name, not yet in the tree, whose explicit and computed display is `display`;
    // for the anonymous name an anonymous pseudo-element.
    ZuPtr<XcssElement> createPseudoElement(ZuName name, ZuName display);
};

} // namespace GyrEngine
