// The fonts of one MathML variant.
#include "mathml/ZuMathMLFontSetting.h"

#include <algorithm>
#include <tuple>

namespace ZuMathMLNS {

namespace {

// Reals ordered with "not set" first, so that every key has its place.
auto orderOf(float value)
{
    // NaN compares false with everything, which would break the ordering the map relies on, so it
    // is replaced by 0 behind a false flag. Unset gives (false, 0) and sorts before -1, which
    // gives (true, -1), and stays distinct from a real 0.
    return std::make_pair(!std::isnan(value), std::isnan(value) ? 0.0f : value);
}

} // namespace

bool operator<(const ZuMathMLFontSetting::FontEntryKey& a, const ZuMathMLFontSetting::FontEntryKey& b)
{
    // The family decides first and the other fields only break ties. The map takes two keys as the
    // same entry when neither is less, so a field left out here would merge entries that differ in
    // it.
    if (const auto order = a.family.compare(b.family))
        return order < 0;
    return std::make_tuple(a.mathvariant, orderOf(a.centerShift), orderOf(a.scale), a.largeop, a.fitGlyphHeight) <
           std::make_tuple(b.mathvariant, orderOf(b.centerShift), orderOf(b.scale), b.largeop, b.fitGlyphHeight);
}

ZuMathMLFontSetting::ZuMathMLFontSetting(const ZuMathMLFontSetting& other)
{
    *this = other;
}

ZuMathMLFontSetting& ZuMathMLFontSetting::operator=(const ZuMathMLFontSetting& other)
{
    if (this == &other)
        return *this;
    m_family = other.m_family;
    m_centerShift = other.m_centerShift;
    // The map is copied, so later additions to one setting do not reach the other. A null pointer
    // stays null and still says that no entry was ever added.
    m_entries = other.m_entries ? std::make_unique<FontEntries>(*other.m_entries) : nullptr;
    return *this;
}

void ZuMathMLFontSetting::clear()
{
    m_family.remove();
    m_centerShift = unset;
    m_entries.reset();
}

ZuMathMLFontSetting::FontEntry& ZuMathMLFontSetting::entry(const FontEntryKey& key)
{
    if (!m_entries)
        m_entries = std::make_unique<FontEntries>();
    // An unknown key gets an empty entry here. References into a std::map stay valid when other
    // keys are added.
    return (*m_entries)[key];
}

void ZuMathMLFontSetting::setScriptFont(const ZuScript& script, const FontEntryKey& key)
{
    std::vector<ZuScript>& scripts = entry(key).scripts;
    // The search finds the first script not less than the new one. Inserting there keeps the list
    // ascending, and an equal script at that place means there is nothing to add.
    auto place = std::lower_bound(scripts.begin(), scripts.end(), script);
    if (place == scripts.end() || !(*place == script))
        scripts.insert(place, script);
}

void ZuMathMLFontSetting::setUnicodeRange(const ZuUnicodeRange& range, const FontEntryKey& key)
{
    // The new ranges are added to those the entry already holds, not put in their place. A range
    // without characters still creates the entry.
    ZuUnicodeRange& held = entry(key).range;
    for (const auto& [first, last] : range.getRanges())
        held.add(first, last);
}

} // namespace ZuMathMLNS
