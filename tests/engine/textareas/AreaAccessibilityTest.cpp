// What tagged output reads of areas: descriptions, annotation contents and traits, structure tags, the content
// digest and the last run's line-end state.
#include "TextRunFixture.h"
#include "areas/AreaFlags.h"
#include "properties/FPNames.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace GyrEngine {
namespace {

using testing::TextRun;
namespace name = ZuCommonNS::name;

// An inline area holding inline areas of text runs (each run keeps the tree it was made in).
struct Holder
{
    // Declared before the area below because members are initialized in order, and that area is
    // made in this run's tree.
    TextRun first{u"", 10.0f};
    ZuPtr<InlineArea> area = ZuCommonNS::makeZu<InlineArea>(first.tree.get(), nullptr);
    std::vector<ZuPtr<Area>> kept;
    // Held by pointer so that a run stays at its address when the vector grows; the areas of the
    // runs hang under the inline areas made below.
    std::vector<std::unique_ptr<TextRun>> runs;

    // Adds one inline area under the common one, with one run for each text in order. The caller
    // gets a plain pointer that is good only as long as this object lives.
    InlineArea* inlineOf(const std::vector<UnicodeString>& texts)
    {
        auto holder = ZuCommonNS::makeZu<InlineArea>(first.tree.get(), nullptr);
        for (const UnicodeString& text : texts) {
            runs.push_back(std::make_unique<TextRun>(text, 10.0f));
            holder->appendChild(runs.back()->area.get());
        }
        area->appendChild(holder.get());
        kept.push_back(ZuPtr<Area>(holder.get()));
        return holder.get(); // NOLINT(clang-analyzer-cplusplus.NewDelete): kept holds the holder
    }
};

TEST(AltText, ChildrenAreCollectedUpToTheLimit)
{
    Holder h;
    const UnicodeString fifty(u"abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwx");
    h.inlineOf({fifty});
    h.inlineOf({fifty});
    h.inlineOf({fifty});
    // Two texts of 50 characters make 100; the third is not cut to fit but replaced whole by the
    // dots, so 103 characters come back.
    EXPECT_EQ(h.area->getAltText(false, false), fifty + fifty + u"...");
}

TEST(AltText, TheAlternativeTextWinsAndAnEmptyAreaFallsBackOnItsRole)
{
    Holder h;
    h.inlineOf({u"seen"});
    EXPECT_EQ(h.area->getAltText(true, false), UnicodeString(u"seen"));
    h.area->setTrait(fp::alternative_text, ZuValue(u"described"));
    EXPECT_EQ(h.area->getAltText(true, false), UnicodeString(u"described"));

    auto empty = ZuCommonNS::makeZu<InlineArea>(h.first.tree.get(), nullptr);
    // With the first argument true, an area with neither text nor role gives a single space; with
    // false, it gives an empty string.
    EXPECT_EQ(empty->getAltText(true, false), UnicodeString(u" "));
    EXPECT_EQ(empty->getAltText(false, false), UnicodeString());
    // A role of none counts as no role, so the single space comes back rather than the word.
    empty->setTrait(fp::role, ZuValue(ZuName(name::none)));
    EXPECT_EQ(empty->getAltText(true, false), UnicodeString(u" "));
    empty->setTrait(fp::role, ZuValue(u"figure"));
    EXPECT_EQ(empty->getAltText(true, false), UnicodeString(u"figure"));
    // No contents are set yet, so the role stands in for them until the trait below takes over.
    EXPECT_EQ(empty->getAnnotationContents(true), UnicodeString(u"figure"));
    empty->setTrait(fp::annotation_contents, ZuValue(u"note"));
    EXPECT_EQ(empty->getAnnotationContents(true), UnicodeString(u"note"));
}

TEST(TagName, ThePdfTagIsLowerCased)
{
    Holder h;
    EXPECT_EQ(h.area->getTagName(), ZuName());
    h.area->setTrait(fp::pdf_tag, ZuValue(u"H1"));
    // The tag itself keeps its case; only the name made from it is lowered.
    EXPECT_EQ(h.area->getPdfTag(), UnicodeString(u"H1"));
    EXPECT_EQ(h.area->getTagName(), ZuName(u"h1"));
}

TEST(ContentDigest, PageNumbersDoNotChangeItAndLettersDo)
{
    auto digestOf = [](const UnicodeString& before, const UnicodeString& number) {
        Holder h;
        h.inlineOf({before});
        InlineArea* pageNumber = h.inlineOf({number});
        // The flag goes on the inline area around the run, not on the run, and still keeps the
        // run's text out of the digest.
        pageNumber->setFlag2(AreaFlag2::PageNumberArea);
        return h.area->getInnerTextContentDigest();
    };
    const std::string digest = digestOf(u"See page ", u"3");
    EXPECT_EQ(digest.size(), 16u);
    EXPECT_EQ(digestOf(u"See page ", u"12"), digest);
    // Both texts have nine characters and differ only in the last, so a digest of the length alone
    // would not pass.
    EXPECT_NE(digestOf(u"See pager", u"3"), digest);
}

TEST(LineEnd, TheLastRunOfTheSubtreeTells)
{
    Holder h;
    InlineArea* words = h.inlineOf({u"one ", u"two"});
    // The flags are set on the run "two" but read from the outermost area, two levels up, so the
    // answer must come from the end of the subtree.
    auto* last = zu_cast<TextArea>(words->getLastChild());
    last->setTextFlag(TextFlag::HyphenatedEnd);
    EXPECT_TRUE(h.area->isHyphenated());
    EXPECT_FALSE(h.area->isSuppressedAtLineBreak());
    // Cleared first, so that the next answer rests on the break space alone.
    last->setTextFlag(TextFlag::HyphenatedEnd, false);
    last->setTextFlag(TextFlag::BreakSpace);
    EXPECT_TRUE(h.area->isSuppressedAtLineBreak());
    EXPECT_EQ(Area::getHyphenationCharacter(h.area.get()), UnicodeString());
}

TEST(Annotations, OnlyTheFirstPieceIsAnnotated)
{
    Holder h;
    EXPECT_EQ(h.area->getAnnotation(), nullptr);
    h.area->setTrait(fp::annotation_type, ZuValue(u"text"));
    // Fetched once and used to the end: traits set on the area later show through this same
    // object.
    QmAnnotation* note = h.area->getAnnotation();
    ASSERT_NE(note, nullptr);
    EXPECT_FALSE(note->getAnnotationOpen());
    for (ZuName open : {ZuName(name::true_), ZuName(name::yes)}) {
        h.area->setTrait(fp::annotation_open, ZuValue(open));
        EXPECT_TRUE(note->getAnnotationOpen());
    }
    const ZuLength fallback(20.0f);
    EXPECT_FLOAT_EQ(note->getAnnotationWidth(fallback), 20.0f); // auto
    // A width this close to zero is treated like auto and gives the fallback of 20.
    h.area->setTrait(fp::annotation_width, ZuValue(ZuLength(0.0005f, ZuCommonNS::ZuUnitType::mm)));
    EXPECT_FLOAT_EQ(note->getAnnotationWidth(fallback), 20.0f);
    // One millimetre is 72 / 25.4 = 2.8346 points, enough to replace the fallback.
    h.area->setTrait(fp::annotation_width, ZuValue(ZuLength(1.0f, ZuCommonNS::ZuUnitType::mm)));
    EXPECT_NEAR(note->getAnnotationWidth(fallback), 2.8346f, 0.001f);

    auto piece = ZuCommonNS::makeZu<InlineArea>(h.first.tree.get(), nullptr);
    piece->setTrait(fp::annotation_type, ZuValue(u"text"));
    // The piece has an annotation type of its own, yet following another area is enough to leave
    // it without an annotation.
    piece->setPreviousContinued(h.area.get());
    EXPECT_EQ(piece->getAnnotation(), nullptr);
    piece->setPreviousContinued(nullptr);
}

} // namespace
} // namespace GyrEngine
