/*
 * Tells whether an element is the top of its tree by looking one step up, at the kind of its
 * parent.
 */
#include "text/BidiElement.h"

#include "text/BidiDocument.h"

namespace GyrText {

using namespace ZuCommonNS;

BidiElement::BidiElement(ZuDocument* document) : ZuElement(document) {}

BidiElement::~BidiElement() = default;

bool BidiElement::isRoot() const
{
    const ZuNode* parent = getParentNode();
    // An element with no parent, such as a detached one, is not a root.
    return parent && parent->isDocument();
}

BidiDocument::BidiDocument() = default;

BidiDocument::~BidiDocument() = default;

} // namespace GyrText
