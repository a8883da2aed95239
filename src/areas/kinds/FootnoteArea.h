// FootnoteArea: One footnote in a footnote reference area: the body of an fo:footnote, or, without an anchor, the separator.
// Its anchor is the area of the footnote's citation.
#pragma once

#include "areas/BlockArea.h"

namespace GyrEngine {

class FootnoteArea : public BlockArea
{
    ZU_DECLARE_TYPE(FootnoteArea, BlockArea, 0x107AF755)
public:
    FootnoteArea(ZuCommonNS::ZuDocument* document, FObject* generatedBy);

    ZuName getAreaName() const override;
    ZuName getAreaClass() const override;
    bool canHaveBorder() const override { return isFootnoteBody(); }
    bool canHavePadding() const override { return isFootnoteBody(); }
    bool canHaveBackground() const override { return isFootnoteBody(); }
    bool isSeparator() const override { return !m_anchorArea; }
    // While the footnote is suppressed.
    bool isSpecialNonReferenceNormalArea() const override;
    // The last piece of the citation's area when the citation was split.
    Area* getAnchorArea() const override;
    void setAnchorArea(Area* area) { m_anchorArea = area; }
    // How footnotes stack: block, or inline (one after another on shared lines).
    ZuName getFootnoteStacking() const;
    // The footnote keep keyword: always keeps the footnote on the page of its citation.
    ZuName getFootnoteKeep() const;
    // The first footnote of a footnote reference area that continues from the previous column or page.
    bool isCarriedOver() const;
    // Under inline stacking, where the footnote's first line starts; 0 when nothing comes before it.
    ZuLength getInlineStartOffset() const;
    ZuPtr<Area> clone(bool deep) const override;

protected:
    bool isFootnoteBody() const;

    ZuPtr<Area> m_anchorArea;
    std::int32_t m_footnoteField = 0;
};

} // namespace GyrEngine
