// The PANTONE tables, their index and the lookups of designations with their suffixes.
#include "properties/Pantone.h"

#include "common/ZuMutex.h"

#include <algorithm>
#include <atomic>
#include <deque>
#include <dlfcn.h>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <unicode/locid.h>
#include <unicode/uchar.h>

namespace GyrEngine {

using ZuCommonNS::ZuLock;
using ZuCommonNS::ZuScopedLock;

// The rows whose values are known here. Further rows come from the optional table file.
const Pantone::Color Pantone::s_pantoneColors[] = {
    {"100",
     {243, 236, 122},
     {250, 239, 119},
     {243, 236, 123},
     {0, 0, 58, 0},
     {0, 0, 56, 0},
     hasCoated | hasUncoated | hasMatte | hasPC | hasEC,
     {}},
    {"YELLOW 012", {255, 213, 0}, {}, {}, {0, 4, 100, 0}, {}, hasCoated | hasPC, {}},
};
// The header declares the array without a bound, so its length can only be taken here, after the
// definition. Code elsewhere has to use this constant.
const std::size_t Pantone::s_pantoneColorCount = std::size(Pantone::s_pantoneColors);

namespace {

// Without cmykGiven, `100 PC` and `100 EC` are not answered from here but from the first table's
// row for 100.
constexpr Pantone::Color2 s_entry100 = {
    Pantone::coatedRGB | Pantone::uncoatedRGB | Pantone::coatedPlusRGB | Pantone::uncoatedPlusRGB |
        Pantone::extendedGamutRGB,
    {{245, 235, 103}, {253, 242, 130}, {252, 234, 118}, {255, 241, 139}, {245, 233, 112}},
    {},
    0};
// The prefixedSeries bit makes the lookups demand the leading "P ": `P 1-1 C` finds this entry,
// `1-1 C` does not.
constexpr Pantone::Color2 s_entry1_1 = {Pantone::coatedRGB | Pantone::uncoatedRGB | Pantone::cmykGiven |
                                            Pantone::prefixedSeries,
                                        {{248, 247, 242}, {252, 250, 241}},
                                        {0, 0, 2, 0},
                                        0};

} // namespace

// Keys leave out the "P " of the prefixed series, because the lookups strip it before they search.
// The text must already have the form toKey produces, since ensureIndex inserts it unchanged.
const Pantone::Pair Pantone::s_pantone2Map[] = {
    {"100", &s_entry100},
    {"1-1", &s_entry1_1},
};
const std::size_t Pantone::s_pantone2Count = std::size(Pantone::s_pantone2Map);

namespace {

// The rows of a designation in either table.
struct PantoneColorsEx
{
    // Either pointer may be null: of the built-in designations, 100 has both, YELLOW 012 only the
    // first and 1-1 only the second. They point into the constant tables or into FileRows and own
    // nothing.
    const Pantone::Color* first = nullptr;
    const Pantone::Color2* second = nullptr;
};
// Keys are designations in upper case with single spaces, as UTF-8.
using PantoneIndex = std::map<std::string, PantoneColorsEx>;

// Rows read from a table file; deques keep their addresses as they grow.
struct FileRows
{
    // Holds the text that the `designation` pointers of `colors` refer to, so it must live as long
    // as those rows.
    std::deque<std::string> designations;
    std::deque<Pantone::Color> colors;
    std::deque<Pantone::Color2> colors2;
};

// Held while the index is built, extended or released. Lookups take it only if they find the index
// not yet built.
ZuLock s_lockPantone;
// Set last, once s_pantoneMap and s_fileRows are complete; a thread that sees true may use both
// pointers without the lock.
std::atomic<bool> s_inited = false;
PantoneIndex* s_pantoneMap = nullptr;
FileRows* s_fileRows = nullptr;

// Both table lines and lookups pass through here, so spelling differences in case and spacing
// cannot separate them: "  yellow   012 " becomes "YELLOW 012". The root locale keeps the
// upper-casing independent of the user's language, for example for the Turkish i.
std::string toKey(const UnicodeString& designation)
{
    UnicodeString text = designation;
    text.toUpper(icu::Locale::getRoot());
    text.trim();
    UnicodeString key;
    bool inBlank = false;
    // Steps by code point, so a surrogate pair is read and appended whole.
    for (std::int32_t i = 0; i < text.length(); i = text.moveIndex32(i, 1)) {
        const UChar32 c = text.char32At(i);
        if (u_isUWhiteSpace(c)) {
            inBlank = true;
            continue;
        }
        // A run of blanks is written as one space, and only when another character follows it, so
        // none is left at the end.
        if (inBlank)
            key += u' ';
        inBlank = false;
        key.append(c);
    }
    std::string utf8;
    return key.toUTF8String(utf8);
}

std::string trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// Reads `count` numbers of at most `limit` into `out`.
bool readNumbers(std::istringstream& in, std::uint8_t* out, int count, int limit)
{
    // Fails on a missing, negative or too large number. `out` may be partly written by then, so
    // the caller has to drop the row.
    for (int i = 0; i < count; ++i) {
        int number = -1;
        if (!(in >> number) || number < 0 || number > limit)
            return false;
        out[i] = static_cast<std::uint8_t>(number);
    }
    // Anything left after the last number spoils the field: "C 1 2 3 4" is refused, and so is a
    // fraction, as "2.5" leaves ".5" behind.
    std::string extra;
    return !(in >> extra);
}

// The colours that one line of a table file gives a designation.
struct Row
{
    std::string designation;
    bool prefixed = false;
    Pantone::Color first{};
    Pantone::Color2 second{};
};

// Parses one line into `row`, which the caller must pass freshly initialised, since bits are only
// added to it. After a false result the row may be half filled and must not be used.
bool readRow(const std::string& line, Row& row)
{
    std::istringstream fields(line);
    std::string field;
    if (!std::getline(fields, field, '|'))
        return false;
    row.designation = toKey(UnicodeString::fromUTF8(trimmed(field)));
    // rfind with position 0 tests only the start of the text. toKey has already reduced the
    // spacing, so "p   1-1" is recognised too and is stored as "1-1" with `prefixed` set.
    row.prefixed = row.designation.rfind("P ", 0) == 0;
    if (row.prefixed)
        row.designation.erase(0, 2);
    if (row.designation.empty())
        return false;

    struct Target
    {
        const char* name;
        std::uint8_t* bytes;
        int count;
        bool toFirst;
        unsigned bit;
    };
    // Each target points straight into `row`, so readNumbers fills the right slot without a copy.
    // The order of the rgb slots must agree with rgbBits in addRow and secondSlots in pantone2rgb.
    const Target targets[] = {
        {"C", row.second.rgb[0], 3, false, Pantone::coatedRGB},
        {"U", row.second.rgb[1], 3, false, Pantone::uncoatedRGB},
        {"CP", row.second.rgb[2], 3, false, Pantone::coatedPlusRGB},
        {"UP", row.second.rgb[3], 3, false, Pantone::uncoatedPlusRGB},
        {"XGC", row.second.rgb[4], 3, false, Pantone::extendedGamutRGB},
        {"CMYK", row.second.cmyk, 4, false, Pantone::cmykGiven},
        {"M", row.first.matte, 3, true, Pantone::hasMatte},
        {"PC", row.first.processCoated, 4, true, Pantone::hasPC},
        {"EC", row.first.processEuro, 4, true, Pantone::hasEC},
    };
    // A single bad field rejects the whole line, including an empty one between two bars. Variant
    // names must be in upper case here, unlike the designation. If a variant is repeated, its last
    // numbers stay.
    while (std::getline(fields, field, '|')) {
        std::istringstream in(field);
        std::string variant;
        if (!(in >> variant))
            return false;
        const Target* target = nullptr;
        for (const Target& candidate : targets)
            if (variant == candidate.name)
                target = &candidate;
        // The count also selects the range: three numbers are RGB bytes up to 255, four are
        // percentages up to 100.
        if (!target || !readNumbers(in, target->bytes, target->count, target->count == 3 ? 255 : 100))
            return false;
        if (target->toFirst)
            row.first.present |= static_cast<std::uint8_t>(target->bit);
        else
            row.second.flags |= static_cast<std::uint16_t>(target->bit);
    }
    return true;
}

// Adds what a row gives to the designation's entry, keeping what the row does not give.
void addRow(Row& row, PantoneIndex& index, FileRows& rows)
{
    // Creates an entry with two null pointers when the designation is new.
    PantoneColorsEx& known = index[row.designation];
    const char* stored = rows.designations.emplace_back(row.designation).c_str();
    // Known rows are never altered in place, as they may be the constant built-in ones. A merged
    // copy is appended and the entry is pointed at it; the older row stays where it is.
    if (row.first.present) {
        Pantone::Color merged = known.first ? *known.first : Pantone::Color{};
        const Pantone::Color& given = row.first;
        if (given.present & Pantone::hasMatte)
            std::copy_n(given.matte, 3, merged.matte);
        if (given.present & Pantone::hasPC)
            std::copy_n(given.processCoated, 4, merged.processCoated);
        if (given.present & Pantone::hasEC)
            std::copy_n(given.processEuro, 4, merged.processEuro);
        merged.present |= given.present;
        merged.designation = stored;
        known.first = &rows.colors.emplace_back(merged);
    }
    // A prefixed line gets a second-table entry even without colours for it, because only that
    // entry can carry the series mark.
    if (row.second.flags || row.prefixed) {
        Pantone::Color2 merged = known.second ? *known.second : Pantone::Color2{};
        const Pantone::Color2& given = row.second;
        static constexpr std::uint16_t rgbBits[] = {Pantone::coatedRGB, Pantone::uncoatedRGB, Pantone::coatedPlusRGB,
                                                    Pantone::uncoatedPlusRGB, Pantone::extendedGamutRGB};
        for (int slot = 0; slot < 5; ++slot)
            if (given.flags & rgbBits[slot])
                std::copy_n(given.rgb[slot], 3, merged.rgb[slot]);
        if (given.flags & Pantone::cmykGiven)
            std::copy_n(given.cmyk, 4, merged.cmyk);
        // The series mark follows the latest line instead of accumulating: an unprefixed line that
        // gives second-table colours clears a mark set earlier. The other bits add up.
        merged.flags = static_cast<std::uint16_t>((merged.flags & ~Pantone::prefixedSeries) | given.flags |
                                                  (row.prefixed ? Pantone::prefixedSeries : 0));
        known.second = &rows.colors2.emplace_back(merged);
    }
}

// Returns the number of lines added. A row reaches the index only after its whole line has parsed,
// so a rejected line changes nothing.
int readRows(std::istream& in, PantoneIndex& index, FileRows& rows)
{
    int taken = 0;
    std::string line;
    while (std::getline(in, line)) {
        const std::string text = trimmed(line);
        if (text.empty() || text[0] == '#')
            continue;
        Row row;
        if (readRow(text, row)) {
            addRow(row, index, rows);
            ++taken;
        }
    }
    return taken;
}

// The table file beside this library.
std::string tableFileBesideLibrary()
{
    // Asks the dynamic loader which module contains this very function, which gives the library's
    // path and not that of the program using it. An empty result means the path is unknown.
    Dl_info info{};
    if (dladdr(reinterpret_cast<const void*>(&tableFileBesideLibrary), &info) == 0 || !info.dli_fname)
        return {};
    std::string path = info.dli_fname;
    const auto slash = path.rfind('/');
    // "/opt/lib/engine.so" gives "/opt/lib/pantone.txt". A path without a slash gives the bare
    // file name, which is then looked up in the working directory.
    return (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + "pantone.txt";
}

void ensureIndex()
{
    // The acquire load pairs with the release store at the end, so a thread that sees true also
    // sees the finished map.
    if (s_inited.load(std::memory_order_acquire))
        return;
    ZuScopedLock lock(&s_lockPantone);
    // Another thread may have built the index while this one waited for the lock; a second build
    // would leak the first.
    if (s_inited.load(std::memory_order_relaxed))
        return;
    auto* index = new PantoneIndex;
    // Built-in rows go in before the file is read, so that file lines merge over them.
    for (std::size_t i = 0; i < Pantone::s_pantoneColorCount; ++i)
        (*index)[Pantone::s_pantoneColors[i].designation].first = &Pantone::s_pantoneColors[i];
    for (std::size_t i = 0; i < Pantone::s_pantone2Count; ++i)
        (*index)[Pantone::s_pantone2Map[i].designation].second = Pantone::s_pantone2Map[i].entry;
    s_fileRows = new FileRows;
    if (const std::string path = tableFileBesideLibrary(); !path.empty()) {
        std::ifstream file(path);
        if (file)
            readRows(file, *index, *s_fileRows);
    }
    s_pantoneMap = index;
    s_inited.store(true, std::memory_order_release);
}

// Null when the designation is unknown. Map nodes do not move on insertion, so the pointer holds
// until cleanupPantone.
const PantoneColorsEx* findPantone(const UnicodeString& designation)
{
    ensureIndex();
    const auto found = s_pantoneMap->find(toKey(designation));
    return found == s_pantoneMap->end() ? nullptr : &found->second;
}

UnicodeString normalized(const UnicodeString& text)
{
    UnicodeString result = text;
    result.toUpper(icu::Locale::getRoot());
    return result.trim();
}

// Removes the suffix of `suffixes` that ends the designation; its index, or -1 when none does.
template <std::size_t N> int removeSuffix(UnicodeString& designation, const char16_t* const (&suffixes)[N])
{
    // The suffixes start with a space, so " C" cannot match the end of "185 CP" and their order
    // does not matter.
    for (std::size_t i = 0; i < N; ++i) {
        if (designation.endsWith(UnicodeString(suffixes[i]))) {
            designation.truncate(designation.length() - UnicodeString(suffixes[i]).length());
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Expects normalized text, as only an upper-case "P " is recognised.
bool removePrefix(UnicodeString& designation)
{
    if (!designation.startsWith(u"P "))
        return false;
    designation.remove(0, 2);
    return true;
}

} // namespace

int Pantone::readTable(std::istream& in)
{
    // Called before the lock is taken here, because ensureIndex takes the same lock itself.
    ensureIndex();
    ZuScopedLock lock(&s_lockPantone);
    return readRows(in, *s_pantoneMap, *s_fileRows);
}

UnicodeString getPantoneName(const UnicodeString& name)
{
    const UnicodeString text = normalized(name);
    if (!text.startsWith(u"PANTONE"))
        return UnicodeString();
    // Skips the seven letters of "PANTONE". No blank is required after them, and the bare word
    // gives an empty result, like a name of another kind.
    UnicodeString rest(text, 7);
    return rest.trim();
}

bool pantone2rgb(const UnicodeString& designation, ZuColor& color)
{
    static const char16_t* const suffixes[] = {u" C", u" U", u" M", u" CP", u" UP", u" XGC"};
    // Per suffix: its bit in the second table (0: none there) and its slot there.
    static constexpr std::uint16_t bits[] = {
        Pantone::coatedRGB,     Pantone::uncoatedRGB,     0,
        Pantone::coatedPlusRGB, Pantone::uncoatedPlusRGB, Pantone::extendedGamutRGB};
    static constexpr int secondSlots[] = {0, 1, -1, 2, 3, 4};

    // `color` is written only on success. "P 1-1 C" becomes variant 0, prefixed, key "1-1", and
    // yields 248, 247, 242.
    UnicodeString rest = normalized(designation);
    const int variant = removeSuffix(rest, suffixes);
    if (variant < 0)
        return false;
    const bool prefixed = removePrefix(rest);
    const PantoneColorsEx* entry = findPantone(rest);
    if (!entry)
        return false;

    const std::uint8_t* rgb = nullptr;
    // The second table is preferred: "100 C" gives 245, 235, 103 from there, while "100 M", which
    // has no bit in it, falls through to 243, 236, 123 in the first.
    if (entry->second && bits[variant] && (entry->second->flags & bits[variant])) {
        // A mismatch of prefix and series ends the search without trying the first table.
        if (((entry->second->flags & Pantone::prefixedSeries) != 0) != prefixed)
            return false;
        rgb = entry->second->rgb[secondSlots[variant]];
    } else {
        // First-table rows carry no series mark, so they answer unprefixed designations only.
        if (prefixed || !entry->first)
            return false;
        const Pantone::Color& row = *entry->first;
        switch (variant) {
        case 0:
            rgb = (row.present & Pantone::hasCoated) ? row.coated : nullptr;
            break;
        case 1:
            rgb = (row.present & Pantone::hasUncoated) ? row.uncoated : nullptr;
            break;
        case 2:
            rgb = (row.present & Pantone::hasMatte) ? row.matte : nullptr;
            break;
        default:
            break;
        }
        if (!rgb)
            return false;
    }
    color = ZuColor::fromRGB(rgb[0], rgb[1], rgb[2]);
    return true;
}

bool pantone2cmyk(const UnicodeString& designation, ZuColor& color)
{
    static const char16_t* const suffixes[] = {u" PC", u" EC"};
    UnicodeString rest = normalized(designation);
    const int set = removeSuffix(rest, suffixes);
    if (set < 0)
        return false;
    const bool prefixed = removePrefix(rest);
    const PantoneColorsEx* entry = findPantone(rest);
    if (!entry)
        return false;

    const std::uint8_t* cmyk = nullptr;
    // One CMYK set serves both suffixes here; only the first table distinguishes " PC" from " EC".
    if (entry->second && (entry->second->flags & Pantone::cmykGiven)) {
        if (((entry->second->flags & Pantone::prefixedSeries) != 0) != prefixed)
            return false;
        cmyk = entry->second->cmyk;
    } else {
        if (prefixed || !entry->first)
            return false;
        const Pantone::Color& row = *entry->first;
        if (set == 0 && (row.present & Pantone::hasPC))
            cmyk = row.processCoated;
        else if (set == 1 && (row.present & Pantone::hasEC))
            cmyk = row.processEuro;
        else
            return false;
    }
    // Turns percentages into fractions: "100 PC" has 0, 0, 58, 0 and sets yellow to 0.58.
    color.setCMYK(cmyk[0] / 100.0, cmyk[1] / 100.0, cmyk[2] / 100.0, cmyk[3] / 100.0);
    return true;
}

// No lookup may be running, since entries and rows are freed under it. Lines added through
// readTable are lost; the next build brings back only the built-in rows and those of pantone.txt.
// Calling it before the index was ever built is harmless, as both pointers are null then.
void cleanupPantone()
{
    ZuScopedLock lock(&s_lockPantone);
    delete s_pantoneMap;
    delete s_fileRows;
    s_pantoneMap = nullptr;
    s_fileRows = nullptr;
    s_inited.store(false, std::memory_order_release);
}

} // namespace GyrEngine
