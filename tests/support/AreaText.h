// The text that areas show, and the areas left unfinished, for tests that look at laid-out pages.
#pragma once

#include "areas/Area.h"
#include "areas/AreaPageExtent.h"
#include "common/ZuNames.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace GyrEngine::testing {

// The text of a line (or any area): the texts of the text areas inside it, in order.
inline std::string lineText(const Area* line)
{
    std::string text;
    for (const Area* child = line->getFirstChildArea(); child; child = child->getNextSiblingArea()) {
        if (child->isTextArea()) {
            std::string piece;
            text += child->getText().toUTF8String(piece);
        } else {
            text += lineText(child);
        }
    }
    return text;
}

// The number of lines inside an area, the area itself counted where it is one.
inline int linesIn(const Area* area)
{
    int lines = area->isLineArea() ? 1 : 0;
    for (const Area* child = area->getFirstChildArea(); child; child = child->getNextSiblingArea())
        lines += linesIn(child);
    return lines;
}

// Whether an area stands inside a float.
inline bool standsInFloat(const Area* area)
{
    for (const Area* a = area->getParentArea(); a; a = a->getParentArea())
        if (a->isFloat())
            return true;
    return false;
}

// The areas named `areaName` below `area`, in order, appended to `found`.
inline void addAreasNamed(const Area* area, ZuCommonNS::ZuName areaName, std::vector<const Area*>& found)
{
    for (const Area* child = area->getFirstChildArea(); child; child = child->getNextSiblingArea()) {
        if (child->getAreaName() == areaName)
            found.push_back(child);
        addAreasNamed(child, areaName, found);
    }
}

// The texts of the lines of `page` outside the floats that stand over one of its side floats, once for each float.
inline std::vector<std::string> linesOverFloats(const Area* page)
{
    std::vector<const Area*> floats, lines;
    addAreasNamed(page, ZuCommonNS::name::RelativeFloat, floats);
    addAreasNamed(page, ZuCommonNS::name::Line, lines);
    std::vector<std::string> over;
    for (const Area* line : lines) {
        if (standsInFloat(line))
            continue;
        // A page rectangle holds a corner and the extents from it; the edges compared are those of its extent, as
        // a vertical writing mode or a rotation turns them.
        const ZuAreaRect rect = pageExtent(*line);
        for (const Area* box : floats) {
            const ZuAreaRect f = pageExtent(*box);
            if (float(rect.left) < float(f.right) - 0.01f && float(rect.right) > float(f.left) + 0.01f &&
                float(rect.top) < float(f.bottom) - 0.01f && float(rect.bottom) > float(f.top) + 0.01f)
                over.push_back(lineText(line));
        }
    }
    return over;
}

// The names of `area` and of the areas below it that are not finished, appended to `open`: a page is handed out
// with every area on it finished.
inline void addUnfinishedAreas(const Area& area, std::vector<std::string>& open)
{
    if (!area.isFinished()) {
        std::string kind;
        open.push_back(area.getAreaName().toString().toUTF8String(kind));
    }
    for (const Area* child = area.getFirstChildArea(); child; child = child->getNextSiblingArea())
        addUnfinishedAreas(*child, open);
}

// The words `prefix` `first` `suffix` to `prefix` `last` `suffix` (w3, w4, w5 or w3x, w4x, w5x), joined by spaces.
inline std::string wordRun(const std::string& prefix, int first, int last, const std::string& suffix = "")
{
    std::string text;
    for (int i = first; i <= last; ++i)
        text += (i > first ? " " : "") + prefix + std::to_string(i) + suffix;
    return text;
}

// Numbered words (w12x) for documents whose every word must come out once: each call hands on the next `count`
// words, joined by spaces, and counts each once in `words`. A longer prefix (wb12x) makes each word wider.
class NumberedWords
{
public:
    // Numbers the words from `first` on.
    explicit NumberedWords(std::map<std::string, int>& words, int first = 0, std::string prefix = "w")
        : m_words(words), m_prefix(std::move(prefix)), m_next(first)
    {
    }

    std::string operator()(int count)
    {
        std::string text;
        for (int i = 0; i < count; ++i) {
            const std::string word = m_prefix + std::to_string(m_next++) + "x";
            m_words[word] = 1;
            text += (i ? " " : "") + word;
        }
        return text;
    }

private:
    std::map<std::string, int>& m_words;
    std::string m_prefix;
    int m_next;
};

} // namespace GyrEngine::testing
