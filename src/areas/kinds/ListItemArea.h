// ListItemArea: the area of a list item. Its label and body stand side by side below it, both from the item's
// before edge; the item is as tall as the taller of them, and with relative-align baseline the label or the body
// is pushed down until their first lines share a baseline.
#pragma once

#include "areas/BlockArea.h"

namespace GyrEngine {

class ListItemSubArea;

class ListItemArea : public BlockArea
{
    ZU_DECLARE_TYPE(ListItemArea, BlockArea, 0x549782AF)
public:
    ListItemArea(ZuCommonNS::ZuDocument* document, FObject* generatedBy);

    ZuName getAreaName() const override;
    bool isSpecialNonReferenceNormalArea() const override { return true; }
    void finish() override;
    void refinish() override;

    // The label (first child) and body (last child), or null.
    ListItemSubArea* getListItemLabelArea() const;
    ListItemSubArea* getListItemBodyArea() const;
    // Aligns label and body and sizes the item.
    void finishListItem();
    // How far side floats push the item inward at its start (0 when none intrudes).
    ZuLength getListStartAdjustment() const { return m_listStartAdjustment; }
    void setListStartAdjustment(ZuLength length) { m_listStartAdjustment = length; }
    // The part of that push that body-start() put into a start indent below the item, and the body start it
    // answered. The indent stays with the objects for good, while the floats push only what stands beside them;
    // the item's later pieces keep the part.
    ZuLength getBodyStartFold() const { return m_bodyStartFold; }
    ZuLength getBodyStart() const { return m_bodyStart; }
    void setBodyStartFold(ZuLength fold, ZuLength bodyStart)
    {
        m_bodyStartFold = fold;
        m_bodyStart = bodyStart;
    }
    // What body-start() put into `startIndent`, the start indent of `area`: the folds of the list items whose
    // bodies hold the area, each only when the indent reaches the body start it answered (an indent set below it
    // took nothing from it). A footnote counts as standing where it is cited. `Within::ReferenceArea` counts only
    // the bodies within the area's reference area, beside whose floats the area stands: what the intrusion search
    // may give back. `Within::Document` counts the bodies around the boxes of their own flow too (a block
    // container, a table cell), which the floats push as a whole, so that their content inherits the push in its
    // indents but never stands beside those floats: what the indent must leave out.
    enum class Within
    {
        ReferenceArea,
        Document
    };
    static float bodyStartFoldAround(const Area* area, float startIndent, Within within);
    // The areas that leave those folds out of their start indent and take them back as an intrusion beside the
    // floats: lines, and block containers, which the floats push as a whole. A table keeps its indent, and with it
    // the width its columns were given.
    static bool leavesFoldOutOfIndent(const Area& area);
    // The same push that label-end() took off the end indent of the item's label.
    ZuLength getLabelEndFold() const { return m_labelEndFold; }
    void setLabelEndFold(ZuLength length) { m_labelEndFold = length; }
    // What the end indent of a label around `area` lacks below the floats: its item's push, and what the bodies
    // around the item put into the label's start indent, which label-end() counts too; a footnote cited in the
    // label lacks the same.
    static float labelEndFoldAround(const Area* area);

    ZuPtr<Area> clone(bool deep) const override;

private:
    ZuLength m_listStartAdjustment = 0.0f;
    ZuLength m_bodyStartFold = 0.0f;
    ZuLength m_labelEndFold = 0.0f;
    ZuLength m_bodyStart = 0.0f;
};

} // namespace GyrEngine
