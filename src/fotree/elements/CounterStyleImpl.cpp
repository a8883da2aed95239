// CounterStyleImpl: reading and checking the descriptors of a counter-style definition, and registering the style.
#include "fotree/elements/CounterStyleImpl.h"

#include "common/ZuNames.h"
#include "common/ZuTokenizer.h"
#include "css/XcssDocument.h"
#include "engine/Errors.h"
#include "engine/Formatter.h"
#include "fotree/FObject.h"
#include "properties/FPName.h"

#include <climits>
#include <cstdint>
#include <limits>

namespace GyrEngine {

namespace name = ZuCommonNS::name;
using ZuCommonNS::ZuTokenizer;
using Symbol = ZuCommonNS::ZuUtil::CounterStyle::Symbol;

namespace {

FPName descriptor(ZuName property)
{
    return FPName(property, true);
}

// The text of a value as a symbol: a lone delimiter character (")") is that character.
UnicodeString symbolText(const ZuCommonNS::ZuValue& value)
{
    if (value.isDelimiter())
        return UnicodeString(static_cast<UChar32>(value.getIntegerValue()));
    return value.toString();
}

UnicodeString textOf(const FObject* element, ZuName property)
{
    return symbolText(element->getComputedProperty(descriptor(property)));
}

bool given(const FObject* element, ZuName property)
{
    return element->hasExplicitProperty(descriptor(property));
}

// The pieces of a text between separators, each trimmed.
std::vector<UnicodeString> split(const UnicodeString& text, char16_t separator)
{
    std::vector<UnicodeString> pieces;
    int start = 0;
    for (int i = 0; i <= text.length(); ++i) {
        if (i < text.length() && text.charAt(i) != separator)
            continue;
        UnicodeString piece(text, start, i - start);
        pieces.push_back(piece.trim());
        start = i + 1;
    }
    return pieces;
}

// A piece written url(...) in one is a picture, its URI unquoted; any other piece a text.
Symbol pictureOrText(const UnicodeString& piece)
{
    if (!piece.startsWith(UnicodeString(u"url(")) || !piece.endsWith(UnicodeString(u")")) || piece.length() < 6)
        return Symbol(piece);
    UnicodeString uri(piece, 4, piece.length() - 5);
    uri.trim();
    if (uri.length() >= 2 && (uri.charAt(0) == u'\'' || uri.charAt(0) == u'"') && uri.endsWith(uri.charAt(0)))
        uri = UnicodeString(uri, 1, uri.length() - 2);
    return Symbol(uri, true);
}

// A bound of a range: an integer, or `infinite`, which stands for `unbounded`.
bool readBound(const ZuCommonNS::ZuValue& token, std::int64_t unbounded, std::int64_t& bound)
{
    if (token.isInteger()) {
        bound = token.getIntegerValue();
        return true;
    }
    if (token.isName() && token.getNameValue() == name::infinite) {
        bound = unbounded;
        return true;
    }
    return false;
}

} // namespace

void CounterStyleImpl::startFormatting(FObject* element)
{
    m_error = false;
    if (!element)
        return;
    CounterStyle style{ZuName(name::symbolic)};
    ZuName system;
    UnicodeString argument;
    if (!readSystem(element, style, system, argument))
        return;
    if (given(element, name::negative)) {
        ZuTokenizer tokens(textOf(element, name::negative), ZuTokenizer::css);
        const UnicodeString prefix = symbolText(tokens.nextTokenValue());
        const UnicodeString suffix = symbolText(tokens.nextTokenValue());
        style.setNegative(Symbol(prefix), Symbol(suffix));
    }
    if (given(element, name::prefix))
        style.setPrefix(Symbol(textOf(element, name::prefix)));
    if (given(element, name::suffix))
        style.setSuffix(Symbol(textOf(element, name::suffix)));
    if (!readRange(element, style))
        return;
    if (given(element, name::pad)) {
        ZuTokenizer tokens(textOf(element, name::pad), ZuTokenizer::css);
        CounterStyle::IntSymbol pad;
        if (!getIntSymbol(tokens, pad)) {
            invalidValueError(name::pad, element);
            return;
        }
        style.setPad(pad);
    }
    if (given(element, name::fallback)) {
        const ZuCommonNS::ZuValue fallback = element->getComputedProperty(descriptor(name::fallback));
        style.setFallback(fallback.isName() ? fallback.getNameValue() : ZuName());
    }
    if (!readSymbols(element, style) || !readAdditiveSymbols(element, style))
        return;
    if (!checkSystem(element, style, system, argument))
        return;
    style.setSystem(system);
    registerStyle(element, style);
}

bool CounterStyleImpl::readSystem(FObject* element, CounterStyle& style, ZuName& system, UnicodeString& argument)
{
    ZuTokenizer tokens(textOf(element, name::system), ZuTokenizer::css);
    const ZuCommonNS::ZuValue first = tokens.nextTokenValue();
    system = first.isName() ? first.getNameValue() : ZuName(first.toString());
    const ZuCommonNS::ZuValue second = tokens.nextTokenValueSigned();
    argument = second.isNull() ? UnicodeString() : second.toString();
    if (system != name::extends)
        return true;
    if (argument.isEmpty()) {
        insufficientPropertyValue(name::system, element);
        return false;
    }
    if (given(element, name::symbols)) {
        unexpectedPropertyValue(name::symbols, element);
        return false;
    }
    if (given(element, name::additive_symbols)) {
        unexpectedPropertyValue(name::additive_symbols, element);
        return false;
    }
    const ZuName extended(argument);
    const CounterStyle* base = nullptr;
    Formatter* formatter = element->getFormatter();
    if (element->isCSS()) {
        if (auto* document = ZuCommonNS::zu_cast<XcssDocument>(element->getOwnerDocument()))
            base = document->applyCssCounterStyleRule(extended);
    } else if (formatter) {
        base = formatter->getCounterStyle(extended);
    }
    if (!base && formatter)
        base = formatter->getCounterStyle(ZuName(name::decimal));
    if (!base)
        base = ZuCommonNS::ZuUtil::getPredefinedCounterStyle(ZuName(name::decimal));
    if (base) {
        style = *base;
        system = base->getSystem();
    }
    return true;
}

bool CounterStyleImpl::readRange(FObject* element, CounterStyle& style)
{
    if (!given(element, name::range))
        return true;
    const ZuCommonNS::ZuValue value = element->getComputedProperty(descriptor(name::range));
    if (value.isName() && value.getNameValue() == name::auto_)
        return true;
    for (const UnicodeString& piece : split(value.toString(), u',')) {
        ZuTokenizer tokens(piece, ZuTokenizer::css);
        std::int64_t lower = 0;
        std::int64_t upper = 0;
        const bool valid = !piece.isEmpty() &&
                           readBound(tokens.nextTokenValueSigned(), std::numeric_limits<std::int64_t>::min(), lower) &&
                           readBound(tokens.nextTokenValueSigned(), std::numeric_limits<std::int64_t>::max(), upper) &&
                           upper >= lower && !tokens.hasMoreTokens();
        if (!valid) {
            invalidValueError(name::range, element);
            return false;
        }
        style.addRange(lower, upper);
    }
    return true;
}

bool CounterStyleImpl::readSymbols(FObject* element, CounterStyle& style)
{
    if (!given(element, name::symbols))
        return true;
    // The text as written: a value read as one URI may be a single plain symbol.
    std::vector<UnicodeString> pieces = split(element->getExplicitProperty(descriptor(name::symbols)).toString(), u' ');
    for (std::size_t i = 0; i < pieces.size() && !pieces[i].isEmpty(); ++i) {
        if (pieces[i] != UnicodeString(u"url(")) {
            style.addSymbol(pictureOrText(pieces[i]));
            continue;
        }
        // "url(", the URI and ")" make one picture; anything short of that stays text.
        if (i + 1 >= pieces.size()) {
            style.addSymbol(Symbol(pieces[i]));
            break;
        }
        if (i + 2 >= pieces.size()) {
            style.addSymbol(Symbol(pieces[i]));
            style.addSymbol(Symbol(pieces[i + 1]));
            break;
        }
        if (pieces[i + 2] == UnicodeString(u")")) {
            style.addSymbol(Symbol(pieces[i + 1], true));
        } else {
            for (std::size_t k = i; k <= i + 2; ++k)
                style.addSymbol(Symbol(pieces[k]));
        }
        i += 2;
    }
    return true;
}

bool CounterStyleImpl::readAdditiveSymbols(FObject* element, CounterStyle& style)
{
    if (!given(element, name::additive_symbols))
        return true;
    std::int64_t previous = INT_MAX;
    for (const UnicodeString& piece : split(textOf(element, name::additive_symbols), u',')) {
        ZuTokenizer tokens(piece, ZuTokenizer::css);
        CounterStyle::IntSymbol symbol;
        if (piece.isEmpty() || !getIntSymbol(tokens, symbol) || symbol.weight >= previous) {
            invalidValueError(name::additive_symbols, element);
            return false;
        }
        previous = symbol.weight;
        style.addAdditiveSymbol(symbol);
    }
    return true;
}

bool CounterStyleImpl::checkSystem(FObject* element, CounterStyle& style, ZuName system, const UnicodeString& argument)
{
    const auto* symbols = style.getSymbols();
    switch (system) {
    case name::numeric:
    case name::alphabetic:
        if (!symbols) {
            missingValueError(name::symbols, element);
            return false;
        }
        if (symbols->size() < 2) {
            insufficientPropertyValue(name::symbols, element);
            return false;
        }
        return true;
    case name::cyclic:
    case name::symbolic:
        if (!symbols) {
            missingValueError(name::symbols, element);
            return false;
        }
        return true;
    case name::fixed: {
        if (!argument.isEmpty()) {
            ZuTokenizer tokens(argument, ZuTokenizer::css);
            const ZuCommonNS::ZuValue first = tokens.nextTokenValueSigned();
            if (!first.isInteger()) {
                invalidValueError(name::system, element);
                return false;
            }
            style.setFirst(first.getIntegerValue());
        }
        if (!symbols) {
            missingValueError(name::symbols, element);
            return false;
        }
        return true;
    }
    case name::additive:
        if (!style.getAdditiveSymbols()) {
            missingValueError(name::additive_symbols, element);
            return false;
        }
        return true;
    default:
        invalidValueError(name::system, element);
        return false;
    }
}

void CounterStyleImpl::registerStyle(FObject* element, const CounterStyle& style)
{
    Formatter* formatter = element->getFormatter();
    if (!formatter)
        return;
    if (element->isCSS()) {
        formatter->appendCounterStyle(m_name, style);
        return;
    }
    const ZuCommonNS::ZuValue value = element->getRequiredProperty(FPName(ZuName(name::name)));
    const ZuName styleName = value.isName() ? value.getNameValue() : ZuName(value.toString());
    if (styleName.isEmpty())
        return;
    if (styleName == name::decimal || styleName == name::default_ || styleName == name::none) {
        m_error = true;
        element->issueError(QmEngineErrorCode::InvalidPropertyValue, UnicodeString(u"name"), value.toString());
        return;
    }
    formatter->appendCounterStyle(styleName, style);
}

bool CounterStyleImpl::getIntSymbol(ZuTokenizer& tokens, CounterStyle::IntSymbol& out)
{
    const ZuCommonNS::ZuValue first = tokens.nextTokenValueSigned();
    const ZuCommonNS::ZuValue second = tokens.nextTokenValueSigned();
    if (first.isNull() || second.isNull() || tokens.hasMoreTokens())
        return false;
    if (first.isInteger()) {
        out.weight = first.getIntegerValue();
        out.symbol = Symbol(second.toString());
    } else if (second.isInteger()) {
        out.weight = second.getIntegerValue();
        out.symbol = Symbol(first.toString());
    } else {
        return false;
    }
    return out.weight >= 0;
}

// --- Reports: the extension element's codes, or the CSS ones for a rule of a style sheet.

void CounterStyleImpl::invalidValueError(ZuName property, FObject* element)
{
    m_error = true;
    const UnicodeString value = textOf(element, property);
    if (element->isCSS())
        element->issueError(QmEngineErrorCode::CssInvalidPropertyValue, {}, property.toString(), value);
    else
        element->issueError(QmEngineErrorCode::InvalidPropertyValue, property.toString(), value);
}

void CounterStyleImpl::missingValueError(ZuName property, FObject* element)
{
    m_error = true;
    const UnicodeString rule(u"@counter-style");
    if (element->isCSS())
        element->issueError(QmEngineErrorCode::CssMissingRequiredProperty, {}, property.toString(), rule);
    else
        element->issueError(QmEngineErrorCode::MissingRequiredProperty, property.toString(), rule);
}

void CounterStyleImpl::insufficientPropertyValue(ZuName property, FObject* element)
{
    m_error = true;
    const UnicodeString value = textOf(element, property);
    if (element->isCSS())
        element->issueError(QmEngineErrorCode::CssInsufficientPropertyValue, {}, property.toString(), value);
    else
        element->issueError(QmEngineErrorCode::InsufficientPropertyValue, property.toString(), value);
}

void CounterStyleImpl::unexpectedPropertyValue(ZuName property, FObject* element)
{
    m_error = true;
    const UnicodeString rule(u"@counter-style");
    if (element->isCSS())
        element->issueError(QmEngineErrorCode::CssUnexpectedPropertyValue, {}, property.toString(), rule);
    else
        element->issueError(QmEngineErrorCode::InsufficientProperty, property.toString(), rule);
}

} // namespace GyrEngine
