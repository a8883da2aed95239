// Formatting a small document whose paragraphs total fit breaks, and reading back its lines and items.
#pragma once

#include "FOFixtures.h"
#include "Utf8.h"
#include "areas/AreaTree.h"
#include "areas/LineArea.h"
#include "areas/PageViewportArea.h"
#include "lines/ParagraphItems.h"
#include "settings/QmSettings.h"

#include <string>
#include <vector>

namespace GyrEngine::testing {

struct FormattedLine
{
    LineArea* area = nullptr;
    std::string text;
    float width = 0.0f;   // the line's inline-progression dimension
    float content = 0.0f; // the extent of its content, after justification
};

// One page sequence of pages `width` points wide (and `height` high) whose flow holds `content`; every page is
// formatted. `declarations`, when given, stands between the masters and the page sequence, and
// `sequenceAttributes` in the page sequence's start tag.
struct TotalFitDocument
{
    ParsedFO parsed;
    std::vector<FormattedLine> lines;
    std::vector<ZuError> errors; // every error the formatter reported

    explicit TotalFitDocument(const std::string& content, int width = 200, const std::string& rootAttributes = "",
                              int height = 2000, const std::string& declarations = "",
                              const std::string& sequenceAttributes = "")
        : parsed(parseFO(std::string("<fo:root") + foNamespaces + " language=\"en\" font-family=\"DejaVu Serif\"" +
                         " font-size=\"10pt\"" + rootAttributes +
                         "><fo:layout-master-set><fo:simple-page-master master-name=\"p\" page-width=\"" +
                         std::to_string(width) + "pt\" page-height=\"" + std::to_string(height) +
                         "pt\"><fo:region-body/></fo:simple-page-master>"
                         "</fo:layout-master-set>" +
                         declarations + "<fo:page-sequence master-reference=\"p\"" + sequenceAttributes +
                         "><fo:flow flow-name=\"xsl-region-body\">" + content +
                         "</fo:flow></fo:page-sequence></fo:root>"))
    {
        Formatter& formatter = *parsed.formatter;
        formatter.getSettings()->loadHyphenation();
        formatter.startFormatting();
        parsed.pullEveryPage(&errors);
        Area* root = formatter.getAreaTree() ? formatter.getAreaTree()->getAreaRoot() : nullptr;
        collect(root);
    }

    std::vector<std::string> texts() const
    {
        std::vector<std::string> out;
        for (const FormattedLine& line : lines)
            out.push_back(line.text);
        return out;
    }

    // The items the paragraph of the first line was broken with (null when total fit did not break it).
    NewLineBreaking::ParagraphItems* firstItems() const
    {
        return lines.empty() ? nullptr : lines.front().area->getParagraphItems();
    }

private:
    static void textsIn(const Area* area, std::string& text)
    {
        for (const Area* child = area->getFirstChildArea(); child; child = child->getNextSiblingArea()) {
            if (child->isTextArea())
                text += utf8(child->getText());
            else
                textsIn(child, text);
        }
    }
    void collect(Area* area)
    {
        for (Area* child = area ? area->getFirstChildArea() : nullptr; child; child = child->getNextSiblingArea()) {
            if (auto* line = ZuCommonNS::zu_cast<LineArea>(child)) {
                FormattedLine entry;
                entry.area = line;
                textsIn(line, entry.text);
                entry.width = line->getIPDimRange().value;
                entry.content = line->getContentAmount().value;
                lines.push_back(entry);
            } else {
                collect(child);
            }
        }
    }
};

} // namespace GyrEngine::testing
