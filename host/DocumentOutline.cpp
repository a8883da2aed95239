#include "DocumentOutline.h"

#include "PdfDocument.h"
#include "areas/Area.h"
#include "areas/QmOutlineItem.h"
#include "common/ZuNames.h"
#include "settings/PDFSettings.h"
#include "settings/QmSettings.h"

#include <cairo-pdf.h>
#include <string>
#include <utility>
#include <vector>

namespace GyrHost {

using GyrEngine::Area;
using ZuCommonNS::ZuName;
using ZuCommonNS::ZuValue;
namespace name = ZuCommonNS::name;

namespace {

std::string utf8(const icu::UnicodeString& text)
{
    std::string out;
    text.toUTF8String(out);
    return out;
}

std::string itemText(const ZuValue& entry, ZuName item)
{
    return utf8(Area::getBookmarkNamedItem(entry, item).toString());
}

// Whether the PDF options ask for bookmark titles without ideographic variation selectors.
bool removesVariationSelectors(const Area& root)
{
    const GyrEngine::QmSettings* settings = root.getSettings();
    const GyrEngine::PDFSettings* pdf = settings ? settings->getGroup<GyrEngine::PDFSettings>() : nullptr;
    return pdf && pdf->members().removeIVSFromBookmark;
}

void writeOutline(PdfDocument& pdf, const ZuValue& first, bool withoutSelectors)
{
    // Depth first without recursion: an entry, then its children under it, then its next sibling.
    std::vector<std::pair<ZuValue, int>> pending{{first, CAIRO_PDF_OUTLINE_ROOT}};
    while (!pending.empty()) {
        auto [entry, parent] = std::move(pending.back());
        pending.pop_back();
        if (!entry.isCompound())
            continue;
        std::string link;
        if (std::string internal = itemText(entry, name::internal_destination); !internal.empty())
            link = PdfDocument::internalLink(internal);
        else if (std::string external = itemText(entry, name::external_destination); !external.empty())
            link = PdfDocument::externalLink(external);
        PdfDocument::OutlineStyle style;
        style.open = Area::getBookmarkNamedItem(entry, name::starting_state).getNameValue() != name::hide;
        style.bold = Area::getBookmarkNamedItem(entry, name::font_weight).getNameValue() == name::bold;
        style.italic = Area::getBookmarkNamedItem(entry, name::font_style).getNameValue() == name::italic;
        icu::UnicodeString title = Area::getBookmarkNamedItem(entry, name::title).toString();
        if (withoutSelectors)
            title = GyrEngine::QmOutlineItem::removeIdeographicVariationSelectors(title);
        const int id = pdf.addOutline(parent, utf8(title), link, style);
        pending.emplace_back(entry.getNamedItem(name::next), parent);
        pending.emplace_back(entry.getNamedItem(name::child), id);
    }
}

} // namespace

void writeDocumentOutline(PdfDocument& pdf, const Area& root, const std::string& pageTitle)
{
    writeOutline(pdf, root.getBookmarkTree(), removesVariationSelectors(root));
    std::string title = utf8(root.getDocumentInfo(name::title).toString());
    if (title.empty())
        title = pageTitle;
    pdf.setInfo(PdfDocument::Info::Title, title);
    pdf.setInfo(PdfDocument::Info::Author, utf8(root.getDocumentInfo(name::author).toString()));
    pdf.setInfo(PdfDocument::Info::Subject, utf8(root.getDocumentInfo(name::subject).toString()));
    pdf.setInfo(PdfDocument::Info::Keywords, utf8(root.getDocumentInfo(name::keywords).toString()));
}

} // namespace GyrHost
