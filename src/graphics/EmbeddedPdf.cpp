// The pages of one PDF spread over a document: a graphic showing a page range goes on in a copy of its formatting
// object for each next page, and a paginated background shows on each piece or page the page after the one shown
// before it.
#include "areas/AreaFlags.h"
#include "areas/PageViewportArea.h"
#include "areas/RegionViewportArea.h"
#include "areas/kinds/PageReferenceArea.h"
#include "common/ZuNames.h"
#include "common/ZuParser.h"
#include "common/ZuUri.h"
#include "engine/FContext.h"
#include "fotree/FObject.h"
#include "graphic/QmGraphicLoader.h"
#include "graphic/QmGraphicPDF.h"
#include "graphics/GraphicArea.h"
#include "graphics/GraphicImageLoader.h"
#include "properties/FPNames.h"
#include "traits/QmBackground.h"

#include <climits>

namespace GyrEngine {

using namespace ZuCommonNS;
using GyrGraphic::QmGraphicPDF;

namespace {

// A page beyond any PDF: the layer before showed nothing, so this one has no page left either.
constexpr int s_pastEveryPage = INT_MAX;

UnicodeString number(int value)
{
    return UnicodeString::fromUTF8(std::to_string(value));
}

int pageItem(const ZuValue& parameters)
{
    return parameters.isNull() ? 0 : parameters.getNamedItem(name::page).getIntegerValue();
}

int lastPageItem(const ZuValue& parameters)
{
    return parameters.isNull() ? 0 : parameters.getNamedItem(name::last_page).getIntegerValue();
}

const QmGraphicPDF* layerPdf(const Area* area, int layer)
{
    const QmBackground* background = area ? area->getBackground() : nullptr;
    return background ? zu_cast<QmGraphicPDF>(background->getGraphicImage(layer)) : nullptr;
}

} // namespace

void GraphicArea::continueEmbeddedPdf()
{
    FObject* fo = getFObject();
    FContext* context = fo ? fo->getFContext() : nullptr;
    // Content laid out again does not copy its object a second time.
    if (!context || context->m_dummyMode || context->m_reflowing)
        return;
    const auto* pdf = zu_cast<QmGraphicPDF>(m_image.get());
    if (!pdf)
        return;
    const FPName sourceProperty = isCSS() ? fp::content : fp::src;
    UnicodeString text = pdf->getOrgFileName();
    if (text.isEmpty() && !pdf->getFragment().isEmpty())
        text = u"." + (u"#" + pdf->getFragment());
    ZuValue parameters = ZuParser::parsePDFOpenParameters(text, true);
    const UnicodeString sourceText = getTrait(sourceProperty).toString();
    if (pageItem(parameters) == 0)
        parameters = ZuParser::parsePDFOpenParameters(sourceText, true);
    if (pageItem(parameters) == 0)
        return;
    const int current = pdf->getPage();
    int last = lastPageItem(parameters);
    if (last == 0 || last > pdf->getPageCount())
        last = pdf->getPageCount();
    if (last <= current)
        return;

    GyrGraphic::QmGraphicLoader* loader = GraphicImageLoader::rootLoader(this);
    ZuPtr<GyrGraphic::QmGraphicImage> next = loader ? loader->makePDFImage(pdf, current + 1, nullptr) : nullptr;
    // A CSS copy would show its `content`, which still asks for the whole range: without the next page made here
    // it would copy itself for ever, so the range ends.
    if (!next && fo->isCSS())
        return;
    ZuNode* parent = fo->getParentNode();
    ZuPtr<ZuNode> copy = fo->cloneNode(true);
    auto* clone = zu_cast<FObject>(copy.get());
    if (!parent || !clone)
        return;
    const UnicodeString base = ZuUri(sourceText, ZuUriKind::PathOrUri).withoutFragment().toString();
    setTrait(sourceProperty, ZuValue(base + u"#page=" + number(current)));
    parent->insertBefore(clone, fo->getNextSibling());
    UnicodeString nextSource = base + u"#page=" + number(current + 1);
    if (last > current + 1)
        nextSource += u"-" + number(last);
    clone->setExplicitProperty(fp::src, ZuValue(nextSource, ZuUnitType::uri));
    clone->setExplicitProperty(fp::preloaded_image, next ? ZuValue(next) : ZuValue());
}

bool GraphicArea::makeEmbedSrc(Area* area, ZuUri& uri, int& page, int& lastPage, int layer, bool check)
{
    page = 0;
    lastPage = 0;
    const bool paginates = area->isBackgroundRepeatPaginate(layer);
    if (paginates) {
        const Area* source = nullptr;
        if (check) {
            source = area;
        } else if (area->hasFlag(AreaFlag::HasPrevious) || zu_cast<RegionViewportArea>(area)) {
            source = area->getPreviousContinued();
            if (!source && zu_cast<PageViewportArea>(area)) {
                const auto* previous = zu_cast<Area>(area->getPreviousSibling());
                if (previous && !previous->isBackgroundRepeatPaginate(layer) &&
                    previous->hasFlag(AreaFlag::HasPrevious))
                    previous = zu_cast<Area>(previous->getPreviousSibling());
                source = previous;
            }
            if (!source && zu_cast<RegionViewportArea>(area))
                source = getPreviousRegionWithEmbedPaginate(area, layer);
        }
        if (source && source->isBackgroundRepeatPaginate(layer)) {
            const QmBackground* background = source->getBackground();
            if (background && background->getGraphicImage(layer)) {
                if (const QmGraphicPDF* pdf = layerPdf(source, layer)) {
                    if (pdf->getPage() > 0)
                        page = pdf->getPage() + 1;
                    lastPage = pdf->getPageCount();
                }
            } else {
                page = s_pastEveryPage;
            }
        }
    }
    const ZuValue parameters = ZuParser::parsePDFOpenParameters(uri.getFragment(), false);
    if (page == 0)
        page = pageItem(parameters);
    if (check)
        return paginates && lastPage != 0 && lastPage >= page;
    if (page == s_pastEveryPage)
        return paginates;
    lastPage = lastPageItem(parameters);
    if (!uri.getFragment().isEmpty() || page > 1) {
        const UnicodeString text = uri.withoutFragment().toString() + u"#page=" + number(page);
        uri = ZuUri(text);
        area->setTrait(fp::background_image, ZuValue(text, ZuUnitType::uri));
    }
    return paginates;
}

Area* getPreviousRegionWithEmbedPaginate(Area* area, int layer)
{
    Area* page = area->getContainingPage();
    if (!page || !page->hasFlag(AreaFlag::HasPrevious))
        return nullptr;
    const FObject* flow = area->getFOFlow();
    const ZuName regionName = area->getTrait(fp::region_name).getNameValue();
    Area* previous = zu_cast<Area>(page->getPreviousSibling());
    for (int searched = 0; previous && searched < 2; ++searched) {
        Area* reference = nullptr;
        for (ZuNode* child = previous->getFirstChild(); child && !reference; child = child->getNextSibling())
            reference = zu_cast<PageReferenceArea>(child);
        if (reference)
            for (ZuNode* node = reference->getFirstChild(); node; node = node->getNextSibling()) {
                Area* candidate = zu_cast<Area>(node);
                if (!candidate)
                    break;
                const bool sameFlow = flow ? candidate->getFOFlow() == flow
                                           : candidate->getTrait(fp::region_name).getNameValue() == regionName;
                if (candidate->isBackgroundRepeatPaginate(layer) && sameFlow)
                    return candidate;
            }
        // At most the previous page and, when that one continues a page before it, that page too.
        if (!previous->hasFlag(AreaFlag::HasPrevious))
            return nullptr;
        previous = zu_cast<Area>(previous->getPreviousSibling());
    }
    return nullptr;
}

} // namespace GyrEngine
