// PageDrawer: draws pages of the area tree into the PDF, through the areas' public getters.
//
// It walks a page's areas in order, keeping cairo's matrix in the frame of the nearest reference area: a
// reference area's children are placed from the corner of its content rectangle, turned by its reference
// orientation, and every area's own transform and clip apply to what it holds. It paints box shadows
// (ShadowDrawer), background colours, borders (BorderPainter), all of them following rounded corners
// (RoundedBox), rule leaders, images (ImageDrawer), text with its outline and its underlines, overlines and
// line-throughs, the text as the shaped glyphs with the characters they stand for, so that it can be searched and
// copied. Link areas become link annotations (to the named destination of an id, or to a URI), and the first area
// of each document id becomes that named destination. Font faces are opened once per file and face index and kept
// for the drawer's life.
//
// Runs of text that follow each other in one font, size, colour, frame and clip are shown as one text operation:
// the PDF surface does work for every operation in proportion to those before it on the page, and a page holds
// thousands of runs but only a few dozen lines. Anything else painted, and any change of clip, shows the waiting
// text first, so the order of painting stays that of the areas.
//
// For the same reason the solid rule that a row of collapsed table cells draws along one edge, a band from each
// cell, is filled once: a cell's horizontal band waits for the next cell's to continue it. So does an opaque line
// down a grid line between columns, a band from each row, where no text that follows needs it painted first (a
// table's first edge): the next row's band continues it across the row's rule, which it then covers a second time
// in the same colour. Only paints of the bands' own colour pass them meanwhile (the cells' other bands, their
// text), and two paints of one colour look the same in either order; anything else shows them first, with the
// waiting text.
#pragma once

#include "ImageDrawer.h"
#include "LineEllipsis.h"
#include "RoundedBox.h"
#include "areas/text/InlineArea.h"
#include "common/ZuName.h"
#include "common/ZuPtr.h"
#include "font/FS_FontInfo.h"

#include <array>
#include <cairo.h>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace GyrEngine {
class Area;
class CellBorderReads;
class TextArea;
} // namespace GyrEngine

namespace GyrFont {
class QmStringWithGlyphInfo;
} // namespace GyrFont

namespace GyrHost {

class BorderLines;
class PdfDocument;
struct BorderBand;

// How the glyphs of a run are painted: filled in the text's colour (none when its alpha is 0), outlined when the
// text has a stroke, the stroke's width across the outline, and over the text's shadows.
struct GlyphPaint
{
    std::array<double, 4> color{};
    double strokeWidth = 0.0;
    std::array<double, 4> strokeColor{};
    // The text whose shadows lie under the glyphs; null for none.
    const GyrEngine::TextArea* shadowsOf = nullptr;

    bool operator==(const GlyphPaint&) const = default;
};

class PageDrawer
{
public:
    PageDrawer();
    PageDrawer(const PageDrawer&) = delete;
    PageDrawer& operator=(const PageDrawer&) = delete;
    ~PageDrawer();

    // Adds a PDF page of the page viewport's size and draws the page's areas onto it.
    void drawPage(PdfDocument& pdf, const GyrEngine::Area& page);
    // The title of the first page drawn that has one (UTF-8); empty when none has.
    const std::string& getPageTitle() const { return m_pageTitle; }

private:
    void drawArea(cairo_t* cr, const GyrEngine::Area& area);
    // A line of a block or flow that has an ellipsis line: cut and marked where it passes the clip (LineEllipsis).
    void drawLine(cairo_t* cr, const GyrEngine::Area& line);
    void drawMarker(cairo_t* cr, const GyrEngine::Area& marker, double left);
    // Whether the cut line being drawn drops an atomic inline area (one that does not fit before the marker).
    bool isCutAway(const GyrEngine::Area& area) const;
    // The named destinations of the document ids the area carries, each at its first area.
    void markDestinations(cairo_t* cr, const GyrEngine::Area& area);
    // Opens a link over the area when it is one and no link is open; answers whether it did.
    bool beginLink(cairo_t* cr, const GyrEngine::Area& area);
    void endLink(cairo_t* cr);
    // Marks a destination or a whole link (its rectangle given); inside a translucent group, once the outermost
    // group is painted: the PDF surface does not take tags in groups that nest.
    void markTag(cairo_t* cr, const char* tag, const std::string& attributes);
    // A translucent area's group, and its painting at the area's opacity.
    void beginGroup(cairo_t* cr);
    void endGroup(cairo_t* cr, double opacity);
    // The background and the border of an area whose border box is `borderBox`: backgrounds are clipped to its
    // rounded corners, and borders follow them.
    void drawBackground(cairo_t* cr, const GyrEngine::Area& area, const RoundedBox& borderBox);
    void drawBorders(cairo_t* cr, const GyrEngine::Area& area, const RoundedBox& borderBox);
    // A CSS element's outline: a band of the outline's width round the border box of its outermost area, following
    // its corners, in the outline's style and colour. It takes no room.
    void drawOutline(cairo_t* cr, const GyrEngine::Area& area, const RoundedBox& borderBox);
    // A table cell's collapsed borders, joined with its neighbours' (TableBorderDrawer), rounded in the rounded
    // corners of its table.
    void drawCollapsedBorders(cairo_t* cr, const GyrEngine::Area& cell, const RoundedBox& borderBox);
    // The lines across an area's border box from corner to corner (the diagonal borders of a table cell), each in
    // its style, as a border side is painted.
    void drawDiagonalBorders(cairo_t* cr, const GyrEngine::Area& area);
    void drawText(cairo_t* cr, const GyrEngine::TextArea& text);
    // How far the glyphs of a horizontal run reach.
    struct HorizontalRunExtent
    {
        double natural = 0.0; // the advances of every glyph of the run
        // Where the clusters that a cut line keeps begin and end.
        double shownLeft = std::numeric_limits<double>::infinity();
        double shownRight = -std::numeric_limits<double>::infinity();
    };
    // The glyphs of a horizontal run at its place, `scale` font units to the point and `stretch` across, laid out
    // at the end of the waiting text; a cut line keeps only the clusters before its marker.
    void layOutClusters(const GyrEngine::TextArea& text, const GyrFont::QmStringWithGlyphInfo& run, double scale,
                        double stretch, double left, double baseline, HorizontalRunExtent& shown);
    // A run of vertical text (PageDrawerVertical.cpp): upright glyphs down the middle of the line, the others
    // turned a quarter clockwise on the run's baseline.
    // Whether a text area reads from right to left: its bidi level is odd.
    bool readsFromEnd(const GyrEngine::TextArea& text);
    void drawVerticalText(cairo_t* cr, const GyrEngine::TextArea& text, cairo_font_face_t* face,
                          const GlyphPaint& paint);
    // The background of a mark beside a line (a line number, a line-continued mark): a text area of its own.
    void drawLineMarkBackground(cairo_t* cr, const GyrEngine::TextArea& mark);
    void drawRule(cairo_t* cr, const GyrEngine::Area& area, ZuCommonNS::ZuName style);
    // The face of a font file, null when FreeType cannot open it.
    cairo_font_face_t* fontFace(const std::string& path, int faceIndex);
    // The face of the font a run was shaped with.
    cairo_font_face_t* fontFace(const ZuFontService_NS::FS_FontInfo& face);
    // The face of a font that a document brought (it has bytes, no path), null when FreeType cannot open it.
    cairo_font_face_t* documentFontFace(const ZuFontService_NS::FS_FontInfo& face);

    // Text waiting to be shown, with everything that has to be the same for a run to join it.
    struct WaitingText
    {
        cairo_font_face_t* face = nullptr;
        double size = 0.0;
        double stretch = 1.0; // the font's horizontal scale
        GlyphPaint paint;
        cairo_matrix_t matrix{};
        std::vector<cairo_glyph_t> glyphs;
        std::vector<cairo_text_cluster_t> clusters;
        std::string utf8;

        // How much of the text waits: the part before a run laid out after it.
        struct Mark
        {
            std::size_t glyphs = 0, clusters = 0, utf8 = 0;
        };
        Mark mark() const { return {glyphs.size(), clusters.size(), utf8.size()}; }
        // Whether a run painted so, in the frame `frame`, may join the text that waits.
        bool joins(cairo_font_face_t* runFace, double runSize, double runStretch, const GlyphPaint& runPaint,
                   const cairo_matrix_t& frame) const;
        void setStyle(cairo_font_face_t* runFace, double runSize, double runStretch, const GlyphPaint& runPaint,
                      const cairo_matrix_t& frame);
        // Drops the part before `end`; the rest moves to the front.
        void dropFront(const Mark& end);
        // Drops what was laid out from `start` on.
        void truncate(const Mark& start);
    };
    // Joins to the waiting text the run laid out at its end from `start` on: the text before the run is shown
    // first when the run is painted otherwise or over shadows of its own.
    void joinLaidOutText(cairo_t* cr, cairo_font_face_t* face, double size, double stretch, const GlyphPaint& paint,
                         const WaitingText::Mark& start);
    void addText(cairo_t* cr, cairo_font_face_t* face, double size, double stretch, const GlyphPaint& paint,
                 const std::vector<cairo_glyph_t>& glyphs, const std::vector<cairo_text_cluster_t>& clusters,
                 const std::string& utf8);
    void showWaitingText(cairo_t* cr);
    // The waiting text alone, the band staying; with an end, only the part before it.
    void showText(cairo_t* cr);
    void showText(cairo_t* cr, const WaitingText::Mark& end);

    // A rectangle of solid collapsed border on the page (cairo's device space), in cairo's own fixed units of 1/256
    // of a point, so that bands meet exactly where cairo would join them.
    struct BandRect
    {
        double left = 0.0, top = 0.0, right = 0.0, bottom = 0.0;
    };
    // The bands waiting to be continued, all of one colour: along a row, the horizontal band of the cells so far;
    // down the grid lines between columns, opaque vertical bands, which the next row's continue across the
    // horizontal band between the two rows.
    struct WaitingBands
    {
        std::array<double, 4> color{};
        bool horizontalWaits = false;
        BandRect horizontal;
        std::vector<BandRect> vertical;
        // The last horizontal bands of the colour painted while others waited, the gaps a vertical band may cross.
        std::vector<BandRect> crossed;
        // The PDF surface joins text operations that follow each other into one text object, placing each run
        // from the one before in rounded steps: texts that a band painted at once set apart must stay apart, and
        // texts that nothing set apart must stay together. Whether a vertical band waits that was painted after the
        // text shown last, and that band: its line is painted before the next text shows.
        bool passedText = false;
        BandRect lastDeferred;

        bool waiting() const { return horizontalWaits || !vertical.empty(); }
        // Whether a vertical band ending at `above` may run on across a painted horizontal band to `below`.
        bool crosses(const BandRect& above, const BandRect& below) const;
    };
    // Paints every band waiting.
    void showWaitingBand(cairo_t* cr);
    void fillBandRect(cairo_t* cr, const BandRect& rect, const std::array<double, 4>& color);
    // Paints the line of the vertical band that waited last, so that the text shown next is set apart from the
    // text before it.
    void paintBandBetweenTexts(cairo_t* cr);
    // Paints the rule waiting along a row, which the vertical bands waiting may then cross.
    void paintWaitingRule(cairo_t* cr);
    // Paints the band of a collapsed border now, or keeps it waiting where it may join the next cell's.
    void paintCollapsedBand(cairo_t* cr, const BorderBand& band, const BorderLines& lines, bool mayWait);
    // Keeps a solid rectangle of a collapsed border waiting, joined to the band it continues where there is one.
    void waitBand(cairo_t* cr, const BandRect& rect, const std::array<double, 4>& color, bool horizontal);

    std::map<std::pair<std::string, int>, cairo_font_face_t*> m_faces;
    // Each document font's face, found by the font (which the face keeps).
    std::map<const ZuFontService_NS::FS_FontInfo*, cairo_font_face_t*> m_documentFaces;
    // The face drawn last, and its cairo face.
    ZuCommonNS::ZuPtr<const ZuFontService_NS::FS_FontInfo> m_lastFace;
    cairo_font_face_t* m_lastFontFace = nullptr;
    ImageDrawer m_images;
    // Destination names given so far: an id names one place, the first area that carries it.
    std::set<std::string> m_destinations;
    bool m_inLink = false;
    // How many translucent groups are open, and the tags marked in them.
    int m_groups = 0;
    std::vector<std::pair<const char*, std::string>> m_tagsInGroups;
    std::string m_pageTitle;
    WaitingText m_waiting;
    WaitingBands m_bands;
    // The sides and neighbours of the collapsed table cells of the page being drawn, which the cells around each
    // read again: read once a page, since no cell of a page that is drawn is resolved again.
    std::unique_ptr<GyrEngine::CellBorderReads> m_cellBorders;
    // A text area takes its bidi level from its parent, which asks up to the block: the text areas of one line or
    // inline share the level, read once for them. Areas of a page drawn before may have been freed and their
    // places taken, so it is forgotten with each page.
    const GyrEngine::Area* m_levelParent = nullptr;
    int m_parentLevel = 0;
    // The page viewport being drawn, which every area drawn lies on (none when the page drawn is not one): a text
    // area's origin needs to know whether its page is closed, and would walk up to the page to learn it.
    const GyrEngine::Area* m_page = nullptr;
    // The start and baseline of the line whose text areas are being drawn, which the origin of each reads: read
    // once for the line, and forgotten with each page, whose lines may stand where freed ones stood.
    GyrEngine::InlineArea::LineFrame m_lineFrame;
    // The frame of the run whose text has shadows, before any of its glyphs are turned: their offsets lie in it.
    cairo_matrix_t m_textFrame{};
    // The ellipsis line of the block or flow being drawn, and the cut of the line being drawn beside it.
    const GyrEngine::Area* m_ellipsisLine = nullptr;
    LineCut m_cut;
};

} // namespace GyrHost
