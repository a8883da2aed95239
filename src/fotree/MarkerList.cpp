// MarkerList: registration by class, with the pruning of markers that no later page can retrieve.
#include "fotree/MarkerList.h"

#include "fotree/FOMarker.h"

#include <algorithm>

namespace GyrEngine {

using ZuCommonNS::ZuName;

namespace {

const std::vector<MarkerList::Entry> s_noMarkers;

// A marker whose object ended before the page sequence that starts at `sequenceFirstPage`.
bool endedBefore(const FOMarker* marker, int sequenceFirstPage)
{
    return marker->getLastPage() != 0 && marker->getLastPage() < sequenceFirstPage;
}

} // namespace

void MarkerList::add(FOMarker* marker, int referencePage, int sequenceFirstPage)
{
    if (!marker)
        return;
    if (marker->isMarkerRegistered())
        remove(marker);
    const ZuName className = marker->getClassName();
    const std::uint64_t boundary = pruneBoundary(className, sequenceFirstPage);
    std::vector<Entry>& entries = m_classes[className];

    // Newest first: the first marker that ended before the reference page sets the prune page; older ones that
    // ended before that page go. Markers whose object has not ended are passed over.
    int prunePage = 0;
    auto kept = entries.end();
    for (auto entry = entries.end(); entry != entries.begin();) {
        --entry;
        if (entry->serial < boundary)
            break;
        const int last = entry->marker->getLastPage();
        if (last == 0)
            continue;
        if (prunePage == 0) {
            if (last < referencePage)
                prunePage = last;
            continue;
        }
        if (last < prunePage) {
            forgetBoundary(*entry);
            entry->marker->setMarkerRegistered(false);
            entry->marker = nullptr;
            kept = entry;
        }
    }
    if (kept != entries.end()) {
        const auto removed = std::remove_if(kept, entries.end(), [](const Entry& e) { return !e.marker; });
        m_count -= static_cast<std::size_t>(entries.end() - removed);
        entries.erase(removed, entries.end());
    }

    entries.push_back({marker, m_nextSerial++});
    marker->setMarkerRegistered(true);
    ++m_count;
}

const std::vector<MarkerList::Entry>& MarkerList::ofClass(ZuName className) const
{
    auto found = m_classes.find(className);
    return found == m_classes.end() ? s_noMarkers : found->second;
}

void MarkerList::forEach(const std::function<void(FOMarker*)>& visit) const
{
    for (const auto& [className, entries] : m_classes)
        for (const Entry& entry : entries)
            visit(entry.marker.get());
}

void MarkerList::clear()
{
    forEach([](FOMarker* marker) { marker->setMarkerRegistered(false); });
    m_classes.clear();
    m_count = 0;
    m_boundaryPage = -1;
    m_newestEnded = {};
    m_newestEndedOtherClass = {};
}

std::uint64_t MarkerList::pruneBoundary(ZuName className, int sequenceFirstPage)
{
    // Markers of earlier sequences end before this one starts and never change again: one look per sequence.
    if (m_boundaryPage != sequenceFirstPage) {
        m_boundaryPage = sequenceFirstPage;
        m_newestEnded = {};
        m_newestEndedOtherClass = {};
        for (const auto& [name, entries] : m_classes) {
            for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
                if (!endedBefore(entry->marker.get(), sequenceFirstPage))
                    continue;
                if (entry->serial > m_newestEnded.serial) {
                    if (m_newestEnded.marker && m_newestEnded.marker->getClassName() != name)
                        m_newestEndedOtherClass = m_newestEnded;
                    m_newestEnded = *entry;
                } else if (name != m_newestEnded.marker->getClassName() &&
                           entry->serial > m_newestEndedOtherClass.serial) {
                    m_newestEndedOtherClass = *entry;
                }
                break; // older ones of this class are older than this one
            }
        }
    }
    if (!m_newestEnded.marker)
        return 0;
    if (m_newestEnded.marker->getClassName() != className)
        return m_newestEnded.serial;
    return m_newestEndedOtherClass.marker ? m_newestEndedOtherClass.serial : 0;
}

void MarkerList::forgetBoundary(const Entry& leaving)
{
    // The walk would stop at the next such marker further back: look for it again.
    if (leaving.serial == m_newestEnded.serial || leaving.serial == m_newestEndedOtherClass.serial)
        m_boundaryPage = -1;
}

void MarkerList::remove(FOMarker* marker)
{
    auto take = [this, marker](std::vector<Entry>& entries) {
        auto entry =
            std::find_if(entries.begin(), entries.end(), [marker](const Entry& e) { return e.marker == marker; });
        if (entry == entries.end())
            return false;
        forgetBoundary(*entry);
        entries.erase(entry);
        marker->setMarkerRegistered(false);
        --m_count;
        return true;
    };
    // Its own class, unless the class name changed since it was registered.
    auto found = m_classes.find(marker->getClassName());
    if (found != m_classes.end() && take(found->second))
        return;
    for (auto& [className, entries] : m_classes)
        if (take(entries))
            return;
}

} // namespace GyrEngine
