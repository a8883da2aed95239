// embed DOCUMENT: formats an XSL-FO, HTML or XML+CSS document, then walks the pages of its area tree and prints
// each page's size in points, how many lines it holds and the text of the first line met in its tree.
#include "areas/Area.h"
#include "areas/AreaTree.h"
#include "common/ZuNames.h"
#include "engine/Formatter.h"

#include <cstdio>
#include <string>

using GyrEngine::Area;
using GyrEngine::Formatter;

// Counts the lines below `area`, keeping the text of the first one met.
static void countLines(const Area& area, int& lines, std::string& firstLine)
{
    for (const Area* child = area.getFirstChildArea(); child; child = child->getNextSiblingArea()) {
        if (child->getAreaName() == ZuCommonNS::name::Line && lines++ == 0)
            child->getActualText().toUTF8String(firstLine);
        countLines(*child, lines, firstLine);
    }
}

int main(int argc, char** argv)
{
    if (argc != 2)
        return std::fprintf(stderr, "usage: embed DOCUMENT\n"), 2;
    const icu::UnicodeString document = icu::UnicodeString::fromUTF8(argv[1]);
    try {
        ZuCommonNS::ZuPtr<Formatter> formatter(
            Formatter::create(Formatter::readFormatterType(document), nullptr, false));
        formatter->release(); // create hands over the first reference, which the pointer now holds
        formatter->loadDocument(document);
        formatter->startFormatting();
        // nextPage formats up to the next finished page; it answers null at the end, and when an error waits.
        while (formatter->nextPage() || formatter->hasError())
            for (std::string text; formatter->hasError(); text.clear())
                std::fprintf(stderr, "%s\n", formatter->popError().toString().toUTF8String(text).c_str());
        formatter->setDoneFormatting(false);
        int number = 0;
        for (const Area* page = formatter->getAreaTree()->getAreaRoot()->getFirstChildArea(); page;
             page = page->getNextSiblingArea()) {
            if (page->getAreaName() != ZuCommonNS::name::PageViewport)
                continue;
            int lines = 0;
            std::string firstLine;
            countLines(*page, lines, firstLine);
            std::printf("page %d: %.0f x %.0f pt, %d lines: %s\n", ++number, page->getWidth(), page->getHeight(), lines,
                        firstLine.c_str());
        }
    } catch (const ZuCommonNS::ZuError& fatal) { // a fatal error ends the run
        return std::fprintf(stderr, "%s\n", fatal.what()), 2;
    }
    GyrEngine::cleanupEngine();
}
