// Saving a formatted area tree and reading it back: the text of the file, a tree loaded from a text, and a
// description of what a renderer reads of each area, so that a live tree and its loaded copy can be compared.
#pragma once

#include "FOFixtures.h"
#include "areas/Area.h"
#include "areas/AreaOpacity.h"
#include "areas/AreaTree.h"
#include "areas/text/TextArea.h"
#include "common/ZuColor.h"
#include "common/ZuTransMatrix.h"
#include "font/QmStringWithGlyphInfo.h"
#include "traits/QmBorder.h"

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace GyrEngine::testing {

// Formats the whole document; the pages stay in the tree.
inline ParsedFO formatWhole(const std::string& xml)
{
    ParsedFO parsed = parseFO(xml);
    parsed.formatter->startFormatting();
    for (int guard = 0; guard < 500 && parsed.formatter->nextPage(); ++guard) {
    }
    return parsed;
}

inline std::string savedText(AreaTree& tree, ZuCommonNS::ZuNode* node = nullptr)
{
    std::ostringstream out;
    tree.save(out, node);
    return out.str();
}

// A tree read from `text` into a formatter of its own, read to its end.
struct LoadedTree
{
    ZuPtr<Formatter> formatter;
    ZuPtr<AreaTree> tree;
    std::unique_ptr<std::istringstream> source;

    Area* root() const { return tree->getAreaRoot(); }
    std::vector<ZuError> takeErrors()
    {
        std::vector<ZuError> errors;
        while (formatter->hasError())
            errors.push_back(formatter->popError());
        return errors;
    }
};

// Loads `text`; throws what loading throws.
inline LoadedTree loadTree(const std::string& text)
{
    LoadedTree loaded;
    loaded.formatter = ZuPtr<Formatter>::adopt(Formatter::create(Formatter::FormatterType::XslFo, nullptr, false));
    loaded.tree = ZuCommonNS::makeZu<AreaTree>(loaded.formatter.get());
    loaded.formatter->setAreaTree(loaded.tree.get());
    loaded.source = std::make_unique<std::istringstream>(text);
    loaded.tree->load(*loaded.source, u"file:///saved.xml");
    if (ZuCommonNS::ZuElement* root = loaded.tree->getDocumentElement())
        root->finishLoading();
    return loaded;
}

// What a renderer reads of one area, in text: its kind, its rectangles, its paint and its text.
inline std::string rectText(const ZuAreaRect& r)
{
    auto number = [](float v) {
        if (std::isnan(v))
            return std::string("nan");
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%.2f", std::round(v * 100) / 100 + 0.0);
        return std::string(buffer);
    };
    return "(" + number(r.left) + " " + number(r.top) + " " + number(r.right) + " " + number(r.bottom) + ")";
}

inline std::string describe(const Area& area)
{
    std::string out;
    area.getLocalName().toString().toUTF8String(out);
    out += " border" + rectText(area.getBorderRect()) + " padding" + rectText(area.getPaddingRect()) + " content" +
           rectText(area.getContentRect()) + " clip" + rectText(area.getClipRect());
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, " bg %08X", area.getBackgroundColor().getColorWord());
    out += buffer;
    // The colour renderers take from an area: of its text, and of a rule leader.
    if (area.isTextArea() || area.isLeader()) {
        std::snprintf(buffer, sizeof buffer, " color %08X", area.getColor().getColorWord());
        out += buffer;
    }
    if (const QmBorder* border = area.getBorder())
        for (QmSideEnum side : {QmSide_top, QmSide_right, QmSide_bottom, QmSide_left}) {
            std::string style;
            border->getBorderStyle(QmSide(side)).toString().toUTF8String(style);
            std::snprintf(buffer, sizeof buffer, " %s/%08X", style.c_str(),
                          border->getBorderColor(QmSide(side)).getColorWord());
            out += buffer;
        }
    if (const float opacity = getOpacity(area); opacity < 1.0f) {
        std::snprintf(buffer, sizeof buffer, " opacity %.2f", opacity);
        out += buffer;
    }
    const ZuTransMatrix m = area.getTransform();
    std::snprintf(buffer, sizeof buffer, " matrix %.2f %.2f %.2f %.2f %.2f %.2f", m.a, m.b, m.c, m.d, m.e, m.f);
    out += buffer;
    if (area.isReferenceArea())
        out += " turned " + std::to_string(area.getReferenceOrientation());
    if (const auto* run = ZuCommonNS::zu_cast<const TextArea>(&area)) {
        std::string characters;
        run->getText().toUTF8String(characters);
        std::snprintf(buffer, sizeof buffer, " size %.2f baseline %.2f level %d", float(run->getFontSize()),
                      float(run->getBaselineBefore()), run->getBidiLevel());
        out += " text '" + characters + "'" + buffer;
        if (const GyrFont::QmStringWithGlyphInfo* glyphs = run->getTextWithGlyphInfo()) {
            out += glyphs->getShapedFace() ? " face" : " no-face";
            for (int unit = 0; unit < glyphs->length(); ++unit)
                for (const GyrFont::ShapedGlyph& glyph : glyphs->getClusterGlyphs(unit))
                    out += " " + std::to_string(glyph.glyphID) + "+" + std::to_string(glyph.xAdvance);
        }
        out += run->getTextDecoration() ? " decorated" : "";
    }
    return out;
}

// Every area of the subtree in document order, described.
inline void describeAll(const Area& area, std::vector<std::string>& into)
{
    into.push_back(describe(area));
    for (const Area* child = area.getFirstChildArea(); child; child = child->getNextSiblingArea())
        describeAll(*child, into);
}

inline std::vector<std::string> describeTree(const Area* root)
{
    std::vector<std::string> all;
    if (root)
        describeAll(*root, all);
    return all;
}

} // namespace GyrEngine::testing
