// Shorthand expansion: shorthand text in, explicit longhands out, in XSL-FO and CSS syntax, with the codes of bad
// input.
#include "RefinerTestHost.h"

#include <gmock/gmock.h>

namespace GyrEngine::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The code expected for a bad value on an XSL-FO host; cases with css set expect the next one
// instead. An unknown xml:lang has a code of its own, written out in its case.
constexpr std::uint32_t invalid = 10761;
constexpr std::uint32_t cssInvalid = 12813;

// One attribute as a document would carry it, before any expansion. The prefix in the name decides
// how the test hands it to the host.
struct Attr
{
    // "kzn:" marks an extension attribute and "xml:lang" the XML language; other names go to the
    // host as they stand, "-zu-border-clip" included.
    const char16_t* name;
    const char16_t* text;
};
// One longhand to look up after the expansion, with the text it must have.
struct Longhand
{
    // A component of a compound is named after a dot, as in "keep-together.within-page".
    const char16_t* name;
    const char* text; // "null": not written
};
// One expansion from attributes to longhands and codes. The test fills the host from the first
// members and compares with the last two, so a case needs no code of its own.
struct Case
{
    const char* title;
    // Changes the target as well as the code of bad input: padding="3pt" goes to padding-before
    // and its relative siblings on XSL-FO, but to padding-top and the other absolute sides on CSS.
    bool css;
    // Decides which absolute side a relative property stands for, and so which margin steps back.
    // With space-before given, margin="5pt" leaves out margin-top in lr-tb but margin-right in
    // tb-rl; with start-indent given, rl-tb leaves out margin-right.
    const char16_t* writingMode;
    // Kept in the order of the document. That order must not decide the result: margin-top="1pt"
    // beats margin="5pt" whether it comes before or after it, and both orders have a case.
    std::vector<Attr> attributes;
    // Just the longhands a case is about; others may be written without failing it. An empty list
    // leaves the codes as the sole check.
    std::vector<Longhand> longhands;
    // All codes in the order reported; empty means that nothing may be reported. A code does not
    // imply that nothing was written: "1pt 2pt 3pt 4pt 5pt" for margin writes the first four to
    // top, right, bottom and left and is reported too, whereas a division by zero is reported and
    // writes no side.
    std::vector<std::uint32_t> codes;
};

// Shows the title when a case fails, in place of the bytes of the struct. It must stay in the
// namespace of Case for GoogleTest to find it.
void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.title;
}

// Has no state of its own. It ties the three suites below to the one test body, and each case
// builds a fresh host there.
class Expansion : public ::testing::TestWithParam<Case>
{
};

// Runs in three steps: hand all attributes to the host, expand once, then compare longhands and
// codes. For box sides, missing values repeat as in CSS: "10pt+2pt 4pt" is two components, since
// the sum has no blanks, and gives 12pt for top and bottom and 4pt for right and left. "10pt -
// 2pt" is one component of 8pt, but "10pt -2pt" is two, because the sign sticks to the second
// number.
TEST_P(Expansion, WritesTheLonghands)
{
    const Case& c = GetParam();
    ShorthandTestHost host(c.css);
    // Given as a keyword value, unlike the parent and page directions further down, which are set
    // as ZuWritingMode.
    host.writingMode = keyword(c.writingMode);
    for (const Attr& attribute : c.attributes) {
        const UnicodeString local(attribute.name);
        // The four characters of the prefix are cut off, so "kzn:float" reaches the host as
        // "float". The cut string is a temporary and its buffer ends with the statement, so the
        // pointer must not be kept beyond the call.
        if (local.startsWith(u"kzn:"))
            host.extension(UnicodeString(local, 4).getTerminatedBuffer(), attribute.text);
        else if (local == u"xml:lang")
            host.attribute(name::ns_xml, u"lang", attribute.text);
        else
            host(attribute.name, attribute.text);
    }
    // Called once and after the loop, because a shorthand has to see the longhands given after it
    // as well as those before it.
    host.expand();
    // Uses text(), which yields "null" for a longhand that was not written, so that a case can
    // also demand its absence.
    for (const Longhand& longhand : c.longhands)
        EXPECT_EQ(host.text(longhand.name), longhand.text) << utf8(UnicodeString(longhand.name));
    // Stands outside the loop, so it also holds for cases that list no longhands.
    EXPECT_EQ(host.codes(), c.codes);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(BoxSides, Expansion, ::testing::Values(
    Case{"one margin in lr-tb", false, u"lr-tb", {{u"margin", u"5pt"}},
         {{u"margin-top", "5pt"}, {u"margin-right", "5pt"}, {u"margin-bottom", "5pt"}, {u"margin-left", "5pt"}}, {}},
    Case{"margin-top before margin", false, u"lr-tb", {{u"margin-top", u"1pt"}, {u"margin", u"5pt"}},
         {{u"margin-top", "1pt"}, {u"margin-bottom", "5pt"}}, {}},
    Case{"margin before margin-top", false, u"lr-tb", {{u"margin", u"5pt"}, {u"margin-top", u"1pt"}},
         {{u"margin-top", "1pt"}, {u"margin-left", "5pt"}}, {}},
    Case{"one margin steps back for a given space", false, u"lr-tb", {{u"space-before", u"2pt"}, {u"margin", u"5pt"}},
         {{u"margin-top", "null"}, {u"margin-bottom", "5pt"}, {u"margin-left", "5pt"}, {u"margin-right", "5pt"}}, {}},
    Case{"one margin steps back for a given indent, right to left", false, u"rl-tb",
         {{u"start-indent", u"2pt"}, {u"margin", u"5pt"}},
         {{u"margin-right", "null"}, {u"margin-left", "5pt"}, {u"margin-top", "5pt"}}, {}},
    Case{"one margin in tb-rl: before is the right margin", false, u"tb-rl",
         {{u"space-before", u"2pt"}, {u"space-start", u"2pt"}, {u"margin", u"5pt"}},
         {{u"margin-right", "null"}, {u"margin-top", "null"}, {u"margin-left", "5pt"}, {u"margin-bottom", "5pt"}}, {}},
    Case{"a sum without blanks is one component", false, u"lr-tb", {{u"margin", u"10pt+2pt 4pt"}},
         {{u"margin-top", "12pt"}, {u"margin-right", "4pt"}, {u"margin-bottom", "12pt"}, {u"margin-left", "4pt"}}, {}},
    Case{"a signed number after a blank is a component", false, u"lr-tb", {{u"margin", u"10pt -2pt"}},
         {{u"margin-top", "10pt"}, {u"margin-right", "-2pt"}}, {}},
    Case{"a difference between blanks is one component", false, u"lr-tb", {{u"margin", u"10pt - 2pt"}},
         {{u"margin-top", "8pt"}, {u"margin-left", "8pt"}}, {}},
    Case{"a margin divided by zero is invalid", false, u"lr-tb", {{u"margin", u"10pt div 0 4pt"}},
         {{u"margin-top", "null"}, {u"margin-left", "null"}}, {invalid}},
    Case{"a CSS margin divided by zero is invalid", true, u"lr-tb", {{u"margin", u"calc(10px / 0)"}},
         {{u"margin-top", "null"}}, {cssInvalid}},
    Case{"three margins", false, u"lr-tb", {{u"margin", u"1pt 2pt 3pt"}},
         {{u"margin-top", "1pt"}, {u"margin-right", "2pt"}, {u"margin-bottom", "3pt"}, {u"margin-left", "2pt"}}, {}},
    Case{"five margins write four and are invalid", false, u"lr-tb", {{u"margin", u"1pt 2pt 3pt 4pt 5pt"}},
         {{u"margin-top", "1pt"}, {u"margin-left", "4pt"}}, {invalid}},
    Case{"one CSS margin goes to the absolute sides", true, u"lr-tb", {{u"margin", u"5px"}},
         {{u"margin-top", "5px"}, {u"margin-left", "5px"}}, {}},
    Case{"one padding on XSL-FO goes to the relative sides", false, u"lr-tb", {{u"padding", u"3pt"}},
         {{u"padding-before", "3pt"}, {u"padding-end", "3pt"}, {u"padding-top", "null"}}, {}},
    Case{"one padding on CSS goes to the absolute sides", true, u"lr-tb", {{u"padding", u"3pt"}},
         {{u"padding-top", "3pt"}, {u"padding-left", "3pt"}}, {}},
    Case{"two paddings step back for a given relative twin", false, u"lr-tb",
         {{u"padding-before", u"9pt"}, {u"padding", u"1pt 2pt"}},
         {{u"padding-top", "null"}, {u"padding-right", "2pt"}, {u"padding-bottom", "1pt"}, {u"padding-left", "2pt"}}, {}},
    Case{"border widths step back for a given side line", false, u"lr-tb",
         {{u"border-top", u"3pt"}, {u"border-width", u"1pt 2pt"}},
         {{u"border-top-width", "3pt"}, {u"border-right-width", "2pt"}, {u"border-bottom-width", "1pt"}}, {}},
    Case{"one CSS border style", true, u"lr-tb", {{u"border-style", u"solid"}},
         {{u"border-top-style", "solid"}, {u"border-left-style", "solid"}}, {}},
    Case{"an invalid CSS border style", true, u"lr-tb", {{u"border-style", u"solid dotted solid dotted solid"}},
         {{u"border-top-style", "solid"}}, {cssInvalid}},
    Case{"a border line", false, u"lr-tb", {{u"border", u"1pt solid red"}},
         {{u"border-before-width", "1pt"}, {u"border-end-width", "1pt"}, {u"border-after-style", "solid"},
          {u"border-start-color", "red"}, {u"border-top-width", "null"}}, {}},
    Case{"a border width alone", false, u"lr-tb", {{u"border", u"thin"}},
         {{u"border-before-width", "thin"}, {u"border-before-style", "null"}, {u"border-before-color", "null"}}, {}},
    Case{"two colours for one border", false, u"lr-tb", {{u"border", u"red blue"}},
         {{u"border-before-color", "red"}, {u"border-after-color", "red"}}, {invalid}},
    Case{"a blank border says nothing", false, u"lr-tb", {{u"border", u"  "}}, {{u"border-before-width", "null"}}, {}},
    Case{"an inherited border", false, u"lr-tb", {{u"border", u"inherit"}},
         {{u"border-before-width", "inherit"}, {u"border-end-style", "inherit"}, {u"border-after-color", "inherit"}}, {}},
    Case{"a side line steps back for its relative twin", false, u"lr-tb",
         {{u"border-before-width", u"4pt"}, {u"border-top", u"2pt"}}, {{u"border-top-width", "null"}}, {}},
    Case{"a side line", false, u"lr-tb", {{u"border-left", u"2pt dashed"}},
         {{u"border-left-width", "2pt"}, {u"border-left-style", "dashed"}, {u"border-top-width", "null"}}, {}},
    Case{"an inherited outline", true, u"lr-tb", {{u"outline", u"inherit"}},
         {{u"outline-width", "inherit"}, {u"outline-style", "inherit"}, {u"outline-color", "inherit"}}, {}},
    // Mended: auto is an outline style; taken for a colour it was invalid, and the outline was not drawn.
    Case{"an outline of style auto", true, u"lr-tb", {{u"outline", u"2pt auto"}},
         {{u"outline-width", "2pt"}, {u"outline-style", "auto"}, {u"outline-color", "null"}}, {}},
    Case{"elliptical corners", true, u"lr-tb", {{u"border-radius", u"4pt 8pt"}},
         {{u"border-top-left-radius", "4pt 8pt"}, {u"border-bottom-right-radius", "4pt 8pt"}}, {}},
    Case{"three radii are invalid", true, u"lr-tb", {{u"border-radius", u"1pt 2pt 3pt"}},
         {{u"border-top-right-radius", "1pt 2pt 3pt"}}, {cssInvalid}},
    Case{"border spacing of 0", false, u"lr-tb", {{u"border-spacing", u"0"}},
         {{u"border-separation.inline-progression-direction", "0pt"},
          {u"border-separation.block-progression-direction", "0pt"}}, {}},
    Case{"border spacing of two lengths", false, u"lr-tb", {{u"border-spacing", u"1pt 2pt"}},
         {{u"border-separation.inline-progression-direction", "1pt"},
          {u"border-separation.block-progression-direction", "2pt"}}, {}},
    Case{"the crop offsets", false, u"lr-tb", {{u"kzn:crop-offset", u"1mm 2mm"}},
         {{u"crop-offset-top", "1mm"}, {u"crop-offset-right", "2mm"}, {u"crop-offset-bottom", "1mm"}}, {}},
    Case{"border parts keep the text", true, u"lr-tb", {{u"-zu-border-clip", u"10% 2 repeat(1pt)"}},
         {{u"border-clip-left", "10% 2 repeat(1pt)"}}, {}}
));

// A font sets the longhands it does not mention back to their defaults: "12pt" alone still writes
// font-style "normal", though the missing family makes it invalid. Of two styles the first stays
// and the value is reported. For positions, one keyword leaves center for the other axis, and
// "center left" is sorted into horizontal left and vertical center. An offset may follow a
// horizontal keyword but not a vertical one, hence "left 10% top" is valid and "top 10%" is not.
// Layers are split by axis: "left top, right bottom" gives "left,right" and "top,bottom".
INSTANTIATE_TEST_SUITE_P(FontAndPosition, Expansion, ::testing::Values(
    Case{"a full font", false, u"lr-tb", {{u"font", u"bold italic 12pt/14pt Times New Roman, serif"}},
         {{u"font-weight", "bold"}, {u"font-style", "italic"}, {u"font-size", "12pt"}, {u"line-height", "14pt"},
          {u"font-family", "Times New Roman, serif"}, {u"font-variant", "normal"}, {u"font-size-adjust", "none"},
          {u"font-stretch", "normal"}}, {}},
    Case{"a font without family is invalid but written", false, u"lr-tb", {{u"font", u"12pt"}},
         {{u"font-size", "12pt"}, {u"font-style", "normal"}, {u"font-family", "null"}}, {invalid}},
    Case{"two styles", false, u"lr-tb", {{u"font", u"italic bold oblique 12pt Arial"}},
         {{u"font-style", "italic"}, {u"font-family", "Arial"}}, {invalid}},
    Case{"normal says nothing", false, u"lr-tb", {{u"font", u"normal small-caps 10pt Arial"}},
         {{u"font-variant", "small-caps"}, {u"font-weight", "normal"}}, {}},
    Case{"a numeric weight", false, u"lr-tb", {{u"font", u"700 10pt Arial"}}, {{u"font-weight", "700"}}, {}},
    Case{"a system font", false, u"lr-tb", {{u"font", u"caption"}},
         {{u"font-size", "null"}, {u"font-family", "null"}, {u"font-style", "normal"}}, {}},
    Case{"a CSS font", true, u"lr-tb", {{u"font", u"small-caps 1.2em \"Noto Sans\", sans-serif"}},
         {{u"font-variant", "small-caps"}, {u"font-size", "1.2em"}, {u"font-family", "Noto Sans, sans-serif"}}, {}},
    Case{"keyword and offset", false, u"lr-tb", {{u"background-position", u"left 10% top"}},
         {{u"background-position-horizontal", "left 10%"}, {u"background-position-vertical", "top"}}, {}},
    Case{"offset and keyword", false, u"lr-tb", {{u"background-position", u"10% top"}},
         {{u"background-position-horizontal", "10%"}, {u"background-position-vertical", "top"}}, {}},
    Case{"an offset before a vertical keyword", false, u"lr-tb", {{u"background-position", u"top 10%"}},
         {{u"background-position-horizontal", "null"}}, {invalid}},
    Case{"center alone", false, u"lr-tb", {{u"background-position", u"center"}},
         {{u"background-position-horizontal", "center"}, {u"background-position-vertical", "center"}}, {}},
    Case{"top alone", false, u"lr-tb", {{u"background-position", u"top"}},
         {{u"background-position-horizontal", "center"}, {u"background-position-vertical", "top"}}, {}},
    Case{"center then left", false, u"lr-tb", {{u"background-position", u"center left"}},
         {{u"background-position-horizontal", "left"}, {u"background-position-vertical", "center"}}, {}},
    Case{"two layers", false, u"lr-tb", {{u"background-position", u"left top, right bottom"}},
         {{u"background-position-horizontal", "left,right"}, {u"background-position-vertical", "top,bottom"}}, {}},
    Case{"two horizontal keywords", false, u"lr-tb", {{u"background-position", u"left right"}},
         {{u"background-position-vertical", "null"}}, {invalid}}
));

// One keyword often sets several longhands here, such as a page break that sets both a break and a
// keep. Where a value has too many parts, the first ones are written and the value is reported:
// "1in 2in 3in" gives a page of 1in by 2in. A single page length serves for both sides, and
// landscape puts the longer one across, so "100mm 200mm landscape" is 200mm wide. A zero width is
// reported and left out, while the height beside it is still written.
INSTANTIATE_TEST_SUITE_P(KeywordsAndSizes, Expansion, ::testing::Values(
    Case{"a page break", false, u"lr-tb", {{u"page-break-before", u"always"}},
         {{u"break-before", "page"}, {u"keep-with-previous", "auto"}}, {}},
    Case{"avoiding a page break", false, u"lr-tb", {{u"page-break-before", u"avoid-page"}},
         {{u"break-before", "auto"}, {u"keep-with-previous.within-page", "always"},
          {u"keep-with-previous.within-column", "auto"}}, {}},
    Case{"a left page", false, u"lr-tb", {{u"page-break-after", u"left"}}, {{u"break-after", "even-page"}}, {}},
    Case{"a length is no page break", false, u"lr-tb", {{u"page-break-after", u"10pt"}},
         {{u"break-after", "null"}, {u"keep-with-next", "null"}}, {invalid}},
    Case{"a column break", true, u"lr-tb", {{u"column-break-before", u"always"}},
         {{u"break-before", "column"}, {u"keep-with-previous", "auto"}}, {}},
    Case{"avoiding a column break", true, u"lr-tb", {{u"column-break-after", u"avoid"}},
         {{u"break-after", "auto"}, {u"keep-with-next", "always"}}, {}},
    Case{"a column break has no page sides", true, u"lr-tb", {{u"column-break-after", u"left"}},
         {{u"break-after", "null"}, {u"keep-with-next", "null"}}, {cssInvalid}},
    Case{"CSS keeps its own page break", true, u"lr-tb", {{u"page-break-before", u"always"}},
         {{u"break-before", "null"}, {u"page-break-before", "always"}}, {}},
    Case{"an unset page break", false, u"lr-tb", {{u"page-break-before", u"unset"}},
         {{u"break-before", "unset"}, {u"keep-with-previous", "unset"}}, {}},
    Case{"an automatic page break inside", false, u"lr-tb", {{u"page-break-inside", u"auto"}},
         {{u"keep-together.within-page", "inherit"}, {u"keep-together.within-column", "inherit"}}, {}},
    Case{"an absolute position", false, u"lr-tb", {{u"position", u"absolute"}},
         {{u"relative-position", "static"}, {u"absolute-position", "absolute"}}, {}},
    Case{"an unknown position", false, u"lr-tb", {{u"position", u"sticky"}}, {{u"relative-position", "null"}}, {invalid}},
    Case{"pre-wrap", false, u"lr-tb", {{u"white-space", u"pre-wrap"}},
         {{u"linefeed-treatment", "preserve"}, {u"white-space-collapse", "false"},
          {u"white-space-treatment", "preserve"}, {u"wrap-option", "wrap"}}, {}},
    Case{"a shifted alignment", false, u"lr-tb", {{u"vertical-align", u"3pt"}},
         {{u"alignment-baseline", "auto"}, {u"alignment-adjust", "3pt"}, {u"baseline-shift", "baseline"},
          {u"dominant-baseline", "auto"}}, {}},
    Case{"super", false, u"lr-tb", {{u"vertical-align", u"super"}},
         {{u"alignment-baseline", "baseline"}, {u"baseline-shift", "super"}}, {}},
    Case{"a line grid", false, u"lr-tb", {{u"kzn:line-grid", u"create"}},
         {{u"line-grid-mode", "new"}, {u"line-snap", "baseline"}}, {}},
    Case{"no line grid", false, u"lr-tb", {{u"kzn:line-grid", u"none"}},
         {{u"line-grid-mode", "null"}, {u"line-snap", "none"}}, {}},
    Case{"a list style", true, u"lr-tb", {{u"list-style", u"square inside"}},
         {{u"list-style-type", "square"}, {u"list-style-position", "inside"}, {u"list-style-image", "null"}}, {}},
    Case{"two list types", true, u"lr-tb", {{u"list-style", u"disc circle"}}, {{u"list-style-type", "disc"}},
         {cssInvalid}},
    Case{"a float at the left top", false, u"lr-tb", {{u"kzn:float", u"left top"}},
         {{u"float-x", "left"}, {u"float-y", "top"}}, {}},
    Case{"a float at the top left", false, u"lr-tb", {{u"kzn:float", u"top left"}},
         {{u"float-x", "top"}, {u"float-y", "left"}}, {}},
    Case{"a side before a block side", false, u"lr-tb", {{u"kzn:float", u"left before"}},
         {{u"float-x", "left"}, {u"float-y", "before"}}, {}},
    Case{"two moves", false, u"lr-tb", {{u"kzn:float", u"2 keep page"}},
         {{u"float-move", "2"}, {u"float-reference", "page"}}, {invalid}},
    Case{"an automatic float", true, u"lr-tb", {{u"float", u"auto"}}, {{u"float-x", "null"}}, {cssInvalid}},
    Case{"a box snap", false, u"lr-tb", {{u"kzn:box-snap", u"before"}},
         {{u"box-snap-box", "border-box"}, {u"box-snap-align", "before"}}, {}},
    Case{"no box snap", false, u"lr-tb", {{u"kzn:box-snap", u"none"}},
         {{u"box-snap-box", "none"}, {u"box-snap-align", "auto"}}, {}},
    Case{"none with an alignment", false, u"lr-tb", {{u"kzn:box-snap", u"none before"}},
         {{u"box-snap-box", "null"}, {u"box-snap-align", "null"}}, {invalid}},
    Case{"a stroke colour", false, u"lr-tb", {{u"kzn:text-stroke", u"red"}},
         {{u"text-stroke-width", "0pt"}, {u"text-stroke-color", "red"}}, {}},
    Case{"a stroke colour word is no width", false, u"lr-tb", {{u"kzn:text-stroke", u"#FF0000 1pt"}},
         {{u"text-stroke-width", "1pt"}, {u"text-stroke-color", "#FF0000"}}, {}},
    Case{"a stroke width", false, u"lr-tb", {{u"kzn:text-stroke", u"1pt"}},
         {{u"text-stroke-width", "1pt"}, {u"text-stroke-color", "transparent"}}, {}},
    Case{"overflow limits of 0", false, u"lr-tb", {{u"kzn:overflow-limit", u"0"}},
         {{u"overflow-limit-inline", "0pt"}, {u"overflow-limit-block", "0pt"}}, {}},
    Case{"two overflow limits", false, u"lr-tb", {{u"kzn:overflow-limit", u"2pt 5pt"}},
         {{u"overflow-limit-inline", "2pt"}, {u"overflow-limit-block", "5pt"}}, {}},
    Case{"an inherited cue", false, u"lr-tb", {{u"cue", u"inherit"}},
         {{u"cue-before", "inherit"}, {u"cue-after", "inherit"}}, {}},
    Case{"three pauses", false, u"lr-tb", {{u"pause", u"1s 2s 3s"}},
         {{u"pause-before", "1s"}, {u"pause-after", "2s"}}, {invalid}},
    Case{"a language and country", false, u"lr-tb", {{u"xml:lang", u"en-US"}},
         {{u"language", "eng"}, {u"country", "US"}}, {}},
    Case{"a language alone", false, u"lr-tb", {{u"xml:lang", u"de"}}, {{u"language", "deu"}, {u"country", "none"}}, {}},
    Case{"an unknown language", false, u"lr-tb", {{u"xml:lang", u"qqq-ZZ"}}, {{u"language", "null"}}, {11156}},
    Case{"one page length", false, u"lr-tb", {{u"size", u"210mm"}},
         {{u"page-width", "210mm"}, {u"page-height", "210mm"}}, {}},
    Case{"a landscape page", false, u"lr-tb", {{u"size", u"100mm 200mm landscape"}},
         {{u"page-width", "200mm"}, {u"page-height", "100mm"}}, {}},
    Case{"a zero page width", false, u"lr-tb", {{u"size", u"0mm 100mm"}},
         {{u"page-width", "null"}, {u"page-height", "100mm"}}, {invalid}},
    Case{"three page lengths", false, u"lr-tb", {{u"size", u"1in 2in 3in"}},
         {{u"page-width", "1in"}, {u"page-height", "2in"}}, {invalid}},
    Case{"CSS columns are left to the CSS side", true, u"lr-tb", {{u"columns", u"2 10em"}}, {}, {}},
    Case{"a CSS text-decoration reaches no rule", true, u"lr-tb", {{u"text-decoration", u"underline"}}, {},
         {cssInvalid}}
));
// clang-format on

TEST(ShorthandExpansion, ExplicitCompoundKeepsItsComponents)
{
    // An XSL-FO host: the CSS flag is off unless it is passed.
    ShorthandTestHost host;
    ZuValue keep = ZuValue::makeCompound();
    // This component is set by hand. The shorthand below has to add its own components to the
    // compound and not replace it.
    keep.setNamedItem(name::within_line, keyword(u"always"));
    // Puts the value straight among the explicit ones, as if the longhand had been given, without
    // an attribute text to parse.
    host.explicitValue(fp::keep_together, keep);
    // For page-break-inside, avoid means always for both the page and the column, which the last
    // two checks expect next to the component set above.
    host(u"page-break-inside", u"avoid").expand();
    EXPECT_EQ(host.text(u"keep-together.within-line"), "always");
    EXPECT_EQ(host.text(u"keep-together.within-page"), "always");
    EXPECT_EQ(host.text(u"keep-together.within-column"), "always");
}

// Compares the arguments of the report as well as its code, since their places differ between
// XSL-FO and CSS, and checks that the bad attribute loses its value.
TEST(ShorthandExpansion, InvalidValueIsReportedWithNameAndTextAndCleared)
{
    ShorthandTestHost xsl;
    xsl(u"font", u"12pt").expand();
    // An assertion that ends the test, because the next lines index the first report and would
    // read past the end of an empty list.
    ASSERT_EQ(xsl.reports.size(), 1u);
    EXPECT_EQ(xsl.reports[0].arg0, "font");
    EXPECT_EQ(xsl.reports[0].arg1, "12pt");
    // The attribute stays in the list with a null value. This holds even though a font without a
    // family has written some of its longhands.
    EXPECT_TRUE(xsl.attributes[0].value.isNull());

    ShorthandTestHost css(true);
    // Five styles are one more than there are sides, so the value is invalid.
    css(u"border-style", u"solid solid solid solid solid").expand();
    ASSERT_EQ(css.reports.size(), 1u);
    EXPECT_EQ(css.reports[0].code, cssInvalid);
    // The CSS report leaves its first argument empty, which moves the name and the text one place
    // on compared with the XSL-FO report above.
    EXPECT_EQ(css.reports[0].arg0, "");
    EXPECT_EQ(css.reports[0].arg1, "border-style");
    EXPECT_EQ(css.reports[0].arg2, "solid solid solid solid solid");
    EXPECT_TRUE(css.attributes[0].value.isNull());
}

// The direction of the parent decides here, not that of the element: left becomes start in a tb-rl
// parent and stays left in a lr-tb one.
TEST(ShorthandExpansion, AFloatOfACssElementInAVerticalParentTakesItsStart)
{
    ShorthandTestHost vertical(true);
    // Set before expand(), which reads it while it resolves the keyword.
    vertical.parentWritingMode = ZuWritingMode::tb_rl;
    vertical(u"float", u"left").expand();
    EXPECT_EQ(vertical.text(u"float-x"), "start");

    // The same value under a horizontal parent, on a new host, so that nothing is left over from
    // the first expansion.
    ShorthandTestHost horizontal(true);
    horizontal.parentWritingMode = ZuWritingMode::lr_tb;
    horizontal(u"float", u"left").expand();
    EXPECT_EQ(horizontal.text(u"float-x"), "left");
}

// In pages that progress from left to right, a left page is an even one. When they progress the
// other way, left must turn into odd-page, and this is done for CSS elements alone.
TEST(ShorthandExpansion, PagesProgressingFromRightToLeftTurnLeftAndRight)
{
    // The CSS side hands a page break on to the XSL-FO shorthand of the same name.
    const auto breakAfter = [](bool css, std::optional<ZuWritingMode> pages) {
        // A new host for each call, so the five checks do not see each other's breaks.
        ShorthandTestHost host(css);
        // Empty means that no page direction is known; the result is then the same as for lr-tb.
        host.pageMakerWritingMode = pages;
        // The namespace is given by hand because a CSS host would otherwise leave page-break-after
        // as it is and write no break-after.
        host.attribute(name::ns_fo, u"page-break-after", u"left").expand();
        return host.text(u"break-after");
    };
    EXPECT_EQ(breakAfter(true, ZuWritingMode::rl_tb), "odd-page");
    // Vertical pages with lines running from right to left turn the sides as rl-tb does.
    EXPECT_EQ(breakAfter(true, ZuWritingMode::tb_rl), "odd-page");
    EXPECT_EQ(breakAfter(true, ZuWritingMode::lr_tb), "even-page");
    EXPECT_EQ(breakAfter(true, std::nullopt), "even-page");
    // On an XSL-FO element the page direction has no effect: left stays even-page even in rl-tb
    // pages.
    EXPECT_EQ(breakAfter(false, ZuWritingMode::rl_tb), "even-page");
}

// The depth used up by a refused value must not count against the next attribute. Otherwise the
// margin, nested three deep, would be refused too.
TEST(ShorthandExpansion, NestingTooDeepRefusesTheShorthandAndNotTheNextOne)
{
    // One level more than the evaluator allows. It is derived from the limit, so the test still
    // goes one too deep when the limit changes.
    const auto depth = static_cast<std::size_t>(FPEvaluator::s_maxDepth) + 1;
    // The parentheses are balanced, so depth is the sole reason to refuse the value; with fewer of
    // them it would be a plain 1pt.
    const std::u16string deep = std::u16string(depth, u'(') + u"1pt" + std::u16string(depth, u')');
    ShorthandTestHost host;
    // The order matters: the value that is too deep comes first, and the margin after it shows the
    // state it leaves behind.
    host(u"padding", deep.c_str())(u"margin", u"(((2pt)))").expand();
    // Exactly one report, for the padding; a second one would mean that the margin was refused as
    // well.
    EXPECT_EQ(host.codes(), std::vector<std::uint32_t>{invalid});
    EXPECT_EQ(host.text(u"padding-before"), "null");
    EXPECT_EQ(host.text(u"margin-top"), "2pt");
}

// A4 is 210mm by 297mm, and landscape makes the longer side the width: 297 / 25.4 * 72 is about
// 841.89 points, and 210 / 25.4 * 72 about 595.28.
TEST(ShorthandExpansion, APaperNameGivesItsSize)
{
    ShorthandTestHost host;
    host(u"size", u"A4 landscape").expand();
    // Compared with a tolerance, because the conversion from millimetres gives no round number of
    // points.
    EXPECT_NEAR(host.value(u"page-width").getLengthValue(), 841.89, 0.01);
    EXPECT_NEAR(host.value(u"page-height").getLengthValue(), 595.28, 0.01);
}

// With no length in the value, the size comes from the page of the host. Portrait needs the
// shorter side as the width, so 842 by 595 becomes 595pt by 842pt.
TEST(ShorthandExpansion, PortraitTurnsAWideDefaultPage)
{
    ShorthandTestHost host;
    // Wider than high on purpose: a default page that was upright already would pass without any
    // turning.
    host.pageWidth = 842;
    host.pageHeight = 595;
    host(u"size", u"portrait").expand();
    EXPECT_EQ(host.text(u"page-width"), "595pt");
    EXPECT_EQ(host.text(u"page-height"), "842pt");
}

// Neither attribute is a shorthand, so both must come through as they are, with nothing added and
// nothing reported.
TEST(ShorthandExpansion, NonShorthandsAndForeignAttributesAreLeftAlone)
{
    ShorthandTestHost host;
    host(u"margin-top", u"1pt")(u"color", u"red").expand();
    // Counts the two attributes themselves; any longhand written in addition would raise the
    // number.
    EXPECT_EQ(host.explicitValues.size(), 2u);
    EXPECT_THAT(host.reports, IsEmpty());
}

// Such a keyword applies to the shorthand as a whole, so it is not sorted into width, style and
// colour but copied to each of them.
TEST(ShorthandExpansion, CssWideKeywordsAreHandedOnWhole)
{
    for (const char16_t* wide : {u"inherit", u"initial", u"unset", u"default"}) {
        // A new host for each keyword. Reusing one would leave the longhands of the previous round
        // in place as given values.
        ShorthandTestHost border;
        border(u"border", wide).expand();
        // Style and width are taken from different sides, so a keyword that reached just one side
        // or one kind of longhand would fail.
        EXPECT_EQ(border.text(u"border-before-style"), utf8(wide));
        EXPECT_EQ(border.text(u"border-after-width"), utf8(wide));
    }
    // A CSS element keeps a property function as written, for each longhand to resolve on its own.
    ShorthandTestHost css(true);
    css(u"border", u"from-parent(border-top)").expand();
    // The width gets the whole function text, still naming border-top, and not a width worked out
    // from it.
    EXPECT_EQ(utf8(css.value(u"border-before-width").toString()), "from-parent(border-top)");
    EXPECT_THAT(css.reports, IsEmpty());
}

} // namespace
} // namespace GyrEngine::testing
