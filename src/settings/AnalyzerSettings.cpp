// AnalyzerSettings: keys, clamps and the spread limit.
#include "settings/AnalyzerSettings.h"

#include "common/ZuNames.h"
#include "common/ZuXmlParser.h"
#include "settings/OutputOptionForms.h"

#include <cmath>

namespace GyrEngine {

// Shared by the member initialiser, the option table and the setter, so the three agree on the
// default.
ZuValue analyzerUnbalancedSpreadLimit()
{
    return ZuValue(0.0, ZuUnitType::pt);
}

namespace {

using M = AnalyzerSettings::Members;
using Keys = OptionKeys<AnalyzerSettings>;
using Output = OutputKeys<AnalyzerSettings>;

// Counts clamp from below.
std::function<std::optional<std::int32_t>(std::int32_t)> atLeast(std::int32_t least)
{
    // The limit is captured by value because the returned function outlives this call. It never
    // returns an empty optional: with a least value of 1, an input of 0 is raised to 1 and 8 stays
    // 8.
    return [least](std::int32_t n) { return std::max(n, least); };
}

// A limit that is not above 0, NaN included, is 0.
Keys::Key positiveReal(std::u16string_view name, float M::*field, float fallback)
{
    // Takes the name, default and save rule from Keys::real and replaces only the reader. Asking
    // for `n > 0` also sends NaN to the zero branch, as comparisons with NaN are false.
    Keys::Key key = Keys::real(name, field, fallback, Save::WhenNotDefault);
    key.read = [field](AnalyzerSettings& g, const OptionValue& v) {
        double n = v.parsed().getRealValue();
        g.members().*field = n > 0 ? static_cast<float>(n) : 0.0f;
    };
    return key;
}

// For switches that are on by default; the save rule passed here concerns the false state only.
Keys::Key falseOnly(std::u16string_view name, bool M::*field)
{
    return Keys::boolean(name, field, true, Save::WhenFalse);
}

// The single list behind init, load, save and describeOptions, so a new option needs one entry
// here besides its member. It is built on the first call and shared by all instances.
const OptionTable<AnalyzerSettings>& table()
{
    // The defaults repeat the initialisers in Members, so change both together. The two line
    // limits have a floor of 1, the other counts 0. The spread limit goes through its setter, so
    // its rules hold for loaded values too.
    static const OptionTable<AnalyzerSettings> s_table({
        falseOnly(u"analyze", &M::analyze),
        falseOnly(u"end-blank-pages", &M::endBlankPages),
        Keys::integer(u"end-blank-pages-limit", &M::endBlankPagesLimit, 2, Save::WhenNotDefault, atLeast(0)),
        falseOnly(u"hyphen", &M::hyphen),
        Keys::integer(u"hyphen-limit", &M::hyphenLimit, 3, Save::WhenNotDefault, atLeast(0)),
        falseOnly(u"line-start-end", &M::lineStartEnd),
        Keys::integer(u"line-start-limit", &M::lineStartLimit, 8, Save::WhenNotDefault, atLeast(1)),
        Keys::integer(u"line-start-repeat-limit", &M::lineStartRepeatLimit, 2, Save::WhenNotDefault, atLeast(0)),
        Keys::integer(u"line-end-limit", &M::lineEndLimit, 8, Save::WhenNotDefault, atLeast(1)),
        Keys::integer(u"line-end-repeat-limit", &M::lineEndRepeatLimit, 2, Save::WhenNotDefault, atLeast(0)),
        falseOnly(u"page-widow", &M::pageWidow),
        positiveReal(u"page-widow-limit-em", &M::pageWidowLimitEm, 2.5f),
        positiveReal(u"page-widow-limit-percent", &M::pageWidowLimitPercent, 15.0f),
        falseOnly(u"paragraph-widow", &M::paragraphWidow),
        positiveReal(u"paragraph-widow-limit-em", &M::paragraphWidowLimitEm, 2.5f),
        positiveReal(u"paragraph-widow-limit-percent", &M::paragraphWidowLimitPercent, 15.0f),
        falseOnly(u"unbalanced-spread", &M::unbalancedSpread),
        Keys::valueSetter(u"unbalanced-spread-limit", &M::unbalancedSpreadLimit,
                          &AnalyzerSettings::setUnbalancedSpreadLimit, analyzerUnbalancedSpreadLimit,
                          Save::WhenNotDefault),
        Output::choice(u"units", &M::units,
                       {{u"cm", unitCode(ZuUnitType::cm)},
                        {u"mm", unitCode(ZuUnitType::mm)},
                        {u"in", unitCode(ZuUnitType::in)},
                        {u"pc", unitCode(ZuUnitType::pc)},
                        {u"q", unitCode(ZuUnitType::q)},
                        {u"dd", unitCode(ZuUnitType::dd)},
                        {u"pt", unitCode(ZuUnitType::pt)}},
                       WordMatch::Lowercase, WordMiss::store(unitCode(ZuUnitType::pt)), ZuUnitType::pt,
                       Save::WhenNotDefault),
    });
    return s_table;
}

} // namespace

void AnalyzerSettings::init()
{
    // Also run by the constructor, so a new object passes through the table's reset after its
    // member initialisers.
    table().reset(*this);
}

void AnalyzerSettings::load(ZuCommonNS::ZuXmlParser* parser)
{
    // The parser's base URI is handed on beside the parser itself.
    table().load(*this, *parser, parser->getBaseUri());
}

void AnalyzerSettings::save(ZuCommonNS::ZuXmlSerializer* serializer) const
{
    // The element name is given here as text, while analyzerGroupKind uses the name constant; the
    // two have to stay in step.
    table().save(*this, *serializer, u"analyzer-settings");
}

std::vector<OptionDescription> AnalyzerSettings::describeOptions() const
{
    return table().describe(*this);
}

void AnalyzerSettings::setUnbalancedSpreadLimit(const ZuValue& value)
{
    double n = value.getRealValue();
    if (std::isnan(n))
        return; // a keyword or a text: nothing to measure by
    // The sign is tested before the kind of value, so a number not above 0 becomes 0 points
    // whatever its unit. After that, a plain 12 becomes 12pt and 5mm is stored as 5mm. A value
    // that fits none of the branches leaves the old limit standing.
    if (n <= 0)
        m_members.unbalancedSpreadLimit = analyzerUnbalancedSpreadLimit();
    else if (value.isPlainNumber())
        m_members.unbalancedSpreadLimit = ZuValue(n, ZuUnitType::pt);
    else if (value.isAbsoluteLength())
        m_members.unbalancedSpreadLimit = value;
}

const OptionGroupKind& analyzerGroupKind()
{
    // A compile-time constant with static storage, so the returned reference stays valid for the
    // whole run and needs no initialisation order.
    static constexpr OptionGroupKind s_kind =
        makeOptionGroupKind<AnalyzerSettings>(ZuCommonNS::name::analyzer_settings);
    return s_kind;
}

} // namespace GyrEngine
