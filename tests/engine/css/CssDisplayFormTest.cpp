// Forms and bidi overrides of CSS documents hand their hooks to the parts of the extension form elements and of
// fo:bidi-override, so they make the same areas.
#include "CssDisplayFixture.h"
#include "areas/text/BidiOverrideImpl.h"
#include "css/RubyFormDisplayModels.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace GyrEngine::testing {
namespace {

namespace name = ZuCommonNS::name;
using ::testing::ElementsAre;

TEST(CssFormModels, BothSpellingsOfAFieldMakeAFieldAreaAndAnOptionGroupMakesNone)
{
    ParsedFO parsed = parseCssInFlow(
        "form { display: form } p { display: block } #a { display: form-field } #b { display: -zu-form-field }"
        "og { display: form-field-optgroup } f { -zu-field-type: text; width: 50pt; height: 12pt }",
        R"(<form id="form"><p>Name <f id="a" name="first"/> <f id="b" name="last"/><og id="og"/></p></form>)");
    std::vector<PageViewportArea*> pages = formatPages(parsed);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_THAT(areaNamesOf(pages[0], cssById(parsed, u"a")), ElementsAre("FormField"));
    EXPECT_THAT(areaNamesOf(pages[0], cssById(parsed, u"b")), ElementsAre("FormField"));
    EXPECT_TRUE(areaNamesOf(pages[0], cssById(parsed, u"og")).empty());
    EXPECT_EQ(areaNamesOf(pages[0], cssById(parsed, u"form")).front(), "Form");
}

// The override is resolved into runs by the bidi manager; the author's element itself is a plain inline area.
TEST(CssBidiOverrideModel, AnOverrideHandsItsHooksToTheOverridePart)
{
    ParsedFO parsed = parseCssInFlow("p { display: block } bdo { display: bidi-override; direction: rtl }",
                                     R"(<p>a<bdo id="o">bc</bdo>d</p>)");
    std::vector<PageViewportArea*> pages = formatPages(parsed);
    ASSERT_EQ(pages.size(), 1u);
    XcssElement* bdo = cssById(parsed, u"o");
    ASSERT_TRUE(bdo->getDisplayModel());
    EXPECT_EQ(bdo->getDisplayModel()->getTypeID(), BidiOverrideModel::s_typeID);
    EXPECT_THAT(areaNamesOf(pages[0], bdo), ElementsAre("Inline"));
}

} // namespace
} // namespace GyrEngine::testing
