// Matching style rules at scale: a sheet of many rules (types, classes, ids, descendant and child selectors,
// positions) against a document of many elements, once by trying every rule on every element and once through the
// rule index. Both must find the same matches; the index must not grow with the rules an element cannot match.
//
//     rule_index_bench              500 and 5000 rules on 2000 elements, 500 rules on 20000 (a dev build takes
//                                   about a minute)
//     rule_index_bench RULES ELEMENTS
//
// It prints, for each size, the time the sheet took to parse, the matches found and the time of both ways.
#include "css/CSSStyleRule.h"
#include "css/CSSStyleSheet.h"
#include "css/RuleIndex.h"
#include "css/SelectorList.h"
#include "css/XcssDocument.h"
#include "css/XcssElement.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace GyrEngine;
using Clock = std::chrono::steady_clock;
using ZuCommonNS::ZuName;
using ZuCommonNS::ZuPtr;

namespace {

std::string sheetText(int rules)
{
    std::string css;
    for (int i = 0; i < rules; ++i) {
        const std::string n = std::to_string(i);
        switch (i % 5) {
        case 0:
            css += ".c" + n + " { color: red }\n";
            break;
        case 1:
            css += "div.c" + n + " p { margin: 1pt }\n";
            break;
        case 2:
            css += "#e" + n + " { color: blue }\n";
            break;
        case 3:
            css += "section > p.c" + n + ":first-child { padding: 1pt }\n";
            break;
        default:
            css += "p:nth-child(" + std::to_string(i % 7 + 1) + ") span { font-weight: bold }\n";
            break;
        }
    }
    return css;
}

double seconds(Clock::time_point since)
{
    return std::chrono::duration<double>(Clock::now() - since).count();
}

void run(int rules, int elements)
{
    auto document = ZuCommonNS::makeZu<XcssDocument>(nullptr);
    auto make = [&](const char16_t* name) {
        ZuPtr<ZuCommonNS::ZuElement> made = document->createElementNS(ZuName(), ZuName(), ZuName(name));
        return ZuPtr<XcssElement>(made.get());
    };
    ZuPtr<XcssElement> root = make(u"body");
    document->appendChild(root.get());
    std::vector<ZuPtr<XcssElement>> all{root};
    ZuPtr<XcssElement> section;
    for (int i = 0; i < elements; ++i) {
        if (i % 50 == 0) {
            section = make(u"div");
            section->setAttributeEx(ZuName(), ZuName(), ZuName(u"class"),
                                    UnicodeString::fromUTF8("c" + std::to_string(i % rules)));
            root->appendChild(section.get());
            all.push_back(section);
        }
        ZuPtr<XcssElement> p = make(i % 3 ? u"p" : u"span");
        p->setAttributeEx(ZuName(), ZuName(), ZuName(u"class"),
                          UnicodeString::fromUTF8("c" + std::to_string((i * 7) % rules)));
        p->setAttributeEx(ZuName(), ZuName(), ZuName(u"id"), UnicodeString::fromUTF8("e" + std::to_string(i)));
        section->appendChild(p.get());
        all.push_back(p);
    }

    const UnicodeString text = UnicodeString::fromUTF8(sheetText(rules));
    Clock::time_point start = Clock::now();
    auto sheet = ZuCommonNS::makeZu<CSSStyleSheet>();
    sheet->setCssText(nullptr, text);
    sheet->resolveNamespaceUri();
    const double parseTime = seconds(start);
    RuleIndex index;
    index.addStyleSheet(sheet.get(), nullptr);

    start = Clock::now();
    long everyRule = 0;
    for (const ZuPtr<XcssElement>& element : all)
        for (std::size_t order = 0; order < index.size(); ++order)
            everyRule += index.entry(order).rule->selectorList->getMatchSelector(element.get()) != nullptr;
    const double everyRuleTime = seconds(start);

    start = Clock::now();
    long indexed = 0;
    for (const ZuPtr<XcssElement>& element : all)
        indexed += static_cast<long>(index.match(element.get()).size());
    const double indexedTime = seconds(start);

    std::printf("%6d rules %7zu elements: parsed in %6.3f s, %8ld matches, every rule %8.3f s, indexed %8.3f s%s\n",
                rules, all.size(), parseTime, indexed, everyRuleTime, indexedTime,
                indexed == everyRule ? "" : "  MISMATCH");
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3) {
        run(std::atoi(argv[1]), std::atoi(argv[2]));
        return 0;
    }
    run(500, 2000);
    run(5000, 2000);
    run(500, 20000);
    return 0;
}
