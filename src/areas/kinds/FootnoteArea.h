// FootnoteArea: One footnote in a footnote reference area: the body of an fo:footnote, or, without an anchor, the
// separator. Its anchor is the area of the footnote's citation.
#pragma once

#include "areas/AreaFlags.h"
#include "areas/BlockArea.h"

#include <cstdint>

namespace GyrEngine {

class KZNOFootnoteNumber;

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
    // Whether a page holds the citation: not once it went with the layout undone, nor while it is taken back with
    // the cell or block around it, which keeps its line though no page holds them any more.
    bool isCitedOnAPage() const;
    void setAnchorArea(Area* area) { m_anchorArea = area; }
    // How footnotes stack: block, or inline (one after another on shared lines).
    ZuName getFootnoteStacking() const;
    // The footnote keep keyword: always keeps the footnote on the page of its citation.
    ZuName getFootnoteKeep() const;
    // The first footnote of a footnote reference area that continues from the previous column or page.
    bool isCarriedOver() const;
    // Under inline stacking, where the footnote's first line starts; 0 when nothing comes before it.
    ZuLength getInlineStartOffset() const;
    // The footnote starts on a line of its own again: no raise, no offset.
    void clearInlineStacking();
    ZuPtr<Area> clone(bool deep) const override;
    // Inline stacking at the start; hiding a footnote that repeats an earlier one at the end.
    void begin() override;
    void finish() override;
    // How the footnote aligns at the page foot: auto, before or after.
    ZuName getFootnoteAlign() const;
    // Hides the footnote (a duplicate: no room, hidden) or shows it again.
    void setSuppress(bool suppress);
    // Whether the footnote is hidden where its text repeats an earlier one (suppress-duplicate-footnote).
    bool suppressesDuplicates() const;
    // The footnote-number object whose number the footnote's text cites; null when it cites none.
    KZNOFootnoteNumber* getFootnoteNumberObject() const;
    bool isSuppressed() const { return hasFlag2(AreaFlag2::FootnoteSuppressed); }

    // Marks of the footnote's history, kept in the footnote's own flag word.
    enum FootnoteFlag : std::uint32_t
    {
        Relocated = 0x800,     // moved on to a later column or page
        RepeatedMark = 0x1000, // made while a table header or footer was repeated
        RepeatedTablePart = 0x3000,
        ContinuedFootnote = 0x4000, // the rest of a footnote cut at the maximum footnote height
    };
    bool hasFootnoteFlags(std::uint32_t flags) const { return (m_footnoteField & flags) == flags; }
    void setFootnoteFlags(std::uint32_t flags) { m_footnoteField |= flags; }
    void clearFootnoteFlags(std::uint32_t flags) { m_footnoteField &= ~flags; }

protected:
    bool isFootnoteBody() const;

    ZuPtr<Area> m_anchorArea;
    ZuLength m_inlineStartOffset = 0.0f;
    std::uint32_t m_footnoteField = 0;

private:
    void stackInline();
    void suppressIfDuplicate();
};

// Removes every U+0020 from `text`: inline-stacked footnotes compare their texts without spaces.
void normalizeFootnoteText(UnicodeString& text);
// Decides again which footnotes of one footnote or side-note reference area are hidden as duplicates.
void refinishSuppressDuplicateFootnote(Area* referenceArea);

} // namespace GyrEngine
