// The codes of every error and warning the engine reports, and the one table that words them. The typographic
// analyzer keeps its own codes and words them itself (analyzer/AnalyzerErrors.h).
//
// A code's level is in its bits (`code & 0x380`, see ZuError); the ranges group codes by the part of the engine that
// issues them. Issuers build a ZuError with `engineError` (or `Formatter::generateErrorMessage` for the text alone)
// and throw it or hand it to `Formatter::issueError`.
#pragma once

#include "common/ZuError.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace GyrEngine {

using icu::UnicodeString;

enum class QmEngineErrorCode : std::uint16_t
{
    None = 0,

    // Page masters, flows, flow maps, change bars, form fields, spreads and the required version.
    NotGiven = 0x2801,
    NextPageMasterNotFound = 0x2802,
    PageMasterNotFound = 0x2803,
    FlowNotAssignedOnPage = 0x2804,
    UnassignedFlow = 0x2805,
    FlowMapNotFound = 0x2806,
    FlowMapMixesStaticContentAndFlow = 0x2807,
    FlowMapSameFlowName = 0x2808,
    FlowMapSameRegionName = 0x2809,
    DuplicatedChangeBarClass = 0x280A,
    MissingRegionBodyFlow = 0x280B,
    ContradictoryFormFieldValue = 0x280C,
    FlowMapFlowNameNotFound = 0x280D,
    UnresolvedDestination = 0x280E,
    RequiresLaterVersion = 0x280F,
    NoAreaOnFirstSpreadPage = 0x2810,

    // Content and property validation of formatting objects.
    UnknownElement = 0x2A01,
    UnknownProperty = 0x2A02,
    UnexpectedElement = 0x2A03,
    UnexpectedDescendant = 0x2A04,
    UnexpectedForeignElement = 0x2A06,
    UnexpectedForeignDescendant = 0x2A07,
    UnexpectedText = 0x2A08,
    InvalidPropertyValue = 0x2A09,
    InvalidCompoundProperty = 0x2A0A,
    UnknownExtensionProperty = 0x2A0B,
    MissingRequiredProperty = 0x2A0C,
    NoSatisfiedConditionalMaster = 0x2A0D,
    SubSequencesExhausted = 0x2A0F,
    DuplicateId = 0x2A10,
    UnresolvedId = 0x2A11,
    NotYetSupported = 0x2A13,
    DuplicateColorProfileName = 0x2A14,
    ExpectedElement = 0x2A16,
    AmbiguousConditionalMasters = 0x2A17,
    Duplicate = 0x2A18,
    UnresolvedIndexKey = 0x2A19,
    EmptyContents = 0x2A1A,
    ExpectedForeignElement = 0x2A1B,
    ContradictoryFormFieldAttribute = 0x2A1C,
    UnsupportedFunctionArgument = 0x2A1D,
    UnresolvedDestinationOfLink = 0x2A1E,
    InsufficientPropertyValue = 0x2A1F,
    InsufficientProperty = 0x2A20,
    NotGivenOnObject = 0x2A21,
    UnassignedFlowName = 0x2A22,
    DuplicateFlowName = 0x2A23,
    CannotAccessFile = 0x2A24,
    DuplicateRegionName = 0x2A25,
    RegionsShareName = 0x2A26,
    UnexpectedFloatY = 0x2A27,

    // Change bars, destinations, colours, deprecated and obsolete features, languages, scripts and @charset.
    ChangeBarBeginNotFound = 0x2B01,
    ChangeBarEndNotFound = 0x2B02,
    UnresolvedDestinationWarning = 0x2B03,
    UnexpectedElementWarning = 0x2B83,
    NeedBlockLevelElement = 0x2B84,
    NoSeparationColorValue = 0x2B85,
    UnknownPantoneColor = 0x2B86,
    InvalidRefId = 0x2B88,
    UnresolvedDestinationNotice = 0x2B89,
    UnknownExtensionElement = 0x2B8A,
    UnspecifiedProperty = 0x2B8B,
    OverlappedTableCell = 0x2B8C,
    DeprecatedElement = 0x2B8E,
    DeprecatedProperty = 0x2B8F,
    DeprecatedPropertyValue = 0x2B90,
    ObsoletedProperty = 0x2B92,
    ObsoletedPropertyValue = 0x2B93,
    UnknownLanguage = 0x2B94,
    UnknownScript = 0x2B95,
    IneffectiveProperty = 0x2B97,
    ScaleToFitImage = 0x2B98,
    UnsupportedPropertyValue = 0x2B99,
    InvalidCharsetSyntax = 0x2B9A,
    UnsupportedCharset = 0x2B9B,

    // CSS syntax, selectors and declarations.
    CssInvalidSeparatorEnd = 0x3202,
    CssInvalidPseudoElement = 0x3203,
    CssUnexpectedToken = 0x3204,
    CssInvalidClassAttribute = 0x3205,
    CssMissingAttributeName = 0x3206,
    CssMissingClosingParenthesis = 0x3207,
    CssMissingOpeningParenthesis = 0x3208,
    CssInvalidAttributeName = 0x3209,
    CssInvalidLangValue = 0x320A,
    CssInvalidPositionalCondition = 0x320B,
    CssUnknownProperty = 0x320C,
    CssInvalidPropertyValue = 0x320D,
    CssInvalidCharset = 0x320E,
    CssInvalidImportUrl = 0x320F,
    CssInvalidMedia = 0x3210,
    CssInvalidIdAttribute = 0x3211,
    CssInvalidNamespaceUrl = 0x3214,
    CssMissingStyle = 0x3215,
    CssInvalidDeclaration = 0x3216,
    CssCannotLoadStyleSheet = 0x3217,
    CssInsufficientFunctionParameter = 0x3218,
    CssTooManyFunctionParameters = 0x3219,
    CssInvalidFunctionParameterType = 0x321A,
    CssImportNotFirst = 0x321B,
    CssInvalidColor = 0x321C,
    CssUnknownFunction = 0x321D,
    CssInvalidCounterStyleName = 0x321E,
    CssMissingRequiredProperty = 0x321F,
    CssInsufficientPropertyValue = 0x3220,
    CssUnexpectedPropertyValue = 0x3221,
    CssCannotCombineValues = 0x3222,
    CssUnknownPropertyName = 0x3223,
    CssInvalidSelectorAfterPseudoElement = 0x3224,
    CssLimitReached = 0x3225,

    // CSS values and the display property.
    CssIgnoredStringSet = 0x3383,
    CssObsoletedPropertyValue = 0x3384,
    CssUnsupportedPropertyValue = 0x3385,
    CssUnexpectedValueToken = 0x3386,
    CssDisplayOfRoot = 0x3387,
    CssDisplayOfReservedElement = 0x3388,

    // Set-up failures.
    InvalidOptionSettingFile = 0x3801,
    NoAreaTree = 0x3803,
    UnsupportedAreaTreeVersion = 0x3804,
    StartFormattingFailure = 0x3805,
    InvalidOperatorDictionary = 0x3806,
    InvalidPageNumberSetup = 0x3807,

    // Layout: area overflow, page numbers, total-fit line breaking and reference ids.
    AreaOverflow = 0x3A02,
    InvalidPageNumber = 0x3A03,
    InvalidPageNumberWarning = 0x3B03,
    AreaOverflowMinor = 0x3B82,
    LineBreakingFailure = 0x3B84,
    LineBreakingUnbreakable = 0x3B85,
    LineBreakingNarrowerWidth = 0x3B86,
    LineBreakingTooLargeParagraph = 0x3B87,
    LineBreakingOverflow = 0x3B88,
    LineBreakingUnsupported = 0x3B89,
    LineBreakingIntrudedFloat = 0x3B8A,
    LineBreakingIntrudedFloatArea = 0x3B8B,
    InvalidPageNumberNotice = 0x3B8D,
    UndefinedRefId = 0x3B8E,
    RefIdInside = 0x3B8F,

    // Missing, fallback and emulated glyphs, worded by the glyph report itself: one code per kind and report level
    // (1 information, 2 warning, 3 error, 4 fatal).
    MissingGlyphFatal = 0x5804,
    FallbackGlyphFatal = 0x5805,
    EmulatedSmallCapsFatal = 0x5806,
    EmulatedItalicFatal = 0x5807,
    MissingGlyphWarning = 0x5A02,
    FallbackGlyphWarning = 0x5A03,
    EmulatedSmallCapsWarning = 0x5A04,
    EmulatedItalicWarning = 0x5A05,
    MissingGlyphError = 0x5B02,
    FallbackGlyphError = 0x5B03,
    EmulatedSmallCapsError = 0x5B04,
    EmulatedItalicError = 0x5B05,
    MissingGlyphNotice = 0x5B82,
    FallbackGlyphNotice = 0x5B83,
    EmulatedSmallCapsNotice = 0x5B85,
    EmulatedItalicNotice = 0x5B86,
};

constexpr std::uint32_t toCode(QmEngineErrorCode code) noexcept
{
    return static_cast<std::uint32_t>(code);
}

// One piece of a code's message as the message table holds it: its text as printed, with {0}, {1} and {2} where the
// arguments go, and when it is used (empty: always). A code's message is its pieces in order; codes that other
// parts of the engine word themselves have none.
struct ErrorMessagePiece
{
    std::uint32_t code;
    std::u16string_view condition;
    UnicodeString text;
};
std::vector<ErrorMessagePiece> errorMessagePieces();

// An error of that code with its worded message (Formatter::generateErrorMessage) and no location.
ZuCommonNS::ZuError engineError(QmEngineErrorCode code, const UnicodeString& arg1 = {}, const UnicodeString& arg2 = {},
                                const UnicodeString& arg3 = {});

} // namespace GyrEngine
