// MultiColumnReferenceArea: the columns of a multi-column region body, block container, CSS multi-column box or
// footnote area, laid side by side, balanced at the end, with their column rules.
#pragma once

#include "areas/AbsoluteReferenceArea.h"
#include "areas/PageReports.h"
#include "traits/QmCompoundRect.h"

#include <vector>

namespace GyrEngine {

class ColumnReferenceArea;
class MultiColumnManager;

class MultiColumnReferenceArea : public AbsoluteReferenceArea
{
    ZU_DECLARE_TYPE(MultiColumnReferenceArea, AbsoluteReferenceArea, 0x2F559E29)
public:
    MultiColumnReferenceArea(ZuCommonNS::ZuDocument* document, FObject* generatedBy);
    ~MultiColumnReferenceArea() override;

    ZuName getAreaName() const override;
    int getColumnCount() const override;
    ZuLength getColumnGap() const override;
    QmLengthRange getContentAmount() const override;
    void begin() override;
    void finish() override;
    ZuPtr<Area> clone(bool deep) const override;
    ZuLength resolveGrUnit(const ZuValue& value, QmSide side, ZuLength offset, int column) const override;

    // The column manager of CSS and block-container columns; null for a region body. Setting it points the
    // manager at this area (a piece that takes the manager over serves from then on).
    MultiColumnManager* getMultiColumnManager() const { return m_multiColumnManager.get(); }
    void setMultiColumnManager(MultiColumnManager* manager);
    // The distance between the end edge of one column and the start edge of the next.
    ZuLength getColumnSpacing() const;
    ZuLength getColumnWidth() const;
    void repositionColumns();
    ColumnReferenceArea* getFirstColumn() const;
    ColumnReferenceArea* getLastColumn() const;
    static ColumnReferenceArea* getNextColumn(const Area* area);
    static ColumnReferenceArea* getPreviousColumn(const Area* area);
    ColumnReferenceArea* getFirstColumnInLastSpan(ColumnReferenceArea* column) const;
    // The first column of this set numbered past `count`: where a continuation of the set begins; null when none.
    ColumnReferenceArea* getFirstColumnPast(int count) const;
    // The places of the columns that follow `column` in its set, up to the count: its flow rectangle moved one
    // column step after another toward the end side.
    std::vector<ZuAreaRect> getFollowingColumnPlaces(const ColumnReferenceArea* column) const;
    // The content extent of the last span, counting columns up to `limit` (-1: all).
    QmLengthRange getContentAmountMultiCol(int limit) const;
    // Joins the pieces of `column` (null: the first) and splits them again, balanced.
    int rebalanceColumns(ColumnReferenceArea* column);
    // A value in "gr" as a length, and a length in "gr"; measured with the pitch that `column` and the finished
    // column after it have (null: the set's column width and spacing).
    ZuLength grToLen(const ZuValue& value, const ColumnReferenceArea* column) const;
    ZuValue lenToGr(ZuLength length, const ColumnReferenceArea* column) const;
    // Makes one rule area in the column `target`: the rule is the area's end border, aligned by `align` over
    // `extent` and cut to the region `clip` that floats leave free (empty: no clipping).
    static void makeColumnRule(Area* target, ZuWritingMode writingMode, ZuName style, ZuLength width,
                               const ZuColor& color, ZuLength gap, ZuName align, ZuLength length, ZuLength extent,
                               ZuLength beforeInset, ZuLength afterInset, ZuLength startOffset,
                               const QmCompoundRect& clip);

private:
    ZuPtr<MultiColumnManager> m_multiColumnManager;
    // Whether this piece reports its page as narrower than the set's columns were fitted to; a copy reports on its
    // own.
    PageReport m_narrowerRoomReport;

    // The column manager when the set was made by CSS; null otherwise.
    const MultiColumnManager* cssManager() const;
    void reportNarrowerRoom();
    // Removes the column rules of the set and draws them again for its columns on this page.
    void drawColumnRules();
};

} // namespace GyrEngine
