// FPName::checkPropertyValue: whether a value fits a property's definition.
#include "common/ZuNamedValueMap.h"
#include "common/ZuNames.h"
#include "common/ZuTokenizer.h"
#include "common/ZuValue.h"
#include "css/CSSParser.h"
#include "properties/FPName.h"
#include "properties/WideKeyword.h"

#include <unicode/uchar.h>
#include <vector>

namespace GyrEngine {

using namespace FPNameHelper;
using ZuCommonNS::ZuColor;
using ZuCommonNS::ZuLength;
using ZuCommonNS::ZuNamedValueMap;
using ZuCommonNS::ZuTokenizer;
using ZuCommonNS::ZuUnitType;
namespace name = ZuCommonNS::name;

namespace {

// What a number's unit makes of it.
enum class UnitClass
{
    plainNumber,
    percent,
    relativeLength,
    absoluteLength,
    angle,
    time,
    frequency,
    resolution,
    other
};

UnitClass classify(ZuUnitType unit)
{
    switch (unit) {
    case ZuUnitType::number:
        return UnitClass::plainNumber;
    case ZuUnitType::percent:
        return UnitClass::percent;
    case ZuUnitType::em:
    case ZuUnitType::ex:
    case ZuUnitType::rem:
    case ZuUnitType::vw:
    case ZuUnitType::vh:
    case ZuUnitType::vmin:
    case ZuUnitType::vmax:
    case ZuUnitType::pgvw:
    case ZuUnitType::pgvh:
    case ZuUnitType::pgvmin:
    case ZuUnitType::pgvmax:
    case ZuUnitType::ch:
    case ZuUnitType::fw:
    case ZuUnitType::lh:
    case ZuUnitType::rlh:
    case ZuUnitType::rel:
    case ZuUnitType::ilem:
    case ZuUnitType::cap:
    case ZuUnitType::ic:
        return UnitClass::relativeLength;
    case ZuUnitType::px:
    case ZuUnitType::cm:
    case ZuUnitType::mm:
    case ZuUnitType::in:
    case ZuUnitType::pt:
    case ZuUnitType::pc:
    case ZuUnitType::dd:
    case ZuUnitType::q:
    case ZuUnitType::cc:
    case ZuUnitType::gr:
        return UnitClass::absoluteLength;
    case ZuUnitType::deg:
    case ZuUnitType::rad:
    case ZuUnitType::grad:
    case ZuUnitType::turn:
        return UnitClass::angle;
    case ZuUnitType::s:
    case ZuUnitType::ms:
        return UnitClass::time;
    case ZuUnitType::hz:
    case ZuUnitType::khz:
        return UnitClass::frequency;
    case ZuUnitType::dpi:
    case ZuUnitType::dpcm:
    case ZuUnitType::dppx:
        return UnitClass::resolution;
    default:
        return UnitClass::other;
    }
}

// An XML name without a colon: a letter or "_" first, then letters, digits, ".", "-", "_" and combining marks.
bool isNCName(const UnicodeString& text)
{
    if (text.isEmpty())
        return false;
    for (std::int32_t i = 0; i < text.length();) {
        const UChar32 c = text.char32At(i);
        const bool start = c == u'_' || u_hasBinaryProperty(c, UCHAR_XID_START);
        const bool part = start || c == u'-' || c == u'.' || c == 0xB7 || u_hasBinaryProperty(c, UCHAR_XID_CONTINUE);
        if (i == 0 ? !start : !part)
            return false;
        i += U16_LENGTH(c);
    }
    return true;
}

bool isUnitlessZero(const ZuValue& value)
{
    return value.isPlainNumber() && value.getRealValue() == 0.0;
}

ZuValue zeroPoints()
{
    return ZuValue(ZuLength(0.0F));
}

// The counts that must be positive are clamped to 1 rather than rejected.
bool isClampedToOne(ZuName property)
{
    switch (property) {
    case name::initial_page_number:
    case name::column_count:
    case name::column_number:
    case name::grouping_size:
    case name::hyphenation_ladder_count:
    case name::hyphenation_push_character_count:
    case name::hyphenation_remain_character_count:
    case name::hyphenation_minimum_word_length:
    case name::number_columns_repeated:
    case name::number_columns_spanned:
    case name::number_rows_spanned:
    case name::orphans:
    case name::widows:
        return true;
    default:
        return false;
    }
}

// No property value nests deeper than this; a deeper one is refused rather than followed.
constexpr int s_maximumDepth = 32;

// One check of one value against one definition. Rewrites go into the value it is given; `rewrote` tells a list
// whether an item changed.
class ValueCheck
{
public:
    ValueCheck(const FPName& property, ZuName* failedComponent, int mode, int depth = 0)
        : m_property(property), m_def(property.getDef()), m_failedComponent(failedComponent), m_mode(mode),
          m_depth(depth)
    {
    }

    bool check(ZuValue& value);
    bool rewrote() const { return m_rewrote; }

private:
    bool cssSyntax() const { return (m_mode & FPName::CHECK_CSS_SYNTAX) != 0; }
    bool listItem() const { return (m_mode & FPName::CHECK_LIST_ITEM) != 0; }
    // Sign constraints hold for CSS syntax only, and not for the items of a list.
    bool breaksSign(double number) const
    {
        if (!cssSyntax() || listItem())
            return false;
        return (m_def.has(FPF_POSITIVE) && !(number > 0)) || (m_def.has(FPF_NON_NEGATIVE) && number < 0);
    }
    bool takesIntegerOrNumber() const { return m_def.has(FPF_INTEGER | FPF_NUMBER); }
    bool takesLists() const { return m_def.has(FPF_LIST_MASK); }
    bool hasPlainCSSName() const { return FPNameHelper::hasPlainCSSName(m_def.type); }

    void replace(ZuValue& value, ZuValue by)
    {
        value = std::move(by);
        m_rewrote = true;
    }

    bool checkInteger(ZuValue& value);
    bool checkReal(ZuValue& value);
    bool checkKeyword(ZuValue& value);
    bool checkString(ZuValue& value);
    bool checkRawText(ZuValue& value, const UnicodeString& text);
    bool checkGeneralString(ZuValue& value, bool rawText);
    bool checkKeywordTokens(const UnicodeString& text) const;
    bool checkCommaList(const UnicodeString& text) const;
    bool checkList(ZuValue& value);
    bool checkCompound(ZuValue& value);
    bool checkComponent(ZuName component, ZuValue& item, ZuValue& whole, bool& restart);
    void toUri(ZuValue& value, const UnicodeString& text) { replace(value, ZuValue(text, ZuUnitType::uri)); }

    const FPName& m_property;
    const FPDef& m_def;
    ZuName* m_failedComponent;
    int m_mode;
    // How deep the check has gone into lists and compounds: values share their bodies, so a value can hold itself.
    int m_depth;
    bool m_rewrote = false;
};

bool ValueCheck::check(ZuValue& value)
{
    if (m_depth > s_maximumDepth)
        return false;
    switch (value.getKind()) {
    case ZuValue::Kind::null: {
        const ZuName local = m_property.getLocalName();
        return local == name::language || local == name::script;
    }
    case ZuValue::Kind::integer:
        return checkInteger(value);
    case ZuValue::Kind::real:
        return checkReal(value);
    case ZuValue::Kind::name:
        return checkKeyword(value);
    case ZuValue::Kind::string:
        return checkString(value);
    case ZuValue::Kind::list:
        return checkList(value);
    case ZuValue::Kind::compound:
        return checkCompound(value);
    default:
        return false;
    }
}

bool ValueCheck::checkInteger(ZuValue& value)
{
    if (value.getUnit() == ZuUnitType::color)
        return m_def.has(FPF_COLOR) && !value.getColorValue().isInvalid();
    if (value.getUnit() == ZuUnitType::delimiter)
        return false;
    // The value parser keeps whole numbers integral whatever their unit ("12pt", "50%"): those are judged by their
    // unit as any other number.
    if (value.getUnit() != ZuUnitType::number)
        return checkReal(value);
    const std::int32_t number = value.getIntegerValue();
    if (m_def.has(FPF_INTEGER)) {
        if (breaksSign(number))
            return false;
        if (m_def.type == FP_XML && m_def.name == name::id)
            return true;
        if (isClampedToOne(m_def.name) && number <= 0)
            replace(value, ZuValue(std::int32_t(1)));
        else if (m_def.name == name::maximum_repeats && number < 0)
            replace(value, ZuValue(std::int32_t(0)));
        return true;
    }
    if (m_def.has(FPF_NUMBER))
        return !breaksSign(number);
    if (m_def.has(FPF_COLOR)) {
        if (number < 0 || number > 0xFFFFFF)
            return false;
        replace(value, ZuValue(ZuColor(static_cast<std::uint32_t>(number))));
        return true;
    }
    if (m_def.takesLengths()) {
        if (breaksSign(number) || number != 0)
            return false;
        replace(value, zeroPoints());
        return true;
    }
    return false;
}

bool ValueCheck::checkReal(ZuValue& value)
{
    const double number = value.getRealValue();
    switch (classify(value.getUnit())) {
    case UnitClass::plainNumber:
        if (m_def.has(FPF_NUMBER) || (!cssSyntax() && m_def.has(FPF_INTEGER)))
            return !breaksSign(number);
        if (m_def.takesLengths() && !breaksSign(number) && number == 0.0) {
            replace(value, zeroPoints());
            return true;
        }
        return false;
    case UnitClass::percent:
        return !breaksSign(number) && m_def.has(FPF_PERCENTAGE);
    case UnitClass::relativeLength:
        // Relative units are resolved by the evaluator; only a value still to be evaluated may carry one.
        return !breaksSign(number) && cssSyntax() && !listItem() && m_def.takesLengths();
    case UnitClass::absoluteLength:
        return !breaksSign(number) && m_def.takesLengths();
    case UnitClass::angle:
        return m_def.has(FPF_ANGLE);
    case UnitClass::time:
        return m_def.has(FPF_TIME);
    case UnitClass::frequency:
        return m_def.has(FPF_FREQUENCY);
    case UnitClass::resolution:
        return m_def.has(FPF_RESOLUTION);
    default:
        return false;
    }
}

bool ValueCheck::checkKeyword(ZuValue& value)
{
    const ZuName keyword = value.getNameValue();
    if (cssSyntax()) {
        if (m_def.has(FPF_NAME) || isWideKeyword(keyword))
            return true;
        // One identifier is a family of its own (a generic one like serif, or a name).
        if (m_def.name == name::font_family)
            return true;
        if (!hasPlainCSSName() && m_def.takesText())
            return true;
        return m_property.takesEnumToken(keyword);
    }
    if (m_property.takesEnumToken(keyword))
        return true;
    if (!m_def.takesText())
        return false;
    if (!m_def.has(FPF_URI) || keyword == name::none)
        return true;
    toUri(value, keyword.toString());
    return true;
}

bool ValueCheck::checkString(ZuValue& value)
{
    const ZuUnitType unit = value.getUnit();
    if (unit == ZuUnitType::rawString)
        return checkRawText(value, value.getStringValue());
    return checkGeneralString(value, false);
}

bool ValueCheck::checkRawText(ZuValue& value, const UnicodeString& text)
{
    if (m_def.has(FPF_MULTIPLE))
        return m_def.takesText() || checkKeywordTokens(text);
    if (m_def.has(FPF_COMMA_LIST))
        return checkCommaList(text);
    if (cssSyntax() && m_def.name == name::position && !FPName::parseRunningPosition(text).isEmpty())
        return true;
    if (takesLists())
        return true;
    return checkGeneralString(value, true);
}

// Every name among the tokens must be a keyword of the property; numbers, strings and function calls pass.
bool ValueCheck::checkKeywordTokens(const UnicodeString& text) const
{
    ZuTokenizer tokenizer(text, ZuTokenizer::xsl);
    for (;;) {
        const ZuValue token = tokenizer.nextTokenValueFunc(false);
        const int code = tokenizer.getLastToken();
        if (code == ZuTokenizer::tokenEnd)
            return true;
        if (code == ZuTokenizer::tokenName && !m_property.takesEnumToken(token.getNameValue()))
            return false;
    }
}

// Items up to each comma; an empty item ends the list, which passes only at the end of the text ("a,,b" fails, a
// trailing comma passes). Font families are examined one by one unless the family-name syntax is loose.
bool ValueCheck::checkCommaList(const UnicodeString& text) const
{
    const bool examineFamilies = m_def.name == name::font_family && (m_mode & FPName::CHECK_LOOSE_FAMILY) == 0;
    ZuTokenizer items(text, ZuTokenizer::xsl);
    for (;;) {
        UnicodeString item = items.nextSeparatedValue(u',', true);
        if (item.isEmpty())
            return !items.hasMoreTokens();
        if (!examineFamilies)
            continue;
        // A family is one quoted string, or unquoted words that are identifiers (CSS) or names (XSL-FO).
        ZuTokenizer words(item, cssSyntax() ? ZuTokenizer::css : ZuTokenizer::xsl);
        const int first = words.nextToken();
        if (first == ZuTokenizer::tokenString) {
            if (words.nextToken() != ZuTokenizer::tokenEnd)
                return false;
            continue;
        }
        ZuTokenizer spaced(item, ZuTokenizer::xsl);
        for (UnicodeString word = spaced.nextSeparatedValue(u' ', true); !word.isEmpty();
             word = spaced.nextSeparatedValue(u' ', true)) {
            if (cssSyntax() ? !CSSParser::checkIdent(word) : !isNCName(word))
                return false;
        }
    }
}

bool ValueCheck::checkGeneralString(ZuValue& value, bool rawText)
{
    if (!m_def.takesText())
        return false;
    if (m_def.has(FPF_URI)) {
        if (value.getUnit() == ZuUnitType::uri)
            return true;
        if (rawText && !(cssSyntax() && listItem())) {
            toUri(value, value.getStringValue());
            return true;
        }
    }
    if (!cssSyntax())
        return true;
    if (m_def.has(FPF_CHARACTER | FPF_STRING) && value.getUnit() == ZuUnitType::quotedString)
        return true;
    if (!hasPlainCSSName())
        return true;
    return takesLists();
}

bool ValueCheck::checkList(ZuValue& value)
{
    const int count = value.getArrayCount();
    if (count == 0)
        return true;
    ZuValue checked = ZuValue::makeList();
    bool changed = false;
    for (int i = 0; i < count; ++i) {
        ZuValue item = value.getNthItem(i);
        ValueCheck itemCheck(m_property, m_failedComponent, m_mode | FPName::CHECK_LIST_ITEM, m_depth + 1);
        if (!itemCheck.check(item))
            return false;
        changed = changed || itemCheck.rewrote();
        checked.addItem(item);
    }
    if (changed)
        replace(value, std::move(checked));
    return true;
}

bool ValueCheck::checkCompound(ZuValue& value)
{
    if (value.isColor())
        return m_def.has(FPF_COLOR) && !value.getColorValue().isInvalid();
    // The components are walked in a copy of the entries, so that rewriting one does not disturb the walk.
    const ZuNamedValueMap* map = value.getNamedValueMap();
    if (!map)
        return false;
    const std::vector<ZuNamedValueMap::Entry> components(map->begin(), map->end());
    bool rewroteAny = m_rewrote;
    for (const auto& [component, original] : components) {
        ZuValue item = original;
        bool restart = false;
        m_rewrote = false;
        const bool passes = checkComponent(component, item, value, restart);
        rewroteAny = rewroteAny || m_rewrote;
        if (!passes) {
            m_rewrote = rewroteAny;
            if (m_failedComponent)
                *m_failedComponent = component;
            return false;
        }
        if (restart) {
            ++m_depth;
            return check(value);
        }
        if (m_rewrote)
            value.setNamedItem(component, item);
    }
    m_rewrote = rewroteAny;
    return true;
}

bool ValueCheck::checkComponent(ZuName component, ZuValue& item, ZuValue& whole, bool& restart)
{
    const bool lengthLike = item.isAbsoluteLength() || item.isPercent() || (item.isList() && item.getArrayCount() > 0);
    const auto zeroBecomesPoints = [&]() {
        replace(item, zeroPoints());
        return true;
    };
    switch (component) {
    case name::minimum:
    case name::optimum:
    case name::maximum:
        if (takesIntegerOrNumber() && item.isPlainNumber())
            return true;
        if (!m_def.has(FPF_LENGTH_RANGE | FPF_SPACE))
            return false;
        if (lengthLike || item.getNameValue() == name::auto_)
            return true;
        return isUnitlessZero(item) && zeroBecomesPoints();
    case 0:
        if (takesIntegerOrNumber() && item.isPlainNumber())
            return true;
        if (m_def.takesLengths() && (lengthLike || item.getNameValue() == name::auto_))
            return true;
        if (m_def.has(FPF_KEEP) && (item.isPlainNumber() || item.getNameValue() == name::always))
            return true;
        if (item.isName())
            return true;
        return m_def.takesLengths() && isUnitlessZero(item) && zeroBecomesPoints();
    case name::length:
        if (!m_def.has(FPF_LENGTH_CONDITIONAL))
            return false;
        return lengthLike || (isUnitlessZero(item) && zeroBecomesPoints());
    case name::conditionality: {
        if (!m_def.has(FPF_LENGTH_CONDITIONAL | FPF_SPACE))
            return false;
        const ZuName keyword = item.getNameValue();
        return keyword == name::discard || keyword == name::retain || keyword == name::auto_ || keyword == name::keep;
    }
    case name::precedence: {
        if (!m_def.has(FPF_SPACE))
            return false;
        const ZuName keyword = item.getNameValue();
        return item.isPlainNumber() || keyword == name::force || keyword == name::near_force;
    }
    case name::block_progression_direction:
    case name::inline_progression_direction:
        return m_def.has(FPF_LENGTH_BP_IP_DIRECTION) && item.isAbsoluteLength();
    case name::within_line:
    case name::within_column:
    case name::within_page: {
        if (!m_def.has(FPF_KEEP))
            return false;
        if (item.isCompound() && item.getNamedValueMap() && !item.getNamedValueMap()->empty()) {
            // A keep given as a whole compound in one component stands for the whole value.
            whole = item;
            m_rewrote = true;
            restart = true;
            return true;
        }
        const ZuName keyword = item.getNameValue();
        return item.isPlainNumber() || keyword == name::always || keyword == name::auto_;
    }
    case name::rect:
    case name::inset:
        return item.isCompound() && item.getNamedValueMap() && !item.getNamedValueMap()->empty();
    default:
        return false;
    }
}

} // namespace

bool FPName::checkPropertyValue(ZuValue& value, ZuName* failedComponent, int mode) const
{
    return ValueCheck(*this, failedComponent, mode).check(value);
}

// running(name): the CSS position of a running element.
ZuName FPName::parseRunningPosition(const UnicodeString& text)
{
    ZuTokenizer tokenizer(text, ZuTokenizer::css);
    const ZuValue function = tokenizer.nextTokenValue(false);
    if (tokenizer.getLastToken() != ZuTokenizer::tokenName || function.getNameValue() != name::running)
        return {};
    if (tokenizer.nextToken() != u'(')
        return {};
    const ZuValue argument = tokenizer.nextTokenValue(false);
    if (tokenizer.getLastToken() != ZuTokenizer::tokenName || argument.getNameValue().isEmpty())
        return {};
    if (tokenizer.nextToken() != u')' || tokenizer.nextToken() != ZuTokenizer::tokenEnd)
        return {};
    return argument.getNameValue();
}

} // namespace GyrEngine
