#include "FOFixtures.h"
#include "areas/Area.h"
#include "areas/AreaFlags.h"
#include "areas/AreaTree.h"
#include "common/ZuNames.h"
#include "engine/FContext.h"
#include "properties/FPNames.h"

#include <gtest/gtest.h>

using namespace GyrEngine;
using namespace GyrEngine::testing;
namespace name = ZuCommonNS::name;
using ZuCommonNS::ZuUnitType;

namespace {

ParsedFO parseBody(const std::string& rootAttributes, const std::string& content)
{
    return parseFO(std::string("<fo:root") + foNamespaces + rootAttributes + ">" + content + "</fo:root>");
}

// Blocks in the flow of a page sequence.
ParsedFO parseInFlow(const std::string& rootAttributes, const std::string& content)
{
    return parseBody(rootAttributes, inFlow(content));
}

float points(ZuValue value)
{
    return value.normalizeUnit().getLengthValue();
}

// What refinement does before an object is formatted: its values are evaluated into the computed-value cache.
void cacheExplicit(FObject* object, FPName property)
{
    object->setComputedProperty(property);
}

} // namespace

TEST(FObjectResolution, PercentagesResolveAgainstTheirReference)
{
    ParsedFO parsed = parseInFlow(R"( font-size="10pt")", R"(<fo:block font-size="150%" line-height="120%"/>)");
    FObject* block = firstInFlow(parsed);
    cacheExplicit(block, fp::font_size);
    EXPECT_FLOAT_EQ(points(block->getComputedProperty(fp::font_size)), 15.0f);
    // Stored back: a second read finds the length itself.
    EXPECT_TRUE(block->getComputedProperty(fp::font_size).isLength());

    block->setFlag(FOFlag::FontSizeSpecified);
    cacheExplicit(block, fp::line_height);
    EXPECT_FLOAT_EQ(points(block->getComputedProperty(fp::line_height)), 18.0f); // 120% of its own 15pt
}

TEST(FObjectResolution, LineHeightScalesWithWhoAsks)
{
    ParsedFO parsed = parseInFlow(R"( font-size="10pt")", R"(<fo:block line-height="1.5"/><fo:block/>)");
    FObject* scaled = firstInFlow(parsed);
    FObject* normal = scaled->getNextSiblingFO();
    EXPECT_FLOAT_EQ(points(scaled->getComputedProperty(fp::line_height)), 15.0f);
    EXPECT_DOUBLE_EQ(scaled->getComputedProperty(fp::line_height, nullptr, nullptr, 0).getRealValue(), 1.5);
    EXPECT_FLOAT_EQ(float(normal->getComputedProperty(fp::line_height, nullptr, nullptr, 0).getRealValue()), 1.2f);
}

TEST(FObjectResolution, ResultsWinAndTrialsLeaveNoTrace)
{
    ParsedFO parsed = parseInFlow("", R"(<fo:block/>)");
    FObject* block = firstInFlow(parsed);
    block->setComputedProperty(fp::font_size, ZuValue(ZuLength(9.0f)));
    block->setResultProperty(fp::font_size, ZuValue(ZuLength(7.0f)));
    EXPECT_FLOAT_EQ(points(block->getComputedProperty(fp::font_size)), 7.0f);
    block->deleteResultProperties();
    EXPECT_FLOAT_EQ(points(block->getComputedProperty(fp::font_size)), 9.0f);

    // Without a reference, a percentage dimension is auto; in a trial it is NaN and nothing is stored.
    block->setComputedProperty(fp::block_progression_dimension, ZuValue(50, ZuCommonNS::ZuUnitType::percent));
    parsed.formatter->setContext(new FContext);
    parsed.formatter->getContext()->m_dummyMode = true;
    ZuValue trial = block->getComputedProperty(fp::block_progression_dimension);
    EXPECT_TRUE(std::isnan(trial.getLengthValue()));
    parsed.formatter->getContext()->m_dummyMode = false;
    EXPECT_EQ(block->getComputedProperty(fp::block_progression_dimension).getNameValue(), ZuName(name::auto_));
}

TEST(FObjectResolution, BordersAndPaddingAreZeroUntilSpecified)
{
    ParsedFO parsed = parseInFlow("", R"(<fo:block border-start-width="3pt"/>)");
    FObject* block = firstInFlow(parsed);
    EXPECT_FLOAT_EQ(points(block->getComputedProperty(fp::border_start_width)), 0.0f);
    block->setFlag(FOFlag::BorderSpecified);
    EXPECT_FLOAT_EQ(points(block->getComputedProperty(fp::border_start_width)), 3.0f);
}

TEST(FObjectResolution, AnUnwrittenIdIsGeneratedOnceAndNotAmongTheAttributes)
{
    ParsedFO parsed = parseInFlow("", R"(<fo:block/>)");
    FObject* block = firstInFlow(parsed);
    ZuValue id = block->getComputedProperty(fp::id);
    EXPECT_NE(id.getNameValue().getID(), 0u);
    EXPECT_EQ(block->getComputedProperty(fp::id), id);
    EXPECT_FALSE(block->hasExplicitProperty(fp::id));
}

TEST(FObjectInitialValues, EngineDefaultsByKindOfObject)
{
    ParsedFO parsed = parseBody("", "<fo:layout-master-set><fo:simple-page-master><fo:region-body/>"
                                    "</fo:simple-page-master></fo:layout-master-set>"
                                    "<fo:page-sequence><fo:flow><fo:table><fo:table-footer/></fo:table>"
                                    "</fo:flow></fo:page-sequence>");
    FObject* table = findFO(parsed, name::table);
    FObject* footer = findFO(parsed, name::table_footer);
    FObject* region = findFO(parsed, name::region_body);
    EXPECT_EQ(table->getComputedProperty(fp::border_before_precedence).getIntegerValue(), 6);
    EXPECT_EQ(footer->getComputedProperty(fp::border_before_precedence).getIntegerValue(), 0);
    EXPECT_EQ(region->getComputedProperty(fp::region_name).getNameValue(), ZuName(u"xsl-region-body"));
    EXPECT_EQ(table->getComputedProperty(fp::keep_with_next).getNameValue(), ZuName(name::auto_));
    EXPECT_FLOAT_EQ(points(table->getComputedProperty(fp::space_before)), 0.0f);

    ZuValue leader = table->getInitialPropertyValue(fp::leader_length);
    EXPECT_FLOAT_EQ(points(leader.getNamedItem(ZuName(name::minimum))), 0.0f);
    EXPECT_FLOAT_EQ(points(leader.getNamedItem(ZuName(name::optimum))), 12.0f);
    EXPECT_TRUE(leader.getNamedItem(ZuName(name::maximum)).isPercent());

    // Start indents of regions begin at the page master's edge.
    EXPECT_FLOAT_EQ(points(region->inheritedPropertyValue(fp::start_indent)), 0.0f);
}

TEST(FObjectRequired, AMissingPropertyIsReportedOncePerObject)
{
    ParsedFO parsed =
        parseBody("", R"(<fo:layout-master-set><fo:simple-page-master master-name="A4"/></fo:layout-master-set>)"
                      R"(<fo:page-sequence/>)");
    FObject* master = findFO(parsed, name::simple_page_master);
    FObject* sequence = findFO(parsed, name::page_sequence);
    EXPECT_EQ(master->getRequiredProperty(fp::master_reference).toString(), UnicodeString(u"A4"));
    EXPECT_TRUE(sequence->getRequiredProperty(fp::master_reference).isNull());
    EXPECT_TRUE(sequence->getRequiredProperty(fp::master_reference).isNull());
    auto errors = parsed.takeErrors();
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[1].getCode(), toCode(QmEngineErrorCode::MissingRequiredProperty));
    EXPECT_NE(errors[1].getMessage().indexOf(u"fo:page-sequence"), -1);
}

TEST(FObjectInheritance, InheritedValuesAreKeptOnlyWhileTheObjectIsFormatted)
{
    ParsedFO parsed = parseInFlow(R"( font-family="Serif")", R"(<fo:block/>)");
    FObject* root = parsed.root();
    FObject* block = firstInFlow(parsed);
    block->beforeFormatting();
    EXPECT_EQ(block->getComputedProperty(fp::font_family).toString(), UnicodeString(u"Serif"));
    root->setExplicitProperty(fp::font_family, ZuValue(UnicodeString(u"Sans")));
    EXPECT_EQ(block->getComputedProperty(fp::font_family).toString(), UnicodeString(u"Serif"));
    block->afterFormatting();
    EXPECT_EQ(block->getComputedProperty(fp::font_family).toString(), UnicodeString(u"Sans"));
}

// An object outside the tree inherits through the area it is asked for; what it took that way while it was formatted
// is not what it inherits without an area afterwards.
TEST(FObjectInheritance, AValueInheritedThroughAnAreaIsAskedAgainAfterFormatting)
{
    ParsedFO parsed = parseInFlow(R"( font-family="Serif")", R"(<fo:block/><fo:block/>)");
    FObject* holder = firstInFlow(parsed);
    FObject* outside = holder->getNextSiblingFO();
    ZuPtr<ZuCommonNS::ZuNode> detached = outside->getParentNode()->removeChild(outside);
    ZuPtr<AreaTree> tree(new AreaTree(parsed.formatter.get()));
    ZuPtr<Area> block = tree->createArea(name::Block, holder);
    ZuPtr<Area> inner = tree->createArea(name::Block, outside);
    block->appendChild(inner.get());
    const UnicodeString initial = outside->getInitialPropertyValue(fp::font_family).toString();
    ASSERT_NE(initial, UnicodeString(u"Serif"));

    outside->beforeFormatting();
    EXPECT_EQ(outside->getComputedProperty(fp::font_family, inner.get()).toString(), UnicodeString(u"Serif"));
    EXPECT_EQ(outside->getComputedProperty(fp::font_family).toString(), UnicodeString(u"Serif"));
    outside->afterFormatting();
    EXPECT_EQ(outside->getComputedProperty(fp::font_family).toString(), initial);
}

// Answers are kept between reads; each change below must still reach an object that read the value before it.
TEST(FObjectKeptAnswers, AReadAfterAChangeSeesTheChange)
{
    ParsedFO parsed = parseInFlow(R"( font-family="Serif")", R"(<fo:block><fo:inline/></fo:block>)");
    FObject* root = parsed.root();
    FObject* block = firstInFlow(parsed);
    FObject* inlineObject = findFO(parsed, name::inline_);
    auto family = [&] { return inlineObject->getComputedProperty(fp::font_family).toString(); };
    auto text = [](const char16_t* value) { return ZuValue(UnicodeString(value)); };

    EXPECT_EQ(family(), UnicodeString(u"Serif"));
    root->setExplicitProperty(fp::font_family, text(u"Sans"));
    EXPECT_EQ(family(), UnicodeString(u"Sans"));
    block->setComputedProperty(fp::font_family, text(u"Mono"));
    EXPECT_EQ(family(), UnicodeString(u"Mono"));
    block->setResultProperty(fp::font_family, text(u"Laid out"));
    EXPECT_EQ(family(), UnicodeString(u"Laid out"));
    block->deleteResultProperties();
    EXPECT_EQ(family(), UnicodeString(u"Mono"));
    block->removeExplicitProperty(fp::font_family);
    block->setComputedProperty(fp::font_family, ZuValue());
    EXPECT_EQ(family(), UnicodeString(u"Sans"));
}

// Objects written alike share their answers; a value final in the stores of one of them is its own answer all the
// same, also where another filed its answer for the property first.
TEST(FObjectKeptAnswers, AFinalValueInTheStoresComesBeforeTheAnswerOfObjectsWrittenAlike)
{
    ParsedFO parsed = parseInFlow(R"( font-family="Serif")", R"(<fo:block/><fo:block/><fo:block/>)");
    FObject* first = firstInFlow(parsed);
    FObject* laidOut = first->getNextSiblingFO();
    FObject* computed = laidOut->getNextSiblingFO();
    // The size is asked first, so that each object knows its key when it is asked for its family.
    auto family = [](const FObject* object) {
        object->getComputedProperty(fp::font_size);
        return object->getComputedProperty(fp::font_family).toString();
    };
    laidOut->setResultProperty(fp::font_family, ZuValue(UnicodeString(u"Laid out")));
    computed->setComputedProperty(fp::font_family, ZuValue(UnicodeString(u"Mono")));

    EXPECT_EQ(family(first), UnicodeString(u"Serif"));
    EXPECT_EQ(family(laidOut), UnicodeString(u"Laid out"));
    EXPECT_EQ(family(computed), UnicodeString(u"Mono"));
    laidOut->deleteResultProperties();
    EXPECT_EQ(family(laidOut), UnicodeString(u"Serif"));
}

// An answer whose chain was found through the known chain of an object above sees a write to that object, and
// after each write the next one, however often the same object is written.
TEST(FObjectKeptAnswers, EveryWriteAboveReachesAnswersFoundThroughAKnownChainAbove)
{
    ParsedFO parsed =
        parseInFlow(R"( font-family="Serif")", R"(<fo:block><fo:block><fo:inline/></fo:block></fo:block>)");
    FObject* root = parsed.root();
    FObject* outer = firstInFlow(parsed);
    FObject* inner = outer->getFirstChildFO();
    FObject* inlineObject = findFO(parsed, name::inline_);
    auto familyOf = [](const FObject* object) { return object->getComputedProperty(fp::font_family).toString(); };
    auto text = [](const char16_t* value) { return ZuValue(UnicodeString(value)); };

    // The inner block's chain is found first, the inline's from it.
    EXPECT_EQ(familyOf(inner), UnicodeString(u"Serif"));
    EXPECT_EQ(familyOf(inlineObject), UnicodeString(u"Serif"));
    struct Write
    {
        FObject* object;
        const char16_t* family;    // null: the object's own value is taken away
        const char16_t* inherited; // what the inline answers then
    };
    const Write writes[] = {
        {inner, u"Inner", u"Inner"}, {inner, nullptr, u"Serif"},  {root, u"Sans", u"Sans"},  {root, u"Mono", u"Mono"},
        {outer, u"Outer", u"Outer"}, {outer, u"Again", u"Again"}, {root, u"Root", u"Again"},
    };
    for (const Write& write : writes) {
        if (write.family)
            write.object->setExplicitProperty(fp::font_family, text(write.family));
        else
            write.object->removeExplicitProperty(fp::font_family);
        EXPECT_EQ(familyOf(inlineObject), UnicodeString(write.inherited)) << "after the write of " << &write - writes;
    }
    EXPECT_EQ(familyOf(outer), UnicodeString(u"Again"));
}

// Writes to an object that two known chains run through, each write after a read of only one of them, and to an
// object whose own chain was known before it had the child that is read, reach every answer found below.
TEST(FObjectKeptAnswers, AWriteReachesEveryChainThroughTheObjectWhicheverWasFoundLast)
{
    ParsedFO parsed = parseInFlow(R"( font-family="Serif")", R"(<fo:block><fo:inline/><fo:inline/></fo:block>)"
                                                             R"(<fo:block/>)");
    FObject* parent = firstInFlow(parsed);
    FObject* first = parent->getFirstChildFO();
    FObject* second = first->getNextSiblingFO();
    FObject* childless = parent->getNextSiblingFO();
    auto familyOf = [](const FObject* object) { return object->getComputedProperty(fp::font_family).toString(); };
    auto write = [](FObject* object, const char16_t* family) {
        object->setExplicitProperty(fp::font_family, ZuValue(UnicodeString(family)));
    };

    EXPECT_EQ(familyOf(first), UnicodeString(u"Serif"));
    EXPECT_EQ(familyOf(second), UnicodeString(u"Serif"));
    write(parent, u"One");
    EXPECT_EQ(familyOf(first), UnicodeString(u"One"));
    write(parent, u"Two"); // only the first inline's chain was found again since the last write
    EXPECT_EQ(familyOf(second), UnicodeString(u"Two"));
    EXPECT_EQ(familyOf(first), UnicodeString(u"Two"));

    EXPECT_EQ(familyOf(childless), UnicodeString(u"Serif"));
    ZuPtr<ZuCommonNS::ZuNode> moved = parent->removeChild(second);
    childless->appendChild(second);
    write(childless, u"Late"); // written after the child came and before it was asked anything
    EXPECT_EQ(familyOf(second), UnicodeString(u"Late"));
    write(childless, u"Later");
    EXPECT_EQ(familyOf(second), UnicodeString(u"Later"));
    EXPECT_EQ(familyOf(first), UnicodeString(u"Two"));
}

// An object being formatted holds what it inherited; a value of its own, written later in any store, comes first.
TEST(FObjectKeptAnswers, AnObjectsOwnValueComesBeforeWhatItInherited)
{
    ParsedFO parsed = parseInFlow(R"( font-family="Serif")", R"(<fo:block/>)");
    FObject* block = firstInFlow(parsed);
    auto family = [&] { return block->getComputedProperty(fp::font_family).toString(); };
    auto text = [](const char16_t* value) { return ZuValue(UnicodeString(value)); };

    block->beforeFormatting();
    EXPECT_EQ(family(), UnicodeString(u"Serif"));
    block->setExplicitProperty(fp::font_family, text(u"Sans"));
    EXPECT_EQ(family(), UnicodeString(u"Sans"));
    block->setComputedProperty(fp::font_family, text(u"Mono"));
    EXPECT_EQ(family(), UnicodeString(u"Mono"));
    block->setResultProperty(fp::font_family, text(u"Laid out"));
    EXPECT_EQ(family(), UnicodeString(u"Laid out"));
    block->deleteResultProperties();
    block->setComputedProperty(fp::font_family, ZuValue());
    block->removeExplicitProperty(fp::font_family);
    EXPECT_EQ(family(), UnicodeString(u"Serif"));
    block->afterFormatting();
}

// An object's own line height is kept; an asker of another size still gets the height scaled by its own.
TEST(FObjectKeptAnswers, ALineHeightIsKeptOnlyForTheObjectItself)
{
    ParsedFO parsed = parseInFlow(R"( font-size="10pt")", R"(<fo:block line-height="1.5"><fo:inline/></fo:block>)");
    FObject* block = firstInFlow(parsed);
    FObject* inlineObject = findFO(parsed, name::inline_);
    inlineObject->setComputedProperty(fp::font_size, ZuValue(ZuLength(20.0f)));
    inlineObject->setFlag(FOFlag::FontSizeSpecified);

    EXPECT_FLOAT_EQ(points(block->getComputedProperty(fp::line_height)), 15.0f);
    EXPECT_FLOAT_EQ(points(block->getComputedProperty(fp::line_height, nullptr, inlineObject, 0)), 30.0f);
    EXPECT_FLOAT_EQ(points(inlineObject->getComputedProperty(fp::line_height)), 30.0f);
    EXPECT_FLOAT_EQ(points(block->getComputedProperty(fp::line_height)), 15.0f);
    block->setComputedProperty(fp::font_size, ZuValue(ZuLength(12.0f)));
    block->setFlag(FOFlag::FontSizeSpecified);
    EXPECT_FLOAT_EQ(points(block->getComputedProperty(fp::line_height)), 18.0f);
    EXPECT_FLOAT_EQ(points(inlineObject->getComputedProperty(fp::line_height)), 30.0f);
}

// A block's text indent is kept and follows every write above it. An inline object inherits its indent past a
// block whose indent initial letters changed, which no store tells: writing the value the block held already leaves
// every stamp as it was, and the inline still passes the block once it is marked.
TEST(FObjectKeptAnswers, ATextIndentFollowsWritesAboveAndInitialLettersBelowAnInline)
{
    ParsedFO parsed = parseInFlow("", R"(<fo:block text-indent="12pt"><fo:block>)"
                                      R"(<fo:block text-indent="30pt"><fo:inline/></fo:block></fo:block></fo:block>)");
    FObject* outer = firstInFlow(parsed);
    FObject* paragraph = findFO(parsed, name::inline_)->getParentFO();
    FObject* inlineObject = findFO(parsed, name::inline_);
    auto indent = [](const FObject* object) { return points(object->getComputedProperty(fp::text_indent)); };
    const ZuValue thirty{ZuLength(30.0f)};

    EXPECT_FLOAT_EQ(indent(paragraph->getParentFO()), 12.0f);
    EXPECT_FLOAT_EQ(indent(paragraph), 30.0f);
    EXPECT_FLOAT_EQ(indent(inlineObject), 30.0f);
    outer->setExplicitProperty(fp::text_indent, ZuValue(ZuLength(20.0f)));
    EXPECT_FLOAT_EQ(indent(paragraph->getParentFO()), 20.0f);
    paragraph->removeExplicitProperty(fp::text_indent);
    EXPECT_FLOAT_EQ(indent(paragraph), 20.0f);
    paragraph->setExplicitProperty(fp::text_indent, thirty);
    EXPECT_FLOAT_EQ(indent(paragraph), 30.0f);
    EXPECT_FLOAT_EQ(indent(inlineObject), 30.0f);

    paragraph->setExplicitProperty(fp::text_indent, thirty);
    paragraph->setChangeInitialLetterTextIndent();
    EXPECT_FLOAT_EQ(indent(paragraph), 30.0f);
    EXPECT_FLOAT_EQ(indent(inlineObject), 20.0f);
    outer->setExplicitProperty(fp::text_indent, ZuValue(ZuLength(8.0f)));
    EXPECT_FLOAT_EQ(indent(inlineObject), 8.0f);
    EXPECT_FLOAT_EQ(indent(paragraph), 30.0f);
}

TEST(FObjectKeptAnswers, AMovedObjectOrAncestorInheritsFromItsNewPlace)
{
    ParsedFO parsed = parseInFlow("", R"(<fo:block font-weight="bold"><fo:block><fo:inline/></fo:block></fo:block>)"
                                      R"(<fo:block font-weight="300"/><fo:block font-weight="500"/>)");
    FObject* bold = firstInFlow(parsed);
    FObject* middle = bold->getFirstChildFO();
    FObject* inlineObject = findFO(parsed, name::inline_);
    FObject* light = bold->getNextSiblingFO();
    FObject* medium = light->getNextSiblingFO();
    for (FObject* object : {bold, light, medium})
        cacheExplicit(object, fp::font_weight);
    auto weight = [&] { return inlineObject->getComputedProperty(fp::font_weight); };
    auto weightOf = [](FObject* object) { return object->getComputedProperty(fp::font_weight); };
    ASSERT_NE(weightOf(bold), weightOf(light));
    ASSERT_NE(weightOf(bold), weightOf(medium));

    EXPECT_EQ(weight(), weightOf(bold));
    light->appendChild(inlineObject); // the object itself moves
    EXPECT_EQ(weight(), weightOf(light));
    middle->appendChild(inlineObject);
    EXPECT_EQ(weight(), weightOf(bold));
    medium->appendChild(middle); // an ancestor moves, the object's own parent stays
    EXPECT_EQ(weight(), weightOf(medium));
}

// While an object is away from its parent, the parent, left without children, is moved or written; back under it,
// the object inherits what the parent gives now.
TEST(FObjectKeptAnswers, AnObjectBackUnderItsParentSeesWhatChangedWhileItWasAway)
{
    ParsedFO parsed = parseInFlow("", R"(<fo:block font-weight="bold"><fo:block><fo:inline/></fo:block></fo:block>)"
                                      R"(<fo:block font-weight="300"/>)");
    FObject* bold = firstInFlow(parsed);
    FObject* middle = bold->getFirstChildFO();
    FObject* inlineObject = findFO(parsed, name::inline_);
    FObject* light = bold->getNextSiblingFO();
    for (FObject* object : {bold, light})
        cacheExplicit(object, fp::font_weight);
    auto weight = [&] { return inlineObject->getComputedProperty(fp::font_weight); };
    const ZuValue lightWeight = light->getComputedProperty(fp::font_weight);
    ASSERT_NE(weight(), lightWeight);

    ZuPtr<ZuCommonNS::ZuNode> away = middle->removeChild(inlineObject);
    ZuPtr<ZuCommonNS::ZuNode> middleAway = bold->removeChild(middle);
    light->appendChild(middle);
    middle->appendChild(inlineObject);
    EXPECT_EQ(weight(), lightWeight);

    away = middle->removeChild(inlineObject);
    middle->setComputedProperty(fp::font_weight, ZuValue(ZuName(name::bolder)));
    middle->appendChild(inlineObject);
    EXPECT_EQ(weight(), ZuValue(ZuName(name::bolder)));
}

// A text taken straight from one parent to another moves no count that every kept answer of the process depends
// on (the content of each cell of an HTML table is wrapped so), and still inherits from where it stands.
TEST(FObjectKeptAnswers, ATextMovedStraightBetweenParentsInheritsFromItsNewPlaceAndMovesNoCount)
{
    ParsedFO parsed = parseInFlow(
        "", R"(<fo:block font-family="Serif"><fo:block>text</fo:block></fo:block><fo:block font-family="Sans"/>)");
    FObject* serif = firstInFlow(parsed);
    FObject* inner = serif->getFirstChildFO();
    FObject* text = inner->getFirstChildFO();
    ASSERT_TRUE(text && text->isText());
    FObject* sans = serif->getNextSiblingFO();
    for (FObject* object : {serif, sans})
        cacheExplicit(object, fp::font_family);
    auto family = [&] { return text->getComputedProperty(fp::font_family).toString(); };

    const std::uint64_t moves = ZuCommonNS::ZuNode::subtreeMoves();
    EXPECT_EQ(family(), UnicodeString(u"Serif"));
    sans->appendChild(text);
    EXPECT_EQ(family(), UnicodeString(u"Sans"));
    inner->appendChild(text);
    EXPECT_EQ(family(), UnicodeString(u"Serif"));
    EXPECT_EQ(ZuCommonNS::ZuNode::subtreeMoves(), moves);
    // Its parent moving with it still counts, and the text follows.
    sans->appendChild(inner);
    EXPECT_EQ(family(), UnicodeString(u"Sans"));
    EXPECT_EQ(ZuCommonNS::ZuNode::subtreeMoves(), moves + 2);
}

// A text taken straight into a new object made where its old parent died, and attached with no child (which counts
// no move), inherits from the new one: its parent link is the same pointer as before, and only its own renewed stamp
// tells that the answers it kept are stale.
TEST(FObjectKeptAnswers, ATextMovedStraightIntoAnObjectMadeWhereItsOldParentDiedInheritsFromTheNewOne)
{
    ParsedFO parsed = parseInFlow(
        "", R"(<fo:block font-family="Serif"><fo:block>text</fo:block></fo:block><fo:block font-family="Sans"/>)");
    FObject* serif = firstInFlow(parsed);
    FObject* text = serif->getFirstChildFO()->getFirstChildFO();
    ASSERT_TRUE(text && text->isText());
    FObject* sans = serif->getNextSiblingFO();
    for (FObject* object : {serif, sans})
        cacheExplicit(object, fp::font_family);
    auto family = [&] { return text->getComputedProperty(fp::font_family).toString(); };
    EXPECT_EQ(family(), UnicodeString(u"Serif"));

    sans->appendChild(text);
    const ZuCommonNS::ZuNode* oldParent = nullptr;
    {
        ZuPtr<ZuCommonNS::ZuNode> inner = serif->removeChild(serif->getFirstChildFO());
        oldParent = inner.get();
    }
    // The allocator hands the freed block out again to one of the next objects of its size.
    std::vector<ZuPtr<ZuCommonNS::ZuElement>> made;
    ZuCommonNS::ZuElement* reborn = nullptr;
    for (int i = 0; i < 64 && !reborn; ++i) {
        made.push_back(parsed.tree()->createElementNS(ZuName(name::ns_fo), ZuName(), ZuName(name::block)));
        if (made.back().get() == oldParent)
            reborn = made.back().get();
    }
    if (!reborn)
        GTEST_SKIP() << "no new object was made where the old parent stood";
    sans->appendChild(reborn);
    reborn->appendChild(text);
    EXPECT_EQ(family(), UnicodeString(u"Sans"));
}

// An object nested deeper than many hundred objects keeps its answers like any other, and a write at the root still
// reaches them; a line height read for it up through every level scales by its own size.
TEST(FObjectKeptAnswers, AnObjectNestedHundredsDeepKeepsItsAnswersAndSeesWritesAtTheRoot)
{
    constexpr int depth = 600;
    std::string blocks;
    for (int level = 0; level < depth; ++level)
        blocks += "<fo:block>";
    blocks += R"(<fo:inline font-size="20pt"/>)";
    for (int level = 0; level < depth; ++level)
        blocks += "</fo:block>";
    ParsedFO parsed = parseInFlow(R"( font-family="Serif" line-height="1.5")", blocks);
    FObject* root = parsed.root();
    FObject* deepest = findFO(parsed, name::inline_);
    cacheExplicit(deepest, fp::font_size);
    deepest->setFlag(FOFlag::FontSizeSpecified);
    auto family = [&] { return deepest->getComputedProperty(fp::font_family).toString(); };

    EXPECT_EQ(family(), UnicodeString(u"Serif"));
    EXPECT_TRUE(deepest->holdsKeptAnswers());
    root->setExplicitProperty(fp::font_family, ZuValue(UnicodeString(u"Sans")));
    EXPECT_EQ(family(), UnicodeString(u"Sans"));
    EXPECT_FLOAT_EQ(points(deepest->getComputedProperty(fp::line_height)), 30.0f);
}

TEST(FObjectInheritance, DirectionFollowsAReferenceAreaWritingMode)
{
    ParsedFO parsed = parseBody("", R"(<fo:layout-master-set/><fo:page-sequence><fo:flow/></fo:page-sequence>)");
    FObject* sequence = findFO(parsed, name::page_sequence);
    FObject* flow = findFO(parsed, name::flow);
    sequence->setWritingMode(ZuCommonNS::ZuWritingMode::rl_tb);
    EXPECT_EQ(flow->getComputedProperty(fp::direction).getNameValue(), ZuName(name::rtl));
    sequence->setWritingMode(ZuCommonNS::ZuWritingMode::tb_rl);
    EXPECT_EQ(flow->getComputedProperty(fp::direction).getNameValue(), ZuName(name::ltr));
}

TEST(FObjectInheritance, FromFunctionsPickTheirSource)
{
    ParsedFO parsed = parseInFlow(R"( font-weight="bold")", R"(<fo:block><fo:inline/></fo:block>)");
    FObject* inlineObject = findFO(parsed, name::inline_);
    EXPECT_EQ(inlineObject->fromNearestSpecifiedValue(fp::font_weight).getNameValue(), ZuName(name::bold));
    EXPECT_EQ(inlineObject->fromNearestSpecifiedValue(fp::color_profile_name),
              inlineObject->getInitialPropertyValue(fp::color_profile_name));
    EXPECT_TRUE(inlineObject->mergePropertyValues(fp::font_weight).isNull());
}

TEST(FObjectReports, AnOverflowNamesTheObjectAndItsAmounts)
{
    ParsedFO parsed = parseInFlow("", R"(<fo:block/>)");
    FObject* block = firstInFlow(parsed);
    block->issueAreaOverflow(block, ZuLength(0.0f), ZuLength(3.0f), nullptr, {});
    block->issueAreaOverflow(block, ZuLength(0.0f), ZuLength(0.0f), nullptr, UnicodeString(60, U'x', 60));
    auto errors = parsed.takeErrors();
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].getCode(), toCode(QmEngineErrorCode::AreaOverflow));
    EXPECT_EQ(errors[0].getMessage(), UnicodeString(u"Area overflow: fo:block@4 (block 3pt)"));
    EXPECT_NE(errors[1].getMessage().indexOf(UnicodeString(50, U'x', 50) + u"...\""), -1);
    EXPECT_EQ(errors[1].getMessage().indexOf(u"(block"), -1);
}

// Minor only where every amount stays within what the reference area tolerates.
TEST(FObjectReports, AnOverflowIsMinorOnlyWhenEveryAmountIsTolerated)
{
    ParsedFO parsed = parseInFlow("", R"(<fo:block/>)");
    FObject* block = firstInFlow(parsed);
    ZuPtr<AreaTree> tree(new AreaTree(parsed.formatter.get()));
    // A report about an area is read once its page is finished: a page read back from a file is.
    ZuPtr<Area> page = tree->createArea(name::PageViewport, nullptr);
    page->clearFlag(AreaFlag::Unfinished);
    page->setFlag(AreaFlag::Loaded);
    ZuPtr<Area> region = tree->createArea(name::RegionRef, nullptr);
    page->appendChild(region.get());
    ASSERT_TRUE(region->isReferenceArea());
    region->setTrait(fp::overflow_limit_inline, ZuValue(ZuLength(1.0f)));
    region->setTrait(fp::overflow_limit_block, ZuValue(ZuLength(5.0f)));
    struct Case
    {
        float inlineAmount, blockAmount;
        QmEngineErrorCode code;
    };
    for (const Case& c :
         {Case{0, 3, QmEngineErrorCode::AreaOverflowMinor}, Case{0, 6, QmEngineErrorCode::AreaOverflow},
          Case{0.5f, 3, QmEngineErrorCode::AreaOverflowMinor}, Case{0.5f, 6, QmEngineErrorCode::AreaOverflow},
          Case{2, 0, QmEngineErrorCode::AreaOverflow}}) {
        block->issueAreaOverflow(block, ZuLength(c.inlineAmount), ZuLength(c.blockAmount), region.get(), {});
        auto errors = parsed.takeErrors();
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].getCode(), toCode(c.code)) << c.inlineAmount << " " << c.blockAmount;
    }
}

TEST(FObjectEvaluation, InitialKeywordsEvaluateAndInvalidValuesAreReportedOnce)
{
    ParsedFO parsed =
        parseInFlow("", "\n<fo:block font-size=\"loud\" font-weight=\"bold\" hyphenation-character=\"-\"/>");
    FObject* block = findFO(parsed, name::block);
    // The initial font size is the keyword medium, which stands for the default font size.
    EXPECT_FLOAT_EQ(points(parsed.root()->getComputedProperty(fp::font_size)), 10.0f);

    block->setComputedProperty(fp::font_size);
    block->setComputedProperty(fp::font_weight);
    block->setComputedProperty(fp::hyphenation_character);
    auto errors = parsed.takeErrors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].getCode(), toCode(QmEngineErrorCode::InvalidPropertyValue));
    std::string message;
    errors[0].getMessage().toUTF8String(message);
    EXPECT_NE(message.find("font-size"), std::string::npos);
    EXPECT_NE(message.find("loud"), std::string::npos);
    EXPECT_EQ(errors[0].getLineNumber(), 2);
    // The invalid value is dropped: resolution falls back on the specified value, and the valid one is cached.
    EXPECT_FALSE(block->hasComputedProperty(fp::font_size));
    EXPECT_TRUE(block->hasComputedProperty(fp::font_weight));
    // A character written as one punctuation character is that character.
    EXPECT_EQ(block->getComputedProperty(fp::hyphenation_character).toString(), UnicodeString(u"-"));
}

// A write of what a store already holds is left out, so that it makes no kept answer stale; a value that only
// compares equal to the one held (another unit of the same length, an integer for a real, zero of the other sign)
// is still written, in both the explicit and the computed store.
TEST(FObjectKeptAnswers, AValueThatOnlyComparesEqualToTheOneHeldIsStillWritten)
{
    struct Case
    {
        const char* what;
        ZuValue held;
        ZuValue written;
    };
    const Case cases[] = {
        {"the same length", ZuValue(2.0, ZuUnitType::pt), ZuValue(2.0, ZuUnitType::pt)},
        {"another unit", ZuValue(72.0, ZuUnitType::pt), ZuValue(1.0, ZuUnitType::in)},
        {"an integer for a real", ZuValue(2.0), ZuValue(std::int32_t(2))},
        {"zero of the other sign", ZuValue(0.0, ZuUnitType::pt), ZuValue(-0.0, ZuUnitType::pt)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ParsedFO parsed = parseInFlow("", R"(<fo:block/>)");
        FObject* block = firstInFlow(parsed);
        block->setExplicitProperty(fp::padding_before, c.held);
        block->setComputedProperty(fp::padding_after, c.held);
        EXPECT_EQ(block->getExplicitProperty(fp::padding_before).toValueText(), c.held.toValueText());
        EXPECT_EQ(block->getComputedProperty(fp::padding_after).toValueText(), c.held.toValueText());

        block->setExplicitProperty(fp::padding_before, c.written);
        block->setComputedProperty(fp::padding_after, c.written);
        const ZuValue explicitValue = block->getExplicitProperty(fp::padding_before);
        const ZuValue computedValue = block->getComputedProperty(fp::padding_after);
        EXPECT_EQ(explicitValue.getKind(), c.written.getKind());
        EXPECT_EQ(explicitValue.getUnit(), c.written.getUnit());
        EXPECT_EQ(explicitValue.toValueText(), c.written.toValueText());
        EXPECT_EQ(computedValue.getKind(), c.written.getKind());
        EXPECT_EQ(computedValue.toValueText(), c.written.toValueText());
    }
}

// Answers resolved for one object are given to another only where everything along their chains is the same: two
// blocks that differ in one store, or whose parents do, each give their inline what they hold, whichever is asked
// first, and a write after both were asked is seen.
TEST(FObjectKeptAnswers, AnswersPassBetweenObjectsOnlyWhereTheirChainsHoldTheSame)
{
    auto text = [](const char16_t* value) { return ZuValue(UnicodeString(value)); };
    struct Case
    {
        const char* what;
        const char* content;             // two wrappers, each around one block around one inline
        void (*change)(FObject* second); // done to the second block before anything is read
        const char16_t* first;
        const char16_t* second;
    };
    const Case cases[] = {
        {"the same",
         R"(<fo:block><fo:block font-family="Serif"><fo:inline/></fo:block></fo:block>)"
         R"(<fo:block><fo:block font-family="Serif"><fo:inline/></fo:block></fo:block>)",
         nullptr, u"Serif", u"Serif"},
        {"an attribute",
         R"(<fo:block><fo:block font-family="Serif"><fo:inline/></fo:block></fo:block>)"
         R"(<fo:block><fo:block font-family="Sans"><fo:inline/></fo:block></fo:block>)",
         nullptr, u"Serif", u"Sans"},
        {"the wrapper's attribute",
         R"(<fo:block font-family="Serif"><fo:block><fo:inline/></fo:block></fo:block>)"
         R"(<fo:block font-family="Sans"><fo:block><fo:inline/></fo:block></fo:block>)",
         nullptr, u"Serif", u"Sans"},
        {"a computed value",
         R"(<fo:block><fo:block font-family="Serif"><fo:inline/></fo:block></fo:block>)"
         R"(<fo:block><fo:block font-family="Serif"><fo:inline/></fo:block></fo:block>)",
         [](FObject* second) { second->setComputedProperty(fp::font_family, ZuValue(UnicodeString(u"Mono"))); },
         u"Serif", u"Mono"},
        {"a layout result",
         R"(<fo:block><fo:block font-family="Serif"><fo:inline/></fo:block></fo:block>)"
         R"(<fo:block><fo:block font-family="Serif"><fo:inline/></fo:block></fo:block>)",
         [](FObject* second) { second->setResultProperty(fp::font_family, ZuValue(UnicodeString(u"Laid out"))); },
         u"Serif", u"Laid out"},
    };
    for (const Case& c : cases) {
        for (const bool firstAskedFirst : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (firstAskedFirst ? ", first asked first" : ", second asked first"));
            ParsedFO parsed = parseInFlow("", c.content);
            FObject* firstWrapper = firstInFlow(parsed);
            FObject* secondBlock = firstWrapper->getNextSiblingFO()->getFirstChildFO();
            FObject* firstInline = firstWrapper->getFirstChildFO()->getFirstChildFO();
            FObject* secondInline = secondBlock->getFirstChildFO();
            if (c.change)
                c.change(secondBlock);
            auto family = [](FObject* object) { return object->getComputedProperty(fp::font_family).toString(); };
            if (firstAskedFirst) {
                EXPECT_EQ(family(firstInline), UnicodeString(c.first));
                EXPECT_EQ(family(secondInline), UnicodeString(c.second));
            } else {
                EXPECT_EQ(family(secondInline), UnicodeString(c.second));
                EXPECT_EQ(family(firstInline), UnicodeString(c.first));
            }
            secondBlock->setResultProperty(fp::font_family, text(u"Later"));
            EXPECT_EQ(family(secondInline), UnicodeString(u"Later"));
            EXPECT_EQ(family(firstInline), UnicodeString(c.first));
        }
    }
}

// Two blocks whose computed texts differ anywhere, in the first units, far into the text, in its last few units or
// only by a unit of zero at the end, give their inlines each its own answer.
TEST(FObjectKeptAnswers, TextsThatDifferAnywhereKeepTheirObjectsAnswersApart)
{
    const std::pair<UnicodeString, UnicodeString> cases[] = {
        {u"Serif", u"Sans"},
        {u"Liberation Serif", u"Liberation Sans"},
        {u"Serif1", u"Serif2"},
        {UnicodeString(u"Ser"), UnicodeString(u"Ser\0", 4)},
    };
    for (const auto& [first, second] : cases) {
        SCOPED_TRACE(std::string("first ") + std::to_string(first.length()) + " units, second " +
                     std::to_string(second.length()));
        ParsedFO parsed = parseInFlow("", R"(<fo:block><fo:inline/></fo:block><fo:block><fo:inline/></fo:block>)");
        FObject* firstBlock = firstInFlow(parsed);
        FObject* secondBlock = firstBlock->getNextSiblingFO();
        firstBlock->setComputedProperty(fp::font_family, ZuValue(first));
        secondBlock->setComputedProperty(fp::font_family, ZuValue(second));
        auto family = [](FObject* block) { return block->getFirstChildFO()->getComputedProperty(fp::font_family); };
        EXPECT_EQ(family(firstBlock).getStringValue(), first);
        EXPECT_EQ(family(secondBlock).getStringValue(), second);
    }
}

// A block that holds a text under one property and a block that holds the same text under another give their inlines
// each its own answer: the first block's inline inherits its family, the second's the family of a block with none.
TEST(FObjectKeptAnswers, TheSameValueUnderAnotherPropertyKeepsTheObjectsAnswersApart)
{
    ParsedFO parsed = parseInFlow("", R"(<fo:block><fo:inline/></fo:block><fo:block><fo:inline/></fo:block>)"
                                      R"(<fo:block><fo:inline/></fo:block>)");
    FObject* firstBlock = firstInFlow(parsed);
    FObject* secondBlock = firstBlock->getNextSiblingFO();
    FObject* plainBlock = secondBlock->getNextSiblingFO();
    firstBlock->setComputedProperty(fp::font_family, ZuValue(UnicodeString(u"Serif")));
    secondBlock->setComputedProperty(fp::country, ZuValue(UnicodeString(u"Serif")));
    auto family = [](FObject* block) {
        return block->getFirstChildFO()->getComputedProperty(fp::font_family).toString();
    };
    EXPECT_EQ(family(firstBlock), UnicodeString(u"Serif"));
    EXPECT_EQ(family(secondBlock), family(plainBlock));
}
