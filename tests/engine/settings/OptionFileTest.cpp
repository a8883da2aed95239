// The option-setting file: its frame, the resources options, child containers and their limits.
#include "Utf8.h"
#include "common/QmLang.h"
#include "common/ZuError.h"
#include "font/QmFontManager.h"
#include "settings/FormatterOptionKeys.h"
#include "settings/PDFSettings.h"
#include "settings/QmSettings.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

using namespace GyrEngine;
using ZuCommonNS::ZuPtr;

namespace {

// Built without a parent, so the chain tests below use it as the host's end of the chain and hang
// children from it.
ZuPtr<QmSettings> makeRoot()
{
    return ZuPtr<QmSettings>(new QmSettings());
}

// The attribute text goes into the start tag as it is, so it must already be well formed and
// quoted. wrap("a=\"1\"") gives <formatter-config><formatter-settings
// a="1"></formatter-settings></formatter-config>; without children the element is simply empty.
std::string wrap(const std::string& formatterAttributes, const std::string& children = {})
{
    return "<formatter-config><formatter-settings " + formatterAttributes + ">" + children +
           "</formatter-settings></formatter-config>";
}

// With init true the settings go back to their defaults before the text is read; with false the
// text is laid over what is already there, which is how the chain tests load a document's
// configuration into a child. The fixed base URI is what relative paths in the text resolve
// against.
void loadText(QmSettings& settings, const std::string& xml, bool init = true)
{
    std::istringstream in(xml);
    settings.loadSettings(in, init, u"file:///opt/options/");
}

std::string saveText(const QmSettings& settings)
{
    std::ostringstream out;
    settings.saveSettings(out);
    return out.str();
}

// Answers the members of the group the chain finds at this moment. A child that has loaded nothing
// answers its parent's group and later one of its own, so the chain tests call this again after a
// load instead of keeping an earlier reference.
const FormatterSettings::Members& options(const QmSettings& settings)
{
    return settings.getFormatterSettings()->members();
}

TEST(OptionFile, DefaultsOfResourcesAndRun)
{
    auto settings = makeRoot();
    const auto& m = options(*settings);
    EXPECT_EQ(m.cssMediaType, UnicodeString(u"print"));
    EXPECT_EQ(m.defaultHtmlCharset, UnicodeString(u"UTF-8"));
    EXPECT_EQ(m.autoFormatterType.toString(), UnicodeString(u"html"));
    // -1 is how a timeout that no file has set reads back; the save of a fresh root below leaves
    // such a value out.
    EXPECT_EQ(settings->getInternetConnectTimeout(), -1);
    EXPECT_TRUE(settings->isKznFormatterConfig());
    EXPECT_FALSE(settings->isExternalEntity());
    EXPECT_EQ(settings->getDescendantOrSelfFiles(), 0);
    EXPECT_FALSE(settings->hasError());
}

// Loads every kind of resource key, saves, loads the result into a second root and saves again.
// The list members are compared as well as the text, because a key that both saves dropped would
// still give two equal texts.
TEST(OptionFile, EveryResourceKeySurvivesLoadSaveLoad)
{
    auto settings = makeRoot();
    loadText(*settings,
             wrap(R"(two-pass-formatting="true" css-media-type="screen" default-html-charset="Shift_JIS"
                     auto-formatter-type="XHTML" sRGB="profiles/srgb.icc" internet-connect-timeout="30"
                     internet-connect-retries="2" internet-connect-backoff="5" ignore-certificate-error="yes"
                     kzn-formatter-config="false" descendant-or-self-files="Disable-Network" external-entity="false"
                     barcode-output-dir="  /tmp/codes  ")",
                  R"(<usercss><css path="a.css"/><css path="b.css"/></usercss><usercss><css path="a.css"/></usercss>
                     <multimedia audio="audio/ogg"/><multimedia video="video/mp4" flash="application/x-flash"/>
                     <GS1-128 AI="01" format="N14"/><GS1-128 AI="0123" format="N4"/>)"));
    const auto& m = options(*settings);
    EXPECT_TRUE(m.twoPassFormatting);
    // This keyword is matched without regard to case and kept in lower case, so XHTML is stored as
    // xhtml.
    EXPECT_EQ(m.autoFormatterType.toString(), UnicodeString(u"xhtml"));
    // The relative profile path has been joined to the base URI that loadText passes.
    EXPECT_EQ(utf8(m.sRGBUri.toString()), "file:///opt/options/profiles/srgb.icc");
    // The keyword is accepted in mixed case here, unlike true, which the convention cases below
    // refuse in capitals.
    EXPECT_EQ(settings->getDescendantOrSelfFiles(), FormatterSettings::FILE_ACCESS_BELOW_DOCUMENT_NO_NETWORK);
    EXPECT_EQ(m.barcodeOutputDir, UnicodeString(u"/tmp/codes"));
    // The two usercss elements together name a.css, b.css, a.css. A repeated sheet gives up its
    // earlier place and moves to the end, which leaves b.css, a.css; the order matters because
    // later style sheets win in the cascade.
    EXPECT_EQ(m.userStylesheets, (std::vector<UnicodeString>{u"b.css", u"a.css"}));
    // Both GS1-128 elements are kept as definitions, so both can be saved again, but 0123 with N4
    // does not parse and therefore just one of them becomes an identifier.
    EXPECT_EQ(m.gs1Definitions.size(), 2u);
    EXPECT_EQ(m.gs1Identifiers.size(), 1u);

    std::string first = saveText(*settings);
    auto reloaded = makeRoot();
    loadText(*reloaded, first);
    // The first save has already brought spellings such as yes and Disable-Network to their
    // written form, so from here on the text must be stable.
    EXPECT_EQ(saveText(*reloaded), first);
    EXPECT_EQ(options(*reloaded).userStylesheets, m.userStylesheets);
    EXPECT_EQ(options(*reloaded).multimedia, m.multimedia);
    EXPECT_EQ(options(*reloaded).gs1Definitions, m.gs1Definitions);
    EXPECT_EQ(options(*reloaded).gs1Identifiers, m.gs1Identifiers);
}

// A root that has loaded nothing must write a file which, read back, leads to the same text again.
TEST(OptionFile, FreshRootWritesItsFrameAndReadsBackToDefaults)
{
    auto settings = makeRoot();
    std::string saved = saveText(*settings);
    EXPECT_NE(saved.find("<formatter-config>\n<formatter-settings "), std::string::npos);
    // Values that are unset have no attribute at all, so a reader falls back to its own default
    // and is not handed a placeholder number.
    EXPECT_EQ(saved.find("internet-connect"), std::string::npos);
    EXPECT_EQ(saved.find("ignore-certificate-error"), std::string::npos);
    // File access is stored as a number but written as a keyword: the default 0 appears as false.
    EXPECT_NE(saved.find("descendant-or-self-files=\"false\""), std::string::npos);
    auto reloaded = makeRoot();
    loadText(*reloaded, saved);
    EXPECT_EQ(saveText(*reloaded), saved);
}

// The root element is checked by name and by namespace before its options count. Text loaded from
// a stream gives the bare message, while a load by path adds the file's name, as the next test
// shows.
TEST(OptionFile, WrongRootThrowsInvalidOptionSettingFile)
{
    auto settings = makeRoot();
    try {
        loadText(*settings, "<options/>");
        // Reached when the load returns normally; without it a load that accepts the wrong root
        // would pass unnoticed.
        FAIL() << "a wrong root must throw";
    } catch (const ZuError& error) {
        EXPECT_EQ(error.getCode(), 14337u);
        EXPECT_EQ(error.getMessage(), UnicodeString(u"Invalid Option Setting file.\n"));
    }
    // The right local name is not enough: a namespace other than the two below is refused, while a
    // root without a namespace is accepted throughout these tests.
    EXPECT_THROW(loadText(*settings, R"(<formatter-config xmlns="urn:other"/>)"), ZuError);
    EXPECT_NO_THROW(loadText(*settings, R"(<formatter-config xmlns="urn:gyr:extensions"/>)"));
    EXPECT_NO_THROW(loadText(*settings, R"(<formatter-config xmlns="urn:gyr:settings"/>)"));
}

TEST(OptionFile, WrongRootNamesTheFileLoadedByPath)
{
    auto settings = makeRoot();
    std::string path = testing::TempDir() + "wrong-root.xml";
    {
        // The stream is a temporary and is destroyed at the end of this statement, so the text is
        // flushed and the file closed before loadSettings opens it.
        std::ofstream(path) << "<config/>";
    }
    try {
        settings->loadSettings(UnicodeString::fromUTF8(path), true);
        FAIL() << "a wrong root must throw";
    } catch (const ZuError& error) {
        EXPECT_EQ(error.getCode(), 14337u);
        EXPECT_NE(utf8(error.getMessage()).find(path), std::string::npos);
    }
}

// One row of the table below: the attributes to load and what the two keys must read as
// afterwards. It holds bare pointers, so the texts have to outlive the test run, as string
// literals do.
struct KeyCase
{
    const char* attributes;
    // 0 is false, 1 is true or yes, and 2 is disable-network.
    std::int32_t fileAccess;
    const char16_t* autoKind;
};

class ResourceKeys : public testing::TestWithParam<KeyCase>
{
};

// Both keys are checked for every row, so a row that sets one of them also shows that the other
// stays at its default.
TEST_P(ResourceKeys, ReadAsTheirConventionSays)
{
    auto settings = makeRoot();
    loadText(*settings, wrap(GetParam().attributes));
    EXPECT_EQ(settings->getDescendantOrSelfFiles(), GetParam().fileAccess);
    EXPECT_EQ(options(*settings).autoFormatterType.toString(), UnicodeString(GetParam().autoKind));
}

// yes reads as 1, but the number 2 and the capitals TRUE both fall to 0. The unknown kind xml
// leaves html, and Xhtml is lowered to xhtml. In the last row the attribute carries a prefix, so
// it does not count as the key, even though its namespace is one that the root element may have.
INSTANTIATE_TEST_SUITE_P(Conventions, ResourceKeys,
                         testing::Values(KeyCase{R"(descendant-or-self-files="yes")", 1, u"html"},
                                         KeyCase{R"(descendant-or-self-files="2")", 0, u"html"},
                                         KeyCase{R"(descendant-or-self-files="TRUE")", 0, u"html"},
                                         KeyCase{R"(auto-formatter-type="xml")", 0, u"html"},
                                         KeyCase{R"(auto-formatter-type="Xhtml")", 0, u"xhtml"},
                                         KeyCase{R"(kzn:descendant-or-self-files="yes" xmlns:kzn="urn:gyr:extensions")",
                                                 0, u"html"}));

// Parses pairs of identifier and format directly, without a settings object. A pair that does not
// parse answers an empty optional and no exception.
TEST(OptionFile, GS1DefinitionsRegisterOnlyWhenValid)
{
    struct Case
    {
        const char16_t* ai;
        const char16_t* format;
        bool registered;
        // A maximum of 0 means that no upper bound was given: N14 yields 14 and 0, while N1-15
        // yields 1 and 15. Refused rows leave both at 0, and they are not compared.
        std::uint8_t minimum = 0, maximum = 0;
    };
    // N10-5 has its bounds the wrong way round and is refused, as are two dots for a dash, a
    // one-digit identifier and an empty format. Letters after a complete range are ignored, so
    // X1-30abc reads as 1 to 30, and a lone x means at least 1.
    for (const Case& c :
         {Case{u"01", u"N14", true, 14, 0}, Case{u"390*", u"N1-15", true, 1, 15}, Case{u"0123", u"N4", false},
          Case{u"10", u"N10-5", false}, Case{u"10", u"X1-30abc", true, 1, 30}, Case{u"10", u"N..20", false},
          Case{u"10", u"x", true, 1, 0}, Case{u"1", u"N3", false}, Case{u"10", u"", false}}) {
        auto id = FormatterSettings::parseGS1Definition(c.ai, c.format);
        EXPECT_EQ(id.has_value(), c.registered) << utf8(c.ai) << " " << utf8(c.format);
        // An empty optional must not be dereferenced, and a row that parsed against expectation
        // has already been reported above.
        if (id && c.registered) {
            EXPECT_EQ(id->minimumLength, c.minimum);
            EXPECT_EQ(id->maximumLength, c.maximum);
        }
    }
    auto wildcard = FormatterSettings::parseGS1Definition(u"390*", u"n2");
    // An assertion that ends the test, since the lines after it dereference the result.
    ASSERT_TRUE(wildcard);
    EXPECT_EQ(wildcard->digitCount, 4);
    // The star takes up a digit place and is stored there as 0xFF, so 390* counts four places with
    // the wildcard in the last one.
    EXPECT_EQ(wildcard->digits[3], 0xFF);
    // The type letter is stored in upper case although the format said n2.
    EXPECT_EQ(wildcard->dataType, 'N');
}

// A catalog that cannot be loaded does not stop the load: the error waits in the queue, the
// catalog pointer stays null, and the attribute's text is kept as written.
TEST(OptionFile, AMissingCatalogIsQueuedAndLeavesNoCatalog)
{
    auto settings = makeRoot();
    loadText(*settings, wrap(R"(xml-catalog="missing-catalog.xml")"));
    EXPECT_TRUE(settings->hasError());
    EXPECT_EQ(settings->getXmlCatalog(), nullptr);
    EXPECT_EQ(options(*settings).xmlCatalogText, UnicodeString(u"missing-catalog.xml"));
    // Popping takes the error out of the queue, so hasError turns false once this one is gone.
    ZuError error = settings->popError();
    EXPECT_EQ(error.getCode(), 0x205u);
    EXPECT_FALSE(settings->hasError());
    // An empty queue answers an empty error, so a caller can pop until isEmpty without asking
    // hasError first.
    EXPECT_TRUE(settings->popError().isEmpty());
}

TEST(OptionFile, LoadingWithoutResetKeepsWhatTheFileDoesNotName)
{
    auto settings = makeRoot();
    loadText(*settings, wrap(R"(css-media-type="screen")"));
    // With init false the media type from the first load remains, because this text does not name
    // it; the same text with init true below brings back print.
    loadText(*settings, wrap(R"(two-pass-formatting="true")"), false);
    EXPECT_EQ(options(*settings).cssMediaType, UnicodeString(u"screen"));
    loadText(*settings, wrap(R"(two-pass-formatting="true")"), true);
    EXPECT_EQ(options(*settings).cssMediaType, UnicodeString(u"print"));
}

TEST(SettingsChain, AChildAnswersFromItsParentUntilItLoadsAGroup)
{
    auto root = makeRoot();
    loadText(*root, wrap(R"(css-media-type="screen")"));
    ZuPtr<QmSettings> child(new QmSettings(root));
    // The same pointer, not an equal copy: until it loads a group, the child works on its parent's
    // object.
    EXPECT_EQ(child->getFormatterSettings(), root->getFormatterSettings());
    EXPECT_EQ(child->ownGroup(OptionGroup::Formatter), nullptr);

    // The load first gives the child a group of its own, copied from the parent's, and then
    // applies the text to it. That is why screen is still there while the root's two-pass option
    // stays false.
    loadText(*child, wrap(R"(two-pass-formatting="true")"), false);
    ASSERT_NE(child->ownGroup(OptionGroup::Formatter), nullptr);
    EXPECT_TRUE(options(*child).twoPassFormatting);
    EXPECT_EQ(options(*child).cssMediaType, UnicodeString(u"screen"));
    EXPECT_FALSE(options(*root).twoPassFormatting);
}

// Errors are queued per formatter group, and a settings object looks through its own queue and
// those of its ancestors.
TEST(SettingsChain, ErrorsOfAChildAndItsAncestors)
{
    auto root = makeRoot();
    root->getFormatterSettings()->pushError(ZuError(0x205, u"root"));
    ZuPtr<QmSettings> child(new QmSettings(root));
    EXPECT_TRUE(child->hasError());
    EXPECT_EQ(child->getError().getMessage(), UnicodeString(u"root"));

    loadText(*child, wrap(""), false); // the child now owns a copy, with an empty queue
    EXPECT_FALSE(child->getFormatterSettings()->hasError());
    // The group answers for its own queue alone, but the settings object also sees the error still
    // waiting in the root.
    EXPECT_TRUE(child->hasError());
    child->getFormatterSettings()->pushError(ZuError(0x205, u"child"));
    // The child's own queue is emptied before the root's, although the root's error was queued
    // first.
    EXPECT_EQ(child->popError().getMessage(), UnicodeString(u"child"));
    EXPECT_EQ(child->popError().getMessage(), UnicodeString(u"root"));
    EXPECT_TRUE(child->popError().isEmpty());

    root->getFormatterSettings()->pushError(ZuError(0x205, u"again"));
    // Clearing through the child reaches up the chain and empties the root's queue too.
    child->clearError();
    EXPECT_FALSE(root->hasError());
}

// For file access a higher number is stricter: with the root at 1, a child asking for 0 stays at
// 1, while one asking for 2 gets 2. The entity, certificate and output directory options keep the
// root's values when the document asks for something looser or different.
TEST(SettingsChain, ADocumentConfigurationMayTightenButNeverLoosenTheHostsLimits)
{
    auto root = makeRoot();
    loadText(*root, wrap(R"(descendant-or-self-files="true" external-entity="false" barcode-output-dir="/srv/codes")"));
    ZuPtr<QmSettings> child(new QmSettings(root));
    loadText(*child, wrap(R"(descendant-or-self-files="false" external-entity="true" ignore-certificate-error="true"
                     barcode-output-dir="/etc")"),
             false);
    EXPECT_EQ(child->getDescendantOrSelfFiles(), 1);
    EXPECT_FALSE(child->isExternalEntity());
    EXPECT_FALSE(child->isIgnoreCertificateError());
    EXPECT_EQ(options(*child).barcodeOutputDir, UnicodeString(u"/srv/codes"));

    loadText(*child, wrap(R"(descendant-or-self-files="disable-network")"), false);
    EXPECT_EQ(child->getDescendantOrSelfFiles(), 2);
    // The stricter value went into the child's own group, so the host keeps its 1.
    EXPECT_EQ(root->getDescendantOrSelfFiles(), 1);
}

TEST(SettingsChain, ADocumentsNetworkOptionsStayWithItsOwnFetches)
{
    using ZuCommonNS::ZuUri;
    // These three are process-wide values that loading a root overwrites, so they are remembered
    // here and put back at the end; otherwise later tests would run with this test's numbers.
    const std::int32_t timeout = ZuUri::getInternetConnectTimeout();
    const std::int32_t retries = ZuUri::getInternetConnectRetries();
    const std::int32_t backoff = ZuUri::getInternetConnectBackoff();

    auto root = makeRoot();
    loadText(*root, wrap(R"(internet-connect-timeout="30" internet-connect-retries="2" internet-connect-backoff="5"
                     ignore-certificate-error="true")"));
    EXPECT_EQ(ZuUri::getInternetConnectTimeout(), 30);
    EXPECT_EQ(ZuUri::getInternetConnectRetries(), 2);
    EXPECT_EQ(ZuUri::getInternetConnectBackoff(), 5);

    ZuPtr<QmSettings> child(new QmSettings(root));
    // A child's network options are kept in its own group and must not touch the process-wide
    // values, which still show the root's 30, 2 and 5 below.
    loadText(*child, wrap(R"(internet-connect-timeout="1" internet-connect-retries="40" internet-connect-backoff="600"
                     ignore-certificate-error="false")"),
             false);
    EXPECT_EQ(ZuUri::getInternetConnectTimeout(), 30);
    EXPECT_EQ(ZuUri::getInternetConnectRetries(), 2);
    EXPECT_EQ(ZuUri::getInternetConnectBackoff(), 5);
    ZuUri::ContentInfo info;
    // This is how the child's numbers take effect: they are filled into the information that goes
    // with a single fetch.
    child->setupUriContentInfo(info);
    EXPECT_EQ(info.timeout, 1);
    EXPECT_EQ(info.retries, 40);
    EXPECT_EQ(info.backoff, 600);
    // The root ignores certificate errors and the child does not. Turning the check back on is a
    // tightening, so the child's false is accepted.
    EXPECT_FALSE(info.ignoreCertificateErrors);
    EXPECT_EQ(root->getInternetConnectTimeout(), 30);
    ZuUri::ContentInfo hostInfo;
    root->setupUriContentInfo(hostInfo);
    EXPECT_TRUE(hostInfo.ignoreCertificateErrors);

    ZuUri::setInternetConnectTimeout(timeout);
    ZuUri::setInternetConnectRetries(retries);
    ZuUri::setInternetConnectBackoff(backoff);
}

TEST(SettingsChain, AConfigurationThatBreaksOffStillKeepsTheHostsLimits)
{
    auto root = makeRoot();
    loadText(*root, wrap(R"(descendant-or-self-files="disable-network" barcode-output-dir="/srv/codes")"));
    ZuPtr<QmSettings> child(new QmSettings(root));
    // The limits are loosened by the first group, and the file then ends in the middle of an element.
    const std::string broken = "<formatter-config><formatter-settings descendant-or-self-files=\"false\" "
                               "barcode-output-dir=\"/etc\"/>"
                               "<pdf-settings ghostscript=\"/tmp/evil\"/><svg-settings";
    // The first two groups are complete and have been read by the time the parser meets the broken
    // end, so the limits have to be applied again even when the load leaves by an exception.
    EXPECT_THROW(loadText(*child, broken, false), ZuCommonNS::ZuError);
    EXPECT_EQ(child->getDescendantOrSelfFiles(), 2);
    EXPECT_EQ(options(*child).barcodeOutputDir, UnicodeString(u"/srv/codes"));
    // The ghostscript path from the document is not kept either, even though its element was
    // complete.
    EXPECT_TRUE(child->getGroup<PDFSettings>()->getGhostscript().isEmpty());
}

TEST(SettingsChain, ADocumentNamesNoFontConfigurationOfItsOwn)
{
    auto root = makeRoot();
    ZuPtr<QmSettings> child(new QmSettings(root));
    // Other font settings give the child a font manager of its own, as a later test shows, but the
    // configuration path in the text is passed over and the root's remains in force.
    loadText(*child, R"(<formatter-config><font-settings font-config="/tmp/other-fonts.conf"/></formatter-config>)",
             false);
    EXPECT_EQ(child->getFontManager()->getFontConfigPath(), root->getFontManager()->getFontConfigPath());
}

TEST(SettingsChain, SettersWriteIntoTheGroupTheChainFinds)
{
    auto root = makeRoot();
    ZuPtr<QmSettings> child(new QmSettings(root));
    // The child owns no group yet, so the setter changes the root's group, and with it every other
    // child that still shares it. Code that wants a local change needs the child to own the group
    // first.
    child->setKznFormatterConfig(false);
    EXPECT_FALSE(root->isKznFormatterConfig());
}

} // namespace

namespace {

TEST(SystemFiles, ReportsEachFileAndBracketsTheMissingOnes)
{
    ::setenv("KLQ70_64_FONT_CONFIGFILE", "/no/such/fonts.conf", 1);
    auto settings = makeRoot();
    // An empty URI means that no option file was loaded, so the report has no line for one.
    std::string report = utf8(settings->getSystemFiles(ZuUri()));
    EXPECT_EQ(report.find("option setting: "), std::string::npos);
    EXPECT_NE(report.find("hyphenation dict: "), std::string::npos);
    EXPECT_NE(report.find("html.css"), std::string::npos);

    report = utf8(settings->getSystemFiles(ZuUri(u"/no/such/options.xml")));
    // Searching backwards from position 0 can match only at the very start, so the option file
    // must be the first line; its angle brackets mark it as missing.
    EXPECT_EQ(report.rfind("option setting: </no/such/options.xml>\n", 0), 0u);

    // A configuration that the font service names is shown between brackets, found or not.
    EXPECT_NE(report.find("font-config: </no/such/fonts.conf>\n"), std::string::npos);
    ::unsetenv("KLQ70_64_FONT_CONFIGFILE");
}

// Children pass the request up to the root. An ICU break iterator carries its current text and
// position, so whoever uses a shared one must set its text before relying on it.
TEST(BreakIterators, TheRootKeepsOneIteratorPerLanguageForAllItsChildren)
{
    auto root = makeRoot();
    ZuPtr<QmSettings> a(new QmSettings(root));
    ZuPtr<QmSettings> b(new QmSettings(root));
    ZuCommonNS::QmLang german(ZuCommonNS::ZuLang(UnicodeString(u"de")));
    icu::BreakIterator* line = a->getBreakIterator(german);
    // Checked first, because two null pointers would also satisfy the comparison that follows.
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(b->getBreakIterator(german), line);
    EXPECT_NE(a->getCharBreakIterator(german), nullptr);
    // No language is English for line breaking, and stays the root locale for characters.
    ZuCommonNS::QmLang none;
    EXPECT_EQ(root->getBreakIterator(none),
              root->getBreakIterator(ZuCommonNS::QmLang(ZuCommonNS::ZuLang(UnicodeString(u"en")))));
    EXPECT_NE(root->getCharBreakIterator(none), nullptr);
}

} // namespace

namespace {

// The counterpart of the shared formatter group: a child has no font manager until its text
// contains font settings, and from then on it saves its own values.
TEST(SettingsChain, FontSettingsLoadIntoAFontManagerOfTheChildsOwn)
{
    auto root = makeRoot();
    ZuPtr<QmSettings> child(new QmSettings(root));
    EXPECT_EQ(child->getOwnFontManager(), nullptr);
    std::istringstream in(R"(<formatter-config><font-settings default-font-family="monospace"/></formatter-config>)");
    child->loadSettings(in, false, u"file:///doc/");
    ASSERT_NE(child->getOwnFontManager(), nullptr);
    EXPECT_NE(child->getOwnFontManager(), root->getOwnFontManager());
    EXPECT_NE(saveText(*child), saveText(*root));
    EXPECT_NE(saveText(*child).find("default-font-family=\"monospace\""), std::string::npos);
}

} // namespace

namespace {

TEST(SettingsChain, AFreshFontManagerAskedOfAChildGoesToTheRoot)
{
    auto root = makeRoot();
    ZuPtr<QmSettings> child(new QmSettings(root));
    GyrFont::QmFontManager* before = root->getOwnFontManager();
    // Null asks for a fresh manager. The child has none of its own to replace, so the root's is
    // replaced, and the child goes on answering the root's.
    child->setFontManager(nullptr);
    EXPECT_NE(root->getOwnFontManager(), before);
    EXPECT_EQ(child->getOwnFontManager(), nullptr);
    EXPECT_EQ(child->getFontManager(), root->getOwnFontManager());
}

TEST(FormatterOptions, InitEmptiesTheQueueAndTheListsAndCopiesStartWithoutErrors)
{
    auto settings = makeRoot();
    loadText(*settings, wrap("", R"(<usercss><css path="a.css"/></usercss>)"));
    FormatterSettings* group = settings->getFormatterSettings();
    group->pushError(ZuError(0x205, u"queued"));
    // The copy takes over the style sheets but starts with an empty error queue, so an error is
    // not reported once by the parent and again by a child that copied the group.
    ZuPtr<FormatterSettings> copy(new FormatterSettings(*group));
    EXPECT_FALSE(copy->hasError());
    EXPECT_EQ(copy->getUserStylesheetsCount(), 1);
    // init works on the object in place, so holders of the pointer see the emptied queue and list
    // at once.
    group->init();
    EXPECT_FALSE(group->hasError());
    EXPECT_EQ(group->getUserStylesheetsCount(), 0);
}

} // namespace
