// fo:bidi-override: the element of an embedding or override, and the element bidi resolution inserts around a
// run of one level.
#include "fotree/elements/FOBidiOverride.h"

#include "areas/text/BidiProcFOBidiOverride.h"
#include "common/ZuNames.h"

#include <memory>

namespace GyrEngine {

namespace name = ZuCommonNS::name;

FOBidiOverride::FOBidiOverride(ZuDocument* document) : FOElement(document, name::ns_fo, name::bidi_override) {}

GyrText::BidiProcIF* FOBidiOverride::asBidiProcIF(bool)
{
    std::unique_ptr<GyrText::BidiProcIF>& adapter = bidiAdapter();
    if (!adapter)
        adapter = std::make_unique<BidiProcFOBidiOverride>(this);
    return adapter.get();
}

ZuPtr<ZuNode> FOBidiOverride::cloneNode(bool deep) const
{
    ZuPtr<ZuNode> node = FOElement::cloneNode(deep);
    if (auto* copy = zu_cast<FOBidiOverride>(node.get())) {
        copy->autoInserted = autoInserted;
        copy->level = level;
    }
    return node;
}

void FOBidiOverride::startFormatting()
{
    BidiOverrideImpl::startFormatting(this);
}

void FOBidiOverride::endFormatting()
{
    BidiOverrideImpl::endFormatting(this);
}

} // namespace GyrEngine
