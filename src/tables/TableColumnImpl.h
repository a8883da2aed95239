// TableColumnImpl: the column part of an fo:table-column and of the CSS table-column and table-column-group models:
// the numbers that column counting gives the element.
#pragma once

namespace GyrEngine {

class TableColumnImpl
{
public:
    int getColumnNumber() const { return m_columnNumber; }
    int getColumnSpan() const { return m_columnSpan; }
    int getRepeat() const { return m_repeat; }
    void set(int column, int span, int repeat)
    {
        m_columnNumber = column;
        m_columnSpan = span;
        m_repeat = repeat;
    }

private:
    int m_columnNumber = 0;
    int m_columnSpan = 0;
    int m_repeat = 0;
};

} // namespace GyrEngine
