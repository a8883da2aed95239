// The manager and its fonts answer several threads at once, as several formatters in one process ask them.
#include "FontFixture.h"

#include <thread>

namespace FontTest {

namespace {

// What one thread makes of a mixed text: the family chosen for each character and the width of each word.
std::vector<std::pair<UnicodeString, float>> work(QmFontManager& manager, const UnicodeString& text)
{
    std::vector<std::pair<UnicodeString, float>> results;
    for (int32_t i = 0; i < text.length(); i = text.moveIndex32(i, 1)) {
        UChar32 ch = text.char32At(i);
        QmFont* font =
            manager.selectFontEx(u"\"Liberation Serif\", serif", 0, ZuCommonNS::ZuScript::ofChar(ch), icu::Locale("ja"),
                                 ch, QmFontManager::FallbackFull, 400, ZuCommonNS::ZuName(u"normal"), normalStretch(),
                                 ZuCommonNS::ZuName(), false);
        QmStringWithGlyphInfo glyphs(text.tempSubString(i, 6));
        results.emplace_back(font->getName(), float(font->getTextWidth2(10, &glyphs, 0, -1, nullptr, 2)));
    }
    return results;
}

} // namespace

TEST(Concurrency, ThreadsGetTheAnswersOfOneThread)
{
    const UnicodeString text(u"Kerning AV, \u65E5\u672C\u8A9E\u306E\u6587\u3002 \u0633\u0644\u0627\u0645 office fi");
    auto alone = ZuCommonNS::makeZu<QmFontManager>();
    std::vector<std::pair<UnicodeString, float>> expected = work(*alone, text);

    auto shared = ZuCommonNS::makeZu<QmFontManager>();
    std::vector<std::vector<std::pair<UnicodeString, float>>> results(4);
    std::vector<std::thread> threads;
    threads.reserve(results.size());
    for (auto& result : results)
        threads.emplace_back([&] {
            for (int round = 0; round < 5; ++round)
                result = work(*shared, text);
        });
    for (std::thread& thread : threads)
        thread.join();
    for (const auto& result : results)
        EXPECT_EQ(result, expected);
}

} // namespace FontTest
