// The bookmark tree of the area root: entries appended by level, their escapes and text form, the rebuild of a
// loaded tree, and the outline-item questions of an area.
#include "AreaFixtures.h"
#include "areas/BookmarkEntries.h"
#include "common/ZuColor.h"
#include "common/ZuNamedValueMap.h"
#include "properties/FPNames.h"
#include "settings/PDFSettings.h"
#include "settings/QmSettings.h"

#include <gtest/gtest.h>
#include <vector>

using namespace GyrEngine;
using namespace GyrEngine::testing;
namespace name = ZuCommonNS::name;

namespace {

// Builds bookmark trees through setBookmarkTree and checks their nesting, stored items, escapes
// and way back from text, then the outline-item getters, document information and base URIs.
// Entries are linked values: next holds the following sibling and child the first nested entry, so
// the first entry stands for the whole outline. The helpers fill in arguments a test does not vary
// and turn entries back into plain strings for comparison. Bookmarks and document information are
// asked for on a block as well as on the root, which holds them.
void add(Area* area, int level, const UnicodeString& title, const UnicodeString& internal = {},
         const UnicodeString& external = {}, ZuName action = name::auto_, int weight = 400, ZuName style = {})
{
    area->setBookmarkTree(level, title, internal, external, action, name::show, style, weight, ZuColor(0xFF000000u));
}

std::string title(const ZuValue& entry)
{
    // getBookmarkNamedItem undoes the escapes, while getNamedItem returns the stored form: a
    // stored "a\;b" comes back here as "a;b".
    return utf8(Area::getBookmarkNamedItem(entry, name::title).toString());
}

// The titles of the tree, each indented by its level.
std::vector<std::string> outline(const ZuValue& first)
{
    std::vector<std::string> lines;
    // An explicit stack replaces recursion, so the depth of an outline does not use up the call
    // stack.
    std::vector<std::pair<ZuValue, int>> pending{{first, 0}};
    while (!pending.empty()) {
        // The pair is copied out, because pop_back destroys the element that back() refers to.
        auto [entry, depth] = pending.back();
        pending.pop_back();
        // A missing next or child is pushed like a real one and ends here, so the pushes below
        // need no check.
        if (!entry.isCompound())
            continue;
        lines.push_back(std::string(depth, ' ') + title(entry));
        // The sibling is pushed before the child, so the child is popped first and the lines come
        // out in document order. For A with child A.1 and next B, the stack holds B, A.1 and
        // yields A, A.1, B.
        pending.emplace_back(entry.getNamedItem(name::next), depth);
        pending.emplace_back(entry.getNamedItem(name::child), depth + 1);
    }
    return lines;
}

// Of the eight entries added, five survive. An entry needs an open parent exactly one level up;
// one without it is left out, not moved to another level.
TEST(Bookmarks, EntriesNestByLevelAndOrphansAreDropped)
{
    AreaFixture f;
    Area* block = f.add(name::Block, f.page(1));
    add(block, 2, u"orphan"); // no top-level entry yet
    add(block, 1, u"A");
    add(block, 2, u"A.1");
    add(block, 3, u"A.1.a");
    // Returning from level 3 to level 2 makes this the sibling of A.1 under A, not a child of
    // A.1.a.
    add(block, 2, u"A.2");
    add(block, 1, u"B");
    add(block, 3, u"B.?.x"); // B has no child
    add(block, 0, u"zero");
    EXPECT_EQ(outline(f.root->getBookmarkTree()), (std::vector<std::string>{"A", " A.1", "  A.1.a", " A.2", "B"}));
    // Asked of any area, the tree is the root's.
    EXPECT_EQ(title(block->getBookmarkTree()), "A");
}

TEST(Bookmarks, DestinationsActionsAndStyleAreStoredAsTheEntryTableSays)
{
    AreaFixture f;
    // With both destinations given, the internal one wins: neither the external destination nor
    // the uri action is stored.
    add(f.root.get(), 1, u"both", u"sec1", u"http://x.org/", name::uri);
    // Weights 600 here and 599 in the next entry straddle the limit for bold: 600 is stored as the
    // name bold, 599 leaves no font_weight item.
    add(f.root.get(), 1, u"uri", {}, u"http://x.org/a", name::uri, 600, name::italic);
    add(f.root.get(), 1, u"goto", {}, u"http://x.org/b", name::goto_, 599);
    const ZuValue both = f.root->getBookmarkTree();
    EXPECT_EQ(utf8(both.getNamedItem(name::internal_destination).toString()), "sec1");
    EXPECT_FALSE(both.hasNamedItem(name::external_destination));
    EXPECT_FALSE(both.hasNamedItem(name::action_type));
    const ZuValue& uri = both.getNamedItem(name::next);
    EXPECT_EQ(utf8(uri.getNamedItem(name::external_destination).toString()), "http://x.org/a");
    EXPECT_EQ(uri.getNamedItem(name::action_type).getNameValue(), name::uri);
    EXPECT_EQ(uri.getNamedItem(name::font_weight).getNameValue(), name::bold);
    EXPECT_EQ(uri.getNamedItem(name::font_style).getNameValue(), name::italic);
    const ZuValue& goTo = uri.getNamedItem(name::next);
    // The goto action leaves no action_type item, although this entry has an external destination
    // just like the uri one.
    EXPECT_FALSE(goTo.hasNamedItem(name::action_type));
    EXPECT_FALSE(goTo.hasNamedItem(name::font_weight));
    EXPECT_TRUE(goTo.hasNamedItem(name::starting_state));
    EXPECT_TRUE(goTo.getNamedItem(name::color).isColor());
}

TEST(Bookmarks, ATitleWithSeparatorsSurvivesTheTextFormAndTheRebuild)
{
    AreaFixture f;
    // The title holds every character the stored form escapes, namely ; { } and the backslash,
    // plus a colon, which stays bare.
    const UnicodeString odd(u"a;b{c}d\\e: f");
    add(f.root.get(), 1, odd, u"x");
    add(f.root.get(), 2, u"child", {}, {}, name::auto_, 700);
    add(f.root.get(), 1, u"second");
    const ZuValue tree = f.root->getBookmarkTree();
    EXPECT_EQ(utf8(tree.getNamedItem(name::title).toString()), "a\\;b\\{c\\}d\\\\e: f");

    // What the area-tree file holds: the first entry's items, the nested entries as their text.
    ZuValue loaded;
    // Flattens the first entry item by item to strings, so the rebuild gets no typed values and
    // has to recover nested entries, names and colours from text.
    for (const auto& [item, value] : *tree.getNamedValueMap())
        loaded.setNamedItem(item, ZuValue(value.isColor()      ? value.toValueText()
                                          : value.isCompound() ? bookmarkEntryText(value)
                                                               : value.toString()));
    // A second fixture starts with an empty tree, so what is read below can only come from the
    // loaded value.
    AreaFixture g;
    g.root->setBookmarkTree(1, loaded);
    const ZuValue rebuilt = g.root->getBookmarkTree();
    // The odd title comes back exactly as it was passed in, which shows the escapes were neither
    // lost nor applied twice.
    EXPECT_EQ(outline(rebuilt), (std::vector<std::string>{"a;b{c}d\\e: f", " child", "second"}));
    EXPECT_EQ(utf8(Area::getBookmarkNamedItem(rebuilt, name::internal_destination).toString()), "x");
    // The weight 700 went out as text and is a name again, and the colour below is a colour again,
    // not a string.
    EXPECT_EQ(rebuilt.getNamedItem(name::child).getNamedItem(name::font_weight).getNameValue(), name::bold);
    EXPECT_TRUE(rebuilt.getNamedItem(name::child).getNamedItem(name::color).isColor());
}

TEST(Bookmarks, ParseBookmarkKeepsNestedEntriesAsText)
{
    // Three things are tried at once: an escaped semicolon does not end the title, a semicolon
    // inside nested braces does not end the child, and an item after the closing brace is still
    // read.
    const ZuValue entry = parseBookmark(u"{title: A\\;B; child: {title: C; next: {title: D}}; next: {title: E}} x: y");
    EXPECT_EQ(utf8(entry.getNamedItem(name::title).toString()), "A\\;B");
    EXPECT_EQ(utf8(entry.getNamedItem(name::child).toString()), "{title: C; next: {title: D}}");
    EXPECT_EQ(utf8(entry.getNamedItem(name::next).toString()), "{title: E}");
    EXPECT_EQ(utf8(entry.getNamedItem(ZuName(u"x")).toString()), "y");
    // Text without a colon has no item to give, so the result is null and not an empty entry.
    EXPECT_TRUE(parseBookmark(u"no colon at all").isNull());
}

// An entry ends at its brace also where no item precedes it: an empty nested entry, or a last item with a ";".
TEST(Bookmarks, TheEntryReaderClosesEmptyEntriesAndEntriesEndingInASeparator)
{
    // The child and next fields are the titles expected in those entries; an empty child title
    // means that no child entry may exist.
    struct Case
    {
        const char16_t* text;
        const char* child;
        const char* next;
    };
    for (const Case& c : {Case{u"{title: a; child: {}; next: {title: b}}", "", "b"},
                          Case{u"{title: a; child: { }; next: {title: b; }}", "", "b"},
                          Case{u"{title: a; child: {title: c; }; next: {title: b;}; }", "c", "b"},
                          Case{u"{title: a; next: {title: b; child: {}}}", "", "b"}}) {
        const ZuValue entry = parseBookmarkEntries(c.text);
        EXPECT_EQ(utf8(entry.getNamedItem(name::title).toString()), "a") << utf8(UnicodeString(c.text));
        EXPECT_EQ(entry.getNamedItem(name::child).isCompound(), *c.child != 0) << utf8(UnicodeString(c.text));
        // Where the child is missing, the chained lookup still yields an empty string, so one
        // comparison serves both kinds of case.
        EXPECT_EQ(utf8(entry.getNamedItem(name::child).getNamedItem(name::title).toString()), c.child);
        const ZuValue& next = entry.getNamedItem(name::next);
        EXPECT_EQ(utf8(next.getNamedItem(name::title).toString()), c.next) << utf8(UnicodeString(c.text));
        ASSERT_TRUE(next.isCompound());
        // Only the title may be left in next: neither a trailing semicolon nor an empty child adds
        // an item.
        EXPECT_EQ(next.getNamedValueMap()->size(), 1u) << utf8(UnicodeString(c.text));
    }
}

// A long outline and one nested as deep as it is long are written and read back whole: neither the writer nor the
// reader may recurse once per level. What they cost as they grow is measured by the references benchmark.
TEST(Bookmarks, ALongAndADeepOutlineRoundTrip)
{
    for (bool deep : {false, true}) {
        AreaFixture f;
        // The deep run uses levels 1 to 20000, each entry the child of the one before; the long
        // run puts all entries at level 1 as siblings.
        for (int i = 0; i < 20000; ++i)
            add(f.root.get(), deep ? i + 1 : 1, u"entry");
        const UnicodeString text = bookmarkEntryText(f.root->getBookmarkTree());
        AreaFixture g;
        g.root->setBookmarkTree(1, parseBookmarkEntries(text));
        EXPECT_EQ(bookmarkEntryText(g.root->getBookmarkTree()), text) << (deep ? "deep" : "long");
    }
}

TEST(OutlineItems, GettersReadTheTraitsOfTheArea)
{
    AreaFixture f;
    Area* block = f.add(name::Block, f.page(1));
    // Without an outline_level trait an area has no outline item, and the getter returns null.
    EXPECT_EQ(block->getOutlineItem(), nullptr);
    block->setTrait(fp::outline_level, ZuValue(2));
    // The same item is used to the end of the test while traits change under it, so its getters
    // must read the area on each call and keep no copy.
    QmOutlineItem* item = block->getOutlineItem();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->getLevel(), 2);
    // No outline_expand trait is set yet: an item counts as expanded unless told otherwise.
    EXPECT_TRUE(item->getExpand());
    for (ZuName closed : {ZuName(name::false_), ZuName(name::no)}) {
        block->setTrait(fp::outline_expand, ZuValue(closed));
        EXPECT_FALSE(item->getExpand());
    }
    block->setTrait(fp::new_window, ZuValue(ZuName(name::false_)));
    // show_destination decides over new_window: new gives true although new_window says false.
    block->setTrait(fp::show_destination, ZuValue(ZuName(name::new_)));
    EXPECT_EQ(item->getNewWindow(), name::true_);
    block->setTrait(fp::show_destination, ZuValue(ZuName(name::replace)));
    EXPECT_EQ(item->getNewWindow(), name::false_);

    // U+E0100 is an ideographic variation selector and U+FE00 a standard one. The setting switched
    // on below removes only the former, so the title shrinks to A and U+FE00.
    block->setTrait(fp::outline_title, ZuValue(UnicodeString(u"\U000E0100A\uFE00")));
    EXPECT_EQ(item->getTitle(), UnicodeString(u"\U000E0100A\uFE00"));
    f.formatter->getEffectiveSettings()->getGroup<PDFSettings>()->members().removeIVSFromBookmark = true;
    EXPECT_EQ(item->getTitle(), UnicodeString(u"A\uFE00"));
}

TEST(OutlineItems, PageTitleAndDestinationType)
{
    AreaFixture f;
    PageViewportArea* page = f.page(1);
    page->setAttributeNS({}, name::title, ZuValue(u"Chapter"));
    Area* block = f.add(name::Block, page);
    EXPECT_EQ(utf8(block->getPageTitle()), "Chapter");
    // The root lies on no page, so its page title is empty.
    EXPECT_EQ(utf8(f.root->getPageTitle()), "");
    block->setTrait(fp::destination_type, ZuValue(ZuName(name::fith)));
    EXPECT_EQ(utf8(block->getDestinationType()), "fith");
}

// --- Document information.

TEST(DocumentInfo, TitleIsKeptAsTheDocumentTitleAndEmptyValuesRemove)
{
    AreaFixture f;
    Area* block = f.add(name::Block, f.page(1));
    f.root->setDocumentInfo(name::title, ZuValue(u"Manual"));
    f.root->setDocumentInfo(name::author, ZuValue(u"Ann"));
    // The number 0 is a value, not an empty one: it is kept and reads back as "0".
    f.root->setDocumentInfo(name::subject, ZuValue(0));
    EXPECT_EQ(utf8(block->getDocumentInfo(name::title).toString()), "Manual");
    EXPECT_EQ(utf8(block->getDocumentInfo(name::document_title).toString()), "Manual");
    EXPECT_EQ(utf8(f.root->getDocumentInfo(name::subject).toString()), "0");

    f.root->setDocumentInfo(name::author, ZuValue(u""));
    f.root->setDocumentInfo(name::keywords, ZuValue()); // absent: nothing changes
    std::vector<ZuName> left;
    for (const auto& [item, value] : *f.root->getTrait(fp::document_info).getNamedValueMap())
        left.push_back(item);
    // The title is kept only under document_title, though both names read it. The vector compares
    // in map order, so document_title has to come before subject.
    EXPECT_EQ(left, (std::vector<ZuName>{name::document_title, name::subject}));
    EXPECT_TRUE(block->getDocumentInfo(name::author).isNull());
}

TEST(DocumentInfo, CustomPropertiesAndOutputVolumesLiveOnTheRoot)
{
    AreaFixture f;
    Area* block = f.add(name::Block, f.page(1));
    EXPECT_TRUE(block->getCustomProperties().isNull());
    f.root->setCustomProperty(ZuName(u"Department"), ZuValue(u"Docs"));
    EXPECT_EQ(utf8(block->getCustomProperties().getNamedItem(ZuName(u"Department")).toString()), "Docs");

    // An empty name asks for the whole set, which is null until something is stored.
    EXPECT_TRUE(block->getOutputVolumeInfo(ZuName()).isNull());
    // Set through the block but read from the root; the block itself gets no attribute.
    block->setOutputVolumeInfo(name::output_volume_first_number, ZuValue(3));
    block->setOutputVolumeInfo(name::format, ZuValue());
    EXPECT_EQ(f.root->getOutputVolumeInfo(name::output_volume_first_number).getIntegerValue(), 3);
    const ZuValue all = block->getOutputVolumeInfo(ZuName());
    EXPECT_TRUE(all.hasNamedItem(name::format)); // an empty value is an item here
    EXPECT_FALSE(block->hasAttributeNS({}, name::output_volume_info));
}

TEST(DocumentInfo, BaseUriOfAreasWithoutObjects)
{
    AreaFixture f;
    f.tree->setBaseUri(u"file:///docs/");
    Area* block = f.add(name::Block, f.page(1));
    EXPECT_EQ(utf8(block->getBaseUri()), "file:///docs/");
    EXPECT_FALSE(block->isBaseUriSpecified());
    EXPECT_FALSE(f.root->isBaseUriSpecified());
    // inner has no base URI of its own and takes this one from its parent, ahead of that of the
    // tree.
    block->setTrait(fp::base_uri, ZuValue(u"file:///other/"));
    Area* inner = f.add(name::Block, block);
    EXPECT_EQ(utf8(inner->getBaseUri()), "file:///other/");
    EXPECT_TRUE(inner->isBaseUriSpecified());
    // With the same URI on the root, inner no longer counts as having one specified, although its
    // value has not changed.
    f.root->setTrait(fp::base_uri, ZuValue(u"file:///other/"));
    EXPECT_FALSE(inner->isBaseUriSpecified());
    EXPECT_TRUE(f.root->isBaseUriSpecified());
}

} // namespace
