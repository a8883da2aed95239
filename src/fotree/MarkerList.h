// MarkerList: the markers a formatting run has met, by class, each class in the order of registration.
//
// One list serves a run and every saved copy of its context: markers are registered only outside trial layout,
// so restoring a saved context never has to take a registration back. A marker registered again (its content was
// laid out again) moves to the end of its class.
//
// Registering prunes the class: markers whose objects ended before the last page that an earlier marker of the
// class reached can no longer be retrieved on any page to come, and go. The walk that prunes stops at the markers
// of an earlier page sequence, as the walk over the whole list does, so what stays is what the whole list would
// keep.
#pragma once

#include "common/ZuName.h"
#include "common/ZuPtr.h"

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

namespace GyrEngine {

class FOMarker;

class MarkerList
{
public:
    struct Entry
    {
        ZuCommonNS::ZuPtr<FOMarker> marker;
        // The place in the order of registration over all classes.
        std::uint64_t serial = 0;
    };

    // Appends `marker` to its class after pruning the class for a marker whose page is `referencePage`;
    // `sequenceFirstPage` is the absolute number of the first page of the current page sequence.
    void add(FOMarker* marker, int referencePage, int sequenceFirstPage);
    // The markers of a class, oldest first.
    const std::vector<Entry>& ofClass(ZuCommonNS::ZuName className) const;
    void forEach(const std::function<void(FOMarker*)>& visit) const;
    bool empty() const { return m_count == 0; }
    std::size_t size() const { return m_count; }
    void clear();
    // Forgets a marker whose content layout took back (a re-layout formats it again).
    void remove(FOMarker* marker);

private:
    // The newest registration, of a class other than `className`, of a marker whose object ended (last page set)
    // before the current page sequence: the pruning walk stops there. 0 when none.
    std::uint64_t pruneBoundary(ZuCommonNS::ZuName className, int sequenceFirstPage);
    // An entry leaves the list: when the walk stopped at it, the boundary is found again.
    void forgetBoundary(const Entry& leaving);

    std::map<ZuCommonNS::ZuName, std::vector<Entry>> m_classes;
    std::uint64_t m_nextSerial = 1;
    std::size_t m_count = 0;
    // The two newest markers of earlier page sequences, of two different classes, for the sequence starting at
    // m_boundaryPage.
    int m_boundaryPage = -1;
    Entry m_newestEnded;
    Entry m_newestEndedOtherClass;
};

} // namespace GyrEngine
