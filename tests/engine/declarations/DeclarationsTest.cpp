// Declarations and bookmarks of whole documents: what the area root and the context hold once they are formatted.
#include "FOFixtures.h"
#include "Utf8.h"
#include "areas/AreaRoot.h"
#include "areas/AreaTree.h"
#include "common/ZuUri.h"
#include "engine/Errors.h"
#include "engine/FContext.h"
#include "font/QmFontManager.h"
#include "properties/FPNames.h"
#include "settings/FormatterSettings.h"
#include "settings/QmSettings.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace GyrEngine;
using namespace GyrEngine::testing;
namespace name = ZuCommonNS::name;

namespace {

// A one-page document with `beforeSequence` between the masters and the page sequence, `leading` first in the
// sequence and `flow` in its flow.
std::string document(const std::string& beforeSequence, const std::string& flow = "<fo:block>x</fo:block>",
                     const std::string& leading = "")
{
    // foNamespaces is spliced into the still open root tag, which the next literal closes with its
    // leading ">", so it may hold attributes only. The body region is given no name of its own and
    // therefore answers to the default xsl-region-body that the flow asks for.
    return std::string("<fo:root") + foNamespaces +
           R"(><fo:layout-master-set><fo:simple-page-master master-name="p" page-width="200pt" page-height="200pt">)"
           R"(<fo:region-body/></fo:simple-page-master></fo:layout-master-set>)" +
           beforeSequence + R"(<fo:page-sequence master-reference="p">)" + leading +
           R"(<fo:flow flow-name="xsl-region-body">)" + flow + "</fo:flow></fo:page-sequence></fo:root>";
}

// Holds the formatter together with the errors it reported. The areas that tests look at belong to
// that formatter's tree, so the pointers they take from root() are good only as long as this
// object lives.
struct Formatted
{
    ParsedFO parsed;
    std::vector<ZuCommonNS::ZuError> errors;

    // Null when the formatter has no area tree, which is why tests assert the result before they
    // use it.
    AreaRoot* root() const
    {
        AreaTree* tree = parsed.formatter->getAreaTree();
        return tree ? zu_cast<AreaRoot>(tree->getAreaRoot()) : nullptr;
    }
    // Tells only whether the code occurs. A test that cares how often it was reported has to count
    // over `errors` itself.
    bool reported(QmEngineErrorCode code) const
    {
        for (const auto& error : errors)
            if (error.getCode() == static_cast<std::uint32_t>(code))
                return true;
        return false;
    }
};

// Formats every page; `finish` ends the run too (its context is gone then).
Formatted formatParsed(ParsedFO parsed, bool finish)
{
    // The parsed document moves into the result first and the formatter is reached through the
    // result, because `parsed` is empty after the move.
    Formatted result{std::move(parsed), {}};
    Formatter& formatter = *result.parsed.formatter;
    formatter.startFormatting();
    // All the work is in the condition. The guard ends the loop after 100 calls, so a formatter
    // that always claims another page cannot hang the test.
    for (int guard = 0; guard < 100 && formatter.nextPage(); ++guard) {
    }
    if (finish)
        formatter.setDoneFormatting(false);
    // Taken last, so that errors raised while the run is being ended are collected as well.
    result.errors = result.parsed.takeErrors();
    return result;
}

// Pass false for `finish` when the test needs the formatter's context afterwards, as the change
// bar test does.
Formatted format(const std::string& xml, bool finish = true)
{
    return formatParsed(parseFO(xml), finish);
}

// A document read from a file of a folder of its own, formatted with files limited to that folder.
struct DocumentFolder
{
    std::filesystem::path folder;

    DocumentFolder()
    {
        // mkdtemp replaces the six X's in place, so it needs a writable string, and on success
        // that same string holds the name of the new folder.
        std::string pattern = (std::filesystem::temp_directory_path() / "gyr-declarations-XXXXXX").string();
        folder = ::mkdtemp(pattern.data()) ? pattern : std::string();
    }
    // Tests declare the folder ahead of their Formatted. Locals are destroyed in reverse order, so
    // the formatter is gone before its files are removed.
    ~DocumentFolder() { std::filesystem::remove_all(folder); }

    void file(const std::string& name, const std::string& text) const
    {
        // An output stream does not create folders, so the missing parents are made first. The
        // temporary stream closes at the end of its statement, which leaves the text written out
        // before anything reads it.
        std::filesystem::create_directories((folder / name).parent_path());
        std::ofstream(folder / name) << text;
    }

    Formatted format(const std::string& xml) const
    {
        // The document lies one level down, in "doc", so that a test can put a file beside that
        // folder. "../outside.icc" then names a file that exists but is not below the document's
        // own folder.
        const std::filesystem::path path = folder / "doc" / "test.fo";
        file("doc/test.fo", xml);
        ParsedFO parsed;
        parsed.formatter = ZuPtr<Formatter>::adopt(Formatter::create(Formatter::FormatterType::XslFo, nullptr, false));
        // Switched on before the document is loaded, so the limit holds for the whole run,
        // including any configuration the document brings along.
        parsed.formatter->getEffectiveSettings()->getFormatterSettings()->members().descendantOrSelfFiles = 1;
        // The tree is loaded from this stream and not from the file just written. The URI passed
        // along with it gives relative references such as "x.icc" their base. ParsedFO owns the
        // stream, so it outlives the load.
        parsed.source = std::make_unique<std::istringstream>(xml);
        const UnicodeString uri = ZuCommonNS::ZuUri::fromLocalPath(path.string()).toString();
        parsed.tree()->setDocumentUri(uri);
        parsed.tree()->load(*parsed.source, uri);
        if (ZuCommonNS::ZuElement* element = parsed.tree()->getDocumentElement())
            element->finishLoading();
        return formatParsed(std::move(parsed), true);
    }
};

// The first area of the subtree, in document order, that `wanted` accepts; null when none does.
template <class Wanted> const Area* firstArea(const Area* root, Wanted wanted)
{
    // An explicit stack takes the place of recursion. The root is tested like any other area, so
    // it can be the result itself.
    std::vector<const Area*> pending{root};
    while (!pending.empty()) {
        const Area* area = pending.back();
        pending.pop_back();
        // Only the root can be null here, since the loop below pushes existing children alone.
        if (!area)
            continue;
        if (wanted(*area))
            return area;
        // Children are pushed last to first so that the first one is popped next. With children A
        // and B, where A holds a1, the order of visits is A, a1, B.
        for (const Area* child = area->getLastChildArea(); child; child = child->getPreviousSiblingArea())
            pending.push_back(child);
    }
    return nullptr;
}

std::string titleOf(const ZuValue& entry)
{
    return utf8(Area::getBookmarkNamedItem(entry, name::title).toString());
}

TEST(BookmarkElements, TitlesNestAsTheirBookmarksAndTakeTheirDestinations)
{
    // The FO delimiter is needed because the url('...') attribute contains a parenthesis followed
    // by a quote, which would end a plain raw string.
    Formatted f = format(document(R"FO(<fo:bookmark-tree>
        <fo:bookmark internal-destination="ch1" starting-state="hide"><fo:bookmark-title font-weight="bold"
            >Chapter   <![CDATA[one]]></fo:bookmark-title>
          <fo:bookmark external-destination="url('http://example.org/a')"><fo:bookmark-title>Web</fo:bookmark-title>
            <fo:bookmark internal-destination="deep"><fo:bookmark-title>Deep</fo:bookmark-title></fo:bookmark>
          </fo:bookmark>
        </fo:bookmark>
        <fo:bookmark internal-destination="ch2"><fo:bookmark-title font-style="italic">Two</fo:bookmark-title>
        </fo:bookmark></fo:bookmark-tree>)FO",
                                  R"(<fo:block id="ch1">one</fo:block><fo:block id="ch2">two</fo:block>)"));
    ASSERT_NE(f.root(), nullptr);
    // The value is the first top-level entry itself, not a list around it. From there `child`
    // leads to the first nested bookmark and `next` to the following sibling.
    const ZuValue first = f.root()->getBookmarkTree();
    // The three spaces before the CDATA section collapse to one, and the section's text joins the
    // text ahead of it.
    EXPECT_EQ(titleOf(first), "Chapter one");
    EXPECT_EQ(utf8(first.getNamedItem(name::internal_destination).toString()), "ch1");
    EXPECT_EQ(first.getNamedItem(name::starting_state).getNameValue(), name::hide);
    EXPECT_EQ(first.getNamedItem(name::font_weight).getNameValue(), name::bold);
    const ZuValue& web = first.getNamedItem(name::child);
    EXPECT_EQ(titleOf(web), "Web");
    // The destination is stored without its url('...') wrapper.
    EXPECT_EQ(utf8(web.getNamedItem(name::external_destination).toString()), "http://example.org/a");
    EXPECT_EQ(titleOf(web.getNamedItem(name::child)), "Deep");
    const ZuValue& two = first.getNamedItem(name::next);
    EXPECT_EQ(titleOf(two), "Two");
    EXPECT_EQ(two.getNamedItem(name::font_style).getNameValue(), name::italic);
    // The last sibling has no `next` item at all, which is how a walk along the list knows where
    // to stop.
    EXPECT_FALSE(two.hasNamedItem(name::next));
}

TEST(Declarations, DocumentInformationGoesWhereItsElementStands)
{
    Formatted f = format(document(R"(<fo:declarations>
        <kzn:document-info name="title" value="The Manual"/>
        <kzn:document-info name="author" value="Ann"/>
        <kzn:document-info name="no-such-name" value="x"/>
        <kzn:document-info name="pagemode" value="fullscreen"/>
        <kzn:custom-property name="Department" value="Docs"/>
        <kzn:custom-property name="Empty" value=""/>
        <kzn:output-volume-info output-volume-first-number="3"/>
        <kzn:output-volume-info output-volume-bookmarks="all"/>
        </fo:declarations>)",
                                  "<fo:block>x</fo:block>",
                                  R"(<kzn:document-info name="subject" value="per sequence"/>
                                     <kzn:document-info name="displaydoctitle" value="true"/>)"));
    AreaRoot* root = f.root();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(utf8(root->getDocumentInfo(name::title).toString()), "The Manual");
    EXPECT_EQ(utf8(root->getDocumentInfo(name::author).toString()), "Ann");
    EXPECT_EQ(utf8(root->getDocumentInfo(name::pagemode).toString()), "fullscreen");
    // An unknown name is dropped, so asking for it gives null and not "x".
    EXPECT_TRUE(root->getDocumentInfo(ZuName(u"no-such-name")).isNull());
    // The sequence's own information stays with its pages.
    EXPECT_TRUE(root->getDocumentInfo(name::subject).isNull());
    const ZuValue custom = root->getCustomProperties();
    EXPECT_EQ(utf8(custom.getNamedItem(ZuName(u"Department")).toString()), "Docs");
    // A custom property with an empty value leaves no entry, not even an empty one.
    EXPECT_FALSE(custom.hasNamedItem(ZuName(u"Empty")));
    // The second volume element wins, its first number falling back on the formatter's.
    EXPECT_EQ(root->getOutputVolumeInfo(name::output_volume_first_number).getIntegerValue(), 1);
    EXPECT_EQ(root->getOutputVolumeInfo(name::output_volume_bookmarks).getNameValue(), name::all);

    Area* page = root->getFirstChildArea();
    ASSERT_NE(page, nullptr);
    // Information given inside a page sequence is kept on the page area, as one compound attribute
    // whose items are keyed by name.
    const ZuValue sequenceInfo = page->getAttributeValueNS({}, name::document_info);
    EXPECT_EQ(utf8(sequenceInfo.getNamedItem(name::subject).toString()), "per sequence");
    // A per-volume name in a sequence counts only while each volume takes its own information.
    EXPECT_FALSE(sequenceInfo.hasNamedItem(name::displaydoctitle));
}

TEST(Declarations, ColourProfilesRegisterOnceByNameAndPassTheFileCheck)
{
    DocumentFolder folder;
    // Inside this loop `name` is the file name and hides the namespace alias of the same spelling.
    for (const char* name : {"doc/profiles/print.icc", "doc/profiles/other.icc", "doc/x.icc"})
        folder.file(name, "profile");
    // The file really exists, so a refusal of "../outside.icc" comes from the folder check and not
    // from a missing file.
    folder.file("outside.icc", "profile");
    Formatted f = folder.format(document(R"(<fo:declarations>
        <fo:color-profile src="profiles/print.icc#intent=1" color-profile-name="Print"/>
        <fo:color-profile src="profiles/other.icc" color-profile-name="print" rendering-intent="saturation"/>
        <fo:color-profile src=" # "/>
        <fo:color-profile src="x.icc" color-profile-name="#cmyk"/>
        <fo:color-profile src="../outside.icc" color-profile-name="Outside"/>
        </fo:declarations>)"));
    AreaRoot* root = f.root();
    ASSERT_NE(root, nullptr);
    // Five elements leave three names: "Print", "print" and the CMYK default. Names differ by
    // case, and "Outside" is refused.
    EXPECT_EQ(root->getColorProfileNamesRoot(nullptr), 3);
    const ZuValue print = root->getColorProfileRoot(ZuName(u"Print"));
    ASSERT_TRUE(print.isCompound());
    // The first profile states no rendering intent, and the "#intent=1" at the end of its src does
    // not become one.
    EXPECT_FALSE(print.hasNamedItem(name::rendering_intent));
    EXPECT_EQ(root->getColorProfileRoot(ZuName(u"print")).getNamedItem(name::rendering_intent).getNameValue(),
              name::saturation);
    // The default name is reserved, so "#cmyk" names it again.
    EXPECT_TRUE(root->getColorProfileRoot(name::profile_CMYK).isCompound());
    EXPECT_TRUE(f.reported(QmEngineErrorCode::DuplicateColorProfileName));
    // A profile outside the document's folder is refused, not registered.
    EXPECT_TRUE(root->getColorProfileRoot(ZuName(u"Outside")).isNull());
    EXPECT_TRUE(f.reported(QmEngineErrorCode::CannotAccessFile));
}

TEST(ChangeBars, AnEndClosesTheLatestOfItsClassAndKeepsTheOthers)
{
    // Three bars open in the order A, B, A. The end for A closes the later A, and the end for C
    // matches no open bar, so it is reported and closes nothing. The run is left unfinished
    // because the open bars are read from the context.
    Formatted f = format(document("", R"(<fo:block>
        <fo:change-bar-begin change-bar-class="A" change-bar-style="solid"/>
        <fo:change-bar-begin change-bar-class="B" change-bar-style="solid"/>
        <fo:change-bar-begin change-bar-class="A" change-bar-style="solid"/>
        <fo:change-bar-end change-bar-class="A"/>
        <fo:change-bar-end change-bar-class="C"/>x</fo:block>)"),
                         false);
    EXPECT_TRUE(f.reported(QmEngineErrorCode::ChangeBarBeginNotFound));
    const FContext* context = f.parsed.formatter->getContext();
    ASSERT_NE(context, nullptr);
    std::vector<std::string> open;
    // The open bars form a chain from newest to oldest through `next`, and the walk ends at the
    // first value that is not compound. Had the end closed the earlier A, the result would read A,
    // B.
    for (ZuValue bar = context->m_openChangeBars; bar.isCompound(); bar = bar.getNamedItem(name::next))
        open.push_back(utf8(bar.getNamedItem(name::change_bar_class).toString()));
    EXPECT_EQ(open, (std::vector<std::string>{"B", "A"}));
}

TEST(MultiCases, OnlyTheFirstShownCaseIsLaidOut)
{
    Formatted f = format(document("", R"(<fo:multi-switch>
        <fo:multi-case starting-state="hide"><fo:block>hidden</fo:block></fo:multi-case>
        <fo:multi-case starting-state="show"><fo:block>second</fo:block></fo:multi-case>
        <fo:multi-case starting-state="show"><fo:block>third</fo:block></fo:multi-case>
        </fo:multi-switch>)"));
    ASSERT_NE(f.root(), nullptr);
    // Comparing the whole text of the document covers both other cases at once: neither "hidden"
    // nor "third" may add to it.
    const UnicodeString text = f.root()->getActualText();
    EXPECT_EQ(utf8(text), "second");
}

TEST(Annotations, AFinishedAreaHoldsEveryAnnotationTraitOfItsObject)
{
    Formatted f = format(document("", R"(<fo:block kzn:annotation-type="text" kzn:annotation-title="Note"
        kzn:annotation-open="true">x</fo:block>)"));
    ASSERT_NE(f.root(), nullptr);
    // firstArea hands out const areas, while finishAttributes below changes the block's
    // attributes, hence the cast.
    auto* block =
        const_cast<Area*>(firstArea(f.root(), [](const Area& area) { return area.getAreaName() == name::Block; }));
    ASSERT_NE(block, nullptr);
    QmAnnotation* note = block->getAnnotation();
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(note->getAnnotationOpen());
    // The document sets no text alignment for the annotation, so the block lacks the attribute
    // until finishAttributes fills it in, with `left` as its default. The title, which was
    // specified, must come out unchanged.
    EXPECT_FALSE(block->hasAttributeNS({}, fp::annotation_text_align.toName()));
    note->finishAttributes();
    EXPECT_EQ(utf8(block->getAttributeValueNS({}, fp::annotation_title.toName()).toString()), "Note");
    EXPECT_EQ(block->getAttributeValueNS({}, fp::annotation_text_align.toName()).getNameValue(), name::left);
}

TEST(AltText, AGraphicIsDescribedByItsImage)
{
    DocumentFolder folder;
    folder.file("doc/picture.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"/>)");
    Formatted f =
        folder.format(document("", R"FO(<fo:block><fo:external-graphic src="url(picture.svg)"/></fo:block>)FO"));
    ASSERT_NE(f.root(), nullptr);
    const Area* graphic = firstArea(f.root(), [](const Area& area) { return area.isGraphic(); });
    ASSERT_NE(graphic, nullptr);
    // Only the ending is compared, because the picture lies in a folder whose name differs on each
    // run.
    EXPECT_TRUE(graphic->getAltText(false, false).endsWith(u"picture.svg")) << utf8(graphic->getAltText(false, false));
}

TEST(Declarations, AnEmbeddedConfigurationTightensTheHostsLimitsButNeverLoosensThem)
{
    DocumentFolder folder;
    // descendant-or-self-files is 1 in the folder's run: the document may not switch the check off.
    Formatted f = folder.format(document(R"(<fo:declarations><kzn:formatter-config>
        <formatter-settings xmlns="urn:gyr:settings" two-pass-formatting="true" descendant-or-self-files="0"/>
        </kzn:formatter-config></fo:declarations>)"));
    const QmSettings* own = f.parsed.formatter->getEffectiveSettings();
    ASSERT_NE(own, nullptr);
    // This setting shows that the embedded configuration was read and applied. Without it, the 1
    // expected below could also mean that the whole element had been ignored.
    EXPECT_TRUE(own->getFormatterSettings()->isTwoPassFormatting());
    EXPECT_EQ(own->getDescendantOrSelfFiles(), 1);
}

TEST(Declarations, AFontFacesLastResortNameIsAFileThatPassesTheFileCheck)
{
    DocumentFolder folder;
    folder.file("outside.ttf", "not a font");
    // No installed font has the name, so it is tried as a file beside the document: here one outside its folder.
    Formatted f = folder.format(document(R"FO(<fo:declarations>
        <kzn:font-face font-family="Mine" src="local(../outside.ttf), local(../outside.ttf)"/>
        </fo:declarations>)FO"));
    // Each comparison adds 0 or 1. The same local() name is listed twice, yet one refusal is
    // expected, as only the last entry is tried as a file.
    int refused = 0;
    for (const auto& error : f.errors)
        refused += error.getCode() == static_cast<int>(QmEngineErrorCode::CannotAccessFile);
    // Collects every reported code and message, so that a failure shows what came in place of the
    // single refusal.
    std::string all;
    for (const auto& error : f.errors)
        all += std::to_string(error.getCode()) + " " + utf8(error.getMessage()) + "\n";
    EXPECT_EQ(refused, 1) << "one last attempt, refused before anything reads the file\n" << all;
}

TEST(Declarations, AFontFaceRegistersTheFirstSourceThatPassesTheCheckAndLoads)
{
    DocumentFolder folder;
    folder.file("outside.ttf", "not a font");
    std::filesystem::create_directories(folder.folder / "doc");
    // copy_file needs the target folder to exist and throws when the source is missing, so this
    // test depends on the DejaVu font being installed at this path.
    std::filesystem::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", folder.folder / "doc" / "good.ttf");
    // For "Mine" the first source is refused and the second one loads. "Other" points to the same
    // good file but declares a format that is not supported, so the file is not registered under
    // that name.
    Formatted f = folder.format(document(R"FO(<fo:declarations>
        <kzn:font-face font-family="Mine" src="url(../outside.ttf), url(good.ttf) format('TrueType')"/>
        <kzn:font-face font-family="Other" src="url(good.ttf) format('bitmap')"/>
        </fo:declarations>)FO"));
    EXPECT_TRUE(f.reported(QmEngineErrorCode::CannotAccessFile));
    EXPECT_TRUE(f.reported(QmEngineErrorCode::UnsupportedFunctionArgument));
    GyrFont::QmFontManager* fonts = f.parsed.formatter->getEffectiveSettings()->getFontManager();
    ASSERT_NE(fonts, nullptr);
    EXPECT_TRUE(fonts->checkFontExists(u"Mine"));
    EXPECT_FALSE(fonts->checkFontExists(u"Other"));
}

} // namespace
