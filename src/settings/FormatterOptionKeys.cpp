// The order in which the `formatter-settings` element is written, and the table made from the topics.
#include "settings/FormatterOptionKeys.h"

#include <algorithm>
#include <string_view>

namespace GyrEngine::formatterOptions {

namespace {

// The attributes in the order the file format writes them. A key not listed here is read but never written.
constexpr std::u16string_view s_attributeOrder[] = {
    u"default-page-width",
    u"default-page-height",
    u"default-font-size",
    u"border-thin-width",
    u"border-medium-width",
    u"border-thick-width",
    u"normal-line-height",
    u"default-color",
    u"pxpi",
    u"default-lang",
    u"default-lang2",
    u"default-CJK",
    u"pair-kerning",
    u"latin-ligature",
    u"jamo-ligature",
    u"convert-double-prime-quatation-mark",
    u"hanging-punctuation-with-trim",
    u"text-autospace",
    u"fixed-width-space-treatment",
    u"thin-space-width",
    u"hair-space-width",
    u"vertical-underline-side",
    u"punctuation-spacing",
    u"text-autospace-width",
    u"table-auto-layout-limit",
    u"table-auto-layout-algorithm",
    u"default-from-page-master-region",
    u"text-normalization",
    u"append-non-starter-characters",
    u"append-non-end-of-line-characters",
    u"except-non-starter-characters",
    u"except-non-end-of-line-characters",
    u"non-starter-ideographic-space",
    u"text-kashida-space",
    u"oblique-skew",
    u"bold-ratio",
    u"text-decoration-mode",
    u"text-underline-mode",
    u"textshadow-resolution-pixel-per-em",
    u"textshadow-resolution-minimum-dpi",
    u"textshadow-blur-cannot-embed-font",
    u"splitting-blocks-space",
    u"family-name-syntax",
    u"responsive-svg-size",
    u"merge-ff-just3",
    u"href-page-link",
    u"white-space-collapse-mode",
    u"rounding-border-mode",
    u"adjust-first-letter",
    u"error-if-overflow",
    u"float-none-generates-block",
    u"xml-catalog",
    u"two-pass-formatting",
    u"table-is-reference-area",
    u"css-media-type",
    u"default-html-charset",
    u"default-page-margin-top",
    u"default-page-margin-right",
    u"default-page-margin-bottom",
    u"default-page-margin-left",
    u"use-default-page-margin-CSS",
    u"use-default-page-margin-XSL",
    u"text-justify-mode",
    u"vertical-block-width-mode",
    u"zwsp-mode",
    u"small-caps-emulation-size",
    u"small-caps-emulation-x-height",
    u"small-caps-emulation-always",
    u"auto-break-footnote",
    u"keep-footnote-anchor",
    u"invalid-combining-mark",
    u"report-invalid-combining",
    u"issue-scale-to-fit",
    u"justify-leader",
    u"overflow-limit-block",
    u"overflow-limit-inline",
    u"line-break",
    u"table-layout",
    u"text-orientation-mode",
    u"text-orientation",
    u"ruby-align",
    u"ruby-justify",
    u"hyphen-min",
    u"HyphenationOption",
    u"hyphenation-TeX",
    u"double-hyphen-translineation",
    u"avoid-orphan-single-word",
    u"avoid-orphan-hyphen",
    u"hyphenation-keep-mode",
    u"warn-unspecified-property",
    u"display-alttext",
    u"baseline-mode",
    u"intrusion-displace-mode",
    u"watermark-text",
    u"watermark-font-family",
    u"watermark-font-weight",
    u"watermark-font-style",
    u"watermark-opacity",
    u"watermark2-text",
    u"watermark2-font-family",
    u"watermark2-font-weight",
    u"watermark2-font-style",
    u"output-area-id",
    u"output-fo-tree",
    u"auto-formatter-type",
    u"vertical-coloring-text",
    u"margin-break-mode",
    u"printer-marks-line-width",
    u"printer-marks-line-length",
    u"printer-marks-zero-margin",
    u"sRGB",
    u"abbreviation-character-count",
    u"internet-connect-timeout",
    u"internet-connect-retries",
    u"internet-connect-backoff",
    u"ignore-certificate-error",
    u"kzn-formatter-config",
    u"descendant-or-self-files",
    u"external-entity",
    u"tab-overlap-treatment",
    u"barcode-output-dir",
    u"viewport-length-units-mode",
    u"no-disp-warnings",
    u"unresolved-internal-destination",
    u"justify-rowspan-height",
    u"clone-repeated-cell-content",
    u"avoid-widow-words-CJK-punctuation",
    u"bpil",
    u"bpil-highlight",
    u"bpil-penalty-non-text",
    u"bpil-penalty-interword",
    u"bpil-penalty-hyphenation",
    u"bpil-penalty-avoid-widow-words",
    u"bpil-penalty-avoid-widow-words-width",
    u"bpil-penalty-abbreviation-character-count",
    u"bpil-demerit-consecutive-hyphenation",
    u"bpil-demerit-incompatible-fitness",
    u"bpil-looseness-lines",
    u"bpil-word-break-all-glue-stretch",
    u"bpil-cjk-glue-stretch",
    u"bpil-cjk-glue-stretch-balanced",
    u"bpil-shrink-adjustment-ratio",
    u"bpil-shrink-avoid-widow-words-ratio",
    u"bpil-minimum-line-width",
    u"bpil-limit-chars",
    u"bpil-limit-areas",
    u"bpil-float-level",
    u"unbreakable-words-highlight",
    u"hyphenation-keep-highlight",
    u"page-number-check",
    u"unicode-bidi-rev",
};

// The child elements in writing order. `space-before-punctuation`, `space-after-punctuation` and `UTR50` are read
// only.
constexpr std::u16string_view s_childOrder[] = {
    u"space-start-punctuation",
    u"space-end-punctuation",
    u"space-between-punctuation-and-digit",
    u"space-between-digit-and-punctuation",
    u"usercss",
    u"list-style-type",
    u"multimedia",
    u"script-chars",
    u"script-language-in-CJK",
    u"GS1-128",
    u"unbreakable-words",
    u"quote-type",
    u"UAX50",
};

// Sorts by the position of each item's name in the order list. A name that isn't in the list gets
// rank N, one past the last index, and so lands behind all listed ones. With the 13 child names,
// `usercss` has rank 4, `UAX50` rank 12 and `space-before-punctuation`, which is not listed, rank
// 13. The array is taken by reference so that N comes from the list itself and needs no upkeep
// when a name is added.
template <class Item, std::size_t N> void sortByOrder(std::vector<Item>& items, const std::u16string_view (&order)[N])
{
    auto rank = [&](const Item& item) {
        // A linear search for both sides of each comparison. That is affordable because the sort
        // runs only while the table is built, once per process.
        auto it = std::find(std::begin(order), std::end(order), item.name);
        return static_cast<std::size_t>(it - std::begin(order));
    };
    // The sort has to be stable: unlisted names all share rank N, and only stability keeps them in
    // the order their topics gave. So `space-before-punctuation` stays ahead of
    // `space-after-punctuation`, as cjkTypography lists them.
    std::stable_sort(items.begin(), items.end(), [&](const Item& a, const Item& b) { return rank(a) < rank(b); });
}

// Collects the keys and children of all topics into two flat lists, sorts each by its own order
// list and hands both to the table.
OptionTable<FormatterSettings> makeTable()
{
    std::vector<OptionKey<FormatterSettings>> keys;
    std::vector<OptionChild<FormatterSettings>> children;
    // A topic function has to be named here for its options to reach the table. The order of the
    // topics matters only between items of equal rank, since the sorts below settle the rest.
    for (Topic (*topic)() :
         {resources, pageFontsAndColours, layoutBehaviour, watermarksAndPrinterMarks, cjkTypography, scriptCharacters,
          outputAndDiagnostics, totalFitLineBreaking, hyphenation, unbreakableWords}) {
        Topic t = topic();
        // The topic is a local that dies at the end of the round, so its entries, with the
        // functions they hold, are moved out and not copied.
        std::move(t.keys.begin(), t.keys.end(), std::back_inserter(keys));
        std::move(t.children.begin(), t.children.end(), std::back_inserter(children));
    }
    // This can only happen once every topic is in, because the written order mixes them:
    // `default-CJK` from cjkTypography belongs at index 11, between `default-lang2` and
    // `pair-kerning`, while `jamo-ligature` from the same topic comes at index 14.
    sortByOrder(keys, s_attributeOrder);
    // The place of `space-start-punctuation` at index 0 decides where all punctuation spaces are
    // written, as its writer puts out all four kinds.
    sortByOrder(children, s_childOrder);
    // Both vectors are given away here, so any further change to the lists has to come before this
    // line.
    return OptionTable<FormatterSettings>(std::move(keys), std::move(children));
}

} // namespace

const OptionTable<FormatterSettings>& table()
{
    // Built on the first call and kept for the rest of the run; the language makes that first call
    // safe when several threads arrive together. Later calls return the same constant table, so
    // the entries must not hold state of a single FormatterSettings object: they get the object as
    // an argument.
    static const OptionTable<FormatterSettings> s_table = makeTable();
    return s_table;
}

} // namespace GyrEngine::formatterOptions
