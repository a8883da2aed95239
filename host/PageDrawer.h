// PageDrawer: draws pages of the area tree into the PDF, through the areas' public getters.
//
// It walks a page's areas in order, keeping cairo's matrix in the frame of the nearest reference area: a
// reference area's children are placed from the corner of its content rectangle, turned by its reference
// orientation, and every area's own transform and clip apply to what it holds. It paints background colours,
// borders and text, the text as the shaped glyphs with the characters they stand for, so that it can be searched
// and copied. Font faces are opened once per file and face index and kept for the drawer's life.
#pragma once

#include <map>
#include <string>
#include <utility>

typedef struct _cairo cairo_t;
typedef struct _cairo_font_face cairo_font_face_t;

namespace GyrEngine {
class Area;
class TextArea;
} // namespace GyrEngine

namespace GyrHost {

class PdfDocument;

class PageDrawer
{
public:
    PageDrawer() = default;
    PageDrawer(const PageDrawer&) = delete;
    PageDrawer& operator=(const PageDrawer&) = delete;
    ~PageDrawer();

    // Adds a PDF page of the page viewport's size and draws the page's areas onto it.
    void drawPage(PdfDocument& pdf, const GyrEngine::Area& page);

private:
    void drawArea(cairo_t* cr, const GyrEngine::Area& area);
    void drawBackground(cairo_t* cr, const GyrEngine::Area& area);
    void drawBorders(cairo_t* cr, const GyrEngine::Area& area);
    void drawText(cairo_t* cr, const GyrEngine::TextArea& text);
    // The face of a font file, null when FreeType cannot open it.
    cairo_font_face_t* fontFace(const std::string& path, int faceIndex);

    std::map<std::pair<std::string, int>, cairo_font_face_t*> m_faces;
};

} // namespace GyrHost
