// A text run's final form on a finished line: the soft hyphen at a broken line end shown as the hyphenation
// character, the glyph string fixed, the emphasis marks made, and the glyph areas that the area-tree file writes.
//
// Glyph areas exist only for the file: renderers draw from the glyph string. So finishing only notes that they are
// owed, and the run makes them when it is saved; a run finished again before that owes one set, not two.
#include "areas/AreaTree.h"
#include "areas/LineArea.h"
#include "areas/text/TextArea.h"
#include "common/ZuNames.h"
#include "font/QmStringWithGlyphInfo.h"

namespace GyrEngine {

namespace name = ZuCommonNS::name;

namespace {

// The attributes of a glyph area, one per field of the glyph record, with the rule for writing each.
// Its fields stand in the order its rows are written, not the order that packs them tightest.
struct GlyphAttribute // NOLINT(clang-analyzer-optin.performance.Padding)
{
    ZuName name;
    std::int32_t (*field)(const GyrFont::GlyphIDPosition&);
    bool (*written)(const GyrFont::GlyphIDPosition&);
    bool decimalText = false; // written as text rather than as an integer
};

bool always(const GyrFont::GlyphIDPosition&)
{
    return true;
}

const GlyphAttribute s_glyphAttributes[] = {
    {name::glyph_count, [](const GyrFont::GlyphIDPosition& r) { return std::int32_t(r.count); }, always},
    {name::glyph, [](const GyrFont::GlyphIDPosition& r) { return std::int32_t(r.advance); }, always},
    {name::glyph_list, [](const GyrFont::GlyphIDPosition& r) { return std::int32_t(r.glyphID); }, always, true},
    {name::glyph_value_2, [](const GyrFont::GlyphIDPosition& r) { return std::int32_t(r.xOffset); },
     [](const GyrFont::GlyphIDPosition& r) { return r.xOffset != 0; }},
    {name::glyph_value_3, [](const GyrFont::GlyphIDPosition& r) { return std::int32_t(r.shapedAdvance); },
     [](const GyrFont::GlyphIDPosition& r) { return r.shapedAdvance != r.advance; }},
    {name::glyph_value_4, [](const GyrFont::GlyphIDPosition& r) { return std::int32_t(r.yOffset); },
     [](const GyrFont::GlyphIDPosition& r) { return r.yOffset != 0; }},
    {name::glyph_value_5, [](const GyrFont::GlyphIDPosition& r) { return std::int32_t(r.extraGlyphs); },
     [](const GyrFont::GlyphIDPosition& r) { return r.extraGlyphs != 0; }},
    {name::vertical_glyph, [](const GyrFont::GlyphIDPosition& r) { return std::int32_t(r.verticalAdvance); },
     // Only an upright glyph has a vertical advance to read back.
     [](const GyrFont::GlyphIDPosition& r) { return r.isVertical(); }},
    {name::glyph_kind, [](const GyrFont::GlyphIDPosition& r) { return std::int32_t(r.kind); },
     [](const GyrFont::GlyphIDPosition& r) { return r.kind != 0; }},
};

} // namespace

void TextArea::treatSoftHyphen()
{
    if (hasTextFlag(TextFlag::SoftHyphensPreserved) && !hasTextFlag(TextFlag::SoftHyphenBreak))
        return;
    UnicodeString text = getText();
    if (text.isEmpty() || text.charAt(text.length() - 1) != u'\u00AD')
        return;
    text.truncate(text.length() - 1);
    text.append(getHyphenationCharacter());
    setText(text);
    setIPDimRange(m_textFont.getTextFontWidthRange(this, m_textFont.getTextWithGlyphInfo(), 0, -1,
                                                   checkGlyphOrientationAndNeedEmPitch(0xFFFF), nullptr));
}

void TextArea::finishText()
{
    GyrFont::QmStringWithGlyphInfo* glyphs = m_textFont.getTextWithGlyphInfo();
    if (glyphs && !glyphs->isFinished())
        glyphs->finishText();
    while (ZuCommonNS::ZuNode* child = getFirstChild())
        removeChild(child);
    m_glyphAreasOwed = true;

    if (getAreaName() == name::Text && makeEmphasisArea())
        if (LineArea* line = getContainingLineArea())
            line->setFlag2(AreaFlag2::EmphasisMarks);
    adjustEmphasisMarksUnderRuby();
}

void TextArea::makeGlyphAreas()
{
    if (!m_glyphAreasOwed)
        return;
    m_glyphAreasOwed = false;
    const GyrFont::QmStringWithGlyphInfo* glyphs = m_textFont.getTextWithGlyphInfo();
    AreaTree* tree = getAreaTree();
    if (!glyphs || !tree)
        return;
    // Emphasis marks made meanwhile come after the glyph areas, as they would had the glyphs been made at once.
    ZuCommonNS::ZuNode* before = getFirstChild();
    Area* previous = nullptr;
    for (const GyrFont::GlyphIDPosition& record : glyphs->getGlyphPositions()) {
        if (!record.startsCluster())
            continue;
        ZuPtr<Area> glyph = tree->createArea(name::Glyph, nullptr);
        if (!glyph)
            continue;
        if (previous) {
            previous->setNextContinued(glyph.get());
            glyph->setPreviousContinued(previous);
        }
        for (const GlyphAttribute& attribute : s_glyphAttributes)
            if (attribute.written(record)) {
                const std::int32_t value = attribute.field(record);
                glyph->setAttributeNS(ZuName(), attribute.name,
                                      attribute.decimalText ? ZuValue(UnicodeString::fromUTF8(std::to_string(value)))
                                                            : ZuValue(value));
            }
        insertBefore(glyph.get(), before);
        previous = glyph.get();
    }
}

void TextArea::finishAttributes()
{
    makeGlyphAreas();
    InlineArea::finishAttributes();
}

} // namespace GyrEngine
