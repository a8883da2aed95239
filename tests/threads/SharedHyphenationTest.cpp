// One hyphenation engine asked from two threads at once: its memory of the points each word got is shared by every
// formatter that hyphenates the language, so its answers must be those of an engine that no other thread asks.
#include "hyphen/HyphenationEngine.h"
#include "hyphen/QmHyphenator.h"

#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

namespace GyrEngine::testing {
namespace {

using GyrHyphen::HyphenatePosition;
using GyrHyphen::HyphenationLimits;
using GyrHyphen::QmHyphenator;
using icu::UnicodeString;

std::vector<UnicodeString> texts()
{
    // The capital and the hyphenated entries are there for the two flags that limitsOf switches
    // between the kinds.
    const char16_t* const words[] = {u"characteristically", u"extraordinary", u"pagination",  u"hyphenation",
                                     u"EXTRAORDINARY",      u"co-operation",  u"encyclopedia"};
    std::vector<UnicodeString> result;
    for (int i = 0; i < 40; ++i) {
        UnicodeString text;
        // Steps of 3 through 7 words never repeat a word within a text: text 0 takes words 0, 3,
        // 6, 2 and 5. Text 7 equals text 0, so the 40 texts ask for the same words over and over.
        for (int w = 0; w < 5; ++w)
            text += UnicodeString(words[(i + w * 3) % 7]) + u" ";
        result.push_back(text);
    }
    return result;
}

// Kind 0 gives a remainCount of 2 with both flags on, kind 1 a remainCount of 3 with both off, so
// the two threads ask for the same words under different limits.
HyphenationLimits limitsOf(int kind)
{
    HyphenationLimits limits;
    limits.remainCount = 2 + kind;
    limits.pushCount = 3;
    limits.hyphenateCapitalWords = kind == 0;
    limits.hyphenateHyphenatedWords = kind == 0;
    return limits;
}

// The points of every text under the limits, as text offsets.
std::vector<std::vector<int>> pointsOf(const QmHyphenator& hyphenator, const GyrHyphen::HyphenationEngine* engine,
                                       const std::vector<UnicodeString>& asked, const HyphenationLimits& limits)
{
    std::vector<std::vector<int>> result;
    for (const UnicodeString& text : asked) {
        std::vector<HyphenatePosition> positions;
        hyphenator.getHyphenatePosition(engine, text, limits, positions, nullptr);
        // A text without points still gets its empty list, which keeps the result in step with the
        // texts asked.
        std::vector<int>& points = result.emplace_back();
        for (const HyphenatePosition& position : positions)
            points.push_back(position.point());
    }
    return result;
}

TEST(SharedHyphenation, TwoThreadsAskingOneEngineGetWhatEachGetsAlone)
{
    const UnicodeString folder = UnicodeString::fromUTF8(GyrHyphen::QmHyphenatorBase::s_systemFolder);
    const std::vector<UnicodeString> asked = texts();
    std::vector<std::vector<int>> expected[2];
    for (int kind = 0; kind < 2; ++kind) {
        QmHyphenator alone(folder);
        const GyrHyphen::HyphenationEngine* engine = alone.getEngine(u"en", nullptr, nullptr);
        ASSERT_NE(engine, nullptr) << "the English patterns are missing";
        expected[kind] = pointsOf(alone, engine, asked, limitsOf(kind));
        // Without any points, equal results below would prove little.
        ASSERT_FALSE(expected[kind].front().empty());
    }
    QmHyphenator shared(folder);
    // Fetched once before the thread starts, so both threads ask through the same pointer.
    const GyrHyphen::HyphenationEngine* engine = shared.getEngine(u"en", nullptr, nullptr);
    std::vector<std::vector<int>> got[2];
    // Each thread writes only its own element of got, and both are compared after the join.
    std::thread other([&] { got[1] = pointsOf(shared, engine, asked, limitsOf(1)); });
    got[0] = pointsOf(shared, engine, asked, limitsOf(0));
    other.join();
    EXPECT_EQ(got[0], expected[0]);
    EXPECT_EQ(got[1], expected[1]);
}

} // namespace
} // namespace GyrEngine::testing
