// Formatting a small document and reading back its pages, lines, tabs and the marks beside the lines (line
// numbers and line-continued marks).
#pragma once

#include "FOFixtures.h"
#include "Utf8.h"
#include "areas/AreaTree.h"
#include "areas/LineArea.h"
#include "areas/text/TextArea.h"

#include <string>
#include <vector>

namespace GyrEngine::testing {

struct MarkedLine
{
    LineArea* area = nullptr;
    int page = 0;                  // 1 for the first page
    std::string text;              // the texts of the line's content, the marks left out
    std::vector<TextArea*> texts;  // the line's content text areas, in order
    TextArea* number = nullptr;    // its line-number area, or null
    TextArea* continued = nullptr; // its line-continued mark, or null
};

// One page sequence of pages `width` by `height` points, with the given attributes, whose flow holds `content`;
// every page is formatted and kept.
struct MarkedDocument
{
    ParsedFO parsed;
    std::vector<MarkedLine> lines;
    int pages = 0;

    explicit MarkedDocument(const std::string& content, const std::string& sequenceAttributes = "", int width = 300,
                            int height = 2000)
        : parsed(parseFO(std::string("<fo:root") + foNamespaces +
                         " font-family=\"DejaVu Serif\" font-size=\"10pt\"><fo:layout-master-set>"
                         "<fo:simple-page-master master-name=\"p\" page-width=\"" +
                         std::to_string(width) + "pt\" page-height=\"" + std::to_string(height) +
                         "pt\"><fo:region-body/></fo:simple-page-master></fo:layout-master-set>"
                         "<fo:page-sequence master-reference=\"p\" " +
                         sequenceAttributes + "><fo:flow flow-name=\"xsl-region-body\">" + content +
                         "</fo:flow></fo:page-sequence></fo:root>"))
    {
        Formatter& formatter = *parsed.formatter;
        formatter.startFormatting();
        parsed.pullEveryPage();
        Area* root = formatter.getAreaTree() ? formatter.getAreaTree()->getAreaRoot() : nullptr;
        for (Area* page = root ? root->getFirstChildArea() : nullptr; page; page = page->getNextSiblingArea()) {
            ++pages;
            collect(page);
        }
    }

    // The texts of the number areas of the lines of one page ("" for an unnumbered line).
    std::vector<std::string> numbersOnPage(int page) const
    {
        std::vector<std::string> out;
        for (const MarkedLine& line : lines)
            if (line.page == page)
                out.push_back(line.number ? utf8(line.number->getText()) : std::string());
        return out;
    }

private:
    void collectTexts(Area* area, MarkedLine& line)
    {
        for (Area* child = area->getFirstChildArea(); child; child = child->getNextSiblingArea()) {
            auto* text = ZuCommonNS::zu_cast<TextArea>(child);
            if (text && text->hasFlag2(AreaFlag2::LineNumberArea)) {
                line.number = text;
            } else if (text && !text->getFObject() && area == line.area) {
                line.continued = text;
            } else if (text) {
                line.texts.push_back(text);
                line.text += utf8(text->getText());
            } else if (child->hasFlag2(AreaFlag2::RotatedLineNumber)) {
                MarkedLine inner;
                collectTexts(child, inner);
                line.number = inner.number;
            } else {
                collectTexts(child, line);
            }
        }
    }
    void collect(Area* area)
    {
        for (Area* child = area->getFirstChildArea(); child; child = child->getNextSiblingArea()) {
            if (auto* line = ZuCommonNS::zu_cast<LineArea>(child)) {
                MarkedLine entry;
                entry.area = line;
                entry.page = pages;
                collectTexts(line, entry);
                lines.push_back(entry);
            } else {
                collect(child);
            }
        }
    }
};

// The start of a text area from its line's start edge, and where the given character of its text stands.
inline float startOf(const TextArea* text)
{
    return text->getPositionRange().value;
}
inline float endOf(const TextArea* text)
{
    return text->getPositionRange().value + text->getIPDimRange().value;
}
inline float positionOfCharacter(TextArea* text, char16_t c)
{
    const int at = text->getText().indexOf(c);
    const float before =
        at <= 0 ? 0.0f : float(text->calcTextWidthRange(text->getTextWithGlyphInfo(), 0, at, nullptr).value);
    return startOf(text) + before;
}

} // namespace GyrEngine::testing
