// The engine in a host that uses threads: formatters in two threads at once share nothing that is not guarded, and a
// thread may read the pages that one formatter has finished while that formatter goes on. Each run must give the
// pages it gives alone. These tests are meant for the thread sanitizer, which the tsan preset builds them with.
#include "HostPulling.h"
#include "SampleDocuments.h"
#include "TreeFileFixture.h"
#include "common/ZuMutex.h"
#include "graphic/QmGraphicImage.h"
#include "graphics/GraphicArea.h"
#include "properties/FPNames.h"

#include <condition_variable>
#include <deque>
#include <gtest/gtest.h>
#include <mutex>
#include <optional>
#include <thread>

namespace GyrEngine::testing {
namespace {

using Pages = std::vector<std::vector<std::string>>;

struct Book
{
    Formatter::FormatterType type;
    std::string text;
    const char16_t* uri;
};

// Books of a few pages each: long enough for footnotes and tables to cross page breaks, short enough for the thread
// sanitizer, which makes formatting some ten times slower.
constexpr int s_sections = 4;

Book foBook(const std::string& voice)
{
    return {Formatter::FormatterType::XslFo, foSampleBook(voice, s_sections), u"file:///book.fo"};
}

Book htmlBook(const std::string& voice)
{
    return {Formatter::FormatterType::Html, htmlSampleBook(voice, s_sections), u"file:///book.html"};
}

// What a renderer reads of a page: each area's geometry, paint and text, the bytes of its images, and properties
// read through the objects that generated the areas, as a renderer reads link and font data.
std::vector<std::string> readPage(const Area& page)
{
    std::vector<std::string> read = describeTree(&page);
    std::vector<const Area*> pending{&page};
    while (!pending.empty()) {
        const Area* area = pending.back();
        pending.pop_back();
        const auto* graphic = ZuCommonNS::zu_cast<const GraphicArea>(area);
        if (graphic && graphic->getImage() && graphic->getImage()->getBytes())
            read.push_back("image of " + std::to_string(graphic->getImage()->getBytes()->size()) + " bytes");
        if (area->getFObject()) {
            std::string traits;
            area->getFOTrait(fp::font_size).toString().toUTF8String(traits);
            traits += " ";
            area->getFOTrait(fp::font_family).toString().toUTF8String(traits);
            read.push_back(traits);
        }
        for (const Area* child = area->getFirstChildArea(); child; child = child->getNextSiblingArea())
            pending.push_back(child);
    }
    return read;
}

// The book formatted in this thread alone, each page read as it is handed out.
Pages formatAlone(const Book& book)
{
    HostDocument document = loadHostDocument(book.type, book.text, book.uri);
    Pages pages;
    pullAsHost(*document.formatter, [&](Area& page) { pages.push_back(readPage(page)); });
    return pages;
}

// Two books of each family, so that formatters of one family meet in the same code as well as of two.
Book bookNamed(const std::string& name)
{
    if (name == "FoReader")
        return foBook("reader");
    if (name == "FoPrinter")
        return foBook("printer");
    if (name == "HtmlWriter")
        return htmlBook("writer");
    return htmlBook("binder");
}

struct BookPair
{
    const char* first;
    const char* second;
};

void PrintTo(const BookPair& pair, std::ostream* out)
{
    *out << pair.first << " beside " << pair.second;
}

class TwoFormatters : public ::testing::TestWithParam<BookPair>
{
};

TEST_P(TwoFormatters, InTwoThreadsMakeThePagesThatEachMakesAlone)
{
    const Book first = bookNamed(GetParam().first);
    const Book second = bookNamed(GetParam().second);
    const Pages firstAlone = formatAlone(first);
    const Pages secondAlone = formatAlone(second);
    ASSERT_GE(firstAlone.size(), 3u);
    ASSERT_GE(secondAlone.size(), 3u);

    Pages secondThere;
    std::thread other([&] { secondThere = formatAlone(second); });
    const Pages firstThere = formatAlone(first);
    other.join();
    EXPECT_EQ(firstThere, firstAlone);
    EXPECT_EQ(secondThere, secondAlone);
}

// A pair a test, so that the test runner runs them side by side.
INSTANTIATE_TEST_SUITE_P(Books, TwoFormatters,
                         ::testing::Values(BookPair{"FoReader", "HtmlWriter"}, BookPair{"FoReader", "FoPrinter"},
                                           BookPair{"HtmlWriter", "HtmlBinder"}),
                         [](const ::testing::TestParamInfo<BookPair>& info) {
                             return std::string(info.param.first) + "Beside" + info.param.second;
                         });

// Hands pages from the formatting thread to a reader and back, in order.
class PageQueue
{
public:
    void push(ZuPtr<Area> page)
    {
        {
            std::lock_guard hold(m_mutex);
            m_pages.push_back(std::move(page));
        }
        m_changed.notify_all();
    }
    // The next page, waiting for it; null once the queue was closed and emptied.
    ZuPtr<Area> pop()
    {
        std::unique_lock hold(m_mutex);
        m_changed.wait(hold, [&] { return !m_pages.empty() || m_closed; });
        if (m_pages.empty())
            return nullptr;
        ZuPtr<Area> page = std::move(m_pages.front());
        m_pages.pop_front();
        return page;
    }
    // The next page if one is there.
    std::optional<ZuPtr<Area>> tryPop()
    {
        std::lock_guard hold(m_mutex);
        if (m_pages.empty())
            return std::nullopt;
        ZuPtr<Area> page = std::move(m_pages.front());
        m_pages.pop_front();
        return page;
    }
    void close()
    {
        {
            std::lock_guard hold(m_mutex);
            m_closed = true;
        }
        m_changed.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<ZuPtr<Area>> m_pages;
    bool m_closed = false;
};

// The formatting thread hands each page out once the engine counts it ready for a renderer and goes on formatting;
// the reader reads the page under its rendering lock and hands it back, and only then is the page reported output
// and freed.
Pages formatBesideAReader(const Book& book)
{
    HostDocument document = loadHostDocument(book.type, book.text, book.uri);
    Formatter& formatter = *document.formatter;
    PageQueue toRead, read;
    Pages pages;
    std::thread reader([&] {
        while (ZuPtr<Area> page = toRead.pop()) {
            {
                ZuCommonNS::ZuScopedLock rendering(page->getRenderingPageLock());
                pages.push_back(readPage(*page));
            }
            read.push(std::move(page));
        }
    });
    auto handBackRead = [&] {
        while (std::optional<ZuPtr<Area>> page = read.tryPop())
            handBack(formatter, **page);
    };
    pullPages(
        formatter, [&](Area& page) { toRead.push(ZuPtr<Area>(&page)); }, handBackRead);
    toRead.close();
    reader.join();
    handBackRead();
    return pages;
}

class AReaderThread : public ::testing::TestWithParam<const char*>
{
};

TEST_P(AReaderThread, ReadsFinishedPagesWhileTheFormatterGoesOn)
{
    const Book book = bookNamed(GetParam());
    const Pages alone = formatAlone(book);
    ASSERT_GE(alone.size(), 3u);
    EXPECT_EQ(formatBesideAReader(book), alone);
}

INSTANTIATE_TEST_SUITE_P(Books, AReaderThread, ::testing::Values("FoReader", "HtmlWriter"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

} // namespace
} // namespace GyrEngine::testing
