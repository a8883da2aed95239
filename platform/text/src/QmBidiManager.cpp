/*
 * Turns bidi keywords into Unicode control characters, and helps with the tree around them:
 * finding an ancestor that opens an embedding and moving siblings under another parent. The
 * character mapping doubles as a test, since an empty result means the keyword opens no embedding;
 * both the ancestor search here and the walk rely on that.
 */
#include "text/QmBidiManager.h"

#include "text/BidiElement.h"
#include "text/QmBidiManagerRev41IF.h"

#include <common/ZuNames.h>

namespace GyrText {

using namespace ZuCommonNS;

namespace {

constexpr char16_t LRE = 0x202A, RLE = 0x202B, PDF = 0x202C, LRO = 0x202D, RLO = 0x202E;
constexpr char16_t LRI = 0x2066, RLI = 0x2067, FSI = 0x2068, PDI = 0x2069;

} // namespace

ZuPtr<QmBidiManager> QmBidiManager::createQmBidiMnager(int version)
{
    return ZuPtr<QmBidiManager>(
        new QmBidiManagerRev41IF(false, version < 0 ? QmBidiManagerRev41IF::defaultVersion : version));
}

UnicodeString QmBidiManager::getUnicodeBidiCharacter(const ZuName& unicodeBidi, const ZuName& direction, bool opening)
{
    const bool rtl = direction == name::rtl;
    UnicodeString controls;
    switch (unicodeBidi) {
    case name::embed:
        controls.append(opening ? (rtl ? RLE : LRE) : PDF);
        break;
    case name::bidi_override:
        controls.append(opening ? (rtl ? RLO : LRO) : PDF);
        break;
    case name::isolate:
        controls.append(opening ? (rtl ? RLI : LRI) : PDI);
        break;
    case name::isolate_override:
        // Two scopes nest here, so closing undoes them in reverse: right to left opens with RLI
        // RLO and closes with PDF PDI.
        if (opening)
            controls.append(rtl ? RLI : LRI).append(rtl ? RLO : LRO);
        else
            controls.append(PDF).append(PDI);
        break;
    case name::plaintext:
        // The direction argument has no effect here: FSI takes the direction from the first strong
        // character of the text.
        controls.append(opening ? FSI : PDI);
        break;
    default: // normal, inherit or nothing: no embedding
        break;
    }
    return controls;
}

BidiElement* QmBidiManager::getAncestorFOBidiOverride(ZuNode* node, int search)
{
    if (!node)
        return nullptr;
    for (ZuNode* at = (search & IncludeSelf) ? node : node->getParentNode(); at; at = at->getParentNode()) {
        auto* element = zu_cast<BidiElement>(at);
        if (!element)
            return nullptr;
        if (element->isAutoIns())
            return element;
        const ZuName unicodeBidi = element->getComputedPropertyByName(name::unicode_bidi).getNameValue();
        if (!getUnicodeBidiCharacter(unicodeBidi, name::ltr, true).isEmpty())
            return element;
        // Tested last, so a block that opens an embedding itself is returned before it can end the
        // search.
        if ((search & StopAtBlock) && (element->isBidiBlock() || element->isBidiBlockEtc() || element->isBidiWall()))
            return nullptr;
    }
    return nullptr;
}

void QmBidiManager::moveToChild(ZuNode* from, ZuNode* to, ZuNode* stop)
{
    if (!to)
        return;
    for (ZuNode* node = from; node && node != stop;) {
        // Read before the move, because afterwards the node's sibling link belongs to its new
        // parent.
        ZuNode* next = node->getNextSibling();
        // The node is held while it passes from one parent to the other. A node that cannot go (`to` itself, or
        // one of its ancestors) stays where it is.
        const ZuPtr<ZuNode> keep(node);
        to->appendChild(node);
        node = next;
    }
}

} // namespace GyrText
