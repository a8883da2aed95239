// The fonts with which one MathML variant (or every variant, for the default setting) is drawn: a family, a
// center shift, and font entries that name a family, with its own adjustments, for scripts or character ranges.
#pragma once

#include "common/ZuScript.h"
#include "common/ZuUnicodeRange.h"
#include "mathml/ZuMathMLName.h"

#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <vector>

namespace ZuMathMLNS {

using ZuCommonNS::ZuScript;
using ZuCommonNS::ZuUnicodeRange;

class ZuMathMLFontSetting
{
public:
    static constexpr float unset = std::numeric_limits<float>::quiet_NaN();

    // What an entry's family is used with; entries are kept in the order of their keys.
    struct FontEntryKey
    {
        UnicodeString family;
        ZuMathMLName mathvariant;
        float centerShift = unset;
        float scale = unset;
        ZuMathMLName largeop;
        ZuMathMLName fitGlyphHeight;

        friend bool operator<(const FontEntryKey& a, const FontEntryKey& b);
    };
    struct FontEntry
    {
        std::vector<ZuScript> scripts; // ascending, each once
        ZuUnicodeRange range;
    };
    using FontEntries = std::map<FontEntryKey, FontEntry>;

    ZuMathMLFontSetting() = default;
    ZuMathMLFontSetting(const ZuMathMLFontSetting& other);
    ZuMathMLFontSetting& operator=(const ZuMathMLFontSetting& other);

    // Empty family, center shift not set, no font entries.
    void clear();
    const UnicodeString& getFamily() const { return m_family; }
    void setFamily(const UnicodeString& family) { m_family = family; }
    float getCenterShift() const { return m_centerShift; }
    void setCenterShift(float shift) { m_centerShift = shift; }
    // Null while no entry was ever added.
    const FontEntries* getFontEntries() const { return m_entries.get(); }
    // Adds the script to the entry of the key, making the entry when needed.
    void setScriptFont(const ZuScript& script, const FontEntryKey& key);
    // Adds the characters to the entry of the key.
    void setUnicodeRange(const ZuUnicodeRange& range, const FontEntryKey& key);

private:
    FontEntry& entry(const FontEntryKey& key);

    UnicodeString m_family;
    float m_centerShift = unset;
    std::unique_ptr<FontEntries> m_entries;
};

} // namespace ZuMathMLNS
