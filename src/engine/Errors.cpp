// The message table: every code's wording, as data.
//
// A message is one or more pieces of the same code, taken in order where their condition on the arguments holds.
// A template piece is a ZuMessage pattern (two apostrophes print one); a joined piece is literal text in which only
// {0}, {1} and {2} are replaced, so apostrophes and braces in it print as they stand. Each placeholder takes its
// argument from a slot, which may also soften double quotes in the argument (see apostropheString).
#include "engine/Errors.h"

#include "common/ZuMessage.h"
#include "engine/Formatter.h"

#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <string_view>

namespace GyrEngine {

namespace {

using Code = QmEngineErrorCode;

// Conditions look only at whether the second and third arguments are empty, never at the first.
// The names count arguments from one and the placeholders from zero, so Arg2 is the text of {1} in
// a piece with plain slots.
enum class When : std::uint8_t
{
    Always,
    Arg2Given,
    Arg2Empty,
    Arg3Given,
    Arg3Empty,
    // Together with Arg2Given and Arg2EmptyArg3Empty this covers each combination once.
    // ExpectedElement relies on that: its three rows are alternatives, and exactly one of them is
    // printed for any arguments.
    Arg2EmptyArg3Given,
    // The exact opposite of the condition before it, so the two rows of InvalidPropertyValue can
    // neither both print nor both stay silent.
    NotArg2EmptyArg3Given,
    Arg2EmptyArg3Empty,
};

// Text moved from one form to the other needs its apostrophes changed: ''{0}'' in a Template and
// '{0}' in a Joined piece both print the argument between single apostrophes.
enum class Form : std::uint8_t
{
    Template,
    Joined
};

// Where a placeholder's text comes from. The quoted sources pass the argument through apostropheString; the
// "else" sources fall back on the other argument when a caller left the usual one empty.
enum class From : std::uint8_t
{
    // slotText uses the numeric value of these first three as an index into the argument array, so
    // they must stay first and in this order, with the values 0, 1 and 2.
    Arg1,
    Arg2,
    Arg3,
    // The quoted three must stay together and in the order of the plain three, because slotText
    // subtracts Arg1Quoted to get the index: Arg3Quoted is 5, and 5 - 3 = 2 is the third argument.
    Arg1Quoted,
    Arg2Quoted,
    Arg3Quoted,
    // Prefers the second argument. UnknownPantoneColor uses it for {0}: called with "a" and "b" it
    // names b, and called with "a" and an empty second argument it names a.
    Arg2ElseArg1,
    Arg1ElseArg2
};

using Slots = std::array<From, 3>;

constexpr Slots plain{From::Arg1, From::Arg2, From::Arg3};
// For wordings that set {0} between double quotes. An argument such as a"b then prints as "a'b",
// so its own quote does not seem to end the value early.
constexpr Slots quote0{From::Arg1Quoted, From::Arg2, From::Arg3};
// Suits the name="value" wordings, where {0} is a bare name and only {1} stands between double
// quotes.
constexpr Slots quote1{From::Arg1, From::Arg2Quoted, From::Arg3};
constexpr Slots quote12{From::Arg1, From::Arg2Quoted, From::Arg3Quoted};

// Its fields stand in the order its rows are written, not the order that packs them tightest.
struct Piece // NOLINT(clang-analyzer-optin.performance.Padding)
{
    // The key of the table: rows are sorted by it and generateErrorMessage searches by it,
    // comparing enumerator values and not names.
    Code code;
    When when;
    Form form;
    // A view that owns nothing. The rows point at string literals, which live as long as the
    // program, so a row must not be given text from a temporary string.
    std::u16string_view text;
    // Indexed by placeholder number: slots[0] is what {0} prints, whichever argument that comes
    // from. The inline part of AreaOverflow puts Arg2 there, so its {0} prints the second
    // argument.
    Slots slots;
};

// The four helpers below differ only in form and condition. A row that passes no slots gets the
// plain ones, where {0}, {1} and {2} are the first, second and third arguments.
constexpr Piece say(Code code, std::u16string_view text, Slots slots = plain)
{
    return {code, When::Always, Form::Template, text, slots};
}
// Used both for alternatives, where one row of several is the whole message, and for additions
// that follow an unconditional row of the same code. An addition carries its own leading space or
// punctuation, since nothing is put between pieces.
constexpr Piece sayIf(Code code, When when, std::u16string_view text, Slots slots = plain)
{
    return {code, when, Form::Template, text, slots};
}
constexpr Piece join(Code code, std::u16string_view text, Slots slots = plain)
{
    return {code, When::Always, Form::Joined, text, slots};
}
constexpr Piece joinIf(Code code, When when, std::u16string_view text, Slots slots = plain)
{
    return {code, when, Form::Joined, text, slots};
}

// Sorted by code; the pieces of one code stay in the order in which they are put together.
constexpr Piece s_messages[] = {
    say(Code::NotGiven, u"{0} is not given."),
    say(Code::NextPageMasterNotFound, u"Next page-master with master-name=\"{0}\" is not found.", quote0),
    say(Code::PageMasterNotFound, u"Page-master with master-name=\"{0}\" is not found.", quote0),
    say(Code::FlowNotAssignedOnPage, u"fo:flow is not assigned on page: master-name=\"{0}\".", quote0),
    say(Code::UnassignedFlow, u"Unassigned flow: flow-name=\"{0}\".", quote0),
    say(Code::FlowMapNotFound, u"fo:flow-map with flow-map-name=\"{0}\" is not found.", quote0),
    say(Code::FlowMapMixesStaticContentAndFlow,
        u"Incorrect flow-map (mixture of fo:static-content and fo:flow): flow-map-name=\"{0}\".", quote0),
    say(Code::FlowMapSameFlowName, u"Incorrect flow-map (same flow-name): flow-map-name=\"{0}\", flow-name=\"{1}\".",
        quote1),
    say(Code::FlowMapSameRegionName,
        u"Incorrect flow-map (same region-name): flow-map-name=\"{0}\", region-name=\"{1}\".", quote1),
    say(Code::DuplicatedChangeBarClass, u"Duplicated change-bar-class: ''{0}''."),
    say(Code::MissingRegionBodyFlow, u"Missing region-body flow: master-name=\"{0}\".", quote0),
    say(Code::ContradictoryFormFieldValue,
        u"Contradictory value of attribute ''{1}'' with the same form-field name ''{0}''."),
    say(Code::FlowMapFlowNameNotFound,
        u"Incorrect flow-map (not found flow-name): flow-map-name=\"{0}\", flow-name=\"{1}\".", quote1),
    say(Code::UnresolvedDestination, u"Unresolved internal-destination: \"{0}\"."),
    say(Code::RequiresLaterVersion, u"This document requires version {0} or later."),
    say(Code::NoAreaOnFirstSpreadPage, u"No corresponding area on first spread page for spread region: {0}"),

    join(Code::UnknownElement, u"Unknown FO element: '{0}'."),
    say(Code::UnknownProperty, u"Unknown property: ''{0}''."),
    joinIf(Code::UnexpectedElement, When::Arg2Given, u"Unexpected FO element: '{0}' after '{1}' in '{2}'."),
    joinIf(Code::UnexpectedElement, When::Arg2Empty, u"Unexpected FO element: '{0}' as first child of '{2}'."),
    join(Code::UnexpectedDescendant, u"Unexpected FO element: '{0}' as descendant of '{1}'."),
    joinIf(Code::UnexpectedForeignElement, When::Arg2Given, u"Unexpected element: '{0}' after '{1}' in '{2}'."),
    joinIf(Code::UnexpectedForeignElement, When::Arg2Empty, u"Unexpected element: '{0}' as first child of '{2}'."),
    join(Code::UnexpectedForeignDescendant, u"Unexpected element: '{0}' as descendant of '{1}'."),
    joinIf(Code::UnexpectedText, When::Arg2Given, u"Unexpected text: '{0}' after '{1}' in '{2}'."),
    joinIf(Code::UnexpectedText, When::Arg2Empty, u"Unexpected text: '{0}' in '{2}'."),
    sayIf(Code::InvalidPropertyValue, When::Arg2EmptyArg3Given, u"Invalid property value: {0}: {1}.",
          {From::Arg1, From::Arg3, From::Arg3}),
    sayIf(Code::InvalidPropertyValue, When::NotArg2EmptyArg3Given, u"Invalid property value: {0}=\"{1}\".", quote1),
    say(Code::InvalidCompoundProperty, u"Invalid compound property: ''{0}''."),
    say(Code::UnknownExtensionProperty, u"Unknown extension property: ''{0}''."),
    say(Code::MissingRequiredProperty, u"Missing required property value: ''{0}'' on {1}."),
    say(Code::NoSatisfiedConditionalMaster,
        u"Satisfied conditional-page-master-reference is not found in fo:page-sequence-master master-name=\"{0}\".",
        quote0),
    say(Code::SubSequencesExhausted,
        u"Sub-sequence-specifiers in fo:page-sequence-master master-name=\"{0}\" are exhausted.", quote0),
    say(Code::DuplicateId, u"Duplicate id value: {0}=\"{1}\".", quote1),
    say(Code::UnresolvedId, u"Unresolved id value: \"{0}\"."),
    sayIf(Code::NotYetSupported, When::Arg2Given, u"Not yet supported: {0}={1}."),
    sayIf(Code::NotYetSupported, When::Arg2Empty, u"Not yet supported: {0}."),
    join(Code::DuplicateColorProfileName, u"Duplicate color-profile-name: '{0}'."),
    joinIf(Code::ExpectedElement, When::Arg2Given, u"Expected FO element: '{0}' after '{1}' in '{2}'."),
    joinIf(Code::ExpectedElement, When::Arg2EmptyArg3Given, u"Expected FO element: '{0}' as first child of '{2}'."),
    joinIf(Code::ExpectedElement, When::Arg2EmptyArg3Empty, u"Expected FO element: '{0}'."),
    say(Code::AmbiguousConditionalMasters,
        u"Ambiguous conditional-page-master-references are found in fo:page-sequence-master master-name=\"{0}\", "
        u"master-reference=\"{1}\" and \"{2}\".",
        quote12),
    say(Code::Duplicate, u"Duplicate {0}: \"{1}\"."),
    say(Code::UnresolvedIndexKey, u"Unresolved index-key value: \"{0}\"."),
    say(Code::EmptyContents, u"Empty contents: ''{0}''."),
    joinIf(Code::ExpectedForeignElement, When::Arg2Given, u"Expected element: '{0}' after '{1}' in '{2}'."),
    joinIf(Code::ExpectedForeignElement, When::Arg2EmptyArg3Given, u"Expected element: '{0}' as first child of '{2}'."),
    joinIf(Code::ExpectedForeignElement, When::Arg2EmptyArg3Empty, u"Expected element: '{0}'."),
    say(Code::ContradictoryFormFieldAttribute,
        u"Contradictory value of attribute ''{1}'' with the same form-field name ''{0}''."),
    say(Code::UnsupportedFunctionArgument, u"Unsupported function argument: {0}({1})."),
    say(Code::UnresolvedDestinationOfLink, u"Unresolved internal-destination: \"{0}\"."),
    say(Code::InsufficientPropertyValue, u"Insufficient property value: {0}=\"{1}\".", quote1),
    say(Code::InsufficientProperty, u"Insufficient property value: ''{0}''."),
    say(Code::NotGivenOnObject, u"{0} is not given."),
    say(Code::UnassignedFlowName, u"Unassigned flow: flow-name=\"{0}\".", quote0),
    say(Code::DuplicateFlowName, u"Duplicate flow-name=\"{0}\".", quote0),
    say(Code::CannotAccessFile, u"Cannot access file: {0}", quote0),
    say(Code::DuplicateRegionName, u"Duplicate region-name: ''{0}''."),
    say(Code::RegionsShareName, u"Different regions have same region-name: ''{0}''."),
    join(Code::UnexpectedFloatY, u"Unexpected '{0}' with float-y as descendant of '{1}'."),

    say(Code::ChangeBarBeginNotFound, u"fo:change-bar-begin with change-bar-class=\"{0}\" is not found.", quote0),
    say(Code::ChangeBarEndNotFound, u"fo:change-bar-end with change-bar-class=\"{0}\" is not found.", quote0),
    say(Code::UnresolvedDestinationWarning, u"Unresolved internal-destination: \"{0}\"."),
    joinIf(Code::UnexpectedElementWarning, When::Arg2Given, u"Unexpected element: '{0}' after '{1}' in '{2}'."),
    joinIf(Code::UnexpectedElementWarning, When::Arg2Empty, u"Unexpected element: '{0}' as first child of '{2}'."),
    join(Code::NeedBlockLevelElement, u"Need block level FO element: '{0}'."),
    say(Code::NoSeparationColorValue, u"No color value is given in rgb-icc separation: ''{0}''.",
        {From::Arg2ElseArg1, From::Arg2, From::Arg3}),
    say(Code::UnknownPantoneColor, u"Unknown PANTONE color name: ''{0}''.",
        {From::Arg2ElseArg1, From::Arg2, From::Arg3}),
    say(Code::InvalidRefId, u"Invalid {0} with ref-id=\"{1}\".", quote1),
    say(Code::UnresolvedDestinationNotice, u"Unresolved internal-destination: \"{0}\"."),
    join(Code::UnknownExtensionElement, u"Unknown extension element: '{0}'."),
    join(Code::UnspecifiedProperty, u"Unspecified or ambiguous property: {0}."),
    say(Code::OverlappedTableCell, u"Overlapped table cell: row={0} col={1}."),
    say(Code::DeprecatedElement, u"Deprecated FO element: ''{0}''."),
    say(Code::DeprecatedProperty, u"Deprecated property: ''{0}''."),
    joinIf(Code::DeprecatedProperty, When::Arg2Given, u" Please use {1} instead."),
    say(Code::DeprecatedPropertyValue, u"Deprecated property value: {0}=\"{1}\".", quote1),
    say(Code::ObsoletedProperty, u"Obsoleted property: ''{0}''."),
    say(Code::ObsoletedPropertyValue, u"Obsoleted property value: {0}=\"{1}\".", quote1),
    say(Code::UnknownLanguage, u"Unknown language: ''{0}''.", {From::Arg1ElseArg2, From::Arg2, From::Arg3}),
    say(Code::UnknownScript, u"Unknown script: ''{0}''.", {From::Arg1ElseArg2, From::Arg2, From::Arg3}),
    say(Code::IneffectiveProperty, u"Ineffective property: {0} on {1}"),
    joinIf(Code::IneffectiveProperty, When::Arg3Given, u" descendants of {2}."),
    joinIf(Code::IneffectiveProperty, When::Arg3Empty, u"."),
    say(Code::ScaleToFitImage, u"Scale to fit image ({1}, {2}).\n{0}"),
    say(Code::UnsupportedPropertyValue, u"Unsupported property value: {0}=\"{1}\".", quote1),
    say(Code::InvalidCharsetSyntax, u"Invalid @charset syntax."),
    say(Code::UnsupportedCharset, u"Unknown or unsupported @charset encoding: ''{0}''."),

    say(Code::CssInvalidSeparatorEnd, u"Invalid end of separator: ''{0}''."),
    say(Code::CssInvalidPseudoElement, u"Invalid pseudo element: ''{0}''."),
    say(Code::CssUnexpectedToken, u"Unexpected token: ''{0}''."),
    say(Code::CssInvalidClassAttribute, u"Invalid class attribute: ''{0}''."),
    say(Code::CssMissingAttributeName, u"Missing attribute name before ''{0}''."),
    say(Code::CssMissingClosingParenthesis, u"Missing closing parenthesis ''{1}'': unexpected ''{0}''."),
    say(Code::CssMissingOpeningParenthesis, u"Missing opening parenthesis ''{1}'': unexpected ''{0}''."),
    say(Code::CssInvalidAttributeName, u"Invalid attribute name: ''{0}''."),
    say(Code::CssInvalidLangValue, u"Invalid lang value: ''{0}''."),
    say(Code::CssInvalidPositionalCondition, u"Invalid positional condition: ''{0}''."),
    say(Code::CssUnknownProperty, u"Unknown property: ''{1}''."),
    say(Code::CssInvalidPropertyValue, u"Invalid property value: {1}: {2};"),
    say(Code::CssInvalidCharset, u"Invalid @charset value: ''{0}''."),
    say(Code::CssInvalidImportUrl, u"Invalid @import url: ''{0}''."),
    say(Code::CssInvalidMedia, u"Invalid @media value: ''{0}''."),
    say(Code::CssInvalidIdAttribute, u"Invalid id attribute: ''{0}''."),
    say(Code::CssInvalidNamespaceUrl, u"Invalid @namespace url: ''{0}''."),
    say(Code::CssMissingStyle, u"Missing style in selector: ''{0}''."),
    say(Code::CssInvalidDeclaration, u"Invalid declaration: ''{0}''."),
    say(Code::CssCannotLoadStyleSheet, u"Cannot load stylesheet: ''{1}''."),
    say(Code::CssInsufficientFunctionParameter, u"Insufficient function parameter: ''{1}''."),
    say(Code::CssTooManyFunctionParameters, u"Too many function parameters: ''{1}''."),
    say(Code::CssInvalidFunctionParameterType,
        u"Invalid function parameter type: function ''{1}'', parameter ''{2}''."),
    say(Code::CssImportNotFirst, u"@import rules must precede all other rules."),
    say(Code::CssInvalidColor, u"Invalid color value: ''{1}''."),
    say(Code::CssUnknownFunction, u"Unknown function call: ''{1}()''."),
    say(Code::CssInvalidCounterStyleName, u"Missing or invalid @counter-style name: ''{0}''."),
    say(Code::CssMissingRequiredProperty, u"Missing required property value: ''{1}'' on {2}."),
    say(Code::CssInsufficientPropertyValue, u"Insufficient property value: {1}: {2}."),
    say(Code::CssUnexpectedPropertyValue, u"Unexpected property value: ''{1}''."),
    say(Code::CssCannotCombineValues, u"Cannot be combined any other values: ''{1}''."),
    say(Code::CssUnknownPropertyName, u"Unknown property: ''{1}''."),
    say(Code::CssInvalidSelectorAfterPseudoElement, u"Invalid selector after pseudo element: ''{0}''."),
    say(Code::CssLimitReached, u"Style sheet not read further: {1}."),

    say(Code::CssIgnoredStringSet, u"*BUG* Ignore string-set: {0} ''{1}''."),
    say(Code::CssObsoletedPropertyValue, u"Obsoleted property value: {1}: {2};"),
    say(Code::CssUnsupportedPropertyValue, u"Unsupported property value: {1}: {2};"),
    say(Code::CssUnexpectedValueToken, u"Unexpected token: ''{0}''."),
    say(Code::CssDisplayOfRoot, u"Cannot specify ''display: {1}'' for the root element."),
    say(Code::CssDisplayOfReservedElement, u"Cannot specify ''display: {1}'' for <{2}>, must be ''{0}''."),

    say(Code::InvalidOptionSettingFile, u"Invalid Option Setting file.\n{0}"),
    say(Code::StartFormattingFailure, u"Start formatting failure: {0}.\n"),
    say(Code::InvalidOperatorDictionary, u"Invalid Operator Dictionary file.\n{0}"),
    say(Code::InvalidPageNumberSetup, u"Invalid page number {0} (expect {1})"),
    joinIf(Code::InvalidPageNumberSetup, When::Arg3Given, u": {2}"),
    joinIf(Code::InvalidPageNumberSetup, When::Arg3Empty, u"."),

    say(Code::AreaOverflow, u"Area overflow: {0}"),
    sayIf(Code::AreaOverflow, When::Arg2Given, u" (inline {0})", {From::Arg2, From::Arg2, From::Arg3}),
    sayIf(Code::AreaOverflow, When::Arg3Given, u" (block {0})", {From::Arg3, From::Arg2, From::Arg3}),
    say(Code::InvalidPageNumber, u"Invalid page number {0} (expect {1})"),
    joinIf(Code::InvalidPageNumber, When::Arg3Given, u": {2}"),
    joinIf(Code::InvalidPageNumber, When::Arg3Empty, u"."),
    say(Code::InvalidPageNumberWarning, u"Invalid page number {0} (expect {1})"),
    joinIf(Code::InvalidPageNumberWarning, When::Arg3Given, u": {2}"),
    joinIf(Code::InvalidPageNumberWarning, When::Arg3Empty, u"."),
    say(Code::AreaOverflowMinor, u"Area overflow, minor: {0}"),
    sayIf(Code::AreaOverflowMinor, When::Arg2Given, u" (inline {0})", {From::Arg2, From::Arg2, From::Arg3}),
    sayIf(Code::AreaOverflowMinor, When::Arg3Given, u" (block {0})", {From::Arg3, From::Arg2, From::Arg3}),
    say(Code::LineBreakingFailure, u"Breaking Paragraphs into Lines failure: @{0} (page {2})."),
    say(Code::LineBreakingUnbreakable, u"Breaking Paragraphs into Lines unbreakable: @{0} (page {2})."),
    say(Code::LineBreakingNarrowerWidth, u"Breaking Paragraphs into Lines narrower width: @{0} (page {2})."),
    say(Code::LineBreakingTooLargeParagraph, u"Breaking Paragraphs into Lines too large paragraph: @{0} (page {2})."),
    say(Code::LineBreakingOverflow, u"Breaking Paragraphs into Lines overflow: @{0} (page {2})."),
    say(Code::LineBreakingUnsupported, u"Breaking Paragraphs into Lines unsupported {1}: @{0} (page {2})."),
    say(Code::LineBreakingIntrudedFloat,
        u"Breaking Paragraphs into Lines unsupported intruded FloatArea: @{0} (page {2})."),
    say(Code::LineBreakingIntrudedFloatArea,
        u"Breaking Paragraphs into Lines unsupported intruded FloatArea: @{0} (page {2})."),
    say(Code::InvalidPageNumberNotice, u"Invalid page number {0} (expect {1})"),
    joinIf(Code::InvalidPageNumberNotice, When::Arg3Given, u": {2}"),
    joinIf(Code::InvalidPageNumberNotice, When::Arg3Empty, u"."),
    say(Code::UndefinedRefId, u"Invalid {0} with undefined or unappeared ref-id=\"{1}\".", quote1),
    say(Code::RefIdInside, u"Invalid {0} with ref-id=\"{1}\" contained inside {2}.", quote1),
};

// The binary search in generateErrorMessage needs this order, and it also keeps the pieces of one
// code next to each other. A row in the wrong place stops the build here. Equal neighbours pass,
// so the order of pieces within one code is not checked and has to be kept by hand.
static_assert(std::is_sorted(std::begin(s_messages), std::end(s_messages),
                             [](const Piece& a, const Piece& b) { return a.code < b.code; }),
              "the message table must stay sorted by code");

// Decides whether a piece belongs in the message. The caller passes the second and third entries
// of its argument array, which for InvalidPropertyValue may already have been shifted, so arg2 and
// arg3 here are not always the caller's own second and third arguments.
bool holds(When when, const UnicodeString& arg2, const UnicodeString& arg3)
{
    switch (when) {
    case When::Always:
        return true;
    case When::Arg2Given:
        return !arg2.isEmpty();
    case When::Arg2Empty:
        return arg2.isEmpty();
    case When::Arg3Given:
        return !arg3.isEmpty();
    case When::Arg3Empty:
        return arg3.isEmpty();
    case When::Arg2EmptyArg3Given:
        return arg2.isEmpty() && !arg3.isEmpty();
    case When::NotArg2EmptyArg3Given:
        return !(arg2.isEmpty() && !arg3.isEmpty());
    case When::Arg2EmptyArg3Empty:
        return arg2.isEmpty() && arg3.isEmpty();
    }
    // Each enumerator returns above. Any other value would land here, and its piece would be left
    // out.
    return false;
}

// Gives the text for one placeholder. All three pointers are dereferenced without a test, so the
// array must be full; an argument that was not given is an empty string, not a null pointer. The
// result is a copy, so softening quotes leaves the argument itself alone.
UnicodeString slotText(From from, const std::array<const UnicodeString*, 3>& args)
{
    switch (from) {
    case From::Arg1:
    case From::Arg2:
    case From::Arg3:
        return *args[static_cast<int>(from)];
    case From::Arg1Quoted:
    case From::Arg2Quoted:
    case From::Arg3Quoted:
        // The subtraction turns the quoted source into an index from 0 to 2, which holds only
        // while the quoted enumerators are consecutive.
        return Formatter::apostropheString(*args[static_cast<int>(from) - static_cast<int>(From::Arg1Quoted)]);
    case From::Arg2ElseArg1:
        // If both arguments are empty the placeholder prints nothing, and the rest of the wording
        // still appears.
        return args[1]->isEmpty() ? *args[0] : *args[1];
    case From::Arg1ElseArg2:
        return args[0]->isEmpty() ? *args[1] : *args[0];
    }
    return {};
}

// Literal text with {0}, {1}, {2} replaced and nothing else interpreted.
UnicodeString joinPieces(std::u16string_view text, const std::array<UnicodeString, 3>& slots)
{
    // Builds the result in one pass and does not look again at what it has put in. With "'{0}'
    // after '{1}'" and the arguments "{1}" and "b", the output is "'{1}' after 'b'": the braces
    // that came from an argument stay as they are.
    UnicodeString out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The length test comes before the two look-ahead reads, so a brace near the end of the
        // text is copied and not read past. Only one digit from 0 to 2 between braces counts; {3}
        // or {x} is copied as written.
        if (text[i] == u'{' && i + 2 < text.size() && text[i + 2] == u'}' && text[i + 1] >= u'0' &&
            text[i + 1] <= u'2') {
            out += slots[text[i + 1] - u'0'];
            // Passes over the digit and the closing brace; the loop's own step then passes over
            // the opening one, three units in all.
            i += 2;
        } else {
            // Copying goes unit by unit, so a character made of two UTF-16 units comes through
            // whole.
            out += static_cast<UChar>(text[i]);
        }
    }
    return out;
}

// Puts a condition into words for errorMessagePieces. It must be kept in step with holds, which
// tests the same conditions. The views returned refer to literals and stay valid after the call.
std::u16string_view conditionText(When when)
{
    switch (when) {
    case When::Always:
        return {};
    case When::Arg2Given:
        return u"{1} given";
    case When::Arg2Empty:
        return u"{1} empty";
    case When::Arg3Given:
        return u"{2} given";
    case When::Arg3Empty:
        return u"{2} empty";
    case When::Arg2EmptyArg3Given:
        return u"{1} empty, {2} given";
    // "Not (second empty and third given)" is the same as "second given or third empty", which is
    // the form shown here.
    case When::NotArg2EmptyArg3Given:
        return u"{1} given or {2} empty";
    case When::Arg2EmptyArg3Empty:
        return u"{1} and {2} empty";
    }
    return {};
}

UnicodeString viewText(std::u16string_view text)
{
    // A view need not end in a null character, so the length is passed along with the pointer.
    return UnicodeString(text.data(), static_cast<int32_t>(text.size()));
}

} // namespace

// Prepares a value that will stand between double quotes: say "x" becomes say 'x'. A text that
// already holds an apostrophe comes back unchanged, double quotes included, because after the
// replacement its own apostrophes could not be told from the softened quotes.
UnicodeString Formatter::apostropheString(const UnicodeString& text)
{
    if (text.indexOf(u'\'') >= 0)
        return text;
    UnicodeString softened(text);
    softened.findAndReplace(UnicodeString(u'"'), UnicodeString(u'\''));
    return softened;
}

// Looks up the rows of the code, keeps those whose condition holds and joins their texts in table
// order. The arguments are expected as empty strings when there is nothing to say, since emptiness
// is what selects the wording.
UnicodeString Formatter::generateErrorMessage(QmEngineErrorCode code, const UnicodeString& arg1,
                                              const UnicodeString& arg2, const UnicodeString& arg3)
{
    // Pointers let the arguments be put in another order without copying the strings. They refer
    // to the caller's strings, which outlive this call.
    std::array<const UnicodeString*, 3> args{&arg1, &arg2, &arg3};
    // A property value reported without the property's name in front: read the arguments from the second on, so the
    // message still names the property and shows the value.
    if (code == Code::InvalidPropertyValue && arg1.isEmpty() && !arg2.isEmpty())
        args = {&arg2, &arg3, &arg1};

    // The search compares a row with a bare code in both directions, so both overloads are needed.
    // They must order codes as the check below the table does.
    struct ByCode
    {
        bool operator()(const Piece& piece, Code c) const { return piece.code < c; }
        bool operator()(Code c, const Piece& piece) const { return c < piece.code; }
    };
    auto [first, last] = std::equal_range(std::begin(s_messages), std::end(s_messages), code, ByCode());
    // A code without a row still gives a message, with its number as the only detail; the
    // arguments are not shown in that case.
    if (first == last) {
        auto number = std::to_string(toCode(code));
        return ZuCommonNS::ZuMessage(u"Formatting error {0}.").format(UnicodeString::fromUTF8(number));
    }

    UnicodeString message;
    // For DeprecatedProperty with "a" and "b" both rows hold, giving "Deprecated property: 'a'."
    // and then " Please use b instead." With an empty second argument the second row is skipped
    // and the message ends after the first sentence.
    for (const Piece& piece : std::span(first, last)) {
        // Conditions and slots both read the array and not the parameters. For
        // InvalidPropertyValue with an empty first argument, "color" and "x", the array is
        // "color", "x" and empty, so the row with the equals sign is chosen and prints color="x".
        if (!holds(piece.when, *args[1], *args[2]))
            continue;
        // All three slots are filled even when the piece has fewer placeholders; those its text
        // does not mention are not printed.
        std::array<UnicodeString, 3> slots{slotText(piece.slots[0], args), slotText(piece.slots[1], args),
                                           slotText(piece.slots[2], args)};
        if (piece.form == Form::Template)
            message += ZuCommonNS::ZuMessage(viewText(piece.text)).format(slots[0], slots[1], slots[2]);
        else
            message += joinPieces(piece.text, slots);
    }
    return message;
}

// Lists the table row by row, so a code with several pieces appears several times, in the order
// its pieces are joined. No condition is tested; each is given in words beside its text. The
// fallback wording for a code without a row is not in the list, nor is the shift of arguments that
// generateErrorMessage makes for InvalidPropertyValue.
std::vector<ErrorMessagePiece> errorMessagePieces()
{
    std::vector<ErrorMessagePiece> pieces;
    // Each slot shows the placeholder of the argument it takes, so that a piece that puts the second argument in
    // its {0} reads {1} here.
    const std::array<UnicodeString, 3> arguments{u"{0}", u"{1}", u"{2}"};
    const std::array<const UnicodeString*, 3> args{&arguments[0], &arguments[1], &arguments[2]};
    for (const Piece& piece : s_messages) {
        std::array<UnicodeString, 3> slots;
        for (std::size_t i = 0; i < slots.size(); ++i)
            slots[i] = slotText(piece.slots[i], args);
        // Goes through the same two paths as generateErrorMessage, so doubled apostrophes are
        // already single in the listed text. The first row of InvalidPropertyValue takes its {1}
        // from the third argument and so reads "Invalid property value: {0}: {2}."
        UnicodeString text = piece.form == Form::Template
                                 ? ZuCommonNS::ZuMessage(viewText(piece.text)).format(slots[0], slots[1], slots[2])
                                 : joinPieces(piece.text, slots);
        pieces.push_back({toCode(piece.code), conditionText(piece.when), text});
    }
    return pieces;
}

// Pairs the number of a code with its finished wording. The arguments have the same meaning and
// order as in generateErrorMessage, and a code without a row still gives an error that carries its
// number.
ZuCommonNS::ZuError engineError(QmEngineErrorCode code, const UnicodeString& arg1, const UnicodeString& arg2,
                                const UnicodeString& arg3)
{
    return ZuCommonNS::ZuError(toCode(code), Formatter::generateErrorMessage(code, arg1, arg2, arg3));
}

} // namespace GyrEngine
