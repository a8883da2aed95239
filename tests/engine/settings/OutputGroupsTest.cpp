// The text, PostScript, MIF, XSLT, SVG and analyzer option groups: defaults, the forms of their keys, saving.
#include "Utf8.h"
#include "common/ZuNames.h"
#include "settings/AnalyzerSettings.h"
#include "settings/MIFSettings.h"
#include "settings/OptionGroups.h"
#include "settings/PSSettings.h"
#include "settings/QmSettings.h"
#include "settings/SVGSettings.h"
#include "settings/TEXTSettings.h"
#include "settings/XSLTSettings.h"

#include <gtest/gtest.h>
#include <sstream>

using namespace GyrEngine;
using ZuCommonNS::ZuPtr;
namespace name = ZuCommonNS::name;

namespace {

// Reads the groups into a container the caller holds, reset first with init.
void loadInto(QmSettings& settings, const std::string& groups, bool init)
{
    // Supplies the root element, so callers pass bare group elements, several in a row if they
    // like. With init false, the values already in the container stay unless the groups change
    // them.
    std::istringstream in("<formatter-config>" + groups + "</formatter-config>");
    settings.loadSettings(in, init, u"file:///opt/options/");
}

// A new container with the groups read into it.
ZuPtr<QmSettings> load(const std::string& groups)
{
    ZuPtr<QmSettings> settings = ZuCommonNS::makeZu<QmSettings>();
    loadInto(*settings, groups, true);
    return settings;
}

// The complete saved document, root element included; it can be loaded again as it is, without
// loadInto.
std::string saved(const QmSettings& settings)
{
    std::ostringstream out;
    settings.saveSettings(out);
    return out.str();
}

// The saved element of one group, from its start tag up to the line break after it.
std::string savedElement(const QmSettings& settings, const std::string& element)
{
    // The start tag is taken to end at the first '>', so this works only while no attribute value
    // contains that character.
    std::string text = saved(settings);
    auto start = text.find("<" + element);
    // An empty result means that the group was not written at all.
    if (start == std::string::npos)
        return {};
    auto tagEnd = text.find('>', start);
    // A slash before the '>' marks an element without children, such as <text-settings/>, which
    // has no closing tag to search for.
    if (text[tagEnd - 1] == '/')
        return text.substr(start, tagEnd + 1 - start);
    // With children, the result runs through the end of the closing tag, so the tests can compare
    // the children and the line breaks between them too.
    std::string closing = "</" + element + ">";
    return text.substr(start, text.find(closing, start) + closing.size() - start);
}

TEST(OutputGroups, EveryGroupAnswersItsTypeAndIsMadeByTheContainer)
{
    // Has no parent, so what ownGroup returns here belongs to this container and is not inherited.
    ZuPtr<QmSettings> settings(new QmSettings());
    struct Case
    {
        OptionGroup group;
        ZuCommonNS::ZuTypeID id;
        const char16_t* name;
    };
    // The ids and names are written out instead of being taken from the classes, so a change to
    // either one shows up here.
    const Case cases[] = {
        {OptionGroup::PDF, 0x0F09F31D, u"PDFSettings"},   {OptionGroup::MathML, 0xDC262C22, u"MathMLSettings"},
        {OptionGroup::XSLT, 0x3285026B, u"XSLTSettings"}, {OptionGroup::Analyzer, 0xCC10D8DD, u"AnalyzerSettings"},
        {OptionGroup::TEXT, 0x5AECF5DD, u"TEXTSettings"}, {OptionGroup::PS, 0xC5B522CF, u"PSSettings"},
        {OptionGroup::MIF, 0x9CA3E19C, u"MIFSettings"},   {OptionGroup::SVG, 0x1B32CF1C, u"SVGSettings"},
        {OptionGroup::CGM, 0xB877F5B4, u"CgmSettings"},
    };
    for (const Case& c : cases) {
        ZuRCObject* group = settings->ownGroup(c.group);
        // Stops the test, since the next lines use the pointer.
        ASSERT_NE(group, nullptr) << utf8(c.name);
        EXPECT_EQ(group->getTypeID(), c.id);
        // All nine groups share the first two ids. The third must be refused, or an isA that
        // answers yes to everything would pass.
        EXPECT_TRUE(group->isA(0xD18D040A) && group->isA(0xDF537371) && !group->isA(0x12345678));
        EXPECT_EQ(group->getTypeName(), UnicodeString(c.name));
    }
}

// A container that loads a group it inherits loads a copy of its own: every group but the XSLT options, which only
// their owner loads, is copied, and the copy is of the group's class.
TEST(OutputGroups, EveryGroupButTheXsltOptionsIsCopiedAsItsOwnClass)
{
    ZuPtr<QmSettings> settings(new QmSettings());
    for (int i = 0; i < s_optionGroupCount; ++i) {
        // Relies on the enumerators running from 0 to s_optionGroupCount - 1 without a gap, so a
        // new group is covered as soon as it is counted.
        const auto group = OptionGroup(i);
        const OptionGroupKind& kind = optionGroupKind(group);
        ZuRCObject* original = settings->ownGroup(group);
        ASSERT_NE(original, nullptr) << i;
        std::string name;
        SCOPED_TRACE(original->getTypeName().toUTF8String(name));
        if (group == OptionGroup::XSLT) {
            // A null copy function is how the table marks a group that is not copied. It has to be
            // checked before the call further down.
            EXPECT_EQ(kind.copy, nullptr);
            continue;
        }
        ASSERT_NE(kind.copy, nullptr);
        const ZuPtr<ZuRCObject> copy(kind.copy(*original));
        EXPECT_EQ(copy->getTypeID(), original->getTypeID());
        EXPECT_TRUE(copy->isA(original->getTypeID()));
        // The type path must be as long as the original's too, so the copy stands at the same
        // depth in the class hierarchy as well as answering the same id.
        EXPECT_EQ(copy->getTypePath().size(), original->getTypePath().size());
    }
}

// A container that loads a group it inherits starts from a copy of its parent's: whatever its own element leaves
// out stays as the parent set it, each of the group's values. (The MathML and CGM elements read into a cleared
// group.)
TEST(OutputGroups, AGroupLoadedOverAnInheritedOneKeepsWhatTheParentSet)
{
    // Each row names a group element and the keys its parent container sets. The child then loads
    // the same element without attributes, so any difference in the saved text is a value lost on
    // the way.
    struct Case
    {
        std::string element, parentKeys;
    };
    const Case cases[] = {
        {"pdf-settings", R"(embed-all-fonts="true" creator="press" compression="none")"},
        {"text-settings", R"(encoding="UTF-16" eol-marker="CRLF")"},
        {"ps-settings", R"(noembed-font="true" transparency="true" use-launch-for-local-file="true")"},
        {"mif-settings", R"(units="cm" char-units="cm")"},
        {"svg-settings", R"(jpeg-quality="30" embed-all-fonts="true" single-file-max-pages="12")"},
        {"analyzer-settings", R"(analyze="true" hyphen-limit="5")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.element);
        auto parent = load("<" + c.element + " " + c.parentKeys + "/>");
        const std::string set = savedElement(*parent, c.element);
        // Guards the test itself: if the parent's keys left the group at its defaults, a child
        // that inherited nothing would still compare equal.
        ASSERT_NE(set, savedElement(*load("<" + c.element + "/>"), c.element)) << "the keys change nothing";
        ZuPtr<QmSettings> child(new QmSettings(parent.get()));
        // Read without a reset, the case in which a child starts from its parent's values.
        loadInto(*child, "<" + c.element + "/>", false);
        // Comparing the saved elements covers every value the group writes, without naming the
        // fields.
        EXPECT_EQ(savedElement(*child, c.element), set);
    }
}

TEST(TextGroup, EncodingAndEndOfLineMarker)
{
    auto settings = load("<text-settings/>");
    // This pointer is used again after each later load, so a load without a reset has to change
    // the group in place and not replace it.
    auto* text = settings->getGroup<TEXTSettings>();
    ASSERT_NE(text, nullptr);
    // With false the getter fills in the default for an unset value, and with true it returns just
    // what was stored. That is how the test tells an unset encoding from one set to UTF-8.
    EXPECT_EQ(text->getEncoding(false), UnicodeString(u"UTF-8"));
    EXPECT_TRUE(text->getEncoding(true).isEmpty());
    EXPECT_EQ(text->getEolMarker(false), name::lf);
    // Neither key is written while it is unset.
    EXPECT_EQ(savedElement(*settings, "text-settings"), "<text-settings/>");

    // The leading blank of the encoding is kept, through the save as well, whereas the marker is
    // matched in any case and stored as the lower-case name.
    loadInto(*settings, R"(<text-settings encoding=" Shift_JIS" eol-marker="CRLF"/>)", false);
    EXPECT_EQ(text->getEncoding(), UnicodeString(u" Shift_JIS"));
    EXPECT_EQ(text->getEolMarker(true), name::crlf);
    // Neither spelling moves the marker off crlf. In a raw string, \r\n is four characters,
    // backslashes included, and not a line break.
    loadInto(*settings, R"(<text-settings eol-marker="\r\n"/><text-settings eol-marker="windows"/>)", false);
    EXPECT_EQ(text->getEolMarker(true), name::crlf);
    EXPECT_EQ(savedElement(*settings, "text-settings"), R"(<text-settings encoding=" Shift_JIS" eol-marker="crlf"/>)");
    // An empty value clears the marker, unlike an unknown word: the stored value becomes empty and
    // the default lf applies again.
    loadInto(*settings, R"(<text-settings eol-marker=""/>)", false);
    EXPECT_TRUE(text->getEolMarker(true).isEmpty());
    EXPECT_EQ(text->getEolMarker(false), name::lf);
}

TEST(PostScriptGroup, LaunchActionIsThreeStateAndDocumentOrderDecides)
{
    auto settings = load("<ps-settings/>");
    auto* ps = settings->getGroup<PSSettings>();
    // The third state, neither true nor false; the key is then left out of the saved element while
    // the other two are written as false.
    EXPECT_FALSE(ps->getUseLaunchForLocalFile().isSet());
    EXPECT_EQ(savedElement(*settings, "ps-settings"), R"(<ps-settings noembed-font="false" transparency="false"/>)");

    // The two launch keys are read in the order they stand, so "no" followed by "yes" ends as
    // true, and the saved element names just use-launch-for-local-file. The "1" does not turn
    // noembed-font on.
    loadInto(*settings,
             R"(<ps-settings use-launch-for-relative-uri="no" use-launch-for-local-file="yes" noembed-font="1"
                         transparency="yes"/>)",
             false);
    EXPECT_TRUE(ps->getUseLaunchForLocalFile().valueOr(false));
    EXPECT_FALSE(ps->isNoEmbedFont());
    EXPECT_EQ(savedElement(*settings, "ps-settings"),
              R"(<ps-settings noembed-font="false" use-launch-for-local-file="true" transparency="true"/>)");
    // A number is neither yes nor no.
    loadInto(*settings, R"(<ps-settings use-launch-for-local-file="1"/>)", false);
    // The value goes back to unset; the true from the load before is not kept.
    EXPECT_FALSE(ps->getUseLaunchForLocalFile().isSet());
}

TEST(MifGroup, KeywordsInAnyCaseAndLiteralImageProcessing)
{
    auto settings = load("<mif-settings/>");
    EXPECT_EQ(savedElement(*settings, "mif-settings"),
              R"(<mif-settings output-mode="text" units="in" char-units="pt" image-processing="embed"/>)");
    // A reference into the group, so it shows the result of each later load.
    const auto& mif = settings->getGroup<MIFSettings>()->members();

    struct Case
    {
        const char* attributes;
        MIFSettings::OutputMode mode;
        ZuCommonNS::ZuUnitType units, charUnits;
        MIFSettings::ImageProcessing images;
    };
    using U = ZuCommonNS::ZuUnitType;
    // The rows build on one another, because each load goes without a reset. In the second, the
    // unknown "lines", "millimetre" and "mm" put mode and units back to text, in and pt, while
    // "Link" with a capital is not recognised and leaves the link of the first row. In the third,
    // "q" is refused for units although char-units accepted it.
    const Case cases[] = {
        {R"(output-mode="BLOCK" units="MM" char-units="Q" image-processing="link")", MIFSettings::OUTPUT_BLOCK, U::mm,
         U::q, MIFSettings::IMAGE_LINK},
        {R"(output-mode="lines" units="millimetre" char-units="mm" image-processing="Link")", MIFSettings::OUTPUT_TEXT,
         U::in, U::pt, MIFSettings::IMAGE_LINK},
        {R"(units="q" image-processing="embed")", MIFSettings::OUTPUT_TEXT, U::in, U::pt, MIFSettings::IMAGE_EMBED},
        {R"(units="dd" output-mode="line")", MIFSettings::OUTPUT_LINE, U::dd, U::pt, MIFSettings::IMAGE_EMBED},
    };
    for (const Case& c : cases) {
        loadInto(*settings, std::string("<mif-settings ") + c.attributes + "/>", false);
        EXPECT_EQ(mif.outputMode, c.mode) << c.attributes;
        EXPECT_EQ(mif.units, c.units) << c.attributes;
        EXPECT_EQ(mif.charUnits, c.charUnits) << c.attributes;
        EXPECT_EQ(mif.imageProcessing, c.images) << c.attributes;
    }
    // The result of the last row on top of the earlier ones: char-units and image-processing were
    // not named there and keep their values.
    EXPECT_EQ(savedElement(*settings, "mif-settings"),
              R"(<mif-settings output-mode="line" units="dd" char-units="pt" image-processing="embed"/>)");
}

TEST(XsltGroup, ParametersAndStyleSheets)
{
    // Holds the edge cases: b twice, names that differ only in case, an empty value, a parameter
    // without a name, and style sheets lacking either href or ns.
    auto settings = load(R"(<xslt-settings command="xsltproc" param-option=" --param " xinclude="yes">
        <param name="b" value="2"/><param name="A" value="1"/><param name="a" value=""/><param name="b" value="3"/>
        <param value="lost"/><stylesheet ns="urn:x" href="x.xsl"/><stylesheet ns="urn:y"/><stylesheet href="z"/>
        </xslt-settings>)");
    auto* xslt = settings->getGroup<XSLTSettings>();
    EXPECT_EQ(xslt->getCommand(), UnicodeString(u"xsltproc"));
    EXPECT_EQ(xslt->getParamOption(), UnicodeString(u" --param "));
    EXPECT_TRUE(xslt->isXInclude());
    std::vector<std::string> names;
    for (XSLTSettings::XSLTParamPairIterator it(*xslt); !it.isEnd(); ++it)
        names.push_back(utf8(it.getName()) + "=" + utf8(it.getValue()));
    // The second b replaces the first, A and a are separate parameters, an empty value counts, and
    // the nameless one is dropped. The iterator goes by name, not by document order, with capitals
    // first.
    EXPECT_EQ(names, (std::vector<std::string>{"A=1", "a=", "b=3"}));
    EXPECT_EQ(xslt->findStylesheet(u"urn:x"), UnicodeString(u"x.xsl"));
    // A style sheet without an href is not stored, so the lookup gives the same empty string as
    // for an unknown namespace.
    EXPECT_TRUE(xslt->findStylesheet(u"urn:y").isEmpty());
    EXPECT_EQ(savedElement(*settings, "xslt-settings"),
              "<xslt-settings command=\"xsltproc\" param-option=\" --param \" xinclude=\"true\">\n"
              "<param name=\"A\" value=\"1\"/>\n<param name=\"a\" value=\"\"/>\n<param name=\"b\" value=\"3\"/>\n"
              "<stylesheet ns=\"urn:x\" href=\"x.xsl\"/></xslt-settings>");

    // A reset load empties the parameters and keeps the style sheets.
    loadInto(*settings, "<xslt-settings/>", true);
    EXPECT_TRUE(XSLTSettings::XSLTParamPairIterator(*xslt).isEnd());
    EXPECT_EQ(xslt->findStylesheet(u"urn:x"), UnicodeString(u"x.xsl"));

    // A child container without its own XSLT group skips the element.
    ZuPtr<QmSettings> child(new QmSettings(settings.get()));
    loadInto(*child, R"(<xslt-settings command="other"/>)", false);
    EXPECT_EQ(child->ownGroup(OptionGroup::XSLT), nullptr);
    // Empty since the reset load above. "other" would show here if the child had written through
    // to the group it inherits.
    EXPECT_TRUE(xslt->getCommand().isEmpty());
}

TEST(XsltGroup, ADocumentNamesNoTransformerToRun)
{
    // The host sets the command and its option; the document below has the host as its parent.
    auto host = load(R"(<xslt-settings command="xsltproc" param-option="--param"/>)");
    // A document's configuration read with a reset holds an XSLT group of its own.
    ZuPtr<QmSettings> document(new QmSettings(host.get()));
    // The reset is what gives the child a group of its own; without one, the element is skipped,
    // as the test before shows.
    loadInto(*document, R"(<xslt-settings command="/tmp/evil" param-option="-o /etc/x" xinclude="yes"/>)", true);
    ASSERT_NE(document->ownGroup(OptionGroup::XSLT), nullptr);
    const auto* own = document->getGroup<XSLTSettings>();
    // The group belongs to the document, yet command and param-option still hold the host's
    // values. Only xinclude is taken from the document's element.
    EXPECT_EQ(own->getCommand(), UnicodeString(u"xsltproc"));
    EXPECT_EQ(own->getParamOption(), UnicodeString(u"--param"));
    EXPECT_TRUE(own->isXInclude());
}

TEST(SvgGroup, DefaultsAndEveryKeySaved)
{
    auto settings = load("<svg-settings/>");
    // The keys are written even at their defaults, except single-file-max-height, which is absent
    // until it has a value.
    EXPECT_EQ(savedElement(*settings, "svg-settings"),
              R"(<svg-settings svg-version="1.1" gzip-compression="false" image-processing="embed-all" )"
              R"(copy-image-path="" embed-all-fonts="false" error-on-embed-fault="true" format="1" )"
              R"(image-conversion="auto" jpeg-quality="80" singlefile="false" rename-copy-image="false" )"
              R"(copy-image-prefix="" image-downsampling-dpi="0" image-downsampling-method="1" )"
              R"(single-page-number="false" single-file-max-pages="0"/>)");

    // The five keys that a saved file used to lose come back after a save and a load.
    loadInto(*settings,
             R"(<svg-settings image-downsampling-dpi="150" image-downsampling-method="3" single-page-number="true"
                          single-file-max-height="20cm" single-file-max-pages="12"/>)",
             false);
    // The saved text already has its root element, so it goes straight to loadSettings; loadInto
    // would wrap it in a second one.
    ZuPtr<QmSettings> reloaded(new QmSettings());
    std::istringstream in(saved(*settings));
    reloaded->loadSettings(in, true, u"file:///opt/options/");
    const auto& m = reloaded->getGroup<SVGSettings>()->members();
    EXPECT_EQ(m.imageDownsamplingDpi, 150);
    EXPECT_EQ(m.imageDownsamplingMethod, 3);
    EXPECT_TRUE(m.singlePageNumber);
    EXPECT_EQ(utf8(m.singleFileMaxHeight.toString()), "20cm");
    EXPECT_EQ(m.singleFileMaxPages, 12);
}

TEST(SvgGroup, LiteralChoicesClampsAndFonts)
{
    auto settings = load("<svg-settings/>");
    const auto& m = settings->getGroup<SVGSettings>()->members();
    // Out-of-range numbers are pulled back: quality 0 becomes 1, a resolution of -3 becomes 0, and
    // method 7 falls to 1. The version matches in any case, but image-processing is literal, so
    // "Copy" leaves embed-all. The embed-font without a name adds nothing to the list.
    loadInto(*settings,
             R"(<svg-settings svg-version="tiny" image-processing="Copy" image-conversion="jpeg-all" jpeg-quality="0"
                          image-downsampling-method="7" image-downsampling-dpi="-3">
            <embed-font font="A"/><embed-font font=""/><embed-font font="B"/></svg-settings>)",
             false);
    EXPECT_EQ(m.svgVersion, SVGSettings::SVG_TINY);
    EXPECT_EQ(m.imageProcessing, SVGSettings::IMAGE_EMBED_ALL);
    EXPECT_EQ(m.imageConversion, SVGSettings::CONVERSION_JPEG_ALL);
    EXPECT_EQ(m.jpegQuality, 1);
    EXPECT_EQ(m.imageDownsamplingMethod, 1);
    EXPECT_EQ(m.imageDownsamplingDpi, 0);
    EXPECT_EQ(m.embedFonts, UnicodeString(u"A,B"));

    // Loaded over the values above: the unknown version "1.2" leaves Tiny standing, and quality
    // 250 is cut to 100.
    loadInto(*settings, R"(<svg-settings svg-version="1.2" jpeg-quality="250" image-processing="copy"/>)", false);
    EXPECT_EQ(m.svgVersion, SVGSettings::SVG_TINY);
    EXPECT_EQ(m.jpegQuality, 100);
    EXPECT_EQ(m.imageProcessing, SVGSettings::IMAGE_COPY);
    EXPECT_EQ(m.embedFonts, UnicodeString(u"A,B")); // no embed-font child: the list stays
    std::string element = savedElement(*settings, "svg-settings");
    EXPECT_NE(element.find(R"(svg-version="Tiny")"), std::string::npos);
    EXPECT_NE(element.find(R"(image-conversion="jpeg-all")"), std::string::npos);
    EXPECT_NE(element.find("\n<embed-font font=\"A\"/>\n<embed-font font=\"B\"/></svg-settings>"), std::string::npos);
}

TEST(SvgGroup, ADocumentChoosesNoFolderToWriteTo)
{
    auto host = load(R"(<svg-settings copy-image-path="/srv/out" copy-image-prefix="img-"/>)");
    ZuPtr<QmSettings> document(new QmSettings(host.get()));
    loadInto(*document, R"(<svg-settings copy-image-path="/etc" copy-image-prefix="../../x" jpeg-quality="30"/>)",
             false);
    // Unlike the XSLT group, this one is copied from the parent even without a reset, so the
    // document has its own.
    ASSERT_NE(document->ownGroup(OptionGroup::SVG), nullptr);
    const auto& own = document->getGroup<SVGSettings>()->members();
    // Path and prefix stay as the host set them, while the quality in the same element is taken
    // over: the limit applies to single keys, not to the whole group.
    EXPECT_EQ(own.copyImagePath, UnicodeString(u"/srv/out"));
    EXPECT_EQ(own.copyImagePrefix, UnicodeString(u"img-"));
    EXPECT_EQ(own.jpegQuality, 30);
}

TEST(AnalyzerGroup, ClampsLimitsAndUnits)
{
    auto settings = load("<analyzer-settings/>");
    EXPECT_EQ(savedElement(*settings, "analyzer-settings"), "<analyzer-settings/>");
    const auto& m = settings->getGroup<AnalyzerSettings>()->members();

    // Limits that are too low rise to their minimum, which differs by key: 0 and -2 become 1 for
    // the line limits, -4 becomes 0 for hyphen-limit.
    loadInto(*settings,
             R"(<analyzer-settings line-start-limit="0" hyphen-limit="-4" line-end-limit="-2" end-blank-pages-limit="5"
                               paragraph-widow-limit-em="3.0" page-widow-limit-percent="-1" units="MM"
                               unbalanced-spread-limit="3" hyphen="no"/>)",
             false);
    EXPECT_EQ(m.lineStartLimit, 1);
    EXPECT_EQ(m.hyphenLimit, 0);
    EXPECT_EQ(m.lineEndLimit, 1);
    EXPECT_EQ(m.endBlankPagesLimit, 5);
    EXPECT_FLOAT_EQ(m.paragraphWidowLimitEm, 3.0f);
    EXPECT_FLOAT_EQ(m.pageWidowLimitPercent, 0.0f);
    EXPECT_EQ(m.units, ZuCommonNS::ZuUnitType::mm);
    // A bare number counts as points, even though the same element sets units to mm.
    EXPECT_EQ(utf8(m.unbalancedSpreadLimit.toString()), "3pt");
    EXPECT_FALSE(m.hyphen);
    // Just the nine keys that were set appear, in the group's own order and not that of the input,
    // and 3.0 is written as 3.
    EXPECT_EQ(savedElement(*settings, "analyzer-settings"),
              R"(<analyzer-settings end-blank-pages-limit="5" hyphen="false" hyphen-limit="0" line-start-limit="1" )"
              R"(line-end-limit="1" page-widow-limit-percent="0" paragraph-widow-limit-em="3" )"
              R"(unbalanced-spread-limit="3pt" units="mm"/>)");

    struct Case
    {
        const char* limit;
        const char* stored;
    };
    // The order matters, since each load starts from the value before. "2em" and "auto" are not
    // accepted and leave the 5mm of the first row; a negative length is accepted but becomes 0pt.
    for (Case c : {Case{"5mm", "5mm"}, Case{"2em", "5mm"}, Case{"auto", "5mm"}, Case{"-1cm", "0pt"}}) {
        loadInto(*settings, std::string("<analyzer-settings unbalanced-spread-limit=\"") + c.limit + "\"/>", false);
        EXPECT_EQ(utf8(m.unbalancedSpreadLimit.toString()), c.stored) << c.limit;
    }
}

} // namespace
