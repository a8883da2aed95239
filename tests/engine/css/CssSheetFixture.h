// Helpers of the style-sheet tests: parsing a text with or without a formatter, and the codes it reported.
#pragma once

#include "Utf8.h"
#include "css/CSSStyleSheet.h"
#include "engine/Formatter.h"

#include <string>
#include <vector>

namespace GyrEngine::testing_css {

// A formatter that collects what the parser reports.
struct Reporter
{
    Reporter()
    {
        formatter =
            ZuCommonNS::ZuPtr<Formatter>::adopt(Formatter::create(Formatter::FormatterType::XslFo, nullptr, false));
    }

    // The codes reported since the last call, in order.
    std::vector<unsigned> codes()
    {
        std::vector<unsigned> out;
        while (formatter->hasError())
            out.push_back(formatter->popError().getCode());
        return out;
    }

    ZuCommonNS::ZuPtr<Formatter> formatter;
};

inline ZuCommonNS::ZuPtr<CSSStyleSheet> sheetOf(const UnicodeString& text, Formatter* formatter = nullptr)
{
    auto sheet = ZuCommonNS::makeZu<CSSStyleSheet>();
    sheet->setCssText(formatter, text);
    return sheet;
}

} // namespace GyrEngine::testing_css
