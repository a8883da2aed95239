// The codes of the typographic analyzer's findings, the one list of them. The analyzer words its findings itself
// (AnalyzerTask.h); whether a finding is thrown or queued is the common library's level of its code.
#pragma once

#include <cstdint>

namespace GyrAnalyzer {

enum class QmErrorCodeANALYSIS : std::uint16_t
{
    // Kept for callers that stop an analysis; no check issues it.
    AnalysisCanceled = 0xB001,
    // The analyzer's own category; no check issues it.
    AnalyzerFinding = 0xB380,
    AnalyzerHyphen = 0xB381,
    AnalyzerEndBlankPages = 0xB382,
    AnalyzerLineStart = 0xB383,
    AnalyzerLineEnd = 0xB384,
    AnalyzerPageWidow = 0xB385,
    AnalyzerParagraphWidow = 0xB386,
    AnalyzerUnbalancedSpread = 0xB387,
};

constexpr std::uint32_t toCode(QmErrorCodeANALYSIS code) noexcept
{
    return static_cast<std::uint32_t>(code);
}

// Whether a code is one of the checks' findings (not the canceled analysis).
constexpr bool isAnalyzerFinding(std::uint32_t code) noexcept
{
    return code >= toCode(QmErrorCodeANALYSIS::AnalyzerFinding) &&
           code <= toCode(QmErrorCodeANALYSIS::AnalyzerUnbalancedSpread);
}

} // namespace GyrAnalyzer
