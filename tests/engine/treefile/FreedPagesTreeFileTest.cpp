// Freeing the pages already output changes nothing that is written: the area-tree file written page by page, as the
// gyr command writes it, is the same byte for byte whether the formatter frees its output or keeps it.
#include "HostPulling.h"
#include "SampleDocuments.h"
#include "areas/AreaTree.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace GyrEngine::testing {
namespace {

struct Saved
{
    std::string file;
    int pages = 0;
};

Saved saveAsHost(Formatter::FormatterType type, const std::string& text, const UnicodeString& uri, bool keepOutput)
{
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("gyr-freed-" + std::to_string(::getpid()) + ".xml");
    HostDocument document = loadHostDocument(type, text, uri);
    Formatter& formatter = *document.formatter;
    formatter.setKeepOutput(keepOutput);
    AreaTree* saving = nullptr;
    Saved saved;
    saved.pages = pullAsHost(formatter, [&](Area& page) {
        if (saving != formatter.getAreaTree()) {
            saving = formatter.getAreaTree();
            saving->startSaving(UnicodeString::fromUTF8(path.string()));
        }
        saving->saveChildElement(&page);
    });
    if (saving)
        saving->closeDocumentElement();
    std::ifstream in(path, std::ios::binary);
    saved.file.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    std::filesystem::remove(path);
    return saved;
}

// Footnotes, markers retrieved into running headers, page citations forward, tables repeating their header over
// page breaks and images, in XSL-FO and in HTML with CSS; and the XSL-FO book in two columns, whose pages free
// columns half filled by a table.
TEST(FreedPagesTreeFile, TheFileIsTheSameWhetherOutputPagesAreFreedOrKept)
{
    struct Case
    {
        const char* label;
        Formatter::FormatterType type;
        std::string text;
        const char16_t* uri;
    };
    std::string columns = foSampleBook("typesetter", 10);
    columns.replace(columns.find("<fo:region-body"), 15, R"(<fo:region-body column-count="2" column-gap="8pt")");
    for (const Case& c : {
             Case{"XSL-FO", Formatter::FormatterType::XslFo, foSampleBook("reader", 10), u"file:///book.fo"},
             Case{"XSL-FO in columns", Formatter::FormatterType::XslFo, columns, u"file:///columns.fo"},
             Case{"HTML", Formatter::FormatterType::Html, htmlSampleBook("reader", 10), u"file:///book.html"},
         }) {
        SCOPED_TRACE(c.label);
        const Saved kept = saveAsHost(c.type, c.text, c.uri, true);
        const Saved freed = saveAsHost(c.type, c.text, c.uri, false);
        ASSERT_GE(kept.pages, 4);
        EXPECT_EQ(freed.pages, kept.pages);
        ASSERT_GT(kept.file.size(), 1000u);
        EXPECT_EQ(freed.file.size(), kept.file.size());
        if (freed.file != kept.file) {
            const std::size_t at =
                std::mismatch(freed.file.begin(), freed.file.end(), kept.file.begin(), kept.file.end()).first -
                freed.file.begin();
            const std::size_t from = at > 200 ? at - 200 : 0;
            ADD_FAILURE() << "the files part at byte " << at << "; kept:\n"
                          << kept.file.substr(from, 400) << "\nfreed:\n"
                          << freed.file.substr(from, 400);
        }
    }
}

} // namespace
} // namespace GyrEngine::testing
