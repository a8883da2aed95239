// Validation of CSS declarations: evaluating each value in CSS mode, checking it against the property's
// definition, the per-property rules and the string and URI forms.
#include "css/CSSValidator.h"

#include "common/ZuNamedValueMap.h"
#include "common/ZuNames.h"
#include "css/CSSEvaluator.h"
#include "css/CSSPropertyDeclaration.h"
#include "engine/Formatter.h"
#include "properties/FPName.h"
#include "settings/QmSettings.h"

#include <cmath>
#include <cstring>

namespace GyrEngine {

namespace name = ZuCommonNS::name;
using ZuCommonNS::ZuError;
using ZuCommonNS::ZuUnitType;
using namespace FPNameHelper;

namespace {

// The keywords of font-weight; every property that lists exactly these takes the same numbers.
constexpr const char* s_fontWeightKeywords = "normal bold bolder lighter";

// The keyword lists are compared as text, so a property with the same words in another order does
// not count.
bool takesFontWeights(const FPName& property)
{
    const char* keywords = property.getDef().enumTokens;
    return keywords && std::strcmp(keywords, s_fontWeightKeywords) == 0;
}

// A font weight written as a number is a whole number from 1 to 1000.
bool isValidFontWeight(const ZuValue& value)
{
    // Keywords pass here because checkPropertyValue has already judged them; only plain numbers
    // are measured.
    if (!value.isPlainNumber())
        return true;
    const double weight = value.getRealValue();
    return weight == std::floor(weight) && weight >= 1 && weight <= 1000;
}

// Null, an empty name and an empty string all count as empty.
bool isEmptyValue(const ZuValue& value)
{
    return value.isNull() || (value.isName() && value.getNameValue().isEmpty()) ||
           (value.isString() && value.getStringValue().isEmpty());
}

bool isCommaSeparator(const ZuValue& value)
{
    return value.isDelimiter(u',');
}

// A map of longhands, as expansion makes it; a colour that needs more than a word is no map.
bool isLonghandMap(const ZuValue& value)
{
    return value.isCompound() && !value.isColor() && value.getNamedValueMap() && !value.getNamedValueMap()->empty();
}

// The kinds whose URI properties accept raw text only as part of several values.
bool isStandardKind(std::int32_t kind)
{
    return kind == FP_COMMON || kind == FP_CSS || kind == FP_EXTENSION || kind == FP_CSS_EXTENSION ||
           kind == FP_CSS_STANDARD || kind == FP_FO_STANDARD;
}

} // namespace

CSSValidator::CSSValidator(Formatter* formatter, const ZuCommonNS::ZuUri& baseUri)
    : m_formatter(formatter), m_baseUri(baseUri)
{
}

void CSSValidator::setCSSError(QmEngineErrorCode code, const UnicodeString& arg1, const UnicodeString& arg2)
{
    m_error = ZuError(toCode(code), Formatter::generateErrorMessage(code, UnicodeString(), arg1, arg2),
                      u"GyrEngine::CSSValidator");
}

bool CSSValidator::validateProperty(CSSPropertyDeclaration* declaration)
{
    if (!declaration || declaration->value.isNull())
        return false;
    const ZuName property = declaration->name;
    const ZuValue& value = declaration->value;

    // An empty list skips this branch and is checked below as a single value.
    if (value.isList() && value.getArrayCount() > 0) {
        FPName definition;
        definition.construct(name::ns_css, property, true);
        ZuValue checked = ZuValue::makeList();
        bool usesElement = false;
        for (int i = 0; i < value.getArrayCount(); ++i) {
            const ZuValue& item = value.getNthItem(i);
            // Commas are kept unchecked only for properties defined as comma lists; elsewhere a
            // comma is validated like any other item and has to pass on its own.
            if (isCommaSeparator(item) && definition.has(FPF_COMMA_LIST)) {
                checked.addItem(item);
                continue;
            }
            ZuValue result;
            bool itemUsesElement = false;
            // The empty text makes a message quote the failing item instead of the whole list.
            if (!validateProperty(name::ns_css, property, item, UnicodeString(), &result, property, &itemUsesElement))
                return false;
            usesElement = usesElement || itemUsesElement;
            checked.addItem(result);
        }
        // element() stands for a whole running element: it takes no company.
        if (usesElement && value.getArrayCount() > 1) {
            // The count includes commas, so element() next to a mere separator is refused too.
            setCSSError(QmEngineErrorCode::CssCannotCombineValues, ZuName(name::element).toString(), UnicodeString());
            return false;
        }
        // `value` refers to the declaration's own value, so the checked copy is built apart and
        // assigned only once every item has passed. Writing items back one by one would change the
        // declaration even when a later item fails.
        declaration->value = checked;
        return true;
    }

    if (isLonghandMap(value)) {
        ZuValue checked = ZuValue::makeCompound();
        for (const auto& [longhand, item] : *value.getNamedValueMap()) {
            // A longhand of our own (-zu-border-clip-top) is named without its prefix.
            FPName css;
            // The CSS namespace is tried first; a longhand unknown there is looked up among the
            // extensions, and one unknown in both fails in the call below.
            const ZuName longhandNamespace =
                css.construct(name::ns_css, longhand, true) ? ZuName(name::ns_css) : ZuName(name::ns_extensions);
            ZuValue result;
            // Messages name the declared property, which the sheet's writer knows, and not the
            // longhand that expansion made.
            if (!validateProperty(longhandNamespace, longhand, item, UnicodeString(), &result, property, nullptr))
                return false;
            checked.setNamedItem(longhand, result);
        }
        declaration->value = checked;
        return true;
    }

    // A single value carries the text as written, so messages can quote the source.
    ZuValue result;
    if (!validateProperty(name::ns_css, property, value, declaration->valueText, &result, property, nullptr))
        return false;
    declaration->value = result;
    return true;
}

bool CSSValidator::validateProperty(ZuName namespaceUri, ZuName property, const ZuValue& value,
                                    const UnicodeString& text, ZuValue* result, ZuName displayName, bool* usesElement)
{
    const ZuName shownName = displayName.isEmpty() ? property : displayName;
    FPName definition;
    // An internal record is no property a sheet may set, as a component of a compound is none.
    if (!definition.construct(namespaceUri, property, true) || definition.has(FPF_INTERNAL)) {
        setCSSError(QmEngineErrorCode::CssUnknownPropertyName, shownName.toString(), UnicodeString());
        return false;
    }
    // The property refinement expands these later.
    if (definition.has(FPF_SHORTHAND) || value.isNull()) {
        // The value goes back unevaluated, so a shorthand or null value passes without any check
        // of its content.
        if (result)
            *result = value;
        return true;
    }

    // The evaluator is made afresh for each value, so its error and its record of functions belong
    // to this value alone.
    CSSEvaluator evaluator(m_formatter);
    evaluator.setNameForMessages(shownName);
    bool usedFunction = false;
    ZuValue evaluated = evaluator.evalProperty(value, definition, &usedFunction);
    if (evaluator.hasError()) {
        // The evaluator's own error is passed on because it says more than a general invalid-value
        // message would.
        m_error = evaluator.getError();
        return false;
    }
    auto valueText = [&](const ZuValue& shown) { return text.isEmpty() ? shown.toCssText() : text; };
    auto refuse = [&] {
        // Another vendor's keyword is passed over without a word.
        if (value.isName() && FPName::isIgnorableName(value.getNameValue().toString()))
            return false;
        setCSSError(QmEngineErrorCode::CssInvalidPropertyValue, shownName.toString(), valueText(value));
        return false;
    };

    const ZuName local = definition.getLocalName();
    // This has to come before the definition check, which then sees `start` instead of an empty
    // value.
    if (local == name::text_align && isEmptyValue(evaluated))
        evaluated = ZuValue(ZuName(name::start));

    // A value that came from a function skips the check against the definition and the string
    // forms; the font-weight, kerning and base-URI rules below apply to both paths.
    if (usedFunction) {
        const std::vector<CSSEvaluator::FunctionInfo>& functions = evaluator.getFunctionInfo();
        // The flag is only ever set, never cleared, so the caller starts it at false. Only the
        // first function counts.
        if (usesElement && !functions.empty() && functions.front().function == name::element)
            *usesElement = true;
    } else {
        const QmSettings* settings = evaluator.getSettings();
        int mode = FPName::CHECK_CSS_SYNTAX;
        // Loose family names are accepted only when settings exist and allow them; without
        // settings the stricter syntax holds.
        if (settings && settings->isLooseFamilyNameSyntax(true))
            mode |= FPName::CHECK_LOOSE_FAMILY;
        if (!definition.checkPropertyValue(evaluated, nullptr, mode))
            return refuse();
        // This call may also rewrite `evaluated`, turning a relative URL into an absolute one, so
        // the result must be taken after it.
        if (evaluated.isString() && !checkStringOrUriValue(definition, evaluated, true))
            return refuse();
    }

    // Keywords passed the definition already, but numbers need their range checked: 400 is kept,
    // while 0, 1001 and 450.5 are refused.
    if (takesFontWeights(definition) && !isValidFontWeight(evaluated)) {
        setCSSError(QmEngineErrorCode::CssInvalidPropertyValue, shownName.toString(), valueText(evaluated));
        return false;
    }
    // The keyword gets its own error code, so the message calls it obsolete and not merely
    // invalid.
    if (local == name::kerning_mode && evaluated.isName() && evaluated.getNameValue() == name::contextual) {
        setCSSError(QmEngineErrorCode::CssObsoletedPropertyValue, shownName.toString(), valueText(evaluated));
        return false;
    }
    // The flags make sure that this is the extension property holding a URI, and not another one
    // with the same local name. The URI is made absolute here because the sheet's URI is known
    // only to the validator.
    if (local == name::base_uri && definition.has(FPF_EXTENSION) && definition.has(FPF_URI))
        evaluated = ZuValue(ZuCommonNS::ZuUri(m_baseUri, evaluated.getStringValue()).toString());

    if (result)
        *result = evaluated;
    return true;
}

ZuValue CSSValidator::resolvedUrl(const UnicodeString& url) const
{
    // A fragment names a place in the document itself, whatever the sheet.
    if (url.startsWith(u"#") || m_baseUri.isEmpty())
        return ZuValue(url, ZuUnitType::uri);
    return ZuValue(ZuCommonNS::ZuUri(m_baseUri, url).toString(), ZuUnitType::uri);
}

// The order of the tests matters: URLs are handled before `evaluated` is looked at, so they are
// resolved even when the rest of the check is waived.
bool CSSValidator::checkStringOrUriValue(const FPName& property, ZuValue& value, bool evaluated) const
{
    const std::int32_t kind = property.getType();
    const bool takesUri = property.has(FPF_URI);
    const bool severalValues = property.has(FPF_LIST_MASK);
    const bool rawText = value.isString() && value.getUnit() == ZuUnitType::rawString;

    if (takesUri && value.isString() && value.getUnit() == ZuUnitType::uri) {
        value = resolvedUrl(value.getStringValue());
        return true;
    }
    // For other kinds of property, raw text is taken as a URL but is not resolved against the
    // sheet; only its unit changes.
    if (takesUri && !isStandardKind(kind) && rawText) {
        value = ZuValue(value.getStringValue(), ZuUnitType::uri);
        return true;
    }
    // A property that takes several values is not refused here, whatever the form of the string.
    if (!evaluated || severalValues)
        return true;

    if (value.isString() && value.getUnit() == ZuUnitType::quotedString && property.has(FPF_CHARACTER | FPF_STRING))
        return true;
    // These kinds have no further string form, so what got this far is refused. The remaining
    // kinds are decided by their text flags.
    if (kind == FP_COMMON || kind == FP_CSS || kind == FP_CSS_STANDARD)
        return false;
    return property.has(FPF_TEXT_MASK);
}

} // namespace GyrEngine
