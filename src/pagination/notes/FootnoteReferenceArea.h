// FootnoteReferenceArea: the footnotes of a page's body region or of one column, stacked after the separator (when
// the page sequence has one). Finishing it sizes it to its footnotes and decides again which repeated footnotes
// stay hidden; it never counts as the flow of its column. A second one directly after the first in the same
// holder waits for the next page (or column) and answers its numbers.
//
// When the footnote region of the body asks for columns, the area holds a block viewport with a multi-column area
// whose first column holds an inner footnote reference area: the one that receives the footnotes.
#pragma once

#include "areas/FlowReferenceArea.h"

#include <map>

namespace GyrEngine {

class FContext;
class FootnoteArea;
class MultiColumnReferenceArea;

class FootnoteReferenceArea : public FlowReferenceArea
{
    ZU_DECLARE_TYPE(FootnoteReferenceArea, FlowReferenceArea, 0x5B2BFB00)
public:
    FootnoteReferenceArea(ZuCommonNS::ZuDocument* document, FObject* generatedBy);

    ZuName getAreaName() const override;
    bool isColumnFlowReferenceArea() const override { return false; }
    int getPageNumber() const override;
    int getAbsPageNumber() const override;
    void finish() override;
    void refinish() override;
    // Footnotes have no floats beside them: the flow is the whole area.
    QmCompoundRect getFlowCompoundRect(bool withFloats, const Area* area) const override;
    bool hasAbsoluteFloatArea(const Area* area) const override;

    // The footnote reference area in a column of the multi-column structure inside (this one when it is itself
    // such a column's flow); null without one.
    FootnoteReferenceArea* getMulticolInner() const;
    // The area that holds the multi-column structure this one belongs to; null when there is none.
    FootnoteReferenceArea* getMulticolOuter() const;
    // The area whose children are this one's footnotes: this one, or, with columns, the area of the first column,
    // into which those of the other columns are gathered back (finishing this one again balances them anew).
    FootnoteReferenceArea* gatherColumns();

    // Footnotes moved in, shown or hidden: their citations are numbered again when the area is finished again.
    void markCitationsForRenumbering() { m_citationsRenumbered = true; }
    bool areCitationsRenumbered() const { return m_citationsRenumbered; }
    // While the citations are numbered again: the footnote whose citation is laid out again, and the number each
    // footnote text has got so far (footnotes of equal text may share one).
    FootnoteArea* getRenumberedFootnote() const { return m_renumberedFootnote; }
    std::map<UnicodeString, int>& footnoteNumbers() { return m_footnoteNumbers; }

private:
    bool isFlowOfColumn() const;
    void fitToColumns(MultiColumnReferenceArea& set);
    int numberFromParent(int parentNumber) const;
    void renumberCitations(FootnoteArea* first, FootnoteArea* last);
    void renumberCitation(FContext& context, FootnoteArea& note);
    void restackInline(FootnoteArea* first, FootnoteArea* last);

    bool m_citationsRenumbered = false;
    std::map<UnicodeString, int> m_footnoteNumbers;
    FootnoteArea* m_renumberedFootnote = nullptr;
};

} // namespace GyrEngine
