// RootManager: the page maker of a CSS document, held by its area root.
//
// The area root of a CSS document makes one with a back pointer to itself; the CSS page model gives it its work.
#pragma once

#include "common/ZuRCObject.h"

namespace GyrEngine {

class AreaRoot;

class RootManager : public ZuCommonNS::ZuRCObject
{
    ZU_DECLARE_TYPE(RootManager, ZuCommonNS::ZuRCObject, 0x3D871353)
public:
    explicit RootManager(AreaRoot* root) : m_root(root) {}

    AreaRoot* getAreaRoot() const { return m_root; }

private:
    // Not counted: the root owns the manager.
    AreaRoot* m_root;
};

} // namespace GyrEngine
