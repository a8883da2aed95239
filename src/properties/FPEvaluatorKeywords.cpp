// Keywords that stand for a value only the property and its context can tell: named colours, font sizes relative
// to the default or the parent, weights and stretches relative to the parent, border widths and page sizes from the
// formatter options, sides that depend on the writing mode, languages and scripts to validate.
#include "common/ZuColor.h"
#include "common/ZuError.h"
#include "common/ZuLang.h"
#include "common/ZuNames.h"
#include "common/ZuScript.h"
#include "properties/FPEvaluator.h"
#include "properties/FPNames.h"

#include <unicode/locid.h>

namespace GyrEngine {

namespace name = ZuCommonNS::name;
using ZuCommonNS::ZuColor;
using ZuCommonNS::ZuLang;
using ZuCommonNS::ZuScript;
using ZuCommonNS::ZuWritingMode;
using namespace FPNameHelper;

namespace {

// Groups properties by how their keywords turn into values. ruleOf picks the group from the
// property's local name and evalEnumerationToken acts on it, so a property that behaves like an
// existing one needs only a case in ruleOf, while a new enumerator needs a branch in
// evalEnumerationToken as well; without one the keyword comes back as a plain name.
enum class KeywordRule
{
    none,
    color,
    // Differs from color in one keyword: auto is read as currentcolor before the colour lookup.
    colorAutoIsCurrent,
    borderWidth,
    fontSize,
    fontWeight,
    fontStretch,
    textAlign,
    lineHeight,
    columnGap,
    captionSide,
    pageSize,
    writingMode,
    script,
    language,
};

// Decides by name alone; whether the evaluator is CSS or XSL is left to evalEnumerationToken and
// the methods it calls. A property that is not listed gets none, which is no error: its keywords
// pass through as names.
KeywordRule ruleOf(ZuName property) noexcept
{
    switch (property) {
    case name::background_color:
    case name::border_before_color:
    case name::border_after_color:
    case name::border_start_color:
    case name::border_end_color:
    case name::border_top_color:
    case name::border_bottom_color:
    case name::border_left_color:
    case name::border_right_color:
    case name::change_bar_color:
    case name::color:
    case name::column_rule_color:
    case name::outline_color:
    case name::text_emphasis_color:
    case name::annotation_color:
    case name::annotation_text_color:
    case name::line_number_color:
    case name::line_number_background_color:
    case name::diagonal_border_color:
    case name::reverse_diagonal_border_color:
    case name::revision_bar_color:
    case name::printer_marks_line_color:
    case name::outline_item_color:
    case name::ruby_color:
    case name::text_stroke_color:
    case name::initial_letters_color:
    case name::initial_letters_leading_punctuation:
    case name::line_continued_mark_color:
    case name::line_continued_mark_background_color:
        return KeywordRule::color;
    case name::text_decoration_color:
    case name::text_line_color:
        return KeywordRule::colorAutoIsCurrent;
    case name::border_before_width:
    case name::border_after_width:
    case name::border_start_width:
    case name::border_end_width:
    case name::border_top_width:
    case name::border_bottom_width:
    case name::border_left_width:
    case name::border_right_width:
    case name::change_bar_width:
    case name::column_rule_width:
    case name::outline_width:
    case name::diagonal_border_width:
    case name::reverse_diagonal_border_width:
    case name::revision_bar_width:
    case name::text_decoration_width:
    case name::text_line_width:
    case name::text_stroke_width:
        return KeywordRule::borderWidth;
    // These share the keywords of font-size. evalFontSizeKeyword is given the property too, so
    // larger on ruby-font-size starts from the inherited ruby-font-size, not from font-size.
    case name::font_size:
    case name::annotation_font_size:
    case name::line_number_font_size:
    case name::line_continued_mark_font_size:
    case name::ruby_font_size:
    case name::ruby_minimum_font_size:
    case name::text_emphasis_font_size:
        return KeywordRule::fontSize;
    case name::font_weight:
    case name::annotation_font_weight:
    case name::line_number_font_weight:
    case name::line_continued_mark_font_weight:
    case name::ruby_font_weight:
    case name::text_emphasis_font_weight:
        return KeywordRule::fontWeight;
    case name::font_stretch:
    case name::ruby_font_stretch:
    case name::text_emphasis_font_stretch:
        return KeywordRule::fontStretch;
    case name::text_align:
    case name::text_align_last:
    case name::text_align_first:
    case name::line_number_text_align:
    case name::string_align_side:
        return KeywordRule::textAlign;
    case name::line_height:
        return KeywordRule::lineHeight;
    case name::column_gap:
        return KeywordRule::columnGap;
    case name::caption_side:
        return KeywordRule::captionSide;
    case name::page_height:
    case name::page_width:
        return KeywordRule::pageSize;
    case name::writing_mode:
        return KeywordRule::writingMode;
    case name::script:
        return KeywordRule::script;
    case name::language:
        return KeywordRule::language;
    default:
        return KeywordRule::none;
    }
}

// The absolute font sizes: the factor on the default font size, dividing for the small ones.
// Its fields stand in the order its rows are written, not the order that packs them tightest.
struct FontSizeStep // NOLINT(clang-analyzer-optin.performance.Padding)
{
    ZuName keyword;
    double factor;
    // True for the small sizes, which lets a small keyword carry the same factor as its large
    // counterpart instead of a rounded reciprocal.
    bool divides;
};
// Up to xx-large the factors are powers of 1.2 (1.2, 1.44, 1.728); the xxx sizes use a plain 2.
// With a default of 10pt, x-large gives 14.4pt and xxx-small 5pt. The search goes by keyword, so
// the order of the rows does not matter.
constexpr FontSizeStep s_fontSizeSteps[] = {
    {name::medium, 1.0, false},    {name::large, 1.2, false},     {name::small, 1.2, true},
    {name::x_large, 1.44, false},  {name::x_small, 1.44, true},   {name::xx_large, 1.728, false},
    {name::xx_small, 1.728, true}, {name::xxx_large, 2.0, false}, {name::xxx_small, 2.0, true},
};

// Runs from narrowest to widest. evalFontStretchKeyword moves one place along it for wider or
// narrower, so here the order is the meaning.
constexpr ZuName s_stretchOrder[] = {
    name::ultra_condensed, name::extra_condensed, name::condensed,      name::semi_condensed, name::normal,
    name::semi_expanded,   name::expanded,        name::extra_expanded, name::ultra_expanded,
};

// For each writing mode (by code): the absolute sides where the block and the inline progression begin.
struct ProgressionStarts
{
    ZuName before;
    ZuName start;
};
// Indexed by the numeric value of ZuWritingMode, so the rows must keep the order of its codes, the
// same order as the keyword table in toWritingModeName. Code 2, tb-rl, finds right and top: blocks
// advance from the right, lines run from the top.
constexpr ProgressionStarts s_progressionStarts[] = {
    {name::top, name::left},     // lr-tb
    {name::top, name::right},    // rl-tb
    {name::right, name::top},    // tb-rl
    {name::right, name::bottom}, // bt-rl
    {name::bottom, name::left},  // lr-bt
    {name::bottom, name::right}, // rl-bt
    {name::left, name::top},     // tb-lr
    {name::left, name::bottom},  // bt-lr
};

// Expects one of the four absolute sides: right has no case of its own and takes the default, as
// would any other name.
ZuName opposite(ZuName side) noexcept
{
    switch (side) {
    case name::top:
        return name::bottom;
    case name::bottom:
        return name::top;
    case name::left:
        return name::right;
    default:
        return name::left;
    }
}

// "eng", or "eng-US" when the locale has a country.
UnicodeString languageText(const ZuLang& language)
{
    // The three-letter code is used even when the locale was made from a two-letter one, so "en"
    // and "eng" give the same text.
    UnicodeString text = language.getISO3Language();
    const UnicodeString country = language.getCountry();
    if (!country.isEmpty()) {
        text += u'-';
        text += country;
    }
    return text;
}

} // namespace

// A name that ZuColor does not know is not an error: it comes back as a name, so that keywords
// other than colours survive on colour properties.
ZuValue FPEvaluator::evalSystemColor(ZuName name)
{
    const ZuColor color(name);
    return color.isInvalid() ? ZuValue(name) : ZuValue(color);
}

ZuValue FPEvaluator::evalSystemFont(ZuName, ZuName) const
{
    return ZuValue();
}

// Turns a keyword into the value the property takes. Colours are settled first because they need
// no formatting object; the remaining rules, writing mode apart, read m_fo and are skipped when
// there is none. A null value means that the keyword does not fit the property, while a name means
// that it stands as it is or that a later step resolves it.
ZuValue FPEvaluator::evalEnumerationToken(ZuName keyword, FPName property)
{
    // Has to come first: each comparison below, those in the called methods included, is made on
    // the normalised keyword.
    keyword = toNormalizeCssEnumValue(keyword, property);
    // Under CSS the property's colour flag is enough, so a colour property that ruleOf does not
    // list is resolved as well. This return also comes before the rules, so the reading of auto as
    // currentcolor is not reached for flagged properties in CSS.
    if (isCSSEvaluator() && property.has(FPF_COLOR))
        return evalSystemColor(keyword);
    const bool xsl = !isCSSEvaluator();

    const KeywordRule rule = ruleOf(property.getLocalName());
    switch (rule) {
    case KeywordRule::color:
        return evalSystemColor(keyword);
    case KeywordRule::colorAutoIsCurrent:
        return evalSystemColor(keyword == name::auto_ ? ZuName(name::currentcolor) : keyword);
    default:
        break;
    }
    // The other rules read the object or its options; without one a keyword stays as it is.
    if (!m_fo && rule != KeywordRule::writingMode)
        return ZuValue(keyword);
    switch (rule) {
    case KeywordRule::borderWidth:
        // Only these three widths are formatter options; any other keyword of a width property is
        // kept as a name.
        if (keyword == name::thin || keyword == name::medium || keyword == name::thick)
            return m_fo->borderWidthOption(keyword);
        return ZuValue(keyword);
    case KeywordRule::fontSize:
        return evalFontSizeKeyword(keyword, property);
    case KeywordRule::fontWeight:
        return evalFontWeightKeyword(keyword);
    case KeywordRule::fontStretch:
        return evalFontStretchKeyword(keyword);
    case KeywordRule::textAlign:
        return xsl ? evalTextAlignKeyword(keyword) : ZuValue(keyword);
    case KeywordRule::lineHeight:
        if (keyword != name::normal)
            return ZuValue(keyword);
        m_fo->reportUnspecified(property);
        return ZuValue(m_fo->normalLineHeight()); // a factor of the font size, not a length
    case KeywordRule::columnGap:
        // For XSL a normal gap is one em of the object, 12pt at a font size of 12pt. CSS keeps the
        // keyword.
        if (xsl && keyword == name::normal)
            return ZuValue(m_fo->objectFontSize());
        return ZuValue(keyword);
    case KeywordRule::captionSide:
        return xsl ? evalCaptionSideKeyword(keyword) : ZuValue(keyword);
    case KeywordRule::pageSize:
        // Both keywords end as the formatter's default page dimension. Any other keyword is
        // refused with the null value instead of being kept.
        if (keyword != name::auto_ && keyword != name::indefinite)
            return ZuValue::NULL_VALUE;
        m_fo->reportUnspecified(property);
        // ruleOf sends only page-height and page-width here, so whatever is not the height is the
        // width.
        return ZuValue(property.getLocalName() == name::page_height ? m_fo->defaultPageHeight()
                                                                    : m_fo->defaultPageWidth());
    case KeywordRule::writingMode:
        return evalWritingModeKeyword(keyword, property);
    case KeywordRule::script:
        return evalScriptKeyword(keyword);
    case KeywordRule::language:
        return evalLanguageKeyword(keyword);
    default:
        break;
    }
    return ZuValue(keyword);
}

// Relative keywords scale the inherited size, absolute ones the default size. Requires m_fo, which
// evalEnumerationToken has checked.
ZuValue FPEvaluator::evalFontSizeKeyword(ZuName keyword, FPName property)
{
    if (keyword == name::larger || keyword == name::smaller) {
        if (isCSSEvaluator())
            return ZuValue(keyword); // the cascade resolves them
        ZuValue size = m_fo->inheritedValue(property);
        // One step is a factor of 1.2 either way: from an inherited 10pt, larger gives 12pt, and
        // from 12pt smaller gives 10pt.
        return keyword == name::larger ? size *= ZuValue(1.2) : size /= ZuValue(1.2);
    }
    m_fo->reportUnspecified(property);
    ZuValue size = m_fo->defaultFontSize();
    for (const FontSizeStep& step : s_fontSizeSteps) {
        if (step.keyword == keyword)
            return step.divides ? size /= ZuValue(step.factor) : size *= ZuValue(step.factor);
    }
    // Reached for a keyword that is neither relative nor in the table.
    return ZuValue::NULL_VALUE;
}

// Normal and bold become numbers in CSS and XSL alike; bolder and lighter become numbers only in
// XSL, since CSS keeps them as names.
ZuValue FPEvaluator::evalFontWeightKeyword(ZuName keyword)
{
    if (keyword == name::normal)
        return ZuValue(std::int32_t(400));
    if (keyword == name::bold)
        return ZuValue(std::int32_t(700));
    if (keyword != name::bolder && keyword != name::lighter)
        return ZuValue::NULL_VALUE;
    if (isCSSEvaluator())
        return ZuValue(keyword);
    // The base is the inherited font-weight whichever weight property is being evaluated, because
    // the property is not passed in.
    const std::int32_t weight = m_fo->inheritedValue(fp::font_weight).getIntegerValue();
    // A step is 200, held within 1 to 1000: bolder turns 400 into 600 and 900 into 1000.
    if (keyword == name::bolder)
        return ZuValue(std::min(weight + 200, 1000));
    // Lighter turns 400 into 200, but 200 would reach 0 and so becomes 1.
    return ZuValue(weight - 200 > 0 ? weight - 200 : 1);
}

ZuValue FPEvaluator::evalFontStretchKeyword(ZuName keyword)
{
    // Absolute stretches such as condensed need no parent and stay names; CSS keeps the relative
    // ones too.
    if ((keyword != name::wider && keyword != name::narrower) || isCSSEvaluator())
        return ZuValue(keyword);
    const bool wider = keyword == name::wider;
    ZuValue inherited = m_fo->inheritedValue(fp::font_stretch);
    // A parent with a numeric stretch has no place in the keyword order, so it is scaled by 1.2
    // instead of moved by a step.
    if (!inherited.isName())
        return wider ? inherited *= ZuValue(1.2) : inherited /= ZuValue(1.2);
    const auto* const end = std::end(s_stretchOrder);
    const auto* const found = std::find(std::begin(s_stretchOrder), end, inherited.getNameValue());
    // An inherited name outside the nine steps gives nothing to count from, so the relative
    // keyword itself is returned.
    if (found == end)
        return ZuValue(keyword);
    // From normal, wider gives semi-expanded. At the end of the order the value stays put:
    // ultra-expanded remains ultra-expanded, and the test keeps found[1] inside the array.
    // Narrower is guarded the same way at the other end.
    if (wider)
        return ZuValue(found + 1 == end ? *found : found[1]);
    return ZuValue(found == std::begin(s_stretchOrder) ? *found : found[-1]);
}

// Left and right become the sides they are in the object's writing mode.
ZuValue FPEvaluator::evalTextAlignKeyword(ZuName keyword)
{
    if (keyword != name::left && keyword != name::right)
        return ZuValue(keyword);
    // The odd codes are rl-tb, bt-rl, rl-bt and bt-lr, the modes whose lines begin at the right or
    // the bottom, so the lowest bit tells the direction. It is consulted for CSS elements only;
    // for other objects left becomes start in any writing mode.
    const bool rightToLeft = m_fo->isCSSElement() && (m_fo->getContextWritingMode() & 1) != 0;
    const bool left = keyword == name::left;
    // The inequality swaps the sides when lines run backwards: left gives start in lr-tb and end
    // in rl-tb, and right gives the reverse.
    return ZuValue(ZuName(left != rightToLeft ? name::start : name::end));
}

// An absolute caption side becomes the relative side it is in the parent's writing mode.
ZuValue FPEvaluator::evalCaptionSideKeyword(ZuName keyword)
{
    if (keyword != name::top && keyword != name::bottom && keyword != name::left && keyword != name::right)
        return ZuValue(keyword);
    // toWritingMode yields one of the eight known codes, falling back to lr-tb, so the index below
    // stays within the table.
    const ZuWritingMode mode = toWritingMode(m_fo->inheritedValue(fp::writing_mode));
    const ProgressionStarts& starts = s_progressionStarts[static_cast<int>(mode)];
    // The four sides are distinct, so once before, after and start are ruled out the keyword must
    // be end. In tb-rl, right gives before, left after, top start and bottom end.
    if (keyword == starts.before)
        return ZuValue(ZuName(name::before));
    if (keyword == opposite(starts.before))
        return ZuValue(ZuName(name::after));
    if (keyword == starts.start)
        return ZuValue(ZuName(name::start));
    return ZuValue(ZuName(name::end));
}

// Reduces the short forms to full ones (lr to lr-tb, rl to rl-tb, tb to tb-rl), so that later code
// meets a single spelling. It does not touch m_fo, which is why evalEnumerationToken lets this
// rule run without an object.
ZuValue FPEvaluator::evalWritingModeKeyword(ZuName keyword, FPName property)
{
    switch (keyword) {
    case name::lr:
    case name::lr_tb:
        return ZuValue(ZuName(name::lr_tb));
    case name::rl:
    case name::rl_tb:
        return ZuValue(ZuName(name::rl_tb));
    case name::tb:
    case name::tb_rl:
        return ZuValue(ZuName(name::tb_rl));
    case name::tb_lr:
    case name::bt_lr:
    case name::bt_rl:
    case name::lr_bt:
    case name::rl_bt:
        return ZuValue(keyword);
    case name::lr_alternating_rl_bt:
    case name::lr_alternating_rl_tb:
    case name::lr_inverting_rl_bt:
    case name::lr_inverting_rl_tb:
    case name::tb_lr_in_lr_pairs: {
        // The message names the property as the user wrote it in CSS terms, or by its local name
        // in XSL.
        const ZuName propertyName =
            isCSSEvaluator() ? getPropertyNameForUser(property.getLocalName()) : property.getLocalName();
        issueError(QmEngineErrorCode::NotYetSupported, propertyName.toString(), keyword.toString());
        // A known but unsupported mode is reported and laid out as lr-tb; an unknown keyword gets
        // the null value below, with no message from here.
        return ZuValue(ZuName(name::lr_tb));
    }
    default:
        return ZuValue::NULL_VALUE;
    }
}

ZuValue FPEvaluator::evalScriptKeyword(ZuName keyword)
{
    // auto, the initial value, leaves the script to be found from the characters: nothing unknown about it.
    if (keyword == name::none || keyword == name::auto_ || ZuScript(keyword.toString()).isValid())
        return ZuValue(keyword);
    // An unknown script is reported and dropped, unlike an unknown language, which is replaced.
    issueError(QmEngineErrorCode::UnknownScript, keyword.toString(), UnicodeString());
    return ZuValue::NULL_VALUE;
}

// None stands for the formatter's default language, whereas an unknown code is reported and
// replaced by the language of ICU's default locale. The two fallbacks come from different places
// and may differ.
ZuValue FPEvaluator::evalLanguageKeyword(ZuName keyword)
{
    if (keyword == name::none)
        return ZuValue(languageText(ZuLang(m_fo->defaultLanguage())));
    // ICU returns an empty three-letter code for a language it does not know, which serves as the
    // validity test. A known keyword is returned as written, not converted to three letters.
    if (!ZuLang(keyword.toString()).getISO3Language().isEmpty())
        return ZuValue(keyword);
    issueError(QmEngineErrorCode::UnknownLanguage, keyword.toString(), UnicodeString());
    return ZuValue(languageText(ZuLang(icu::Locale::getDefault())));
}

} // namespace GyrEngine
