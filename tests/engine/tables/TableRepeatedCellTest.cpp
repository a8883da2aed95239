// A cell that repeats its content shows it again in each piece that a row cut over a page gives it: formatted
// again there, or, when the options ask for it, as copies of the areas of its first piece.
#include "../../support/AreaText.h"
#include "TableFixture.h"
#include "engine/FContext.h"
#include "engine/QmIdAreaMap.h"
#include "settings/FormatterSettings.h"
#include "settings/QmSettings.h"

#include <gtest/gtest.h>

namespace GyrEngine::testing {
namespace {

namespace name = ZuCommonNS::name;

struct Repeated
{
    std::vector<std::string> texts; // of the short cell's pieces, page by page
    int lastPageOfId = 0;           // the page of the last area that carries the cell block's id
};

// One row: a short cell naming its page, which repeats, beside a cell of 40 lines that runs over pages of 200pt.
Repeated repeatedCell(bool cloneOption)
{
    const std::string table =
        R"(<fo:table table-layout="fixed" width="160pt"><fo:table-column column-width="80pt" )"
        R"(number-columns-repeated="2"/><fo:table-body><fo:table-row><fo:table-cell kzn:repeat-cell-content="true">)"
        R"(<fo:block id="short">p<fo:page-number/></fo:block></fo:table-cell>)" +
        cellOfLines(40) + "</fo:table-row></fo:table-body></fo:table>";
    ParsedFO parsed = parseFO(pageDocument(table, 200, 200));
    parsed.formatter->getSettings()->getFormatterSettings()->members().cloneRepeatedCellContent = cloneOption;
    Repeated result;
    for (PageViewportArea* page : formatPages(parsed))
        for (Area* cell : areasNamed(page, name::TableCell))
            if (cell->getTableColumnNumber() == 1)
                result.texts.push_back(lineText(cell));
    const FContext* context = parsed.formatter->getContext();
    const Area* last =
        context && context->getIdLastAreaMap() ? context->getIdLastAreaMap()->find(ZuName(u"short")) : nullptr;
    const Area* page = last ? last->getContainingPage() : nullptr;
    result.lastPageOfId = page ? page->getPageNumber() : 0;
    return result;
}

// Either way the page number is right on each page; only content formatted again carries the id onward.
TEST(TableRepeatedCell, EachPieceFormatsTheContentAgainOrCopiesItsAreas)
{
    const Repeated formatted = repeatedCell(false);
    ASSERT_GE(formatted.texts.size(), 2u);
    EXPECT_EQ(formatted.texts[0], "p1");
    EXPECT_EQ(formatted.texts[1], "p2");
    EXPECT_EQ(formatted.lastPageOfId, int(formatted.texts.size()));

    const Repeated copied = repeatedCell(true);
    EXPECT_EQ(copied.texts, formatted.texts);
    EXPECT_EQ(copied.lastPageOfId, 1) << "copies register nothing";
}

} // namespace
} // namespace GyrEngine::testing
