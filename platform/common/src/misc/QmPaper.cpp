/*
 * Looks up a paper size by name in a fixed table and gives its width and height in points. The
 * table is kept in millimetres, with inch-based sizes converted as they are entered, so one factor
 * serves every row.
 */
#include "common/QmPaper.h"

#include <unicode/locid.h>

namespace ZuCommonNS {

namespace {

struct Paper
{
    const char16_t* name; // lower-case
    float width, height;  // millimetres
};

constexpr float InchInMillimetres = 25.4f;

// Rows are portrait, shorter side first. Names must be lower-case without outer spaces, because
// the search key is brought to that form. The jis-b rows are sizes of their own: b5 is 176 by 250,
// jis-b5 is 182 by 257.
constexpr Paper Papers[] = {
    {u"a0", 841, 1189},
    {u"a1", 594, 841},
    {u"a2", 420, 594},
    {u"a3", 297, 420},
    {u"a4", 210, 297},
    {u"a5", 148, 210},
    {u"a6", 105, 148},
    {u"a7", 74, 105},
    {u"a8", 52, 74},
    {u"a9", 37, 52},
    {u"a10", 26, 37},
    {u"b0", 1000, 1414},
    {u"b1", 707, 1000},
    {u"b2", 500, 707},
    {u"b3", 353, 500},
    {u"b4", 250, 353},
    {u"b5", 176, 250},
    {u"b6", 125, 176},
    {u"b7", 88, 125},
    {u"b8", 62, 88},
    {u"b9", 44, 62},
    {u"b10", 31, 44},
    {u"c0", 917, 1297},
    {u"c1", 648, 917},
    {u"c2", 458, 648},
    {u"c3", 324, 458},
    {u"c4", 229, 324},
    {u"c5", 162, 229},
    {u"c6", 114, 162},
    {u"c7", 81, 114},
    {u"c8", 57, 81},
    {u"c9", 40, 57},
    {u"c10", 28, 40},
    {u"jis-b0", 1030, 1456},
    {u"jis-b1", 728, 1030},
    {u"jis-b2", 515, 728},
    {u"jis-b3", 364, 515},
    {u"jis-b4", 257, 364},
    {u"jis-b5", 182, 257},
    {u"jis-b6", 128, 182},
    {u"jis-b7", 91, 128},
    {u"jis-b8", 64, 91},
    {u"jis-b9", 45, 64},
    {u"jis-b10", 32, 45},
    {u"dl", 110, 220},
    {u"letter", 8.5f * InchInMillimetres, 11 * InchInMillimetres},
    {u"legal", 8.5f * InchInMillimetres, 14 * InchInMillimetres},
    {u"ledger", 11 * InchInMillimetres, 17 * InchInMillimetres},
    {u"tabloid", 11 * InchInMillimetres, 17 * InchInMillimetres},
    {u"executive", 7.25f * InchInMillimetres, 10.5f * InchInMillimetres},
    {u"statement", 5.5f * InchInMillimetres, 8.5f * InchInMillimetres},
    {u"half-letter", 5.5f * InchInMillimetres, 8.5f * InchInMillimetres},
    {u"folio", 8.5f * InchInMillimetres, 13 * InchInMillimetres},
};

} // namespace

// For an unknown name the result is false and width and height keep their old values.
bool QmPaper::searchPaper(const UnicodeString& name, float& width, float& height)
{
    UnicodeString key(name);
    key.trim().toLower(icu::Locale::getRoot());
    for (const Paper& paper : Papers) {
        if (key == paper.name) {
            // An inch has 72 points: a4 becomes 210 * 72 / 25.4, about 595.3, by about 841.9.
            constexpr float pointsPerMillimetre = 72.0f / InchInMillimetres;
            width = paper.width * pointsPerMillimetre;
            height = paper.height * pointsPerMillimetre;
            return true;
        }
    }
    return false;
}

} // namespace ZuCommonNS
