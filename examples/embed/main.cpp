// embed DOCUMENT: formats an XSL-FO, HTML or XML+CSS document and prints the size of each page as it is finished.
#include "areas/Area.h"
#include "engine/Formatter.h"

#include <cstdio>
#include <string>

using GyrEngine::Formatter;

int main(int argc, char** argv)
{
    if (argc != 2)
        return std::fprintf(stderr, "usage: embed DOCUMENT\n"), 2;
    const icu::UnicodeString document = icu::UnicodeString::fromUTF8(argv[1]);
    try {
        // create hands over the formatter's first reference, which the pointer takes without adding one.
        auto formatter = ZuCommonNS::ZuPtr<Formatter>::adopt(
            Formatter::create(Formatter::readFormatterType(document), nullptr, false));
        formatter->loadDocument(document);
        formatter->startFormatting();
        // nextPage formats up to the next finished page; it answers null at the end, and when an error waits.
        for (int number = 1;;) {
            std::string text;
            if (const GyrEngine::Area* page = formatter->nextPage())
                std::printf("page %d: %.0f x %.0f pt\n", number++, page->getWidth(), page->getHeight());
            else if (formatter->hasError())
                std::fprintf(stderr, "%s\n", formatter->popError().toString().toUTF8String(text).c_str());
            else
                break;
        }
        formatter->setDoneFormatting(false);
    } catch (const ZuCommonNS::ZuError& fatal) { // a fatal error ends the run
        return std::fprintf(stderr, "%s\n", fatal.what()), 2;
    }
    GyrEngine::cleanupEngine();
}
