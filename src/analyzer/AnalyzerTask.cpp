// The walk over a subtree's text, corner rectangles, and the messages and issuing of findings.
#include "analyzer/AnalyzerTask.h"

#include "common/ZuError.h"
#include "common/ZuMessage.h"
#include "common/ZuValue.h"
#include "engine/Formatter.h"

#include <charconv>
#include <cstdlib>
#include <string>

namespace GyrAnalyzer {

using ZuCommonNS::ZuError;
using ZuCommonNS::ZuValue;

// Collects in document order, depth first, by following child, sibling and parent links. A null
// area gives an empty text.
UnicodeString AnalyzerTask::getAllText(const Area* area)
{
    UnicodeString text;
    if (!area)
        return text;
    // Iterative, so that deep nesting costs no stack.
    const Area* at = area;
    for (;;) {
        const Area* down = nullptr;
        // A text area is a leaf here: its text is taken and its children are not visited. Only a
        // text equal to one line feed is dropped; a line feed within a longer text stays.
        if (at->isTextArea()) {
            UnicodeString piece = at->getText();
            if (piece != u"\n")
                text += piece;
        } else {
            for (const Area* child = at->getFirstChildArea(); child; child = child->getNextSiblingArea())
                if (child->isNormalArea()) {
                    down = child;
                    break;
                }
        }
        if (down) {
            at = down;
            continue;
        }
        // Onward: the next sibling that is an area, else up until one is found, never past `area`.
        for (;;) {
            // Tested before the sibling step, so that the siblings of the starting area are never
            // entered.
            if (at == area)
                return text;
            if (const Area* next = at->getNextSiblingArea()) {
                at = next;
                break;
            }
            // The parent has been handled already, so the next round only looks for its sibling.
            // Running out of parents ends the walk with what was gathered.
            at = at->getParentArea();
            if (!at)
                return text;
        }
    }
}

// A negative extent reaches back from the origin: x 10 with width -4 gives left 6 and right 10.
// The result holds corners, so passing it through here again would misread them as extents.
ZuAreaRect AnalyzerTask::absoluteRect(const ZuAreaRect& rect)
{
    // The fields hold x, y, width and height.
    const ZuLength x = rect.left, y = rect.top, w = rect.right, h = rect.bottom;
    ZuAreaRect corners;
    if (w >= 0.0f) {
        corners.left = x;
        corners.right = x + w;
    } else {
        corners.left = x + w;
        corners.right = x;
    }
    if (h >= 0.0f) {
        corners.top = y;
        corners.bottom = y + h;
    } else {
        corners.top = y + h;
        corners.bottom = y;
    }
    return corners;
}

// In a vertical writing mode lines advance sideways, so the block dimension is the horizontal one.
ZuLength AnalyzerTask::horizontalExtent(const Area* area)
{
    return area->isVerticalWritingMode() ? area->getBPDimValue() : area->getIPDimValue();
}

ZuLength AnalyzerTask::verticalExtent(const Area* area)
{
    return area->isVerticalWritingMode() ? area->getIPDimValue() : area->getBPDimValue();
}

namespace {

using Code = QmErrorCodeANALYSIS;

// What each code of the analyzer says: the word that names its kind of finding when a report has no text, and the
// text its check writes, as the message formatter reads it.
struct FindingWording
{
    Code code;
    const char16_t* category;
    // Null for a code that has only its category word; findingText then gives an empty text.
    const char16_t* pattern;
    // When a report of the code has that text; null: always (every report has its location line).
    const char16_t* when = nullptr;
};

constexpr FindingWording s_findings[] = {
    {Code::AnalyzerFinding, u"Analyzer", nullptr},
    {Code::AnalyzerHyphen, u"Hyphen", u"Consecutive hyphens: {0}", u"on the first line of the run"},
    {Code::AnalyzerEndBlankPages, u"EndBlankPages", u"Too many blank pages: {0}", u"on the document's last page"},
    {Code::AnalyzerLineStart, u"LineStartEnd", u"Lines starting with same text: {0}"},
    {Code::AnalyzerLineEnd, u"LineStartEnd", u"Lines ending with same text: {0}"},
    {Code::AnalyzerPageWidow, u"PageWidow", u"Page widow: {0}"},
    {Code::AnalyzerParagraphWidow, u"ParagraphWidow", u"Paragraph widow:: length: {0}; minimum: {1}"},
    {Code::AnalyzerUnbalancedSpread, u"UnbalancedSpread",
     u"Unbalanced spread:: longer-page: {0}; region-name: {1}; left: {2}; right: {3}; difference: {4}pt"},
};

constexpr const char16_t* s_canceled = u"Analysis was canceled";
constexpr const char16_t* s_unknown = u"Unknown Error on Analysis";
// The line after every finding's text: the page and the corners of the rectangle it marks.
constexpr const char16_t* s_location = u"location:: page: {0}; ax: {1}; ay: {2}; bx: {3}; by: {4};";

// The result points into the static table and stays valid. It is null for a code without an entry,
// such as AnalysisCanceled, so callers must test it.
const FindingWording* wordingOf(Code code)
{
    for (const FindingWording& wording : s_findings)
        if (wording.code == code)
            return &wording;
    return nullptr;
}

const char16_t* categoryWord(Code code)
{
    const FindingWording* wording = wordingOf(code);
    return wording ? wording->category : nullptr;
}

// Thrown and queued findings are both built here, so a code reads the same either way.
ZuError findingError(QmErrorCodeANALYSIS code, const UnicodeString& text, int number)
{
    return ZuError(toCode(code), makeErrorMessage(code, text, number), UnicodeString(), -1, -1, UnicodeString());
}

} // namespace

// Widening 0.1f directly to double would show as 0.10000000149; going through its shortest decimal
// text gives 0.1. to_chars writes no terminating zero, hence the string built from the range
// before strtod.
UnicodeString lengthText(ZuLength length, bool bare)
{
    const float value = length;
    char digits[32];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    const double shortest = std::strtod(std::string(digits, end).c_str(), nullptr);
    return ZuValue(shortest, bare ? ZuCommonNS::ZuUnitType::number : ZuCommonNS::ZuUnitType::pt).toString();
}

// The value holds 32 bits, so `number` must fit in them.
UnicodeString integerText(long long number)
{
    return ZuValue(static_cast<std::int32_t>(number)).toString();
}

// For a code in the table a given text replaces everything, the number included; without one,
// AnalyzerHyphen with 3 gives "Hyphen (3)." A canceled analysis instead keeps its own sentence and
// puts the text on a second line.
UnicodeString makeErrorMessage(QmErrorCodeANALYSIS code, const UnicodeString& text, int number)
{
    UnicodeString suffix;
    if (number != 0)
        suffix = UnicodeString(u" (") + integerText(number) + u")";
    if (const char16_t* word = categoryWord(code))
        return text.isEmpty() ? UnicodeString(word) + suffix + u"." : text;
    if (code == QmErrorCodeANALYSIS::AnalysisCanceled) {
        UnicodeString message = UnicodeString(s_canceled) + suffix + u".";
        if (!text.isEmpty())
            message += UnicodeString(u"\n") + text;
        return message;
    }
    return UnicodeString(s_unknown) + suffix + u".";
}

void throwError(QmErrorCodeANALYSIS code, const UnicodeString& text, int number)
{
    throw findingError(code, text, number);
}

// Without a formatter there is no queue, and the finding is dropped.
void pushError(Formatter* formatter, QmErrorCodeANALYSIS code, const UnicodeString& text, int number)
{
    if (formatter)
        formatter->pushError(findingError(code, text, number));
}

// A fatal level throws even when `formatter` is null. The exception leaves through the hook and
// the walk, so the remaining checks do not finish that page.
void issueError(Formatter* formatter, QmErrorCodeANALYSIS code, const UnicodeString& text, int number)
{
    if (ZuCommonNS::getErrorLevel(toCode(code)) == ZuCommonNS::ZuErrorLevel::fatal)
        throwError(code, text, number);
    pushError(formatter, code, text, number);
}

// `rect` must already hold corners, not width and height. The location line makes the text
// non-empty, so makeErrorMessage passes it through unchanged and the number 0 has no effect. An
// empty `message` leaves the location line alone.
void issueError(Formatter* formatter, QmErrorCodeANALYSIS code, int page, const ZuAreaRect& rect,
                const UnicodeString& message)
{
    UnicodeString text;
    if (!message.isEmpty())
        text = message + u"\n";
    text += ZuCommonNS::ZuMessage(s_location)
                .format({integerText(page), lengthText(rect.left, true), lengthText(rect.top, true),
                         lengthText(rect.right, true), lengthText(rect.bottom, true)});
    issueError(formatter, code, text, 0);
}

UnicodeString findingText(QmErrorCodeANALYSIS code, std::initializer_list<UnicodeString> figures)
{
    const FindingWording* wording = wordingOf(code);
    return wording && wording->pattern ? ZuCommonNS::ZuMessage(wording->pattern).format(figures) : UnicodeString();
}

std::vector<GyrEngine::ErrorMessagePiece> findingMessages()
{
    // A report with no text of its own names its kind; one from a check has its text, then the location line,
    // whose places come after the text's.
    std::vector<GyrEngine::ErrorMessagePiece> pieces;
    // Formatting a pattern with these texts puts places back in place of figures, renumbered from
    // `from`: placeholders(2, 5) gives {2} to {6}.
    auto placeholders = [](int from, int count) {
        std::vector<UnicodeString> texts;
        for (int i = from; i < from + count; ++i)
            texts.push_back(UnicodeString(u"{") + integerText(i) + u"}");
        return texts;
    };
    // These pieces follow the branch for canceled analyses in makeErrorMessage and have to change
    // together with it.
    pieces.push_back({toCode(Code::AnalysisCanceled), {}, UnicodeString(s_canceled)});
    pieces.push_back({toCode(Code::AnalysisCanceled), u"a count given", u" ({0})"});
    pieces.push_back({toCode(Code::AnalysisCanceled), {}, u"."});
    pieces.push_back({toCode(Code::AnalysisCanceled), u"a text given", u"\n{1}"});
    for (const FindingWording& wording : s_findings) {
        if (!wording.pattern) {
            pieces.push_back({toCode(wording.code), {}, UnicodeString(wording.category) + u"."});
            continue;
        }
        // Each opening brace counts as one place, so a pattern may use braces for nothing else and
        // each place only once. The paragraph widow has two, which makes its location line start
        // at {2}.
        int figures = 0;
        for (const char16_t* c = wording.pattern; *c; ++c)
            figures += *c == u'{';
        // Five covers the longest pattern, the unbalanced spread with {0} to {4}; a pattern with
        // more places needs more here and in the format call below.
        const std::vector<UnicodeString> own = placeholders(0, 5);
        const std::vector<UnicodeString> location = placeholders(figures, 5);
        const UnicodeString text =
            ZuCommonNS::ZuMessage(wording.pattern).format({own[0], own[1], own[2], own[3], own[4]}) + u"\n";
        const UnicodeString where =
            ZuCommonNS::ZuMessage(s_location).format({location[0], location[1], location[2], location[3], location[4]});
        // A text that only some reports carry becomes a piece with its condition, while the
        // location line stays unconditional.
        if (wording.when) {
            pieces.push_back({toCode(wording.code), wording.when, text});
            pieces.push_back({toCode(wording.code), {}, where});
        } else {
            pieces.push_back({toCode(wording.code), {}, text + where});
        }
    }
    return pieces;
}

} // namespace GyrAnalyzer
