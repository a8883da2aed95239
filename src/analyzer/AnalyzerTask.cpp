// The walk over a subtree's text, corner rectangles, and the messages and issuing of findings.
#include "analyzer/AnalyzerTask.h"

#include "common/ZuError.h"
#include "common/ZuValue.h"
#include "engine/Formatter.h"

#include <charconv>
#include <cstdlib>
#include <string>

namespace GyrAnalyzer {

using ZuCommonNS::ZuError;
using ZuCommonNS::ZuValue;

UnicodeString AnalyzerTask::getAllText(const Area* area)
{
    UnicodeString text;
    if (!area)
        return text;
    // Iterative, so that deep nesting costs no stack.
    const Area* at = area;
    for (;;) {
        const Area* down = nullptr;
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
            if (at == area)
                return text;
            if (const Area* next = at->getNextSiblingArea()) {
                at = next;
                break;
            }
            at = at->getParentArea();
            if (!at)
                return text;
        }
    }
}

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

ZuLength AnalyzerTask::horizontalExtent(const Area* area)
{
    return area->isVerticalWritingMode() ? area->getBPDimValue() : area->getIPDimValue();
}

ZuLength AnalyzerTask::verticalExtent(const Area* area)
{
    return area->isVerticalWritingMode() ? area->getIPDimValue() : area->getBPDimValue();
}

namespace {

const char16_t* categoryWord(QmEngineErrorCode code)
{
    switch (code) {
    case QmEngineErrorCode::AnalyzerFinding:
        return u"Analyzer";
    case QmEngineErrorCode::AnalyzerHyphen:
        return u"Hyphen";
    case QmEngineErrorCode::AnalyzerEndBlankPages:
        return u"EndBlankPages";
    case QmEngineErrorCode::AnalyzerLineStart:
    case QmEngineErrorCode::AnalyzerLineEnd:
        return u"LineStartEnd";
    case QmEngineErrorCode::AnalyzerPageWidow:
        return u"PageWidow";
    case QmEngineErrorCode::AnalyzerParagraphWidow:
        return u"ParagraphWidow";
    case QmEngineErrorCode::AnalyzerUnbalancedSpread:
        return u"UnbalancedSpread";
    default:
        return nullptr;
    }
}

ZuError findingError(QmEngineErrorCode code, const UnicodeString& text, int number)
{
    return ZuError(static_cast<std::uint32_t>(code), makeErrorMessage(code, text, number), UnicodeString(), -1, -1,
                   UnicodeString());
}

} // namespace

UnicodeString lengthText(ZuLength length, bool bare)
{
    const float value = length;
    char digits[32];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    const double shortest = std::strtod(std::string(digits, end).c_str(), nullptr);
    return ZuValue(shortest, bare ? ZuCommonNS::ZuUnitType::number : ZuCommonNS::ZuUnitType::pt).toString();
}

UnicodeString integerText(long long number)
{
    return ZuValue(static_cast<std::int32_t>(number)).toString();
}

UnicodeString makeErrorMessage(QmEngineErrorCode code, const UnicodeString& text, int number)
{
    UnicodeString suffix;
    if (number != 0)
        suffix = UnicodeString(u" (") + integerText(number) + u")";
    if (const char16_t* word = categoryWord(code))
        return text.isEmpty() ? UnicodeString(word) + suffix + u"." : text;
    if (code == QmEngineErrorCode::AnalysisCanceled) {
        UnicodeString message = UnicodeString(u"Analysis was canceled") + suffix + u".";
        if (!text.isEmpty())
            message += UnicodeString(u"\n") + text;
        return message;
    }
    return UnicodeString(u"Unknown Error on Analysis") + suffix + u".";
}

void throwError(QmEngineErrorCode code, const UnicodeString& text, int number)
{
    throw findingError(code, text, number);
}

void pushError(Formatter* formatter, QmEngineErrorCode code, const UnicodeString& text, int number)
{
    if (formatter)
        formatter->pushError(findingError(code, text, number));
}

void issueError(Formatter* formatter, QmEngineErrorCode code, const UnicodeString& text, int number)
{
    if (ZuError::isFatalCode(static_cast<std::uint32_t>(code)))
        throwError(code, text, number);
    pushError(formatter, code, text, number);
}

void issueError(Formatter* formatter, QmEngineErrorCode code, int page, const ZuAreaRect& rect,
                const UnicodeString& message)
{
    UnicodeString text;
    if (!message.isEmpty())
        text = message + u"\n";
    text += UnicodeString(u"location:: page: ") + integerText(page);
    text += UnicodeString(u"; ax: ") + lengthText(rect.left, true) + u"; ay: " + lengthText(rect.top, true) +
            u"; bx: " + lengthText(rect.right, true) + u"; by: " + lengthText(rect.bottom, true) + u";";
    issueError(formatter, code, text, 0);
}

} // namespace GyrAnalyzer
