// fo:external-graphic and fo:instream-foreign-object: their viewport and graphic areas, the embedded CGM document,
// and the alternative text shown in place of an image.
#include "areas/Area.h"
#include "common/ZuDocument.h"
#include "common/ZuMemStream.h"
#include "common/ZuNames.h"
#include "engine/FContext.h"
#include "fotree/elements/FOExternalGraphic.h"
#include "graphics/GraphicArea.h"
#include "properties/FPNames.h"
#include "settings/FormatterSettings.h"
#include "settings/QmSettings.h"

namespace GyrEngine {

using namespace ZuCommonNS;

namespace {

// Opens the viewport and the graphic area inside it; beginning the graphic area loads the image.
GraphicArea* beginGraphicAreas(FObject& fo, FContext& context)
{
    ZuPtr<Area> viewport = fo.generateArea(name::GraphicViewport, context.m_currentArea.get());
    if (!viewport)
        return nullptr;
    context.beginArea(viewport.get());
    ZuPtr<Area> graphic = fo.generateArea(name::Graphic, viewport.get());
    if (!graphic)
        return nullptr;
    context.beginArea(graphic.get());
    return zu_cast<GraphicArea>(graphic.get());
}

void finishOwnAreas(FObject& fo)
{
    FContext* context = fo.getFContext();
    while (context && context->m_currentArea && context->m_currentArea->getFObject() == &fo)
        context->finishArea();
}

} // namespace

ZuName FObject::getDisplayAlttext(const Area* graphicArea, bool* shownInstead) const
{
    if (shownInstead)
        *shownInstead = false;
    ZuName mode = getComputedProperty(fp::display_alttext).getNameValue();
    if (mode == name::auto_) {
        const QmSettings* settings = getSettings();
        const FormatterSettings* formatter = settings ? settings->getFormatterSettings() : nullptr;
        mode = formatter ? formatter->members().displayAlttext : name::false_;
    }
    if (mode == name::always)
        return mode;
    if (mode != name::true_)
        return {};
    const auto* graphic = zu_cast<GraphicArea>(graphicArea);
    if (!graphic || !graphic->getImage() || !graphic->hasNonBrokenGraphicImage())
        return mode;
    if (shownInstead)
        *shownInstead = true;
    return {};
}

FOExternalGraphic::FOExternalGraphic(ZuDocument* document) : FOElement(document, name::ns_fo, name::external_graphic) {}

FOExternalGraphic::~FOExternalGraphic() = default;

void FOExternalGraphic::startFormatting()
{
    FContext* context = getFContext();
    if (!context)
        return;
    if (ZuNode* child = getFirstChild(); child && !m_embeddedStream) {
        m_embeddedStream = std::make_unique<ZuMemStream>(ZuMemStream::DefaultBufferSize);
        getOwnerDocument()->save(*m_embeddedStream, child);
    }
    GraphicArea* graphic = beginGraphicAreas(*this, *context);
    if (!graphic || !hasExplicitProperty(fp::alternative_text) || getDisplayAlttext(graphic, nullptr).isEmpty())
        return;
    // The alternative text takes the graphic's place on the line.
    context->finishArea();
    Area* viewport = context->m_currentArea.get();
    context->finishArea();
    if (viewport && viewport->getFObject() == this)
        context->removeArea(viewport);
    const UnicodeString text = getComputedProperty(fp::alternative_text).toString();
    if (!text.isEmpty())
        context->makeTextAreas(text, this);
}

void FOExternalGraphic::endFormatting()
{
    finishOwnAreas(*this);
}

void FOInstreamForeignObject::startFormatting()
{
    if (FContext* context = getFContext())
        beginGraphicAreas(*this, *context);
}

void FOInstreamForeignObject::endFormatting()
{
    finishOwnAreas(*this);
}

} // namespace GyrEngine
