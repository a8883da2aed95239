// FOTree: the XSL-FO document, whose element factory makes formatting objects, bound to its formatter.
//
// Only the part of the class that the engine front uses is declared so far; the element factory and the document's
// registries come with the formatting-object tree.
#pragma once

#include "common/ZuDocument.h"

namespace GyrEngine {

class FObject;
class Formatter;

class FOTree : public ZuCommonNS::ZuDocument
{
    ZU_DECLARE_TYPE(FOTree, ZuCommonNS::ZuDocument, 0x2FDEDEEB)
public:
    explicit FOTree(Formatter* owner);

    Formatter* getFormatter() const { return m_formatter; }
    void setFormatter(Formatter* formatter) { m_formatter = formatter; }
    // The root formatting object; null while the document has none.
    FObject* getFORoot() const;

private:
    Formatter* m_formatter = nullptr;
};

} // namespace GyrEngine
