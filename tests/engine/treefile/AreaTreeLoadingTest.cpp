// Reading area-tree files: the checks of what was read (no area root, another version), and files that are
// damaged or written to do harm, which must give an error or a tree, never a crash.
#include "TreeFileFixture.h"
#include "common/ZuNames.h"
#include "engine/Errors.h"
#include "properties/FPNames.h"

#include <gtest/gtest.h>
#include <string>

namespace GyrEngine::testing {
namespace {

// The start tag is left open after the namespace so that each test can add its own root
// attributes. `withRoot` closes it.
const std::string s_start = R"(<?xml version="1.0"?><AreaRoot xmlns="urn:gyr:area-tree" )";

// The attributes go in as raw text, so an empty string gives a root without a version.
std::string withRoot(const std::string& rootAttributes, const std::string& content)
{
    return s_start + rootAttributes + ">" + content + "</AreaRoot>";
}

// Errors carry their code as a plain number, so the enumerator is converted for the comparison.
std::uint32_t code(QmEngineErrorCode c)
{
    return static_cast<std::uint32_t>(c);
}

TEST(AreaTreeLoading, TheVersionMustReadAs700)
{
    // The version is compared as a number, not as text: `700.0` and `700` are both accepted. A
    // length such as `700pt`, a word, another number and a missing attribute are refused alike.
    const struct
    {
        const char* attribute;
        bool accepted;
    } cases[] = {
        {R"(version="700.0")", true},
        {R"(version="700")", true},
        {R"(version="700pt")", false},
        {R"(version="701")", false},
        {"", false},
        {R"(version="seven")", false},
    };
    for (const auto& c : cases) {
        LoadedTree loaded = loadTree(withRoot(c.attribute, "<PageViewport is-first=\"true\" is-last=\"true\"/>"));
        // A wrong version is reported in the list of errors and does not throw. A file without an
        // area root, in the next test, does throw.
        std::vector<ZuError> errors = loaded.takeErrors();
        if (c.accepted) {
            EXPECT_TRUE(errors.empty()) << c.attribute;
        } else {
            // The number of errors must be asserted before `errors[0]` is read, since the list may
            // be empty when the check fails.
            ASSERT_EQ(errors.size(), 1u) << c.attribute;
            EXPECT_EQ(errors[0].getCode(), code(QmEngineErrorCode::UnsupportedAreaTreeVersion));
            EXPECT_TRUE(errors[0].getMessage().startsWith(u"Unsupported AreaTree version '"));
            // The message closes with the address of the file that was loaded, on a line of its
            // own.
            EXPECT_TRUE(errors[0].getMessage().endsWith(u"':\nfile:///saved.xml")) << c.attribute;
        }
        // Either way the tree is there as read.
        ASSERT_NE(loaded.root(), nullptr);
        EXPECT_NE(loaded.root()->getFirstChildArea(), nullptr) << c.attribute;
    }
}

TEST(AreaTreeLoading, ADocumentWithoutAnAreaRootIsRefused)
{
    // The local name alone is not enough. The first text has an `AreaRoot` outside any namespace,
    // and the second has one below a root of another namespace.
    for (const char* text : {R"(<?xml version="1.0"?><AreaRoot version="700"/>)",
                             R"(<?xml version="1.0"?><root xmlns="urn:other"><AreaRoot/></root>)"}) {
        try {
            loadTree(text);
            // Reached only when loading did not throw. It records a failure without leaving the
            // loop, so the other text is still tried.
            ADD_FAILURE() << text;
        } catch (const ZuError& error) {
            EXPECT_EQ(error.getCode(), code(QmEngineErrorCode::NoAreaTree));
            EXPECT_TRUE(error.getMessage().startsWith(u"No AreaTree:\n"));
        }
    }
}

TEST(AreaTreeLoading, AnAreaWithoutPieceMarksIsAMiddlePiece)
{
    // The first block has neither mark, the second only `is-first`.
    LoadedTree loaded = loadTree(withRoot(R"(version="700")", R"(<PageViewport is-first="true" is-last="true">)"
                                                              R"(<Block/><Block is-first="true"/></PageViewport>)"));
    Area* first = loaded.root()->getFirstChildArea()->getFirstChildArea();
    // The flags are the reverse of the attributes: a missing `is-first` means that there is a
    // previous piece, and a missing `is-last` means that there is a next one. The second block
    // loses only `HasPrevious`.
    EXPECT_TRUE(first->hasFlag(AreaFlag::HasPrevious));
    EXPECT_TRUE(first->hasFlag(AreaFlag::HasNext));
    Area* second = first->getNextSiblingArea();
    EXPECT_FALSE(second->hasFlag(AreaFlag::HasPrevious));
    EXPECT_TRUE(second->hasFlag(AreaFlag::HasNext));
}

TEST(AreaTreeLoading, IdsOfAnAreaTreeAreSeparatedByWhiteSpace)
{
    // One attribute with two ids registers the same area twice, once under each.
    LoadedTree loaded = loadTree(withRoot(R"(version="700")", R"(<PageViewport><Block id="a b"/></PageViewport>)"));
    Area* block = loaded.root()->getFirstChildArea()->getFirstChildArea();
    EXPECT_EQ(loaded.formatter->getAreaFromID(ZuName(u"a")), block);
    EXPECT_EQ(loaded.formatter->getAreaFromID(ZuName(u"b")), block);
    EXPECT_TRUE(block->hasFlag(AreaFlag::HasIds));
}

// An area of many ids, each given twice: every id is registered, and the trait keeps each once, in order.
TEST(AreaTreeLoading, ManyIdsOfOneAreaAreKeptOnceInOrder)
{
    constexpr int count = 3000;
    std::string ids;
    std::string once;
    for (int i = 0; i < count; ++i) {
        // Each id is followed by its duplicate, with a space inside the pair and a tab after it:
        // `id0 id0`, tab, `id1 id1`, tab. Both separators and the trailing one are thus covered.
        ids += "id" + std::to_string(i) + " id" + std::to_string(i) + "\t";
        // The text expected back has single spaces and no duplicates: `id0 id1 id2` and so on.
        once += (i ? " id" : "id") + std::to_string(i);
    }
    LoadedTree loaded =
        loadTree(withRoot(R"(version="700")", "<PageViewport><Block id=\"" + ids + "\"/></PageViewport>"));
    Area* block = loaded.root()->getFirstChildArea()->getFirstChildArea();
    // 6000 ids were given, and the 3000 different ones are counted.
    EXPECT_EQ(block->getIDCount(), count);
    EXPECT_EQ(loaded.formatter->getAreaFromID(ZuName(UnicodeString(u"id2999"))), block);
    EXPECT_EQ(block->getAttributeValueNS({}, fp::id.toName()).toString(), UnicodeString::fromUTF8(once));
}

TEST(AreaTreeLoading, AComponentAttributeSetsOneItemOfItsCompound)
{
    // The part after the dot names an item within the compound. Two such attributes must end up in
    // one value, so the second may not replace what the first has set.
    LoadedTree loaded = loadTree(
        withRoot(R"(version="700")",
                 R"(<PageViewport><Block space-before.minimum="2pt" space-before.maximum="9pt"/></PageViewport>)"));
    const ZuValue space =
        loaded.root()->getFirstChildArea()->getFirstChildArea()->getAttributeValueNS({}, fp::space_before.toName());
    // The items below can only be read from a compound, so the test stops here if the value is
    // something else.
    ASSERT_TRUE(space.isCompound());
    EXPECT_FLOAT_EQ(space.getNamedItem(ZuName(u"minimum")).getLengthValue(), 2.0f);
    EXPECT_FLOAT_EQ(space.getNamedItem(ZuName(u"maximum")).getLengthValue(), 9.0f);
}

TEST(AreaTreeLoading, TextFlagsSetTheTextAreasBits)
{
    // The value 5 is 4 + 1, so two bits are set and the bit of value 2 between them is not. The
    // two set bits are `BreakSpace` and `ExplicitActualText`, and `HyphenatedEnd` is the clear
    // one.
    LoadedTree loaded = loadTree(
        withRoot(R"(version="700")",
                 R"(<PageViewport><Line><Text text="abc" text-flags="5" font-size="10pt"/></Line></PageViewport>)"));
    auto* text = zu_cast<TextArea>(loaded.root()->getFirstChildArea()->getFirstChildArea()->getFirstChildArea());
    // The area is checked before use because the cast may not find a text area at this place in
    // the tree.
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->hasTextFlag(TextFlag::BreakSpace));
    EXPECT_FALSE(text->hasTextFlag(TextFlag::HyphenatedEnd));
    EXPECT_TRUE(text->hasTextFlag(TextFlag::ExplicitActualText));
    EXPECT_EQ(text->getText(), UnicodeString(u"abc"));
}

TEST(AreaTreeLoading, AnAreaResolvesAgainstTheNearestBaseItOrAnAncestorCarries)
{
    // Three situations in one file: an outer block without a base that takes the page's, an inner
    // block with its own, and a second page with no base on itself or above.
    LoadedTree loaded = loadTree(withRoot(R"(version="700")", R"(<PageViewport base-uri="file:///docs/a.fo">)"
                                                              R"(<Block><Block base-uri="file:///img/"/></Block>)"
                                                              R"(</PageViewport><PageViewport/>)"));
    Area* page = loaded.root()->getFirstChildArea();
    Area* outer = page->getFirstChildArea();
    EXPECT_EQ(outer->getBaseUri(), UnicodeString(u"file:///docs/a.fo"));
    EXPECT_EQ(outer->getFirstChildArea()->getBaseUri(), UnicodeString(u"file:///img/"));
    // Without one anywhere: the file's own.
    EXPECT_EQ(page->getNextSiblingArea()->getBaseUri(), loaded.tree->getBaseUri());
}

// Damaged and hostile files: each loads (or is refused with an error) and every area of what loaded answers the
// questions a renderer asks without a crash.
TEST(AreaTreeLoading, DamagedFilesGiveAnErrorOrATreeNeverACrash)
{
    // Left open on purpose: each case adds its content and closes the page itself, or fails to.
    const std::string page = R"(<PageViewport is-first="true" is-last="true" width="300pt" height="200pt">)";
    // The values sit at or past the limits of number types. 1e39 is more than a float can hold
    // while 1e38 still fits, 2147483647 is the largest signed 32-bit integer, so adding a span to
    // it would overflow, and a glyph count of 70000 exceeds 16 bits for a text of two characters.
    // Other cases break the nesting of elements or braces.
    const std::string cases[] = {
        "",
        "<",
        "not xml at all",
        s_start + "version=\"700\"><PageViewport><Block>",             // cut off
        withRoot("version=\"700\"", page + "</Block></PageViewport>"), // mismatched tags
        withRoot("version=\"700\"", page + "<Block width=\"1e39pt\" height=\"-1e39pt\" top-position=\"nan\" "
                                           "left-position=\"inf\" bottom-position=\"1e38pt\"/></PageViewport>"),
        withRoot("version=\"700\"", page + "<BlockViewport reference-orientation=\"2147483647\" "
                                           "clip.left=\"x\" clip.top=\"{{{{\"/></PageViewport>"),
        withRoot("version=\"700\"", page +
                                        "<Line><Text text=\"ab\" font-size=\"1e30pt\" text-width=\"-5pt\">"
                                        "<Glyph glyph-count=\"70000\" glyph=\"9\" glyph-list=\"3\" is-last=\"true\"/>"
                                        "</Text></Line></PageViewport>"),
        withRoot("version=\"700\"",
                 page + "<Line><Text text=\"abc\" font-size=\"10pt\">"
                        "<Glyph glyph-count=\"1\" glyph=\"99999999\" glyph-list=\"-4\"/>"
                        "<Glyph glyph-count=\"2\" glyph=\"5\" glyph-list=\"65535 7\" "
                        "glyph-value-5=\"30000\" glyph-kind=\"16\" vertical-glyph=\"x\" is-last=\"true\"/>"
                        "</Text></Line></PageViewport>"),
        withRoot("version=\"700\"", page +
                                        "<Glyph is-last=\"true\" glyph-count=\"3\"/><Text/><Text text=\"\"/>"
                                        "<BidiOverride bidi-level=\"99999\" direction=\"sideways\"/></PageViewport>"),
        withRoot("version=\"700\" color-profile.=\"{\" color-profile._=\"{a:{b:{c:{d:{e:{f:{g:{h:{i:{j:{k:{l:{m:{n:"
                 "{o:{p:{q:{r:1}}}}}}}}}}}}}}}}}}\" custom-property.x=\"{;;:}\" bookmark-tree.=\"x\"",
                 page + "</PageViewport>"),
        withRoot("version=\"700\"", "<Text text=\"at the root\"/><Line/>" + page +
                                        "<PageViewport><PageViewport/></PageViewport></PageViewport>"),
        withRoot("version=\"700\"", page + "<Block border-before-width=\"1pt\" border-before-style=\"solid\" "
                                           "border-before-width.conditionality=\"retain\" padding-start=\"-1e9pt\" "
                                           "transform.a=\"(\" transform.e=\"1e300pt\" page-number=\"99999999999999\" "
                                           "writing-mode=\"tb-rl\" text-flags=\"FFFFFFFFFFFFFFFFFF\"/></PageViewport>"),
        withRoot("version=\"700\"", page + "<Table><TableRow><TableCell row-number=\"2147483647\" "
                                           "column-number=\"2147483647\" cell-column-span=\"2147483647\" "
                                           "cell-row-span=\"2000000000\" border-before-style=\"solid\" "
                                           "border-before-width=\"1pt\" border-before-overridden=\"1\"/>"
                                           "</TableRow><TableRow/></Table></PageViewport>"),
    };
    for (const std::string& text : cases) {
        try {
            // Loaded inside the `try`, since both outcomes are allowed: a tree, perhaps with
            // errors, or a thrown `ZuError`. An exception of another type is not caught here and
            // makes the test fail.
            LoadedTree loaded = loadTree(text);
            // The errors are taken and dropped, because a damaged file may well report some and
            // the test does not prescribe which.
            loaded.takeErrors();
            // What loaded is a tree whose every area answers.
            EXPECT_FALSE(describeTree(loaded.root()).empty()) << text;
        } catch (const ZuError& error) {
            // A refusal must carry a real code, as 0 would not tell the caller what went wrong.
            EXPECT_NE(error.getCode(), 0u) << text;
        }
    }
}

} // namespace
} // namespace GyrEngine::testing
