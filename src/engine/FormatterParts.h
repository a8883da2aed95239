// The parts of a Formatter that only its own sources see.
#pragma once

#include "areas/Area.h"
#include "common/ZuCounterStyle.h"
#include "common/ZuMutex.h"
#include "engine/Formatter.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <map>
#include <vector>

namespace GyrEngine {

// The queue of errors, in issue order, under its lock.
//
// `hasError` runs after every step of the main loop, so it must not walk the queue each time. An error without an
// area is ready at once, and such errors are counted. Errors tied to areas are ready when the areas' pages are
// finished; a scan that finds none ready remembers the open pages it met, and while the queue is unchanged the next
// call only asks those few pages again.
class Formatter::ErrorQueue
{
public:
    static bool isReady(const ErrorWithArea& record)
    {
        if (!record.area)
            return true;
        const Area* page = record.area->getContainingPage();
        return page && page->isFinished();
    }

    void push(const ErrorWithArea& record)
    {
        records.push_back(record);
        if (!record.area)
            ++withoutArea;
        ++version;
    }

    ErrorWithArea take()
    {
        ErrorWithArea front = records.front();
        records.pop_front();
        if (!front.area)
            --withoutArea;
        ++version;
        return front;
    }

    bool anyReady() const
    {
        if (records.empty())
            return false;
        if (withoutArea > 0)
            return true;
        if (scannedVersion == version) {
            bool pageFinished = false;
            for (const auto& page : openPages)
                pageFinished = pageFinished || page->isFinished();
            if (!pageFinished)
                return false;
        }
        // The memo holds only for a scan that went to the end: one that stops at a ready record has not listed
        // the open pages behind it.
        openPages.clear();
        scannedVersion = s_noScan;
        bool everyRecordOnAPage = true;
        for (const ErrorWithArea& record : records) {
            Area* page = record.area->getContainingPage();
            if (!page) {
                // Not on a page now, so never ready now; but it may be placed later, so the memo cannot hold.
                everyRecordOnAPage = false;
                continue;
            }
            if (std::find(openPages.begin(), openPages.end(), page) != openPages.end())
                continue;
            if (page->isFinished())
                return true;
            openPages.emplace_back(page);
        }
        scannedVersion = everyRecordOnAPage ? version : s_noScan;
        return false;
    }

    static constexpr std::uint64_t s_noScan = ~std::uint64_t(0);

    mutable ZuLock lock;
    std::deque<ErrorWithArea> records;
    int withoutArea = 0;
    std::uint64_t version = 0;
    mutable std::uint64_t scannedVersion = s_noScan;
    mutable std::vector<ZuPtr<Area>> openPages;
};

// The counter styles a document registered: each style once, under the name it was first registered with, and
// every name pointing at its style.
class Formatter::CounterStyles
{
public:
    std::map<ZuCommonNS::ZuUtil::CounterStyle, ZuName> names;
    std::map<ZuName, const ZuCommonNS::ZuUtil::CounterStyle*> byName;
};

} // namespace GyrEngine
