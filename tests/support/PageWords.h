// Pages pulled from a formatter one by one, as a host asks for them, and the words the lines of laid-out pages show,
// for tests whose documents must come out with every word once.
#pragma once

#include "AreaText.h"
#include "areas/Area.h"
#include "common/ZuError.h"
#include "engine/Formatter.h"

#include <cstdint>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace GyrEngine::testing {

// Asks the formatter, once started, for its next page at most `asks` times, and stops at the first ask that brings
// none: formatting ended, or it stands at a message (one left queued makes the next ask bring none). Each page goes to
// `onPage` as it comes; the number of pages is answered. With `codes`, the messages queued are taken after every ask
// and their codes appended there; without, they stay queued for the caller.
template <class OnPage>
int pullPages(Formatter& formatter, int asks, OnPage&& onPage, std::vector<std::uint32_t>* codes = nullptr)
{
    int pages = 0;
    for (int ask = 0; ask < asks; ++ask) {
        Area* page = formatter.nextPage();
        while (codes && formatter.hasError())
            codes->push_back(formatter.popError().getCode());
        if (!page)
            break;
        ++pages;
        onPage(*page);
    }
    return pages;
}

inline int pullPages(Formatter& formatter, int asks, std::vector<std::uint32_t>* codes = nullptr)
{
    const auto none = [](Area&) {};
    return pullPages(formatter, asks, none, codes);
}

// How often each word beginning with `prefix` (every word when it is empty) stands on the lines below `area`: a
// line is read whole, the lines inside it (an inline block's) with it.
inline void countLineWords(const Area* area, std::map<std::string, int>& counts, const std::string& prefix = "")
{
    if (area->isLineArea()) {
        std::istringstream in(lineText(area));
        for (std::string word; in >> word;)
            if (word.compare(0, prefix.size(), prefix) == 0)
                ++counts[word];
        return;
    }
    for (const Area* child = area->getFirstChildArea(); child; child = child->getNextSiblingArea())
        countLineWords(child, counts, prefix);
}

inline std::map<std::string, int> lineWords(const Area* area, const std::string& prefix = "")
{
    std::map<std::string, int> counts;
    countLineWords(area, counts, prefix);
    return counts;
}

// The words w<kind><first>x to w<kind><last>x, as a generated document numbers them with the kind of text they stand
// in; each is entered in `expected` as a word that must stand once on the pages.
struct KindWords
{
    std::map<std::string, int>& expected;

    std::string operator()(char kind, int first, int last) const
    {
        std::string text;
        for (int i = first; i <= last; ++i) {
            const std::string word = std::string("w") + kind + std::to_string(i) + "x";
            expected[word] = 1;
            text += (i > first ? " " : "") + word;
        }
        return text;
    }
};

} // namespace GyrEngine::testing
