// SpanReferenceArea: A column that spans the columns of a multi-column area (all of them unless told otherwise).
#pragma once

#include "areas/ColumnReferenceArea.h"

namespace GyrEngine {

class SpanReferenceArea : public ColumnReferenceArea
{
    ZU_DECLARE_TYPE(SpanReferenceArea, ColumnReferenceArea, 0x284E7D47)
public:
    SpanReferenceArea(ZuCommonNS::ZuDocument* document, FObject* generatedBy);

    ZuName getAreaName() const override;
    bool canHaveMargin() const override { return false; }
    bool canHaveBorder() const override { return false; }
    bool canHavePadding() const override { return false; }
    bool canHaveBackground() const override { return false; }
    int getColumnCount() const override { return 1; }
    int getColumnSpan() const override { return m_columnSpan; }
    void setColumnSpan(int span) { m_columnSpan = span; }

    // The span over every column.
    static constexpr std::int32_t s_allColumns = 0x7FFFFFFF;

private:
    std::int32_t m_columnSpan = s_allColumns;
};

} // namespace GyrEngine
