// The rules of single properties that the generic evaluate, check and store does not cover: values the check
// accepts but formatting cannot use, aliases turned into the property the engine implements, compounds completed
// from the parent, extension properties that set other properties, and obsolete values and properties.
#include "common/ZuAttr.h"
#include "common/ZuNamedValueMap.h"
#include "common/ZuNames.h"
#include "common/ZuTokenizer.h"
#include "common/ZuUri.h"
#include "engine/FContext.h"
#include "engine/Formatter.h"
#include "fotree/FOTree.h"
#include "fotree/FObject.h"
#include "fotree/InitialLetters.h"
#include "properties/FPEvaluator.h"
#include "properties/FPNames.h"
#include "properties/FPRefinerPass.h"
#include "settings/FormatterSettings.h"
#include "settings/QmSettings.h"
#include "traits/QmOverprint.h"

namespace GyrEngine {

namespace name = ZuCommonNS::name;
using ZuCommonNS::ZuAttr;
using ZuCommonNS::ZuTokenizer;
using ZuCommonNS::ZuUnitType;
using Outcome = RefinementPass::Outcome;

namespace {

// Blank covers null, an empty name and an empty string. A string of spaces does not count, and
// neither does a list or a number, so a caller that needs one of those refused has to test for it
// as well.
bool isBlankValue(const ZuValue& value)
{
    return value.isNull() || (value.isName() && value.getNameValue().isEmpty()) ||
           (value.isString() && value.getStringValue().isEmpty());
}

// Keywords, strings and null are not numbers and so answer false. A caller that wants them refused
// tests the type itself, as the tab-size rule does.
bool isNegativeNumber(const ZuValue& value)
{
    return value.isNumber() && value.getRealValue() < 0;
}

// The regions whose reserved names only they may carry.
struct ReservedRegion
{
    const char16_t* regionName;
    ZuName element;
};
// Pairs a name with the one element that may carry it: xsl-region-start is accepted on
// region-start and reported on region-body or any other element.
constexpr ReservedRegion s_reservedRegions[] = {
    {u"xsl-region-body", name::region_body},   {u"xsl-region-start", name::region_start},
    {u"xsl-region-end", name::region_end},     {u"xsl-region-before", name::region_before},
    {u"xsl-region-after", name::region_after},
};

// Each token of the text: the keyword-free lengths of the by-count properties.
std::vector<ZuValue> tokensOf(const ZuValue& value)
{
    std::vector<ZuValue> tokens;
    ZuTokenizer tokenizer(value.toString(), ZuTokenizer::xsl);
    // The signed reader lets a minus sign stay with its number, so that "-2pt" reaches the callers
    // as one negative length they can refuse. A null token ends the text.
    for (ZuValue token = tokenizer.nextTokenValueSigned(); !token.isNull(); token = tokenizer.nextTokenValueSigned())
        tokens.push_back(token);
    return tokens;
}

// A text-replacement value: blank, none, one quoted text or a name, or pairs of texts (what to replace, and by
// what).
bool isTextReplacement(const ZuValue& working)
{
    // Blank and none have to pass before the text is split into pairs, since a lone none would be
    // a first text without a partner.
    if (isBlankValue(working) || working.getNameValue() == name::none)
        return true;
    if (working.isName() || working.getUnit() == ZuUnitType::quotedString)
        return false;
    ZuTokenizer tokenizer(working.toString(), ZuTokenizer::xsl);
    // Reads two texts a turn, and running out is accepted only at the start of a pair. "'a' 'b'"
    // passes, while "'a' 'b' 'c'" fails because 'c' has no replacement.
    for (;;) {
        const ZuValue from = tokenizer.nextTokenValue(false);
        if (from.isNull())
            return true;
        const ZuValue to = tokenizer.nextTokenValue(false);
        // The text to replace may not be blank, as there would be nothing to look for. The
        // replacement may be, which deletes the text; it just has to be present.
        if (isBlankValue(from) || to.isNull())
            return false;
    }
}

} // namespace

// The two vocabularies place their texts differently: the CSS message leaves the first one empty
// and takes the CSS name and value second and third, the XSL message takes the qualified name and
// value first and second.
void RefinementPass::reportRuleError(FPName property, const ZuValue& working) const
{
    if (m_css)
        m_fo.issueError(QmEngineErrorCode::CssInvalidPropertyValue, UnicodeString(), property.getCssName().toString(),
                        working.toValueText(), nullptr);
    else
        m_fo.issueError(QmEngineErrorCode::InvalidPropertyValue, property.getQName().toString(), working.toString(),
                        UnicodeString(), nullptr);
}

// Repairs values that the evaluator read as expressions though they are plain text. It works from
// the specified value, which still has the text as it was written, and replaces the working value
// before the check sees it.
void RefinementPass::ruleBeforeCheck(FPName property, const ZuValue& specified, ZuValue& working,
                                     FPEvaluator& evaluator) const
{
    // text-align="." aligns on the decimal point: a lone punctuation character is the alignment string, as if it
    // were quoted, where the evaluator finds no expression in it.
    if (property.getLocalName() == name::text_align && working.isNull() &&
        specified.getUnit() == ZuUnitType::delimiter) {
        // The delimiter's integer value is the character's code: for "." it is 46, which becomes
        // the one-character quoted string ".".
        working = ZuValue(UnicodeString(UChar32(specified.getIntegerValue())), ZuUnitType::quotedString);
        return;
    }
    // The src of a font-face is left alone here; the rest of the method is for src on other
    // elements.
    if (property.getLocalName() != name::src || m_element == name::font_face)
        return;
    if (!working.isString() || working.getUnit() != ZuUnitType::rawString)
        return;
    // A file name is taken literally: its blanks and operator characters are no expression.
    UnicodeString text = specified.toString();
    // The blanks around the name are cut, those inside it stay. Passing the text on as a quoted
    // string is what keeps the evaluator from taking it apart again.
    text.trim();
    working = evaluator.evalProperty(ZuValue(text, ZuUnitType::quotedString), property, nullptr);
}

// Both property and working are references: a rule may change the value to be stored and also the
// property it is stored under. Most rules end in store even after reporting an error, having put a
// usable or blank value in place; width and height can answer invalid, and condense-method can
// answer done.
Outcome RefinementPass::rulesAfterCheck(FPName& property, const ZuValue& specified, ZuValue& working, ZuAttr& attribute)
{
    // Taken before the switch and not refreshed, so it still holds the name that was given after a
    // case has redirected property to another one.
    const ZuName local = property.getLocalName();
    // Clears the attribute's own value and nothing else. The working value is separate, so a rule
    // that falls back to another value has to set it too.
    const auto clear = [&attribute] { attribute.setNodeValue(ZuValue::NULL_VALUE); };
    switch (local) {
    case name::id:
        // An id with the xml prefix is not registered here.
        if (property.getPrefix() != name::xml)
            registerId(property, specified, working);
        break;
    case name::region_name:
        if (!m_css)
            checkReservedRegionName(property, working, attribute);
        break;
    case name::position:
        // A repeated refinement keeps the position saved from before instead of the one just
        // evaluated; an empty saved position leaves the new one standing.
        if (m_reRefinement && !m_savedPosition.isEmpty())
            working = m_savedPosition;
        break;
    case name::text_align:
        // The error has to be issued before working becomes start, since the message quotes the
        // refused value.
        if (isBlankValue(working)) {
            reportRuleError(property, working);
            working = ZuValue(name::start);
            clear();
        }
        break;
    case name::width:
    // Usable are a length, a percentage, a list with at least one item, and auto. A number that is
    // not a length, an empty list or another keyword goes back as invalid, to be treated like a
    // value that failed its check.
    case name::height: {
        // The evaluator leaves lengths in the unit they were written in when it needs no context for them.
        const bool usable = (working.isNumber() && working.isLength()) || working.isPercent() ||
                            (working.isList() && working.getArrayCount() > 0) || working.getNameValue() == name::auto_;
        if (!usable)
            return Outcome::invalid;
        break;
    }
    case name::font_weight:
    case name::annotation_font_weight:
    case name::text_emphasis_font_weight:
        // Plain numbers from 1 to 1000 are accepted, both ends included, so 0 and 1001 are
        // refused. Keywords are not plain numbers and pass through.
        if (working.isPlainNumber() && (working.getIntegerValue() < 1 || working.getIntegerValue() > 1000))
            refuseValue(property, working, attribute);
        break;
    case name::column_gap:
        if (isNegativeNumber(working)) {
            reportRuleError(property, working);
            // CSS falls back to the property's initial value, XSL to a zero length.
            working = m_css ? property.getInitialValue() : ZuValue(ZuLength(0));
            clear();
        }
        break;
    case name::tab_size:
        // Unlike column-gap, this also refuses keywords and texts: anything that is not a number
        // falls back to the initial value.
        if (!working.isNumber() || isNegativeNumber(working)) {
            reportRuleError(property, working);
            working = m_fo.getInitialPropertyValue(property);
            clear();
        }
        break;
    case name::glyph_orientation_vertical:
        if (!m_css)
            turnTextOrientationOff();
        break;
    case name::text_orientation:
        // auto is replaced by the choice in the settings for the vocabulary in use. Without
        // settings it stays auto.
        if (working.getNameValue() == name::auto_ && m_settings)
            working = ZuValue(m_settings->getTextOrientation(m_css));
        break;
    case name::overflow_wrap:
        // Redirects the property itself, so that the caller goes on with word-wrap and the value
        // unchanged; text-combine-upright below works the same way.
        property.init(name::word_wrap, false, FPName::RESOLVE_ANY);
        break;
    case name::text_combine_upright:
        property.init(name::text_combine_horizontal, false, FPName::RESOLVE_ANY);
        break;
    case name::punctuation_trim:
    case name::kerning_mode:
        reportObsoleteKeyword(property, working, local == name::punctuation_trim ? name::both : name::contextual);
        break;
    case name::leader_alignment:
    case name::overflow:
        reportUnsupportedKeyword(property, working);
        break;
    case name::condense_method:
        if (!working.isName()) {
            if (m_css)
                m_fo.issueError(QmEngineErrorCode::CssInvalidPropertyValue, UnicodeString(),
                                property.getQName().toString(), working.toString(), nullptr);
            else
                reportRuleError(property, working);
            // The value is dropped altogether: done keeps the caller from storing it, where the
            // other rules that clear the attribute still go on to store.
            clear();
            return Outcome::done;
        }
        break;
    case name::text_replacement:
        if (!isTextReplacement(working)) {
            reportRuleError(property, working);
            clear();
        }
        break;
    case name::page_number_check:
        checkPageNumberReference(property, working);
        break;
    default:
        break;
    }
    return Outcome::store;
}

// Enters the object in the tree's id map unless it is a copy or is already marked. The error
// quotes the specified value, so that the user finds the id as it was written.
void RefinementPass::registerId(FPName property, const ZuValue& specified, const ZuValue& working)
{
    const Formatter* formatter = m_fo.getFormatter();
    FOTree* tree = m_fo.getFOTree();
    // The copy a first line is formatted with registers nothing, nor does a piece that bidi restructuring copied
    // from an element: the ids are their source's.
    if (!tree || (formatter && formatter->isSecondPass()) || m_fo.hasFlag(FOFlag::IdRegistered) || m_fo.isBidiPiece() ||
        m_fo.isInFirstLineCopy())
        return;
    // A value that is not a name, such as a string, is turned into one from its text, because the
    // map is keyed by names.
    const ZuName id = working.isName() ? working.getNameValue() : ZuName(working.toString());
    // Only the object that holds the id is marked: the mark promises that the tree's map names it, and a
    // marked object that outlived the tree would go back to a map that is gone.
    if (!tree->registerId(id, &m_fo) && tree->getIdObject(id) != &m_fo)
        m_fo.issueError(QmEngineErrorCode::DuplicateId, property.getLocalName().toString(), specified.toString(),
                        UnicodeString(), nullptr);
}

void RefinementPass::checkReservedRegionName(FPName property, const ZuValue& working, ZuAttr& attribute) const
{
    const UnicodeString text = working.toString();
    // The comparison is with the whole text, so a name that merely begins with a reserved one is
    // free for any region.
    for (const ReservedRegion& region : s_reservedRegions)
        if (text == region.regionName && m_element != region.element) {
            reportRuleError(property, working);
            attribute.setNodeValue(ZuValue::NULL_VALUE);
        }
}

void RefinementPass::turnTextOrientationOff()
{
    FPName orientation;
    orientation.construct(name::ns_extensions, name::text_orientation, false);
    // Looking first is what lets a text-orientation given on the object win. The computed value is
    // set along with the explicit one, so both agree whichever is read.
    if (!m_fo.hasExplicitProperty(orientation)) {
        m_fo.setExplicitProperty(orientation, ZuValue(name::none));
        m_fo.setComputedProperty(orientation, ZuValue(name::none));
    }
}

void RefinementPass::reportObsoleteKeyword(FPName property, const ZuValue& working, ZuName obsolete) const
{
    // At least one turn is made, so a value that counts no items is still looked at through item
    // 0. In a list, every occurrence of the keyword is reported, with the whole value quoted.
    for (int i = 0; i < std::max(1, working.getArrayCount()); ++i)
        if (working.getNthItem(i).getNameValue() == obsolete)
            m_fo.issueError(QmEngineErrorCode::ObsoletedPropertyValue, property.getQName().toString(),
                            working.toString(), UnicodeString(), nullptr);
}

void RefinementPass::reportUnsupportedKeyword(FPName property, const ZuValue& working) const
{
    const ZuName local = property.getLocalName();
    const ZuName keyword = working.getNameValue();
    // Serves two properties: page is the unsupported keyword of leader-alignment, scroll that of
    // overflow.
    const ZuName unsupported = local == name::leader_alignment ? name::page : name::scroll;
    // reference-area is reported in CSS but passes silently in XSL. The value is kept in either
    // case; this method only reports.
    const bool cssOnly = local == name::leader_alignment && keyword == name::reference_area;
    if (keyword == unsupported && !m_css)
        m_fo.issueError(QmEngineErrorCode::UnsupportedPropertyValue, property.getQName().toString(), working.toString(),
                        UnicodeString(), nullptr);
    else if ((keyword == unsupported || cssOnly) && m_css)
        m_fo.issueError(QmEngineErrorCode::CssUnsupportedPropertyValue, UnicodeString(),
                        property.getCssName().toString(), working.toValueText(), nullptr);
}

// Turns the text of the property into a compound of ref-id, offset and label. A check nested in
// another, or one that does not parse, loses its explicit property and leaves working as it came.
void RefinementPass::checkPageNumberReference(FPName property, ZuValue& working)
{
    const ZuName enclosing = m_fo.checkAncestorPageNumberCheck();
    if (!enclosing.isEmpty()) {
        m_fo.removeExplicitProperty(property);
        const UnicodeString own = m_fo.getNodeName();
        const UnicodeString& outer = enclosing.toString();
        // The second element name is left out when the enclosing object has the same name as this
        // one, so the message does not name it twice.
        m_fo.issueError(QmEngineErrorCode::IneffectiveProperty, property.getQName().toString(), own,
                        outer == own ? UnicodeString() : outer, nullptr);
        return;
    }
    // An id, then an optional offset, then an optional label: "chapter-2 1 'see'". Without the id (an id never
    // begins with a digit) the offset is the expected page itself: "3 'see'".
    ZuTokenizer tokenizer(working.toString(), ZuTokenizer::xsl);
    ZuValue id = tokenizer.nextTokenValue(false);
    const bool withId = !id.isInteger();
    // Without an id the first token is already the number, so second has to take it over before id
    // is replaced by an empty text. For "3 'see'" this gives offset 3, label 'see' and no id.
    ZuValue second = withId ? tokenizer.nextTokenValueSigned() : id;
    if (!withId)
        id = ZuValue(UnicodeString(), ZuUnitType::rawString);
    ZuValue offset(std::int32_t(0));
    ZuValue label;
    // The offset may be left out: in "chapter-2 'see'" the second token is no integer, so it
    // becomes the label and the offset stays 0.
    if (second.isInteger()) {
        offset = second;
        label = tokenizer.nextTokenValue(false);
    } else {
        label = second;
    }
    // The last test reads one token further, so anything after the label makes the value invalid.
    // "chapter-2 -1" fails on its negative offset, and an empty text on its missing id.
    const bool valid = (!withId || (!id.isNull() && !isBlankValue(id))) && offset.getIntegerValue() >= 0 &&
                       tokenizer.nextTokenValue(false).isNull();
    if (!valid) {
        reportRuleError(property, working);
        m_fo.removeExplicitProperty(property);
        return;
    }
    UnicodeString reference = id.toString();
    // The context's suffix for duplicated ids is added to a reference that names an id. An empty
    // reference has to stay empty, or a check against a plain page number would seem to name one.
    if (const FContext* context = m_fo.getFContext();
        context && !reference.isEmpty() && !context->m_duplicateId.isEmpty())
        reference += context->m_duplicateId;
    // The three items are set whether or not they were given: a missing offset is 0 and a missing
    // label an empty text, so a reader finds each of them.
    ZuValue check = ZuValue::makeCompound();
    check.setNamedItem(name::ref_id, ZuValue(reference, ZuUnitType::rawString));
    check.setNamedItem(name::offset, offset);
    check.setNamedItem(name::label, label.isNull() ? ZuValue(UnicodeString(), ZuUnitType::rawString)
                                                   : ZuValue(label.getStringValue(), ZuUnitType::rawString));
    working = check;
}

// Fills in the components that a compound value was given without. The item under the empty name
// stands for the value as a whole; where border widths, leader-length or line-height have it,
// nothing is added.
void RefinementPass::completeCompound(FPName property, ZuValue& working) const
{
    switch (property.getLocalName()) {
    case name::border_before_width:
    case name::border_after_width:
    case name::border_start_width:
    case name::border_end_width:
        // A width that was given only its conditionality, for example, gets the medium width as
        // its length.
        if (!working.hasNamedItem(name::length) && !working.hasNamedItem(ZuName()))
            working.setNamedItem(name::length, m_fo.borderWidthOption(name::medium));
        break;
    case name::leader_length:
    case name::line_height: {
        if (working.hasNamedItem(ZuName()))
            break;
        // The parent's range fills the components that the value leaves out.
        const ZuValue inherited = m_fo.inheritedPropertyValue(property);
        ZuValue base[3];
        const ZuName parts[3] = {name::minimum, name::optimum, name::maximum};
        for (int i = 0; i < 3; ++i) {
            // A parent value that is not compound serves as all three components. From a compound
            // one the unnamed item is the fallback, replaced by the matching component where there
            // is one.
            base[i] = inherited.isCompound() ? inherited.getNamedItem(ZuName()) : inherited;
            if (inherited.isCompound() && inherited.hasNamedItem(parts[i]))
                base[i] = inherited.getNamedItem(parts[i]);
        }
        for (int i = 0; i < 3; ++i) {
            ZuValue part = working.hasNamedItem(parts[i]) ? working.getNamedItem(parts[i]) : base[i];
            // Negative components become zero, whether given or inherited. With a minimum of -2pt
            // over an inherited 12pt, the result is minimum 0, optimum 12pt and maximum 12pt.
            if (isNegativeNumber(part))
                part = ZuValue(ZuLength(0));
            working.setNamedItem(parts[i], part);
        }
        break;
    }
    case name::keep_together: {
        const ZuValue inherited = m_fo.inheritedPropertyValue(property);
        // Components are copied from a compound parent alone, and a given one is not overwritten.
        // One that neither side has stays absent.
        for (ZuName part : {name::within_page, name::within_column, name::within_line})
            if (!working.hasNamedItem(part) && inherited.isCompound() && inherited.hasNamedItem(part))
                working.setNamedItem(part, inherited.getNamedItem(part));
        break;
    }
    default:
        break;
    }
}

namespace {

// The initial-letters values, read as strictly as layout reads them leniently.
bool isValidInitialLettersValue(ZuName property, const ZuValue& value)
{
    // A scratch object for the readers to fill: only their verdict is kept, and the object being
    // refined is not touched.
    FObject::InitialLetters letters;
    switch (property) {
    case name::initial_letters:
        return letters.parse(value, true);
    case name::initial_letters_leading_punctuation:
        return letters.getInitialLettersLeadingPunct(value);
    case name::initial_letters_leading_punctuation_position:
        return letters.getInitialLettersLeadingPunctPosition(value);
    default:
        // The default stands for the shift property, so a caller may pass no names but the four of
        // this family; another one would be read as a shift.
        return letters.getInitialLettersLeadingPunctShift(value);
    }
}

// Tab stops: keywords of the property, texts and lengths that are not negative, none after an end of line.
bool isTabStops(FPName property, const ZuValue& working)
{
    // Remembers that the token before was an end of line, which makes any further token an error:
    // "10pt eol" passes and "eol 10pt" does not. A value without tokens passes.
    bool endOfLine = false;
    for (const ZuValue& token : tokensOf(working)) {
        const bool keyword = token.isName() && property.takesEnumToken(token.getNameValue());
        if (endOfLine || !(keyword || token.isString() || (token.isNumber() && !isNegativeNumber(token))))
            return false;
        endOfLine = keyword && (token.getNameValue() == name::eol || token.getNameValue() == name::end_of_line);
    }
    return true;
}

} // namespace

// The extension counterpart of rulesAfterCheck, with the same references. A refused value is made
// blank by refuseValue and still goes on as store, while the by-count properties end in done.
Outcome RefinementPass::extensionRules(FPName& property, ZuValue& working, ZuAttr& attribute)
{
    const ZuName local = property.getLocalName();
    switch (local) {
    case name::margin_before:
    case name::margin_after:
    case name::margin_start:
    case name::margin_end:
        return marginAsSpace(property, working);
    case name::base_uri:
        resolveAgainstBaseUri(property, working);
        break;
    case name::border_radius:
    case name::border_top_left_radius:
    case name::border_top_right_radius:
    case name::border_bottom_left_radius:
    case name::border_bottom_right_radius:
    case name::box_shadow:
        m_fo.setFlag(FOFlag::BorderSpecified | FOFlag::BorderExtrasSpecified);
        break;
    case name::diagonal_border_style:
    case name::reverse_diagonal_border_style:
        // none draws no diagonal, so it does not mark the object as having a border; radii and
        // shadows above set the flags whatever their value is.
        if (working.getNameValue() != name::none)
            m_fo.setFlag(FOFlag::BorderSpecified | FOFlag::BorderExtrasSpecified);
        break;
    case name::outline_color:
        // The older extension record of the bookmark colour; CSS's own outline-color never comes here.
        if (property.has(FPNameHelper::FPF_EXTENSION))
            property.init(name::outline_item_color, false, FPName::RESOLVE_ANY);
        break;
    case name::letter_spacing_by_count:
    case name::start_space_by_count:
        takeSpaceByCount(property, working, attribute);
        return Outcome::done;
    case name::tab_stops:
        if (!isTabStops(property, working))
            refuseValue(property, working, attribute);
        break;
    case name::overprint:
        // The parsed setting is thrown away; parsing serves as the check here.
        if (QmOverprint setting; !setting.parseOverprint(working.toString()))
            refuseValue(property, working, attribute);
        break;
    case name::initial_letters:
    case name::initial_letters_leading_punctuation:
    case name::initial_letters_leading_punctuation_position:
    case name::initial_letters_leading_punctuation_shift:
        if (!isValidInitialLettersValue(local, working))
            refuseValue(property, working, attribute);
        break;
    case name::tab_width:
        // A keyword or a positive whole number marks the object as having white space settings.
        // Zero is valid but leaves the flag alone. Negative numbers, fractions and lengths are
        // refused.
        if (working.isName()) {
            m_fo.setFlag(FOFlag::WhiteSpaceSpecified);
        } else if (working.isPlainNumber() && working.isInteger() && working.getIntegerValue() >= 0) {
            if (working.getIntegerValue() != 0)
                m_fo.setFlag(FOFlag::WhiteSpaceSpecified);
        } else {
            refuseValue(property, working, attribute);
        }
        break;
    default:
        break;
    }
    return Outcome::store;
}

// Renames the property for the caller, so margin-before="6pt" is stored as space-before. The start
// and end values are also kept in the fields that the finishing steps read, which a space given
// explicitly prevents.
Outcome RefinementPass::marginAsSpace(FPName& property, const ZuValue& working)
{
    const ZuName local = property.getLocalName();
    const ZuName space = local == name::margin_before  ? name::space_before
                         : local == name::margin_after ? name::space_after
                         : local == name::margin_start ? name::space_start
                                                       : name::space_end;
    const FPName spaceProperty(space, m_css);
    if (m_fo.hasExplicitProperty(spaceProperty))
        return Outcome::done;
    property = spaceProperty;
    if (space == name::space_start)
        m_startMargin = working;
    else if (space == name::space_end)
        m_endMargin = working;
    return Outcome::store;
}

void RefinementPass::resolveAgainstBaseUri(FPName property, ZuValue& working) const
{
    const UnicodeString base = m_fo.inheritedPropertyValue(property).toString();
    const ZuCommonNS::ZuUri baseUri(base, ZuCommonNS::ZuUriKind::PathOrUri, nullptr);
    // A relative value can only be resolved against an absolute base. Without one it is kept as
    // written.
    if (baseUri.isAbsolute()) {
        const ZuCommonNS::ZuUri resolved(baseUri, working.toString(), nullptr);
        working = ZuValue(resolved.toString(), ZuUnitType::uri);
    }
}

// Picks one entry from a list by the length of the object's text and sets it as letter-spacing or
// space-start. A text whose length has no entry sets nothing.
void RefinementPass::takeSpaceByCount(FPName property, const ZuValue& working, ZuAttr& attribute)
{
    // Consumed here: the n-th length serves an object of that many characters.
    const bool letters = property.getLocalName() == name::letter_spacing_by_count;
    if (working.getNameValue() == name::none) {
        // For letter spacing, none is an explicit zero, which overrides an inherited spacing. For
        // the start space it sets nothing.
        if (letters)
            m_fo.setExplicitProperty(fp::letter_spacing, ZuValue(ZuLength(0)));
        return;
    }
    const std::vector<ZuValue> tokens = tokensOf(working);
    // The whole list is checked before anything is set, so one bad entry voids it all. none may
    // stand among the start spaces but not among the letter spacings.
    for (const ZuValue& token : tokens) {
        const bool length = token.isNumber() && token.isLength();
        if (!length && (letters || token.getNameValue() != name::none)) {
            reportRuleError(property, working);
            attribute.setNodeValue(ZuValue::NULL_VALUE);
            return;
        }
    }
    const int n = static_cast<int>(tokens.size());
    // Letter spacing needs two characters to stand between, so its list begins at a length of two;
    // start space begins at one.
    const int shift = letters ? 2 : 1;
    // With three letter spacings, texts of 2, 3 and 4 characters take entries 0, 1 and 2. One
    // character gives -1 and five give 3, both outside the list. The limit passed, here 5, is the
    // first length past the last entry.
    const int index = m_fo.getInnerTextLength(n + shift) - shift;
    // The number test skips a none among the start spaces, which holds its place in the list
    // without setting a value.
    if (index >= 0 && index < n && tokens[index].isNumber())
        m_fo.setExplicitProperty(letters ? FPName(fp::letter_spacing) : FPName(fp::space_start), tokens[index]);
}

// The report comes first because it quotes working, which is then replaced by an empty name, a
// value that isBlankValue recognises.
void RefinementPass::refuseValue(FPName property, ZuValue& working, ZuAttr& attribute) const
{
    reportRuleError(property, working);
    working = ZuValue(ZuName());
    attribute.setNodeValue(ZuValue::NULL_VALUE);
}

// The glyph properties are reported with font-variant named as their replacement,
// suppression-control without one.
void RefinementPass::reportDeprecation(FPName property)
{
    switch (property.getLocalName()) {
    case name::japanese_glyph_variant:
    case name::alternate_glyph:
        m_fo.issueError(QmEngineErrorCode::DeprecatedProperty, property.getQName().toString(),
                        FPName(fp::font_variant).getQName().toString(), UnicodeString(), nullptr);
        break;
    case name::suppression_control:
        // More than a report: the flag marks the object as having white space settings, so this
        // call cannot be skipped when messages are not wanted.
        m_fo.setFlag(FOFlag::WhiteSpaceSpecified);
        m_fo.issueError(QmEngineErrorCode::DeprecatedProperty, property.getQName().toString(), UnicodeString(),
                        UnicodeString(), nullptr);
        break;
    default:
        break;
    }
}

} // namespace GyrEngine
