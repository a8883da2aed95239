// The formatter as the host meets it: creation by type, settings, the error queue and the engine's services.
#include "engine/Formatter.h"

#include "Utf8.h"
#include "common/ZuCounterStyle.h"
#include "common/ZuError.h"
#include "common/ZuLang.h"
#include "common/ZuNames.h"
#include "engine/FContext.h"
#include "fotree/FOTree.h"
#include "settings/QmSettings.h"

#include <gtest/gtest.h>
#include <sstream>

using namespace GyrEngine;
using Type = Formatter::FormatterType;
using ZuCommonNS::ZuPtr;

namespace {

ZuPtr<Formatter> make(Type type = Type::XslFo, QmSettings* settings = nullptr)
{
    auto formatter = ZuPtr<Formatter>::adopt(Formatter::create(type, settings, false));
    return formatter;
}

TEST(FormatterTypes, NamesReadBackAndUnknownTypesMakeNothing)
{
    // Calls create directly, as the point is the raw null that comes back for a number outside the
    // known types.
    EXPECT_EQ(Formatter::create(static_cast<Type>(6), nullptr, false), nullptr);
    // The unnamed type is settled on creation: the formatter reports plain XslFo, although the
    // type itself still prints as "AUTO" below.
    EXPECT_EQ(make(Type::XslFoUnnamed)->getFormatterType(), Type::XslFo);
    EXPECT_NE(make(Type::XslFo)->getFODocument(), nullptr);
    EXPECT_EQ(Formatter::getFormatterTypeString(Type::XslFoUnnamed), UnicodeString(u"AUTO"));
    EXPECT_EQ(Formatter::getFormatterTypeString(Type::XmlCss), UnicodeString(u"XML+CSS"));
    // Round trip from type to string and back. XslFoUnnamed is left out because its string is
    // "AUTO", which does not name it alone.
    for (Type type : {Type::Html, Type::Xhtml, Type::XmlCss, Type::XslFo})
        EXPECT_EQ(Formatter::getFormatterTypeFromString(Formatter::getFormatterTypeString(type)), type);
    // A string that is not one of the type names gives Auto and no error; "xsl-fo" is not the
    // spelling that getFormatterTypeString uses for XslFo.
    EXPECT_EQ(Formatter::getFormatterTypeFromString(u"xsl-fo"), Type::Auto);
}

TEST(FormatterSettings2, TheDocumentSettingsAreMadeOnceAndMergedIntoTheHosts)
{
    ZuPtr<QmSettings> host(new QmSettings());
    auto formatter = make(Type::XslFo, host);
    // The first call creates the document's settings as a child of the host's and later calls
    // return the same object. From then on they are the effective settings, with the host's as
    // parent.
    QmSettings* document = formatter->makeSettings2();
    EXPECT_EQ(formatter->makeSettings2(), document);
    EXPECT_EQ(document->getParent(), host.get());
    EXPECT_EQ(formatter->getEffectiveSettings(), document);

    std::istringstream config(R"(<formatter-config><formatter-settings css-media-type="screen"/></formatter-config>)");
    document->loadSettings(config, false, u"file:///doc/");
    // Taken before the merge, because afterwards the document's settings no longer own this group.
    ZuRCObject* documentGroup = document->ownGroup(OptionGroup::Formatter);
    formatter->mergeSettings2();
    // Compares addresses: the merge hands the group object itself to the host and makes no copy.
    // The last check shows the other half, that the document's side is left without a group of its
    // own.
    EXPECT_EQ(host->ownGroup(OptionGroup::Formatter), documentGroup);
    EXPECT_EQ(host->getFormatterSettings()->getCssMediaType(), UnicodeString(u"screen"));
    EXPECT_EQ(formatter->makeSettings2()->ownGroup(OptionGroup::Formatter), nullptr);
}

TEST(FormatterSettings2, MergingAChildWithoutGroupsChangesNothing)
{
    ZuPtr<QmSettings> host(new QmSettings());
    // Only the identity of the group matters, so the test holds whether or not new settings start
    // with a group. An empty child must neither replace nor clear what the host has.
    ZuRCObject* before = host->ownGroup(OptionGroup::Formatter);
    auto formatter = make(Type::XslFo, host);
    formatter->makeSettings2();
    formatter->mergeSettings2();
    EXPECT_EQ(host->ownGroup(OptionGroup::Formatter), before);
}

TEST(ErrorQueue, QueuesInIssueOrderAndFillsAnEmptyMessage)
{
    auto formatter = make();
    EXPECT_FALSE(formatter->hasError());
    // Popping an empty queue is allowed and yields an empty error, so callers need not ask
    // hasError first.
    EXPECT_TRUE(formatter->popError().isEmpty());
    // An error without a message gets the general text "Formatting error." when queued. The
    // wording that belongs to the code 0x2A02 is not looked up, as there are no arguments to fill
    // it with.
    formatter->issueError(ZuError(0x2A02, u""));
    formatter->issueError(engineError(QmEngineErrorCode::UnknownElement, u"fo:bogus"));
    ASSERT_TRUE(formatter->hasError());
    // getError only looks at the front of the queue; the popError after it still returns the same
    // entry with code 0x2A02.
    EXPECT_EQ(formatter->getError().getMessage(), UnicodeString(u"Formatting error."));
    EXPECT_EQ(formatter->popError().getCode(), 0x2A02u);
    EXPECT_EQ(formatter->popError().getMessage(), UnicodeString(u"Unknown FO element: 'fo:bogus'."));
    EXPECT_FALSE(formatter->hasError());
}

TEST(ErrorQueue, FatalErrorsAreThrownAndNotQueued)
{
    auto formatter = make();
    // The exception leaves issueError itself, so code that reports a fatal error does not continue
    // past the call. The queue stays empty, and the host learns of the error from the exception
    // alone.
    EXPECT_THROW(formatter->issueError(engineError(QmEngineErrorCode::StartFormattingFailure, u"x")), ZuError);
    EXPECT_FALSE(formatter->hasError());
    // Codes with fatal bits that report a document fault are queued as errors.
    formatter->issueError(engineError(QmEngineErrorCode::PageMasterNotFound, u"m"));
    EXPECT_TRUE(formatter->hasError());
}

TEST(ErrorQueue, ModesOfTheRunSilenceWhatTheyRepeat)
{
    auto formatter = make();
    // The formatter and the test share this context object, so setting its flags below takes
    // effect on the next issueError without another setContext.
    ZuPtr<FContext> context(new FContext());
    formatter->setContext(context);

    // In dummy mode UnknownProperty is dropped, while DuplicateId and CssUnknownProperty still get
    // through. Three errors are issued and two are popped, the first being DuplicateId.
    context->m_dummyMode = true;
    formatter->issueError(engineError(QmEngineErrorCode::UnknownProperty, u"a"));
    formatter->issueError(engineError(QmEngineErrorCode::DuplicateId, u"id", u"x"));
    formatter->issueError(engineError(QmEngineErrorCode::CssUnknownProperty, u"", u"b"));
    context->m_dummyMode = false;
    EXPECT_EQ(formatter->popError().getCode(), toCode(QmEngineErrorCode::DuplicateId));
    EXPECT_EQ(formatter->popError().getCode(), toCode(QmEngineErrorCode::CssUnknownProperty));
    EXPECT_FALSE(formatter->hasError());

    // Reflow silences DuplicateId, the very code that dummy mode lets through, so the two modes
    // filter different sets of codes.
    context->m_inReflow = true;
    formatter->issueError(engineError(QmEngineErrorCode::DuplicateId, u"id", u"x"));
    EXPECT_FALSE(formatter->hasError());
    context->m_inReflow = false;

    // The second pass drops UnknownProperty as well. The last argument of issueError, true in the
    // next call, forces an error into the queue despite the mode.
    formatter->prepareTwoPassFormatting(2);
    formatter->issueError(engineError(QmEngineErrorCode::UnknownProperty, u"a"));
    EXPECT_FALSE(formatter->hasError());
    formatter->issueError(engineError(QmEngineErrorCode::UnknownProperty, u"forced"), nullptr, true);
    EXPECT_TRUE(formatter->hasError());
    formatter->clearError();
    EXPECT_FALSE(formatter->hasError());
}

TEST(ErrorQueue, ErrorsTakeTheDocumentsPlace)
{
    auto formatter = make();
    formatter->getFODocument()->setDocumentUri(u"file:///books/a.fo");
    // The error names no URI, so the queue fills in that of the document and keeps the given line,
    // 3. An error that brings its own URI, like the second one, keeps it.
    formatter->issueError(ZuError(0x2A02, u"m", u"", 3, 4));
    ZuError error = formatter->popError();
    EXPECT_EQ(error.getUri(), UnicodeString(u"file:///books/a.fo"));
    EXPECT_EQ(error.getLineNumber(), 3);
    formatter->issueError(ZuError(0x2A02, u"m", u"", -1, -1, u"file:///other.fo"));
    EXPECT_EQ(formatter->popError().getUri(), UnicodeString(u"file:///other.fo"));
}

TEST(HeaderFooterIds, TheSecondPassTakesBackTheFirstPassesIdsThenMakesFreshOnes)
{
    auto formatter = make();
    // Pass 1 records the ids in the order they are taken, and pass 2 replays them from the start
    // in that order. Both passes must therefore ask for ids in the same sequence for an object to
    // get its id back.
    formatter->prepareTwoPassFormatting(1);
    UnicodeString first = formatter->takeHeaderFooterId();
    UnicodeString second = formatter->takeHeaderFooterId();
    EXPECT_NE(first, second);
    formatter->prepareTwoPassFormatting(2);
    EXPECT_EQ(formatter->takeHeaderFooterId(), first);
    EXPECT_EQ(formatter->takeHeaderFooterId(), second);
    // Two ids were recorded, so the third request of pass 2 has nothing to replay and must make an
    // id that clashes with neither.
    UnicodeString beyond = formatter->takeHeaderFooterId();
    EXPECT_FALSE(beyond.isEmpty());
    EXPECT_NE(beyond, first);
    EXPECT_NE(beyond, second);
}

TEST(Generator, NamesTheProductAndItsFourPartVersion)
{
    std::string generator = utf8(Formatter::getGenerator());
    // rfind with position 0 can match only at the start, which makes it a prefix test.
    EXPECT_EQ(generator.rfind("Gyr ", 0), 0u);
    // The version appears here inside the generator string and below as getVersionText, so both
    // expectations change with a new version.
    EXPECT_NE(generator.find("(7,0,0,0) for "), std::string::npos);
    EXPECT_STREQ(Formatter::getVersionText(), "7,0,0,0");
}

struct AccessCase
{
    // The value for descendantOrSelfFiles. By the rows below, 0 sets no limit, 1 keeps local files
    // to the document's folder and what lies under it but lets http through, and 2 refuses http as
    // well.
    int mode;
    // URI of the formatted document; an empty string stands for a document without one.
    const char* document;
    const char* uri;
    bool allowed;
};

class FileAccess : public testing::TestWithParam<AccessCase>
{
};

TEST_P(FileAccess, FollowsTheDocumentsFolder)
{
    const AccessCase& c = GetParam();
    ZuPtr<QmSettings> host(new QmSettings());
    // The limit is set on the host's settings before the formatter is made from them.
    host->getFormatterSettings()->members().descendantOrSelfFiles = c.mode;
    auto formatter = make(Type::XslFo, host);
    formatter->getFODocument()->setDocumentUri(UnicodeString::fromUTF8(c.document));
    bool allowed = formatter->checkDescendantOrSelf(ZuUri(UnicodeString::fromUTF8(c.uri)), true, ZuUri());
    EXPECT_EQ(allowed, c.allowed) << c.uri;
    if (!c.allowed) {
        ZuError error = formatter->popError();
        EXPECT_EQ(error.getCode(), toCode(QmEngineErrorCode::CannotAccessFile));
        EXPECT_NE(utf8(error.getMessage()).find("Cannot access file: "), std::string::npos);
    }
    // Holds for both outcomes: an allowed URI queues nothing, and a refused one queues exactly the
    // one error popped above.
    EXPECT_FALSE(formatter->hasError());
}

INSTANTIATE_TEST_SUITE_P(
    Modes, FileAccess,
    testing::Values(AccessCase{0, "file:///books/a.fo", "file:///etc/passwd", true},
                    AccessCase{1, "file:///books/a.fo", "file:///books/img/a.png", true},
                    AccessCase{1, "file:///books/a.fo", "file:///etc/passwd", false},
                    AccessCase{1, "file:///books/a.fo", "file:///books/../etc/passwd", false},
                    AccessCase{1, "file:///books/a.fo", "http://example.com/a.png", true},
                    AccessCase{2, "file:///books/a.fo", "http://example.com/a.png", false},
                    // A document without a local file of its own may read no local file under a limit.
                    AccessCase{1, "", "file:///etc/passwd", false},
                    AccessCase{1, "http://example.com/a.fo", "file:///etc/passwd", false}));

TEST(InputType, TheRootElementDecides)
{
    struct Case
    {
        const char* xml;
        Type type;
    };
    // Namespace and local name both count: fo:root gives XslFo, while fo:block as root is treated
    // like any other XML and gives XmlCss. MathML, SVG and area tree roots go to XslFo, and an
    // XHTML root gives Html even though the content is declared as xml.
    for (const Case& c : {Case{R"(<fo:root xmlns:fo="http://www.w3.org/1999/XSL/Format"/>)", Type::XslFo},
                          Case{R"(<fo:block xmlns:fo="http://www.w3.org/1999/XSL/Format"/>)", Type::XmlCss},
                          Case{R"(<html xmlns="http://www.w3.org/1999/xhtml"><body/></html>)", Type::Html},
                          Case{R"(<math xmlns="http://www.w3.org/1998/Math/MathML"/>)", Type::XslFo},
                          Case{R"(<svg xmlns="http://www.w3.org/2000/svg"/>)", Type::XslFo},
                          Case{R"(<AreaRoot xmlns="urn:gyr:area-tree"/>)", Type::XslFo},
                          Case{R"(<book><title/></book>)", Type::XmlCss}}) {
        std::istringstream in(c.xml);
        EXPECT_EQ(Formatter::decideFormatterType(in, nullptr, u"xml", u"", u"", nullptr), c.type) << c.xml;
        // Deciding the type reads from the stream, and the host parses the same stream afterwards,
        // so it must stand at 0 again.
        EXPECT_EQ(in.tellg(), 0) << "the stream is rewound for the host";
    }
}

TEST(InputType, NotXmlIsHtmlAndAnXsltStyleSheetMakesXslFo)
{
    // No element at all, or markup that breaks before its root: HTML.
    for (const char* text : {"plain words, no markup", "<?xml version=\"1.0\"?><!-- unclosed"}) {
        std::istringstream in(text);
        EXPECT_EQ(Formatter::decideFormatterType(in, nullptr, u"", u"", u"", nullptr), Type::Html) << text;
    }
    std::istringstream html("<p>one<p>two");
    EXPECT_EQ(Formatter::decideFormatterType(html, nullptr, u"html", u"", u"", nullptr), Type::Html);

    // Used for both calls below, which works because each call rewinds the stream. On its own a
    // book root gives XmlCss, so the XslFo result comes from the style sheet.
    std::istringstream doc("<book/>");
    std::istringstream xslt(R"(<xsl:stylesheet xmlns:xsl="http://www.w3.org/1999/XSL/Transform" version="1.0"/>)");
    EXPECT_EQ(Formatter::decideFormatterType(doc, nullptr, u"xml", u"", &xslt, nullptr, u"xsl", u"", nullptr),
              Type::XslFo);
    // A style sheet whose root is not an XSLT one leaves the decision to the document, hence
    // XmlCss. This call also declares the style sheet as "xml" where the one before said "xsl".
    std::istringstream notXslt("<other/>");
    EXPECT_EQ(Formatter::decideFormatterType(doc, nullptr, u"xml", u"", &notXslt, nullptr, u"xml", u"", nullptr),
              Type::XmlCss);
}

} // namespace

namespace {

TEST(CounterStyles, NamesFindTheirStyleAndAFormatThatNamesOneUsesIt)
{
    namespace name = ZuCommonNS::name;
    auto formatter = make();
    const auto* roman = ZuCommonNS::ZuUtil::getPredefinedCounterStyle(name::upper_roman);
    ASSERT_NE(roman, nullptr);
    ZuName first(u"chapter-numbers");
    ZuName second(u"part-numbers");
    // The same style is registered under two names, and looking up either name yields the same
    // style object.
    formatter->appendCounterStyle(first, *roman);
    formatter->appendCounterStyle(second, *roman);
    EXPECT_EQ(formatter->getCounterStyle(first), formatter->getCounterStyle(second));
    // An equal style is already registered, so no new name is made; the answer is the name
    // registered first, not the latest.
    EXPECT_EQ(formatter->appendAnonymousCounterStyle(*roman), first);

    const auto* alpha = ZuCommonNS::ZuUtil::getPredefinedCounterStyle(name::lower_alpha);
    ZuName anonymous = formatter->appendAnonymousCounterStyle(*alpha);
    // toLower changes the string in place, hence the copy. Comparing it with the original shows
    // that generated names contain no upper-case letters.
    UnicodeString lower(anonymous.toString());
    EXPECT_EQ(utf8(anonymous.toString()), utf8(lower.toLower()));
    // Asking again for the same style gives the same name, so repeated use does not pile up
    // styles.
    EXPECT_EQ(formatter->appendAnonymousCounterStyle(*alpha), anonymous);

    ZuCommonNS::ZuLang english(UnicodeString(u"en"));
    // With no counter style called "1" yet, the format "1" means plain decimal digits, and 4
    // prints as "4".
    EXPECT_EQ(formatter->formatNumber(4, u"1", u"", 0, english, name::auto_), UnicodeString(u"4"));
    // Registered names take precedence over the built-in reading of a format: once "1" names the
    // upper-roman style, the same call prints 4 as "IV. ".
    formatter->appendCounterStyle(ZuName(u"1"), *roman);
    // A counter style writes its marker whole, suffix included.
    EXPECT_EQ(formatter->formatNumber(4, u"1", u"", 0, english, name::auto_), UnicodeString(u"IV. "));
    EXPECT_EQ(formatter->getCounterStyle(ZuName(u"no-such-style")), nullptr);
}

} // namespace

namespace {

TEST(DocumentFonts, AFontThatCannotBeLoadedIsReportedUnlessQuiet)
{
    // The last argument of appendFont is the quiet flag. Both calls return -1, so the return value
    // tells of the failure either way and the flag decides only whether an error is queued.
    auto formatter = make();
    EXPECT_EQ(
        formatter->appendFont(u"Missing", u"/no/such/font.ttf", 400, 0, ZuFontService_NS::FS_FontFileTrueType, true),
        -1);
    // The quiet call must leave the queue empty, which also ensures that the error found at the
    // end comes from the second call.
    EXPECT_FALSE(formatter->hasError());
    EXPECT_EQ(
        formatter->appendFont(u"Missing", u"/no/such/font.ttf", 400, 0, ZuFontService_NS::FS_FontFileTrueType, false),
        -1);
    EXPECT_TRUE(formatter->hasError());
}

} // namespace
