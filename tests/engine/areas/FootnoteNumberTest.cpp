// Footnote numbering: the running counter of the context, restarted by page, column or page parity.
#include "AreaFixtures.h"
#include "FOFixtures.h"
#include "engine/FContext.h"
#include "fotree/elements/AllFOs.h"

#include <gtest/gtest.h>

using namespace GyrEngine;
using namespace GyrEngine::testing;
namespace name = ZuCommonNS::name;

namespace {

// Footnote-number objects of one document, and a context that numbers them.
struct Footnotes
{
    static std::string note()
    {
        return "<fo:footnote><fo:inline><kzn:footnote-number/></fo:inline>"
               "<fo:footnote-body><fo:block>n</fo:block></fo:footnote-body></fo:footnote>";
    }

    ParsedFO parsed = parseFO(std::string("<fo:root") + foNamespaces + ">" +
                              inFlow("<fo:block>" + note() + note() + note() + note() + "</fo:block>") + "</fo:root>");
    ZuPtr<FContext> context{new FContext()};
    AreaFixture f;
    std::vector<KZNOFootnoteNumber*> notes;

    explicit Footnotes(ZuName reset)
    {
        parsed.formatter->setContext(context.get());
        context->m_footnoteNumberReset = reset;
        context->m_initialFootnoteNumber = 1;
        context->m_lastFootnoteNumber = 0;
        for (const auto& element : parsed.tree()->getDocumentElement()->getElementsByTagName(name::footnote_number))
            notes.push_back(ZuCommonNS::zu_cast<KZNOFootnoteNumber>(element.get()));
    }

    // The number the footnote `index` gets on `page`, stored as its text area would store it.
    int number(int index, PageViewportArea* page)
    {
        Area* area = f.add(name::Inline, page, notes[static_cast<std::size_t>(index)]);
        int n = area->getFootnoteNumber();
        notes[static_cast<std::size_t>(index)]->setFootnoteNumber(n);
        return n;
    }
};

TEST(FootnoteNumbers, APageResetStartsEveryPageAndAskingAgainKeepsTheNumber)
{
    Footnotes t(name::page);
    ASSERT_EQ(t.notes.size(), 4u);
    ASSERT_NE(t.notes[0], nullptr);
    PageViewportArea* one = t.f.page(1);
    PageViewportArea* two = t.f.page(2);
    EXPECT_EQ(t.number(0, one), 1);
    EXPECT_EQ(t.number(1, one), 2);
    EXPECT_EQ(t.number(1, one), 2); // asked again on the same page
    EXPECT_EQ(t.number(2, two), 1);
    EXPECT_EQ(t.number(3, two), 2);
}

TEST(FootnoteNumbers, ParityResetsShareOneCountPerSpread)
{
    struct Case
    {
        ZuName reset;
        std::vector<int> pages;
        std::vector<int> numbers;
    };
    for (const Case& c :
         {Case{name::even_page, {1, 2, 3, 4}, {1, 2, 1, 2}}, Case{name::odd_page, {1, 2, 3, 4}, {1, 1, 2, 1}},
          Case{name::none, {1, 2, 3, 4}, {1, 2, 3, 4}}}) {
        Footnotes t(c.reset);
        for (std::size_t i = 0; i < c.pages.size(); ++i)
            EXPECT_EQ(t.number(static_cast<int>(i), t.f.page(c.pages[i])), c.numbers[i])
                << c.reset.toString().length() << " page " << c.pages[i];
    }
}

TEST(FootnoteNumbers, WhilePendingAreasAreFixedTheStoredNumberStands)
{
    Footnotes t(name::page);
    PageViewportArea* one = t.f.page(1);
    EXPECT_EQ(t.number(0, one), 1);
    t.context->m_fixingPendingAreas = true;
    t.notes[1]->setFootnoteNumber(7);
    Area* area = t.f.add(name::Inline, one, t.notes[1]);
    EXPECT_EQ(area->getFootnoteNumber(), 7);
    EXPECT_EQ(t.context->m_lastFootnoteNumber, 1);
}

} // namespace
