// The analyzer's driver: the checks that the options switch on, and the walk that calls their hooks.
#include "analyzer/Analyzer.h"

#include "analyzer/Checks.h"
#include "engine/Formatter.h"
#include "settings/AnalyzerSettings.h"
#include "settings/QmSettings.h"

namespace GyrAnalyzer {

using GyrEngine::AnalyzerSettings;

// The options are read once, here, and passed to each check by value. With no formatter, no
// settings or no analyzer group, a default-constructed set of options decides which checks exist.
Analyzer::Analyzer(Formatter* formatter) : m_formatter(formatter)
{
    const GyrEngine::QmSettings* settings = formatter ? formatter->getEffectiveSettings() : nullptr;
    const AnalyzerSettings* group = settings ? settings->getGroup<AnalyzerSettings>() : nullptr;
    const AnalyzerSettings::Members defaults;
    const AnalyzerSettings::Members& options = group ? group->members() : defaults;
    // The raw pointer must be taken before the move, which leaves `task` empty. m_owned keeps the
    // checks alive, m_tasks lends them to the walk in the order they are added here.
    auto add = [this](std::unique_ptr<AnalyzerTask> task) {
        m_tasks.push_back(task.get());
        m_owned.push_back(std::move(task));
    };
    if (options.endBlankPages)
        add(std::make_unique<EndBlankPagesAnalyzer>(options.endBlankPagesLimit));
    // A limit of 0 turns this check off even when its switch is on. The blank-page check above has
    // no such test: there, 0 reports from the first blank page.
    if (options.hyphen && options.hyphenLimit != 0)
        add(std::make_unique<HyphenAnalyzer>(options.hyphenLimit));
    if (options.lineStartEnd && (options.lineStartRepeatLimit != 0 || options.lineEndRepeatLimit != 0))
        add(std::make_unique<LineStartEndAnalyzer>(options.lineStartLimit, options.lineStartRepeatLimit,
                                                   options.lineEndLimit, options.lineEndRepeatLimit));
    // Page widows are found by the same check, with the page limits; the page-widow switch plays no part.
    if (options.paragraphWidow &&
        (options.paragraphWidowLimitEm != 0.0f || options.paragraphWidowLimitPercent != 0.0f ||
         options.pageWidowLimitEm != 0.0f || options.pageWidowLimitPercent != 0.0f))
        add(std::make_unique<ParagraphWidowAnalyzer>(options.paragraphWidowLimitEm, options.paragraphWidowLimitPercent,
                                                     options.pageWidowLimitEm, options.pageWidowLimitPercent));
    if (options.unbalancedSpread)
        add(std::make_unique<UnbalancedSpreadAnalyzer>(
            static_cast<float>(options.unbalancedSpreadLimit.getRealValue(ZuCommonNS::ZuUnitType::pt))));
}

// Defaulted here and not in the header, because destroying the unique_ptr elements needs the full
// AnalyzerTask type, which the header only declares.
Analyzer::~Analyzer() = default;

void Analyzer::analyzePage(const Area* page, Formatter* formatter)
{
    if (!page)
        return;
    // Every check gets its page-start call before any hook runs, so state kept per page is reset
    // before the walk adds to it.
    for (AnalyzerTask* task : m_tasks)
        task->analyzePage(page, formatter);
    analyzeArea(page, m_tasks, formatter);
}

void Analyzer::analyzeArea(const Area* area, const std::vector<AnalyzerTask*>& tasks, Formatter* formatter)
{
    // An area that opts out takes its whole subtree with it, and neither its before-hooks nor its
    // after-hooks run.
    if (!area->getAnalyze())
        return;
    const ZuName kind = area->getAreaName();
    std::vector<AnalyzerTask*> below;
    below.reserve(tasks.size());
    // A check without a hook for this kind stays in the walk; one whose hook answers false is left
    // out of `below` only, so it still sees the siblings of this area.
    for (AnalyzerTask* task : tasks) {
        const AnalyzerTask::Hooks& hooks = task->beforeHooks();
        const auto hook = hooks.find(kind);
        if (hook == hooks.end() || (task->*(hook->second))(area, formatter))
            below.push_back(task);
    }
    analyzeChildAreas(area, below, formatter);
    // This runs over `tasks`, not `below`: a check that declined the subtree still gets its
    // after-hook for the area itself. The hook's answer is ignored.
    for (AnalyzerTask* task : tasks) {
        const AnalyzerTask::Hooks& hooks = task->afterHooks();
        const auto hook = hooks.find(kind);
        if (hook != hooks.end())
            (task->*(hook->second))(area, formatter);
    }
}

void Analyzer::analyzeChildAreas(const Area* area, const std::vector<AnalyzerTask*>& tasks, Formatter* formatter)
{
    for (const Area* child = area->getFirstChildArea(); child; child = child->getNextSiblingArea())
        analyzeArea(child, tasks, formatter);
}

} // namespace GyrAnalyzer
