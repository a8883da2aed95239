// How strongly a break before an item is forbidden: edges, keeps of closing, opening and enclosing areas, the
// keep-together limit, widows, and the line-break rules between two texts.
#include "CursorFixture.h"
#include "FOFixtures.h"
#include "common/ZuValue.h"
#include "engine/ProgressItemInternal.h"
#include "properties/FPNames.h"

#include <climits>
#include <vector>

namespace GyrEngine::testing {
namespace {

namespace name = ZuCommonNS::name;
using Type = ProgressItem::ItemType;
using ZuCommonNS::ZuName;
using ZuCommonNS::ZuValue;

struct KeepAtBreakTest : CursorTest
{
    // A block of `count` lines of 10pt, stacked from `position`; widows and orphans do not bind unless asked.
    BlockArea* paragraph(Area* parent, const std::string& label, int count, float position = 0.0f)
    {
        BlockArea* b = block(parent, label);
        b->setPositionRange(QmLengthRange::fixed(position));
        b->setBPDimRange(QmLengthRange::fixed(10.0f * float(count)));
        for (int i = 0; i < count; ++i) {
            LineArea* l = line(b, label + ".l" + std::to_string(i + 1));
            l->setPositionRange(QmLengthRange::fixed(position + 10.0f * float(i)));
            l->setBPDimRange(QmLengthRange::fixed(10.0f));
            l->setTrait(fp::widows, ZuValue(std::int32_t(1)));
            l->setTrait(fp::orphans, ZuValue(std::int32_t(1)));
        }
        return b;
    }
    static LineArea* lineOf(Area* b, int index)
    {
        Area* l = b->getFirstChildNormalArea();
        for (int i = 1; i < index; ++i)
            l = zu_cast<Area>(l->getNextSibling());
        return zu_cast<LineArea>(l);
    }
    static KeepStrength keepBefore(const Area* area)
    {
        return BlockProgressItem(area, Type::Open).getKeepStrengthWithPrevious(nullptr);
    }
};

TEST_F(KeepAtBreakTest, NoBreakBeforeACloseEdgeNorRightAfterAnOpenEdge)
{
    BlockArea* b1 = paragraph(flow.get(), "b1", 2);
    BlockArea* b2 = paragraph(flow.get(), "b2", 1, 20.0f);
    EXPECT_EQ(BlockProgressItem(b1, Type::Close).getKeepStrengthWithPrevious(nullptr), INT_MAX);
    EXPECT_EQ(keepBefore(lineOf(b1, 1)), INT_MAX); // first content of b1
    EXPECT_EQ(keepBefore(b1), INT_MAX);            // first in the flow
    EXPECT_EQ(keepBefore(lineOf(b1, 2)), INT_MIN);
    EXPECT_EQ(keepBefore(b2), INT_MIN);
}

TEST_F(KeepAtBreakTest, KeepsOfClosingAndOpeningAreasBindTheBreak)
{
    BlockArea* outer = block(flow.get(), "outer");
    BlockArea* last = paragraph(outer, "last", 1);
    BlockArea* next = paragraph(flow.get(), "next", 1, 10.0f);
    last->setTrait(fp::keep_with_next, ZuValue(ZuName(name::always)));
    EXPECT_EQ(keepBefore(next), INT_MAX);

    last->setTrait(fp::keep_with_next, ZuValue(std::int32_t(4)));
    next->setTrait(fp::keep_with_previous, ZuValue(std::int32_t(7)));
    EXPECT_EQ(keepBefore(next), 7);
}

TEST_F(KeepAtBreakTest, KeepTogetherGivesWayOnceTheContentPassesItsLimit)
{
    BlockArea* kept = paragraph(flow.get(), "kept", 3);
    kept->setTrait(fp::keep_together, ZuValue(ZuName(name::always)));
    const LineArea* third = lineOf(kept, 3);
    EXPECT_EQ(keepBefore(third), INT_MAX);

    // Up to the end of the third line the block holds 30pt: more than a limit of 15pt, less than one of 50pt.
    kept->setTrait(fp::keep_together_limit, ZuValue(ZuLength(15.0f)));
    EXPECT_EQ(keepBefore(third), INT_MIN);
    kept->setTrait(fp::keep_together_limit, ZuValue(ZuLength(50.0f)));
    EXPECT_EQ(keepBefore(third), INT_MAX);
}

TEST_F(KeepAtBreakTest, WidowsAndOrphansForbidBreaksThatLeaveTooFewLines)
{
    BlockArea* b = paragraph(flow.get(), "b", 4);
    const struct
    {
        int widows, orphans, breakBeforeLine;
        std::int32_t expected;
    } cases[] = {
        {3, 1, 3, KeepStrength::Forbidden}, // two lines after
        {1, 1, 3, INT_MIN},
        {2, 1, 3, INT_MIN},
        {1, 3, 3, KeepStrength::Forbidden}, // two lines before
        {1, 2, 3, INT_MIN},
    };
    for (const auto& c : cases) {
        for (int i = 1; i <= 4; ++i) {
            lineOf(b, i)->setTrait(fp::widows, ZuValue(std::int32_t(c.widows)));
            lineOf(b, i)->setTrait(fp::orphans, ZuValue(std::int32_t(c.orphans)));
        }
        EXPECT_EQ(keepBefore(lineOf(b, c.breakBeforeLine)), c.expected)
            << "widows " << c.widows << ", orphans " << c.orphans;
    }
}

TEST(KeepAtTextBoundary, WithoutAnIteratorOnlyABreakAfterWhiteSpaceIsAllowed)
{
    EXPECT_EQ(progress::keepAtTextBoundary(nullptr, u"word next", 5, KeepStrength()), INT_MIN);
    EXPECT_EQ(progress::keepAtTextBoundary(nullptr, u"wordnext", 4, KeepStrength(3)), KeepStrength::Forbidden);
}

// Two text areas of one text node side by side in a line of a parsed block.
struct TwoTexts
{
    ParsedFO parsed =
        parseFO(std::string("<fo:root") + foNamespaces + ">" + inFlow("<fo:block>word next</fo:block>") + "</fo:root>");
    ZuPtr<LineArea> line;
    ZuPtr<TextArea> first, second;

    TwoTexts(const UnicodeString& before, const UnicodeString& after)
    {
        AreaTree* tree = parsed.formatter->getAreaTree();
        FObject* block = firstInFlow(parsed);
        FObject* text = zu_cast<FObject>(block->getFirstChild());
        line = ZuCommonNS::makeZu<LineArea>(tree, block);
        first = ZuCommonNS::makeZu<TextArea>(tree, text);
        second = ZuCommonNS::makeZu<TextArea>(tree, text);
        line->appendChild(first);
        line->appendChild(second);
        first->setText(before);
        second->setText(after);
    }
    KeepStrength keep() const
    {
        return InlineProgressItem(second.get(), Type::Open).getKeepStrengthWithPrevious(nullptr);
    }
};

TEST(KeepAtBreakInLine, JoinersAndWordsKeepTextsTogetherAndSpacesLetThemPart)
{
    EXPECT_EQ(TwoTexts(u"word", u"\u2060next").keep(), KeepStrength::Forbidden);
    EXPECT_EQ(TwoTexts(u"word\u200D", u"next").keep(), KeepStrength::Forbidden);
    EXPECT_EQ(TwoTexts(u"word\u2060", u"9th").keep(), KeepStrength::Forbidden);
    EXPECT_EQ(TwoTexts(u"wo", u"rd").keep(), KeepStrength::Forbidden);
    EXPECT_EQ(TwoTexts(u"word", u" next").keep(), INT_MIN);
    EXPECT_EQ(TwoTexts(u"word ", u"next").keep(), INT_MIN);
}

// Text areas of one text node side by side in a line of a parsed block; the keep is asked before the last.
struct TextsInLine
{
    ParsedFO parsed =
        parseFO(std::string("<fo:root") + foNamespaces + ">" + inFlow("<fo:block>word next</fo:block>") + "</fo:root>");
    ZuPtr<LineArea> line;
    std::vector<ZuPtr<TextArea>> texts;

    explicit TextsInLine(const std::vector<UnicodeString>& runs)
    {
        AreaTree* tree = parsed.formatter->getAreaTree();
        FObject* block = firstInFlow(parsed);
        FObject* text = zu_cast<FObject>(block->getFirstChild());
        line = ZuCommonNS::makeZu<LineArea>(tree, block);
        for (const UnicodeString& run : runs) {
            texts.push_back(ZuCommonNS::makeZu<TextArea>(tree, text));
            line->appendChild(texts.back());
            texts.back()->setText(run);
        }
    }
    KeepStrength keep() const
    {
        return InlineProgressItem(texts.back().get(), Type::Open).getKeepStrengthWithPrevious(nullptr);
    }
};

// The texts before and after the break are read with the runs around them, and the break is tested where they meet.
TEST(KeepAtBreakInLine, TheRunsAroundTheBreakAreReadWithIt)
{
    const struct
    {
        std::vector<UnicodeString> runs;
        std::int32_t keep;
    } cases[] = {
        {{u"ab", u"c", u" d"}, INT_MIN},
        {{u"a ", u"b", u"c"}, KeepStrength::Forbidden},
        {{u"a", u" ", u"b"}, INT_MIN},
        {{u"ab", u"c", u" ", u"d"}, INT_MIN},
    };
    for (const auto& c : cases) {
        TextsInLine texts(c.runs);
        EXPECT_EQ(texts.keep(), c.keep) << texts.texts.size();
    }
}

// A break after a space before a letter or digit is settled by what the space follows, there or in the run before;
// after an opening bracket or a quotation mark the line iterator decides, with the text around it.
TEST(KeepAtBreakInLine, ASpaceBeforeALetterPartsTheTextsAfterALetterOrDigitOnly)
{
    const struct
    {
        std::vector<UnicodeString> runs;
        std::int32_t keep;
    } cases[] = {
        {{u"a ", u"b"}, INT_MIN},
        {{u"9", u"  ", u"b"}, INT_MIN},
        {{u"( ", u"b"}, KeepStrength::Forbidden},
        {{u"(", u" ", u"b"}, KeepStrength::Forbidden},
        {{u"a", u"( ", u"b"}, KeepStrength::Forbidden},
        {{u"\u201C", u" ", u"b"}, KeepStrength::Forbidden},
        {{u"a", u" ", u" ", u"b"}, INT_MIN},
        {{u" ", u"b"}, INT_MIN},
    };
    for (const auto& c : cases) {
        TextsInLine texts(c.runs);
        std::string shown;
        for (const UnicodeString& run : c.runs)
            run.toUTF8String(shown += '|');
        EXPECT_EQ(texts.keep(), c.keep) << shown;
    }
}

// Under a keep memo the areas of one object share its keeps, but an area's own keep still binds, and only its break.
TEST(KeepAtBreakInLine, UnderAKeepMemoAnAreasOwnKeepStillBinds)
{
    TextsInLine texts({u"a ", u"b ", u"c"});
    KeepTraitMemo memo;
    const auto keepBefore = [&](int index) {
        return InlineProgressItem(texts.texts[std::size_t(index)].get(), Type::Open)
            .getKeepStrengthWithPrevious(nullptr);
    };
    EXPECT_EQ(keepBefore(1), INT_MIN);
    EXPECT_EQ(keepBefore(2), INT_MIN);
    texts.texts[2]->setTrait(fp::keep_with_previous, ZuValue(ZuName(name::always)));
    texts.texts[0]->setTrait(fp::keep_with_next, ZuValue(std::int32_t(5)));
    EXPECT_EQ(keepBefore(2), INT_MAX);
    EXPECT_EQ(keepBefore(1), 5);
    texts.line->setTrait(fp::keep_together, ZuValue(std::int32_t(8)));
    EXPECT_EQ(keepBefore(1), 8);
}

} // namespace
} // namespace GyrEngine::testing
