// Areas read back from an area-tree file: each attribute becomes a trait, and once the area stands in its parent
// the fields that layout and renderers read directly are rebuilt from its traits.
//
// The file may be damaged or written to do harm, so every number is checked before it becomes a field: lengths
// must be finite and within a page's reach, counts and levels within what their fields hold, and glyph records
// must add up to their text. What fails a check is left as if it were absent; loading goes on.
#include "areas/Area.h"
#include "areas/AreaTree.h"
#include "areas/kinds/BidiOverrideArea.h"
#include "areas/text/TextArea.h"
#include "areas/treefile/AreaFileValues.h"
#include "common/ZuNamedNodeMap.h"
#include "common/ZuNamedValueMap.h"
#include "common/ZuNames.h"
#include "common/ZuParser.h"
#include "common/ZuStringUtil.h"
#include "common/ZuTokenizer.h"
#include "engine/Formatter.h"
#include "font/GlyphIDPosition.h"
#include "font/QmFont.h"
#include "font/QmStringWithGlyphInfo.h"
#include "graphics/GraphicArea.h"
#include "properties/FPNames.h"
#include "properties/TrueKeyword.h"
#include "tables/BorderPadding.h"
#include "tables/TableCellArea.h"
#include "tables/TableRowArea.h"
#include "tables/TableViewportArea.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace GyrEngine {

namespace name = ZuCommonNS::name;
using ZuCommonNS::ZuParser;

namespace {

// No length of a page reaches beyond this (about 35 km); anything larger is a damaged number.
constexpr float s_maxLength = 1.0e8f;
// Bidi embedding levels stop at 125.
constexpr int s_maxBidiLevel = 125;
// No area has this many traits; past it, a damaged file's attributes are not kept (each would cost a search of
// all the others).
constexpr int s_maxAttributes = 1024;

// A length trait that passes the checks; NaN when absent, not a length, not finite or out of reach.
ZuLength lengthOf(const ZuValue& value)
{
    if (value.isEmpty() || !value.isLength())
        return ZuLength::autoLength();
    const float length = value.getLengthValue();
    if (!std::isfinite(length) || std::fabs(length) > s_maxLength)
        return ZuLength::autoLength();
    return length;
}

bool isTrue(const ZuValue& value)
{
    return isTrueKeyword(value.isName() ? value.getNameValue() : ZuName(value.toString()));
}

ZuName keywordOf(const ZuValue& value)
{
    return value.isName() ? value.getNameValue() : ZuName(value.toString());
}

// An integer trait within [low, high]; `fallback` otherwise.
int integerOf(const ZuValue& value, int low, int high, int fallback)
{
    if (value.isEmpty())
        return fallback;
    double number = 0;
    if (value.getKind() == ZuValue::Kind::integer)
        number = value.getIntegerValue();
    else if (value.getKind() == ZuValue::Kind::real)
        number = value.getRealValue();
    else
        number = ZuParser::parse(value.toString()).getRealValue();
    if (!std::isfinite(number) || number < low || number > high || number != std::floor(number))
        return fallback;
    return static_cast<int>(number);
}

// The value of an attribute text, read as the property's definition says.
ZuValue valueOf(FPName property, ZuName local, const UnicodeString& text)
{
    const std::uint32_t flags = property.getFlags();
    if (local != name::src) {
        const bool typed = (flags & (FPNameHelper::FPF_TYPED_MASK & ~FPNameHelper::FPF_COLOR)) != 0;
        if ((flags & FPNameHelper::FPF_COLOR) && !typed)
            return Area::parseColor(text, nullptr, false);
        if (!typed && (flags & FPNameHelper::FPF_URI))
            return ZuValue(ZuCommonNS::ZuUtil::unquoteUri(text));
        if (!typed && (flags & FPNameHelper::FPF_TEXT_MASK))
            return ZuValue(text);
    }
    return parseFileValue(text);
}

// Sets `item` of the compound trait `property`, keeping what the trait held (a scalar stays as the unnamed item).
void setTraitItem(Area& area, FPName property, ZuName item, const ZuValue& value)
{
    ZuValue compound = area.getAttributeValueNS({}, property.toName());
    if (compound.isNull() || compound.isEmpty())
        compound = ZuValue::makeCompound();
    else if (compound.isCompound() && !compound.isColor() && compound.getNamedValueMap()->size() >= s_maxCompoundItems)
        return; // a damaged file: no trait holds that many items
    else if (!compound.isCompound() || compound.isColor()) {
        ZuValue scalar = compound;
        compound = ZuValue::makeCompound();
        compound.setNamedItem(ZuName(), scalar);
    }
    compound.setNamedItem(item, value);
    area.setTrait(property, compound);
}

} // namespace

void Area::setAttributeEx(ZuName namespaceUri, ZuName prefix, ZuName localName, const UnicodeString& text)
{
    if (const ZuCommonNS::ZuNamedNodeMap* attributes = getAttributes();
        attributes && attributes->getLength() >= s_maxAttributes)
        return;
    FPName property;
    if (namespaceUri.isEmpty())
        property.init(localName, false, FPName::RESOLVE_ANY);
    else
        property.construct(namespaceUri, localName, false);

    const UnicodeString& localText = localName.toString();
    const int dot = localText.indexOf(u'.');
    if (property.isResolved() && !property.getDef().isShorthand()) {
        const ZuName own = property.getLocalName();
        if (own == localName) {
            ZuValue value = valueOf(property, localName, text);
            const ZuValue current = getAttributeValueNS({}, property.toName());
            if (property.has(FPNameHelper::FPF_COMPOUND_MASK) && current.isCompound() && !current.isEmpty() &&
                !current.isColor()) {
                ZuValue compound = current;
                compound.setNamedItem(ZuName(), value);
                setTrait(property, compound);
            } else {
                setTrait(property, value);
            }
            return;
        }
        if (dot > 0 && localText.tempSubString(0, dot) == own.toString()) {
            setTraitItem(*this, property, ZuName(localText.tempSubString(dot + 1)), parseFileValue(text));
            return;
        }
    }

    if (dot > 0 && dot + 1 < localText.length()) {
        // A compound trait written one attribute per item: the trait's name, a full stop, the item's name.
        FPName base;
        base.init(ZuName(localText.tempSubString(0, dot)), false, FPName::RESOLVE_ANY);
        const ZuName item(localText.tempSubString(dot + 1));
        if (base.isResolved() && !base.getDef().isShorthand()) {
            if (base.toName() == fp::transform.toName()) {
                ZuCommonNS::ZuTokenizer tokenizer(text);
                setTraitItem(*this, base, item, tokenizer.nextTokenValueExp());
            } else if (base.toName() == fp::bookmark_tree.toName()) {
                // Entries nested in the first are texts, which the area root rebuilds into entries.
                setTraitItem(*this, base, item, ZuValue(text));
            } else if (base.toName() == fp::document_info.toName()) {
                // Its items are texts, unless the item is itself a compound.
                const ZuValue value = parseFileValue(text);
                setTraitItem(*this, base, item, value.isCompound() ? value : ZuValue(text));
            } else {
                setTraitItem(*this, base, item, parseFileValue(text));
            }
            return;
        }
    }
    setAttributeNS(namespaceUri, prefix, localName, ZuValue(text));
}

bool Area::appendChildEx(ZuCommonNS::ZuNode* child)
{
    if (!child || !appendChild(child))
        return false;
    if (auto* area = ZuCommonNS::zu_cast<Area>(child))
        area->finishTraitsOnLoad();
    return true;
}

namespace {

// A side that neighbours draw in part: its units and its own width, the written width becoming the widest. A
// record that does not cover the side's rows or columns exactly is not taken.
void loadPartialBorder(TableCellArea& cell, QmSideEnum side)
{
    const PartialBorderAttributes& names = partialBorderAttributes(side);
    const ZuValue units = cell.getAttributeValueNS({}, names.units);
    if (units.isEmpty())
        return;
    const UnicodeString text = units.toString();
    const bool alongRows = side == QmSide_start || side == QmSide_end;
    if (text.length() != (alongRows ? cell.getRowspan() : cell.getColspan()))
        return;
    std::vector<bool> parts;
    for (int i = 0; i < text.length(); ++i) {
        if (text[i] != u'0' && text[i] != u'1')
            return;
        parts.push_back(text[i] == u'1');
    }
    const ZuValue ownText = cell.getAttributeValueNS({}, names.ownWidth);
    const ZuLength own = ownText.isEmpty() ? ZuLength() : lengthOf(parseFileValue(ownText.toString()));
    if (own.isAuto())
        return;
    BorderPadding& record = cell.borderPadding();
    record.setPartialWidth(side, record.getOwnBorderWidth(side));
    record.setBorderWidth(side, own);
    record.setOverridden(side, parts);
}

} // namespace

void Area::finishTraitsOnLoad()
{
    // Pieces: a flag is set unless the attribute says that the area is the first (last) piece.
    setFlag(AreaFlag::HasPrevious, !isTrue(getTrait(fp::is_first)));
    setFlag(AreaFlag::HasNext, !isTrue(getTrait(fp::is_last)));

    const bool vertical = isVerticalWritingMode();
    const ZuLength width = lengthOf(getTrait(fp::width));
    const ZuLength height = lengthOf(getTrait(fp::height));
    if (!width.isAuto())
        vertical ? setBPDim(width) : setIPDim(width);
    if (!height.isAuto())
        vertical ? setIPDim(height) : setBPDim(height);

    for (const auto& [trait, side] : positionTraits()) {
        const ZuLength position = lengthOf(getTrait(trait));
        setPosition(side, position.isAuto() ? ZuLength(0.0f) : position);
    }

    if (hasFlag(AreaFlag::Background))
        getBackground()->initGraphicImage();

    registerLoadedIds();
    finishKindOnLoad();
    restoreSpacesOnLoad();

    if (auto* text = ZuCommonNS::zu_cast<TextArea>(this)) {
        const ZuValue flags = getTrait(fp::text_flags);
        const std::uint64_t bits = flags.isEmpty() ? 0 : ZuCommonNS::ZuUtil::parseHexNum(flags.toString());
        if (bits & 1)
            text->setTextFlag(TextFlag::BreakSpace);
        if (bits & 2)
            text->setTextFlag(TextFlag::HyphenatedEnd);
        if (bits & 4)
            text->setTextFlag(TextFlag::ExplicitActualText);
    }
}

void Area::registerLoadedIds()
{
    const ZuValue idValue = getAttributeValueNS({}, fp::id.toName());
    const UnicodeString ids = idValue.isEmpty() ? UnicodeString() : idValue.toString();
    if (ids.isEmpty())
        return;
    Formatter* formatter = getFormatter();
    // Each id is registered and kept once; the trait is written once at the end, in the order the ids came (adding
    // them one by one with setID would copy the growing text once per id, which a file of many ids makes slow).
    UnicodeString kept;
    auto registerId = [&](const UnicodeString& id) {
        if (id.isEmpty())
            return;
        const ZuName name(id);
        if (formatter)
            formatter->setIdAreaMap(name, this);
        if (!addID(name))
            return;
        if (!kept.isEmpty())
            kept.append(u' ');
        kept.append(id);
    };
    AreaTree* tree = getAreaTree();
    ZuCommonNS::ZuElement* document = tree ? tree->getDocumentElement() : nullptr;
    if (document && document->getNamespaceUri() == name::ns_area_tree) {
        // Several ids separated by white space.
        int start = 0;
        for (int i = 0; i <= ids.length(); ++i) {
            const bool blank = i == ids.length() || ids.charAt(i) == u' ' || ids.charAt(i) == u'\t' ||
                               ids.charAt(i) == u'\n' || ids.charAt(i) == u'\r';
            if (!blank)
                continue;
            registerId(ids.tempSubString(start, i - start));
            start = i + 1;
        }
    } else {
        registerId(ids);
    }
    if (!kept.isEmpty())
        setTrait(fp::id, ZuValue(kept));
    setFlag(AreaFlag::HasIds);
}

void Area::restoreSpacesOnLoad()
{
    if (!isNormalArea())
        return;
    const bool inlineLevel = isInline();
    for (const auto& [trait, side] : spaceTraits(inlineLevel)) {
        const ZuLength length = lengthOf(getAttributeValueNS({}, trait.toName()));
        if (length.isAuto() || float(length) == 0.0f)
            continue;
        QmSpace space;
        space.range = QmLengthRange{length, length, length, length};
        space.init(QmSpace::SSNormal);
        if (inlineLevel)
            setInlineSpace(QmSide(side), space);
        else
            setBlockSpace(QmSide(side), space);
    }
}

void Area::finishKindOnLoad()
{
    if (auto* bidi = ZuCommonNS::zu_cast<BidiOverrideArea>(this)) {
        bidi->setDirection(keywordOf(getTrait(fp::direction)) == name::rtl ? name::rtl : name::ltr);
        const int level = integerOf(getTrait(fp::bidi_level), 0, s_maxBidiLevel, 0);
        if (level > 0)
            bidi->setBidiLevel(level);
        return;
    }
    if (isGlyphArea()) {
        if (isTrue(getTrait(fp::is_last)))
            if (auto* text = ZuCommonNS::zu_cast<TextArea>(getParentArea()))
                text->rebuildGlyphPositions();
        return;
    }
    if (auto* text = ZuCommonNS::zu_cast<TextArea>(this)) {
        text->restoreTextOnLoad();
        return;
    }
    if (auto* graphic = ZuCommonNS::zu_cast<GraphicArea>(this)) {
        graphic->initGraphicImage();
        return;
    }
    if (auto* viewport = ZuCommonNS::zu_cast<TableViewportArea>(this)) {
        viewport->setBorderCollapse(keywordOf(getTrait(fp::border_collapse)));
        return;
    }
    if (auto* row = ZuCommonNS::zu_cast<TableRowArea>(this)) {
        row->setRowGroupType(keywordOf(getTrait(fp::row_group)));
        return;
    }
    if (auto* cell = ZuCommonNS::zu_cast<TableCellArea>(this)) {
        // A row keeps no number of its own: it is that of the cells that begin in it, a piece carried over from
        // an earlier row having a smaller one.
        if (auto* row = ZuCommonNS::zu_cast<TableRowArea>(getParentArea()))
            row->setTableRowNumber(std::max(row->getTableRowNumber(), cell->getTableRowNumber()));
        // The cell's record, as border resolution had settled it.
        BorderPadding& record = cell->borderPadding();
        for (QmSideEnum side : {QmSide_before, QmSide_after, QmSide_start, QmSide_end}) {
            const QmSide relative(side);
            const ZuName style = keywordOf(getTrait(FPName(relative.concatName(name::border_style))));
            const ZuValue color = getTrait(FPName(relative.concatName(name::border_color)));
            // A side whose border a neighbour or the table draws was written transparent.
            if (ZuColor(color) == ZuColor(ZuName(name::transparent)))
                record.setOverridden(side, BorderPadding::Overridden::WhollyOverridden);
            if (!style.isEmpty() && style != name::none && style != name::hidden) {
                const ZuLength width = lengthOf(getTrait(FPName(relative.concatName(name::border_width))));
                record.setBorder(side, style, color.isColor() ? color.getColorValue() : ZuColor(),
                                 width.isAuto() ? ZuLength(0.0f) : width);
                setFlag(AreaFlag::Border);
            }
            loadPartialBorder(*cell, side);
            const ZuLength padding = lengthOf(getTrait(FPName(relative.concatName(name::padding))));
            record.setPadding(side, padding.isAuto() ? ZuLength(0.0f) : padding);
            if (!padding.isAuto() && float(padding) != 0.0f)
                setFlag(AreaFlag::Padding);
        }
    }
}

// --- Text areas.

void TextArea::restoreTextOnLoad()
{
    const ZuLength textWidth = lengthOf(getTrait(fp::text_width));
    if (!textWidth.isAuto()) {
        m_ipDim.optimum = textWidth;
        m_ipDim.normalize();
    }
    m_textFont.setScript(ZuScript(keywordOf(getTrait(fp::script)).toString()));
    // The font the traits name, found as the run found it; the size as it was used.
    m_textFont.setFont(Area::getFont(true));
    const ZuLength size = lengthOf(getTrait(fp::font_size));
    if (!size.isAuto() && float(size) > 0.0f) {
        m_textFont.setSpecifiedFontSize(size);
        m_textFont.setFontSize(size);
    }
    setTextFlag(TextFlag::SoftHyphensPreserved, keywordOf(getTrait(fp::soft_hyphen_treatment)) == name::preserve);
    setFlag2(AreaFlag2::TextPairKerning, keywordOf(getTrait(fp::kerning_mode)) == name::pair);

    const ZuValue source = getAttributeValueNS({}, fp::source_text.toName());
    const ZuValue text = getAttributeValueNS({}, fp::text.toName());
    setText(source.isEmpty() ? (text.isEmpty() ? UnicodeString() : text.toString()) : source.toString());
    // Shaping gives the run the glyphs a renderer draws; a text the font has no glyphs for keeps none.
    if (GyrFont::QmStringWithGlyphInfo* glyphs = m_textFont.getTextWithGlyphInfo(); glyphs && glyphs->length() > 0)
        calcTextWidthRange(glyphs, 0, glyphs->length());
    if (source.isEmpty())
        finishText();
    m_glyphAreasOwed = false;
}

void TextArea::rebuildGlyphPositions()
{
    GyrFont::QmStringWithGlyphInfo* glyphs = m_textFont.getTextWithGlyphInfo();
    if (!glyphs || glyphs->length() == 0 || m_glyphAreasRead)
        return;
    m_glyphAreasRead = true;
    // One record per glyph area, and blank records for the rest of each cluster; the records must cover the text
    // exactly, else the glyph areas are damaged and the run keeps what shaping gave it.
    const auto units = static_cast<std::size_t>(glyphs->length());
    std::vector<GyrFont::GlyphIDPosition> records;
    records.reserve(units);
    auto field = [](const Area& glyph, FPName trait, int low, int high, int fallback) {
        return integerOf(glyph.getAttributeValueNS({}, trait.toName()), low, high, fallback);
    };
    constexpr int i16 = std::numeric_limits<std::int16_t>::max();
    for (Area* child = getFirstChildArea(); child; child = child->getNextSiblingArea()) {
        if (!child->isGlyphArea())
            continue;
        GyrFont::GlyphIDPosition record;
        const int count = field(*child, fp::glyph_count, 1, 0xFFFF, -1);
        const int advance = field(*child, fp::glyph, -i16 - 1, i16, std::numeric_limits<int>::min());
        if (count < 1 || advance == std::numeric_limits<int>::min() || records.size() + std::size_t(count) > units)
            return;
        record.count = static_cast<std::uint16_t>(count);
        record.advance = static_cast<std::int16_t>(advance);
        record.shapedAdvance = static_cast<std::int16_t>(field(*child, fp::glyph_value_3, -i16 - 1, i16, advance));
        record.xOffset = static_cast<std::int16_t>(field(*child, fp::glyph_value_2, -i16 - 1, i16, 0));
        record.yOffset = static_cast<std::int16_t>(field(*child, fp::glyph_value_4, -i16 - 1, i16, 0));
        // Only the first glyph of a cluster is in the file.
        record.extraGlyphs = 0;
        const ZuValue list = child->getAttributeValueNS({}, fp::glyph_list.toName());
        const UnicodeString listText = list.isEmpty() ? UnicodeString() : list.toString();
        const int lastBlank = listText.lastIndexOf(u' ');
        const int glyphID = integerOf(ZuValue(ZuParser::parse(listText.tempSubString(lastBlank + 1))), 0, 0xFFFE, -1);
        if (glyphID < 0)
            return;
        record.glyphID = static_cast<std::uint16_t>(glyphID);
        if (field(*child, fp::glyph_kind, 0, 0xFFFF, 0) == GyrFont::GlyphIDPosition::Vertical)
            record.setVertGlyph(field(*child, fp::vertical_glyph, -i16 - 1, i16, advance));
        records.push_back(record);
        for (int blank = 1; blank < count; ++blank) {
            GyrFont::GlyphIDPosition continuation;
            continuation.count = 0;
            continuation.glyphID = GyrFont::s_noGlyph;
            continuation.advance = 0;
            continuation.shapedAdvance = 0;
            records.push_back(continuation);
        }
    }
    if (records.size() != units)
        return;
    // Shaping with the font the traits name gave the same clusters and glyphs: its run, which holds every glyph
    // of each cluster, stays. Otherwise (another font installed, or none) the records of the file stand.
    const auto shaped = glyphs->getGlyphPositions();
    bool same = glyphs->hasGlyphs() && shaped.size() == records.size();
    for (std::size_t i = 0; same && i < records.size(); ++i)
        same = shaped[i].count == records[i].count && shaped[i].glyphID == records[i].glyphID;
    if (!same) {
        const ZuFontService_NS::FS_FontInfo* face = glyphs->getShapedFace();
        if (!face && m_textFont.getFont())
            face = m_textFont.getFont()->getFontInfo();
        glyphs->setGlyphPositions(std::move(records), face);
    }
    if (!glyphs->isFinished())
        glyphs->finishText();
}

} // namespace GyrEngine
