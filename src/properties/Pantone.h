// PANTONE colours by designation: "PANTONE 185 C" as an RGB colour, "PANTONE 100 PC" as a CMYK one.
//
// Two tables hold the colours. The first has, per designation, RGB on coated, uncoated and matte paper (" C", " U",
// " M") and CMYK for " PC" and " EC"; the second, per designation, the RGB of " C", " U", " CP", " UP" and " XGC"
// and a CMYK, and marks the designations of the series written with a leading "P " ("P 1-1 C"). Where both hold a
// variant, the second wins.
//
// Only a few rows are built in: the licensed tables are not part of the engine. More rows are read, once, from
// `pantone.txt` beside the engine library, when that file exists. Its format, one designation a line:
//
//     # comment
//     100     | C 245 235 103 | U 253 242 130 | M 243 236 123 | PC 0 0 58 0
//     P 1-1   | C 248 247 242 | CMYK 0 0 2 0
//
// The designation is written without "PANTONE"; a leading "P " puts it in the prefixed series. Each field is a
// variant and its numbers: C, U, M, CP, UP and XGC take three bytes of RGB; PC, EC and CMYK four percentages. M, PC
// and EC go to the first table, the others to the second. A line that does not read is skipped.
//
// The index of designations is process-wide, built on first use under its own lock and read without it afterwards;
// cleanupPantone releases it at engine cleanup.
#pragma once

#include "common/ZuColor.h"
#include "common/ZuDefs.h"

#include <cstdint>
#include <iosfwd>

namespace GyrEngine {

using ZuCommonNS::UnicodeString;
using ZuCommonNS::ZuColor;

struct Pantone
{
    // A row of the first table.
    struct Color
    {
        const char* designation; // upper case, without "PANTONE" and without paper suffix
        std::uint8_t coated[3];
        std::uint8_t uncoated[3];
        std::uint8_t matte[3];
        std::uint8_t processCoated[4]; // " PC", percentages
        std::uint8_t processEuro[4];   // " EC", percentages
        // Which of the five colours the row holds (Present bits): a row may be known only in part.
        std::uint8_t present;
        std::uint8_t reserved[6];
    };
    enum Present : std::uint8_t
    {
        hasCoated = 1,
        hasUncoated = 2,
        hasMatte = 4,
        hasPC = 8,
        hasEC = 16
    };

    // An entry of the second table.
    struct Color2
    {
        std::uint16_t flags;    // Flag2 bits
        std::uint8_t rgb[5][3]; // " C", " U", " CP", " UP", " XGC"
        std::uint8_t cmyk[4];
        std::uint8_t reserved;
    };
    enum Flag2 : std::uint16_t
    {
        coatedRGB = 0x1,
        uncoatedRGB = 0x2,
        coatedPlusRGB = 0x10,    // " CP"
        uncoatedPlusRGB = 0x20,  // " UP"
        extendedGamutRGB = 0x40, // " XGC"
        cmykGiven = 0x80,
        prefixedSeries = 0x100, // written "P 1-1"
    };
    struct Pair
    {
        const char* designation;
        const Color2* entry;
    };

    static const Color s_pantoneColors[];
    static const std::size_t s_pantoneColorCount;
    static const Pair s_pantone2Map[];
    static const std::size_t s_pantone2Count;

    // Adds the rows of a table in the format above to the index (built first when it is not); answers how many
    // lines were taken. Lookups read the index without its lock, so call it before formatting starts.
    static int readTable(std::istream& in);
};
static_assert(sizeof(Pantone::Color) == 32);
static_assert(sizeof(Pantone::Color2) == 22);

// The designation of a PANTONE colour name ("pantone 185 c" gives "185 C"); empty for any other name.
UnicodeString getPantoneName(const UnicodeString& name);
// The RGB colour of a designation with its paper suffix; false when the tables do not hold it.
bool pantone2rgb(const UnicodeString& designation, ZuColor& color);
// The CMYK colour of a designation with its process suffix (" PC", " EC"); false when the tables do not hold it.
bool pantone2cmyk(const UnicodeString& designation, ZuColor& color);
// Releases the index; a later lookup builds it again.
void cleanupPantone();

} // namespace GyrEngine
