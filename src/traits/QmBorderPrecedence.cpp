// The rankings of collapsed borders: by style, by width and style, and by the kind of table object owning a border.
#include "common/ZuNames.h"
#include "traits/QmBorder.h"

namespace GyrEngine {

namespace name = ZuCommonNS::name;

// Finds the style in a fixed table; the higher number wins where borders collapse. A style the
// table lacks, `none` among them, ranks 0, below `wave` and `wavy`, which share rank 1.
int QmBorder::getBorderPrecedenceByStyle(ZuName style)
{
    struct Rank
    {
        ZuName style;
        int rank;
    };
    static const Rank ranks[] = {
        {name::wave, 1},        {name::wavy, 1},        {name::double_wave, 2}, {name::double_wavy, 2},
        {name::imprint, 3},     {name::emboss, 4},      {name::inset, 5},       {name::groove, 6},
        {name::outset, 7},      {name::ridge, 8},       {name::dotted, 9},      {name::dot_dot_dash, 10},
        {name::dot_dash, 11},   {name::dashed, 12},     {name::solid, 13},      {name::double_, 14},
        {name::thin_thick, 15}, {name::thick_thin, 16}, {name::triple, 17},     {name::thin_thick_thin, 18},
        {name::hidden, 19},
    };
    for (const Rank& entry : ranks)
        if (entry.style == style)
            return entry.rank;
    return 0;
}

// Positive means the first border wins, negative the second. Zero means equal styles or a pair
// this rule leaves open, such as `solid` against `dashed`. The equality test has to come first:
// two `none` borders would otherwise give 1.
int QmBorder::compareBorderPrecedenceByHiddenNone(ZuName s1, ZuName s2)
{
    if (s1 == s2)
        return 0;
    if (s1 == name::hidden || s2 == name::none)
        return 1;
    if (s1 == name::none || s2 == name::hidden)
        return -1;
    return 0;
}

int QmBorder::compareBorderPrecedenceByWidthStyle(ZuLength w1, ZuName s1, ZuLength w2, ZuName s2)
{
    // This is settled before width counts, so a 0pt `hidden` border beats a 5pt `solid` one. Style
    // ranks matter just for equal widths: at 1pt, `solid` (13) loses to `double_` (14), giving -1.
    if (const int byStyle = compareBorderPrecedenceByHiddenNone(s1, s2))
        return byStyle;
    if (float(w1) == float(w2)) {
        // Most borders that meet are of one style: it ranks as itself.
        if (s1 == s2)
            return 0;
        const int r1 = getBorderPrecedenceByStyle(s1);
        const int r2 = getBorderPrecedenceByStyle(s2);
        return r1 == r2 ? 0 : r1 > r2 ? 1 : -1;
    }
    return float(w1) > float(w2) ? 1 : -1;
}

// Inner table objects outrank outer ones, from 1 for the table to 8 for a cell; an unlisted name
// gives 0.
int QmBorder::getBorderPrecedenceByFOName(ZuName foName)
{
    struct Rank
    {
        ZuName element;
        int rank;
    };
    static const Rank ranks[] = {
        {name::table, 1},        {name::table_column_group, 2}, {name::table_column, 3}, {name::table_footer_group, 4},
        {name::table_footer, 4}, {name::table_header_group, 5}, {name::table_header, 5}, {name::table_row_group, 6},
        {name::table_body, 6},   {name::table_row, 7},          {name::table_cell, 8},
    };
    for (const Rank& entry : ranks)
        if (entry.element == foName)
            return entry.rank;
    return 0;
}

} // namespace GyrEngine
