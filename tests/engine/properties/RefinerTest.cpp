// Refinement of parsed formatting objects: what the computed values and the marks are after the pass.
#include "EvaluatorTestObject.h"
#include "FOFixtures.h"
#include "common/ZuNames.h"
#include "engine/Errors.h"
#include "properties/FPNames.h"
#include "properties/FPRefiner.h"
#include "settings/FormatterSettings.h"
#include "settings/QmSettings.h"

#include <gmock/gmock.h>

namespace GyrEngine::testing {
namespace {

namespace name = ZuCommonNS::name;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ZuCommonNS::ZuUnitType;

// Small formatting-object documents are parsed from strings, one object is refined, and its
// computed properties, flags and reported codes are compared with what the pass should leave. A
// test usually goes from parseInFlow() or parseFO() to refined(), which refines the ancestors
// first, and then reads lengths with points() and reports with codes(). The ParsedFO must outlive
// the object pointers taken from it, so it stays a local of the test. Tests on several siblings
// refine them in document order, since the expected codes are listed in that order. CSS behaviour
// is tried on a stand-alone block class whose explicit properties are set by hand, without
// attributes.
ParsedFO parseInFlow(const std::string& content, const std::string& rootAttributes = "")
{
    return parseFO(std::string("<fo:root") + foNamespaces + rootAttributes + ">" + inFlow(content) + "</fo:root>");
}

// Refines the object and its ancestors, outermost first, as formatting reaches them.
FObject* refined(FObject* object)
{
    // Inserting each ancestor at the front turns the walk from object to root into an order from
    // root to object. A parent's computed values are then ready when a child inherits from them.
    std::vector<FObject*> chain;
    for (FObject* fo = object; fo; fo = fo->getParentFO())
        chain.insert(chain.begin(), fo);
    // Calling refined() for a second sibling refines the shared ancestors again. Tests that list
    // exact codes after several calls therefore also need a repeated refine() of those ancestors
    // to add no report.
    for (FObject* fo : chain)
        fo->refine();
    return object;
}

// Reduces a property to one number in points, so that a plain length and a compound can be
// compared alike: 1in reads as 72. It reads the computed value without evaluating it against an
// object, so it suits properties that end up as lengths, not percentages.
float points(const FObject* fo, FPName property)
{
    ZuValue value = fo->getComputedProperty(property);
    // A compound is represented by its length, or else its optimum, or else its unnamed component,
    // which is where a CSS space holds its length. Minimum, maximum and conditionality are not
    // looked at, so tests on those read the component themselves.
    if (value.isCompound())
        for (ZuName part : {name::length, name::optimum, ZuName()})
            if (value.hasNamedItem(part)) {
                value = value.getNamedItem(part);
                // The value has just been replaced by its component, so the remaining names must
                // not be looked up in it.
                break;
            }
    return value.normalizeUnit().getLengthValue();
}

// Keeps the order in which the errors were reported, so ElementsAre checks the sequence as well as
// the number of reports.
std::vector<std::uint32_t> codes(ParsedFO& parsed)
{
    std::vector<std::uint32_t> out;
    for (const ZuError& error : parsed.takeErrors())
        out.push_back(error.getCode());
    return out;
}

TEST(Refinement, AnExplicitMarginWinsOverTheShorthandInEitherOrder)
{
    // If the attribute written last decided, the second string would give 5 at the top instead of
    // 1. The bottom margin of 5 shows that the shorthand still fills the sides nobody named.
    for (const char* block :
         {R"(<fo:block margin="5pt" margin-top="1pt"/>)", R"(<fo:block margin-top="1pt" margin="5pt"/>)"}) {
        ParsedFO parsed = parseInFlow(block);
        FObject* fo = refined(firstInFlow(parsed));
        EXPECT_FLOAT_EQ(points(fo, fp::margin_top), 1) << block;
        EXPECT_FLOAT_EQ(points(fo, fp::margin_bottom), 5) << block;
        // The absolute margin gives its relative twin, kept across breaks.
        EXPECT_EQ(fo->getComputedProperty(fp::space_before).getNamedItem(name::conditionality).getNameValue(),
                  name::retain);
        // Giving both the shorthand and one of its sides is legal, so no report may come from the
        // overlap.
        EXPECT_THAT(codes(parsed), IsEmpty());
    }
}

TEST(Refinement, ALandscapePageTurnsItsSize)
{
    ParsedFO parsed = parseFO(
        std::string("<fo:root") + foNamespaces +
        R"(><fo:layout-master-set><fo:simple-page-master master-name="p" size="100mm 200mm landscape"><fo:region-body/></fo:simple-page-master></fo:layout-master-set></fo:root>)");
    // The size reads 100mm by 200mm, and the landscape keyword swaps the two: the width must
    // become 200mm, about 566.93 points, and the height 100mm, about 283.46. The tolerance covers
    // rounding in the conversion from millimetres.
    FObject* master = refined(findFO(parsed, ZuName(u"simple-page-master")));
    EXPECT_NEAR(points(master, fp::page_width), ZuLength(200, ZuUnitType::mm), 0.01);
    EXPECT_NEAR(points(master, fp::page_height), ZuLength(100, ZuUnitType::mm), 0.01);
}

TEST(Refinement, AFontWithoutFamilyIsReportedAtItsLine)
{
    ParsedFO parsed = parseInFlow("\n\n<fo:block font=\"12pt\"/>");
    refined(firstInFlow(parsed));
    const std::vector<ZuError> errors = parsed.takeErrors();
    // An assertion rather than an expectation, because the lines below index the first error and
    // must not run on an empty list.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].getCode(), 10761u);
    EXPECT_EQ(errors[0].getLineNumber(), 3);
    std::string message;
    errors[0].getMessage().toUTF8String(message);
    // The report has to name both the property and the rejected text, so that an author can find
    // the attribute on the line.
    EXPECT_THAT(message, ::testing::HasSubstr("font"));
    EXPECT_THAT(message, ::testing::HasSubstr("12pt"));
}

TEST(Refinement, AbsoluteTwinWinsWhateverTheOrder)
{
    for (const char* block : {R"(<fo:block padding-top="3pt" padding-before="7pt"/>)",
                              R"(<fo:block padding-before="7pt" padding-top="3pt"/>)"}) {
        // In the default left-to-right, top-to-bottom mode padding-top and padding-before are the
        // same edge. The test reads the relative name, which was itself given as 7pt, and must
        // find the 3pt of the absolute one in both orders.
        ParsedFO parsed = parseInFlow(block);
        EXPECT_FLOAT_EQ(points(refined(firstInFlow(parsed)), fp::padding_before), 3) << block;
    }
}

TEST(Refinement, AnAutomaticMarginLeavesTheSpaceAlone)
{
    ParsedFO parsed = parseInFlow(R"(<fo:block margin-top="auto"/>)");
    // The property must be absent, not zero: a computed zero would look like a space the document
    // had asked for. A CSS element behaves differently and keeps the automatic value, as
    // ACssKeywordIsStoredInLowerCase checks.
    EXPECT_FALSE(refined(firstInFlow(parsed))->hasComputedProperty(fp::space_before));
}

TEST(Refinement, StartIndentAddsTheInheritedIndentBorderAndPadding)
{
    // The border needs its style here, since a border without one has no width and would add
    // nothing to the sum.
    ParsedFO parsed = parseInFlow(
        R"(<fo:block start-indent="20pt"><fo:block margin-left="10pt" border-start-style="solid" border-start-width="1pt" padding-start="2pt"/></fo:block>)");
    FObject* inner = refined(firstInFlow(parsed)->getFirstChildFO());
    // The sum is 20 inherited from the outer block, 10 of margin, 1 of border and 2 of padding. It
    // depends on the outer block being refined first, which refined() sees to.
    EXPECT_FLOAT_EQ(points(inner, fp::start_indent), 33);
}

TEST(Refinement, BordersWithAStyleGetTheMediumWidthAndTheColour)
{
    // No width is written, so each side has to get one from the style alone. The check is only for
    // more than zero, which leaves the exact medium width free to change.
    ParsedFO parsed = parseInFlow(R"(<fo:block border-style="solid" color="red"/>)");
    FObject* fo = refined(firstInFlow(parsed));
    EXPECT_TRUE(fo->hasFlag(FOFlag::BorderSpecified));
    // One style on an XSL-FO object styles the relative sides.
    for (FPName width : {FPName(fp::border_before_width), FPName(fp::border_after_width),
                         FPName(fp::border_start_width), FPName(fp::border_end_width)})
        EXPECT_GT(points(fo, width), 0);
    // No border colour is written either, so it has to be the object's own text colour, red.
    EXPECT_EQ(fo->getComputedProperty(fp::border_after_color).getColorValue(),
              fo->getComputedProperty(fp::color).getColorValue());
}

TEST(Refinement, WritingModeOfTheObjectAndItsSizes)
{
    ParsedFO parsed = parseInFlow(R"(<fo:block-container writing-mode="tb-lr" width="30pt"/>)");
    FObject* fo = refined(firstInFlow(parsed));
    EXPECT_EQ(fo->getWritingMode(), ZuWritingMode::tb_rl); // the object keeps the inline direction only
    // In vertical writing the lines stack across the page, so the width runs along the block
    // direction. Mapping the width before the object's own writing mode is known would put the 30
    // points on the inline dimension instead.
    EXPECT_FLOAT_EQ(points(fo, fp::block_progression_dimension), 30);
    EXPECT_THAT(codes(parsed), IsEmpty());
}

TEST(Refinement, APercentageWidthIsTheDimensionUnlessALimitBoundsIt)
{
    // The same width three times: without a limit, with a length as its limit, and with a
    // percentage as its limit. Only the limit may turn the dimension into a compound.
    ParsedFO parsed = parseInFlow(R"(<fo:block-container width="50%"/>)"
                                  R"(<fo:block-container width="50%" min-width="10pt"/>)"
                                  R"(<fo:block-container width="50%" min-width="10%"/>)");
    FObject* alone = refined(firstInFlow(parsed));
    FObject* byLength = refined(alone->getNextSiblingFO());
    FObject* byPercentage = refined(byLength->getNextSiblingFO());
    // The dimension is evaluated with the container itself passed along, unlike in points(), which
    // reads the stored value alone.
    const auto dimension = [](FObject* fo) {
        return fo->getComputedProperty(fp::inline_progression_dimension, nullptr, fo, 0);
    };
    EXPECT_FALSE(dimension(alone).isCompound());
    EXPECT_TRUE(dimension(byLength).hasNamedItem(name::optimum));
    // The min-width of 10pt has become the minimum component, next to the percentage kept as the
    // optimum.
    EXPECT_FLOAT_EQ(dimension(byLength).getNamedItem(name::minimum).getLengthValue(), 10);
    // A percentage limit bounds the dimension as a length does.
    ASSERT_TRUE(dimension(byPercentage).isCompound());
    EXPECT_TRUE(dimension(byPercentage).hasNamedItem(name::optimum));
    // Only the presence of the minimum is checked, because 10% has no length of its own to compare
    // with.
    EXPECT_TRUE(dimension(byPercentage).hasNamedItem(name::minimum));
    EXPECT_THAT(codes(parsed), IsEmpty());
}

TEST(Refinement, FontSizes)
{
    ParsedFO parsed =
        parseInFlow(R"(<fo:block font-size="-3pt"/><fo:block font-size="bogus"/><fo:block font-size="9pt"/>)");
    FObject* negative = refined(firstInFlow(parsed));
    FObject* bogus = refined(negative->getNextSiblingFO());
    FObject* fine = refined(bogus->getNextSiblingFO());
    // The flag stands for a size that can be used, not for an attribute that was written: all
    // three blocks have a font-size, and only the 9pt one may set it.
    EXPECT_FALSE(negative->hasFlag(FOFlag::FontSizeSpecified));
    EXPECT_FALSE(bogus->hasFlag(FOFlag::FontSizeSpecified));
    EXPECT_TRUE(fine->hasFlag(FOFlag::FontSizeSpecified));
    EXPECT_THAT(codes(parsed), ElementsAre(10761u)); // only the word; a negative size goes without one
}

TEST(Refinement, AnObjectWithoutAttributesIsOnlyMarked)
{
    ParsedFO parsed = parseInFlow("<fo:block/>");
    FObject* fo = refined(firstInFlow(parsed));
    EXPECT_TRUE(fo->hasFlag(FOFlag::Refined));
    // Asking whether the property was computed, and not for its value, tells an object that stored
    // nothing from one that stored an inherited or initial size.
    EXPECT_FALSE(fo->hasComputedProperty(fp::font_size));
}

TEST(Refinement, PropertyRules)
{
    // The weights 1000 and 1001 stand on either side of the limit, so the first block passes and
    // the second is refused.
    ParsedFO parsed = parseInFlow(
        R"(<fo:block id="a" font-weight="1000"/><fo:block id="a" font-weight="1001"/><fo:block text-align=""/>)");
    FObject* first = refined(firstInFlow(parsed));
    FObject* second = refined(first->getNextSiblingFO());
    FObject* third = refined(second->getNextSiblingFO());
    // The id stays with the first block that carries it; the repeated one is reported and must not
    // take over the entry, or references to it would lead to the later block.
    EXPECT_EQ(parsed.tree()->getIdObject(ZuName(u"a")), first);
    EXPECT_EQ(third->getComputedProperty(fp::text_align).getNameValue(), name::start);
    // Both codes come from the second block: first its repeated id, then its weight.
    EXPECT_THAT(codes(parsed), ElementsAre(10768u, 10761u));
}

TEST(Refinement, AWhiteBackgroundIsABackground)
{
    ParsedFO parsed = parseInFlow(R"(<fo:block background-color="white"/><fo:block background-color="transparent"/>)");
    FObject* white = refined(firstInFlow(parsed));
    EXPECT_TRUE(white->hasFlag(FOFlag::BackgroundSpecified));
    // Transparent is written out just as white is, so the flag cannot simply mean that the
    // attribute exists.
    EXPECT_FALSE(refined(white->getNextSiblingFO())->hasFlag(FOFlag::BackgroundSpecified));
}

TEST(Refinement, ARefinementAgainKeepsWhatTheFirstComputed)
{
    // The margin gives the block an attribute, so the second pass has something to refine and does
    // not end with the mere marking of an object without attributes.
    ParsedFO parsed = parseInFlow(R"(<fo:block margin-top="4pt"/>)");
    FObject* fo = refined(firstInFlow(parsed));
    // This value has no attribute behind it. A second pass that cleared the computed values and
    // built them again from the attributes would lose it.
    fo->setComputedProperty(fp::keep_together, ZuValue(name::always));
    fo->refine();
    EXPECT_EQ(fo->getComputedProperty(fp::keep_together).getNameValue(), name::always);
    EXPECT_FLOAT_EQ(points(fo, fp::margin_top), 4);
}

TEST(Refinement, ARefinementAgainKeepsTheXmlIdUnderItsOwnName)
{
    ParsedFO parsed = parseInFlow(R"(<fo:block margin-top="4pt"/>)");
    FObject* fo = refined(firstInFlow(parsed));
    fo->setComputedProperty(fp::xml_id, ZuValue(ZuName(u"kept")));
    fo->refine();
    EXPECT_EQ(fo->getComputedProperty(fp::xml_id).getNameValue(), ZuName(u"kept"));
    // A second pass must not carry the computed xml:id over to id, which would leave the object
    // with a property it was never given.
    EXPECT_FALSE(fo->hasComputedProperty(fp::id));
}

TEST(Refinement, ShorthandsExpandOnce)
{
    ParsedFO parsed = parseInFlow(R"(<fo:block border="red blue"/>)");
    // The object is taken without refined(), because a pass at this point would expand the
    // shorthand before the two direct calls below.
    FObject* fo = firstInFlow(parsed);
    fo->expandShorthandProperties();
    fo->expandShorthandProperties();
    fo->refine();
    // Two colours are no valid border. Three chances to expand it, two direct and one inside
    // refine(), must still give a single report.
    EXPECT_THAT(codes(parsed), ElementsAre(10761u));
}

} // namespace
} // namespace GyrEngine::testing

namespace GyrEngine::testing {
namespace {

TEST(Refinement, DefaultPageMarginsFillWhatTheMasterLeavesOpen)
{
    const std::string masters =
        std::string("<fo:root") + foNamespaces +
        R"(><fo:layout-master-set><fo:simple-page-master master-name="a" margin-left="1pt"><fo:region-body/></fo:simple-page-master><fo:simple-page-master master-name="b" margin="2pt"><fo:region-body/></fo:simple-page-master></fo:layout-master-set></fo:root>)";
    ParsedFO parsed = parseFO(masters);
    // The options are changed after parsing and before refining, so the test also fixes when they
    // are read: during the pass. The reference leads into the settings of the document's own
    // formatter, so the change takes effect there.
    FormatterSettings::Members& options = parsed.formatter->getSettings()->getFormatterSettings()->members();
    options.useDefaultPageMarginXSL = true;
    options.defaultPageMarginTop = ZuValue(ZuLength(36));
    FObject* first = findFO(parsed, ZuName(u"simple-page-master"));
    FObject* second = first->getNextSiblingFO();
    refined(first);
    refined(second);
    EXPECT_FLOAT_EQ(points(first, fp::margin_top), 36);
    // The default fills only open sides. The first master left its top open and gets 36, while the
    // left margin it wrote stays 1.
    EXPECT_FLOAT_EQ(points(first, fp::margin_left), 1);
    EXPECT_FLOAT_EQ(points(second, fp::margin_top), 2); // the shorthand keeps the defaults out
}

TEST(Refinement, PageMarginsFromSpacesByWritingMode)
{
    // The same space-before lands on the edge where blocks begin: the top in lr-tb and the right
    // in tb-rl. One inch is 72 points.
    for (const auto& [mode, side] : {std::pair{"lr-tb", fp::margin_top}, std::pair{"tb-rl", fp::margin_right}}) {
        ParsedFO parsed = parseFO(
            std::string("<fo:root") + foNamespaces +
            R"(><fo:layout-master-set><fo:simple-page-master master-name="a" space-before="1in" writing-mode=")" +
            mode + R"("><fo:region-body/></fo:simple-page-master></fo:layout-master-set></fo:root>)");
        FObject* master = refined(findFO(parsed, ZuName(u"simple-page-master")));
        EXPECT_FLOAT_EQ(points(master, side), 72) << mode;
    }
}

TEST(Refinement, CompoundsTakeTheirMissingComponentsFromTheParent)
{
    // The inner block names just one component of each property. Taken as a whole, those
    // attributes would hide everything the outer block said.
    ParsedFO parsed = parseInFlow(
        R"(<fo:block line-height="14pt" keep-together.within-page="always"><fo:block line-height.minimum="10pt" keep-together.within-line="always"/></fo:block>)");
    FObject* inner = refined(firstInFlow(parsed)->getFirstChildFO());
    const ZuValue lineHeight = inner->getComputedProperty(fp::line_height, nullptr, inner, 0);
    EXPECT_FLOAT_EQ(lineHeight.getNamedItem(name::minimum).getLengthValue(), 10);
    // The outer 14pt stands for all the components of its line height, so the maximum the inner
    // block left out is 14, beside its own minimum of 10.
    EXPECT_FLOAT_EQ(ZuValue(lineHeight.getNamedItem(name::maximum)).normalizeUnit().getLengthValue(), 14);
    const ZuValue keep = inner->getComputedProperty(fp::keep_together, nullptr, inner, 0);
    EXPECT_EQ(keep.getNamedItem(name::within_line).getNameValue(), name::always);
    // The keep within a page comes from the outer block and joins the inner block's own keep
    // within a line, without replacing it.
    EXPECT_EQ(keep.getNamedItem(name::within_page).getNameValue(), name::always);
}

TEST(Refinement, RepairedValues)
{
    ParsedFO parsed = parseFO(
        std::string("<fo:root") + foNamespaces +
        R"(><fo:layout-master-set><fo:simple-page-master master-name="a"><fo:region-body column-gap="-4pt" region-name="xsl-region-body"/><fo:region-before region-name="xsl-region-body"/></fo:simple-page-master></fo:layout-master-set></fo:root>)");
    FObject* body = refined(findFO(parsed, ZuName(u"region-body")));
    FObject* before = refined(body->getNextSiblingFO());
    // A negative gap is reported and then replaced by zero, so layout never meets it.
    EXPECT_FLOAT_EQ(points(body, fp::column_gap), 0);
    // Item 0 is region-name, the one attribute written on this region.
    EXPECT_TRUE(before->getAttributes()->item(0)->getNodeValue().isNull()); // cleared
    EXPECT_FALSE(before->getComputedProperty(fp::region_name).isNull());    // but still stored
    // The negative gap, and the reserved name on the wrong region; the body's own name is fine.
    EXPECT_THAT(codes(parsed), ElementsAre(10761u, 10761u));
}

TEST(Refinement, ClonedBoxDecorationKeepsDefaultWidthsAcrossBreaks)
{
    // The before border has a style but no width, the after border has both. The default width
    // must take on the retained condition just as a written one would.
    ParsedFO parsed = parseInFlow(
        R"(<fo:block kzn:box-decoration-break="clone" border-before-style="solid" border-after-style="solid" border-after-width="3pt"/>)");
    FObject* fo = refined(firstInFlow(parsed));
    EXPECT_EQ(fo->getComputedProperty(fp::border_before_width).getNamedItem(name::conditionality).getNameValue(),
              name::retain);
    // Adding the condition must leave the written length at 3.
    EXPECT_FLOAT_EQ(points(fo, fp::border_after_width), 3);
}

TEST(Refinement, AbsoluteSidesTakeTheBoxDecorationBreakWhereverItStands)
{
    // The sides are made relative as they are refined; the break treatment may come before or after them.
    const struct
    {
        // What is written after border-top-style in the block's start tag. The two flags beside it
        // say which of the relative sides must end up retained across breaks.
        const char* attributes;
        bool borderRetained;
        bool paddingRetained;
    } cases[] = {
        {R"(border-top-width="2pt" padding-left="1pt" kzn:box-decoration-break="clone")", true, true},
        {R"(kzn:box-decoration-break="clone" border-top-width="2pt" padding-left="1pt")", true, true},
        {R"(border-top-width="2pt" kzn:box-decoration-break="padding" padding-left="1pt")", false, true},
        {R"(border-top-width="2pt" padding-left="1pt")", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attributes);
        ParsedFO parsed = parseInFlow(std::string("<fo:block border-top-style=\"solid\" ") + c.attributes + "/>");
        FObject* fo = refined(firstInFlow(parsed));
        // Any answer other than retain counts as not retained, so the case without a break
        // treatment does not depend on what is stored in its place.
        const auto retained = [&](FPName property) {
            return fo->getComputedProperty(property).getNamedItem(name::conditionality).getNameValue() == name::retain;
        };
        EXPECT_EQ(retained(fp::border_before_width), c.borderRetained);
        EXPECT_EQ(retained(fp::padding_start), c.paddingRetained);
        // The length has to survive in every case, whether the condition joined it before or after
        // the side was made relative.
        EXPECT_FLOAT_EQ(points(fo, fp::border_before_width), 2);
    }
}

TEST(Refinement, MessagesCarryNameAndValueWhereverTheArgumentsStand)
{
    // The pass reports 12813 with an empty first argument, as the CSS side does.
    const struct
    {
        QmEngineErrorCode code;
        // The first kind carries name and value in its first two arguments, the second kind in its
        // last two, and the third has just the language tag in the first. A message template that
        // numbers its arguments wrongly would drop the name or the value.
        UnicodeString a0, a1, a2;
    } reports[] = {
        {QmEngineErrorCode::InvalidPropertyValue, u"margin", u"1pt 2pt 3pt 4pt 5pt", u""},
        {QmEngineErrorCode::CssInvalidPropertyValue, u"", u"margin", u"1pt 2pt 3pt 4pt 5pt"},
        {QmEngineErrorCode::UnknownLanguage, u"qqq-ZZ", u"", u""},
    };
    for (const auto& report : reports) {
        // The errors are built directly, with no document parsed, so a failure here points to the
        // message and not to the pass.
        const std::string message = utf8(engineError(report.code, report.a0, report.a1, report.a2).getMessage());
        const bool language = report.code == QmEngineErrorCode::UnknownLanguage;
        EXPECT_THAT(message, ::testing::HasSubstr(language ? "qqq-ZZ" : "margin"));
        // The language report has no property value to look for.
        if (!language) {
            EXPECT_THAT(message, ::testing::HasSubstr("1pt 2pt 3pt 4pt 5pt"));
        }
    }
}

} // namespace
} // namespace GyrEngine::testing

namespace GyrEngine::testing {
namespace {

// A block of a CSS document, as far as refinement asks: the CSS side's element classes are not needed for it.
class CssBlock : public FObject
{
public:
    using FObject::FObject;
    // The same element name for each instance, which is enough because these tests depend on
    // properties and not on the kind of element.
    ZuName getFOName() const override { return name::block; }
    // Makes refinement follow its CSS rules. The properties set and read on this block are
    // accordingly named with FPName's second argument true.
    bool isCSS() const override { return true; }
    bool isBlock() const override { return true; }
};

TEST(Refinement, CssComponentsCompleteAValueComputedBefore)
{
    ParsedFO parsed = parseInFlow("<fo:block/>");
    ZuPtr<CssBlock> css = ZuCommonNS::makeZu<CssBlock>(parsed.tree());
    // The block is hung into the parsed document, below an ordinary block, and then refined
    // directly without its ancestors.
    firstInFlow(parsed)->appendChild(css.get());
    // margin-top gives space-before its length; the space-before given after it in parts adds its condition.
    css->setExplicitProperty(FPName(name::margin_top, true), ZuValue(ZuLength(5)));
    // A compound with a condition and no length, as when only that part of the space was given.
    ZuValue parts = ZuValue::makeCompound();
    parts.setNamedItem(name::conditionality, ZuValue(ZuName(name::retain)));
    css->setExplicitProperty(FPName(name::space_before, true), parts);
    css->refine();
    const ZuValue space = css->getComputedProperty(FPName(name::space_before, true));
    EXPECT_EQ(space.getNamedItem(name::conditionality).getNameValue(), name::retain);
    // Had the later value replaced the earlier one, the 5 from the margin would be gone. The
    // length sits under the empty name, the last place points() looks.
    EXPECT_FLOAT_EQ(space.getNamedItem(ZuName()).getLengthValue(), 5);
    EXPECT_THAT(codes(parsed), IsEmpty());
}

TEST(Refinement, ACssKeywordIsStoredInLowerCase)
{
    ParsedFO parsed = parseInFlow("<fo:block/>");
    // This block has no parent, so what it computes can only come from the two properties set
    // here.
    ZuPtr<CssBlock> block = ZuCommonNS::makeZu<CssBlock>(parsed.tree());
    // The capitals are deliberate: later comparisons are with the lower-case name, so a keyword
    // stored as written would match nothing.
    block->setExplicitProperty(FPName(name::text_align, true), keyword(u"CENTER"));
    block->setExplicitProperty(FPName(name::margin_top, true), keyword(u"auto"));
    block->refine();
    EXPECT_EQ(block->getComputedProperty(FPName(name::text_align, true), nullptr, block.get(), 0).getNameValue(),
              name::center);
    // A CSS element keeps an automatic margin as its space.
    EXPECT_EQ(block->getComputedProperty(FPName(name::space_before, true), nullptr, block.get(), 0).getNameValue(),
              name::auto_);
    EXPECT_THAT(codes(parsed), IsEmpty());
}

} // namespace
} // namespace GyrEngine::testing

namespace GyrEngine::testing {
namespace {

TEST(Refinement, APageNumberCheckBecomesItsReference)
{
    // The four blocks are a complete check, a check with a negative offset, an overprint lacking a
    // colour and a valid overprint.
    ParsedFO parsed = parseInFlow(
        R"(<fo:block kzn:page-number-check="chapter 2 see"/><fo:block kzn:page-number-check="chapter -1"/><fo:block kzn:overprint="stroke paint"/><fo:block kzn:overprint="red zero"/>)");
    FObject* check = refined(firstInFlow(parsed));
    const ZuValue reference = check->getComputedProperty(fp::page_number_check);
    // The text is split into its parts: "chapter" is the id referred to, 2 the offset as an
    // integer and "see" the label.
    EXPECT_EQ(utf8(reference.getNamedItem(name::ref_id).toString()), "chapter");
    EXPECT_EQ(reference.getNamedItem(name::offset).getIntegerValue(), 2);
    EXPECT_EQ(utf8(reference.getNamedItem(name::label).toString()), "see");
    FObject* negative = refined(check->getNextSiblingFO());
    // A refused check is removed from the explicit properties too, so nothing later can read the
    // bad text from there.
    EXPECT_FALSE(negative->hasExplicitProperty(fp::page_number_check));
    FObject* noColour = refined(negative->getNextSiblingFO());
    // Refined only for its reports: had the valid overprint been refused, a third code would show
    // up in the list below.
    refined(noColour->getNextSiblingFO());
    EXPECT_EQ(noColour->getComputedProperty(fp::overprint).getNameValue(), ZuName());
    // The negative offset and the overprint without a colour.
    EXPECT_THAT(codes(parsed), ElementsAre(10761u, 10761u));
}

} // namespace
} // namespace GyrEngine::testing
