// The formatter options element: every key through save and load, the defaults, the sentinels and the rules of the
// setters and getters.
#include "Utf8.h"
#include "areas/Area.h"
#include "areas/UnknownArea.h"
#include "common/ZuDocument.h"
#include "common/ZuFileGate.h"
#include "common/ZuNames.h"
#include "lines/QmHyphenation.h"
#include "settings/QmSettings.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <regex>
#include <sstream>

using namespace GyrEngine;
using ZuCommonNS::ZuPtr;
namespace name = ZuCommonNS::name;

namespace {

// Returned in a counted pointer, which keeps the settings alive for as long as the test holds it.
// References taken from options() must not outlast it.
ZuPtr<QmSettings> freshSettings()
{
    return ZuPtr<QmSettings>(new QmSettings());
}

// Both arguments go into the file unescaped, so quotes and line breaks inside a value have to be
// written as entities, as in &quot; and &#10;.
std::string optionFile(const std::string& attributes, const std::string& children = {})
{
    return "<formatter-config><formatter-settings " + attributes + ">" + children +
           "</formatter-settings></formatter-config>";
}

// With init true the group returns to its defaults before the file is read; with false the file is
// applied on top of what is already set. Several tests depend on the difference, so the flag has
// to be given wherever state must carry over.
void load(QmSettings& settings, const std::string& xml, bool init = true)
{
    std::istringstream in(xml);
    settings.loadSettings(in, init, u"file:///opt/options/");
}

ZuPtr<QmSettings> loaded(const std::string& attributes, const std::string& children = {})
{
    auto settings = freshSettings();
    load(*settings, optionFile(attributes, children));
    return settings;
}

std::string save(const QmSettings& settings)
{
    std::ostringstream out;
    settings.saveSettings(out);
    return out.str();
}

// The formatter-settings element of a saved file, start tag and children.
std::string formatterElement(const std::string& saved)
{
    auto from = saved.find("<formatter-settings");
    // The closing tag is looked for first, since self-closing children would otherwise end the
    // text too early. Only an element without children falls back on its own \"/>\".
    auto to = saved.find("</formatter-settings>", from);
    if (to == std::string::npos)
        to = saved.find("/>", from);
    return saved.substr(from, to - from);
}

// The value written for a key of the formatter-settings element; nothing when it is not written.
std::optional<std::string> written(const std::string& saved, const std::string& key)
{
    // Kept in a named variable because the match refers to its characters; a temporary would be
    // gone before the captured value is read.
    std::string element = formatterElement(saved);
    std::smatch match;
    // The space or line break before the key and the =\" after it make the name match as a whole:
    // default-lang does not match default-lang2, and a shorter name is not found at the end of a
    // longer one. The value comes back as it stands in the file, with entities left undecoded.
    if (std::regex_search(element, match, std::regex("[ \n]" + key + "=\"([^\"]*)\"")))
        return match[1].str();
    return std::nullopt;
}

// Gives a reference to the live group, not a snapshot. Tests hold it across later loads and setter
// calls and see the new values through it.
const FormatterSettings::Members& options(const QmSettings& settings)
{
    return settings.getFormatterSettings()->members();
}

// One key: the value an option file gives it (not its default) and the text it is written back as.
struct KeyRoundTrip
{
    const char* key;
    const char* given;
    // Differs from the given text where loading normalises the value: a bare 600 becomes 600px,
    // yes becomes true, ja becomes jpn.
    const char* savedAs;
};

// The given values avoid the defaults because a key that was never read would otherwise still look
// right after saving. Some rows also show a rule at work: margin-break-mode 12 is stored as 9,
// intrusion-displace-mode 3 as 5, and the list en-US,de,en-US loses its duplicate and comes back
// as de,en-US.
const KeyRoundTrip s_everyKey[] = {
    // Page, fonts and colours.
    {"default-page-width", "600", "600px"},
    {"default-page-height", "11in", "11in"},
    {"default-font-size", "12", "12pt"},
    {"border-thin-width", "0.5pt", "0.5pt"},
    {"border-medium-width", "2pt", "2pt"},
    {"border-thick-width", "4mm", "4mm"},
    {"normal-line-height", "1.5", "1.5"},
    {"default-color", "red", "red"},
    {"pxpi", "72", "72"},
    {"default-lang", "ja", "jpn"},
    {"default-lang2", "fr-CA", "fra-CA"},
    {"pair-kerning", "false", "false"},
    {"latin-ligature", "no", "false"},
    {"oblique-skew", "0.25", "0.25"},
    {"bold-ratio", "1.5", "1.5"},
    {"default-page-margin-top", "5%", "5%"},
    {"default-page-margin-right", "12mm", "12mm"},
    {"default-page-margin-bottom", "10px", "10px"},
    {"default-page-margin-left", "0mm", "0mm"},
    {"use-default-page-margin-CSS", "false", "false"},
    {"use-default-page-margin-XSL", "yes", "true"},
    {"default-from-page-master-region", "true", "true"},
    {"small-caps-emulation-size", "0.5", "50%"},
    {"small-caps-emulation-x-height", "false", "false"},
    {"small-caps-emulation-always", "true", "true"},
    // Layout behaviour.
    {"table-auto-layout-limit", "250", "250"},
    {"table-auto-layout-algorithm", "1", "1"},
    {"table-is-reference-area", "true", "true"},
    {"table-layout", "fixed", "fixed"},
    {"justify-rowspan-height", "true", "true"},
    {"clone-repeated-cell-content", "yes", "true"},
    {"splitting-blocks-space", "true", "true"},
    {"auto-break-footnote", "false", "false"},
    {"keep-footnote-anchor", "false", "false"},
    {"issue-scale-to-fit", "true", "true"},
    {"justify-leader", "true", "true"},
    {"overflow-limit-block", "5mm", "5mm"},
    {"overflow-limit-inline", "2pt", "2pt"},
    {"error-if-overflow", "true", "true"},
    {"margin-break-mode", "12", "9"},
    {"intrusion-displace-mode", "3", "5"},
    {"tab-overlap-treatment", "next-tab", "next-tab"},
    {"viewport-length-units-mode", "5", "5"},
    {"adjust-first-letter", "false", "false"},
    {"float-none-generates-block", "false", "false"},
    {"merge-ff-just3", "false", "false"},
    {"baseline-mode", "4", "4"},
    {"white-space-collapse-mode", "6", "6"},
    {"rounding-border-mode", "5", "5"},
    {"text-decoration-mode", "2", "2"},
    {"text-underline-mode", "5", "5"},
    {"textshadow-resolution-pixel-per-em", "50", "50"},
    {"textshadow-resolution-minimum-dpi", "72", "72"},
    {"textshadow-blur-cannot-embed-font", "true", "true"},
    {"family-name-syntax", "strict", "strict"},
    {"page-number-check", "yes", "2"},
    {"text-normalization", " NFKC ", "nfkc"},
    // Watermarks and printer marks.
    {"watermark-text", "DRAFT", "DRAFT"},
    {"watermark-font-family", "Serif", "Serif"},
    {"watermark-font-weight", "bold", "bold"},
    {"watermark-font-style", "italic", "italic"},
    {"watermark-opacity", "0.3", "0.3"},
    {"watermark2-text", "Copy", "Copy"},
    {"watermark2-font-family", "Mono", "Mono"},
    {"watermark2-font-weight", "600", "600"},
    {"watermark2-font-style", "oblique", "oblique"},
    {"printer-marks-line-width", "0.5pt", "0.5pt"},
    {"printer-marks-line-length", "12pt", "12pt"},
    {"printer-marks-zero-margin", "4pt", "4pt"},
    // CJK and script typography.
    {"default-CJK", "zh-TW", "zho-TW"},
    {"jamo-ligature", "false", "false"},
    {"convert-double-prime-quatation-mark", "true", "true"},
    {"hanging-punctuation-with-trim", "yes", "true"},
    {"text-autospace", "false", "false"},
    {"punctuation-spacing", "0.25", "25%"},
    {"text-autospace-width", "50%", "50%"},
    {"text-kashida-space", "0.75", "75%"},
    {"append-non-starter-characters", "ゝゞ", "ゝゞ"},
    {"append-non-end-of-line-characters", "（", "（"},
    {"except-non-starter-characters", "ー", "ー"},
    {"except-non-end-of-line-characters", "「", "「"},
    {"non-starter-ideographic-space", "false", "false"},
    {"fixed-width-space-treatment", "always", "always"},
    {"thin-space-width", "0.25", "0.25"},
    {"hair-space-width", "0.05", "0.05"},
    {"text-justify-mode", "4", "4"},
    {"zwsp-mode", "5", "5"},
    {"line-break", "strict bpil", "strict bpil"},
    // Script characters and vertical orientation.
    {"text-orientation-mode", "6", "6"},
    {"text-orientation", " none mixed ", "none mixed"},
    {"vertical-block-width-mode", "5", "5"},
    {"vertical-underline-side", "left", "left"},
    {"vertical-coloring-text", "#FF0000 #0000FF", "#FF0000 #0000FF"},
    {"ruby-align", "center", "center"},
    {"ruby-justify", "true", "true"},
    {"unicode-bidi-rev", "6.3", "6"},
    // Output and diagnostics.
    {"no-disp-warnings", "10754 x2A10", "10754 x2A10"},
    {"unresolved-internal-destination", "7", "7"},
    {"warn-unspecified-property", "true", "true"},
    {"invalid-combining-mark", "false", "false"},
    {"report-invalid-combining", "true", "true"},
    {"output-area-id", "true", "true"},
    {"output-fo-tree", "true", "true"},
    {"responsive-svg-size", "viewBox", "viewBox"},
    {"href-page-link", "false", "false"},
    {"display-alttext", "auto", "auto"},
    // Total-fit line breaking.
    {"abbreviation-character-count", "5", "5"},
    {"avoid-widow-words-CJK-punctuation", "、。", "、。"},
    {"bpil", "en-US Latn", "en-US Latn"},
    {"bpil-highlight", "#FFFF00", "#FFFF00"},
    {"bpil-penalty-non-text", "10", "10"},
    {"bpil-penalty-interword", "20", "20"},
    {"bpil-penalty-hyphenation", "30", "30"},
    {"bpil-penalty-avoid-widow-words", "40", "40"},
    {"bpil-penalty-avoid-widow-words-width", "50", "50"},
    {"bpil-penalty-abbreviation-character-count", "60", "60"},
    {"bpil-demerit-consecutive-hyphenation", "70", "70"},
    {"bpil-demerit-incompatible-fitness", "80", "80"},
    {"bpil-looseness-lines", "1", "1"},
    {"bpil-word-break-all-glue-stretch", "0.5", "0.5pt"},
    {"bpil-cjk-glue-stretch", "0.25pt", "0.25pt"},
    {"bpil-cjk-glue-stretch-balanced", "-1", "-1pt"},
    {"bpil-shrink-adjustment-ratio", "0.4", "0.4"},
    {"bpil-shrink-avoid-widow-words-ratio", "0.2", "0.2"},
    {"bpil-minimum-line-width", "12", "12"},
    {"bpil-limit-chars", "2000", "2000"},
    {"bpil-limit-areas", "500", "500"},
    {"bpil-float-level", "2", "2"},
    // Hyphenation.
    {"hyphen-min", " without-exceptions ", "without-exceptions"},
    {"HyphenationOption", "false", "false"},
    {"hyphenation-TeX", "en-US,de,en-US", "de,en-US"},
    {"double-hyphen-translineation", "pt, hr", "pt, hr"},
    {"avoid-orphan-single-word", "false", "false"},
    {"avoid-orphan-hyphen", "all", "all"},
    {"hyphenation-keep-mode", "line", "line"},
    {"hyphenation-keep-highlight", "yellow", "yellow"},
    // Unbreakable words.
    {"unbreakable-words-highlight", "#00FF00", "#00FF00"},
};

// Every child element of the topics, in the older spellings where there are some.
const char* const s_everyChild = R"(
    <space-before-punctuation language="fr" code="; : ! ?" space="thin"/>
    <space-after-punctuation language="ja" code="、" space="0.25em"/>
    <space-between-punctuation-and-digit language="ja" code="." space="2pt"/>
    <space-between-digit-and-punctuation language="ja" code="%" space="0.1"/>
    <quote-type language="en" code="&quot;'" type="Qu"/><quote-type language="de" code="„“" type="op"/>
    <script-chars script="Latn" code="ab"/><script-chars script="Hani" code="々"/>
    <script-language-in-CJK script="Latn" language="en-US"/>
    <UTR50 code="3001-3002" SVO="R"/><UAX50 code="U+2014" MVO="u" SVO="v"/>
    <list-style-type disc="*" check-mark="+"/>
    <unbreakable-words>New York&#10;Gyr  Engine</unbreakable-words><unbreakable-words>Gyr Engine</unbreakable-words>)";

TEST(FormatterOptions, EveryChildElementSurvivesLoadSaveLoad)
{
    auto settings = loaded("", s_everyChild);
    std::string first = save(*settings);
    auto reloaded = freshSettings();
    load(*reloaded, first);
    // The saved text need not equal the input, as older spellings and codes are rewritten. What
    // must hold is that saving, loading and saving again changes nothing more.
    EXPECT_EQ(save(*reloaded), first);

    const auto& m = options(*settings);
    const auto& r = options(*reloaded);
    // Five languages' worth of entries are not expected: the map has one entry per language, so
    // the fr element and the three ja elements make two.
    EXPECT_EQ(m.punctuationSpaces.size(), 2u);
    EXPECT_EQ(r.punctuationSpaces, m.punctuationSpaces);
    EXPECT_EQ(r.quoteTypes, m.quoteTypes);
    EXPECT_EQ(r.scriptChars, m.scriptChars);
    EXPECT_EQ(r.scriptLanguages, m.scriptLanguages);
    EXPECT_EQ(r.verticalOrientations, m.verticalOrientations);
    EXPECT_EQ(r.listStyleMarkers, m.listStyleMarkers);
    // The two elements list three lines, one of them twice once its double space is folded. New
    // York and Gyr Engine remain, under separate index entries.
    EXPECT_EQ(m.unbreakableWordIndex.size(), 2u);
    EXPECT_EQ(r.unbreakableWordIndex, m.unbreakableWordIndex);
    EXPECT_EQ(r.unbreakableWords, m.unbreakableWords);
    std::string element = formatterElement(first);
    // The older element names are read but not written. UTR50 comes back as UAX50, and
    // space-before-punctuation does not appear in the saved element at all.
    EXPECT_EQ(element.find("space-before-punctuation"), std::string::npos);
    EXPECT_NE(element.find(R"(<UAX50 code="3001-3002" SVO="R"/>)"), std::string::npos);
    // Language and type are normalised as well: en turns into eng and Qu into QU, while the double
    // quote in the code stays escaped.
    EXPECT_NE(element.find(R"(<quote-type language="eng" type="QU" code="&quot;'"/>)"), std::string::npos);
}

TEST(FormatterOptions, EveryKeySurvivesLoadSaveLoad)
{
    std::string attributes;
    // Puts all the keys into one element, so that a key whose loading disturbs another would show
    // up too. The name of the failing key is added to the message, since the loop gives no other
    // hint of it.
    for (const auto& key : s_everyKey)
        attributes += std::string(key.key) + "=\"" + key.given + "\" ";
    auto settings = loaded(attributes);
    std::string first = save(*settings);
    for (const auto& key : s_everyKey)
        EXPECT_EQ(written(first, key.key), std::optional<std::string>(key.savedAs)) << key.key;

    auto reloaded = freshSettings();
    load(*reloaded, first);
    EXPECT_EQ(save(*reloaded), first);
}

// What a fresh group writes: the value of a key written always, or nothing.
struct DefaultCase
{
    const char* key;
    // No value means that the key must be absent from the file, which is different from being
    // present with an empty value.
    std::optional<std::string> savedAs;
};

TEST(FormatterOptions, DefaultsAreWrittenOnlyWhereTheirRulesSay)
{
    // Absence from this output does not mean that an option has no default. The page number check
    // is not written here, yet its getter answers level 2; keys such as default-page-width are
    // written even when untouched.
    const DefaultCase defaults[] = {
        {"default-page-width", "210mm"},
        {"default-page-height", "297mm"},
        {"default-font-size", "10pt"},
        {"border-thin-width", "1pt"},
        {"border-medium-width", "3pt"},
        {"border-thick-width", "5pt"},
        {"normal-line-height", "1.2"},
        {"default-color", "black"},
        {"pxpi", "96"},
        {"default-lang2", "eng"},
        {"default-page-margin-left", "10%"},
        {"small-caps-emulation-size", "70%"},
        {"small-caps-emulation-x-height", std::nullopt},
        {"small-caps-emulation-always", std::nullopt},
        {"table-auto-layout-limit", "100"},
        {"table-auto-layout-algorithm", std::nullopt},
        {"table-layout", std::nullopt},
        {"overflow-limit-block", "0pt"},
        {"error-if-overflow", std::nullopt},
        {"margin-break-mode", std::nullopt},
        {"intrusion-displace-mode", "6"},
        {"adjust-first-letter", std::nullopt},
        {"white-space-collapse-mode", std::nullopt},
        {"rounding-border-mode", std::nullopt},
        {"textshadow-resolution-minimum-dpi", "108"},
        {"family-name-syntax", "auto"},
        {"page-number-check", std::nullopt},
        {"text-normalization", "nfc"},
        {"watermark-text", std::nullopt},
        {"watermark-font-weight", std::nullopt},
        {"watermark2-font-style", std::nullopt},
        {"printer-marks-line-width", "0.24pt"},
        {"printer-mark-length", std::nullopt},
    };
    std::string saved = save(*freshSettings());
    for (const auto& d : defaults)
        EXPECT_EQ(written(saved, d.key), d.savedAs) << d.key;
    EXPECT_EQ(formatterElement(saved).find("<list-style-type"), std::string::npos);
}

// --- Page, fonts and colours.

struct LengthCase
{
    const char* attributes;
    // In points: 595.2756 is the default width of 210mm, from 210 / 25.4 * 72.
    float pageWidth;
    const char* fontSize;
};

class PageAndFontLengths : public testing::TestWithParam<LengthCase>
{
};

TEST_P(PageAndFontLengths, KeepOnlyWhatTheirRuleAccepts)
{
    auto settings = loaded(GetParam().attributes);
    EXPECT_FLOAT_EQ(settings->getDefaultPageWidth(), GetParam().pageWidth);
    EXPECT_EQ(utf8(options(*settings).defaultFontSize.toString()), GetParam().fontSize);
}

// A bare page width counts as pixels: 600 * 72 / 96 = 450 points, or 600 points when pxpi is 72,
// even though pxpi comes later in the element. The pxpi values 0.5 and 2000000 are refused, so the
// result stays 450. Zero, negative and percentage widths leave the default, and the font size
// likewise refuses px, percentages and negative lengths.
INSTANTIATE_TEST_SUITE_P(Rules, PageAndFontLengths,
                         testing::Values(LengthCase{R"(default-page-width="0")", 595.2756f, "10pt"},
                                         LengthCase{R"(default-page-width="-5mm")", 595.2756f, "10pt"},
                                         LengthCase{R"(default-page-width="50%")", 595.2756f, "10pt"},
                                         LengthCase{R"(default-page-width="600")", 450.0f, "10pt"},
                                         LengthCase{R"(default-page-width="600" pxpi="72")", 600.0f, "10pt"},
                                         LengthCase{R"(pxpi="0.5" default-page-width="600")", 450.0f, "10pt"},
                                         LengthCase{R"(pxpi="2000000" default-page-width="600")", 450.0f, "10pt"},
                                         LengthCase{R"(default-font-size="16px")", 595.2756f, "10pt"},
                                         LengthCase{R"(default-font-size="120%")", 595.2756f, "10pt"},
                                         LengthCase{R"(default-font-size="-1pt")", 595.2756f, "10pt"},
                                         LengthCase{R"(default-font-size="9.5pt")", 595.2756f, "9.5pt"}));

TEST(FormatterOptions, MarginsFromTheFileNeedAUnitThoughTheSetterTakesAPlainNumberAsPx)
{
    // A bare 0 is refused in the file, whereas 0mm is accepted, so the left margin keeps its
    // default of 10%. The setter applies no such rule and turns the number 0 into 0px.
    auto settings = loaded(R"(default-page-margin-left="0" default-page-margin-top="-1mm")");
    const auto& m = options(*settings);
    EXPECT_EQ(utf8(m.defaultPageMarginLeft.toString()), "10%");
    EXPECT_EQ(utf8(m.defaultPageMarginTop.toString()), "10%");
    settings->getFormatterSettings()->setDefaultPageMarginLeft(ZuValue(std::int32_t(0)));
    EXPECT_EQ(utf8(m.defaultPageMarginLeft.toString()), "0px");
}

TEST(FormatterOptions, DefaultColourFallsBackOnBlackButKeepsItsText)
{
    auto settings = loaded(R"(default-color="" normal-line-height="0")");
    EXPECT_EQ(utf8(options(*settings).defaultColorText), "black");
    EXPECT_FLOAT_EQ(options(*settings).normalLineHeight, 1.2f);

    // The colour in use and the text to be saved are kept apart. An unknown name is used as opaque
    // black but written back unchanged, whereas an empty value is replaced by the word black
    // itself.
    load(*settings, optionFile(R"(default-color="nonsense")"));
    EXPECT_EQ(options(*settings).defaultColor.getColorWord(), 0xFF000000u);
    EXPECT_EQ(written(save(*settings), "default-color"), "nonsense");
    // The colour word carries alpha in its top byte, then red, green and blue, so an opaque
    // #00FF00 reads 0xFF00FF00.
    EXPECT_EQ(QmSettings::checkDefaultColor(u"#00FF00").getColorWord(), 0xFF00FF00u);
    EXPECT_EQ(QmSettings::checkDefaultColor(u"").getColorWord(), 0xFF000000u);
}

TEST(FormatterOptions, SmallCapsSizeIsTheOptionWithoutAFont)
{
    auto settings = loaded(R"(small-caps-emulation-size="50%")");
    // With a null font there are no metrics to consult, and the answer is the plain option: 50%
    // becomes the factor 0.5.
    EXPECT_FLOAT_EQ(settings->getSmallCapsEmulationSize(nullptr), 0.5f);
}

// --- Layout behaviour.

TEST(FormatterOptions, SetOnceFlagsAnswerTheirDefaultUntilGiven)
{
    // None of these options has been given, so the getters supply the defaults. The rounding
    // border mode is the exception among them: it hands the unset marker itself back, and a caller
    // has to be ready for it.
    auto fresh = freshSettings();
    EXPECT_FALSE(fresh->isErrorIfOverflow());
    EXPECT_TRUE(fresh->isAdjustFirstLetter());
    EXPECT_TRUE(fresh->isFloatNoneGenerateBlock());
    EXPECT_TRUE(fresh->isMergeFfJust3());
    EXPECT_EQ(fresh->getWhiteSpaceCollapseMode(), 7);
    EXPECT_EQ(fresh->getRoundingBorderMode(), option::unsetInt);
    EXPECT_EQ(fresh->getPageNumberCheckLevel(), 2);

    auto given = loaded(R"(error-if-overflow="false" merge-ff-just3="no")");
    EXPECT_FALSE(given->isErrorIfOverflow());
    EXPECT_FALSE(given->isMergeFfJust3());
    // The given value equals the default, yet it is written. Saving follows whether the option was
    // given, not whether it differs.
    EXPECT_EQ(written(save(*given), "error-if-overflow"), "false");
}

struct LayoutCase
{
    const char* attributes;
    const char* key;
    // No value means that the rule left the option unset and the key is not saved.
    std::optional<std::string> savedAs;
};

class LayoutKeys : public testing::TestWithParam<LayoutCase>
{
};

TEST_P(LayoutKeys, AreReadAndWrittenByTheirRule)
{
    EXPECT_EQ(written(save(*loaded(GetParam().attributes)), GetParam().key), GetParam().savedAs);
}

// Three kinds of rule meet here. A limit of -1 or a resolution of -72 is refused and the default
// is written; page-number-check is held between 0 and 4, so 9 becomes 4 and -3 becomes 0; and
// margin-break-mode 8 leaves the option unset although 9 is accepted.
INSTANTIATE_TEST_SUITE_P(Rules, LayoutKeys,
                         testing::Values(LayoutCase{R"(table-auto-layout-limit="-1")", "table-auto-layout-limit",
                                                    "100"},
                                         LayoutCase{R"(table-auto-layout-limit="0")", "table-auto-layout-limit", "0"},
                                         LayoutCase{R"(margin-break-mode="9")", "margin-break-mode", "9"},
                                         LayoutCase{R"(margin-break-mode="8")", "margin-break-mode", std::nullopt},
                                         LayoutCase{R"(intrusion-displace-mode="7")", "intrusion-displace-mode", "6"},
                                         LayoutCase{R"(page-number-check="no")", "page-number-check", "0"},
                                         LayoutCase{R"(page-number-check="9")", "page-number-check", "4"},
                                         LayoutCase{R"(page-number-check="-3")", "page-number-check", "0"},
                                         LayoutCase{R"(textshadow-resolution-minimum-dpi="-72")",
                                                    "textshadow-resolution-minimum-dpi", "108"},
                                         LayoutCase{R"(text-normalization="auto")", "text-normalization", "none"},
                                         LayoutCase{R"(table-layout="none")", "table-layout", "none"}));

TEST(FormatterOptions, TableLayoutAndFamilySyntaxAnswerOnlyTheirKeywords)
{
    auto settings = loaded(R"(table-layout="none")");
    // The text none is kept for saving, but the getter answers an empty name because it recognises
    // keywords only.
    EXPECT_TRUE(settings->getTableLayout().isEmpty());
    load(*settings, optionFile(R"(table-layout="fixed" family-name-syntax="auto")"));
    EXPECT_EQ(settings->getTableLayout(), name::fixed);
    // With auto the answer depends on the argument, loose for false and strict for true. With
    // loose the argument makes no difference to the call made below.
    EXPECT_TRUE(settings->isLooseFamilyNameSyntax(false));
    EXPECT_FALSE(settings->isLooseFamilyNameSyntax(true));
    load(*settings, optionFile(R"(family-name-syntax="loose")"));
    EXPECT_TRUE(settings->isLooseFamilyNameSyntax(true));
}

TEST(FormatterOptions, AListStyleElementSetsAllSevenMarkers)
{
    // The second element replaces the first as a whole instead of adding to it, so the circle
    // marker \"o\" is lost although the second element does not mention circle.
    auto settings = loaded("", R"(<list-style-type disc="*" circle="o"/><list-style-type disc="-"/>)");
    const FormatterSettings& group = *settings->getFormatterSettings();
    EXPECT_EQ(group.getListStyleType(name::disc, true), UnicodeString(u"-"));
    // With true the method answers the configured marker alone, empty when there is none. With
    // false it falls back on a built-in one, here U+25E6 for circle, while none has no marker
    // either way.
    EXPECT_EQ(group.getListStyleType(name::circle, true), UnicodeString());
    EXPECT_EQ(group.getListStyleType(name::circle, false), UnicodeString(u"\u25E6"));
    EXPECT_EQ(group.getListStyleType(name::square, false), UnicodeString(u"\u25AA"));
    EXPECT_EQ(group.getListStyleType(name::none, false), UnicodeString());

    std::string saved = save(*settings);
    EXPECT_NE(formatterElement(saved).find("\n<list-style-type disc=\"-\"/>"), std::string::npos);
    auto reloaded = freshSettings();
    load(*reloaded, saved);
    EXPECT_EQ(reloaded->getFormatterSettings()->getListStyleType(name::disc, true), UnicodeString(u"-"));
}

// --- Watermarks and printer marks.

TEST(FormatterOptions, WatermarkFallbacksWithoutAText)
{
    // Weight and style are given but there is no text, so the watermark getters ignore them and
    // answer 700, normal and sans-serif. The values themselves are not lost: the user style getter
    // still returns italic.
    auto settings = loaded(R"(watermark-font-weight="300" watermark-font-style="italic")");
    EXPECT_FALSE(settings->hasWaterMarkText());
    EXPECT_EQ(settings->getWaterMarkFontWeight(), 700);
    EXPECT_EQ(settings->getWaterMarkFontStyle(), name::normal);
    EXPECT_EQ(settings->getWaterMarkFontFamily(), name::sans_serif.toString());
    EXPECT_EQ(settings->getPageMarkFontWeight(), 400);
    EXPECT_EQ(settings->getUserWatermarkFontStyle(), UnicodeString(u"italic"));
}

struct WatermarkCase
{
    const char* weight;
    int expectedWeight;
    const char* opacity;
    double expectedOpacity;
};

class WatermarkValues : public testing::TestWithParam<WatermarkCase>
{
};

TEST_P(WatermarkValues, FallBackWhenUnusable)
{
    // The text is needed for the other two attributes to count; without it the weight getter would
    // answer 700 in all five cases.
    auto settings = loaded(std::string(R"(watermark-text="DRAFT" watermark-font-weight=")") + GetParam().weight +
                           R"(" watermark-opacity=")" + GetParam().opacity + "\"");
    EXPECT_EQ(settings->getWaterMarkFontWeight(), GetParam().expectedWeight);
    EXPECT_NEAR(settings->getWaterMarkOpacity(), GetParam().expectedOpacity, 1e-6);
}

// An unusable weight such as 0, 1200 or 10pt becomes 400, not the 700 used when there is no text.
// An opacity that is out of range or not a number becomes 0, while 1 is still accepted.
INSTANTIATE_TEST_SUITE_P(Rules, WatermarkValues,
                         testing::Values(WatermarkCase{"600", 600, "0.3", 0.3}, WatermarkCase{"0", 400, "0", 0},
                                         WatermarkCase{"1200", 400, "1.5", 0}, WatermarkCase{"bold", 700, "1", 1},
                                         WatermarkCase{"10pt", 400, "auto", 0}));

TEST(FormatterOptions, PrinterMarksTakeOnlyAbsoluteLengthsAndTheOlderSpellings)
{
    // The newer zero-margin key holds a negative length and is refused, so the older
    // printer-mark-margin supplies 5pt. The 2px line width is refused as well and keeps 0.24pt.
    // The older length counts too: 12 / 25.4 * 72 gives 34.0157 points.
    auto settings = loaded(R"(printer-marks-line-width="2px" printer-marks-zero-margin="-1pt"
                              printer-mark-length="12mm" printer-mark-margin="5pt")");
    const auto& m = options(*settings);
    EXPECT_FLOAT_EQ(m.printerMarksLineWidth, 0.24f);
    EXPECT_NEAR(m.printerMarksLineLength, 34.0157f, 0.001f);
    EXPECT_FLOAT_EQ(m.printerMarksZeroMargin, 5.0f);
    std::string saved = save(*settings);
    // An option that came in under an older name is saved under the newer one, so after one load
    // and save the older spelling is gone.
    EXPECT_EQ(written(saved, "printer-marks-zero-margin"), "5pt");
    EXPECT_EQ(written(saved, "printer-mark-margin"), std::nullopt);
}

// --- CJK and script typography.

float spaceOf(const char* space, const char* attributes = "")
{
    auto settings =
        loaded(attributes, std::string(R"(<space-start-punctuation language="ja" code="x" space=")") + space + "\"/>");
    // A text area with a font size of 10, so that relative results are easy to read. The function
    // stands in for text measuring: it answers 5 for the digit 0 and 2.5 for other text, which is
    // how figure and punctuation spaces can be told apart below.
    QmSettings::SpaceMetrics area{10.0f, nullptr, [](const UnicodeString& text) { return text == u"0" ? 5.0f : 2.5f; }};
    return settings->getEUSpace(QmLang(ZuLang(UnicodeString(u"ja"))), u'x', area, &Qm_EUPunctuationSpaces::start);
}

TEST(FormatterOptions, PunctuationSpacesBecomeLengthsOfTheTextArea)
{
    // Em values, plain numbers and percentages scale with the size 10: 0.25em and 0.25 give 2.5,
    // and 50% gives 5. Absolute lengths do not scale, so 2pt stays 2. A thin space is 0.2 of the
    // size by default, giving 2, and follows thin-space-width when that is set: 0.5 gives 5.
    EXPECT_FLOAT_EQ(spaceOf("0.25em"), 2.5f);
    EXPECT_FLOAT_EQ(spaceOf("0.25"), 2.5f);
    EXPECT_FLOAT_EQ(spaceOf("50%"), 5.0f);
    EXPECT_FLOAT_EQ(spaceOf("2pt"), 2.0f);
    EXPECT_FLOAT_EQ(spaceOf("thin"), 2.0f);
    EXPECT_FLOAT_EQ(spaceOf("hair"), 1.0f);
    EXPECT_FLOAT_EQ(spaceOf("thin", R"(thin-space-width="0.5")"), 5.0f);
    EXPECT_FLOAT_EQ(spaceOf("figure"), 5.0f);
    EXPECT_FLOAT_EQ(spaceOf("punctuation"), 2.5f);
    // A negative space is not recorded, and an unrecorded space is answered with NaN. Callers have
    // to test for it, since a comparison with NaN is false.
    EXPECT_TRUE(std::isnan(spaceOf("-1pt")));
}

TEST(FormatterOptions, PunctuationSpacesKeepTheFirstValueUntilTheLanguageIsCleared)
{
    auto settings = loaded("", R"(<space-start-punctuation language="fr" code=";" space="2pt"/>
                                  <space-start-punctuation language="fr" code=";" space="3pt"/>
                                  <space-end-punctuation language="  " code="!" space="3pt"/>)");
    // Lengths in points need no text width, so the measuring function can be left null here.
    QmSettings::SpaceMetrics area{10.0f, nullptr, nullptr};
    QmLang french(ZuLang(UnicodeString(u"fr")));
    auto start = &Qm_EUPunctuationSpaces::start;
    EXPECT_FLOAT_EQ(settings->getEUSpace(french, u';', area, start), 2.0f);
    // Two kinds of absence have different answers. A language that has entries but not for this
    // character gives NaN, while a language without entries gives 0.
    EXPECT_TRUE(std::isnan(settings->getEUSpace(french, u':', area, start)));
    EXPECT_EQ(settings->getEUSpace(QmLang(ZuLang(UnicodeString(u"de"))), u';', area, start), 0.0f);
    EXPECT_EQ(options(*settings).punctuationSpaces.size(), 1u);

    // A blank code clears the language, and an end element clears the start spaces as well.
    // Without that step the 4pt that follows would be ignored, because the first value recorded
    // for a character is the one that stays.
    load(*settings, optionFile("", R"(<space-end-punctuation language="fr" code=" " space="1pt"/>
                                      <space-start-punctuation language="fr" code=";" space="4pt"/>)"),
         false);
    EXPECT_FLOAT_EQ(settings->getEUSpace(french, u';', area, start), 4.0f);
}

TEST(FormatterOptions, QuoteTypesByLanguageAndCodePoint)
{
    // For quotes the last valid element wins, the reverse of the punctuation spaces: Qu is
    // replaced by cl. The unknown type XX records nothing, so the double quote answers -1.
    auto settings = loaded("", R"(<quote-type language="en" code="'" type="Qu"/>
                                  <quote-type language="en" code="&quot;" type="XX"/>
                                  <quote-type language="en" code="'" type="cl"/>)");
    QmLang english(ZuLang(UnicodeString(u"en")));
    EXPECT_EQ(settings->getQuoteType(english, '\''), static_cast<int>(QuoteType::Closing));
    EXPECT_EQ(settings->getQuoteType(english, '"'), -1);
    // The lookup does not fall back from en-GB to en, so an entry for the bare language is not
    // found for a language with a country.
    EXPECT_EQ(settings->getQuoteType(QmLang(ZuLang(UnicodeString(u"en-GB"))), '\''), -1);
}

TEST(FormatterOptions, FixedWidthSpacesAndTheDefaultCJKLanguage)
{
    EXPECT_EQ(written(save(*loaded(R"(fixed-width-space-treatment="yes")")), "fixed-width-space-treatment"), "true");
    EXPECT_EQ(written(save(*loaded(R"(fixed-width-space-treatment="no")")), "fixed-width-space-treatment"), "false");
    auto fresh = freshSettings();
    EXPECT_EQ(written(save(*fresh), "fixed-width-space-treatment"), "true");
    EXPECT_EQ(written(save(*fresh), "punctuation-spacing"), "50%");
    EXPECT_EQ(written(save(*fresh), "line-break"), std::nullopt);
    // French is not a CJK language, so the option falls back on Japanese; a Chinese value such as
    // zh-TW is accepted.
    EXPECT_EQ(written(save(*loaded(R"(default-CJK="fr")")), "default-CJK"), "jpn");
}

// --- Script characters, script languages and vertical orientation.

TEST(FormatterOptions, ScriptCharactersAreSetRemovedAndClearedByTheirElements)
{
    auto settings = loaded("", R"(<script-chars script="Latn" code="ab"/><script-chars script="Hani" code="c"/>)");
    // A reference to the live map, so the sizes checked below follow the later loads, which pass
    // init as false to keep what is there.
    const auto& chars = options(*settings).scriptChars;
    EXPECT_EQ(chars.size(), 3u);
    // Leaving attributes out turns the element into a removal. A script without a code removes the
    // characters of that script, 3 entries down to 1; a code without a script removes those
    // characters; an element with neither clears the map.
    load(*settings, optionFile("", R"(<script-chars script="Latn"/>)"), false);
    EXPECT_EQ(chars.size(), 1u);
    load(*settings, optionFile("", R"(<script-chars code="c"/>)"), false);
    EXPECT_TRUE(chars.empty());
    load(*settings, optionFile("", R"(<script-chars script="Grek" code="d"/><script-chars/>)"), false);
    EXPECT_TRUE(chars.empty());

    load(*settings, optionFile("", R"(<script-language-in-CJK script="Latn" language="en"/>
                                      <script-language-in-CJK script="Grek" language="el"/>
                                      <script-language-in-CJK script="Grek"/>)"),
         false);
    // A script without a language removes that script's entry, so Grek is gone and Latn remains.
    EXPECT_EQ(options(*settings).scriptLanguages.size(), 1u);
}

struct OrientationCase
{
    const char* code;
    std::vector<std::int32_t> codePoints;
};

class VerticalOrientationRanges : public testing::TestWithParam<OrientationCase>
{
};

TEST_P(VerticalOrientationRanges, ReadAsTheCodeSays)
{
    auto settings = loaded("", std::string(R"(<UAX50 SVO="r" code=")") + GetParam().code + "\"/>");
    std::vector<std::int32_t> codePoints;
    // The code points are collected in the order of the map and compared as a list, so a wrong
    // order would fail as well as a wrong set. The class is given in lower case to show that r is
    // read like R, and the class not given must stay None.
    for (const auto& [c, orientation] : *settings->getVOMap()) {
        codePoints.push_back(c);
        EXPECT_EQ(orientation.svo, ZuCommonNS::ZuChar::VORotated);
        EXPECT_EQ(orientation.mvo, ZuCommonNS::ZuChar::VONone);
    }
    EXPECT_EQ(codePoints, GetParam().codePoints);
}

// Numbers are read as hexadecimal, while a lone letter such as A stands for itself, 0x41 and not
// 10. A range written with a hyphen or two dots is expanded. In the reversed range, with a second
// U+ or with a colon, only the first code point is taken, and 10000 yields nothing.
INSTANTIATE_TEST_SUITE_P(Codes, VerticalOrientationRanges,
                         testing::Values(OrientationCase{"3001-3002", {0x3001, 0x3002}},
                                         OrientationCase{"U+3001..3002", {0x3001, 0x3002}},
                                         OrientationCase{"3001 3002", {0x3001, 0x3002}},
                                         OrientationCase{"3000", {0x3000}}, OrientationCase{"A", {0x41}},
                                         OrientationCase{"10000", {}}, OrientationCase{"9FFF-4E00", {0x9FFF}},
                                         OrientationCase{"U+4E00-U+9FFF", {0x4E00}},
                                         OrientationCase{"4E00:9FFF", {0x4E00}}, OrientationCase{"", {}}));

TEST(FormatterOptions, VerticalOrientationRunsAreWrittenWhereTheirClassesChange)
{
    // The second element adds a class to 3002 and leaves the one it already had. That makes 3002
    // differ from its neighbours, so the range of three is written as three runs.
    auto settings = loaded("", R"(<UAX50 code="3001-3003" SVO="R"/><UAX50 code="3002" MVO="U"/>)");
    std::string element = formatterElement(save(*settings));
    EXPECT_NE(element.find(R"(<UAX50 code="3001" SVO="R"/>)"), std::string::npos);
    EXPECT_NE(element.find(R"(<UAX50 code="3002" SVO="R" MVO="U"/>)"), std::string::npos);
    EXPECT_NE(element.find(R"(<UAX50 code="3003" SVO="R"/>)"), std::string::npos);
}

struct OrientationDefault
{
    const char* attributes;
    // The answer for false, as the member name says for XSL; the next member is the answer for
    // true.
    ZuName forXSL;
    ZuName forCSS;
};

class TextOrientation : public testing::TestWithParam<OrientationDefault>
{
};

TEST_P(TextOrientation, AutoMeansWhatTheOptionsSay)
{
    auto settings = loaded(GetParam().attributes);
    EXPECT_EQ(settings->getTextOrientation(false), GetParam().forXSL);
    EXPECT_EQ(settings->getTextOrientation(true), GetParam().forCSS);
}

// One keyword in text-orientation changes the answer for XSL alone and leaves CSS at mixed, while
// a second keyword sets the CSS answer. Mode 6 turns the XSL answer into none and leaves the other
// as it was.
INSTANTIATE_TEST_SUITE_P(
    Options, TextOrientation,
    testing::Values(OrientationDefault{"", name::mixed, name::mixed},
                    OrientationDefault{R"(text-orientation-mode="6")", name::none, name::mixed},
                    OrientationDefault{R"(text-orientation="upright")", name::upright, name::mixed},
                    OrientationDefault{R"(text-orientation="none sideways")", name::none, name::sideways}));

TEST(FormatterOptions, VerticalColouringTakesUpToTwoColours)
{
    auto settings = loaded(R"(vertical-coloring-text="#FF0000 #0000FF" unicode-bidi-rev="")");
    const auto& m = options(*settings);
    EXPECT_EQ(m.verticalColoringVertical.getColorWord(), 0xFFFF0000u);
    EXPECT_EQ(m.verticalColoringNoVertical.getColorWord(), 0xFF0000FFu);
    // An empty revision is stored as -1 and the key is then not saved. The alignment of ruby
    // behaves differently: untouched, it is written with an empty value.
    EXPECT_EQ(m.bidiRevision, -1);
    std::string saved = save(*settings);
    EXPECT_EQ(written(saved, "unicode-bidi-rev"), std::nullopt);
    EXPECT_EQ(written(save(*freshSettings()), "ruby-align"), "");
}

// --- Output and diagnostics.

TEST(FormatterOptions, SuppressedWarningsAccumulateUntilTheGroupIsReset)
{
    // Line breaks and spaces both separate the numbers, and x or 0x introduces a hexadecimal one:
    // 10754 is decimal, while x2A10 is 10768.
    auto settings = loaded("no-disp-warnings=\"10754&#10;x2A10  0x2A11\"");
    EXPECT_TRUE(settings->isNoDispWarning(10754));
    EXPECT_TRUE(settings->isNoDispWarning(0x2A10));
    EXPECT_TRUE(settings->isNoDispWarning(0x2A11));

    // A comma is no separator, so of 10755,10756 only the first number is taken. Zero, negative
    // numbers and values too large to be a code are accepted in the text without stopping the
    // load, and zero is not recorded.
    load(*settings, optionFile(R"(no-disp-warnings="10755,10756 0 -3 99999999999")"), false);
    EXPECT_TRUE(settings->isNoDispWarning(10754));
    EXPECT_TRUE(settings->isNoDispWarning(10755));
    EXPECT_FALSE(settings->isNoDispWarning(10756));
    EXPECT_EQ(options(*settings).noDispWarnings.count(0), 0u);
    // The saved text is the attribute given last, not the accumulated set: 10754 is still
    // suppressed at this point but does not appear in it.
    EXPECT_EQ(written(save(*settings), "no-disp-warnings"), "10755,10756 0 -3 99999999999");

    load(*settings, optionFile(""));
    EXPECT_FALSE(settings->isNoDispWarning(10754));
}

TEST(FormatterOptions, UnresolvedDestinationsAreReportedAtTheLevelTheModeNames)
{
    // Modes 0 to 4 choose the code, with 0 meaning no error. A number outside them, such as 7 or
    // -2, acts like mode 1, which is also the default.
    const std::pair<const char*, std::uint16_t> modes[] = {
        {"", 0x2B89},  {"0", 0},      {"1", 0x2B89}, {"2", 0x2A1E},
        {"3", 0x2B03}, {"4", 0x280E}, {"7", 0x2B89}, {"-2", 0x2B89},
    };
    for (auto [mode, code] : modes) {
        // The empty mode leaves the attribute out altogether instead of giving it an empty value,
        // so this row checks the default.
        auto settings = loaded(*mode ? std::string("unresolved-internal-destination=\"") + mode + "\"" : "");
        EXPECT_EQ(static_cast<std::uint16_t>(settings->getUnresolvedInternalDestinationError()), code) << mode;
    }
}

TEST(FormatterOptions, FlagsThatRememberWhetherTheyWereGiven)
{
    auto fresh = freshSettings();
    EXPECT_FALSE(fresh->isResponsiveSvgSize());
    EXPECT_FALSE(fresh->isHrefPageLink());
    std::string saved = save(*fresh);
    EXPECT_EQ(written(saved, "href-page-link"), std::nullopt);
    EXPECT_EQ(written(saved, "responsive-svg-size"), std::nullopt);
    EXPECT_EQ(written(saved, "display-alttext"), "false");

    // The keyword must match exactly: the leading space makes \" viewBox\" unknown, and the option
    // stays as if it had not been given. A page count of 0 is refused and remains 1.
    auto ignored = loaded(R"(responsive-svg-size=" viewBox" processing-pages="0")");
    EXPECT_FALSE(ignored->isResponsiveSvgSize());
    EXPECT_EQ(written(save(*ignored), "responsive-svg-size"), std::nullopt);
    EXPECT_EQ(options(*ignored).processingPages, 1);

    auto altText = loaded(R"(img-alt="yes")");
    EXPECT_EQ(options(*altText).displayAlttext, name::true_);
    // The older img-alt works on its own, but display-alttext decides when both are there. Saving
    // writes the newer name alone.
    altText = loaded(R"(img-alt="yes" display-alttext="auto")");
    std::string alt = save(*altText);
    EXPECT_EQ(written(alt, "display-alttext"), "auto");
    EXPECT_EQ(written(alt, "img-alt"), std::nullopt);
}

// --- Total-fit line breaking.

TEST(FormatterOptions, TotalFitParametersFallBackOnTheirDefaults)
{
    auto fresh = freshSettings();
    EXPECT_EQ(fresh->getPenaltyNonText(), 50);
    EXPECT_EQ(fresh->getPenaltyInterword(), 50);
    EXPECT_EQ(fresh->getPenaltyHyphenation(), 100);
    EXPECT_EQ(fresh->getPenaltyAvoidWidowWords(), 1000);
    EXPECT_EQ(fresh->getPenaltyAvoidWidowWordsWidth(), 800);
    EXPECT_EQ(fresh->getPenaltyAbbreviationCharacterCount(), 1000);
    EXPECT_EQ(fresh->getDemeritConsecutiveHyphenation(), 3000.0);
    EXPECT_EQ(fresh->getDemeritIncompatibleFitness(), 3000.0);
    EXPECT_EQ(fresh->getLoosenessLines(), 0);
    // The expected value is a float widened to double, because that is how the option is stored.
    // Comparing with the double 0.01 would fail, since the two differ in their last digits.
    EXPECT_EQ(fresh->getWordBreakAllGlueStretch(), double(0.01f));
    EXPECT_EQ(fresh->getCJKGlueStretch(true), double(0.2f));
    EXPECT_EQ(fresh->getCJKGlueStretch(false), double(0.01f));
    EXPECT_EQ(fresh->getShirinkAdjustmentRatio(true), 0.1f);
    EXPECT_EQ(fresh->getShirinkAdjustmentRatio(false), 0.5f);
    EXPECT_EQ(fresh->getBpilMinimumLineWidth(), 8.0f);
    EXPECT_EQ(fresh->getBpilLimitChars(), 50000);
    EXPECT_EQ(fresh->getBpilLimitAreas(), 10000);
    EXPECT_EQ(fresh->getBpilFloatLevel(), 3);
    EXPECT_EQ(fresh->getAbbreviationCharacterCount(), 3);
    EXPECT_TRUE(fresh->getLineBreakingKnuthPlasstHighlightColor().isInvalid());
    std::string saved = save(*fresh);
    EXPECT_EQ(written(saved, "bpil"), "Latn Grek Cyrl Armn Geor");
    EXPECT_EQ(written(saved, "bpil-penalty-non-text"), std::nullopt);
    EXPECT_EQ(written(saved, "bpil-cjk-glue-stretch"), std::nullopt);
    EXPECT_EQ(written(saved, "avoid-widow-words-CJK-punctuation"), "false");

    // Values at or just beyond the limits of their ranges. 999 characters is too few and gives the
    // default 50000, while 100 areas is accepted. A ratio of 1.5 is refused but 1 is allowed, and
    // a minimum width of 0.5, a count of 0 and a fractional float level all fall back on their
    // defaults.
    auto edges = loaded(R"(bpil-limit-chars="999" bpil-limit-areas="100" bpil-shrink-adjustment-ratio="1.5"
                           bpil-shrink-avoid-widow-words-ratio="1" bpil-minimum-line-width="0.5"
                           bpil-cjk-glue-stretch="-1" abbreviation-character-count="0" bpil-float-level="2.5")");
    EXPECT_EQ(edges->getBpilLimitChars(), 50000);
    EXPECT_EQ(edges->getBpilLimitAreas(), 100);
    EXPECT_EQ(edges->getShirinkAdjustmentRatio(false), 0.5f);
    EXPECT_EQ(edges->getShirinkAdjustmentRatio(true), 1.0f);
    EXPECT_EQ(edges->getBpilMinimumLineWidth(), 8.0f);
    // A glue stretch of -1 is not an error but means unlimited, answered as the largest double.
    EXPECT_EQ(edges->getCJKGlueStretch(false), std::numeric_limits<double>::max());
    EXPECT_EQ(edges->getAbbreviationCharacterCount(), 3);
    EXPECT_EQ(edges->getBpilFloatLevel(), 3);
}

struct TotalFitCase
{
    const char* bpil; // nullptr: the default
    const char16_t* language;
    bool totalFit;
};

class TotalFitLanguages : public testing::TestWithParam<TotalFitCase>
{
};

TEST_P(TotalFitLanguages, AreChosenByLanguageThenScript)
{
    // A null entry and an empty one are different cases. Null leaves the attribute out, so the
    // default scripts apply and en qualifies; an empty value clears the list, and then en does
    // not.
    auto settings = GetParam().bpil ? loaded(std::string("bpil=\"") + GetParam().bpil + "\"") : freshSettings();
    EXPECT_EQ(settings->isLineBreakingKnuthPlass(ZuLang(UnicodeString(GetParam().language))), GetParam().totalFit);
}

// An entry is either a language or a script. The entry en covers en-GB, but en-US does not.
// Russian qualifies by default through Cyrl, and Greek qualifies in the last case through Grek
// although el itself is not listed.
INSTANTIATE_TEST_SUITE_P(Options, TotalFitLanguages,
                         testing::Values(TotalFitCase{nullptr, u"en", true}, TotalFitCase{nullptr, u"ru", true},
                                         TotalFitCase{nullptr, u"ja", false}, TotalFitCase{nullptr, u"", false},
                                         TotalFitCase{"en-US", u"en-US", true}, TotalFitCase{"en-US", u"en-GB", false},
                                         TotalFitCase{"en", u"en-GB", true}, TotalFitCase{"Abcd", u"en", false},
                                         TotalFitCase{"", u"en", false}, TotalFitCase{"ja Grek", u"el", true}));

TEST(FormatterOptions, WidowWordsOfCJKPunctuationKeepTheirListAcrossKeywords)
{
    auto settings = freshSettings();
    // The order of the steps is the test, as the state carries over from one to the next. Before a
    // list is given, yes is saved as true; after it, true brings the list back into the output,
    // and false is still saved as false.
    const char* steps[][2] = {{"yes", "true"}, {"no", "false"}, {"、。", "、。"}, {"true", "、。"}, {"false", "false"}};
    for (auto [given, savedAs] : steps) {
        load(*settings, optionFile(std::string("avoid-widow-words-CJK-punctuation=\"") + given + "\""), false);
        EXPECT_EQ(written(save(*settings), "avoid-widow-words-CJK-punctuation"), savedAs) << given;
    }
}

// --- Hyphenation.

TEST(FormatterOptions, LanguageListsOfTheLineEndRules)
{
    // The built-in lists apply while an option has not been given: Polish for single words at a
    // line end, Portuguese for the repeated hyphen. Neither key is saved in that state.
    auto fresh = freshSettings();
    ZuLang polish(UnicodeString(u"pl")), english(UnicodeString(u"en")), usEnglish(UnicodeString(u"en-US"));
    EXPECT_TRUE(fresh->isAvoidSingleWordsEndOfLine(polish));
    EXPECT_FALSE(fresh->isAvoidSingleWordsEndOfLine(english));
    EXPECT_FALSE(fresh->isAvoidOrphansHyphen(polish));
    EXPECT_TRUE(fresh->isDoubleHyphenTranslineation(ZuLang(UnicodeString(u"pt"))));
    std::string saved = save(*fresh);
    EXPECT_EQ(written(saved, "avoid-orphan-single-word"), std::nullopt);
    EXPECT_EQ(written(saved, "double-hyphen-translineation"), std::nullopt);
    EXPECT_EQ(written(saved, "hyphenation-TeX"), std::nullopt);
    EXPECT_EQ(written(saved, "hyphen-min"), "false");

    // The three options read keywords differently. A lone true covers all languages for single
    // words, false inside a list does not switch off the entries that follow it, and all has no
    // special meaning for the repeated hyphen, where it just replaces the default list, so that
    // even Portuguese no longer matches.
    auto every = loaded(R"(avoid-orphan-single-word="true" avoid-orphan-hyphen="false,pl,en-US"
                           double-hyphen-translineation="all")");
    EXPECT_TRUE(every->isAvoidSingleWordsEndOfLine(english));
    EXPECT_TRUE(every->isAvoidOrphansHyphen(polish));
    EXPECT_TRUE(every->isAvoidOrphansHyphen(usEnglish));
    // An entry with a country does not cover the bare language: en-US is listed, en is not.
    EXPECT_FALSE(every->isAvoidOrphansHyphen(english));
    EXPECT_FALSE(every->isDoubleHyphenTranslineation(english));
    EXPECT_FALSE(every->isDoubleHyphenTranslineation(ZuLang(UnicodeString(u"pt"))));
}

TEST(FormatterOptions, HyphenationKeepModeAndEngines)
{
    auto fresh = freshSettings();
    EXPECT_EQ(fresh->getHyphenationKeepMode(nullptr), name::auto_);
    // Engines do not exist until loadHyphenation has been called, so the answer is null even for a
    // language that would have one.
    EXPECT_EQ(fresh->getHyphenator(QmLang(ZuLang(UnicodeString(u"en")))), nullptr);
    EXPECT_EQ(written(save(*fresh), "hyphenation-keep-mode"), std::nullopt);
    auto settings = loaded(R"(hyphenation-keep-mode="line" hyphen-min="yes")");
    EXPECT_EQ(settings->getHyphenationKeepMode(nullptr), name::line);
    EXPECT_EQ(options(*settings).hyphenMin, 1);
    // An unusable mode does not keep the line value from the load before: loading with init starts
    // from the defaults, and the getter answers auto.
    load(*settings, optionFile(R"(hyphenation-keep-mode="'x'")"));
    EXPECT_EQ(settings->getHyphenationKeepMode(nullptr), name::auto_);
}

TEST(FormatterOptions, InsideARelativeFloatAHyphenatedLineIsKeptWithTheNextOne)
{
    ZuPtr<ZuCommonNS::ZuDocument> document(new ZuCommonNS::ZuDocument());
    // Areas of an unknown type are enough, because the rule is found by walking up the parents and
    // looking at their names. The line sits two levels below the float, so looking at the direct
    // parent would not do.
    ZuPtr<Area> floatArea(new UnknownArea(document.get(), name::RelativeFloat));
    ZuPtr<Area> block(new UnknownArea(document.get(), ZuName(UnicodeString(u"Block"))));
    ZuPtr<Area> line(new UnknownArea(document.get(), ZuName(UnicodeString(u"Line"))));
    floatArea->appendChild(block.get());
    block->appendChild(line.get());
    auto settings = loaded(R"(hyphenation-keep-mode="page")");
    EXPECT_EQ(settings->getHyphenationKeepMode(line.get()), name::line);
    // Inside means below: the float area itself is not inside a relative float and gets the
    // configured page.
    EXPECT_EQ(settings->getHyphenationKeepMode(floatArea.get()), ZuName(UnicodeString(u"page")));
}

TEST(FormatterOptions, TheEngineOfALanguageFollowsTheOptionsOfTheContainerThatLoadedIt)
{
    QmLang english(ZuLang(UnicodeString(u"en"))), german(ZuLang(UnicodeString(u"de")));
    // German is listed for the TeX patterns and English is not, so the two languages must be
    // served by different engines.
    auto root = loaded(R"(hyphenation-TeX="de")");
    root->loadHyphenation();
    QmHyphenation* optional = root->getHyphenator(english);
    QmHyphenation* texPatterns = root->getHyphenator(german);
    ASSERT_NE(optional, nullptr);
    ASSERT_NE(texPatterns, nullptr);
    EXPECT_NE(optional, texPatterns);
    // Loading a second time keeps the engines that exist, so pointers handed out earlier remain
    // the current ones.
    root->loadHyphenation();
    EXPECT_EQ(root->getHyphenator(english), optional);

    // A document's container without engines of its own uses the host's.
    ZuPtr<QmSettings> child(new QmSettings(root.get()));
    EXPECT_EQ(child->getHyphenator(german), texPatterns);

    auto withoutOptional = loaded(R"(HyphenationOption="false")");
    withoutOptional->loadHyphenation();
    // With the optional engine switched off, both languages are served by one and the same engine,
    // and it must not be null.
    EXPECT_EQ(withoutOptional->getHyphenator(english), withoutOptional->getHyphenator(german));
    EXPECT_NE(withoutOptional->getHyphenator(english), nullptr);
    root->clearHyphenation();
    EXPECT_EQ(root->getHyphenator(english), nullptr);
}

TEST(FormatterOptions, EnginesAreAskedByLanguageAndCountry)
{
    EXPECT_EQ(QmHyphenation::languageKey(QmLang(ZuLang(UnicodeString(u"en-GB")))), UnicodeString(u"en-GB"));
    EXPECT_EQ(QmHyphenation::languageKey(QmLang(ZuLang(UnicodeString(u"de")))), UnicodeString(u"de"));
    // Answers false, and must do so even when its second argument is null.
    EXPECT_FALSE(QmHyphenation::HyphenationDicErrorListener(ZuError(), nullptr));
}

TEST(FormatterOptions, TheDictionaryFolderIsTheHostsThenTheEnvironmentsThenOneBesideTheLibrary)
{
    auto settings = freshSettings();
    settings->getFormatterSettings()->setHyphenDicPath(u"/opt/dictionaries");
    EXPECT_EQ(settings->getHyphenDicPath(), UnicodeString(u"/opt/dictionaries"));
    // An empty path withdraws the host's setting, so that the search moves on to the environment.
    settings->getFormatterSettings()->setHyphenDicPath(UnicodeString());
    setenv("KLQ70_64_HYPDIC_PATH", "/srv/hyph", 1);
    EXPECT_EQ(settings->getHyphenDicPath(), UnicodeString(u"/srv/hyph"));
    // A variable that is set but empty counts as not set. The folder beside the library depends on
    // the machine, so the check is only that some path comes back.
    setenv("KLQ70_64_HYPDIC_PATH", "", 1);
    EXPECT_FALSE(settings->getHyphenDicPath().isEmpty());
    // The environment belongs to the whole process, and later tests would otherwise see the
    // variable.
    unsetenv("KLQ70_64_HYPDIC_PATH");
}

// --- Unbreakable words.

int unbreakableAt(const QmSettings& settings, const char16_t* text, int start = 0, int end = 0)
{
    // The result is the number of UTF-16 units matched from start, or 0 when no listed line begins
    // there. An end of 0 means the end of the text, as the calls that leave it out show.
    return settings.checkUnbreakableWords(UnicodeString(text), start, end);
}

TEST(FormatterOptions, UnbreakableWordsMatchTheLongestListedLine)
{
    // Lines are trimmed and inner white space counts as one gap, so the tab in the first line
    // matches a space in the text. The last two lines hold one character each and are dropped:
    // there is nothing inside them to keep together.
    auto settings = loaded("", "<unbreakable-words>\n  New\tYork\n New\n A\n \xF0\x9F\x98\x80\n</unbreakable-words>");
    EXPECT_EQ(unbreakableAt(*settings, u"New York City"), 8);
    EXPECT_EQ(unbreakableAt(*settings, u"New Jersey"), 3);
    // The end of a match need not be the end of a word, so New is found in Newark.
    EXPECT_EQ(unbreakableAt(*settings, u"Newark"), 3);
    // The length counts what stands in the text, not in the list: 3 for New, 3 for the line break
    // and two spaces, and 4 for York.
    EXPECT_EQ(unbreakableAt(*settings, u"New\n  York"), 10);
    EXPECT_EQ(unbreakableAt(*settings, u"NewYork"), 3);
    EXPECT_EQ(unbreakableAt(*settings, u"new york"), 0);
    EXPECT_EQ(unbreakableAt(*settings, u"A B"), 0);
    EXPECT_EQ(unbreakableAt(*settings, u"in New York", 3), 8);
    EXPECT_EQ(unbreakableAt(*settings, u"New York", 0, 1), 0);
    // The text ends after \"New Y\", so the longer line no longer fits and the shorter one, New,
    // is the match. With an end of 1 neither fits.
    EXPECT_EQ(unbreakableAt(*settings, u"New York", 0, 5), 3);
    // New York and New share one entry of the index, and the single characters add none.
    EXPECT_EQ(options(*settings).unbreakableWordIndex.size(), 1u);
}

TEST(FormatterOptions, AnElementThatAddsNoNewLineIsNotWrittenBack)
{
    auto settings = loaded("", R"(<unbreakable-words>New York</unbreakable-words>
                                  <unbreakable-words>New  York</unbreakable-words>
                                  <unbreakable-words>New York&#10;Gyr Engine</unbreakable-words>)");
    const auto& records = options(*settings).unbreakableWords;
    // The second element differs from the first only in its spacing and leaves no record. The
    // third leaves one holding its new line alone, Gyr Engine, because New York was already
    // listed.
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1].text, UnicodeString(u"Gyr Engine\n"));
    EXPECT_EQ(utf8(records[0].text), "\nNew York");
}

TEST(FormatterOptions, UnbreakableWordsFromAFileBelowTheDocumentOnly)
{
    std::string folder = testing::TempDir() + "unbreakable/";
    std::string inside = folder + "documents/";
    std::filesystem::create_directories(inside);
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // on disk before the settings read it.
    std::ofstream(inside + "words.xml") << "<words>Open Source\nNew York<b>ignored here</b></words>";
    std::ofstream(folder + "secret.xml") << "<words>Top Secret</words>";
    std::string base = "file://" + inside;

    auto settings = freshSettings();
    std::istringstream in(optionFile("", R"(<unbreakable-words src="words.xml">New York</unbreakable-words>
                                             <unbreakable-words src="../secret.xml"/>)"));
    {
        // Limits file access to the folder of doc.fo and what lies below it, for the duration of
        // the block. words.xml is inside that folder, and ../secret.xml is one level above it.
        ZuCommonNS::ZuFileGate::Scope limit(ZuCommonNS::ZuFileAccess(
            ZuCommonNS::ZuFileAccessMode::DescendantOrSelf, ZuUri(UnicodeString::fromUTF8(inside + "doc.fo"))));
        settings->loadSettings(in, true, UnicodeString::fromUTF8(base));
    }
    EXPECT_EQ(unbreakableAt(*settings, u"Open Source code"), 11);
    EXPECT_EQ(unbreakableAt(*settings, u"Top Secret"), 0);
    // The refused file does not stop the load. The error is queued in the settings, to be fetched
    // with popError, and the words of the other element are still in force.
    ASSERT_TRUE(settings->hasError());
    ZuError refused = settings->popError();
    EXPECT_EQ(refused.getCode(), static_cast<std::uint32_t>(QmEngineErrorCode::CannotAccessFile));

    const auto& records = options(*settings).unbreakableWords;
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].src, UnicodeString(u"words.xml"));
    // The element's own text and the file's are joined into one list. New York occurs in both and
    // is kept once, and the text inside the nested element is left out.
    EXPECT_EQ(records[0].text, UnicodeString(u"New York\nOpen Source\n"));
    std::string saved = save(*settings);
    EXPECT_NE(saved.find(R"(<unbreakable-words src="words.xml">)"), std::string::npos);
}

} // namespace
