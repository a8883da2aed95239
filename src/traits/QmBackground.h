// QmBackground: the background layers of an area.
//
// Declared so far: one background position, which the background shorthands of property refinement build; the
// layer lists of areas come with the background traits.
#pragma once

#include "common/ZuName.h"
#include "common/ZuValue.h"

namespace GyrEngine {

class QmBackground
{
public:
    // One item of a background position list: an edge or centre keyword (left, right, top, bottom, center; 0 when
    // none) and the offset that goes with it (a length, a percentage, a plain number, a term list, or null).
    struct Position
    {
        ZuCommonNS::ZuName m_keyword;
        ZuCommonNS::ZuValue m_offset;

        bool isEmpty() const noexcept { return m_keyword.isEmpty() && m_offset.isNull(); }
        bool hasKeyword() const noexcept { return !m_keyword.isEmpty(); }
        bool hasOffset() const noexcept { return !m_offset.isNull(); }

        // A keyword sets the keyword, any other value the offset; the other member stays.
        Position& operator=(const ZuCommonNS::ZuValue& value)
        {
            if (value.isName())
                m_keyword = value.getNameValue();
            else
                m_offset = value;
            return *this;
        }

        // The keyword's text, then a blank and the offset's text when there is an offset: "right 10pt", "25%".
        UnicodeString toString() const
        {
            UnicodeString text = m_keyword.isEmpty() ? UnicodeString() : m_keyword.toString();
            if (!m_offset.isNull()) {
                if (!text.isEmpty())
                    text += u' ';
                text += m_offset.toString();
            }
            return text;
        }
    };
};

} // namespace GyrEngine
