// Ruby in a paragraph of full-width text: a document of one page whose block holds the paragraph, formatted to the
// end, and the ruby areas of its lines with what their containers, bases and annotations measure.
#pragma once

#include "../containers/ContainerFixture.h"
#include "areas/AreaRoot.h"
#include "areas/LineArea.h"
#include "areas/ruby/RubyArea.h"
#include "areas/ruby/RubyBaseArea.h"
#include "areas/ruby/RubyContainerArea.h"
#include "areas/ruby/RubyTextArea.h"
#include "areas/text/TextArea.h"
#include "common/ZuNames.h"
#include "settings/FormatterSettings.h"
#include "settings/QmSettings.h"

#include <string>
#include <vector>

namespace GyrEngine::testing {

// A ruby of one base and its annotation in the extension vocabulary; `attributes` go on the ruby.
inline std::string ruby(const std::string& base, const std::string& text, const std::string& attributes = "")
{
    return "<kzn:ruby " + attributes + "><kzn:ruby-base>" + base + "</kzn:ruby-base><kzn:ruby-text>" + text +
           "</kzn:ruby-text></kzn:ruby>";
}

// Every glyph of the Japanese font is one em wide, so widths are counts of characters times the font size.
struct RubyDocument
{
    ParsedFO parsed;
    std::vector<PageViewportArea*> pages;
    std::vector<ZuError> errors;

    explicit RubyDocument(const std::string& paragraph, const std::string& blockAttributes = "", int width = 300,
                          bool rubyJustify = false)
        : parsed(parseFO(pageDocument("<fo:block font-family=\"IPAexMincho\" font-size=\"10pt\" " + blockAttributes +
                                          ">" + paragraph + "</fo:block>",
                                      width)))
    {
        parsed.formatter->getSettings()->getFormatterSettings()->members().rubyJustify = rubyJustify;
        pages = formatPages(parsed, &errors);
    }

    std::vector<RubyArea*> rubies() const
    {
        std::vector<RubyArea*> out;
        for (PageViewportArea* page : pages)
            for (Area* area : areasNamed(page, ZuCommonNS::name::Ruby))
                out.push_back(static_cast<RubyArea*>(area));
        return out;
    }
    RubyArea* firstRuby() const
    {
        std::vector<RubyArea*> all = rubies();
        return all.empty() ? nullptr : all.front();
    }
    // The text areas of the page's lines that stand outside any ruby, by their text.
    TextArea* plainText(const std::string& text) const
    {
        for (PageViewportArea* page : pages)
            for (Area* area : areasNamed(page, ZuCommonNS::name::Text)) {
                bool inRuby = false;
                for (Area* up = area->getParentArea(); up; up = up->getParentArea())
                    inRuby = inRuby || up->getAreaName() == ZuCommonNS::name::Ruby;
                if (!inRuby && utf8(area->getText()) == text)
                    return static_cast<TextArea*>(area);
            }
        return nullptr;
    }
};

// Where an area starts on its line, relative to the line's start.
inline float startOf(const Area* area)
{
    return float(area->getPosition(QmSide(QmSide_start)));
}

inline float widthOf(const Area* area)
{
    return float(area->getIPDimRange().value);
}

} // namespace GyrEngine::testing
