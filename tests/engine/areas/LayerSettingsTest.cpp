// The document's layers: definitions read clause by clause, problems collected and reported once.
#include "FOFixtures.h"
#include "Utf8.h"
#include "areas/AreaRoot.h"
#include "areas/AreaTree.h"
#include "common/ZuNames.h"
#include "engine/Errors.h"

#include <gtest/gtest.h>

namespace GyrEngine::testing {
namespace {

namespace name = ZuCommonNS::name;

struct Root
{
    ZuPtr<Formatter> formatter =
        ZuPtr<Formatter>::adopt(Formatter::create(Formatter::FormatterType::XslFo, nullptr, false));
    ZuPtr<AreaTree> tree;
    ZuPtr<AreaRoot> root;

    Root()
    {
        tree = ZuCommonNS::makeZu<AreaTree>(formatter.get());
        root = ZuPtr<AreaRoot>(tree->createArea(name::AreaRoot, nullptr).get());
    }

    Area::LayerSetting read(const UnicodeString& definition, std::vector<AreaRoot::LayerError>& errors)
    {
        return root->getLayerSetting(definition, errors);
    }
};

TEST(LayerSettings, ClausesFillTheRecordAndLeaveTheRestAtTheirDefaults)
{
    Root r;
    std::vector<AreaRoot::LayerError> errors;
    Area::LayerSetting layer = r.read(u"notes on view off locked", errors);
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(layer.name, UnicodeString(u"notes"));
    EXPECT_EQ(layer.state, 1);
    EXPECT_EQ(layer.viewState, 2);
    EXPECT_TRUE(layer.locked);
    EXPECT_EQ(layer.printState, 0);
    EXPECT_EQ(layer.zoomMax, std::numeric_limits<float>::max());

    layer = r.read(u"a zoom 0.5 2 print ON creator 'Me' technical lang 'de' preferred user individual 'Ann' "
                   u"page-element header-footer intent design",
                   errors);
    EXPECT_TRUE(errors.empty());
    EXPECT_FLOAT_EQ(layer.zoomMin, 0.5f);
    EXPECT_FLOAT_EQ(layer.zoomMax, 2.0f);
    EXPECT_EQ(layer.printState, 1);
    EXPECT_EQ(layer.creator, UnicodeString(u"Me"));
    EXPECT_EQ(layer.creatorSubtype, name::technical);
    EXPECT_EQ(layer.languageUtf8, "de");
    EXPECT_TRUE(layer.languagePreferred);
    EXPECT_EQ(layer.userType, name::individual);
    ASSERT_EQ(layer.userNames.size(), 1u);
    EXPECT_EQ(layer.pageElement, name::header_footer);
    EXPECT_EQ(layer.intent, name::design);

    // A clause keyword that follows a creator without subtype, or a single zoom number, is read as a clause.
    layer = r.read(u"b creator 'X' zoom 3 print off", errors);
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(layer.creatorSubtype, ZuName());
    EXPECT_FLOAT_EQ(layer.zoomMin, 3.0f);
    EXPECT_EQ(layer.zoomMax, std::numeric_limits<float>::max());
    EXPECT_EQ(layer.printState, 2);
}

TEST(LayerSettings, AProblemEndsItsDefinitionAndKeepsWhatWasRead)
{
    const struct
    {
        const char16_t* definition;
        AreaRoot::LayerError::Code code;
        const char16_t* token;
    } cases[] = {
        {u"a view", AreaRoot::LayerError::InsufficientToken, u"view"},
        {u"a view maybe", AreaRoot::LayerError::UnexpectedToken, u"maybe"},
        {u"a creator", AreaRoot::LayerError::NeedsString, u"creator"},
        {u"a zoom big", AreaRoot::LayerError::NeedsNumber, u"zoom"},
        {u"a zoom 2pt", AreaRoot::LayerError::UnexpectedToken, u"2pt"},
        {u"a user nobody", AreaRoot::LayerError::UnexpectedToken, u"nobody"},
        {u"a locked fly", AreaRoot::LayerError::UnexpectedToken, u"fly"},
    };
    Root r;
    for (const auto& c : cases) {
        std::vector<AreaRoot::LayerError> errors;
        Area::LayerSetting layer = r.read(c.definition, errors);
        EXPECT_EQ(layer.name, UnicodeString(u"a"));
        ASSERT_EQ(errors.size(), 1u) << utf8(c.definition);
        EXPECT_EQ(errors[0].code, c.code);
        EXPECT_EQ(errors[0].text, UnicodeString(c.token));
    }
}

TEST(LayerSettings, ThePropertyRegistersEachNameOnceAndReportsAllProblemsTogether)
{
    ParsedFO parsed = parseFO(std::string("<fo:root") + foNamespaces +
                              R"( kzn:layer-settings="a on, , a off, b view"><fo:layout-master-set/></fo:root>)");
    parsed.formatter->startFormatting();
    Area* root = parsed.formatter->getAreaTree()->getAreaRoot();
    ASSERT_NE(root, nullptr);
    Area::LayerSetting layer;
    ASSERT_TRUE(root->getLayerSetting(0, layer));
    EXPECT_EQ(layer.name, UnicodeString(u"a"));
    EXPECT_EQ(layer.state, 1);
    ASSERT_TRUE(root->getLayerSetting(1, layer));
    EXPECT_EQ(layer.name, UnicodeString(u"b"));
    EXPECT_FALSE(root->getLayerSetting(2, layer));
    EXPECT_FALSE(root->getLayerSetting(-1, layer));
    EXPECT_EQ(layer.name, UnicodeString(u"b")); // untouched by the refusals

    std::vector<ZuError> errors = parsed.takeErrors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].getCode(), static_cast<std::uint32_t>(QmEngineErrorCode::InvalidPropertyValue));
    std::string message;
    errors[0].getMessage().toUTF8String(message);
    EXPECT_NE(message.find("no layer name, duplicate layer name 'a', view insufficient token"), std::string::npos)
        << message;
}

} // namespace
} // namespace GyrEngine::testing
