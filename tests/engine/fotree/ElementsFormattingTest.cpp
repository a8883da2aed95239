// What the first element classes do when the main loop enters and leaves them, as far as no page is needed:
// region names, page-master conditions, the root's report, long texts, fo:character and the saves of flows.
#include "FOFixtures.h"
#include "common/ZuNames.h"
#include "engine/FContext.h"
#include "fotree/elements/AllFOs.h"
#include "properties/FPNames.h"

#include <gtest/gtest.h>
#include <string>

using namespace GyrEngine;
using namespace GyrEngine::testing;
namespace name = ZuCommonNS::name;

namespace {

// Builds the smallest document with a place for masters and a place for flow content. Either part
// may be empty: the tests on masters leave the flow empty and the tests on text leave the master
// set empty. Both strings are inserted as markup.
std::string document(const std::string& masters, const std::string& flow = "")
{
    return std::string("<fo:root") + foNamespaces + "><fo:layout-master-set>" + masters +
           "</fo:layout-master-set><fo:page-sequence><fo:flow>" + flow + "</fo:flow></fo:page-sequence></fo:root>";
}

// Enters every object of the subtree in document order, as the main loop would.
void enterAll(FObject* object)
{
    // The parent is entered before its children and the children from first to last. Reports on
    // duplicates depend on this order, since the region entered first is the one that keeps its
    // name.
    object->startFormatting();
    // The next sibling is asked for only after the child's subtree has been entered, so an object
    // inserted behind the child in the meantime would be entered too. Nothing is left again:
    // endFormatting is not called here.
    for (FObject* child = object->getFirstChildFO(); child; child = child->getNextSiblingFO())
        enterAll(child);
}

// Takes the errors reported since the last call, as numbers. Tests first discard the errors of
// parsing with takeErrors, so that what this returns stems from the formatting step alone.
std::vector<std::uint32_t> codes(ParsedFO& parsed)
{
    std::vector<std::uint32_t> seen;
    for (const ZuError& error : parsed.takeErrors())
        seen.push_back(error.getCode());
    return seen;
}

// Two regions of the same page master have the same name.
constexpr std::uint32_t s_duplicateRegionName = 10789;
// Regions of different kinds have the same name, even when they stand in different page masters.
constexpr std::uint32_t s_regionsShareName = 10790;
// Expected from a root that reaches its end without a layout master set.
constexpr std::uint32_t s_notGiven = 10241;

} // namespace

TEST(ElementsFormatting, RegionNamesAreOnePerMasterAndOneKindPerName)
{
    // Neither body has a region-name, so both fall back to xsl-region-body and clash. The content
    // rules allow several bodies in a master, which is why the clash shows up only when the
    // regions are entered.
    ParsedFO twoBodies = parseFO(document(R"(<fo:simple-page-master master-name="a">)"
                                          "<fo:region-body/><fo:region-body/></fo:simple-page-master>"));
    twoBodies.takeErrors();
    enterAll(findFO(twoBodies, name::layout_master_set));
    // One report for the pair, not one for each region.
    EXPECT_EQ(codes(twoBodies), std::vector<std::uint32_t>{s_duplicateRegionName});
    auto* master = zu_cast<PageMasterFO>(findFO(twoBodies, name::simple_page_master));
    ASSERT_NE(master, nullptr);
    // The region entered first keeps the name; the duplicate does not take its place.
    EXPECT_EQ(master->getRegisteredRegion(ZuName(u"xsl-region-body")), master->getFirstChildFO());

    // Each master is fine by itself: the name header belongs to a region before in one and to a
    // region after in the other. The two bodies share their default name without a report, because
    // they are of the same kind.
    ParsedFO kinds = parseFO(document(R"(<fo:simple-page-master master-name="a">)"
                                      R"(<fo:region-body/><fo:region-before region-name="header"/>)"
                                      R"(</fo:simple-page-master><fo:simple-page-master master-name="b">)"
                                      R"(<fo:region-body/><fo:region-after region-name="header"/>)"
                                      "</fo:simple-page-master>"));
    kinds.takeErrors();
    // The whole master set has to be entered, since the conflict exists only between its two
    // masters.
    enterAll(findFO(kinds, name::layout_master_set));
    EXPECT_EQ(codes(kinds), std::vector<std::uint32_t>{s_regionsShareName});
}

TEST(ElementsFormatting, AlternativesRecordTheConditionsTheirReferencesState)
{
    // The first alternatives state only a page position, in two references. The second have a
    // single reference that states all three conditions, among them a page position of any.
    ParsedFO parsed =
        parseFO(document(R"(<fo:simple-page-master master-name="p"><fo:region-body/></fo:simple-page-master>)"
                         R"(<fo:page-sequence-master master-name="s"><fo:repeatable-page-master-alternatives>)"
                         R"(<fo:conditional-page-master-reference master-reference="p" page-position="first"/>)"
                         R"(<fo:conditional-page-master-reference master-reference="p" page-position="rest"/>)"
                         R"(</fo:repeatable-page-master-alternatives><fo:repeatable-page-master-alternatives>)"
                         R"(<fo:conditional-page-master-reference master-reference="p" odd-or-even="odd")"
                         R"( blank-or-not-blank="blank" page-position="any"/>)"
                         R"(</fo:repeatable-page-master-alternatives></fo:page-sequence-master>)"));
    // The kinds are recorded as the references are entered, so this must come before they are
    // read.
    enterAll(findFO(parsed, name::layout_master_set));
    auto* first =
        zu_cast<FORepeatablePageMasterAlternatives>(findFO(parsed, name::repeatable_page_master_alternatives));
    ASSERT_NE(first, nullptr);
    // Two references with the same sort of condition add up to one flag, since flags are combined
    // and not counted.
    EXPECT_EQ(first->getConditionKinds(), FORepeatablePageMasterAlternatives::s_pagePosition);
    auto* second = zu_cast<FORepeatablePageMasterAlternatives>(first->getNextSiblingFO());
    ASSERT_NE(second, nullptr);
    // Three separate flags give 1 + 2 + 4 = 7. So page-position="any" counts as stated although it
    // excludes no page.
    EXPECT_EQ(second->getConditionKinds(), 7);
}

TEST(ElementsFormatting, ARootWithoutLayoutMasterSetSaysSoAtItsEnd)
{
    ParsedFO parsed = parseFO(std::string("<fo:root") + foNamespaces + "><fo:page-sequence/></fo:root>");
    parsed.takeErrors();
    // The root is ended without having been started, because the check for the master set belongs
    // to the end.
    parsed.root()->endFormatting();
    EXPECT_EQ(codes(parsed), std::vector<std::uint32_t>{s_notGiven});

    // An empty layout master set is enough here: the root asks whether there is one, not what it
    // holds.
    ParsedFO complete = parseFO(document(""));
    complete.takeErrors();
    complete.root()->endFormatting();
    EXPECT_TRUE(codes(complete).empty());
}

TEST(ElementsFormatting, ALongTextIsSplitAfterItsBestBreakInTheWindow)
{
    struct Case
    {
        std::u16string text;
        // The lengths of a row add up to the length of its text, as a split neither drops nor
        // repeats a character.
        std::vector<std::int32_t> lengths; // of the nodes it becomes
    };
    const std::u16string x1000(1000, u'x');
    const std::u16string x500(500, u'x');
    const std::u16string x299(299, u'x');
    // Positions count from 0. In the third row the line feed is at 1500 and the space at 1800;
    // splitting after the line feed gives 1501 and leaves 3000 - 1501 = 1499. In the fourth the
    // full stop is at 1000 and two spaces follow, so the first piece ends after 1003. The second
    // row shows that length alone does not force a split: 2001 letters without a break stay whole.
    const Case cases[] = {
        {std::u16string(2000, u'x'), {2000}},
        {std::u16string(2001, u'x'), {2001}},
        // A line feed beats a later space.
        {x1000 + x500 + u"\n" + x299 + u" " + std::u16string(1199, u'x'), {1501, 1499}},
        // The white space after the split character goes with the first piece.
        {x1000 + u".  " + std::u16string(1500, u'x'), {1003, 1500}},
        // Nothing after the split character but white space: no split.
        {std::u16string(1999, u'x') + u"," + std::u16string(10, u' '), {2010}},
    };
    for (const Case& c : cases) {
        // White space kept as written, so that the pieces are what the split made.
        ParsedFO parsed =
            parseFO(document("", R"(<fo:block white-space-treatment="preserve")"
                                 R"( white-space-collapse="false" linefeed-treatment="preserve">t</fo:block>)"
                                 "<fo:block/>"));
        FObject* block = firstInFlow(parsed);
        // The white-space settings stand on the block, so the block is refined before its text is
        // prepared.
        block->refine();
        auto* text = zu_cast<TextFO>(block->getFirstChildFO());
        ASSERT_NE(text, nullptr);
        // The letter t in the markup only served to get a text node; its content is replaced here.
        // UnicodeString takes a signed 32-bit length, hence the cast.
        text->setText(UnicodeString(c.text.data(), std::int32_t(c.text.size())));
        // This is the step that splits: further pieces become siblings of the text node within the
        // block.
        text->beforeFormatting();
        std::vector<std::int32_t> lengths;
        // Reads the pieces back in document order. The block had a single text child, so every
        // child met here is a piece of it.
        for (FObject* node = block->getFirstChildFO(); node; node = node->getNextSiblingFO())
            lengths.push_back(zu_cast<TextFO>(node)->getText().length());
        EXPECT_EQ(lengths, c.lengths) << c.text.size();
    }
}

TEST(ElementsFormatting, ACopiedTextHasItsTextOnly)
{
    ParsedFO parsed = parseFO(document("", R"(<fo:block font-size="20pt">abc</fo:block>)"));
    auto* text = zu_cast<TextFO>(firstInFlow(parsed)->getFirstChildFO());
    ASSERT_NE(text, nullptr);
    // Marks the original as done, so that the copy's answer below shows a state that was not
    // carried over. A copy that claimed to be done would never be treated itself.
    text->bidiDone(1);
    ZuPtr<ZuNode> copy = text->cloneNode(true);
    auto* copied = zu_cast<TextFO>(copy.get());
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->getText(), UnicodeString(u"abc"));
    EXPECT_FALSE(copied->isBidiDone());
    // A clone starts outside any tree; whoever holds the pointer has to insert it.
    EXPECT_EQ(copied->getParentNode(), nullptr);
}

TEST(ElementsFormatting, ACharacterIsItsCharacterProperty)
{
    ParsedFO parsed = parseFO(document("", R"(<fo:block><fo:character character="A"/><fo:character/></fo:block>)"));
    FObject* block = firstInFlow(parsed);
    FObject* character = block->getFirstChildFO();
    ASSERT_NE(zu_cast<FOCharacter>(character), nullptr);
    // The text is there before the property is refined, and refining must not change it.
    EXPECT_EQ(character->getText(), UnicodeString(u"A"));
    character->refine();
    EXPECT_EQ(character->getText(), UnicodeString(u"A"));
    // Without a character there is nothing to lay out.
    EXPECT_TRUE(character->getNextSiblingFO()->getText().isEmpty());
}

// Discarding has to differ from restoring: it drops the saved state and leaves the live context as
// it has become.
TEST(ElementsFormatting, AFlowForgetsItsSaveWithoutRestoringIt)
{
    ParsedFO parsed = parseFO(document(""));
    auto* flow = zu_cast<FlowFO>(findFO(parsed, name::flow));
    ASSERT_NE(flow, nullptr);
    EXPECT_FALSE(flow->isMainFlow());
    ZuPtr<FContext> live = ZuCommonNS::makeZu<FContext>();
    live->m_pageNumber = 7;
    // The flow takes ownership of the save. The save was made from a raw pointer to the live
    // context, which is destroyed before the parsed document is, so it is dropped below while the
    // context still exists.
    flow->setSavedContext(std::make_unique<FContextSave>(live.get(), false));
    // Makes the two states differ: 7 was current when the save was made, 8 is current now. A
    // discard that restored would bring back the 7.
    live->m_pageNumber = 8;
    flow->discardSavedContext();
    EXPECT_EQ(flow->getSavedContext(), nullptr);
    EXPECT_EQ(live->m_pageNumber, 8);
}
