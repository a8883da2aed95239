// The shorthand expansion pass: splitting values into components, the dispatch to the rules, and the application
// of the collected longhands.
#include "properties/FPRefinerShorthands.h"

#include "common/ZuNamedValueMap.h"
#include "common/ZuNames.h"
#include "properties/FPNames.h"
#include "properties/FPRefiner.h"
#include "properties/FPRefinerShorthandRules.h"
#include "traits/QmSide.h"

namespace GyrEngine {

namespace name = ZuCommonNS::name;
using ZuCommonNS::ZuNamedValueMap;
using ZuCommonNS::ZuTokenizer;
using ZuCommonNS::ZuUnitType;

namespace shorthand {

namespace {

// Form feed and no-break space are not blanks here, so next to an operator they count as ordinary
// characters.
bool isBlank(UChar32 c) noexcept
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

// The property functions whose value is resolved for each longhand on its own.
constexpr const char16_t* s_inheritingFunctions[] = {
    u"inherited-property-value(", u"from-parent(",           u"from-nearest-specified-value(",
    u"from-table-column(",        u"merge-property-values(",
};

} // namespace

// A null value gives the empty name, so callers can switch on the answer without testing for null
// first.
ZuName readAsName(const ZuValue& value)
{
    if (value.isName())
        return value.getNameValue();
    if (value.isNull())
        return {};
    // Looked up, not interned: a text that names no known keyword matches none of the rules' keywords.
    return ZuName::find(value.toString());
}

bool isUnitlessZero(const ZuValue& value)
{
    return value.isInteger() && value.getUnit() == ZuUnitType::number && value.getIntegerValue() == 0;
}

// Zero is the one bare integer accepted: "0" passes through isUnitlessZero, while the test before
// it wants a length or a percentage.
bool isOffset(const ZuValue& value)
{
    return (value.isNumber() && (value.isLength() || value.isPercent())) || isUnitlessZero(value);
}

bool isPlainText(const ZuValue& value)
{
    return value.isString() && value.getUnit() == ZuUnitType::rawString;
}

// Tries the four keywords by name first, then compares text. The text must begin with a listed
// function, opening parenthesis included, and end with ")": "from-parent(color)" passes, while
// "from-parent(color) 2pt" and "2pt from-parent(color)" fail and are treated as ordinary
// components.
bool isInheritKeywordOrPropFunc(const ZuValue& value)
{
    switch (readAsName(value)) {
    case name::inherit:
    case name::initial:
    case name::unset:
    case name::default_:
        return true;
    default:
        break;
    }
    if (!isPlainText(value))
        return false;
    const UnicodeString text = value.getStringValue();
    if (!text.endsWith(u")"))
        return false;
    for (const char16_t* function : s_inheritingFunctions)
        if (text.startsWith(function))
            return true;
    return false;
}

// The tokenizer must stand just behind `token`, since the decision rests on the characters from
// its position on. It is only looked at, not moved, so the caller can still push the token back
// and evaluate from there. At the end of the text nothing can continue, and even an opening
// parenthesis answers false.
bool isExprInSHProp(const ZuValue& token, ZuTokenizer& tokenizer)
{
    if (token.isNull())
        return false;
    const UnicodeString& text = tokenizer.getText();
    const std::int32_t length = text.length();
    std::int32_t at = tokenizer.getPosition();
    if (at < 0 || at >= length)
        return false;
    if (token.isDelimiter(u'('))
        return true;
    // The parenthesis must touch the name; a blank between them makes the name a keyword of its
    // own.
    if (token.isName() && text.charAt(at) == u'(')
        return true; // a function call
    if (token.isString())
        return false;

    // Remembers where the token ended, because a blank before a sign changes its meaning.
    const std::int32_t afterToken = at;
    while (at < length && isBlank(text.charAt(at)))
        ++at;
    if (at >= length)
        return false;
    const bool skippedBlank = at != afterToken;
    const char16_t next = text.charAt(at);
    if (next == u'*')
        return true;
    // In "10pt+2pt" no blank was skipped, so the sign is an operator. In "10pt - 2pt" a blank
    // stands on both sides, again an operator. In "10pt -2pt" the sign follows a blank but touches
    // the 2, so it belongs to the next component.
    if (next == u'+' || next == u'-')
        return !skippedBlank || (at + 1 < length && isBlank(text.charAt(at + 1)));
    // The word needs a blank behind it, so that a keyword that merely begins with these letters,
    // such as "modern", stays a component.
    if ((text.compare(at, 3, UnicodeString(u"mod")) == 0 || text.compare(at, 3, UnicodeString(u"div")) == 0) &&
        at + 3 < length && isBlank(text.charAt(at + 3)))
        return true;
    return false; // "/" never continues an expression here
}

// One object serves all shorthands of an element: the CSS flag and the writing mode are read once
// here, while split() resets what belongs to a single shorthand. The references must outlive the
// object, and `result` keeps collecting from one shorthand to the next.
Expansion::Expansion(ShorthandHost& host, FPEvaluator& evaluator, ZuValue& result)
    : m_host(host), m_evaluator(evaluator), m_result(result), m_css(host.isCSS()),
      m_mode(FPEvaluator::toWritingMode(host.getInheritedWritingMode()))
{
}

// Must run before expand(), which works on the state left here. A text is tokenized, a list with
// items is taken item by item, and any other value, an empty list included, becomes the only
// component.
bool Expansion::split(FPName property, ZuName namespaceUri, const ZuValue& value)
{
    m_property = property;
    m_namespaceUri = namespaceUri;
    m_whole = value;
    m_components.clear();
    m_refused = false;
    m_error = false;
    if (isPlainText(value)) {
        splitText(value.getStringValue());
        // Attributes hold their text as written: a text of one component stands for that component, so that a
        // lone keyword is a keyword to the rules that look at the whole value.
        if (m_components.size() == 1)
            m_whole = m_components.front();
    } else if (value.isList() && value.getArrayCount() > 0)
        for (int i = 0; i < value.getArrayCount(); ++i)
            m_components.push_back(value.getNthItem(i));
    else
        m_components.push_back(value);
    // A refused expression may leave no component at all. Answering true then lets expand() report
    // the value as invalid, where false would have it passed over as blank.
    return !m_components.empty() || m_refused;
}

// The refusal mark is sticky: one refused expression spoils the whole shorthand, however many good
// components follow, until the next split().
ZuValue Expansion::evalExpr(ZuTokenizer& tokenizer)
{
    ZuValue value = m_evaluator.evalExpr(tokenizer, m_property);
    if (m_evaluator.takeRefusal())
        m_refused = true;
    return value;
}

void Expansion::splitText(const UnicodeString& text)
{
    if (m_css)
        splitCssText(text);
    else
        splitXslText(text);
}

// Leaves the tokenizer before a token that the evaluator only peeked at, so the next read starts there afresh.
static void rewindPeek(ZuTokenizer& tokenizer)
{
    // Callers depend on the position afterwards. With "1px 2px", an evaluator that has read 1px
    // and peeked at 2px stands behind both; moving back to the start of 2px makes the position
    // tell what was really consumed.
    if (tokenizer.isPushBack()) {
        tokenizer.setPushBack(false);
        tokenizer.setPosition(tokenizer.getLastTokenStart());
    }
}

// Two tokenizers run over the same text: one reads the token that becomes the component, the other
// evaluates from the same spot to find where the expression ends.
void Expansion::splitCssText(const UnicodeString& text)
{
    ZuTokenizer tokenizer(text, ZuTokenizer::css);
    for (;;) {
        // The copy has to be taken before the token is read, or evaluation would start one token
        // late.
        ZuTokenizer expression = tokenizer;
        const ZuValue token = tokenizer.nextTokenValueFunc(true);
        if (token.isNull())
            return;
        m_components.push_back(token);
        if (token.isString() && !isPlainText(token))
            continue; // a quoted string or a URI
        // The component is the token as written; reading moves past the whole expression it begins.
        evalExpr(expression);
        rewindPeek(expression);
        // The farther position wins. If evaluation stops short of the token's end, the tokenizer
        // stays behind the token, so the loop still advances and the token is not read twice.
        if (expression.getPosition() > tokenizer.getPosition())
            tokenizer = expression;
    }
}

// Here, unlike in CSS, an expression is replaced by its value: "10pt+2pt 5pt" gives the components
// 12pt and 5pt. Tokens that start no expression are kept as read.
void Expansion::splitXslText(const UnicodeString& text)
{
    ZuTokenizer tokenizer(text, ZuTokenizer::xsl);
    for (;;) {
        ZuValue token = tokenizer.nextTokenValueSigned();
        if (token.isNull())
            return;
        if (isExprInSHProp(token, tokenizer)) {
            // The first token is already consumed, so it goes back for the evaluator to see the
            // expression from its beginning.
            tokenizer.pushBack();
            token = evalExpr(tokenizer);
            rewindPeek(tokenizer);
            if (token.isNull())
                return; // an expression that gives nothing ends the list
        }
        // Only plain text is split further; a quoted string with blanks remains one component.
        if (!isPlainText(token) || token.getStringValue().indexOf(u' ') < 0) {
            m_components.push_back(token);
            continue;
        }
        // An expression gave text with blanks: its pieces are components of their own.
        ZuTokenizer pieces(token.getStringValue(), ZuTokenizer::xsl);
        for (;;) {
            ZuValue piece = pieces.nextTokenValue(false);
            if (piece.isNull())
                break;
            if (isExprInSHProp(piece, pieces)) {
                pieces.pushBack();
                piece = evalExpr(pieces);
                rewindPeek(pieces);
            }
            m_components.push_back(piece);
        }
    }
}

// Needs a preceding split(). The rules report through m_error, which split() cleared, except for
// the background rule, which returns its verdict. Longhands go into the shared result, so an
// invalid answer does not mean that nothing was written.
bool Expansion::expand()
{
    if (m_refused)
        return true;
    switch (m_property.getLocalName()) {
    case name::background:
        m_error = FPRefiner::expandBackgroundShorthand(m_components, m_namespaceUri, m_result);
        break;
    case name::background_position:
        expandBackgroundPosition();
        break;
    case name::font:
        expandFont();
        break;
    case name::margin:
        expandMargin();
        break;
    case name::padding:
        expandPadding();
        break;
    case name::border_width:
    case name::border_style:
    case name::border_color:
        expandBorderSides(m_property.getLocalName());
        break;
    case name::border:
    case name::border_top:
    case name::border_right:
    case name::border_bottom:
    case name::border_left:
    case name::outline:
        expandBorderLine(m_property.getLocalName());
        break;
    // Valid as a shorthand in CSS only; elsewhere the value is reported as invalid. The same holds
    // for border_clip below.
    case name::change_bar:
        if (m_css)
            expandBorderLine(name::change_bar);
        else
            m_error = true;
        break;
    case name::border_radius:
        expandBorderRadius();
        break;
    case name::bleed:
    // The braces limit the scope of `bleed`; without them the later case labels would jump past
    // its initialisation, which C++ forbids. Both name tables run top, right, bottom, left, the
    // order of CSS four-value shorthands.
    case name::crop_offset: {
        const bool bleed = m_property.getLocalName() == name::bleed;
        static constexpr ZuName bleeds[4] = {name::bleed_top, name::bleed_right, name::bleed_bottom, name::bleed_left};
        static constexpr ZuName crops[4] = {name::crop_offset_top, name::crop_offset_right, name::crop_offset_bottom,
                                            name::crop_offset_left};
        writeFourSides(bleed ? bleeds : crops, 4, &Expansion::skipNothing);
        break;
    }
    case name::border_clip:
        if (m_css)
            expandBorderParts(name::border_clip);
        else
            m_error = true;
        break;
    case name::border_spacing:
        expandBorderSpacing();
        break;
    case name::page_break_after:
    case name::page_break_before:
    case name::column_break_after:
    case name::column_break_before:
        expandBreak(m_property.getLocalName());
        break;
    case name::page_break_inside:
        expandPageBreakInside();
        break;
    case name::position:
    case name::white_space:
    case name::vertical_align:
    case name::line_grid:
        expandKeywordTable(m_property.getLocalName());
        break;
    case name::list_style:
        expandListStyle();
        break;
    case name::float_:
        expandFloat();
        break;
    case name::box_snap:
        expandBoxSnap();
        break;
    case name::size:
        expandSize();
        break;
    case name::cue:
        expandBeforeAfterPair(name::cue_before, name::cue_after);
        break;
    case name::pause:
        expandBeforeAfterPair(name::pause_before, name::pause_after);
        break;
    case name::lang:
        expandLanguage();
        break;
    case name::text_stroke:
        expandTextStroke();
        break;
    case name::overflow_limit:
        expandOverflowLimit();
        break;
    // Writes no longhand and raises no error, so the attribute keeps its value for whoever reads
    // it later.
    case name::column_rule:
    case name::column_span:
    case name::columns:
        break; // the CSS side lays these out itself
    default:
        // The CSS text-decoration and text-emphasis, the relative border sides of CSS: not for this pass.
        m_error = true;
        break;
    }
    return m_error;
}

} // namespace shorthand

// The answer depends on the writing mode, since that decides which relative side a physical side
// such as top falls on. It may be unresolved, so test isResolved() before using it, as
// hasCorresponding() does.
FPName correspondingProperty(FPName name, ZuWritingMode mode, bool css)
{
    FPName relative;
    relative.init(QmSide::toRelativeName(name.toName(), mode), css, FPName::RESOLVE_ANY);
    return relative;
}

// A filled compound counts only if it carries a length or the unnamed component, under which
// applyLonghands() stores a simple value. One that sets nothing but, say, a conditionality does
// not count as specifying the property.
bool countsAsSpecified(const ZuValue& specified)
{
    if (specified.isCompound() && specified.getNamedValueMap() && !specified.getNamedValueMap()->empty())
        return specified.hasNamedItem(name::length) || specified.hasNamedItem(ZuName());
    return !specified.isEmpty();
}

bool hasCorresponding(const ShorthandHost& host, ZuWritingMode mode, FPName name)
{
    const FPName relative = correspondingProperty(name, mode, host.isCSS());
    return relative.isResolved() && countsAsSpecified(host.getExplicitProperty(relative));
}

namespace {

// The name under which a collected longhand is set.
FPName longhandName(ZuName longhand)
{
    // The result map is keyed by bare names, so the namespace is added here. Lookup and store in
    // applyLonghands() both use this name and therefore meet the same property.
    FPName property;
    switch (longhand) {
    case name::float_x:
    case name::float_y:
    case name::float_wrap:
    case name::float_intrude:
    case name::float_reference:
    case name::float_move:
    case name::float_condition:
        property.construct(name::ns_extensions, longhand, false);
        break;
    case name::outline_color:
    case name::outline_style:
    case name::outline_width:
        property.construct(name::ns_css, longhand, false);
        break;
    default:
        property.init(longhand, false, FPName::RESOLVE_ANY);
        break;
    }
    return property;
}

// Explicit longhands take precedence: an absent property is set, a simple one is left alone, and a
// compound one is only completed.
void applyLonghands(ShorthandHost& host, const ZuValue& result)
{
    const ZuNamedValueMap* longhands = result.getNamedValueMap();
    if (!longhands)
        return;
    for (const auto& [longhand, value] : *longhands) {
        const FPName property = longhandName(longhand);
        ZuValue existing = host.getExplicitProperty(property);
        if (existing.isNull()) {
            host.setExplicitProperty(property, value);
            continue;
        }
        ZuNamedValueMap* components = existing.getNamedValueMap();
        if (!existing.isCompound() || !components)
            continue; // an explicit longhand wins over a shorthand
        // The explicit compound keeps its own components and takes the others; the stored value shares this map.
        if (value.isCompound() && value.getNamedValueMap()) {
            for (const auto& [component, item] : *value.getNamedValueMap())
                if (existing.getNamedItem(component).isNull())
                    existing.setNamedItem(component, item);
        } else {
            // A simple shorthand value joins the explicit compound as its unnamed component. A
            // longhand with only an explicit conditionality thus keeps it, gains the value 2pt
            // from the shorthand, and from then on passes countsAsSpecified().
            existing.setNamedItem(ZuName(), value);
        }
    }
}

} // namespace

// Works in two phases: the loop splits and expands the shorthands into one common result, and only
// afterwards is that result applied to the host. The order matters, because rules ask the host for
// explicit properties through hasCorresponding(); applying early would make one shorthand's
// longhands look explicit to the next.
void expandShorthandAttributes(ShorthandHost& host)
{
    FPEvaluator evaluator(host.getEvaluationContext());
    const bool css = host.isCSS();
    ZuValue result = ZuValue::makeCompound();
    shorthand::Expansion expansion(host, evaluator, result);

    for (int index = 0; index < host.getAttributeCount(); ++index) {
        ShorthandHost::Attribute attribute = host.getAttribute(index);
        if (FPRefiner::refineProperties_ckeckNamespace(css, attribute.namespaceUri, attribute.localName))
            continue;
        FPName property;
        property.construct(attribute.namespaceUri, attribute.localName, css);
        if (!property.has(FPNameHelper::FPF_SHORTHAND))
            continue;
        // A running element's position takes it out of the flow; it sets no longhand.
        if (css && property.getLocalName() == name::position &&
            !FPName::parseRunningPosition(attribute.value.toString()).isEmpty())
            continue;
        if (!expansion.split(property, attribute.namespaceUri, attribute.value))
            continue; // a blank value is passed over without a word
        // A true answer means invalid, so valid shorthands leave the loop here with their
        // attribute untouched.
        if (!expansion.expand())
            continue;
        if (css)
            host.issueError(QmEngineErrorCode::CssInvalidPropertyValue, UnicodeString(),
                            FPName::makeCssName(property.getPrefix(), property.getLocalName()).toString(),
                            attribute.value.toValueText());
        else
            host.issueError(QmEngineErrorCode::InvalidPropertyValue, property.getQName().toString(),
                            attribute.value.toString(), UnicodeString());
        // Clears the invalid shorthand on the host so that its value is not used later; longhands
        // its rule wrote before failing remain in the result and are still applied.
        host.setAttributeValue(index, ZuValue::NULL_VALUE);
    }
    applyLonghands(host, result);
}

} // namespace GyrEngine
