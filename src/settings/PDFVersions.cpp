// PDFSettings: the PDF versions, their texts and what each implies, and the reading of a version from text.
#include "settings/PDFSettings.h"

#include <algorithm>
#include <unicode/locid.h>

namespace GyrEngine {

namespace {

using V = PDFSettings::PDFVERSION;

// Keeps one table of versions and answers questions about a version from its row, found by binary
// search. The reading of text goes the other way: readPDFVersion lowers the text, drops a leading
// "pdf" and matches the rest against short suffix tables, whose values are either a whole version
// number or an offset to add to one. The numbers in those tables and in the sums must therefore
// lead to rows that exist. The predicates combine ranges of numbers with the part and conformance
// of the row. A number with no row is answered with a fallback, not an error.
struct VersionRecord
{
    std::int32_t value;
    const char* text;
    // The value of the plain PDF version underneath, which getPDFBaseVersion casts back to a
    // PDFVERSION. PDF/X-4:2010, for example, has base 3, the row of PDF1.6.
    std::int32_t base;
    // Zero for a plain PDF version. The part does not tell the family: PDF/X-1a, PDF/A-1a and
    // PDF/UA-1 all have part 1.
    std::int32_t part;
    // Upper-case letters, or an empty text where there are none, but not null, so that a
    // string_view can be made from it.
    const char* conformance;
};

// Every version, in ascending order of value.
constexpr VersionRecord s_versions[] = {
    {0, "PDF1.3", 0, 0, ""},
    {1, "PDF1.4", 1, 0, ""},
    {2, "PDF1.5", 2, 0, ""},
    {3, "PDF1.6", 3, 0, ""},
    {4, "PDF1.7", 4, 0, ""},
    {10, "PDF2.0", 10, 0, ""},
    {101, "PDF/X-1a:2001", 0, 1, "A"},
    {103, "PDF/X-3:2002", 0, 3, ""},
    {104, "PDF/X-1a:2003", 1, 1, "A"},
    {105, "PDF/X-2:2003", 1, 2, ""},
    {106, "PDF/X-3:2003", 1, 3, ""},
    {107, "PDF/X-4:2010", 3, 4, ""},
    {108, "PDF/X-4p:2010", 3, 4, "P"},
    {109, "PDF/X-5g:2010", 3, 5, "G"},
    {110, "PDF/X-5n:2010", 3, 5, "N"},
    {111, "PDF/X-5pg:2010", 3, 5, "PG"},
    {200, "PDF/A-1a:2005", 1, 1, "A"},
    {400, "PDF/A-1b:2005", 1, 1, "B"},
    {601, "PDF/A-2a:2011", 4, 2, "A"},
    {602, "PDF/A-2b:2011", 4, 2, "B"},
    {603, "PDF/A-2u:2011", 4, 2, "U"},
    {604, "PDF/A-3a:2012", 4, 3, "A"},
    {605, "PDF/A-3b:2012", 4, 3, "B"},
    {606, "PDF/A-3u:2012", 4, 3, "U"},
    {631, "PDF1.4/A-2a:2011", 1, 2, "A"},
    {632, "PDF1.5/A-2a:2011", 2, 2, "A"},
    {633, "PDF1.6/A-2a:2011", 3, 2, "A"},
    {634, "PDF1.7/A-2a:2011", 4, 2, "A"},
    {641, "PDF1.4/A-2b:2011", 1, 2, "B"},
    {642, "PDF1.5/A-2b:2011", 2, 2, "B"},
    {643, "PDF1.6/A-2b:2011", 3, 2, "B"},
    {644, "PDF1.7/A-2b:2011", 4, 2, "B"},
    {651, "PDF1.4/A-2u:2011", 1, 2, "U"},
    {652, "PDF1.5/A-2u:2011", 2, 2, "U"},
    {653, "PDF1.6/A-2u:2011", 3, 2, "U"},
    {654, "PDF1.7/A-2u:2011", 4, 2, "U"},
    {661, "PDF1.4/A-3a:2012", 1, 3, "A"},
    {662, "PDF1.5/A-3a:2012", 2, 3, "A"},
    {663, "PDF1.6/A-3a:2012", 3, 3, "A"},
    {664, "PDF1.7/A-3a:2012", 4, 3, "A"},
    {671, "PDF1.4/A-3b:2012", 1, 3, "B"},
    {672, "PDF1.5/A-3b:2012", 2, 3, "B"},
    {673, "PDF1.6/A-3b:2012", 3, 3, "B"},
    {674, "PDF1.7/A-3b:2012", 4, 3, "B"},
    {681, "PDF1.4/A-3u:2012", 1, 3, "U"},
    {682, "PDF1.5/A-3u:2012", 2, 3, "U"},
    {683, "PDF1.6/A-3u:2012", 3, 3, "U"},
    {684, "PDF1.7/A-3u:2012", 4, 3, "U"},
    {1002, "PDF1.5/UA-1:2014", 2, 1, ""},
    {1003, "PDF1.6/UA-1:2014", 3, 1, ""},
    {1004, "PDF1.7/UA-1:2014", 4, 1, ""},
};

const VersionRecord* findVersion(std::int32_t value)
{
    // The bisection relies on the ascending order of the table; a row added out of order could
    // make other versions impossible to find.
    auto found = std::lower_bound(std::begin(s_versions), std::end(s_versions), value,
                                  [](const VersionRecord& record, std::int32_t v) { return record.value < v; });
    // lower_bound gives the first row that is not less than the value, so 102 lands on the row of
    // 103 and the comparison turns it into null. The end is tested first because it has no row to
    // read.
    return found != std::end(s_versions) && found->value == value ? found : nullptr;
}

bool inRange(std::int32_t value, std::int32_t first, std::int32_t last)
{
    // The ranges have gaps, so the bounds alone are not enough: 102 lies between 101 and 111 but
    // is no version.
    return value >= first && value <= last && findVersion(value);
}

// The texts that may follow a prefix, and the value each gives (added to the prefix's own base).
struct Suffix
{
    // Written in lower case, since it is compared with text already lowered.
    std::u16string_view text;
    std::int32_t value;
};

// A text without a year means the later edition where there are two: "1a" gives 104 (2003), not
// 101 (2001). Both years of "4" give 107, so a text read with 2008 is written back with 2010.
constexpr Suffix s_pdfxSuffixes[] = {
    {u"1a:2001", 101}, {u"3:2002", 103},  {u"1a:2003", 104}, {u"1a", 104},       {u"2:2003", 105},
    {u"2", 105},       {u"3:2003", 106},  {u"3", 106},       {u"4:2008", 107},   {u"4:2010", 107},
    {u"4", 107},       {u"4p:2008", 108}, {u"4p:2010", 108}, {u"4p", 108},       {u"5g:2010", 109},
    {u"5g", 109},      {u"5n:2010", 110}, {u"5n", 110},      {u"5pg:2010", 111}, {u"5pg", 111},
};
constexpr Suffix s_pdfaSuffixes[] = {
    {u"1a:2005", 200}, {u"1a", 200}, {u"1b:2005", 400}, {u"1b", 400}, {u"2a:2011", 601}, {u"2a", 601},
    {u"2b:2011", 602}, {u"2b", 602}, {u"2u:2011", 603}, {u"2u", 603}, {u"3a:2012", 604}, {u"3a", 604},
    {u"3b:2012", 605}, {u"3b", 605}, {u"3u:2012", 606}, {u"3u", 606},
};
// PDF/A-2 and -3 on a chosen version: 600 + this + the version's digit.
constexpr Suffix s_pdfaOnVersionSuffixes[] = {
    {u"2a:2011", 30}, {u"2a", 30}, {u"2b:2011", 40}, {u"2b", 40}, {u"2u:2011", 50}, {u"2u", 50},
    {u"3a:2012", 60}, {u"3a", 60}, {u"3b:2012", 70}, {u"3b", 70}, {u"3u:2012", 80}, {u"3u", 80},
};
// Both texts add 0, because the number comes wholly from the PDF version in front.
constexpr Suffix s_pdfuaSuffixes[] = {{u"1:2014", 0}, {u"1", 0}};
// The versions that may stand before "/a-" or "/ua-", with their digit.
constexpr Suffix s_onVersions[] = {{u"1.4", 1}, {u"1.5", 2}, {u"1.6", 3}, {u"1.7", 4}};

template <std::size_t N> std::optional<std::int32_t> match(const Suffix (&suffixes)[N], std::u16string_view rest)
{
    // The whole rest must be equal, so trailing characters make the text unknown. The result is
    // optional because 0 is a real value here, as for "1:2014".
    for (const Suffix& suffix : suffixes)
        if (rest == suffix.text)
            return suffix.value;
    return std::nullopt;
}

bool startsWith(std::u16string_view text, std::u16string_view prefix)
{
    // substr cuts the count to the length of the text, so a text shorter than the prefix just
    // compares unequal.
    return text.substr(0, prefix.size()) == prefix;
}

} // namespace

std::optional<PDFSettings::PDFVERSION> PDFSettings::readPDFVersion(const UnicodeString& written)
{
    UnicodeString lowered(written);
    // The root locale keeps the result independent of the language the process runs in.
    lowered.toLower(icu::Locale::getRoot());
    // The view points into the buffer of lowered, which must stay alive and unchanged until the
    // function returns.
    std::u16string_view text(lowered.getBuffer(), static_cast<std::size_t>(lowered.length()));
    // The prefix is optional: "PDF1.4" and "1.4" read alike.
    if (startsWith(text, u"pdf"))
        text.remove_prefix(3);
    auto version = [](std::int32_t value) { return std::optional<PDFVERSION>(static_cast<PDFVERSION>(value)); };

    constexpr Suffix plain[] = {{u"1.3", PDF13}, {u"1.4", PDF14}, {u"1.5", PDF15},
                                {u"1.6", PDF16}, {u"1.7", PDF17}, {u"2.0", PDF20}};
    // Only a bare version matches here; "1.4/a-2b" goes on to the loop at the end.
    if (auto value = match(plain, text))
        return version(*value);
    if (startsWith(text, u"/x-")) {
        if (auto value = match(s_pdfxSuffixes, text.substr(3)))
            return version(*value);
        return std::nullopt;
    }
    if (startsWith(text, u"/a-")) {
        if (auto value = match(s_pdfaSuffixes, text.substr(3)))
            return version(*value);
        return std::nullopt;
    }
    if (startsWith(text, u"/ua-")) {
        // With no PDF version in front, PDF/UA-1 is taken to be on PDF 1.5.
        if (auto value = match(s_pdfuaSuffixes, text.substr(4)))
            return version(PDF15UA1_2014 + *value);
        return std::nullopt;
    }
    for (const Suffix& on : s_onVersions) {
        // No entry is a prefix of another, so the first one that fits decides, and a bad rest ends
        // the search.
        if (!startsWith(text, on.text))
            continue;
        std::u16string_view rest = text.substr(on.text.size());
        if (startsWith(rest, u"/a-")) {
            // For "PDF1.6/A-3b" the suffix gives 70 and the version 3, so the sum is 673, the row
            // of PDF1.6/A-3b:2012.
            if (auto value = match(s_pdfaOnVersionSuffixes, rest.substr(3)))
                return version(600 + *value + on.value);
        } else if (startsWith(rest, u"/ua-") && on.value >= 2) {
            // The digits start at 2 for PDF 1.5, hence the subtraction: "PDF1.7/UA-1" gives 1002 +
            // (4 - 2) + 0 = 1004. PDF 1.4 is kept out by the condition, as the table has no such
            // row.
            if (auto value = match(s_pdfuaSuffixes, rest.substr(4)))
                return version(PDF15UA1_2014 + (on.value - 2) + *value);
        }
        return std::nullopt;
    }
    return std::nullopt;
}

bool PDFSettings::isPDFVersion(PDFVERSION version)
{
    return findVersion(version) != nullptr;
}

const char* PDFSettings::getPDFVersionStr(PDFVERSION version)
{
    const VersionRecord* record = findVersion(version);
    return record ? record->text : "PDF1.4";
}

PDFSettings::PDFVERSION PDFSettings::getPDFBaseVersion(PDFVERSION version)
{
    const VersionRecord* record = findVersion(version);
    // An unknown number comes back unchanged, whereas its text falls back to that of PDF 1.4.
    return record ? static_cast<PDFVERSION>(record->base) : version;
}

int PDFSettings::getPDFVersionPart(PDFVERSION version)
{
    const VersionRecord* record = findVersion(version);
    return record ? record->part : 0;
}

const char* PDFSettings::getPDFVersionConformance(PDFVERSION version)
{
    const VersionRecord* record = findVersion(version);
    return record ? record->conformance : "";
}

bool PDFSettings::isPDFX(PDFVERSION version)
{
    return inRange(version, PDFX1a_2001, PDFX5pg_2010);
}

bool PDFSettings::isPDFA(PDFVERSION version)
{
    // The two PDF/A-1 versions have numbers of their own, 200 and 400; parts 2 and 3 lie together
    // from 601 to 684.
    return version == PDFA1a_2005 || version == PDFA1b_2005 || inRange(version, PDFA2a_2011, PDF17A3u_2012);
}

bool PDFSettings::isPDFUA(PDFVERSION version)
{
    return inRange(version, PDF15UA1_2014, PDF17UA1_2014);
}

bool PDFSettings::isSupportImageColorProfile(PDFVERSION version)
{
    // The table is asked first so that a number with no row gives false whatever the second test
    // says.
    return findVersion(version) && !isSupportCMYKorGrayscaleOnly(version);
}

bool PDFSettings::isSupportTransparency(PDFVERSION version)
{
    // The base rules out PDF/X-1a:2001 and PDF/X-3:2002 along with PDF 1.3 itself.
    if (!findVersion(version) || getPDFBaseVersion(version) == PDF13)
        return false;
    // These five are based on PDF 1.4, which has transparency, but their own standards forbid it,
    // so the base cannot decide.
    return version != PDFX1a_2003 && version != PDFX2_2003 && version != PDFX3_2003 && version != PDFA1a_2005 &&
           version != PDFA1b_2005;
}

bool PDFSettings::isUnicodeTextRequired(PDFVERSION version)
{
    // PDF/A-1a has conformance A too, and only the part keeps it out.
    if (!isPDFA(version) || getPDFVersionPart(version) < 2)
        return false;
    std::string_view conformance = getPDFVersionConformance(version);
    return conformance == "A" || conformance == "U";
}

bool PDFSettings::isNeedTagged(PDFVERSION version)
{
    // The letter counts only together with isPDFA, since PDF/X-1a also carries "A". Unlike
    // isUnicodeTextRequired, this includes PDF/A-1a.
    return isPDFUA(version) || (isPDFA(version) && std::string_view(getPDFVersionConformance(version)) == "A");
}

} // namespace GyrEngine
