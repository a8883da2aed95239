// A parsed document refined as the main loop refines it, read back through getComputedProperty.
#include "FOFixtures.h"
#include "common/ZuNames.h"
#include "fotree/FOFlags.h"
#include "properties/FPNames.h"
#include "settings/QmSettings.h"
#include "tables/TableCellImpl.h"

#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

using namespace GyrEngine;
using namespace GyrEngine::testing;
namespace name = ZuCommonNS::name;

namespace {

// `expandFirst`: each object has its shorthands expanded before it is refined, as a block entered in a page sequence
// has.
ParsedFO parseRefined(const std::string& rootAttributes, const std::string& flowContent, QmSettings* settings = nullptr,
                      bool expandFirst = false)
{
    ParsedFO parsed = parseFO(
        std::string("<fo:root") + foNamespaces + rootAttributes + ">" + inFlow(flowContent) + "</fo:root>", settings);
    // Refinement runs as each object is entered, ancestors first.
    for (ZuNode* node = parsed.root(); node; node = nextInDocument(node)) {
        if (auto* object = zu_cast<FObject>(node)) {
            if (expandFirst)
                object->expandShorthandProperties();
            object->refine();
        }
    }
    return parsed;
}

float points(ZuValue value)
{
    return value.normalizeUnit().getLengthValue();
}

} // namespace

TEST(FObjectRefined, RelativeFontSizesAndShorthandsCompute)
{
    ParsedFO parsed = parseRefined(R"( font-size="10pt")", R"(<fo:block font-size="150%"/>)"
                                                           R"(<fo:block margin="5pt" margin-top="1pt"/>)"
                                                           R"(<fo:block margin-top="1pt" margin="5pt"/>)");
    FObject* relative = firstInFlow(parsed);
    EXPECT_FLOAT_EQ(points(relative->getComputedProperty(fp::font_size)), 15.0f);
    for (FObject* block = relative->getNextSiblingFO(); block; block = block->getNextSiblingFO()) {
        EXPECT_FLOAT_EQ(points(block->getComputedProperty(fp::margin_top)), 1.0f);
        EXPECT_FLOAT_EQ(points(block->getComputedProperty(fp::margin_bottom)), 5.0f);
    }
    EXPECT_TRUE(parsed.takeErrors().empty());
}

TEST(FObjectRefined, EachKindOfMistakeIsReportedAtItsLine)
{
    ParsedFO parsed = parseRefined("", "\n<fo:block font=\"12pt\"/>\n<fo:bogus/>\n<fo:block foo=\"1\"/>");
    auto errors = parsed.takeErrors();
    std::vector<std::pair<std::uint32_t, int>> seen;
    seen.reserve(errors.size());
    for (const ZuError& error : errors)
        seen.emplace_back(error.getCode(), error.getLineNumber());
    EXPECT_EQ(seen, (std::vector<std::pair<std::uint32_t, int>>{
                        {toCode(QmEngineErrorCode::UnknownElement), 3},
                        {toCode(QmEngineErrorCode::UnknownProperty), 4},
                        {toCode(QmEngineErrorCode::InvalidPropertyValue), 2},
                    }));
}

TEST(FObjectRefined, BodyStartAddsTheLabelIndentToTheDistanceBetweenStarts)
{
    ParsedFO parsed = parseRefined("", R"x(<fo:list-block provisional-distance-between-starts="24pt">)x"
                                       R"x(<fo:list-item><fo:list-item-label start-indent="10pt"><fo:block/>)x"
                                       R"x(</fo:list-item-label><fo:list-item-body start-indent="body-start()">)x"
                                       R"x(<fo:block/></fo:list-item-body></fo:list-item></fo:list-block>)x"
                                       R"x(<fo:block start-indent="body-start()"/>)x");
    FObject* body = findFO(parsed, name::list_item_body);
    EXPECT_FLOAT_EQ(points(body->getComputedProperty(fp::start_indent)), 34.0f);
    // Outside any list item the function has no value, so the block's start-indent is reported invalid.
    auto errors = parsed.takeErrors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].getCode(), toCode(QmEngineErrorCode::InvalidPropertyValue));
    EXPECT_EQ(errors[0].getLineNumber(), 1);
}

TEST(FObjectRefined, AKeptRefinementIsDoneAgainAfterAStoreOfItsChainIsWritten)
{
    // A refinement made before the formatting starts is kept only while nothing it read changed: the object's own
    // attributes and those of its ancestors are read again once written.
    struct Case
    {
        const char* what;
        bool onParent;
        const char* property;
        const char* value;
        float padding;
    };
    const Case cases[] = {
        {"nothing written", false, nullptr, nullptr, 5.0f},
        {"its own attribute", false, "padding-before", "7pt", 7.0f},
        {"the font size it inherits", true, "font-size", "20pt", 10.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ParsedFO parsed = parseRefined(R"( font-size="10pt")",
                                       R"(<fo:block><fo:block padding-before="0.5em">x</fo:block></fo:block>)");
        FObject* outer = firstInFlow(parsed);
        FObject* block = outer->getFirstChildFO();
        block->refineUnlessCurrent();
        if (c.property)
            (c.onParent ? outer : block)
                ->setAttributeEx(ZuName(), ZuName(), ZuName(UnicodeString::fromUTF8(c.property)),
                                 UnicodeString::fromUTF8(c.value));
        if (c.onParent)
            outer->refine();
        block->beforeFormatting();
        EXPECT_FLOAT_EQ(points(block->getComputedProperty(fp::padding_before)), c.padding);
    }
}

TEST(FObjectRefined, ObjectsWithTheSameChainRefineAlikeAndEachReportsAndRegistersItself)
{
    // Two wrappers, each around one block with the same attributes: the second block is refined as the first was
    // only where refining it alone gives the same.
    struct Case
    {
        const char* what;
        const char* first; // the wrappers' attributes
        const char* second;
        const char* block; // the blocks' attributes
        float paddings[2];
        std::vector<std::pair<std::uint32_t, int>> reports;
    };
    const auto invalid = toCode(QmEngineErrorCode::InvalidPropertyValue);
    const auto duplicate = toCode(QmEngineErrorCode::DuplicateId);
    const Case cases[] = {
        {"the same chain", "", "", R"( padding="0.5em" border="1pt solid")", {5.0f, 5.0f}, {}},
        {"another font size above",
         R"( font-size="10pt")",
         R"( font-size="20pt")",
         R"( padding="0.5em")",
         {5.0f, 10.0f},
         {}},
        {"an invalid value",
         "",
         "",
         R"( padding="0.5em" font-weight="heavy")",
         {5.0f, 5.0f},
         {{invalid, 2}, {invalid, 3}}},
        {"an id", "", "", R"( padding="0.5em" id="twice")", {5.0f, 5.0f}, {{duplicate, 3}}},
    };
    for (const Case& c : cases) {
        for (bool expandFirst : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (expandFirst ? ", shorthands expanded first" : ""));
            ParsedFO parsed =
                parseRefined(R"( font-size="10pt")",
                             std::string("\n<fo:block") + c.first + "><fo:block" + c.block +
                                 "/></fo:block>\n<fo:block" + c.second + "><fo:block" + c.block + "/></fo:block>",
                             nullptr, expandFirst);
            FObject* firstWrapper = firstInFlow(parsed);
            const FObject* blocks[] = {firstWrapper->getFirstChildFO(),
                                       firstWrapper->getNextSiblingFO()->getFirstChildFO()};
            for (int i = 0; i < 2; ++i) {
                EXPECT_FLOAT_EQ(points(blocks[i]->getComputedProperty(fp::padding_after)), c.paddings[i]);
                EXPECT_TRUE(blocks[i]->hasFlag(FOFlag::PaddingSpecified));
                // The shorthand's longhands are among the block's own attributes, as its expansion left them.
                EXPECT_TRUE(blocks[i]->hasExplicitProperty(FPName(fp::padding_before)));
            }
            std::vector<std::pair<std::uint32_t, int>> seen;
            for (const ZuError& error : parsed.takeErrors())
                seen.emplace_back(error.getCode(), error.getLineNumber());
            EXPECT_EQ(seen, c.reports);
        }
    }
}

TEST(FObjectRefined, ACellGivenTheRefinementOfAnotherHasTheBorderAndPaddingItsOwnValuesGive)
{
    // Three rows of one cell each, the same attributes in every cell: the second row's cell refines as the first's
    // did, and the third's font size makes its widths and padding in em its own.
    const std::string cell = R"(<fo:table-cell border="0.1em solid red" padding="0.5em"><fo:block/></fo:table-cell>)";
    ParsedFO parsed = parseRefined(R"( font-size="10pt")", "<fo:table><fo:table-body><fo:table-row>" + cell +
                                                               "</fo:table-row><fo:table-row>" + cell +
                                                               R"(</fo:table-row><fo:table-row font-size="20pt">)" +
                                                               cell + "</fo:table-row></fo:table-body></fo:table>");
    std::vector<const TableCellImpl*> cells;
    for (ZuNode* node = parsed.root(); node; node = nextInDocument(node))
        if (const auto* object = zu_cast<FObject>(node); object && object->getFOName() == name::table_cell)
            cells.push_back(object->getTableCellImpl());
    ASSERT_EQ(cells.size(), 3u);
    const float sizes[] = {10.0f, 10.0f, 20.0f};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        for (QmSideEnum side : {QmSide_before, QmSide_after, QmSide_start, QmSide_end}) {
            const BorderPadding& record = cells[i]->borderPadding();
            EXPECT_EQ(record.getBorderStyle(side), ZuName(name::solid));
            EXPECT_EQ(record.getBorderColor(side), ZuColor(ZuName(name::red)));
            EXPECT_FLOAT_EQ(float(record.getOwnBorderWidth(side)), sizes[i] / 10);
            EXPECT_FLOAT_EQ(float(record.getPadding(side)), sizes[i] / 2);
        }
    }
}

TEST(FObjectRefined, AnObjectRefinedUnderOtherOptionsIsNotGivenTheRefinementOfAnother)
{
    // The same block in two documents refined in turn with one settings object whose pixel size changed between
    // them, and three blocks of one document whose own settings are loaded before each, in place, with another
    // pixel size each time: each block's padding of 10px follows the pixel size it was refined under.
    const std::string blocks = R"(<fo:block padding="10px"/><fo:block padding="10px"/><fo:block padding="10px"/>)";
    const auto withPixels = [](int perInch) {
        std::istringstream in("<formatter-config><formatter-settings pxpi=\"" + std::to_string(perInch) +
                              "\"/></formatter-config>");
        return in;
    };
    {
        SCOPED_TRACE("two documents, one settings object");
        ZuPtr<QmSettings> settings(new QmSettings());
        for (int perInch : {96, 72}) {
            std::istringstream options = withPixels(perInch);
            settings->loadSettings(options, false, u"file:///options/");
            ParsedFO parsed = parseRefined("", blocks, settings.get());
            EXPECT_FLOAT_EQ(points(firstInFlow(parsed)->getComputedProperty(fp::padding_after)), 720.0f / perInch);
        }
    }
    {
        SCOPED_TRACE("one document whose settings are loaded again");
        ParsedFO parsed = parseFO(std::string("<fo:root") + foNamespaces + ">" + inFlow(blocks) + "</fo:root>");
        FObject* block = firstInFlow(parsed);
        std::vector<FObject*> ancestors;
        for (ZuNode* node = block->getParentNode(); node; node = node->getParentNode())
            if (auto* object = zu_cast<FObject>(node))
                ancestors.insert(ancestors.begin(), object);
        for (FObject* object : ancestors)
            object->refine();
        for (int perInch : {96, 72, 96}) {
            std::istringstream options = withPixels(perInch);
            parsed.formatter->makeSettings2()->loadSettings(options, false, u"file:///options/");
            block->refine();
            EXPECT_FLOAT_EQ(points(block->getComputedProperty(fp::padding_after)), 720.0f / perInch);
            block = block->getNextSiblingFO();
        }
    }
}

// Cells written alike, the later ones given the first one's refinement, give the blocks in them the answers their own
// stores give: alike while the stores are, and each its own once a computed value, a layout result or an attribute
// of one is written, whichever was asked first.
TEST(FObjectRefined, CellsGivenTheRefinementOfAnotherShareAnswersOnlyWhileTheirStoresHoldTheSame)
{
    const std::string cell =
        R"(<fo:table-cell font-family="Serif" padding="2pt" border="0.5pt solid black"><fo:block/></fo:table-cell>)";
    struct Case
    {
        const char* what;
        void (*change)(FObject* cell);
        FPName property;
        const char16_t* unchanged;
        const char16_t* changed;
    };
    // Each store keeps its part of the key apart: a part kept from before the change, or the part the cell was
    // given with the refinement, would let the changed cell's block take the others' answer.
    const Case cases[] = {
        {"a computed value",
         [](FObject* cell) { cell->setComputedProperty(fp::font_family, ZuValue(UnicodeString(u"Mono"))); },
         fp::font_family, u"Serif", u"Mono"},
        {"a computed value replaced after it was read",
         [](FObject* cell) {
             cell->setComputedProperty(fp::font_family, ZuValue(UnicodeString(u"Sans")));
             EXPECT_EQ(cell->getFirstChildFO()->getComputedProperty(fp::font_family).toString(), u"Sans");
             cell->setComputedProperty(fp::font_family, ZuValue(UnicodeString(u"Mono")));
         },
         fp::font_family, u"Serif", u"Mono"},
        {"a layout result",
         [](FObject* cell) { cell->setResultProperty(fp::font_family, ZuValue(UnicodeString(u"Laid out"))); },
         fp::font_family, u"Serif", u"Laid out"},
        // A property that no block has asked for yet, so that the cell's attribute is what answers it.
        {"an attribute",
         [](FObject* cell) { cell->setExplicitProperty(fp::font_style, ZuValue(UnicodeString(u"italic"))); },
         fp::font_style, u"normal", u"italic"},
    };
    const std::string table =
        "<fo:table><fo:table-body><fo:table-row>" + cell + cell + cell + "</fo:table-row></fo:table-body></fo:table>";
    for (const Case& c : cases) {
        for (const int askedFirst : {0, 1}) {
            SCOPED_TRACE(std::string(c.what) +
                         (askedFirst ? ", changed cell asked first" : ", first cell asked first"));
            ParsedFO parsed = parseRefined("", table);
            std::vector<FObject*> cells;
            for (ZuNode* node = parsed.root(); node; node = nextInDocument(node))
                if (auto* object = zu_cast<FObject>(node); object && object->getFOName() == name::table_cell)
                    cells.push_back(object);
            ASSERT_EQ(cells.size(), 3u);
            auto value = [](FObject* cell, FPName property) {
                return cell->getFirstChildFO()->getComputedProperty(property).toString();
            };
            for (FObject* object : cells)
                EXPECT_EQ(value(object, fp::font_family), UnicodeString(u"Serif"));
            c.change(cells[1]);
            const UnicodeString unchanged(c.unchanged);
            const UnicodeString changed(c.changed);
            if (askedFirst) {
                EXPECT_EQ(value(cells[1], c.property), changed);
                EXPECT_EQ(value(cells[2], c.property), unchanged);
            } else {
                EXPECT_EQ(value(cells[2], c.property), unchanged);
                EXPECT_EQ(value(cells[1], c.property), changed);
            }
            EXPECT_EQ(value(cells[0], c.property), unchanged);
        }
    }
}
