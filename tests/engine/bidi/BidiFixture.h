// Formatting small documents with bidirectional text, and reading back what bidi resolution made of the tree and
// of the lines.
#pragma once

#include "FOFixtures.h"
#include "Utf8.h"
#include "areas/AreaTree.h"
#include "areas/PageViewportArea.h"
#include "areas/text/BidiOverrideImpl.h"
#include "fotree/TextFO.h"
#include "traits/QmSide.h"

#include <string>
#include <vector>

namespace GyrEngine::testing {

// A document whose flow holds `content`, read but not formatted.
inline ParsedFO parseFlow(const std::string& content)
{
    return parseFO(std::string("<fo:root") + foNamespaces + ">" + inFlow(content) + "</fo:root>");
}

// A one-page document whose flow holds `content`, formatted to its end.
struct FormattedFlow
{
    ParsedFO parsed;
    std::vector<PageViewportArea*> pages;

    // `page` gives the page master's size and the region body's attributes.
    explicit FormattedFlow(const std::string& content,
                           const std::string& page = R"(page-width="400pt" page-height="300pt"><fo:region-body/>)")
        : parsed(parseFO(std::string("<fo:root") + foNamespaces +
                         R"(><fo:layout-master-set><fo:simple-page-master master-name="A" )" + page +
                         R"(</fo:simple-page-master></fo:layout-master-set>)"
                         R"(<fo:page-sequence master-reference="A"><fo:flow flow-name="xsl-region-body">)" +
                         content + "</fo:flow></fo:page-sequence></fo:root>"))
    {
        Formatter& formatter = *parsed.formatter;
        formatter.startFormatting();
        for (int guard = 0; guard < 20 && formatter.nextPage(); ++guard) {
        }
        Area* root = formatter.getAreaTree() ? formatter.getAreaTree()->getAreaRoot() : nullptr;
        for (Area* child = root ? root->getFirstChildArea() : nullptr; child; child = child->getNextSiblingArea())
            if (auto* page = zu_cast<PageViewportArea>(child))
                pages.push_back(page);
    }

    // The n-th block of the flow.
    FObject* block(int n) const
    {
        FObject* fo = firstInFlow(parsed);
        for (; fo && n > 0; fo = fo->getNextSiblingFO())
            if (fo->isBlock())
                --n;
        while (fo && !fo->isBlock())
            fo = fo->getNextSiblingFO();
        return fo;
    }
};

// The content of an object as text, each inserted override as [level:content], each override of the document as
// {content}, other elements as (content).
inline std::string structureOf(const FObject* fo)
{
    std::string text;
    for (FObject* child = fo->getFirstChildFO(); child; child = child->getNextSiblingFO()) {
        if (child->isText()) {
            text += utf8(child->getText());
        } else if (child->isAutoIns()) {
            text += "[" + std::to_string(child->getBidiOverrideImpl()->level) + ":" + structureOf(child) + "]";
        } else if (child->isBidiOverride()) {
            text += "{" + structureOf(child) + "}";
        } else {
            text += "(" + structureOf(child) + ")";
        }
    }
    return text;
}

// The lines of a page in order.
inline void collectLines(const Area* area, std::vector<const Area*>& lines)
{
    for (const Area* child = area->getFirstChildArea(); child; child = child->getNextSiblingArea()) {
        if (child->isLineArea())
            lines.push_back(child);
        else
            collectLines(child, lines);
    }
}

inline void collectTexts(const Area* area, std::vector<const Area*>& texts)
{
    for (const Area* child = area->getFirstChildArea(); child; child = child->getNextSiblingArea()) {
        if (child->isTextArea())
            texts.push_back(child);
        else
            collectTexts(child, texts);
    }
}

// The text areas of a line from left to right, as they stand after reordering.
inline std::vector<const Area*> textsFromLeft(const Area* line)
{
    std::vector<const Area*> texts;
    collectTexts(line, texts);
    std::stable_sort(texts.begin(), texts.end(), [](const Area* a, const Area* b) {
        return float(a->getPosition(QmSide(QmSide_left))) < float(b->getPosition(QmSide(QmSide_left)));
    });
    return texts;
}

// The texts of a line from left to right as they stand after reordering, blank ones left out, joined by '|'.
inline std::string visualTextsOf(const Area* line)
{
    std::string out;
    for (const Area* text : textsFromLeft(line)) {
        const std::string piece = utf8(text->getText());
        if (piece.find_first_not_of(' ') == std::string::npos)
            continue;
        if (!out.empty())
            out += "|";
        out += piece;
    }
    return out;
}

// Each line of a page as visualTextsOf reads it, top to bottom.
inline std::vector<std::string> visualLinesOf(const Area* page)
{
    std::vector<const Area*> lines;
    collectLines(page, lines);
    std::vector<std::string> visual;
    for (const Area* line : lines)
        visual.push_back(visualTextsOf(line));
    return visual;
}

} // namespace GyrEngine::testing
