// The counter-style declaration of the extension vocabulary.
#include "common/ZuNames.h"
#include "engine/FContext.h"
#include "fotree/elements/AllFOs.h"

namespace GyrEngine {

KZNOCounterStyle::KZNOCounterStyle(ZuDocument* document)
    : KZNObject(document, ZuCommonNS::name::ns_extensions, ZuCommonNS::name::counter_style)
{
}

// Hands the element to CounterStyleImpl first, then sends the main loop past its children; with no
// context, only the first step happens.
void KZNOCounterStyle::startFormatting()
{
    CounterStyleImpl::startFormatting(this);
    if (FContext* context = getFContext())
        context->setNextFO(this, true);
}

} // namespace GyrEngine
