#include "engine/Errors.h"
#include "engine/Formatter.h"

#include <gtest/gtest.h>

using namespace GyrEngine;
using Code = QmEngineErrorCode;

namespace {

std::string message(Code code, const UnicodeString& a1 = {}, const UnicodeString& a2 = {}, const UnicodeString& a3 = {})
{
    // toUTF8String appends to the string it is given and returns a reference to it, so the local
    // must start empty and is copied out by the return.
    std::string text;
    return Formatter::generateErrorMessage(code, a1, a2, a3).toUTF8String(text);
}

// One row: a code, its arguments by position and the complete text expected. An argument that a
// message does not get is written as u"", which is also what selects the shorter form of some
// messages.
struct Wording
{
    Code code;
    const char16_t* arg1;
    const char16_t* arg2;
    const char16_t* arg3;
    const char* expected;
};

// GoogleTest finds this overload by its argument type and prints the expected message for a row,
// where it would otherwise dump the bytes of the struct.
void PrintTo(const Wording& w, std::ostream* os)
{
    *os << w.expected;
}

// No set-up is needed, since generateErrorMessage is static and a row carries everything the test
// reads.
class ErrorWording : public testing::TestWithParam<Wording>
{
};

TEST_P(ErrorWording, ReadsAsTheTableSays)
{
    const Wording& w = GetParam();
    EXPECT_EQ(message(w.code, w.arg1, w.arg2, w.arg3), w.expected);
}

// The cases are numbered by position (Table/ErrorWording.ReadsAsTheTableSays/0 and so on), so a
// row put in the middle renumbers those after it. The same code often stands in several rows to
// show how an empty argument changes the form: AreaOverflow with "3pt" and "4pt" prints both
// extents in brackets, and with two empty strings it ends after the object's name.
INSTANTIATE_TEST_SUITE_P(
    Table, ErrorWording,
    testing::Values(
        // Templates: two apostrophes print one; placeholders take their arguments.
        Wording{Code::UnknownProperty, u"foo", u"", u"", "Unknown property: 'foo'."},
        Wording{Code::NotGiven, u"master-name", u"", u"", "master-name is not given."},
        // Quoted arguments: double quotes become apostrophes, unless an apostrophe is already there.
        Wording{Code::PageMasterNotFound, u"a\"b", u"", u"", "Page-master with master-name=\"a'b\" is not found."},
        Wording{Code::PageMasterNotFound, u"it's \"x\"", u"", u"",
                "Page-master with master-name=\"it's \"x\"\" is not found."},
        // Joined messages: apostrophes and braces print as they stand, also inside the arguments.
        Wording{Code::UnknownElement, u"fo:bogus", u"", u"", "Unknown FO element: 'fo:bogus'."},
        Wording{Code::UnknownElement, u"{0}'x'", u"", u"", "Unknown FO element: '{0}'x''."},
        Wording{Code::UnexpectedElement, u"fo:block", u"fo:flow", u"fo:page-sequence",
                "Unexpected FO element: 'fo:block' after 'fo:flow' in 'fo:page-sequence'."},
        Wording{Code::UnexpectedElement, u"fo:block", u"", u"fo:root",
                "Unexpected FO element: 'fo:block' as first child of 'fo:root'."},
        Wording{Code::ExpectedElement, u"fo:flow", u"", u"", "Expected FO element: 'fo:flow'."},
        Wording{Code::ExpectedElement, u"fo:flow", u"", u"fo:page-sequence",
                "Expected FO element: 'fo:flow' as first child of 'fo:page-sequence'."},
        // Choices by empty arguments.
        Wording{Code::InvalidPropertyValue, u"font", u"", u"12pt", "Invalid property value: font: 12pt."},
        Wording{Code::InvalidPropertyValue, u"font", u"12\"pt", u"", "Invalid property value: font=\"12'pt\"."},
        Wording{Code::NotYetSupported, u"x", u"y", u"", "Not yet supported: x=y."},
        Wording{Code::NotYetSupported, u"x", u"", u"", "Not yet supported: x."},
        Wording{Code::DeprecatedProperty, u"a", u"b", u"", "Deprecated property: 'a'. Please use b instead."},
        Wording{Code::DeprecatedProperty, u"a", u"", u"", "Deprecated property: 'a'."},
        Wording{Code::IneffectiveProperty, u"p", u"fo:x", u"fo:y",
                "Ineffective property: p on fo:x descendants of fo:y."},
        Wording{Code::IneffectiveProperty, u"p", u"fo:x", u"", "Ineffective property: p on fo:x."},
        Wording{Code::InvalidPageNumberSetup, u"3", u"4", u"", "Invalid page number 3 (expect 4)."},
        Wording{Code::InvalidPageNumberSetup, u"3", u"4", u"why", "Invalid page number 3 (expect 4): why"},
        Wording{Code::AreaOverflow, u"fo:block", u"", u"", "Area overflow: fo:block"},
        Wording{Code::AreaOverflow, u"fo:block", u"3pt", u"4pt", "Area overflow: fo:block (inline 3pt) (block 4pt)"},
        Wording{Code::AreaOverflowMinor, u"b", u"", u"2pt", "Area overflow, minor: b (block 2pt)"},
        // Codes that print another argument than the first.
        Wording{Code::UnknownPantoneColor, u"pantone", u"PANTONE 999 C", u"",
                "Unknown PANTONE color name: 'PANTONE 999 C'."},
        Wording{Code::ScaleToFitImage, u"a.png", u"0.5", u"0.25", "Scale to fit image (0.5, 0.25).\na.png"},
        Wording{Code::CssUnknownProperty, u"", u"colr", u"", "Unknown property: 'colr'."},
        Wording{Code::InvalidOptionSettingFile, u"/x.xml", u"", u"", "Invalid Option Setting file.\n/x.xml"},
        Wording{Code::StartFormattingFailure, u"FOTree is null.", u"", u"",
                "Start formatting failure: FOTree is null..\n"},
        Wording{Code::CannotAccessFile, u"file:///etc/\"passwd\"", u"", u"",
                "Cannot access file: file:///etc/'passwd'"}));

// Callers that put the name or value in another position than the template prints still get it into the text.
INSTANTIATE_TEST_SUITE_P(ArgumentsElsewhere, ErrorWording,
                         testing::Values(Wording{Code::UnknownPantoneColor, u"PANTONE 999 C", u"", u"",
                                                 "Unknown PANTONE color name: 'PANTONE 999 C'."},
                                         Wording{Code::NoSeparationColorValue, u"sep", u"", u"",
                                                 "No color value is given in rgb-icc separation: 'sep'."},
                                         Wording{Code::UnknownLanguage, u"", u"xx", u"", "Unknown language: 'xx'."},
                                         Wording{Code::UnknownScript, u"", u"Zzzz", u"", "Unknown script: 'Zzzz'."},
                                         Wording{Code::InvalidPropertyValue, u"", u"font", u"12pt",
                                                 "Invalid property value: font=\"12pt\"."}));

TEST(ErrorMessages, CodesWithoutMessageNameTheirNumber)
{
    // The fallback prints the code in decimal: 0x2A05 is 10752 + 5 = 10757. The cast allows a
    // number to be passed without an enumerator for it.
    EXPECT_EQ(message(static_cast<Code>(0x2A05)), "Formatting error 10757.");
    EXPECT_EQ(message(Code::NoAreaTree), "Formatting error 14339.");
    // The argument "x" is dropped here, as the fallback text holds nothing but the number.
    EXPECT_EQ(message(static_cast<Code>(0x3212), u"x"), "Formatting error 12818.");
}

TEST(ErrorMessages, EngineErrorCarriesCodeAndMessage)
{
    ZuError error = engineError(Code::UnknownProperty, u"foo");
    // Pins the number behind UnknownProperty, which hosts see through getCode(). Changing the
    // enumerator's value breaks this line even if the wording stays.
    EXPECT_EQ(error.getCode(), 0x2A02u);
    EXPECT_EQ(error.getMessage(), UnicodeString(u"Unknown property: 'foo'."));
    EXPECT_TRUE(error.isWarning());
    // engineError was given no position, and -1 is how a missing line number reads.
    EXPECT_EQ(error.getLineNumber(), -1);
}

} // namespace
