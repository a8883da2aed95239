// Loading on demand, measured: how soon the first paragraphs of a large document are there, and how much memory a
// walk takes that drops every paragraph once it has passed it.
//
//     dom_load_bench prose.fo            walk and drop, as formatting with freed pages does (.html: HTML)
//     dom_load_bench prose.fo --keep     walk and keep everything, for comparison
//
// Prints the time to the first paragraph, the time of the whole walk, the elements met and the peak resident size.
#include "common/ZuDocument.h"
#include "common/ZuError.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

using namespace ZuCommonNS;

namespace {

long peakResidentKiB()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    }
    return -1;
}

// The first child element of that name, looking no further than needed: asking for the next sibling of a node
// reads the source up to the end of that node.
ZuNode* childNamed(ZuNode* parent, const char16_t* localName)
{
    const ZuName wanted{UnicodeString(localName)};
    for (ZuNode* child = parent ? parent->getFirstChild() : nullptr; child; child = child->getNextSibling()) {
        if (child->isElement() && child->getLocalName() == wanted)
            return child;
    }
    return nullptr;
}

long countElements(ZuNode* root)
{
    long count = 0;
    for (ZuNode* node = root; node;) {
        count += node->isElement();
        if (ZuNode* child = node->getFirstChild()) {
            node = child;
            continue;
        }
        while (node && node != root && !node->getNextSibling())
            node = node->getParentNode();
        node = node && node != root ? node->getNextSibling() : nullptr;
    }
    return count;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s DOCUMENT [--keep]\n", argv[0]);
        return 2;
    }
    const bool keep = argc > 2 && std::strcmp(argv[2], "--keep") == 0;
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    try {
        ZuPtr<ZuDocument> document(new ZuDocument());
        document->load(UnicodeString::fromUTF8(argv[1]));
        // The container of the paragraphs: the flow of an XSL-FO document, the body of an HTML one.
        ZuElement* root = document->getDocumentElement();
        ZuNode* flow = root && root->getLocalName() == ZuName(UnicodeString(u"html"))
                           ? childNamed(root, u"body")
                           : childNamed(childNamed(root, u"page-sequence"), u"flow");
        if (!flow) {
            std::fprintf(stderr, "no flow or body element\n");
            return 1;
        }
        ZuNode* first = flow->getFirstChild();
        const double firstMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        const long firstPeak = peakResidentKiB();

        long elements = 0;
        for (ZuNode* block = first; block;) {
            elements += countElements(block);
            ZuNode* next = block->getNextSibling();
            if (!keep)
                flow->removeChild(block);
            block = next;
        }
        const double allMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        std::printf("first paragraph: %.1f ms, peak %ld KiB\n", firstMs, firstPeak);
        std::printf("whole walk (%s): %.1f ms, %ld elements, peak %ld KiB\n", keep ? "kept" : "dropped", allMs,
                    elements, peakResidentKiB());
    } catch (const ZuError& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
