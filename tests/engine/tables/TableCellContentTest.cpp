// What a table cell refuses as its document is read on demand: the cells are first read while the table counts and
// measures them in a trial layout, and the reports of what they hold must still reach the host, once each.
#include "FOFixtures.h"
#include "engine/Errors.h"

#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace GyrEngine::testing {
namespace {

using Code = QmEngineErrorCode;

// Formats the document as the command does, read on demand, and answers the codes of the reports, in order.
std::vector<Code> reportsWhileLoading(const std::string& xml)
{
    ZuPtr<Formatter> formatter =
        ZuPtr<Formatter>::adopt(Formatter::create(Formatter::FormatterType::XslFo, nullptr, false));
    std::istringstream source(xml);
    formatter->loadDocument(source, u"file:///test.fo");
    formatter->startFormatting();
    std::vector<Code> codes;
    for (int guard = 0; guard < 20; ++guard) {
        const bool page = formatter->nextPage() != nullptr;
        bool reported = false;
        for (; formatter->hasError(); reported = true)
            codes.push_back(static_cast<Code>(formatter->popError().getCode()));
        if (!page && !reported)
            break;
    }
    return codes;
}

TEST(TableCellContent, TextAndUnknownPropertiesOfACellAreReportedOnceInEitherLayout)
{
    for (const char* layout : {"", R"( table-layout="fixed" width="100pt")"}) {
        const std::string xml = std::string("<fo:root") + foNamespaces +
                                R"(><fo:layout-master-set><fo:simple-page-master master-name="p" )"
                                R"(page-width="200pt" page-height="200pt"><fo:region-body/></fo:simple-page-master>)"
                                R"(</fo:layout-master-set><fo:page-sequence master-reference="p">)"
                                R"(<fo:flow flow-name="xsl-region-body"><fo:table)" +
                                layout +
                                R"(><fo:table-column column-width="100pt"/><fo:table-body><fo:table-row>)"
                                R"(<fo:table-cell bogus-property="1">loose text<fo:block>kept</fo:block>)"
                                R"(</fo:table-cell></fo:table-row></fo:table-body></fo:table></fo:flow>)"
                                R"(</fo:page-sequence></fo:root>)";
        EXPECT_EQ(reportsWhileLoading(xml), (std::vector<Code>{Code::UnknownProperty, Code::UnexpectedText})) << layout;
    }
}

} // namespace
} // namespace GyrEngine::testing
