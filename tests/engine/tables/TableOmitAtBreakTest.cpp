// Whether a table's header and footer are left out where a piece of the table breaks: the keywords, and `column`,
// which leaves them out between the columns of a page according to the column the piece ends in.
#include "TableFixture.h"
#include "areas/AreaTree.h"
#include "areas/ColumnReferenceArea.h"
#include "areas/MultiColumnReferenceArea.h"
#include "engine/KeepBreak.h"
#include "properties/FPNames.h"
#include "tables/TableArea.h"

#include <gtest/gtest.h>

using namespace GyrEngine;
using namespace GyrEngine::testing;

namespace {

namespace name = ZuCommonNS::name;
using ZuCommonNS::ZuValue;

FormattedTables omittingTable(const std::string& omit)
{
    return formatTables("<fo:table table-omit-header-at-break=\"" + omit + "\" table-omit-footer-at-break=\"" + omit +
                        "\">" + body({{cell("h")}}, "table-header") + body({{cell("f")}}, "table-footer") +
                        body({{cell("a")}, {cell("b")}}) + "</fo:table>");
}

// Table pieces standing in the columns of a set of three.
struct ColumnPieces
{
    ZuPtr<AreaTree> document = ZuCommonNS::makeZu<AreaTree>(nullptr);
    ZuPtr<MultiColumnReferenceArea> set = ZuCommonNS::makeZu<MultiColumnReferenceArea>(document.get(), nullptr);
    std::vector<ZuPtr<Area>> kept;

    ColumnPieces()
    {
        set->setTrait(fp::column_count, ZuValue(std::int32_t(3)));
        for (int i = 0; i < 3; ++i) {
            auto column = ZuCommonNS::makeZu<ColumnReferenceArea>(document.get(), nullptr);
            set->appendChild(column.get());
            kept.push_back(column);
        }
    }
    Area* column(int number) const { return kept[static_cast<std::size_t>(number - 1)].get(); }
    // A new piece at the end of a column.
    TableArea* piece(int columnNumber)
    {
        auto area = ZuCommonNS::makeZu<TableArea>(document.get(), nullptr);
        column(columnNumber)->appendChild(area.get());
        kept.push_back(area);
        return area.get(); // NOLINT(clang-analyzer-cplusplus.NewDelete): kept holds the piece
    }
};

} // namespace

TEST(TableOmitAtBreak, KeywordsAnswerTheSameWhereverThePieceStands)
{
    for (const auto& [omit, expected] : {std::pair{"true", true}, {"false", false}}) {
        auto formatted = omittingTable(omit);
        ColumnPieces pieces;
        for (const Area* area : {static_cast<const Area*>(nullptr), static_cast<const Area*>(pieces.piece(1))}) {
            EXPECT_EQ(formatted.table()->isTableOmitHeaderAtBreak(area), expected) << omit;
            EXPECT_EQ(formatted.table()->isTableOmitFooterAtBreak(area, BreakCondition(name::page)), expected) << omit;
        }
    }
}

TEST(TableOmitAtBreak, ColumnKeepsTheHeaderForTheNextPageAndTheFooterForTheLastColumn)
{
    auto formatted = omittingTable("column");
    FObject* table = formatted.table();
    ColumnPieces pieces;
    TableArea* first = pieces.piece(1);
    TableArea* second = pieces.piece(2);
    TableArea* third = pieces.piece(3);
    EXPECT_FALSE(table->isTableOmitHeaderAtBreak(nullptr));
    EXPECT_FALSE(table->isTableOmitFooterAtBreak(nullptr, BreakCondition()));
    // Broken in columns 1 and 2 the table goes on in the same page: no header, no footer.
    EXPECT_TRUE(table->isTableOmitHeaderAtBreak(first));
    EXPECT_TRUE(table->isTableOmitHeaderAtBreak(second));
    EXPECT_TRUE(table->isTableOmitFooterAtBreak(first, BreakCondition()));
    EXPECT_TRUE(table->isTableOmitFooterAtBreak(second, BreakCondition()));
    // Broken in column 3 it goes on on the next page, with both.
    EXPECT_FALSE(table->isTableOmitHeaderAtBreak(third));
    EXPECT_FALSE(table->isTableOmitFooterAtBreak(third, BreakCondition()));
}

TEST(TableOmitAtBreak, EarlierPiecesInTheSameColumnCountAsColumnsBefore)
{
    auto formatted = omittingTable("column");
    ColumnPieces pieces;
    pieces.piece(2);
    TableArea* after = pieces.piece(2); // ends in the column after the one its earlier piece filled
    EXPECT_FALSE(formatted.table()->isTableOmitHeaderAtBreak(after));
    EXPECT_FALSE(formatted.table()->isTableOmitFooterAtBreak(after, BreakCondition()));
    pieces.piece(3);
    pieces.piece(3);
    TableArea* wrapped = pieces.piece(3); // two earlier pieces: past column 3, round to column 2
    EXPECT_TRUE(formatted.table()->isTableOmitHeaderAtBreak(wrapped));
}

TEST(TableOmitAtBreak, ATableThatRetrievesTableMarkersRepeatsItsHeaderOnlyInTheFirstColumn)
{
    auto formatted = omittingTable("column");
    formatted.impl().setRetrieveTableMarker(true);
    ColumnPieces pieces;
    EXPECT_FALSE(formatted.table()->isTableOmitHeaderAtBreak(pieces.piece(1)));
    EXPECT_TRUE(formatted.table()->isTableOmitHeaderAtBreak(pieces.piece(2)));
    EXPECT_TRUE(formatted.table()->isTableOmitHeaderAtBreak(pieces.piece(3)));
}

TEST(TableOmitAtBreak, AForcedPageBreakKeepsTheFooter)
{
    auto formatted = omittingTable("column");
    FObject* table = formatted.table();
    ColumnPieces pieces;
    TableArea* first = pieces.piece(1);
    for (ZuName page : {name::page, name::even_page, name::odd_page})
        EXPECT_FALSE(table->isTableOmitFooterAtBreak(first, BreakCondition(page)));
    EXPECT_TRUE(table->isTableOmitFooterAtBreak(first, BreakCondition(name::column)));
    // The same when the piece that followed it was split off by a page break.
    TableArea* next = pieces.piece(2);
    next->setBreakCondition(BreakCondition(name::odd_page));
    first->setNextContinued(next);
    next->setPreviousContinued(first);
    EXPECT_FALSE(table->isTableOmitFooterAtBreak(first, BreakCondition()));
}

TEST(TableOmitAtBreak, APieceOutsideAnyColumnSetKeepsItsFooter)
{
    auto formatted = omittingTable("column");
    ZuPtr<AreaTree> document = ZuCommonNS::makeZu<AreaTree>(nullptr);
    auto lone = ZuCommonNS::makeZu<TableArea>(document.get(), nullptr);
    EXPECT_FALSE(formatted.table()->isTableOmitFooterAtBreak(lone.get(), BreakCondition()));
}
