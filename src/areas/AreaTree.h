// AreaTree: the area-tree document, bound to the formatter whose run fills it.
//
// Only the part of the class that the engine front uses is declared so far; the area factory, saving and loading
// come with the area tree subsystem.
#pragma once

#include "common/ZuDocument.h"

namespace GyrEngine {

class Area;
class Formatter;

class AreaTree : public ZuCommonNS::ZuDocument
{
    ZU_DECLARE_TYPE(AreaTree, ZuCommonNS::ZuDocument, 0xB775115C)
public:
    explicit AreaTree(Formatter* owner);

    Formatter* getFormatter() const { return m_formatter; }
    void setFormatter(Formatter* formatter) { m_formatter = formatter; }
    // The document element when it is an area; null otherwise.
    Area* getAreaRoot() const;

private:
    Formatter* m_formatter = nullptr;
};

} // namespace GyrEngine
