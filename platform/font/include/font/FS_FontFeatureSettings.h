// The OpenType features a run asks for: an ordered map from a feature tag to its value (0 off, 1 on, n the n-th
// alternate). It is filled from font-feature-settings and from font-kerning, and handed to shaping as it stands.
#pragma once

#include "font/FontTypes.h"

#include <map>

namespace ZuCommonNS {
class ZuValue;
}

namespace ZuFontService_NS {

class FS_FontFeatureSettings
{
public:
    FS_FontFeatureSettings() = default;

    // Reads a font-feature-settings value: `normal`, or a comma-separated list of a four-letter tag (quoted or not)
    // followed by `on`, `off` or a non-negative integer (on when nothing follows). Answers false for anything else
    // and then leaves the set unchanged; `normal` is accepted and adds nothing.
    bool setValue(const ZuCommonNS::ZuValue& value);
    bool setValue(const UnicodeString& text);
    void setValue(FS_Tag tag, int value) { m_features[tag] = value; }

    // The value of a feature, -1 when the set does not name it.
    int getValue(FS_Tag tag) const;
    int getCount() const noexcept { return int(m_features.size()); }
    bool isEmpty() const noexcept { return m_features.empty(); }
    void clear() noexcept { m_features.clear(); }

    // In tag order, so that shaping and caching see the same sequence for equal sets.
    const std::map<FS_Tag, int>& getFeatures() const noexcept { return m_features; }

    friend bool operator==(const FS_FontFeatureSettings&, const FS_FontFeatureSettings&) = default;

private:
    std::map<FS_Tag, int> m_features;
};

} // namespace ZuFontService_NS
