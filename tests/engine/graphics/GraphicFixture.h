// Documents with images for the graphic tests: images are data URIs made here (an SVG of a given size, a PNG that
// records 300 dpi) or files written into a folder of the test's own, and the graphic areas are found after
// formatting.
#pragma once

#include "../containers/ContainerFixture.h"
#include "TestFolder.h"
#include "common/ZuDataUri.h"
#include "common/ZuNames.h"
#include "graphics/GraphicArea.h"
#include "graphics/GraphicViewportArea.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace GyrEngine::testing {

// An SVG image w by h points, as a data URI.
inline std::string svgImage(float width, float height)
{
    const std::string svg = "<svg xmlns='http://www.w3.org/2000/svg' width='" + std::to_string(width) + "pt' height='" +
                            std::to_string(height) + "pt'><rect width='100%' height='100%' fill='red'/></svg>";
    return "data:image/svg+xml;base64," + ZuCommonNS::ZuDataUri::encodeBase64(svg);
}

// A 60 by 30 pixel PNG that records 300 dpi.
inline const char* pngImage()
{
    return "data:image/png;base64,"
           "iVBORw0KGgoAAAANSUhEUgAAADwAAAAeCAIAAAD/"
           "+uoYAAAACXBIWXMAAC4jAAAuIwF4pT92AAAAQUlEQVR4nO3OAQ0AIADDsPs3DTI2wpIK6M72"
           "HH5QWowflBbjB6XF+EFpMX5QWowflBbjB6XF+EFpMX5QWowf/JK+tyQBYpVCpq0AAAAASUVORK5CYII=";
}

// A PDF of `pages` pages of 200 by 100 points; the reader mends its missing cross-reference table.
inline std::string pdfDocument(int pages)
{
    std::string kids, objects;
    for (int i = 0; i < pages; ++i) {
        kids += std::to_string(3 + i) + " 0 R ";
        objects += std::to_string(3 + i) + " 0 obj<</Type/Page/Parent 2 0 R/MediaBox[0 0 200 100]>>endobj\n";
    }
    return "%PDF-1.4\n1 0 obj<</Type/Catalog/Pages 2 0 R>>endobj\n2 0 obj<</Type/Pages/Kids[" + kids + "]/Count " +
           std::to_string(pages) + ">>endobj\n" + objects + "trailer<</Root 1 0 R>>\n%%EOF\n";
}

struct FormattedGraphics
{
    ParsedFO parsed;
    std::vector<PageViewportArea*> pages;
    std::vector<ZuError> errors;

    std::vector<GraphicArea*> graphics() const
    {
        std::vector<GraphicArea*> found;
        for (PageViewportArea* page : pages)
            for (Area* area : areasNamed(page, ZuCommonNS::name::Graphic))
                found.push_back(ZuCommonNS::zu_cast<GraphicArea>(area));
        return found;
    }
    GraphicArea* graphic() const
    {
        const auto all = graphics();
        return all.empty() ? nullptr : all.front();
    }
    GraphicViewportArea* viewport() const
    {
        GraphicArea* area = graphic();
        return area ? ZuCommonNS::zu_cast<GraphicViewportArea>(area->getParentArea()) : nullptr;
    }
    bool reported(std::uint32_t code) const
    {
        for (const ZuError& error : errors)
            if (error.getCode() == code)
                return true;
        return false;
    }
};

// Formats `content` in a block of the body of a 300 by 400 point page.
inline FormattedGraphics formatGraphics(const std::string& content, const std::string& rootAttributes = "")
{
    FormattedGraphics result;
    result.parsed = parseFO(pageDocument("<fo:block>" + content + "</fo:block>", 300, 400, rootAttributes));
    result.pages = formatPages(result.parsed, &result.errors);
    return result;
}

inline std::string graphic(const std::string& src, const std::string& attributes = "")
{
    return "<fo:external-graphic src=\"url(" + src + ")\" " + attributes + "/>";
}

// A folder of the test's own, for files a document names.
class GraphicFiles : public TestFolder
{
protected:
    std::string write(const std::string& name, const std::string& bytes)
    {
        return "file://" + writeFile(name, bytes).string();
    }
    std::string uriOf(const std::string& name) const { return "file://" + (m_folder / name).string(); }
};

} // namespace GyrEngine::testing
