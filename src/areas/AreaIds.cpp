// The document ids an area carries: the set that layout and splitting ask, and the `id` trait that renderers and the
// area-tree file read. The set is ordered by name number; the trait keeps the order in which the ids came.
#include "areas/Area.h"
#include "properties/FPNames.h"

#include <iterator>

namespace GyrEngine {

namespace name = ZuCommonNS::name;

bool Area::setID(ZuName id)
{
    if (!m_ids) {
        m_ids = std::make_unique<std::set<ZuName>>();
        m_ids->insert(id);
        setTrait(fp::id, ZuValue(id));
        return true;
    }
    if (!m_ids->insert(id).second)
        return false;
    UnicodeString text = getTrait(fp::id).toString();
    if (!text.isEmpty())
        text.append(u' ');
    text.append(id.toString());
    setTrait(fp::id, ZuValue(text));
    return true;
}

bool Area::addID(ZuName id)
{
    if (!m_ids)
        m_ids = std::make_unique<std::set<ZuName>>();
    return m_ids->insert(id).second;
}

void Area::clearIDs()
{
    m_ids.reset();
}

std::set<ZuName> Area::getIDs() const
{
    return m_ids ? *m_ids : std::set<ZuName>();
}

int Area::getIDCount() const
{
    return m_ids ? static_cast<int>(m_ids->size()) : 0;
}

ZuName Area::getID(int index) const
{
    if (!m_ids || index < 0 || index >= getIDCount())
        return {};
    // The set orders by name number (ids stay below 2^31, so signed and unsigned order agree).
    return *std::next(m_ids->begin(), index);
}

} // namespace GyrEngine
