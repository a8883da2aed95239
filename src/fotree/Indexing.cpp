// Indexing: opening and closing index ranges, their first and last areas, and taking them back with removed areas.
#include "fotree/Indexing.h"

#include "areas/Area.h"
#include "areas/AreaFlags.h"
#include "common/ZuNames.h"
#include "engine/FContext.h"
#include "fotree/FObject.h"
#include "properties/FPNames.h"
#include "properties/NameOfValue.h"

#include <algorithm>

namespace GyrEngine {

namespace name = ZuCommonNS::name;
using ZuCommonNS::ZuName;

namespace {

// Marks an area as the start or end of a range and gives it its own id, so that a citation can link to it.
void markRangeArea(Area* area)
{
    area->setFlag(AreaFlag::IndexRange);
    if (FObject* fo = area->getFObject()) {
        // The id is computed for this very area. An empty result leaves the area's present ID
        // alone.
        const ZuName id = nameOfValue(fo->getComputedProperty(fp::id, area));
        if (!id.isEmpty())
            area->setID(id);
    }
}

} // namespace

// Keeps at most one open point per object. The new point goes to the front, since closing searches
// the list from there and must meet the newest range first.
void Indexing::registerOpenIndexRange(FObject* fo)
{
    if (!fo)
        return;
    // An object entered again (its layout was taken back) starts its range afresh.
    for (auto point = m_open.begin(); point != m_open.end(); ++point) {
        if (point->object.get() != fo)
            continue;
        // The counter has to follow the point out of the list: a point that already had its first
        // area was subtracted when it got it.
        if (!point->firstArea)
            --m_openWithoutFirstArea;
        m_open.erase(point);
        break;
    }
    m_open.push_front({fo, nullptr});
    ++m_openWithoutFirstArea;
}

// One area can start several ranges. If a block and its child both have open points without a
// first area, an area generated by the child becomes the first area of both, and the counter falls
// by two.
void Indexing::registerIndexRangeFirstArea(Area* area)
{
    if (!area || m_openWithoutFirstArea == 0)
        return;
    const FObject* generator = area->getFObject();
    if (!generator)
        return;
    bool taken = false;
    for (IndexRangeOpenPoint& point : m_open) {
        if (point.firstArea || !generator->isDescendantOrSelfOf(point.object.get()))
            continue;
        point.firstArea = area;
        --m_openWithoutFirstArea;
        taken = true;
    }
    if (taken)
        markRangeArea(area);
}

// Closes at most one range. An fo:index-range-end looks for the newest open begin object whose id
// equals its ref-id; other objects close the range they opened themselves. An fo:index-range-begin
// returns early because leaving it must not end its range.
void Indexing::registerCloseIndexRange(FContext& context, FObject* fo)
{
    if (!fo)
        return;
    const ZuName element = fo->isFO() && !fo->isCSS() ? fo->getFOName() : ZuName();
    if (element == name::index_range_begin)
        return;
    auto closes = m_open.end();
    if (element == name::index_range_end) {
        const ZuName refId = nameOfValue(fo->getComputedProperty(fp::ref_id));
        closes = std::find_if(m_open.begin(), m_open.end(), [refId](const IndexRangeOpenPoint& point) {
            return point.object->getFOName() == name::index_range_begin &&
                   nameOfValue(point.object->getComputedProperty(fp::id)) == refId;
        });
    } else if (fo->hasExplicitProperty(fp::index_key)) {
        closes = std::find_if(m_open.begin(), m_open.end(),
                              [fo](const IndexRangeOpenPoint& point) { return point.object.get() == fo; });
    }
    // Also reached by an object whose open point cancelAreaRegistration has erased.
    if (closes == m_open.end())
        return;
    // The point leaves the list before the areas are looked up, so the range is closed even when
    // no area is found and no key item results.
    IndexRangeOpenPoint point = std::move(*closes);
    if (!point.firstArea)
        --m_openWithoutFirstArea;
    m_open.erase(closes);

    Area* current = context.m_currentArea.get();
    Area* last = current ? current->getLastChildArea() : nullptr;
    if (!last)
        last = current;
    if (!last)
        return;
    markRangeArea(last);
    FObject* opener = point.object.get();
    // Key and class come from the object that opened the range, not from `fo`, which may be the
    // end object. A range that never got a first area uses its last one for both.
    addKeyItem({nameOfValue(opener->getComputedProperty(fp::index_key)),
                nameOfValue(opener->getComputedProperty(fp::index_class)), opener,
                point.firstArea ? point.firstArea : ZuPtr<Area>(last), last});
}

void Indexing::cancelAreaRegistration(Area* area)
{
    if (!area)
        return;
    // Only points that already have a first area can match, as `area` is not null, so the counter
    // stays untouched.
    for (auto point = m_open.begin(); point != m_open.end();) {
        if (point->firstArea.get() == area)
            point = m_open.erase(point);
        else
            ++point;
    }
    // The serials are copied out first because dropKeyItem erases entries from this same multimap.
    auto [from, to] = m_itemsByArea.equal_range(area);
    std::vector<std::uint64_t> serials;
    for (auto entry = from; entry != to; ++entry)
        serials.push_back(entry->second);
    // In the order the ranges closed, so that reopened ranges stand newest first as when they were open.
    std::sort(serials.begin(), serials.end());
    serials.erase(std::unique(serials.begin(), serials.end()), serials.end());
    for (std::uint64_t serial : serials) {
        auto item = m_items.find(serial);
        if (item == m_items.end())
            continue;
        // For an item running from A to B, removing B reopens the range with A kept as its first
        // area, while removing A drops it for good. An item with A at both ends is dropped too.
        if (item->second.firstArea.get() != area && item->second.lastArea.get() == area) {
            m_open.push_front({item->second.object, item->second.firstArea});
        }
        // Comes after the push, which still reads the item that this call destroys.
        dropKeyItem(serial);
    }
}

// The pointers lead into the map's nodes: adding items leaves them valid, dropping an item ends
// its pointer.
std::vector<const Indexing::IndexKeyItem*> Indexing::keyItemsOf(ZuName key) const
{
    std::vector<const IndexKeyItem*> items;
    auto found = m_itemsByKey.find(key.getID());
    if (found == m_itemsByKey.end())
        return items;
    for (std::uint64_t serial : found->second)
        if (auto item = m_items.find(serial); item != m_items.end())
            items.push_back(&item->second);
    return items;
}

bool Indexing::hasKey(ZuName key) const
{
    // Finding the key is not enough, since dropKeyItem can leave an empty list behind.
    auto found = m_itemsByKey.find(key.getID());
    return found != m_itemsByKey.end() && !found->second.empty();
}

void Indexing::addKeyItem(IndexKeyItem item)
{
    const std::uint64_t serial = m_nextSerial++;
    m_itemsByKey[item.indexKey.getID()].push_back(serial);
    m_itemsByArea.emplace(item.firstArea.get(), serial);
    // An area that is both first and last is entered once.
    if (item.lastArea != item.firstArea)
        m_itemsByArea.emplace(item.lastArea.get(), serial);
    // Moved last, because the lines above still read the item.
    m_items.emplace(serial, std::move(item));
}

void Indexing::dropKeyItem(std::uint64_t serial)
{
    auto item = m_items.find(serial);
    if (item == m_items.end())
        return;
    auto& ofKey = m_itemsByKey[item->second.indexKey.getID()];
    ofKey.erase(std::remove(ofKey.begin(), ofKey.end(), serial), ofKey.end());
    for (const Area* area : {item->second.firstArea.get(), item->second.lastArea.get()}) {
        auto [from, to] = m_itemsByArea.equal_range(area);
        for (auto entry = from; entry != to;) {
            if (entry->second == serial)
                entry = m_itemsByArea.erase(entry);
            else
                ++entry;
        }
    }
    // Erased last, as the key and both areas are read from it until here.
    m_items.erase(item);
}

} // namespace GyrEngine
