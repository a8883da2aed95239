// The shorthands that are neither box sides, borders, fonts nor backgrounds: the break shorthands, which become
// break and keep properties; the ones whose one keyword selects fixed longhand values (position, white-space,
// vertical-align, line-grid); the ones whose components fill slots (list-style, float, box-snap); the pairs (cue,
// pause, text-stroke, overflow-limit); xml:lang; and size.
#include "common/QmPaper.h"
#include "common/ZuLang.h"
#include "common/ZuNames.h"
#include "properties/FPNames.h"
#include "properties/FPRefinerShorthandRules.h"

#include <span>

namespace GyrEngine::shorthand {

namespace name = ZuCommonNS::name;
using ZuCommonNS::ZuLang;
using ZuCommonNS::ZuTokenizer;
using ZuCommonNS::ZuUnitType;

namespace {

// A table cell that writes nothing, and one that writes the shorthand's whole value.
constexpr ZuName s_notWritten{};
// Both sentinels are tested in expandKeywordTable before a cell becomes a value, so no keyword
// that a table writes may equal either. A cell left out of a row equals s_notWritten.
constexpr ZuName s_wholeValue{0xFFFFFFFFu};

// A rule whose one keyword selects a row of longhand values.
struct KeywordRow
{
    ZuName value;
    // The cells stand in the order of KeywordTable::longhands, and one index reads both arrays, so
    // moving a column means changing the table entry and all its rows together.
    ZuName longhands[4];
};
struct KeywordTable
{
    ZuName shorthand;
    ZuName longhands[4];
    std::span<const KeywordRow> rows;
    // The row for any other value; null when another value is invalid.
    const KeywordRow* otherwise;
};

// Columns are relative-position and absolute-position. Each keyword sets both, so the one that
// does not apply is reset: fixed gives static and fixed, relative gives relative and auto.
constexpr KeywordRow s_positionRows[] = {
    {name::static_, {name::static_, name::auto_}},
    {name::relative, {name::relative, name::auto_}},
    {name::absolute, {name::static_, name::absolute}},
    {name::fixed, {name::static_, name::fixed}},
};

// Columns are linefeed-treatment, white-space-collapse, white-space-treatment and wrap-option. For
// pre-line that reads: keep linefeeds, collapse spaces, ignore white space around a linefeed,
// wrap. normal and nowrap differ in the last column alone, as do pre and pre-wrap.
constexpr KeywordRow s_whiteSpaceRows[] = {
    {name::normal, {name::treat_as_space, name::true_, name::ignore_if_surrounding_linefeed, name::wrap}},
    {name::nowrap, {name::treat_as_space, name::true_, name::ignore_if_surrounding_linefeed, name::no_wrap}},
    {name::pre, {name::preserve, name::false_, name::preserve, name::no_wrap}},
    {name::pre_line, {name::preserve, name::true_, name::ignore_if_surrounding_linefeed, name::wrap}},
    {name::pre_wrap, {name::preserve, name::false_, name::preserve, name::wrap}},
};

// Columns are alignment-baseline, alignment-adjust, baseline-shift and dominant-baseline. sub and
// super keep the baseline alignment and act through the shift; the other keywords act through the
// first column and leave the shift at baseline.
constexpr KeywordRow s_verticalAlignRows[] = {
    {name::baseline, {name::baseline, name::auto_, name::baseline, name::auto_}},
    {name::top, {name::before_edge, name::auto_, name::baseline, name::auto_}},
    {name::text_top, {name::text_before_edge, name::auto_, name::baseline, name::auto_}},
    {name::middle, {name::middle, name::auto_, name::baseline, name::auto_}},
    {name::central, {name::central, name::auto_, name::baseline, name::auto_}},
    {name::bottom, {name::after_edge, name::auto_, name::baseline, name::auto_}},
    {name::text_bottom, {name::text_after_edge, name::auto_, name::baseline, name::auto_}},
    {name::sub, {name::baseline, name::auto_, name::sub, name::auto_}},
    {name::super, {name::baseline, name::auto_, name::super, name::auto_}},
};
// A length, a percentage or any other word shifts the alignment by itself.
constexpr KeywordRow s_verticalAlignOther = {{}, {name::auto_, s_wholeValue, name::baseline, name::auto_}};

// Columns are line-grid-mode and line-snap. The row for normal writes nothing, yet it is needed:
// without it the keyword would be refused. none passes itself to line-snap and leaves the mode
// alone; create is treated as new.
constexpr KeywordRow s_lineGridRows[] = {
    {name::normal, {s_notWritten, s_notWritten}}, {name::none, {s_notWritten, s_wholeValue}},
    {name::root, {name::root, name::baseline}},   {name::new_, {name::new_, name::baseline}},
    {name::create, {name::new_, name::baseline}},
};

constexpr KeywordTable s_keywordTables[] = {
    {name::position, {name::relative_position, name::absolute_position}, s_positionRows, nullptr},
    {name::white_space,
     {name::linefeed_treatment, name::white_space_collapse, name::white_space_treatment, name::wrap_option},
     s_whiteSpaceRows,
     nullptr},
    {name::vertical_align,
     {name::alignment_baseline, name::alignment_adjust, name::baseline_shift, name::dominant_baseline},
     s_verticalAlignRows,
     &s_verticalAlignOther},
    {name::line_grid, {name::line_grid_mode, name::line_snap}, s_lineGridRows, nullptr},
};

// What a break shorthand leaves of keeping with the neighbour.
enum class Keep : std::uint8_t
{
    auto_,
    always,
    withinPage,
    withinColumn
};
struct BreakRow
{
    ZuName value;
    ZuName breakValue;
    Keep keep;
};

// A row also says what the shorthand resets: avoid gives break auto with keep always, page gives
// break page with keep auto. left selects an even page and right an odd one, but expandBreak may
// exchange these two words before the search; verso and recto are not exchanged.
constexpr BreakRow s_pageBreakRows[] = {
    {name::auto_, name::auto_, Keep::auto_},
    {name::always, name::page, Keep::auto_},
    {name::page, name::page, Keep::auto_},
    {name::avoid, name::auto_, Keep::always},
    {name::avoid_page, name::auto_, Keep::withinPage},
    {name::avoid_column, name::auto_, Keep::withinColumn},
    {name::column, name::column, Keep::auto_},
    {name::left, name::even_page, Keep::auto_},
    {name::verso, name::even_page, Keep::auto_},
    {name::even_page, name::even_page, Keep::auto_},
    {name::right, name::odd_page, Keep::auto_},
    {name::recto, name::odd_page, Keep::auto_},
    {name::odd_page, name::odd_page, Keep::auto_},
};

// always means a column break here and a page break in the rows above. Words listed only there,
// such as avoid-page or left, are errors for the column shorthands.
constexpr BreakRow s_columnBreakRows[] = {
    {name::auto_, name::auto_, Keep::auto_},
    {name::always, name::column, Keep::auto_},
    {name::avoid, name::auto_, Keep::always},
};

// The break shorthands: the break and keep they write, and their rows. The page forms take keywords only.
// Its fields stand in the order its rows are written, not the order that packs them tightest.
struct BreakShorthand // NOLINT(clang-analyzer-optin.performance.Padding)
{
    ZuName shorthand;
    ZuName breakProperty;
    ZuName keepProperty;
    std::span<const BreakRow> rows;
    bool page;
};
// The page and column forms write the same properties: both after forms set break-after and
// keep-with-next, both before forms set break-before and keep-with-previous.
constexpr BreakShorthand s_breakShorthands[] = {
    {name::page_break_after, name::break_after, name::keep_with_next, s_pageBreakRows, true},
    {name::page_break_before, name::break_before, name::keep_with_previous, s_pageBreakRows, true},
    {name::column_break_after, name::break_after, name::keep_with_next, s_columnBreakRows, false},
    {name::column_break_before, name::break_before, name::keep_with_previous, s_columnBreakRows, false},
};

struct KeepInsideRow
{
    ZuName value;
    ZuName withinPage;
    ZuName withinColumn;
};
// A word that names one context leaves the other at inherit, not auto: avoid-page gives always
// within the page and inherit within the column. keepValue, by contrast, fills the other context
// with auto.
constexpr KeepInsideRow s_pageBreakInsideRows[] = {
    {name::auto_, name::inherit, name::inherit},
    {name::avoid, name::always, name::always},
    {name::avoid_page, name::always, name::inherit},
    {name::avoid_column, name::inherit, name::always},
};

// The two context forms need a compound with both components filled: withinColumn gives
// within-page auto and within-column always. The other two become a plain keyword.
ZuValue keepValue(Keep keep)
{
    switch (keep) {
    case Keep::auto_:
        return ZuValue(name::auto_);
    case Keep::always:
        return ZuValue(name::always);
    default: {
        ZuValue compound = ZuValue::makeCompound();
        const bool page = keep == Keep::withinPage;
        compound.setNamedItem(name::within_page, ZuValue(page ? name::always : name::auto_));
        compound.setNamedItem(name::within_column, ZuValue(page ? name::auto_ : name::always));
        return compound;
    }
    }
}

// Returns the first match or null. The test for an empty value keeps input that yields no name
// from matching a row; callers turn null into an error or a fallback row.
template <typename Row> const Row* findRow(std::span<const Row> rows, ZuName value)
{
    for (const Row& row : rows)
        if (row.value == value && !value.isEmpty())
            return &row;
    return nullptr;
}

} // namespace

// Sets the break and the keep from one row, or neither: the error paths return before the first
// set. page-break-before: avoid-column gives break-before auto and a keep-with-previous compound
// with always within the column.
void Expansion::expandBreak(ZuName shorthand)
{
    const BreakShorthand* rule = nullptr;
    for (const BreakShorthand& candidate : s_breakShorthands)
        if (candidate.shorthand == shorthand)
            rule = &candidate;
    if (!rule)
        return;
    // This comes before the keyword test and the row search because inherit-like values have no
    // row in either table and would end as errors.
    if (wholeIsInheritLike()) {
        set(rule->breakProperty, m_whole);
        set(rule->keepProperty, m_whole);
        return;
    }
    if (rule->page && !m_whole.isName()) {
        m_error = true;
        return;
    }
    ZuName value = readAsName(m_whole);
    // The exchange acts on the keyword before the search, so with pages running right to left,
    // left becomes right and selects odd-page. When the host gives no writing mode, the word stays
    // as written.
    if (rule->page && m_css && (value == name::left || value == name::right)) {
        // Left and right pages change places where pages progress from right to left.
        const std::optional<ZuWritingMode> pages = m_host.getPageMakerWritingMode();
        if (pages && ZuCommonNS::pagesProgressRightToLeft(*pages))
            value = value == name::left ? name::right : name::left;
    }
    const BreakRow* row = findRow(rule->rows, value);
    if (!row) {
        m_error = true;
        return;
    }
    set(rule->breakProperty, ZuValue(row->breakValue));
    set(rule->keepProperty, keepValue(row->keep));
}

void Expansion::expandPageBreakInside()
{
    // keep-together is built as a compound on both paths, so an inherit-like value is stored once
    // for each context and not as a plain value.
    ZuValue keep = ZuValue::makeCompound();
    if (wholeIsInheritLike()) {
        keep.setNamedItem(name::within_page, m_whole);
        keep.setNamedItem(name::within_column, m_whole);
        set(name::keep_together, keep);
        return;
    }
    // The span is spelled out because template deduction does not convert an array into a span;
    // the other callers of findRow pass members that already are spans.
    const KeepInsideRow* row = findRow(std::span<const KeepInsideRow>(s_pageBreakInsideRows), readAsName(m_whole));
    if (!row) {
        m_error = true;
        return;
    }
    keep.setNamedItem(name::within_page, ZuValue(row->withinPage));
    keep.setNamedItem(name::within_column, ZuValue(row->withinColumn));
    set(name::keep_together, keep);
}

void Expansion::expandKeywordTable(ZuName shorthand)
{
    const KeywordTable* table = nullptr;
    for (const KeywordTable& candidate : s_keywordTables)
        if (candidate.shorthand == shorthand)
            table = &candidate;
    if (!table)
        return;
    const KeywordRow* row = nullptr;
    if (wholeIsInheritLike()) {
        for (ZuName longhand : table->longhands)
            if (!longhand.isEmpty())
                set(longhand, m_whole);
        return;
    }
    row = findRow(table->rows, readAsName(m_whole));
    // A table with a fallback row refuses nothing here: for vertical-align, any word outside the
    // rows goes to alignment-adjust without setting m_error.
    if (!row)
        row = table->otherwise;
    if (!row) {
        m_error = true;
        return;
    }
    for (int i = 0; i < 4; ++i) {
        const ZuName longhand = table->longhands[i];
        const ZuName cell = row->longhands[i];
        // line-grid: none meets both sentinels: the mode cell is skipped and the snap cell
        // receives m_whole. vertical-align: 3pt uses the fallback row and gives auto, 3pt,
        // baseline, auto in the order of the longhands.
        if (longhand.isEmpty() || cell == s_notWritten)
            continue;
        set(longhand, cell == s_wholeValue ? m_whole : ZuValue(cell));
    }
}

void Expansion::expandListStyle()
{
    ZuValue type, position, image;
    if (count() == 1 && wholeIsInheritLike()) {
        type = position = image = m_whole;
    } else {
        for (const ZuValue& c : m_components) {
            const ZuName keyword = c.getNameValue();
            // Anything that is not a name counts as the image, inside and outside are the
            // position, and every other name is the type, without a test that it is a known one.
            ZuValue& slot = !c.isName() ? image : keyword == name::inside || keyword == name::outside ? position : type;
            if (slot.isNull())
                slot = c;
            else
                m_error = true; // the first value stays
        }
    }
    // A slot that no component filled is not reset: "square inside" sets the type and the position
    // and leaves the image unset. After an error the first values are still set.
    if (!type.isNull())
        set(name::list_style_type, type);
    if (!position.isNull())
        set(name::list_style_position, position);
    if (!image.isNull())
        set(name::list_style_image, image);
}

void Expansion::expandFloat()
{
    static constexpr ZuName longhands[] = {name::float_x,        name::float_y,         name::float_wrap,
                                           name::float_intrude,  name::float_reference, name::float_move,
                                           name::float_condition};
    if (count() == 1 && wholeIsInheritLike()) {
        for (ZuName longhand : longhands)
            set(longhand, m_whole);
        return;
    }
    // Sides of a float under a vertical parent are its start and end.
    const std::optional<ZuWritingMode> parent = m_host.getParentWritingMode();
    // Only a lone keyword is turned: left by itself under a vertical parent becomes start and goes
    // to float-x, while left within a longer value stays left.
    const bool turnSides = count() == 1 && m_css && parent && ZuCommonNS::isVertical(*parent);

    // Fills a slot of the result; a filled slot makes the value invalid.
    const auto fill = [&](ZuName longhand, const ZuValue& value) {
        // Duplicates are found by looking in m_result. The false result also keeps the caller from
        // placing a pending keyword after a refused one.
        if (m_result.hasNamedItem(longhand)) {
            m_error = true;
            return false;
        }
        set(longhand, value);
        return true;
    };
    // Holds a word such as left or center whose axis is still open. "center before" first keeps
    // center, then before takes float-y and center goes to float-x; "center start" gives float-x
    // start and float-y center. It is not cleared after use: both axes are filled by then, so a
    // further axis word fails in fill.
    ZuName pending;
    for (const ZuValue& c : m_components) {
        if (c.getKind() == ZuValue::Kind::integer && !c.isColor() && !c.isDelimiter()) {
            fill(name::float_move, c);
            continue;
        }
        ZuName keyword = readAsName(c);
        if (turnSides && keyword == name::left)
            keyword = name::start;
        else if (turnSides && keyword == name::right)
            keyword = name::end;
        const ZuValue value(keyword);
        switch (keyword) {
        case name::before:
        case name::after:
            if (fill(name::float_y, value) && !pending.isEmpty())
                fill(name::float_x, ZuValue(pending));
            break;
        case name::start:
        case name::end:
        case name::alternate:
            if (fill(name::float_x, value) && !pending.isEmpty())
                fill(name::float_y, ZuValue(pending));
            break;
        case name::left:
        case name::right:
        case name::top:
        case name::bottom:
        case name::center:
        case name::inside:
        case name::outside:
        case name::none: {
            // An open word takes whichever axis is free. When both are taken, the first branch
            // calls fill on float-y, which reports the error.
            const bool x = m_result.hasNamedItem(name::float_x);
            const bool y = m_result.hasNamedItem(name::float_y);
            if (x)
                fill(name::float_y, value);
            else if (y)
                fill(name::float_x, value);
            else if (!pending.isEmpty()) {
                // Two open words in a row are taken in order: "left top" gives float-x left and
                // float-y top.
                fill(name::float_x, ZuValue(pending));
                fill(name::float_y, value);
            } else
                pending = keyword;
            break;
        }
        case name::normal:
        case name::page:
        case name::column:
        case name::multicol:
            fill(name::float_reference, value);
            break;
        case name::next:
        case name::auto_next:
        case name::auto_move:
        case name::keep:
        case name::footnote:
        case name::sidenote:
        case name::hide:
        case name::keep_float:
            fill(name::float_move, value);
            break;
        case name::wrap:
        case name::skip:
            fill(name::float_wrap, value);
            break;
        case name::unless_room:
            fill(name::float_condition, value);
            break;
        case name::intrude:
            fill(name::float_intrude, value);
            break;
        default:
            m_error = true; // auto and column-outside among them
            break;
        }
    }
    // A lone open word has met no partner to settle its axis, so it ends as float-x.
    if (!pending.isEmpty() && !m_result.hasNamedItem(name::float_x))
        set(name::float_x, ZuValue(pending));
}

void Expansion::expandBoxSnap()
{
    ZuValue box, alignment;
    if (count() == 1 && wholeIsInheritLike()) {
        box = alignment = m_whole;
    } else {
        for (const ZuValue& c : m_components) {
            const ZuName keyword = c.getNameValue();
            ZuValue* slot = nullptr;
            if (keyword == name::auto_ || keyword == name::before || keyword == name::after || keyword == name::center)
                slot = &alignment;
            else if (keyword == name::margin_box || keyword == name::border_box)
                slot = &box;
            else if (keyword == name::none && box.isNull() && alignment.isNull()) {
                // none fills both slots and so must stand alone: in "none center" the alignment is
                // already taken, and in "center none" the tests for null slots fail, so both are
                // errors.
                alignment = ZuValue(name::auto_);
                box = c;
                continue;
            }
            if (!slot || !slot->isNull()) {
                m_error = true;
                continue;
            }
            *slot = c;
        }
    }
    // After an error nothing is set, so the defaults below cannot stand in for a refused
    // component. For valid input they complete it: center alone gives border-box and center.
    if (m_error)
        return;
    set(name::box_snap_box, box.isNull() ? ZuValue(name::border_box) : box);
    set(name::box_snap_align, alignment.isNull() ? ZuValue(name::auto_) : alignment);
}

// A single value serves both sides. With more than two, the first two are still set and m_error is
// raised.
void Expansion::expandBeforeAfterPair(ZuName before, ZuName after)
{
    set(before, component(0));
    set(after, count() >= 2 ? component(1) : component(0));
    if (count() > 2)
        m_error = true;
}

void Expansion::expandTextStroke()
{
    const ZuValue& first = component(0);
    const ZuValue second = count() >= 2 ? component(1) : ZuValue();
    // A width is a number or a width keyword; a colour word is a colour, although it is held as an integer.
    const bool firstIsWidth = first.isNumber() || (first.isName() && (first.getNameValue() == name::thin ||
                                                                      first.getNameValue() == name::medium ||
                                                                      first.getNameValue() == name::thick));
    // The first component decides the roles, so either order works: "2pt red" and "red 2pt" give
    // the same pair. Alone, 2pt gets the colour transparent and red gets a width of zero. The
    // second component's kind is not tested here.
    if (firstIsWidth) {
        set(name::text_stroke_width, first);
        set(name::text_stroke_color, second.isNull() ? ZuValue(name::transparent) : second);
    } else {
        set(name::text_stroke_width, second.isNull() ? ZuValue(ZuLength(0)) : second);
        set(name::text_stroke_color, first);
    }
    if (count() > 2)
        m_error = true;
}

void Expansion::expandOverflowLimit()
{
    // Turns a bare 0 into a zero length, so the longhands receive a length and not a plain number.
    // A single value is converted once and then used for both directions.
    const auto points = [](const ZuValue& value) { return isUnitlessZero(value) ? ZuValue(ZuLength(0)) : value; };
    const ZuValue inlineLimit = points(component(0));
    const ZuValue blockLimit = count() >= 2 ? points(component(1)) : inlineLimit;
    set(name::overflow_limit_inline, inlineLimit);
    set(name::overflow_limit_block, blockLimit);
    if (count() > 2)
        m_error = true;
}

void Expansion::expandLanguage()
{
    if (count() != 1) {
        m_error = true;
        return;
    }
    if (wholeIsInheritLike()) {
        set(name::language, m_whole);
        set(name::country, m_whole);
        return;
    }
    if (m_whole.getNameValue() == name::none) {
        set(name::language, ZuValue(name::none));
        set(name::country, ZuValue(name::none));
        return;
    }
    const UnicodeString text = m_whole.toString();
    const ZuLang language(text);
    // The code derived from the text is what gets stored, not the text itself. An empty code means
    // the language is unknown; then neither longhand is set and m_error stays untouched.
    const UnicodeString code = language.getISO3Language();
    if (code.isEmpty()) {
        // Reported as a language of its own, not as an invalid value: the attribute keeps its text.
        m_host.issueError(QmEngineErrorCode::UnknownLanguage, text, UnicodeString(), UnicodeString());
        return;
    }
    set(name::language, ZuValue(code, ZuUnitType::rawString));
    // A language without a country writes none, so language and country are set together.
    const UnicodeString country = language.getCountry();
    set(name::country, country.isEmpty() ? ZuValue(name::none) : ZuValue(country, ZuUnitType::rawString));
}

void Expansion::expandSize()
{
    if (wholeIsInheritLike()) {
        set(name::page_width, m_whole);
        set(name::page_height, m_whole);
        return;
    }
    const ZuValue defaultWidth(ZuLength(m_host.getDefaultPageWidth()));
    const ZuValue defaultHeight(ZuLength(m_host.getDefaultPageHeight()));
    ZuValue width, height;
    // Counts the dimensions settled so far. A paper name or auto settles two at once, one length
    // makes a square page, and none at all, as with landscape alone, means the host's default
    // size. A third length is not stored and raises m_error.
    int sizes = 0;
    ZuName orientation;

    for (ZuValue c : m_components) {
        const ZuName keyword = c.getNameValue();
        if (keyword == name::landscape || keyword == name::portrait) {
            orientation = keyword;
            continue;
        }
        if (keyword == name::auto_) {
            width = defaultWidth;
            height = defaultHeight;
            sizes = 2;
            continue;
        }
        if (c.isName() || c.isString()) {
            float paperWidth = 0, paperHeight = 0;
            if (ZuCommonNS::QmPaper::searchPaper(c.toString(), paperWidth, paperHeight)) {
                width = ZuValue(ZuLength(paperWidth));
                height = ZuValue(ZuLength(paperHeight));
                sizes = 2;
                continue;
            }
            // Not a paper: the text may still be an expression that gives a length.
            ZuTokenizer expression(c.toString(), ZuTokenizer::xsl);
            // The result falls through to the length test below, so a text that evaluates to
            // anything but a length ends in m_error.
            c = evalExpr(expression);
        }
        if (c.isNumber() && c.isLength()) {
            if (sizes == 0)
                width = c;
            else if (sizes == 1)
                height = c;
            else
                m_error = true;
            ++sizes;
            continue;
        }
        m_error = true;
    }
    if (sizes == 0) {
        width = defaultWidth;
        height = defaultHeight;
    } else if (sizes == 1) {
        height = width;
    }

    if (!orientation.isEmpty()) {
        double w, h;
        if (width.getUnit() == height.getUnit()) {
            w = width.getRealValue();
            h = height.getRealValue();
        } else {
            const FPName size(fp::size);
            const auto points = [&](const ZuValue& value) {
                // An absolute length converts by itself; a relative one needs the evaluator, with
                // size as the property it is computed for.
                return value.isAbsoluteLength() ? double(value.getLengthValue())
                                                : m_evaluator.calcNumeric(value, size).getRealValue(ZuUnitType::pt);
            };
            w = points(width);
            h = points(height);
        }
        // The two change places only when they contradict the orientation: landscape turns 210 by
        // 297 into 297 by 210, while 297 by 210 or a square stays as it is.
        if ((orientation == name::landscape && w < h) || (orientation == name::portrait && w > h))
            std::swap(width, height);
    }

    // Each of the two is written, or refused, on its own.
    const double smallest = ZuLength(0.001, ZuUnitType::mm);
    for (const auto& [longhand, value] : {std::pair{name::page_width, width}, std::pair{name::page_height, height}}) {
        if (value.getRealValue() > smallest)
            set(longhand, value);
        else
            m_error = true;
    }
}

} // namespace GyrEngine::shorthand
