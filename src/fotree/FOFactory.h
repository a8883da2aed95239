// The classes of the element vocabularies, by local name: what FOTree::createElementNS builds.
//
// These are switches over the local-name id, defined beside the element classes. Each makes the object with the
// tree as its document and answers it holding one reference; the tree reports unknown names.
#pragma once

#include "common/ZuName.h"
#include "common/ZuPtr.h"

namespace GyrEngine {

class FObject;
class FOTree;

// The formatting object of an XSL-FO element; null when the vocabulary has no element of that name.
ZuCommonNS::ZuPtr<FObject> makeFormattingObject(FOTree* tree, ZuCommonNS::ZuName localName);
// The formatting object of an extension element; null when the vocabulary has no element of that name.
ZuCommonNS::ZuPtr<FObject> makeExtensionObject(FOTree* tree, ZuCommonNS::ZuName localName);
// The stand-in for an unknown extension element: it keeps its name, takes any content and formats nothing.
ZuCommonNS::ZuPtr<FObject> makeUnknownExtensionObject(FOTree* tree, ZuCommonNS::ZuName localName);

} // namespace GyrEngine
