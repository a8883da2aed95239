// Emphasis marks on the base of a ruby move clear of the annotation: past the room the annotations take on the
// marks' side, in place of their own offset from the text.
#include "RubyFixture.h"
#include "areas/kinds/EmphasisArea.h"

#include <gtest/gtest.h>

namespace GyrEngine::testing {
namespace {

namespace name = ZuCommonNS::name;

// The marks of the base text, in document order.
std::vector<EmphasisArea*> baseMarks(const RubyDocument& doc)
{
    std::vector<EmphasisArea*> marks;
    for (PageViewportArea* page : doc.pages)
        for (Area* mark : areasNamed(page, name::Emphasis)) {
            bool inBase = false;
            for (const Area* up = mark->getParentArea(); up && !inBase; up = up->getParentArea())
                inBase = up->getAreaName() == name::RubyBase;
            if (inBase)
                marks.push_back(static_cast<EmphasisArea*>(mark));
        }
    return marks;
}

// How far the ruby moved each mark from where the mark itself would stand.
std::vector<float> moves(const RubyDocument& doc)
{
    std::vector<float> out;
    for (const EmphasisArea* mark : baseMarks(doc))
        out.push_back(float(mark->getBaselineOffset()) - float(mark->getMarkShift()));
    return out;
}

std::string marked(const std::string& position, const std::string& offset = "0pt")
{
    return "kzn:text-emphasis-style=\"filled\" kzn:text-emphasis-position=\"" + position +
           "\" kzn:text-emphasis-offset=\"" + offset + "\"";
}

std::string rubyAt(const std::string& position)
{
    return "kzn:ruby-position=\"" + position + "\"";
}

// The annotation is 5pt (half the 10pt text) with no offset of its own: that is the room it takes on its side.
TEST(RubyEmphasis, MarksOnTheAnnotationsSideMovePastItAndOthersStay)
{
    const struct
    {
        const char* what;
        std::string marks, ruby;
        float move;
    } cases[] = {
        {"before, under ruby before", marked("before"), rubyAt("before"), 5.0f},
        {"their offset gives way to the annotation's room", marked("before", "2pt"), rubyAt("before"), 3.0f},
        {"an offset beyond the room brings them in", marked("before", "7pt"), rubyAt("before"), -2.0f},
        {"after, under ruby after", marked("after"), rubyAt("after"), -5.0f},
        {"below is the after side", marked("below"), rubyAt("after"), -5.0f},
        {"above is the before side", marked("above"), rubyAt("before"), 5.0f},
        {"after, under ruby before", marked("after"), rubyAt("before"), 0.0f},
        {"before, under ruby after", marked("before"), rubyAt("after"), 0.0f},
    };
    for (const auto& c : cases) {
        RubyDocument doc("<fo:inline " + c.marks + ">" + ruby("日本", "にほん", c.ruby) + "</fo:inline>");
        const std::vector<float> moved = moves(doc);
        ASSERT_EQ(moved.size(), 2u) << c.what << ": a mark for each base character";
        for (float move : moved)
            EXPECT_NEAR(move, c.move, 0.01f) << c.what;
    }
}

// The marks of an inner ruby's base move past what the outer annotation counts, its own room with the inner one's.
TEST(RubyEmphasis, MarksUnderANestedRubyMovePastBothAnnotations)
{
    const struct
    {
        const char* what;
        std::string marks, inner, outer;
        float move;
    } cases[] = {
        {"both before", marked("before"), rubyAt("before"), rubyAt("before"), 10.0f},
        {"marks after, inner before, outer after", marked("after"), rubyAt("before"), rubyAt("after"), -5.0f},
        {"marks before, inner before, outer after", marked("before"), rubyAt("before"), rubyAt("after"), 5.0f},
    };
    for (const auto& c : cases) {
        RubyDocument doc("<fo:inline " + c.marks + "><kzn:ruby " + c.outer + "><kzn:ruby-base>" +
                         ruby("漢字", "かんじ", c.inner) + "</kzn:ruby-base><kzn:ruby-text>kanji</kzn:ruby-text>" +
                         "</kzn:ruby></fo:inline>");
        const std::vector<float> moved = moves(doc);
        ASSERT_EQ(moved.size(), 2u) << c.what;
        for (float move : moved)
            EXPECT_NEAR(move, c.move, 0.01f) << c.what;
    }
}

// Annotation text carries no marks of its own, and text outside the ruby keeps its marks where they are.
TEST(RubyEmphasis, TextOutsideTheBaseKeepsItsMarks)
{
    RubyDocument doc("<fo:inline " + marked("before") + ">東" + ruby("日本", "にほん") + "</fo:inline>");
    TextArea* outside = doc.plainText("東");
    ASSERT_NE(outside, nullptr);
    auto* mark = zu_cast<EmphasisArea>(outside->getLastChildArea());
    ASSERT_NE(mark, nullptr);
    EXPECT_FLOAT_EQ(float(mark->getBaselineOffset()), float(mark->getMarkShift()));
    EXPECT_EQ(baseMarks(doc).size(), 2u);
}

} // namespace
} // namespace GyrEngine::testing
