// AnalyzerTask: the base of every check of the typographic analyzer, and the reporting that all checks share.
//
// A check registers, in its constructor, a hook for each kind of area it wants to see: a before-hook runs when the
// walk reaches an area of that kind and answers whether the check also sees what lies below it; an after-hook runs
// once the area's subtree has been walked. The page-start call comes once per page, before the walk.
#pragma once

#include "analyzer/AnalyzerErrors.h"
#include "areas/Area.h"
#include "engine/Errors.h"

#include <initializer_list>
#include <map>
#include <vector>

namespace GyrEngine {
class Formatter;
} // namespace GyrEngine

namespace GyrAnalyzer {

using GyrEngine::Area;
using GyrEngine::Formatter;
using GyrEngine::ZuAreaRect;
using GyrEngine::ZuLength;
using icu::UnicodeString;
using ZuCommonNS::ZuName;

class AnalyzerTask
{
public:
    using Hook = bool (AnalyzerTask::*)(const Area*, Formatter*);
    using Hooks = std::map<ZuName, Hook>;

    AnalyzerTask() = default;
    AnalyzerTask(const AnalyzerTask&) = delete;
    AnalyzerTask& operator=(const AnalyzerTask&) = delete;
    virtual ~AnalyzerTask() = default;

    // The page-start call.
    virtual void analyzePage(const Area* page, Formatter* formatter) = 0;

    const Hooks& beforeHooks() const { return m_before; }
    const Hooks& afterHooks() const { return m_after; }

    // A hook that keeps the check in the walk below an area of its kind.
    bool forceAnalyzeChildren(const Area*, Formatter*) { return true; }

    // The texts of the text areas of the subtree, the area itself first; a text that is one line feed is left out.
    static UnicodeString getAllText(const Area* area);
    // x, y, width, height (the extents may be negative) as the corners (ax, ay, bx, by), the smaller ones first.
    static ZuAreaRect absoluteRect(const ZuAreaRect& rect);
    // The horizontal and the vertical extent of an area: its inline or block dimension, by its own writing mode.
    static ZuLength horizontalExtent(const Area* area);
    static ZuLength verticalExtent(const Area* area);

protected:
    template <class Check> void before(ZuName kind, bool (Check::*hook)(const Area*, Formatter*))
    {
        m_before[kind] = static_cast<Hook>(hook);
    }
    template <class Check> void after(ZuName kind, bool (Check::*hook)(const Area*, Formatter*))
    {
        m_after[kind] = static_cast<Hook>(hook);
    }

private:
    Hooks m_before;
    Hooks m_after;
};

// --- Reporting. A finding is a formatter error of its own code; a code whose level the common library rates fatal
// is thrown, any other queued.

// The message of a finding: `text` when given, else the code's category word, with " (number)" when number is not 0.
UnicodeString makeErrorMessage(QmErrorCodeANALYSIS code, const UnicodeString& text, int number);
[[noreturn]] void throwError(QmErrorCodeANALYSIS code, const UnicodeString& text, int number);
void pushError(Formatter* formatter, QmErrorCodeANALYSIS code, const UnicodeString& text, int number);
void issueError(Formatter* formatter, QmErrorCodeANALYSIS code, const UnicodeString& text, int number);
// A length as the text of a real value: in points ("12.5pt"), or as a bare number with `bare`. The value holds
// the shortest decimal of the single-precision length, so that no digits of the widening show.
UnicodeString lengthText(ZuLength length, bool bare);
// A count as the text of an integer value.
UnicodeString integerText(long long number);
// The text of a finding: its code's wording with `figures` in its places ({0}, {1}, ...).
UnicodeString findingText(QmErrorCodeANALYSIS code, std::initializer_list<UnicodeString> figures);
// Every code of the analyzer with its wording, as the message table's pieces are given, for the reference pages.
std::vector<GyrEngine::ErrorMessagePiece> findingMessages();
// The form every check uses: `message`, then a line giving the page and the corners of `rect` in points.
void issueError(Formatter* formatter, QmErrorCodeANALYSIS code, int page, const ZuAreaRect& rect,
                const UnicodeString& message);

} // namespace GyrAnalyzer
