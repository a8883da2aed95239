/*
 * Parses a comma-separated list of OpenType feature settings into a map from tag to number and
 * answers lookups in it. A ZuValue is first turned into text, so its forms meet the same grammar.
 * The list goes into a scratch map that is merged only once every item has parsed, so a bad item
 * leaves the earlier settings untouched.
 */
#include "font/FS_FontFeatureSettings.h"

#include "common/ZuValue.h"

namespace ZuFontService_NS {

namespace {

bool isBlank(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

// One item of the list: a tag, then on, off, a number or nothing.
bool parseItem(UnicodeString item, std::map<FS_Tag, int>& features)
{
    item.trim();
    UnicodeString tag;
    int32_t pos = 0;
    if (!item.isEmpty() && (item[0] == u'"' || item[0] == u'\'')) {
        // The closing quote must match the opening one. In "liga" 0 it is found at 5, so the tag
        // is the 4 characters from 1 and the setting starts at 6.
        int32_t close = item.indexOf(item[0], 1);
        if (close < 0)
            return false;
        tag = item.tempSubString(1, close - 1);
        pos = close + 1;
    } else {
        while (pos < item.length() && !isBlank(item[pos]))
            ++pos;
        tag = item.tempSubString(0, pos);
    }
    if (tag.length() != 4)
        return false;
    for (int32_t i = 0; i < 4; ++i)
        if (tag[i] < 0x20 || tag[i] > 0x7E)
            return false;
    UnicodeString setting = item.tempSubString(pos);
    setting.trim();
    int value = 1;
    if (setting == u"off") {
        value = 0;
    } else if (!setting.isEmpty() && setting != u"on") {
        value = 0;
        for (int32_t i = 0; i < setting.length(); ++i) {
            // Testing the bound before multiplying keeps value at or below 65535 * 10 + 9 =
            // 655359, so int cannot overflow.
            if (setting[i] < u'0' || setting[i] > u'9' || value > 0xFFFF)
                return false;
            value = value * 10 + (setting[i] - u'0');
        }
    }
    features[FS_MakeTag(char(tag[0]), char(tag[1]), char(tag[2]), char(tag[3]))] = value;
    return true;
}

} // namespace

bool FS_FontFeatureSettings::setValue(const UnicodeString& text)
{
    UnicodeString trimmed(text);
    trimmed.trim();
    if (trimmed == u"normal")
        return true;
    if (trimmed.isEmpty())
        return false;
    std::map<FS_Tag, int> parsed;
    int32_t start = 0;
    // With <=, a trailing comma still yields an empty item: for "liga," start reaches 5, the
    // length, and parseItem rejects the empty tag.
    while (start <= trimmed.length()) {
        int32_t comma = trimmed.indexOf(u',', start);
        int32_t end = comma < 0 ? trimmed.length() : comma;
        if (!parseItem(trimmed.tempSubString(start, end - start), parsed))
            return false;
        start = end + 1;
    }
    for (const auto& [tag, value] : parsed)
        m_features[tag] = value;
    return true;
}

bool FS_FontFeatureSettings::setValue(const ZuCommonNS::ZuValue& value)
{
    if (value.isNull())
        return false;
    if (value.isName())
        return setValue(value.getNameValue().toString());
    if (value.isString())
        return setValue(value.getUnit() == ZuCommonNS::ZuUnitType::rawString ? value.getStringValue()
                                                                             : value.toValueText());
    return setValue(value.toValueText());
}

int FS_FontFeatureSettings::getValue(FS_Tag tag) const
{
    auto found = m_features.find(tag);
    // -1 marks a tag without a setting, since 0 already means switched off.
    return found == m_features.end() ? -1 : found->second;
}

} // namespace ZuFontService_NS
