// ComputedPropertyOverride: gives a formatting object's computed property another value while the override lives,
// for content the line code lays out on the object's behalf (replacement copies, ellipsis markers). Then the value
// it had is put back, or, when none was cached, the property is evaluated again.
#pragma once

#include "fotree/FObject.h"

namespace GyrEngine {

class ComputedPropertyOverride
{
public:
    ComputedPropertyOverride(FObject* fo, FPName property, const ZuValue& value) : m_fo(fo), m_property(property)
    {
        if (!m_fo)
            return;
        m_had = m_fo->hasComputedProperty(property);
        if (m_had)
            m_value = m_fo->getComputedProperty(property);
        m_fo->setComputedProperty(property, value);
    }
    ~ComputedPropertyOverride()
    {
        if (!m_fo)
            return;
        if (m_had)
            m_fo->setComputedProperty(m_property, m_value);
        else
            m_fo->setComputedProperty(m_property);
    }
    ComputedPropertyOverride(const ComputedPropertyOverride&) = delete;
    ComputedPropertyOverride& operator=(const ComputedPropertyOverride&) = delete;

private:
    FObject* m_fo;
    FPName m_property;
    bool m_had = false;
    ZuValue m_value;
};

} // namespace GyrEngine
