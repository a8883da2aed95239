// The document's optional-content layers: the root object's layer-settings property, a comma-separated list of
// definitions, each a layer name, an optional state and keyword clauses ("notes on view off locked").
//
// A definition that goes wrong keeps what it read before the problem and is still registered under its name; the
// problems of the whole property are reported once, as one invalid value.
#include "areas/AreaRoot.h"
#include "common/ZuNames.h"
#include "common/ZuTokenizer.h"
#include "engine/Errors.h"
#include "fotree/FObject.h"
#include "properties/FPNames.h"

#include <initializer_list>

namespace GyrEngine {

namespace name = ZuCommonNS::name;
using ZuCommonNS::ZuTokenizer;

namespace {

// Reads one definition clause by clause; each token is taken as a value with its text lower-cased for keywords.
class LayerDefinitionReader
{
public:
    LayerDefinitionReader(const UnicodeString& definition, std::vector<AreaRoot::LayerError>& errors)
        : m_tokenizer(definition), m_errors(errors)
    {
    }

    // Works on one current token, which at the top of the loop is a clause keyword not yet
    // handled. In "notes on view off locked", "notes" becomes the name, "on" sets state 1, "view"
    // takes "off" and sets viewState 2, and "locked" sets its flag.
    Area::LayerSetting read()
    {
        Area::LayerSetting layer;
        next();
        // The first token is the name whatever it says, so a layer may be called "view"; its case
        // is kept.
        layer.name = text();
        if (layer.name.isEmpty())
            return layer;
        next();
        // A result of 0 means the token is no state. It then stays current, and the loop takes it
        // as the first clause.
        if (int state = stateOf(keyword())) {
            layer.state = state;
            next();
        }
        while (!atEnd()) {
            const ZuName clause = keyword();
            // Copied, because next() overwrites the string text() refers to and the error messages
            // still need the clause's own word.
            const UnicodeString clauseText = text();
            bool consumed = true; // whether the current token still needs reading past
            switch (clause) {
            case name::view:
            case name::print:
            case name::export_: {
                std::int32_t& state = clause == name::view    ? layer.viewState
                                      : clause == name::print ? layer.printState
                                                              : layer.exportState;
                ZuName value;
                if (!takeKeyword({name::on, name::off}, value, clauseText))
                    return layer;
                state = stateOf(value);
                break;
            }
            case name::locked:
                layer.locked = true;
                break;
            case name::creator:
                next();
                if (text().isEmpty())
                    return fail(AreaRoot::LayerError::NeedsString, clauseText, layer);
                layer.creator = text();
                next();
                // The subtype is optional, which shows only once the following token has been
                // read. In "creator Editor view on" that token is "view"; `consumed` turns false
                // so that the loop handles it as a clause instead of skipping it.
                if (keyword() == name::artwork || keyword() == name::technical)
                    layer.creatorSubtype = keyword();
                else
                    consumed = false;
                break;
            case name::lang:
                next();
                if (text().isEmpty())
                    return fail(AreaRoot::LayerError::NeedsString, clauseText, layer);
                layer.language = text();
                // toUTF8String() appends to its target, so without the clearing a second lang
                // clause would run both languages together.
                layer.languageUtf8.clear();
                layer.language.toUTF8String(layer.languageUtf8);
                next();
                if (keyword() == name::preferred)
                    layer.languagePreferred = true;
                else
                    consumed = false;
                break;
            case name::zoom:
                next();
                // The tests go from missing to unsuitable: no token at all, then a token that is
                // no number, then a number whose unit is neither plain nor percent.
                if (atEnd())
                    return fail(AreaRoot::LayerError::InsufficientToken, clauseText, layer);
                if (!m_value.isNumber())
                    return fail(AreaRoot::LayerError::NeedsNumber, clauseText, layer);
                if (!isZoomNumber())
                    return fail(AreaRoot::LayerError::UnexpectedToken, text(), layer);
                layer.zoomMin = float(m_value.getRealValue());
                next();
                // The upper bound is optional: "zoom 1 4" sets both ends, while "zoom 1 locked"
                // sets zoomMin to 1, leaves zoomMax as it was and hands "locked" back to the loop.
                if (isZoomNumber())
                    layer.zoomMax = float(m_value.getRealValue());
                else
                    consumed = false;
                break;
            case name::user:
                if (!takeKeyword({name::individual, name::organization, name::title}, layer.userType, clauseText))
                    return layer;
                next();
                if (text().isEmpty())
                    return fail(AreaRoot::LayerError::NeedsString, clauseText, layer);
                // Each user clause adds one name, but userType holds a single value, so the last
                // type read stands for the layer.
                layer.userNames.push_back(text());
                break;
            case name::page_element:
                if (!takeKeyword({name::background, name::foreground, name::header_footer, name::logo},
                                 layer.pageElement, clauseText))
                    return layer;
                break;
            case name::intent:
                // Here "view" is an argument. takeKeyword() has already read it, so it is not
                // mistaken for a view clause.
                if (!takeKeyword({name::view, name::design, name::all}, layer.intent, clauseText))
                    return layer;
                break;
            default:
                return fail(AreaRoot::LayerError::UnexpectedToken, clauseText, layer);
            }
            if (consumed)
                next();
        }
        return layer;
    }

private:
    void next()
    {
        m_value = m_tokenizer.nextTokenValue();
        m_text = m_value.isNull() ? UnicodeString() : m_value.toString();
        // toLower() changes its string in place, so it gets a copy; m_text keeps the written case
        // for names and messages.
        UnicodeString lower(m_text);
        m_keyword = m_value.isNull() ? ZuName() : ZuName(lower.toLower());
    }
    bool atEnd() const { return m_value.isNull() || m_value.isEmpty(); }
    const UnicodeString& text() const { return m_text; }
    ZuName keyword() const { return m_keyword; }
    bool isZoomNumber() const
    {
        return m_value.isNumber() && (m_value.getUnit() == ZuCommonNS::ZuUnitType::number ||
                                      m_value.getUnit() == ZuCommonNS::ZuUnitType::percent);
    }
    // The next token must be one of `allowed` and goes to `into`; otherwise the problem is recorded: the clause
    // lacks its argument at the end, else the token is unexpected.
    bool takeKeyword(std::initializer_list<ZuName> allowed, ZuName& into, const UnicodeString& clauseText)
    {
        // On success the accepted token is still the current one and the caller has to move past
        // it. On failure `into` is left untouched.
        next();
        for (ZuName candidate : allowed)
            if (keyword() == candidate) {
                into = candidate;
                return true;
            }
        // "print" at the end of a definition is reported as "print insufficient token", "print
        // maybe" as "unexpected token 'maybe'".
        m_errors.push_back(atEnd() ? AreaRoot::LayerError{AreaRoot::LayerError::InsufficientToken, clauseText}
                                   : AreaRoot::LayerError{AreaRoot::LayerError::UnexpectedToken, text()});
        return false;
    }
    static int stateOf(ZuName keyword) { return keyword == name::on ? 1 : keyword == name::off ? 2 : 0; }

    // Hands back a copy of what was read so far, so that `return fail(...)` leaves read() at the
    // first problem.
    Area::LayerSetting fail(AreaRoot::LayerError::Code code, const UnicodeString& token, Area::LayerSetting& layer)
    {
        m_errors.push_back({code, token});
        return layer;
    }

    ZuTokenizer m_tokenizer;
    std::vector<AreaRoot::LayerError>& m_errors;
    ZuValue m_value;
    UnicodeString m_text;
    ZuName m_keyword;
};

// The definitions of the property, trimmed: split at the commas outside quotes. An empty definition between two
// commas counts; nothing after the last comma does not.
std::vector<UnicodeString> splitDefinitions(const UnicodeString& text)
{
    std::vector<UnicodeString> definitions;
    UnicodeString current;
    // The quote character now open, or 0. Only the same character closes it, so an apostrophe
    // inside double quotes is plain text, and an unclosed quote takes in all commas up to the end.
    char16_t quote = 0;
    for (int i = 0; i < text.length(); ++i) {
        const char16_t ch = text.charAt(i);
        if (quote) {
            if (ch == quote)
                quote = 0;
        } else if (ch == u'"' || ch == u'\'') {
            quote = ch;
        } else if (ch == u',') {
            definitions.push_back(current.trim());
            current.remove();
            continue;
        }
        current.append(ch);
    }
    // trim() works in place, so testing the condition also trims what is pushed. "a,,b" gives
    // three definitions and "a," one; blank text gives one empty definition, which
    // getLayerSetting() reports as having no name.
    if (!current.trim().isEmpty() || definitions.empty())
        definitions.push_back(current);
    return definitions;
}

UnicodeString explanationOf(const AreaRoot::LayerError& error)
{
    switch (error.code) {
    case AreaRoot::LayerError::NoLayerName:
        return u"no layer name";
    case AreaRoot::LayerError::DuplicateLayerName:
        return UnicodeString(u"duplicate layer name '") + error.text + u"'";
    case AreaRoot::LayerError::UnexpectedToken:
        return UnicodeString(u"unexpected token '") + error.text + u"'";
    case AreaRoot::LayerError::InsufficientToken:
        return error.text + u" insufficient token";
    case AreaRoot::LayerError::NeedsString:
        return error.text + u" needs a string";
    default:
        return error.text + u" needs a number";
    }
}

} // namespace

Area::LayerSetting AreaRoot::getLayerSetting(const UnicodeString& definition, std::vector<LayerError>& errors) const
{
    if (definition.isEmpty()) {
        errors.push_back({LayerError::NoLayerName, {}});
        return {};
    }
    return LayerDefinitionReader(definition, errors).read();
}

void AreaRoot::parseLayerSetting(const FObject* fo)
{
    const ZuValue property = getTrait(fp::layer_settings);
    if (property.isName() && property.getNameValue() == name::none)
        return;
    if (property.isEmpty())
        return;
    std::vector<LayerError> errors;
    const std::vector<UnicodeString> definitions = splitDefinitions(property.toString());
    for (const UnicodeString& definition : definitions) {
        LayerSetting layer = getLayerSetting(definition, errors);
        if (layer.name.isEmpty())
            continue;
        // The names stay with the root between calls and are compared by case: "Notes" and "notes"
        // are two layers. The first definition of a name is kept.
        if (!m_layerNames.insert(layer.name).second) {
            errors.push_back({LayerError::DuplicateLayerName, layer.name});
            continue;
        }
        // The position here is the index the other getLayerSetting() takes; skipped definitions
        // use up none.
        m_layerSettings.push_back(std::move(layer));
    }
    // The layers are already registered at this point, so a null object suppresses just the
    // report.
    if (errors.empty() || !fo)
        return;
    UnicodeString explanation;
    for (const LayerError& error : errors) {
        if (!explanation.isEmpty())
            explanation.append(u", ");
        // For ",notes view" the text becomes "no layer name, view insufficient token".
        explanation.append(explanationOf(error));
    }
    fo->issueError(QmEngineErrorCode::InvalidPropertyValue, fp::layer_settings.getLocalName().toString(), {},
                   explanation);
}

} // namespace GyrEngine
