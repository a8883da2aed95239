// Formatter options of layout behaviour: tables, footnotes, overflow, tabs, first letters, floats, index merging,
// leaders, baselines, white space, borders, decorations, text shadows, font-family syntax, normalization, page-number
// checks and the markers of the bullet list styles. Several are behaviour levels that their readers compare with a
// threshold to choose between an older and a newer rule.
#include "common/ZuNames.h"
#include "properties/TrueKeyword.h"
#include "settings/FormatterOptionKeys.h"
#include "settings/QmSettings.h"

#include <algorithm>
#include <unicode/locid.h>

namespace GyrEngine {

namespace name = ZuCommonNS::name;

using ZuCommonNS::ZuLength;

namespace {

// The bullet list styles with the marker each uses while the options give none.
struct BulletStyle
{
    // The key of a row. bulletIndex() compares it with the style a caller asks about, so no style
    // may appear in two rows: the later one would never be found.
    ZuName style;
    char16_t marker;
};

// A row's position is also the index of its style in bulletStyles() and in the stored
// listStyleMarkers. A new or removed row therefore has to change the 7 in the loops and in the
// array types along with it.
constexpr BulletStyle s_bulletStyles[] = {
    {name::white_small_square, u'\u25AB'},
    {name::check_mark, u'\u2713'},
    {name::circle, u'\u25E6'},
    {name::black_diamond, u'\u2666'},
    {name::disc, u'\u2022'},
    {name::hyphen_bullet, u'\u2043'},
    {name::square, u'\u25AA'},
};

// Finds the row of a style by a linear scan, for example 4 for disc. Any name outside the table
// gives -1, which callers must test before they index with the result.
int bulletIndex(ZuName style)
{
    for (int i = 0; i < 7; ++i)
        if (s_bulletStyles[i].style == style)
            return i;
    return -1;
}

// ICU normalization modes as the option stores them.
enum NormalizationForm : std::int32_t
{
    // The mode also stands for a word the reader does not know, so an unknown word turns
    // normalization off instead of choosing a form.
    NormalizeNone = 1,
    NormalizeNFD = 2,
    NormalizeNFKD = 3,
    NormalizeNFC = 4,
    NormalizeNFKC = 5,
};

// Upper bound of the clamp in readPageNumberCheck(): a stored 9 becomes 4.
constexpr std::int32_t s_highestPageNumberCheck = 4;

} // namespace

const std::array<ZuName, 7>& FormatterSettings::bulletStyles()
{
    // The list is filled from s_bulletStyles on the first call and kept for the life of the
    // program, so callers may hold the reference. Deriving it from the table keeps both in the
    // same order.
    static const std::array<ZuName, 7> s_styles = [] {
        std::array<ZuName, 7> styles;
        for (int i = 0; i < 7; ++i)
            styles[static_cast<std::size_t>(i)] = s_bulletStyles[i].style;
        return styles;
    }();
    return s_styles;
}

UnicodeString FormatterSettings::getListStyleType(ZuName style, bool noDefault) const
{
    // An empty stored marker means that the options give none. With noDefault the caller gets that
    // empty text back and can tell the case apart; without it the style's own marker is returned.
    // For disc with nothing stored the results are an empty string and U+2022. A style outside the
    // table gives an empty string either way.
    int i = bulletIndex(style);
    if (i < 0)
        return UnicodeString();
    const UnicodeString& text = m_members.listStyleMarkers[static_cast<std::size_t>(i)];
    if (!text.isEmpty() || noDefault)
        return text;
    return UnicodeString(s_bulletStyles[i].marker);
}

void FormatterSettings::setListStyleType(ZuName style, const UnicodeString& text)
{
    // Storing an empty text is how a marker is unset, since getListStyleType() then falls back to
    // the table. A style outside the table is ignored without a report.
    int i = bulletIndex(style);
    if (i >= 0)
        m_members.listStyleMarkers[static_cast<std::size_t>(i)] = text;
}

ZuName QmSettings::getTableLayout() const
{
    // The stored keyword is checked here, at the point of use. Anything but auto or fixed comes
    // back as an empty name, the same value the option has as its default, so callers need to
    // handle just three results.
    ZuName layout = formatter().tableLayout;
    return layout == name::auto_ || layout == name::fixed ? layout : ZuName();
}

int QmSettings::getPageNumberCheckLevel() const
{
    // An unset level counts as 2, the level that a yes word stores in readPageNumberCheck(). An
    // explicit 0 is a set value and stays 0.
    return option::valueOr(formatter().pageNumberCheck, 2);
}

ZuValue QmSettings::getOverflowLimitBlock() const
{
    return formatter().overflowLimitBlock;
}

ZuValue QmSettings::getOverflowLimitInline() const
{
    return formatter().overflowLimitInline;
}

bool QmSettings::isCloneRepeatedCellContent() const
{
    return formatter().cloneRepeatedCellContent;
}

bool QmSettings::isLooseFamilyNameSyntax(bool css) const
{
    // An explicit loose or strict wins for both kinds of document. With auto, or any other word,
    // the answer depends on the caller: strict for CSS, loose otherwise.
    ZuName syntax = formatter().familyNameSyntax;
    if (syntax == name::loose)
        return true;
    if (syntax == name::strict)
        return false;
    return !css;
}

namespace formatterOptions {

namespace {

using S = FormatterSettings;

// An integer option stored as whether it passes a threshold, written back as a level on the right side of it.
OptionKey<S> levelFlag(std::u16string_view name, bool M::*field, std::int32_t above, bool fallback, Save save)
{
    // The level itself is not kept, only the side of the threshold it falls on. With above at 8,
    // as for margin-break-mode, 9 and 12 both store true and 8 stores false; true is then written
    // as 9 and false as 8, so reading the result back gives the same flag. The lambdas capture by
    // value because they outlive this call.
    return Keys::custom(
        name, [field, above](S& s, const OptionValue& v) { s.members().*field = v.parsed().getIntegerValue() > above; },
        [field, above, save](const S& s) -> std::optional<UnicodeString> {
            // Leaving out a false flag keeps its meaning only where the fallback is false too. A
            // key whose fallback is true needs Save::Always, as intrusion-displace-mode has, or a
            // saved false would be lost.
            bool on = s.members().*field;
            if (save == Save::WhenTrue && !on)
                return std::nullopt;
            return optionText::integer(on ? above + 1 : above);
        },
        [field, fallback](S& s) { s.members().*field = fallback; });
}

std::optional<std::int32_t> positive(std::int32_t n)
{
    // Filter for the two text-shadow resolutions: 1 and above pass unchanged, while 0 and negative
    // numbers yield no value.
    return n > 0 ? std::optional(n) : std::nullopt;
}

// The page-number check level: a yes or no word, else a number clamped to 0..4.
void readPageNumberCheck(S& s, const OptionValue& v)
{
    const ZuValue& value = v.parsed();
    // A value that was not parsed as a name is looked up by its text, so a yes or no word is
    // recognized in either form.
    ZuName word = value.isName() ? value.getNameValue() : ZuName::find(value.toString());
    // Words are tested before the number is taken. A true word gives 2, not the highest level; 3
    // and 4 can be reached only by number. Out-of-range numbers are pulled to the nearest end, so
    // -1 gives 0 and 7 gives 4.
    std::int32_t level;
    if (isTrueKeyword(word))
        level = 2;
    else if (word == name::false_ || word == name::no)
        level = 0;
    else
        level = std::clamp(value.getIntegerValue(), 0, s_highestPageNumberCheck);
    s.members().pageNumberCheck = level;
}

void readTextNormalization(S& s, const OptionValue& v)
{
    // Surrounding space and letter case do not matter: " NFKC " and "nfkc" select the same form.
    // Lowering in the root locale keeps the result independent of the locale the program runs in.
    UnicodeString text = v.trimmed();
    ZuName form = ZuName::find(text.toLower(icu::Locale::getRoot()));
    std::int32_t mode = NormalizeNone;
    if (form == name::nfc)
        mode = NormalizeNFC;
    else if (form == name::nfd)
        mode = NormalizeNFD;
    else if (form == name::nfkc)
        mode = NormalizeNFKC;
    else if (form == name::nfkd)
        mode = NormalizeNFKD;
    s.members().textNormalization = mode;
}

std::optional<UnicodeString> writeTextNormalization(const S& s)
{
    // A word is written for every mode, none included. Reset chooses NFC, so leaving none out
    // would turn normalization back on when the options are loaded again.
    switch (s.members().textNormalization) {
    case NormalizeNFC:
        return name::nfc.toString();
    case NormalizeNFD:
        return name::nfd.toString();
    case NormalizeNFKC:
        return name::nfkc.toString();
    case NormalizeNFKD:
        return name::nfkd.toString();
    default:
        return name::none.toString();
    }
}

OptionChild<S> listStyleTypeChild()
{
    // The three functions read, write and reset the same seven markers, and each treats an empty
    // string as "use the style's own marker".
    return {u"list-style-type",
            [](S& s, OptionElement& e) {
                // The element sets all seven: a style it does not name goes back to its own marker.
                for (ZuName style : S::bulletStyles()) {
                    const UnicodeString& styleName = style.toString();
                    // The length is passed explicitly because an ICU buffer need not end in a null
                    // character. The view borrows the characters of styleName and must not outlive
                    // it.
                    std::u16string_view attribute(styleName.getBuffer(), static_cast<std::size_t>(styleName.length()));
                    s.setListStyleType(style, e.attribute(attribute));
                }
            },
            [](const S& s, OptionWriter& out) {
                const auto& markers = s.members().listStyleMarkers;
                // With no marker set, the whole element is left out instead of being written
                // without attributes.
                if (std::all_of(markers.begin(), markers.end(), [](const UnicodeString& t) { return t.isEmpty(); }))
                    return;
                out.startChild(u"list-style-type");
                for (std::size_t i = 0; i < markers.size(); ++i) {
                    // Skipping an empty marker loses nothing, since the reader resets each style
                    // that the element leaves out.
                    if (markers[i].isEmpty())
                        continue;
                    // Index i means the same style in both arrays because setListStyleType()
                    // stores by table row.
                    const UnicodeString& styleName = S::bulletStyles()[i].toString();
                    out.attribute(
                        std::u16string_view(styleName.getBuffer(), static_cast<std::size_t>(styleName.length())),
                        markers[i]);
                }
                out.endElement(u"list-style-type");
            },
            [](S& s) {
                for (auto& marker : s.members().listStyleMarkers)
                    marker.remove();
            }};
}

} // namespace

Topic layoutBehaviour()
{
    Topic topic;
    // Each entry ties an option name to one member, its default and the rule for saving it. The
    // filter of table-auto-layout-limit replaces a negative number with 100 but lets 0 through.
    topic.keys = {
        Keys::integer(u"table-auto-layout-limit", &M::tableAutoLayoutLimit, 100, Save::Always,
                      [](std::int32_t n) { return std::optional(n < 0 ? 100 : n); }),
        Keys::integer(u"table-auto-layout-algorithm", &M::tableAutoLayoutAlgorithm, 0, Save::WhenNotDefault),
        Keys::boolean(u"table-is-reference-area", &M::tableIsReferenceArea, false),
        Keys::keyword(u"table-layout", &M::tableLayout, ZuName(), Save::WhenSet),
        Keys::boolean(u"justify-rowspan-height", &M::justifyRowspanHeight, false),
        Keys::boolean(u"clone-repeated-cell-content", &M::cloneRepeatedCellContent, false, Save::WhenTrue),
        Keys::boolean(u"splitting-blocks-space", &M::splittingBlocksSpace, false),
        Keys::boolean(u"auto-break-footnote", &M::autoBreakFootnote, true),
        Keys::boolean(u"keep-footnote-anchor", &M::keepFootnoteAnchor, true),
        Keys::boolean(u"issue-scale-to-fit", &M::issueScaleToFit, false),
        Keys::boolean(u"justify-leader", &M::justifyLeader, false),
        Keys::value(u"overflow-limit-block", &M::overflowLimitBlock, [] { return ZuValue(ZuLength(0.0f)); }),
        Keys::value(u"overflow-limit-inline", &M::overflowLimitInline, [] { return ZuValue(ZuLength(0.0f)); }),
        Keys::flag(u"error-if-overflow", &M::errorIfOverflow),
        levelFlag(u"margin-break-mode", &M::marginBreak, 8, false, Save::WhenTrue),
        levelFlag(u"intrusion-displace-mode", &M::intrusionDisplace, 5, true, Save::Always),
        Keys::keyword(u"tab-overlap-treatment", &M::tabOverlapTreatment, ZuName()),
        Keys::integer(u"viewport-length-units-mode", &M::viewportLengthUnitsMode, 6),
        Keys::flag(u"adjust-first-letter", &M::adjustFirstLetter),
        Keys::flag(u"float-none-generates-block", &M::floatNoneGeneratesBlock),
        Keys::flag(u"merge-ff-just3", &M::mergeFfJust3),
        Keys::integer(u"baseline-mode", &M::baselineMode, 6),
        Keys::integer(u"white-space-collapse-mode", &M::whiteSpaceCollapseMode, option::unsetInt, Save::WhenSet),
        Keys::integer(u"rounding-border-mode", &M::roundingBorderMode, option::unsetInt, Save::WhenSet),
        Keys::integer(u"text-decoration-mode", &M::textDecorationMode, 1),
        Keys::integer(u"text-underline-mode", &M::textUnderlineMode, 6),
        Keys::integer(u"textshadow-resolution-pixel-per-em", &M::textShadowPixelPerEm, 100, Save::Always, positive),
        Keys::integer(u"textshadow-resolution-minimum-dpi", &M::textShadowMinimumDpi, 108, Save::Always, positive),
        Keys::boolean(u"textshadow-blur-cannot-embed-font", &M::textShadowBlurCannotEmbedFont, false),
        Keys::keyword(u"family-name-syntax", &M::familyNameSyntax, name::auto_),
        // The level is set once, when the group is made: resetting the options leaves it.
        Keys::custom(u"page-number-check", readPageNumberCheck,
                     [](const S& s) -> std::optional<UnicodeString> {
                         std::int32_t level = s.members().pageNumberCheck;
                         // An unset level is left out, so that loading the saved options leaves
                         // the choice to the fallback in getPageNumberCheckLevel().
                         if (option::isUnset(level))
                             return std::nullopt;
                         return optionText::integer(level);
                     }),
        Keys::custom(u"text-normalization", readTextNormalization, writeTextNormalization,
                     [](S& s) { s.members().textNormalization = NormalizeNFC; }),
    };
    // The bullet markers form a child element and not a key because they need one attribute for
    // each style.
    topic.children = {listStyleTypeChild()};
    return topic;
}

} // namespace formatterOptions

} // namespace GyrEngine
