// A saved area tree read back answers a renderer as the tree it was saved from: the same areas, rectangles, paint,
// fonts, glyphs and text, also where the document gave borders, padding and offsets in forms that the file does
// not write as such.
#include "AreaText.h"
#include "TreeFileFixture.h"
#include "areas/AreaRoot.h"
#include "common/ZuNames.h"
#include "graphics/GraphicArea.h"
#include "properties/FPNames.h"
#include "tables/BorderPadding.h"
#include "tables/TableCellArea.h"

#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>

namespace GyrEngine::testing {
namespace {

namespace name = ZuCommonNS::name;

// Wraps `flow` in a complete document with one page master of 300 by 200pt. `rootAttributes` is
// pasted straight after the font size inside the root's start tag, so a non-empty value has to
// begin with a space. The column test edits the returned text by searching for the region and
// page-sequence tags, so their spelling here matters to it.
std::string document(const std::string& flow, const std::string& rootAttributes = "")
{
    return std::string("<fo:root") + foNamespaces + R"( font-family="Liberation Serif" font-size="11pt")" +
           rootAttributes +
           R"(><fo:layout-master-set><fo:simple-page-master master-name="p" page-width="300pt" page-height="200pt")"
           R"( margin="20pt"><fo:region-body padding="4pt" background-color="#EEEEFF"/></fo:simple-page-master>)"
           R"(</fo:layout-master-set><fo:page-sequence master-reference="p"><fo:flow flow-name="xsl-region-body">)" +
           flow + "</fo:flow></fo:page-sequence></fo:root>";
}

// Compares three things: the descriptions of the live and the loaded areas, the errors of loading,
// and the text of a second save. The second save also covers whatever the file holds but the
// descriptions leave out.
TEST(AreaTreeRoundTrip, ALoadedTreeAnswersARendererAsTheTreeItWasSavedFrom)
{
    // Each block adds another kind of content to one tree: borders, relative offsets, inline
    // styling, a turned container, justified lines, a rule leader, a table cell and translucency.
    // A new kind of area can be covered by appending it here, but a translucent one changes the
    // count checked below.
    const std::string flow =
        R"(<fo:block border="1pt solid" padding-top="6pt" color="red">Bordered, padded and red.</fo:block>)"
        R"(<fo:block relative-position="relative" left="12pt" top="3pt" background-color="yellow">)"
        R"(Moved right <fo:inline font-weight="bold" text-decoration="underline">and bold</fo:inline>.</fo:block>)"
        R"(<fo:block-container reference-orientation="90" width="60pt" height="40pt" border-left="2pt dashed blue">)"
        R"(<fo:block>Turned</fo:block></fo:block-container>)"
        R"(<fo:block text-align="justify">A paragraph long enough to break over more than one line of the page, )"
        R"(so that lines, spaces and justified text come back too: staff, floor, first and fifth.</fo:block>)"
        R"(<fo:block><fo:leader leader-pattern="rule" leader-length="80pt" rule-thickness="2pt"/></fo:block>)"
        // A cell's background covers its padding, also where it has no border.
        R"(<fo:table><fo:table-column column-width="100pt"/><fo:table-body><fo:table-row>)"
        R"(<fo:table-cell padding="6pt" background-color="silver"><fo:block>cell</fo:block></fo:table-cell>)"
        R"(</fo:table-row></fo:table-body></fo:table>)"
        // Translucent: the block, and of the container its viewport alone, not the reference area inside.
        R"(<fo:block kzn:opacity="40%">Faint</fo:block>)"
        R"(<fo:block-container height="20pt" kzn:opacity="0.75"><fo:block>Fainter</fo:block></fo:block-container>)";
    ParsedFO formatted = formatWhole(document(flow));
    AreaTree& live = *formatted.formatter->getAreaTree();
    const std::string text = savedText(live);
    LoadedTree loaded = loadTree(text);

    EXPECT_TRUE(loaded.takeErrors().empty());
    const std::vector<std::string> expected = describeTree(live.getAreaRoot());
    const std::vector<std::string> actual = describeTree(loaded.root());
    // Two empty or nearly empty lists would also compare equal, so the live tree must first prove
    // to have a fair number of areas.
    ASSERT_GT(expected.size(), 20u);
    // Counted on the live side only; the comparison below carries the result over to the loaded
    // tree. The two are the faint block and the viewport of the 0.75 container. A third would mean
    // that the reference area inside the container had been given the opacity as well.
    const auto translucent = std::count_if(expected.begin(), expected.end(),
                                           [](const std::string& area) { return area.find(" opacity ") != area.npos; });
    EXPECT_EQ(translucent, 2);
    // Fatal on a mismatch, because the loop indexes `actual` by the length of `expected`.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(actual[i], expected[i]) << "area " << i;
    // Saved again, the loaded tree writes the same file.
    EXPECT_EQ(savedText(*loaded.tree), text);
}

TEST(AreaTreeRoundTrip, ComputedBordersPaddingAndOffsetsAreWrittenNotTheTextAsGiven)
{
    // Each property is given in a form that formatting has to translate: a shorthand for all four
    // sides, a padding named by the physical top, and an offset named by the physical left.
    ParsedFO formatted = formatWhole(document(
        R"(<fo:block border="1pt solid" padding-top="6pt" relative-position="relative" left="5pt">x</fo:block>)"));
    const std::string text = savedText(*formatted.formatter->getAreaTree());
    // The shorthand and the absolute longhand are not in the file; what the area drew with is.
    EXPECT_EQ(text.find("border=\""), std::string::npos);
    EXPECT_NE(text.find("border-before-width"), std::string::npos);
    // The document names no start side: this value can only come from the `border` shorthand
    // having been spread over the sides.
    EXPECT_NE(text.find("border-start-style=\"solid\""), std::string::npos);
    EXPECT_NE(text.find("padding-before"), std::string::npos);
    // For a relatively positioned block the 5pt is written under a name of its own, not as plain
    // `left`.
    EXPECT_NE(text.find("left-relative-offset=\"5pt\""), std::string::npos);
}

TEST(AreaTreeRoundTrip, CompoundTraitsComeBackAsCompounds)
{
    ParsedFO formatted = formatWhole(document("<fo:block>x</fo:block>"));
    // The compound is put on the root by hand after formatting, so the test depends on no document
    // property that would produce one.
    Area* root = formatted.formatter->getAreaTree()->getAreaRoot();
    ZuValue info = ZuValue::makeCompound();
    info.setNamedItem(ZuName(u"author"), ZuValue(UnicodeString(u"A. N. Author")));
    // A compound inside a compound makes the writer and the reader recurse. It is filled
    // completely before it is stored in `info`, so the order stays right whether or not storing
    // makes a copy.
    ZuValue nested = ZuValue::makeCompound();
    nested.setNamedItem(ZuName(u"count"), ZuValue(std::int32_t(3)));
    // An entry under the empty name has to keep its place beside the named one, and its length
    // must come back as a length and not as a bare number or text.
    nested.setNamedItem(ZuName(), ZuValue(ZuLength(12.5f)));
    info.setNamedItem(ZuName(u"volume"), nested);
    root->setTrait(fp::custom_property, info);

    LoadedTree loaded = loadTree(savedText(*formatted.formatter->getAreaTree()));
    const ZuValue back = loaded.root()->getTrait(fp::custom_property);
    // Checked fatally before the items are read, since the lookups below make sense only on a
    // compound.
    ASSERT_TRUE(back.isCompound());
    EXPECT_EQ(back.getNamedItem(ZuName(u"author")).toString(), UnicodeString(u"A. N. Author"));
    const ZuValue& volume = back.getNamedItem(ZuName(u"volume"));
    ASSERT_TRUE(volume.isCompound());
    EXPECT_EQ(volume.getNamedItem(ZuName(u"count")).getIntegerValue(), 3);
    EXPECT_FLOAT_EQ(volume.getNamedItem(ZuName()).getLengthValue(), 12.5f);
}

TEST(AreaTreeRoundTrip, ColourProfileNamesComeBackUnchanged)
{
    ParsedFO formatted = formatWhole(document("<fo:block>x</fo:block>"));
    auto* root = zu_cast<AreaRoot>(formatted.formatter->getAreaTree()->getAreaRoot());
    ASSERT_NE(root, nullptr);
    // The names press on the characters that the attribute name uses itself. `#` is written as
    // `_`, so the real underscore in `my_profile` must still be told from a replaced `#`, and a
    // dot already separates the prefix from the name, so the one in `sRGB.v2` must not split it.
    // The last name mixes all three.
    const UnicodeString names[] = {u"#A", u"my_profile", u"sRGB.v2", u"#_._#"};
    for (const UnicodeString& profile : names)
        root->addColorProfile(ZuName(profile), ZuValue(UnicodeString(u"url(p.icc)")));
    const std::string text = savedText(*formatted.formatter->getAreaTree());
    EXPECT_NE(text.find("color-profile._A="), std::string::npos); // `#` is written `_`, as the format has it

    LoadedTree loaded = loadTree(text);
    auto* back = zu_cast<AreaRoot>(loaded.root());
    ASSERT_NE(back, nullptr);
    // Exactly four: no name was dropped, and no two were merged into one by the replacement of
    // characters.
    EXPECT_EQ(back->getColorProfileNamesRoot(nullptr), 4);
    for (const UnicodeString& profile : names) {
        // Holds the UTF-8 form of the name for the failure message, so it is declared outside the
        // expectation that streams it.
        std::string shown;
        EXPECT_FALSE(back->getColorProfileRoot(ZuName(profile)).isNull()) << profile.toUTF8String(shown);
    }
}

// The document's layers are records of the area root, which the root object fills while formatting; a tree read
// back has them again.
TEST(AreaTreeRoundTrip, TheLayersComeBack)
{
    // The comma separates two layers: the first sets everything the test reads, the second gives
    // only a name. The attribute text starts with a space because it is pasted into the root tag.
    ParsedFO formatted =
        formatWhole(document("<fo:block>x</fo:block>", R"( kzn:layer-settings="notes on view off locked, plan")"));
    LoadedTree loaded = loadTree(savedText(*formatted.formatter->getAreaTree()));
    Area::LayerSetting layer;
    ASSERT_TRUE(loaded.root()->getLayerSetting(0, layer));
    EXPECT_EQ(layer.name, UnicodeString(u"notes"));
    // `on` is read back as 1 and `view off` as 2, so the two states also show that neither was
    // taken for the other.
    EXPECT_EQ(layer.state, 1);
    EXPECT_EQ(layer.viewState, 2);
    EXPECT_TRUE(layer.locked);
    ASSERT_TRUE(loaded.root()->getLayerSetting(1, layer));
    EXPECT_EQ(layer.name, UnicodeString(u"plan"));
    // The index past the last layer answers false, which proves that the list ends after two.
    EXPECT_FALSE(loaded.root()->getLayerSetting(2, layer));
    EXPECT_TRUE(loaded.takeErrors().empty());
}

TEST(AreaTreeRoundTrip, APartialSaveWritesTheRootAndOnePage)
{
    // The forced break gives two pages, so that saving the second leaves out one that really
    // exists.
    ParsedFO formatted =
        formatWhole(document(R"(<fo:block break-after="page">one</fo:block><fo:block>two</fo:block>)"));
    AreaTree& live = *formatted.formatter->getAreaTree();
    Area* second = live.getAreaRoot()->getLastChildArea();
    // If the break had produced no second page, first and last would be the same area and the rest
    // of the test would prove nothing.
    ASSERT_NE(second, live.getAreaRoot()->getFirstChildArea());

    LoadedTree loaded = loadTree(savedText(live, second));
    Area* root = loaded.root();
    ASSERT_NE(root, nullptr);
    // The root's own attributes are written even though only one of its pages is.
    EXPECT_EQ(root->getAttributeNS({}, fp::version.toName()), UnicodeString(u"700.0"));
    ASSERT_NE(root->getFirstChildArea(), nullptr);
    // First and last child being the same area means that exactly one page was read.
    EXPECT_EQ(root->getFirstChildArea(), root->getLastChildArea());
    // The page is now the first child of its root, so counting from its position would give 1. The
    // 2 has to come from the file.
    EXPECT_EQ(root->getFirstChildArea()->getPageNumber(), 2);
}

// A column read back keeps the page it was laid out on: the file has no break conditions or column counts to count
// its page from.
TEST(AreaTreeRoundTrip, ALoadedColumnStandsOnThePageItWasSavedOn)
{
    // Enough text to fill the three columns of one page and go on to another, which the column
    // count below confirms.
    std::string words;
    for (int i = 0; i < 300; ++i)
        words += "word" + std::to_string(i) + " ";
    std::string xml = document("<fo:block>" + words + "</fo:block>");
    // The replaced lengths, 15 and 17, are those of the searched tags, and each replacement begins
    // with the same tag, so only attributes are added. Each search runs on the text as it then
    // stands, so the first insertion does not upset the second.
    xml.replace(xml.find("<fo:region-body"), 15, R"(<fo:region-body column-count="3" column-gap="8pt")");
    xml.replace(xml.find("<fo:page-sequence"), 17, R"(<fo:page-sequence initial-page-number="7")");
    ParsedFO formatted = formatWhole(xml);
    AreaTree& live = *formatted.formatter->getAreaTree();
    LoadedTree loaded = loadTree(savedText(live));

    std::vector<const Area*> liveColumns;
    std::vector<const Area*> loadedColumns;
    // Both trees are gathered by the same walk, so equal indexes stand for the same column in the
    // comparisons below.
    addAreasNamed(live.getAreaRoot(), name::ColumnRef, liveColumns);
    addAreasNamed(loaded.root(), name::ColumnRef, loadedColumns);
    // With three columns to a page, six of them mean that the text reached a second page. On a
    // single page, a column that ignored its page could still pass.
    ASSERT_GE(liveColumns.size(), 6u);
    ASSERT_EQ(loadedColumns.size(), liveColumns.size());
    int pages = 0;
    for (const Area* page = live.getAreaRoot()->getFirstChildArea(); page; page = page->getNextSiblingArea())
        ++pages;
    // Numbering starts at 7, so the last page is 6 plus the number of pages: with three pages, 7,
    // 8 and 9. This checks the live side first, so that the loaded one is not compared with a
    // wrong number.
    EXPECT_EQ(liveColumns.back()->getPageNumber(), 6 + pages);
    for (std::size_t i = 0; i < liveColumns.size(); ++i) {
        // A loaded column must agree with the area it stands in as well as with its live
        // counterpart.
        EXPECT_EQ(loadedColumns[i]->getPageNumber(), loadedColumns[i]->getParentArea()->getPageNumber()) << i;
        EXPECT_EQ(loadedColumns[i]->getPageNumber(), liveColumns[i]->getPageNumber()) << "column " << i;
        EXPECT_EQ(loadedColumns[i]->getAbsPageNumber(), liveColumns[i]->getAbsPageNumber()) << "column " << i;
    }
}

} // namespace
} // namespace GyrEngine::testing

namespace GyrEngine::testing {
namespace {

// Builds the cell by hand instead of formatting a table, so that each border, its overridden
// stretches and the grid position have known values. Afterwards it damages the saved record of
// stretches to see how the reader takes it.
TEST(AreaTreeRoundTrip, ATableCellKeepsTheBordersThatResolutionSettledAndItsPlaceInTheGrid)
{
    namespace name = ZuCommonNS::name;
    ParsedFO formatted = formatWhole(document("<fo:block>x</fo:block>"));
    AreaTree& tree = *formatted.formatter->getAreaTree();
    Area* page = tree.getAreaRoot()->getFirstChildArea();
    ZuPtr<Area> made = tree.createArea(name::TableCell, nullptr);
    auto* cell = zu_cast<TableCellArea>(made.get());
    ASSERT_NE(cell, nullptr);
    // The cell becomes the last child of the first page, and that is how it is found again in both
    // loaded trees.
    page->appendChild(cell);
    cell->borderPadding().setBorder(QmSide_before, name::dotted, ZuColor(0xFF0000FFu), 2.0f);
    cell->borderPadding().setBorder(QmSide_end, name::hidden, ZuColor(0xFF00FF00u), 4.0f);
    cell->borderPadding().setPadding(QmSide_start, 3.0f);
    // The values above went into the border record only; the area's own flags are set separately,
    // and they are expected back too.
    cell->setFlag(AreaFlag::Border | AreaFlag::Padding);
    cell->setTrait(fp::row_number, ZuValue(std::int32_t(4)));
    // The span fixes how many stretches a before or after side has: two here, hence two entries in
    // the vector below.
    cell->setTrait(fp::cell_column_span, ZuValue(std::int32_t(2)));
    // The neighbour under the second column draws that stretch of the before side with its wider border.
    cell->borderPadding().setOverridden(QmSide_before, std::vector<bool>{false, true});
    // The own width stays 2 while the side as a whole now reports 6, the wider of the two. The
    // file therefore has to carry both numbers for the two width checks below to hold.
    cell->borderPadding().setPartialWidth(QmSide_before, 6.0f);

    const std::string saved = savedText(tree);
    LoadedTree loaded = loadTree(saved);
    auto* back = zu_cast<TableCellArea>(loaded.root()->getFirstChildArea()->getLastChildArea());
    ASSERT_NE(back, nullptr);
    const BorderPadding& record = back->borderPadding();
    EXPECT_EQ(record.getBorderStyle(QmSide_before), name::dotted);
    EXPECT_EQ(record.getBorderColor(QmSide_before).getColorWord(), 0xFF0000FFu);
    EXPECT_FLOAT_EQ(record.getOwnBorderWidth(QmSide_before), 2.0f);
    EXPECT_FLOAT_EQ(record.getBorderWidth(QmSide_before), 6.0f);
    ASSERT_NE(record.getPartialOverridden(QmSide_before), nullptr);
    EXPECT_EQ(*record.getPartialOverridden(QmSide_before), (std::vector<bool>{false, true}));
    // A side without overridden stretches gives null and not an empty or all-false vector.
    EXPECT_EQ(record.getPartialOverridden(QmSide_after), nullptr);
    // A hidden side is no border once read back; its padding and the other sides' come back.
    EXPECT_EQ(record.getBorderStyle(QmSide_end), name::none);
    EXPECT_FLOAT_EQ(record.getPadding(QmSide_start), 3.0f);
    EXPECT_TRUE(back->hasFlag(AreaFlag::Border));
    EXPECT_TRUE(back->hasFlag(AreaFlag::Padding));
    EXPECT_EQ(back->getTableRowNumber(), 4);
    EXPECT_EQ(back->getColspan(), 2);

    // A record of stretches that does not cover the side's columns, or holds anything but 0 and 1, is not taken.
    for (const char* damaged : {"011", "0x"}) {
        std::string text = saved;
        // The vector {false, true} is saved as one digit per column, `01`.
        const std::size_t at = text.find("border-before-overridden=\"01\"");
        ASSERT_NE(at, std::string::npos);
        // Only the digits change, so the rest of the file stays well formed. `011` has three marks
        // for a span of two, and `0x` has the right length but a wrong character. In both cases
        // the cell itself must still load.
        text.replace(at, std::strlen("border-before-overridden=\"01\""),
                     std::string("border-before-overridden=\"") + damaged + "\"");
        LoadedTree again = loadTree(text);
        auto* cellAgain = zu_cast<TableCellArea>(again.root()->getFirstChildArea()->getLastChildArea());
        ASSERT_NE(cellAgain, nullptr);
        EXPECT_EQ(cellAgain->borderPadding().getPartialOverridden(QmSide_before), nullptr) << damaged;
    }
}

} // namespace
} // namespace GyrEngine::testing

namespace {

// The titles of a bookmark tree, each indented by its level.
std::vector<std::string> outlineOf(const GyrEngine::ZuValue& first)
{
    namespace name = ZuCommonNS::name;
    std::vector<std::string> lines;
    // An explicit stack of entries with their depth takes the place of recursion, so a long chain
    // of siblings does not deepen the call stack.
    std::vector<std::pair<GyrEngine::ZuValue, int>> pending{{first, 0}};
    while (!pending.empty()) {
        // The entry is copied out before `pop_back` destroys the element it came from.
        auto [entry, depth] = pending.back();
        pending.pop_back();
        // A missing sibling or child is pushed like any other value and dropped here, so the
        // pushes below need no test of their own.
        if (!entry.isCompound())
            continue;
        std::string title;
        GyrEngine::Area::getBookmarkNamedItem(entry, name::title).toString().toUTF8String(title);
        lines.push_back(std::string(depth, ' ') + title);
        // The sibling is pushed before the child, so the child is popped first and the titles come
        // out in document order: entry 2, its child one space in, then entry 3.
        pending.emplace_back(entry.getNamedItem(name::next), depth);
        pending.emplace_back(entry.getNamedItem(name::child), depth + 1);
    }
    return lines;
}

TEST(AreaTreeRoundTrip, ALongOutlineComesBackWhole)
{
    using namespace GyrEngine::testing;
    std::string bookmarks;
    for (int i = 0; i < 40; ++i) {
        // The third title holds a semicolon, braces and a backslash, which must come back as plain
        // text and not be taken for structure.
        bookmarks += "<fo:bookmark internal-destination=\"b" + std::to_string(i) + "\"><fo:bookmark-title>" +
                     (i == 2 ? std::string("a;b{c}d\\e") : "entry " + std::to_string(i)) + "</fo:bookmark-title>";
        if (i == 2)
            bookmarks += "<fo:bookmark><fo:bookmark-title>child</fo:bookmark-title></fo:bookmark>";
        bookmarks += "</fo:bookmark>";
    }
    const std::string xml = std::string("<fo:root") + foNamespaces +
                            R"(><fo:layout-master-set><fo:simple-page-master master-name="p" page-width="200pt")"
                            R"( page-height="200pt"><fo:region-body/></fo:simple-page-master></fo:layout-master-set>)"
                            "<fo:bookmark-tree>" +
                            bookmarks +
                            R"(</fo:bookmark-tree><fo:page-sequence master-reference="p">)"
                            R"(<fo:flow flow-name="xsl-region-body"><fo:block id="b0">x</fo:block></fo:flow>)"
                            "</fo:page-sequence></fo:root>";
    ParsedFO parsed = formatWhole(xml);
    GyrEngine::AreaTree* tree = parsed.formatter->getAreaTree();
    ASSERT_NE(tree, nullptr);
    const std::vector<std::string> live = outlineOf(tree->getAreaRoot()->getBookmarkTree());
    // Forty entries at the top level and the one child nested under the third.
    ASSERT_EQ(live.size(), 41u);
    EXPECT_EQ(live[2], "a;b{c}d\\e");
    // The child directly follows its parent at index 2 and pushes `entry 3` on to index 4.
    EXPECT_EQ(live[3], " child");

    LoadedTree loaded = loadTree(savedText(*tree));
    EXPECT_EQ(outlineOf(loaded.root()->getBookmarkTree()), live);
    // The saved tree is itself rebuilt when asked again.
    EXPECT_EQ(outlineOf(tree->getAreaRoot()->getBookmarkTree()), live);
}

} // namespace

namespace {

TEST(AreaTreeRoundTrip, ASingleBookmarkKeepsItsStateStyleAndColour)
{
    // With nothing nested, the loaded entry holds only texts: it is rebuilt all the same.
    using namespace GyrEngine::testing;
    namespace name = ZuCommonNS::name;
    const std::string xml =
        std::string("<fo:root") + foNamespaces +
        R"(><fo:layout-master-set><fo:simple-page-master master-name="p" page-width="200pt")"
        R"( page-height="200pt"><fo:region-body/></fo:simple-page-master></fo:layout-master-set>)"
        R"(<fo:bookmark-tree><fo:bookmark internal-destination="b0" starting-state="hide">)"
        R"(<fo:bookmark-title font-weight="bold" font-style="italic" color="red">a;b</fo:bookmark-title>)"
        R"(</fo:bookmark></fo:bookmark-tree><fo:page-sequence master-reference="p">)"
        R"(<fo:flow flow-name="xsl-region-body"><fo:block id="b0">x</fo:block></fo:flow>)"
        "</fo:page-sequence></fo:root>";
    ParsedFO parsed = formatWhole(xml);
    GyrEngine::AreaTree* tree = parsed.formatter->getAreaTree();
    ASSERT_NE(tree, nullptr);
    LoadedTree loaded = loadTree(savedText(*tree));
    // With a single bookmark the value of the tree is that entry itself, so its items can be asked
    // for directly.
    const GyrEngine::ZuValue entry = loaded.root()->getBookmarkTree();
    using GyrEngine::Area;
    EXPECT_EQ(Area::getBookmarkNamedItem(entry, name::title).toString(), "a;b");
    EXPECT_EQ(Area::getBookmarkNamedItem(entry, name::starting_state).getNameValue(), name::hide);
    EXPECT_EQ(Area::getBookmarkNamedItem(entry, name::font_weight).getNameValue(), name::bold);
    EXPECT_EQ(Area::getBookmarkNamedItem(entry, name::font_style).getNameValue(), name::italic);
    const GyrEngine::ZuValue colour = Area::getBookmarkNamedItem(entry, name::color);
    ASSERT_TRUE(colour.isColor());
    // Compared with the live tree and not with a literal, so the test does not depend on how `red`
    // is represented.
    EXPECT_EQ(colour.getColorValue(),
              Area::getBookmarkNamedItem(tree->getAreaRoot()->getBookmarkTree(), name::color).getColorValue());
}

} // namespace

namespace GyrEngine::testing {
namespace {

// What the document left at its initial values is written too, so that the annotation read back is the same.
const Area* firstAnnotated(const Area* area)
{
    // Depth first, an area before its children. A null area is handed back as it is, so an empty
    // tree gives null like a tree without annotations.
    if (!area || area->getAnnotation())
        return area;
    for (const Area* child = area->getFirstChildArea(); child; child = child->getNextSiblingArea())
        if (const Area* found = firstAnnotated(child))
            return found;
    return nullptr;
}

TEST(AreaTreeRoundTrip, AnAnnotationComesBackWhole)
{
    ParsedFO formatted = formatWhole(
        document(R"(<fo:block kzn:annotation-type="text" kzn:annotation-contents="A note" kzn:annotation-open="true">)"
                 "x</fo:block>"));
    const Area* live = firstAnnotated(formatted.formatter->getAreaTree()->getAreaRoot());
    ASSERT_NE(live, nullptr);
    LoadedTree loaded = loadTree(savedText(*formatted.formatter->getAreaTree()));
    const Area* back = firstAnnotated(loaded.root());
    ASSERT_NE(back, nullptr);
    const QmAnnotation& was = *live->getAnnotation();
    const QmAnnotation& is = *back->getAnnotation();
    EXPECT_EQ(is.getAnnotationType(), UnicodeString(u"text"));
    EXPECT_EQ(is.getAnnotationContents(), UnicodeString(u"A note"));
    EXPECT_TRUE(is.getAnnotationOpen());
    // The values the document did not give.
    EXPECT_EQ(is.getAnnotationTextAlign(), was.getAnnotationTextAlign());
    EXPECT_EQ(is.getAnnotationFontStyle(), was.getAnnotationFontStyle());
    EXPECT_EQ(is.getAnnotationFontWeight(), was.getAnnotationFontWeight());
    EXPECT_EQ(is.getAnnotationFontFamily(), was.getAnnotationFontFamily());
    EXPECT_FLOAT_EQ(is.getAnnotationFontSize(), was.getAnnotationFontSize());
    // Two sizes of zero would pass the comparison above, so the live one must be a real size.
    EXPECT_GT(float(was.getAnnotationFontSize()), 0.0f);
    EXPECT_EQ(is.getAnnotationColor().getColorWord(), was.getAnnotationColor().getColorWord());
}

// A graphic area's image travels in the file as its data text, so that neither an in-stream object nor a data
// URI (which the area does not keep as its source) is lost.
TEST(AreaTreeRoundTrip, AGraphicCarriesItsImageAsItsDataText)
{
    const std::string png =
        "data:image/png;base64,"
        "iVBORw0KGgoAAAANSUhEUgAAAAIAAAABCAIAAAB7QOjdAAAADUlEQVR4nGP4zwAE/wEHAAH/4iOeWQAAAABJRU5ErkJggg==";
    // One image comes from an SVG element inside the document and the other from a data URI, the
    // two kinds that have no outside file to be fetched from again.
    ParsedFO formatted = formatWhole(document(
        R"(<fo:block><fo:instream-foreign-object><svg xmlns="http://www.w3.org/2000/svg" width="40pt" height="20pt">)"
        R"(<rect width="40" height="20" fill="orange"/></svg></fo:instream-foreign-object>)"
        R"(<fo:external-graphic src=")" +
        png + R"(" content-width="30pt"/></fo:block>)"));
    const std::string text = savedText(*formatted.formatter->getAreaTree());
    std::size_t carried = 0;
    // Counts the attributes that begin with a data URI. Starting again one character after each
    // hit finds the next one and ends the loop at `npos`.
    for (std::size_t at = text.find("resolved-image=\"data:"); at != std::string::npos;
         at = text.find("resolved-image=\"data:", at + 1))
        ++carried;
    EXPECT_EQ(carried, 2u) << text;

    LoadedTree loaded = loadTree(text);
    std::vector<const GraphicArea*> graphics;
    // The stack visits areas out of document order, which does no harm here, as the graphics are
    // only counted and checked one by one.
    std::vector<const Area*> pending{loaded.root()};
    while (!pending.empty()) {
        const Area* area = pending.back();
        pending.pop_back();
        if (const auto* graphic = zu_cast<const GraphicArea>(area))
            graphics.push_back(graphic);
        for (const Area* child = area->getFirstChildArea(); child; child = child->getNextSiblingArea())
            pending.push_back(child);
    }
    ASSERT_EQ(graphics.size(), 2u);
    for (const GraphicArea* graphic : graphics) {
        // Having an image is not enough: the data must also have been decoded into one that is not
        // marked as broken.
        EXPECT_NE(graphic->getImage(), nullptr);
        EXPECT_TRUE(graphic->hasNonBrokenGraphicImage());
    }
    EXPECT_EQ(describeTree(loaded.root()), describeTree(formatted.formatter->getAreaTree()->getAreaRoot()));
}

} // namespace
} // namespace GyrEngine::testing
