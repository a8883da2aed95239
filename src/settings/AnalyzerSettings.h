// AnalyzerSettings: the switches and limits of the typographic analyzer's checks, and the analysis switch that
// areas consult. The analyzer reads the members directly when it is made; the saved element holds only what
// differs from the defaults.
#pragma once

#include "common/ZuRCObject.h"
#include "common/ZuUnitType.h"
#include "common/ZuValue.h"
#include "settings/OptionGroups.h"

namespace ZuCommonNS {
class ZuXmlParser;
class ZuXmlSerializer;
} // namespace ZuCommonNS

namespace GyrEngine {

using ZuCommonNS::ZuRCObject;
using ZuCommonNS::ZuUnitType;
using ZuCommonNS::ZuValue;

// The default limit of the unbalanced-spread check: 0 points.
ZuValue analyzerUnbalancedSpreadLimit();

class AnalyzerSettings : public ZuRCObject
{
    ZU_DECLARE_TYPE(AnalyzerSettings, ZuRCObject, 0xCC10D8DD)
public:
    static constexpr OptionGroup s_optionGroup = OptionGroup::Analyzer;

    struct Members
    {
        bool analyze = true;
        bool endBlankPages = true;
        std::int32_t endBlankPagesLimit = 2;
        bool hyphen = true;
        std::int32_t hyphenLimit = 3;
        bool lineStartEnd = true;
        std::int32_t lineStartLimit = 8;
        std::int32_t lineStartRepeatLimit = 2;
        std::int32_t lineEndLimit = 8;
        std::int32_t lineEndRepeatLimit = 2;
        bool pageWidow = true;
        float pageWidowLimitEm = 2.5f;
        float pageWidowLimitPercent = 15.0f;
        bool paragraphWidow = true;
        float paragraphWidowLimitEm = 2.5f;
        float paragraphWidowLimitPercent = 15.0f;
        bool unbalancedSpread = true;
        ZuValue unbalancedSpreadLimit = analyzerUnbalancedSpreadLimit();
        // The unit of lengths in reports; nothing reads it but saving.
        ZuUnitType units = ZuUnitType::pt;
    };

    AnalyzerSettings() { init(); }
    AnalyzerSettings(const AnalyzerSettings& other) : ZuRCObject(other), m_members(other.m_members) {}
    AnalyzerSettings& operator=(const AnalyzerSettings&) = delete;
    ~AnalyzerSettings() override = default;

    void init();
    // Reads the `analyzer-settings` element on which the parser stands.
    void load(ZuCommonNS::ZuXmlParser* parser);
    void save(ZuCommonNS::ZuXmlSerializer* serializer) const;
    // The option keys and child elements, with their values in this group as defaults.
    std::vector<OptionDescription> describeOptions() const;

    // A number not above 0 gives 0 points, a plain number is taken in points, an absolute length is kept as it is;
    // anything else (a relative length, a keyword) leaves the limit unchanged.
    void setUnbalancedSpreadLimit(const ZuValue& value);

    Members& members() { return m_members; }
    const Members& members() const { return m_members; }

private:
    Members m_members;
};

const OptionGroupKind& analyzerGroupKind();

} // namespace GyrEngine
