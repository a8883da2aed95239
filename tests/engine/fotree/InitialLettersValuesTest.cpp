// The initial-letters values as a block reads them (size, sink, extra lines, leading punctuation), how the refiner's
// strict reading tells valid values from invalid ones, and which blocks stop a letter from sinking into their lines.
#include "FOFixtures.h"
#include "common/ZuNames.h"
#include "common/ZuParser.h"
#include "fotree/InitialLetters.h"
#include "fotree/elements/FOBlock.h"
#include "fotree/elements/FOInlineContainer.h"
#include "text/QmBidiManager.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>

using namespace GyrEngine;
using namespace GyrEngine::testing;
using ZuCommonNS::ZuParser;
using ZuCommonNS::ZuValue;
using Letters = FObject::InitialLetters;

namespace {

// A value as the property holds it: one token typed, several as their text.
ZuValue valueOf(const char* text)
{
    return ZuParser::parse(UnicodeString::fromUTF8(text));
}

// Only the tables hold this marker. In the letters themselves an undecided sink is NaN, which
// equals nothing, itself included, so the loop below turns the marker into an isnan check.
constexpr float none = -1.0f; // the sink is left to the letters' layout

} // namespace

// With false as its second argument, parse answers whether the value yields letters at all, so a
// flawed sink still passes and shows up in the fields instead.
TEST(InitialLettersValues, SizeSinkAndExtraLines)
{
    struct Case // NOLINT(clang-analyzer-optin.performance.Padding): the fields in the order of the rows
    {
        const char* value;
        bool letters;
        float size, sink;
        int extraLines;
        // Tells a size counted in lines ("3") from one given as a length ("24pt").
        bool inLines;
    };
    // A size in lines supplies the missing sink, rounded down: "2.5" sinks 2. A length has no line
    // count to take it from, so "24pt" leaves it open. The keyword raise means a sink of 1, but a
    // number wins over it: "3 2 raise" sinks 2.
    const Case cases[] = {
        {"3", true, 3, 3, 0, true},
        {"3 2", true, 3, 2, 0, true},
        {"3 raise", true, 3, 1, 0, true},
        {"3 2 raise", true, 3, 2, 0, true},
        {"3 drop", true, 3, 3, 0, true},
        {"2.5", true, 2.5f, 2, 0, true},
        {"3 2 adjacent", true, 3, 2, Letters::AllLines, true},
        {"adjacent 3 2 1", true, 3, 2, Letters::AllLines, true},
        {"3 2 4", true, 3, 2, 4, true},
        // Read normally, a broken sink is taken whole or left to the size.
        {"3 2.5", true, 3, 2, 0, true},
        {"3 0", true, 3, 3, 0, true},
        {"0.5", false, 0, 0, 0, true},
        {"0pt", false, 0, 0, 0, false},
        {"24pt", true, 24, none, 0, false},
        {"24pt raise", true, 24, 1, 0, false},
        {"24pt 3", true, 24, 3, 0, false},
        {"raise drop", false, 0, 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        Letters letters;
        ASSERT_EQ(letters.parse(valueOf(c.value), false), c.letters);
        // Rows without letters end here, so their remaining columns are not compared.
        if (!c.letters)
            continue;
        EXPECT_FLOAT_EQ(letters.size, c.size);
        EXPECT_EQ(letters.isSizeInLines(), c.inLines);
        if (c.sink == none)
            EXPECT_TRUE(std::isnan(letters.sink));
        else
            EXPECT_FLOAT_EQ(letters.sink, c.sink);
        EXPECT_EQ(letters.extraLines, c.extraLines);
    }
}

TEST(InitialLettersValues, NormalIsNoLettersButValid)
{
    // The default-made value stands beside "normal" to show that an empty property reads the same
    // way.
    for (const ZuValue& value : {valueOf("normal"), ZuValue()}) {
        Letters letters;
        // The second argument changes the question: false asks whether there are letters, true
        // whether the value is acceptable. "normal" answers no to the first and yes to the second,
        // so the two results must not be used for one another.
        EXPECT_FALSE(letters.parse(value, false));
        EXPECT_TRUE(letters.parse(value, true));
        EXPECT_FLOAT_EQ(letters.size, 0.0f); // untouched
    }
}

TEST(InitialLettersValues, StrictReadingRejectsBrokenCounts)
{
    struct Case
    {
        const char* value;
        bool valid;
    };
    // Zero is accepted as the count of extra lines ("3 2 0") but not as the sink ("3 0"). "3 2.5"
    // and "3 0" do give letters in the normal reading above; only the strict one refuses them.
    const Case cases[] = {
        {"3 2", true},  {"3 2 0", true},   {"24pt 3", true}, {"3 2.5", false},
        {"3 0", false}, {"3 2 -1", false}, {"0.5", false},   {"-2pt", false},
    };
    for (const Case& c : cases) {
        Letters letters;
        EXPECT_EQ(letters.parse(valueOf(c.value), true), c.valid) << c.value;
    }
}

// The three readers share one signature, so a pointer to member in each row lets a single loop
// drive them all.
TEST(InitialLettersValues, LeadingPunctuation)
{
    using Parse = bool (Letters::*)(const ZuValue&);
    struct Case
    {
        Parse parse;
        const char* value;
        bool valid;
        // Compared for rejected values too: a failed reading keeps the flags it had set before the
        // fault, as "hang intrude" keeps Hang. The fields therefore mean something only together
        // with the returned answer.
        std::uint32_t flags;
    };
    const Parse punct = &Letters::getInitialLettersLeadingPunct;
    const Parse position = &Letters::getInitialLettersLeadingPunctPosition;
    const Parse shift = &Letters::getInitialLettersLeadingPunctShift;
    // A length alone is enough for the shift ("2pt") but not for the position ("3pt"), where it
    // has to accompany a keyword. A second item of the same kind makes the value invalid, as in
    // "12pt 14pt" or "red blue".
    const Case cases[] = {
        {punct, "normal", true, 0},
        {punct, "italic", true, Letters::Italic},
        {punct, "12pt italic red", true, Letters::Italic},
        {punct, "12pt 14pt", false, 0},
        {punct, "italic italic", false, Letters::Italic},
        {punct, "red blue", false, 0},
        {punct, "bold", false, 0},
        {position, "hang", true, Letters::Hang},
        {position, "3pt", false, 0},
        {position, "hang 3pt", true, Letters::Hang},
        {position, "intrude 3pt", true, Letters::Intrude},
        {position, "hang intrude", false, Letters::Hang},
        {shift, "2pt", true, 0},
        {shift, "middle", true, Letters::ShiftMiddle},
        {shift, "middle 2pt", true, Letters::ShiftMiddle},
        {shift, "middle after", false, Letters::ShiftMiddle},
        {shift, "2pt 3pt", false, 0},
        {shift, "sideways", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        Letters letters;
        // The inner parentheses are required, since a call binds tighter than the .* operator.
        EXPECT_EQ((letters.*c.parse)(valueOf(c.value)), c.valid);
        EXPECT_EQ(letters.leadingPunctFlags, c.flags);
    }

    Letters all;
    ASSERT_TRUE(all.getInitialLettersLeadingPunct(valueOf("12pt italic red")));
    EXPECT_FLOAT_EQ(all.leadingPunctSize, 12.0f);
    EXPECT_FALSE(all.leadingPunctColor.isInvalid());
    EXPECT_TRUE(all.isInitialLettersLeadingPunctuation());

    // "hide" is stored as a size of zero, which still counts as a setting for the punctuation;
    // untouched letters answer false.
    Letters hidden;
    ASSERT_TRUE(hidden.getInitialLettersLeadingPunct(valueOf("hide")));
    EXPECT_FLOAT_EQ(hidden.leadingPunctSize, 0.0f);
    EXPECT_TRUE(hidden.isInitialLettersLeadingPunctuation());
    EXPECT_FALSE(Letters().isInitialLettersLeadingPunctuation());
}

namespace {

ParsedFO document(const std::string& flowContent)
{
    return parseFO(std::string("<fo:root") + foNamespaces + ">" + inFlow(flowContent) + "</fo:root>");
}

} // namespace

TEST(InitialLettersValues, ABlockReadsItsOwnLetters)
{
    // The second block carries no letters of its own, which shows below that a block does not pick
    // them up from its neighbour.
    ParsedFO parsed = document(R"(<fo:block kzn:initial-letters="3 2" )"
                               R"(kzn:initial-letters-leading-punctuation-position="hang">“Once</fo:block>)"
                               "<fo:block>plain</fo:block>");
    FObject* lettered = firstInFlow(parsed);
    ASSERT_TRUE(lettered);
    const Letters* letters = lettered->getInitialLetters();
    ASSERT_TRUE(letters);
    EXPECT_FLOAT_EQ(letters->sink, 2.0f);
    EXPECT_EQ(letters->leadingPunctFlags, Letters::Hang);
    // The same pointer comes back, so a second call does not build the letters anew.
    EXPECT_EQ(lettered->getInitialLetters(), letters); // kept

    EXPECT_EQ(lettered->getNextSiblingFO()->getInitialLetters(), nullptr);
}

TEST(InitialLettersValues, BlocksThatStopTheSinking)
{
    struct Case
    {
        const char* flowContent;
        bool barrier;
    };
    // "normal" gives the block no letters and yet makes it a barrier, so the test for a barrier
    // cannot rest on whether letters exist.
    const Case cases[] = {
        {"<fo:block>a</fo:block>", false},
        {R"(<fo:block clear="none">a</fo:block>)", false},
        {R"(<fo:block clear="both">a</fo:block>)", true},
        {R"(<fo:block clear="start">a</fo:block>)", true},
        {R"(<fo:block kzn:initial-letters="normal">a</fo:block>)", true},
        // Inside an inline a block breaks the line the letter stands in; a block in a wrapper does not.
        {"<fo:block><fo:inline><fo:block>a</fo:block></fo:inline></fo:block>", true},
        {"<fo:block><fo:wrapper><fo:block>a</fo:block></fo:wrapper></fo:block>", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flowContent);
        ParsedFO parsed = document(c.flowContent);
        auto blocks = parsed.tree()->getDocumentElement()->getElementsByTagName(ZuCommonNS::ZuName(u"block"));
        // Elements come in document order, so the last block is the innermost one in the nested
        // rows and the only one in the others.
        auto* block = ZuCommonNS::zu_cast<FOBlock>(blocks.back().get());
        ASSERT_TRUE(block);
        EXPECT_EQ(block->isInitialLettersBarrier(), c.barrier);
    }
}

TEST(InitialLettersValues, EachLineBesideTheLettersKeepsItsGap)
{
    struct Case
    {
        const char* endIndent;
        // The line asked about, counted from 0, and the line whose gap is already taken into
        // account, or -1 for none.
        int line, ref;
        float gap;
    };
    const Case cases[] = {
        {"2pt 4pt 6pt", 0, -1, 2}, {"2pt 4pt 6pt", 1, 0, 2}, {"2pt 4pt 6pt", 2, 0, 4},
        {"2pt 4pt 6pt", 0, 0, 0},  {"2pt 4pt 6pt", 3, 0, 0}, // below the letters
        {"2pt 4pt", 2, -1, 4},                               // the last gap goes on
        {"5pt", 0, -1, 5},         {"5pt", 1, 0, 0},         {"auto", 0, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.endIndent) + " line " + std::to_string(c.line));
        ParsedFO parsed =
            document(std::string(R"(<fo:block kzn:initial-letters-end-indent=")") + c.endIndent + R"(">a</fo:block>)");
        auto* block = ZuCommonNS::zu_cast<FOBlock>(firstInFlow(parsed));
        ASSERT_TRUE(block);
        EXPECT_FLOAT_EQ(block->getInitialLettersEndIndent(c.line, c.ref), 0.0f); // beside no letters
        // An inline container that holds letters sinking three lines, as deployment leaves it.
        auto container = ZuCommonNS::makeZu<FOInlineContainer>(parsed.tree());
        FObject::InitialLettersInfo& info = container->holdInitialLettersInfo();
        info.lineHeight = 12.0f;
        info.sizeLines = 3.0f;
        info.sinkLines = 3;
        block->setInitialLetterContainer(container.get());
        EXPECT_FLOAT_EQ(block->getInitialLettersEndIndent(c.line, c.ref), c.gap);
        // Detached while the container still lives: it is declared after the document and so
        // destroyed before the tree that holds the block.
        block->setInitialLetterContainer(nullptr);
    }
}

TEST(InitialLettersValues, TheRefinerDropsAnInvalidValue)
{
    struct Case
    {
        const char* attribute;
        bool valid;
    };
    const Case cases[] = {
        {R"(kzn:initial-letters="3 2")", true},
        {R"(kzn:initial-letters="3 2.5")", false},
        {R"(kzn:initial-letters-leading-punctuation="italic italic")", false},
        {R"(kzn:initial-letters-leading-punctuation-position="4pt")", false},
        {R"(kzn:initial-letters-leading-punctuation-shift="before after")", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attribute);
        ParsedFO parsed = document(std::string("<fo:block ") + c.attribute + ">Once</fo:block>");
        FObject* block = firstInFlow(parsed);
        ASSERT_TRUE(block);
        block->refine();
        int invalid = 0;
        // Counts this one code, so other messages do not matter, and the comparison below also
        // fails if one bad value is reported twice.
        for (const ZuCommonNS::ZuError& error : parsed.takeErrors())
            invalid += error.getCode() == int(QmEngineErrorCode::InvalidPropertyValue);
        EXPECT_EQ(invalid, c.valid ? 0 : 1);
    }
    // Read normally, "3 0" would give letters sinking three lines. Finding none after refine shows
    // that the value was removed and not merely reported.
    ParsedFO parsed = document(R"(<fo:block kzn:initial-letters="3 0">Once</fo:block>)");
    firstInFlow(parsed)->refine();
    EXPECT_EQ(firstInFlow(parsed)->getInitialLetters(), nullptr);
}

TEST(InitialLettersValues, TheLettersAreTheFirstLetterOrGraphicBeforeAnyBarrier)
{
    struct Case
    {
        const char* content;
        const char* found; // the local name of what carries the letters; empty when nothing does
        const char* text;
    };
    // The search passes over an inline holding only a space, a marker and a float, and goes down
    // into inlines and a nested block. A page number ends it with nothing found, although text
    // follows.
    const Case cases[] = {
        {"Once", "#text", "O"},
        {"<fo:inline> </fo:inline><fo:inline>Once</fo:inline>", "#text", "O"},
        {R"(<fo:marker marker-class-name="m">X</fo:marker><fo:float><fo:block>F</fo:block></fo:float>Once)", "#text",
         "O"},
        {"<fo:block>Once</fo:block>", "#text", "O"},
        {R"(<fo:external-graphic src="a.png"/>nce)", "external-graphic", ""},
        {"<fo:page-number/>Once", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        ParsedFO parsed = document(std::string("<fo:block>") + c.content + "</fo:block>");
        auto* block = ZuCommonNS::zu_cast<FOBlock>(firstInFlow(parsed));
        ASSERT_TRUE(block);
        UnicodeString text;
        std::int32_t length = -1;
        FObject* found = block->getInitialLettersFO(text, length);
        if (!*c.found) {
            EXPECT_EQ(found, nullptr);
            continue;
        }
        ASSERT_TRUE(found);
        std::string name;
        found->getNodeName().toUTF8String(name);
        // The node name may carry a prefix, so the local name is looked for inside it.
        EXPECT_NE(name.find(c.found), std::string::npos) << name;
        std::string letters;
        // The text handed back is the letter alone, "O" of "Once", and is empty when a graphic
        // takes its place.
        text.toUTF8String(letters);
        EXPECT_EQ(letters, c.text);
    }
}
