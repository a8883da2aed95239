// What a finished area writes as attributes of its element, for renderers and for the area-tree file.
//
// finishAttributes runs when the serializer is about to write the element (and whenever a renderer asks for
// complete attributes). It writes computed values, never the text a document wrote: a border given as
// `border="1pt solid"`, a padding given on an absolute side or a relative offset must read back from the file as
// the area used them, and an area read back answers every trait from its attributes alone. Copied properties
// never replace an attribute already there; the derived ones (pieces, positions, dimensions, spaces, ...) are
// written again on every run.
#include "areas/AbsoluteReferenceArea.h"
#include "areas/Area.h"
#include "areas/AreaRoot.h"
#include "areas/LineArea.h"
#include "areas/PageViewportArea.h"
#include "areas/kinds/BidiOverrideArea.h"
#include "areas/text/InlineArea.h"
#include "areas/text/TextArea.h"
#include "areas/treefile/AreaFileValues.h"
#include "common/ZuNames.h"
#include "common/ZuTransMatrix.h"
#include "font/QmFont.h"
#include "font/QmStringWithGlyphInfo.h"
#include "fotree/FObject.h"
#include "graphic/QmGraphicImage.h"
#include "graphics/GraphicArea.h"
#include "properties/FPNames.h"
#include "settings/QmSettings.h"
#include "tables/BorderPadding.h"
#include "tables/TableCellArea.h"
#include "tables/TableViewportArea.h"
#include "traits/QmAnnotation.h"
#include "traits/QmSide.h"

#include <cstdio>
#include <string>

namespace GyrEngine {

namespace name = ZuCommonNS::name;

namespace {

// Writes `word` in capital hexadecimal without leading zeros at `out` and returns the end.
char16_t* writeHex(char16_t* out, std::uint32_t word)
{
    char16_t digits[8];
    int count = 0;
    do {
        const std::uint32_t digit = word & 0xF;
        digits[count++] = char16_t(digit < 10 ? u'0' + digit : u'A' + digit - 10);
        word >>= 4;
    } while (word != 0);
    while (count > 0)
        *out++ = digits[--count];
    return out;
}

UnicodeString hexText(std::uint32_t word)
{
    char16_t buffer[8];
    return UnicodeString(buffer, int32_t(writeHex(buffer, word) - buffer));
}

// Sets a text attribute unless it holds that text already: areas are finished again and again with the same
// flags, and a string value is a heap object.
void setTextAttribute(Area& area, FPName property, const UnicodeString& text)
{
    const ZuValue& stored = area.getAttributeValueNS({}, property.toName());
    if (stored.isString() && stored.getUnit() == ZuCommonNS::ZuUnitType::rawString && stored.getStringValue() == text)
        return;
    area.setAttributeNS({}, property.toName(), ZuValue(text));
}

ZuValue trueValue()
{
    return ZuValue(name::true_);
}

bool isIdentity(const ZuTransMatrix& m)
{
    return m.a == 1 && m.b == 0 && m.c == 0 && m.d == 1 && m.e == 0 && m.f == 0;
}

// The relative sides, in the order the file writes them.
constexpr QmSideEnum s_relativeSides[] = {QmSide_before, QmSide_after, QmSide_start, QmSide_end};

// Properties that the writer puts down in a form of its own, or that describe where and how large the area is
// (written from the area's fields), or what only the formatting objects use. Copying them would put a second,
// stale version of the same fact into the file.
bool isGeometryOrLayoutProperty(FPName property)
{
    const ZuName group = property.getGroup();
    if (group == name::common_margin_block || group == name::common_margin_inline || group == name::area_dimension ||
        group == name::common_absolute_position || group == name::common_relative_position ||
        group == name::pagination_and_layout || group == name::table || group == name::keeps_and_breaks ||
        group == name::block_and_line || group == name::common_hyphenation || group == name::area_alignment ||
        group == name::writing_mode || group == name::layout)
        return true;
    switch (property.getLocalName()) {
    case name::text_decoration:
    case name::direction:
    case name::writing_mode:
    case name::reference_orientation:
    case name::absolute_position:
    case name::relative_position:
    case name::clip:
    case name::space_before:
    case name::space_after:
    case name::space_start:
    case name::space_end:
    case name::start_indent:
    case name::end_indent:
    case name::width:
    case name::height:
        return true;
    default:
        return false;
    }
}

// The border, padding and background longhand families of the common group.
ZuName boxFamily(FPName property)
{
    if (property.getGroup() != name::common_border_padding_and_background || property.getDef().isShorthand())
        return {};
    return property.getShorthandName();
}

class AttributeWriter
{
public:
    explicit AttributeWriter(Area& area) : m_area(area) {}

    void write()
    {
        writeAreaId();
        if (m_area.hasFlag(AreaFlag::Loaded))
            return; // read back from a file: everything is there already
        if (FObject* marker = m_area.getMarker())
            setGeneratedByTrait(&m_area, marker, fp::marker_by.toName());
        if (FObject* fo = m_area.getGeneratedByNode()) {
            setGeneratedByTrait(&m_area, fo, fp::generated_by.toName());
            if (copiesProperties())
                copySetupProperties(*fo);
        }
        writePiecesAndLinks();
        writeWritingMode();
        writePositionsAndDimensions();
        writeKindTraits();
        writeSpaces();
        writeVisibilityAndStacking();
        writeClipBackgroundTransform();
        // The whole annotation, initial values too: an area read back answers only from its attributes.
        if (QmAnnotation* annotation = m_area.getAnnotation())
            annotation->finishAttributes();
        writeTextFlags();
        writeDiagnostics();
        m_area.setFlagsAttribute();
    }

private:
    void set(FPName property, const ZuValue& value) { m_area.setAttributeNS({}, property.toName(), value); }
    bool has(FPName property) const { return m_area.hasAttributeNS({}, property.toName()); }
    // The computed value, written unless an attribute of the name is there already.
    void copy(FPName property)
    {
        if (has(property))
            return;
        ZuValue value = m_area.getTrait(property);
        if (!value.isNull())
            set(property, value);
    }

    void writeAreaId()
    {
        QmSettings* settings = m_area.getSettings();
        if (m_area.getAreaId() != -1 && settings && settings->isOutputAreaId())
            set(fp::area_id, ZuValue(std::int32_t(m_area.getAreaId())));
    }

    bool copiesProperties() const
    {
        if (m_area.isLineArea())
            return false;
        const ZuName areaClass = m_area.getAreaClass();
        if (areaClass == name::xsl_anchor)
            return false;
        return !m_area.isChildOfViewportArea() ||
               m_area.hasFlag(AreaFlag::Border | AreaFlag::Padding | AreaFlag::Background);
    }

    void copySetupProperties(FObject& generator)
    {
        const bool border = m_area.hasFlag(AreaFlag::Border);
        const bool padding = m_area.hasFlag(AreaFlag::Padding);
        const bool background = m_area.hasFlag(AreaFlag::Background);

        // The background first, from the object that sets it up.
        if (background)
            if (FObject* setup = m_area.getBackgroundSetupBy())
                forEachExplicit(*setup, [&](FPName property, const ZuValue& written) {
                    if (boxFamily(property) == name::background &&
                        !(written.isName() && written.getNameValue() == name::none))
                        copyProperty(property, m_area);
                });

        if (FObject* setup = m_area.getSetupBy()) {
            const bool pageSequence = generator.getFOName() == name::page_sequence;
            if (!(pageSequence && setup == &generator))
                forEachExplicit(*setup, [&](FPName property, const ZuValue& written) {
                    if (property.toName() == fp::xml_id.toName())
                        return;
                    if (pageSequence && property.getLocalName() == name::id)
                        return;
                    const ZuName family = boxFamily(property);
                    if ((family == name::border && !border) || (family == name::padding && !padding) ||
                        (family == name::background && !background))
                        return;
                    // Borders and padding are written below by relative side, as the area resolved them.
                    if (family == name::border || family == name::padding)
                        return;
                    if (property.getDef().isShorthand())
                        return;
                    // A continued piece leaves the link, bookmark and annotation extensions to its first piece.
                    if (m_area.hasFlag(AreaFlag::HasPrevious) && property.has(FPNameHelper::FPF_EXTENSION) &&
                        property.getTraitMapping() == name::action)
                        return;
                    if (isGeometryOrLayoutProperty(property) &&
                        !(property.getLocalName() == name::overflow && m_area.isViewportArea()))
                        return;
                    Area* target = targetOf(property, family);
                    if (!target)
                        return;
                    if (property.has(FPNameHelper::FPF_URI) && property.getLocalName() != name::base_uri) {
                        if (written.isName() &&
                            (written.getNameValue() == name::none || written.getNameValue() == name::auto_ ||
                             written.getNameValue() == name::from_movie))
                            return;
                        if (!target->hasAttributeNS({}, fp::base_uri.toName()))
                            target->setAttributeNS({}, fp::base_uri.toName(), setup->getComputedProperty(fp::base_uri));
                    }
                    copyProperty(property, *target);
                });
        }

        // What the box of the area came to: the relative border and padding longhands, as computed. A table row
        // keeps only its background; a cell writes what border resolution settled (writeCell).
        const bool boxOfItsOwn = m_area.getAreaName() != name::TableRow && m_area.getAreaName() != name::TableCell;
        if (border && boxOfItsOwn)
            for (QmSideEnum side : s_relativeSides) {
                const QmSide relative(side);
                copy(FPName(relative.concatName(name::border_width)));
                copy(FPName(relative.concatName(name::border_style)));
                copy(FPName(relative.concatName(name::border_color)));
            }
        if (padding && boxOfItsOwn)
            for (QmSideEnum side : s_relativeSides)
                copy(FPName(QmSide(side).concatName(name::padding)));
        if (background)
            copy(fp::background_color);
        if (m_area.hasFlag(AreaFlag::OutlineItem) && !has(fp::outline_title)) {
            const ZuValue title = m_area.getTrait(fp::outline_title);
            if (!title.isNull() && m_area.getTrait(fp::outline_level).getIntegerValue() > 0)
                set(fp::outline_title, title);
        }
        if (!has(fp::overprint)) {
            const ZuValue overprint = m_area.getTrait(fp::overprint);
            if (!overprint.isNull())
                set(fp::overprint, overprint);
        }
    }

    // Where a copied property is written: on the area, except what a table viewport without a border of its own
    // and a graphic viewport leave to their first child (the table, the graphic); null when that child is missing.
    Area* targetOf(FPName property, ZuName family) const
    {
        const ZuName kind = m_area.getAreaName();
        bool toChild = false;
        if (kind == name::TableViewport)
            toChild = !m_area.canHaveBorder() && !family.isEmpty() && family != name::background;
        else if (kind == name::GraphicViewport && m_area.getFirstChildArea())
            switch (property.getLocalName()) {
            case name::src:
            case name::annotation_contents:
            case name::alternative_text:
                toChild = true;
                break;
            default:
                break;
            }
        return toChild ? m_area.getFirstChildArea() : &m_area;
    }

    // The computed value of a copied property, unless the area has an attribute of its name already.
    void copyProperty(FPName property, Area& target) const
    {
        if (target.hasAttributeNS({}, property.toName()))
            return;
        ZuValue value = target.getTrait(property);
        if (value.isNull())
            return;
        target.setAttributeNS({}, property.toName(), value);
    }

    template <class Visit> static void forEachExplicit(FObject& fo, Visit visit)
    {
        const ZuCommonNS::ZuNamedNodeMap* attributes = fo.getAttributes();
        if (!attributes)
            return;
        for (const ZuCommonNS::ZuNamedNodeMap::Entry& attr : *attributes) {
            if (attr.getNamespaceUri() == name::ns_xmlns)
                continue;
            FPName property;
            if (attr.getNamespaceUri().isEmpty()
                    ? !property.init(attr.getLocalName(), fo.isCSS(), FPName::RESOLVE_ANY)
                    : !property.construct(attr.getNamespaceUri(), attr.getLocalName(), fo.isCSS()))
                continue;
            visit(property, attr.getValue());
        }
    }

    void writePiecesAndLinks()
    {
        if (!m_area.hasFlag(AreaFlag::HasPrevious))
            set(fp::is_first, trueValue());
        if (!m_area.hasFlag(AreaFlag::HasNext))
            set(fp::is_last, trueValue());
        if (m_area.isLink())
            set(fp::is_link, trueValue());
        if (m_area.isLinkDestination())
            set(fp::is_link_destination, trueValue());
    }

    void writeWritingMode()
    {
        if (m_area.isGlyphArea())
            return;
        const ZuWritingMode mode = m_area.getWritingMode();
        if (static_cast<int>(mode) != 0 || m_area.getReferenceWritingMode() != ZuWritingMode::lr_tb)
            set(fp::writing_mode, m_area.getTrait(fp::writing_mode));
    }

    void writePositionsAndDimensions()
    {
        for (const auto& [trait, side] : positionTraits()) {
            const ZuLength position = m_area.getPosition(side);
            if (float(position) != 0.0f || position.isAuto())
                set(trait, ZuValue(position));
        }
        const bool vertical = m_area.isVerticalWritingMode();
        const ZuLength inlineExtent = m_area.getIPDimRange().value;
        const ZuLength blockExtent = m_area.getBPDimRange().value;
        const ZuLength width = vertical ? blockExtent : inlineExtent;
        const ZuLength height = vertical ? inlineExtent : blockExtent;
        if (!width.isAuto())
            set(fp::width, ZuValue(width));
        if (!height.isAuto())
            set(fp::height, ZuValue(height));
        // The relative offsets, settled now if nothing asked before; 0 is not written.
        const ZuLength left = m_area.getRelativePosition(QmSide_left);
        const ZuLength top = m_area.getRelativePosition(QmSide_top);
        if (float(left) != 0.0f)
            set(fp::left_relative_offset, ZuValue(left));
        if (float(top) != 0.0f)
            set(fp::top_relative_offset, ZuValue(top));
    }

    void writeSpaces()
    {
        if (!m_area.isNormalArea())
            return;
        for (const auto& [trait, side] : spaceTraits(m_area.isInline())) {
            const QmSpace space = m_area.getSpace(side);
            const ZuLength length = space.suppressed ? ZuLength(0.0f) : space.range.value;
            if (!length.isAuto() && float(length) != 0.0f)
                set(trait, ZuValue(length));
        }
    }

    void writeVisibilityAndStacking()
    {
        // The hidden flag of an unfinished area may not be resolved yet.
        if (!m_area.isFinished() || !m_area.hasFlag2(AreaFlag2::VisibilityResolved))
            m_area.getVisibility();
        if (m_area.hasFlag(AreaFlag::Hidden))
            set(fp::visibility, ZuValue(name::hidden));
        if (m_area.isStackingContext())
            set(fp::is_stacking_context, trueValue());
        if (m_area.isAbsoluteOrFixedPositioned())
            set(fp::is_positioned, trueValue());
        const ZuValue zIndex = m_area.getTrait(fp::z_index);
        if (!zIndex.isNull() && !(zIndex.isName() && zIndex.getNameValue() == name::auto_))
            set(fp::z_index, zIndex);
        const ZuName role = m_area.getDisplayRole();
        if (!role.isEmpty() && role != name::none)
            set(fp::display_role, ZuValue(role));
    }

    void writeClipBackgroundTransform()
    {
        const ZuAreaRect clip = m_area.getClipRect();
        if (clip.right - clip.left >= 0 && clip.bottom - clip.top >= 0) {
            ZuValue compound = ZuValue::makeCompound();
            compound.setNamedItem(name::left, ZuValue(ZuLength(clip.left)));
            compound.setNamedItem(name::top, ZuValue(ZuLength(clip.top)));
            compound.setNamedItem(name::right, ZuValue(ZuLength(clip.right)));
            compound.setNamedItem(name::bottom, ZuValue(ZuLength(clip.bottom)));
            set(fp::clip, compound);
        }
        if (m_area.hasFlag(AreaFlag::Background)) {
            const ZuName setup = m_area.getBackgroundSetupName();
            if (!setup.isEmpty())
                set(fp::background_setup, ZuValue(setup));
        }
        const ZuTransMatrix m = m_area.getTransform();
        if (!isIdentity(m)) {
            ZuValue compound = ZuValue::makeCompound();
            compound.setNamedItem(name::a, ZuValue(double(m.a)));
            compound.setNamedItem(name::b, ZuValue(double(m.b)));
            compound.setNamedItem(name::c, ZuValue(double(m.c)));
            compound.setNamedItem(name::d, ZuValue(double(m.d)));
            compound.setNamedItem(name::e, ZuValue(ZuLength(m.e)));
            compound.setNamedItem(name::f, ZuValue(ZuLength(m.f)));
            set(fp::transform, compound);
        }
    }

    void writeTextFlags()
    {
        const auto* text = ZuCommonNS::zu_cast<const TextArea>(&m_area);
        if (!text)
            return;
        const std::uint32_t v = (text->hasTextFlag(TextFlag::BreakSpace) ? 1 : 0) |
                                (text->hasTextFlag(TextFlag::HyphenatedEnd) ? 2 : 0) |
                                (text->hasTextFlag(TextFlag::ExplicitActualText) ? 4 : 0);
        if (v != 0)
            set(fp::text_flags, ZuValue(hexText(v)));
    }

    void writeDiagnostics()
    {
        UnicodeString text;
        if (m_area.getAreaName() != name::AreaRoot && !m_area.isFinished())
            text.append(u"[not finished]");
        if (m_area.hasFlag(AreaFlag::Overflowed))
            text.append(u"[Area-overflowed]");
        if (!text.isEmpty())
            set(fp::BUG, ZuValue(text));
    }

    // --- The traits of the area's kind.

    void writeKindTraits()
    {
        if (m_area.isLineArea())
            writeLine();
        else if (m_area.isInline())
            writeInline();
        else if (m_area.isGraphic())
            writeGraphic();
        else if (m_area.isAbsolute())
            writeAbsolute();
        else
            writeOther();
    }

    void writeLine()
    {
        set(fp::baseline_after, ZuValue(m_area.getBaselineAfter()));
        const ZuName align = m_area.getResolvedTextAlign();
        if (!align.isEmpty())
            set(fp::text_align, ZuValue(align));
    }

    void writeInline()
    {
        set(fp::baseline_after, ZuValue(m_area.getBaselineAfter()));
        if (float(m_area.getBaselineOffset()) != 0.0f)
            set(fp::baseline_offset, ZuValue(m_area.getBaselineOffset()));
        auto* text = ZuCommonNS::zu_cast<TextArea>(&m_area);
        const bool formField = m_area.getAreaName() == name::FormField;
        if (text || formField)
            writeFont();
        if (formField)
            m_area.setColorAttribute();
        if (text)
            writeText(*text);
        if (m_area.isLeader()) {
            copy(fp::leader_alignment);
            copy(fp::leader_pattern);
            copy(fp::rule_style);
            copy(fp::rule_thickness);
            copy(fp::color);
        }
        if (auto* bidi = ZuCommonNS::zu_cast<BidiOverrideArea>(&m_area)) {
            set(fp::direction, ZuValue(bidi->getDirection() == name::rtl ? name::rtl : name::ltr));
            if (bidi->getBidiLevel() > 0)
                set(fp::bidi_level, ZuValue(std::int32_t(bidi->getBidiLevel())));
        }
        // Revision bars are drawn from the flow; the inline areas' part of the chain is not saved.
        m_area.removeAttributeNS({}, fp::change_bar_chain.toName());
    }

    void writeFont()
    {
        set(fp::font_size, ZuValue(m_area.getFontSize()));
        ZuName style;
        int weight = 0;
        float stretch = 1.0f;
        if (GyrFont::QmFont* font = m_area.getFont(false)) {
            UnicodeString family = font->getFamilyName();
            if (family.startsWith(u"@"))
                family.remove(0, 1);
            set(fp::font_family, ZuValue(family));
            weight = font->getWeight();
            style = font->getStyleName();
            stretch = font->getStretchFactor();
        } else {
            copy(fp::font_family);
            weight = m_area.getTrait(fp::font_weight).getIntegerValue();
            const ZuValue given = m_area.getTrait(fp::font_style);
            style = given.isName() ? given.getNameValue() : ZuName();
        }
        if (!style.isEmpty() && style != name::normal)
            set(fp::font_style, ZuValue(style));
        if (weight != 400 && weight != 0)
            set(fp::font_weight, ZuValue(std::int32_t(weight)));
        const ZuValue variant = m_area.getTrait(fp::font_variant);
        if (variant.isName() && variant.getNameValue() != name::normal && !variant.getNameValue().isEmpty())
            set(fp::font_variant, variant);
        const ZuValue stretchTrait = m_area.getTrait(fp::font_stretch);
        if (stretchTrait.isName() && stretchTrait.getNameValue() == name::normal) {
            if (stretch != 1.0f && stretch > 0.0f)
                set(fp::font_stretch, ZuValue(double(stretch)));
        } else if (!stretchTrait.isNull()) {
            set(fp::font_stretch, stretchTrait);
        }
    }

    void writeText(TextArea& text)
    {
        const ZuName script = text.getScript().getScriptCode();
        if (!script.isEmpty())
            set(fp::script, ZuValue(script));
        set(fp::text_width, ZuValue(text.getTextWidth()));
        if (text.isVerticalWritingMode() && text.getTextDecoration()) {
            const ZuName side = ZuName(text.getTrait(fp::vertical_underline_side));
            if (!side.isEmpty())
                set(fp::vertical_underline_side, ZuValue(side));
        }
        if (text.hasTextFlag(TextFlag::SoftHyphensPreserved))
            set(fp::soft_hyphen_treatment, ZuValue(name::preserve));
        if (const GyrFont::QmStringWithGlyphInfo* glyphs = text.getTextWithGlyphInfo()) {
            set(fp::text, ZuValue(glyphs->getText()));
            const UnicodeString& source = glyphs->getReplacedText();
            if (!source.isEmpty() && source != glyphs->getText())
                set(fp::source_text, ZuValue(source));
            const std::vector<int>& values = glyphs->getGlyphValues();
            if (!values.empty()) {
                std::string list;
                for (std::size_t i = 0; i < values.size(); ++i) {
                    if (i)
                        list += ' ';
                    list += std::to_string(values[i]);
                }
                set(fp::glyph_values, ZuValue(UnicodeString::fromUTF8(list)));
            }
        } else {
            set(fp::text, ZuValue(text.getText()));
        }
        if (text.getGlyphOrientation() != 0)
            set(fp::glyph_orientation, ZuValue(std::int32_t(text.getGlyphOrientation())));
        if (text.hasFlag2(AreaFlag2::TextPairKerning))
            set(fp::kerning_mode, ZuValue(name::pair));
        // What the renderer reads of the run's own traits besides: its colour and its decoration.
        copy(fp::color);
    }

    void writeGraphic()
    {
        const ZuValue image = m_area.getGraphicImage(name::src);
        if (image.isNull())
            return;
        // The file carries the image itself, as its data text, so that reading it back needs no source file (an
        // image made from a data URI or an in-stream object has none anyway).
        const auto* graphic = ZuCommonNS::zu_cast<GraphicArea>(&m_area);
        if (graphic && graphic->getImage() && graphic->hasNonBrokenGraphicImage())
            set(fp::resolved_image, ZuValue(graphic->getImage()->getDataText()));
        FObject* fo = m_area.getGeneratedByNode();
        if (fo && fo->getFOName() == name::instream_foreign_object)
            set(fp::base_uri, fo->getComputedProperty(fp::base_uri));
        const ZuValue position = m_area.getTrait(fp::object_position);
        if (!position.isNull() && !(position.isName() && position.getNameValue() == name::auto_))
            set(fp::object_position, position);
    }

    void writeAbsolute()
    {
        if (m_area.getReferenceOrientation() != 0)
            set(fp::reference_orientation, ZuValue(std::int32_t(m_area.getReferenceOrientation())));
        const ZuName kind = m_area.getAreaName();
        if (auto* cell = ZuCommonNS::zu_cast<TableCellArea>(&m_area))
            writeCell(*cell);
        if (kind == name::Table || kind == name::TableCell)
            writeOverriddenBorders();
        if (auto* page = ZuCommonNS::zu_cast<PageViewportArea>(&m_area))
            writePage(*page);
        if (kind == name::RegionViewport || kind == name::MarginRegionViewport || kind == name::PageRegionViewport) {
            const ZuName region = ZuName(m_area.getTrait(fp::region_name));
            if (!region.isEmpty())
                set(fp::region_name, ZuValue(region));
        }
    }

    // A cell's borders and padding as border resolution settled them, and its place in the grid. The padding is
    // written also for a cell without borders: its background covers it.
    void writeCell(TableCellArea& cell)
    {
        const BorderPadding& record = cell.borderPadding();
        for (QmSideEnum side : s_relativeSides) {
            const QmSide relative(side);
            if (cell.hasFlag(AreaFlag::Border)) {
                set(FPName(relative.concatName(name::border_style)), ZuValue(record.getBorderStyle(side)));
                set(FPName(relative.concatName(name::border_color)), ZuValue(record.getBorderColor(side)));
                set(FPName(relative.concatName(name::border_width)), ZuValue(record.getBorderWidth(side)));
                writePartialBorder(cell, side);
            }
            const ZuLength padding = record.getPadding(side);
            if (cell.hasFlag(AreaFlag::Padding) || float(padding) != 0.0f)
                set(FPName(relative.concatName(name::padding)), ZuValue(padding));
        }
        // The column too: without it a cell read back could not find its neighbours across the grid, which the
        // collapsed borders at its corners are drawn from.
        set(fp::row_number, ZuValue(std::int32_t(cell.getTableRowNumber())));
        set(fp::column_number, ZuValue(std::int32_t(cell.getTableColumnNumber())));
        if (cell.getColspan() > 1)
            set(fp::cell_column_span, ZuValue(std::int32_t(cell.getColspan())));
        if (cell.getRowspan() > 1)
            set(fp::cell_row_span, ZuValue(std::int32_t(cell.getRowspan())));
    }

    // The stretches of a side that neighbours draw, which the cell leaves out when its border is drawn.
    void writePartialBorder(TableCellArea& cell, QmSideEnum side)
    {
        const std::vector<bool>* parts = cell.borderPadding().getPartialOverridden(side);
        if (!parts)
            return;
        UnicodeString units;
        for (bool drawnByNeighbour : *parts)
            units.append(drawnByNeighbour ? u'1' : u'0');
        const PartialBorderAttributes& names = partialBorderAttributes(side);
        cell.setAttributeNS({}, names.units, ZuValue(units));
        cell.setAttributeNS({}, names.ownWidth, ZuValue(cell.borderPadding().getOwnBorderWidth(side)));
    }

    void writeOverriddenBorders()
    {
        if (!m_area.hasFlag(AreaFlag::Border))
            return;
        for (QmSideEnum side : s_relativeSides)
            if (m_area.isBorderOverridden(QmSide(side)))
                set(FPName(QmSide(side).concatName(name::border_color)), ZuValue(name::transparent));
    }

    void writePage(PageViewportArea& page)
    {
        set(fp::page_number, ZuValue(std::int32_t(page.getPageNumber())));
        set(fp::absolute_page_number, ZuValue(std::int32_t(page.getAbsPageNumber())));
        const ZuValue volumes = page.getTrait(fp::output_volume_info);
        if (!volumes.isEmpty()) {
            set(fp::absolute_volume_number, ZuValue(std::int32_t(page.getAbsVolumeNumber())));
            if (page.getOutputVolumeBreak())
                set(fp::output_volume_break, trueValue());
        }
        const ZuValue marks = page.getTrait(fp::printer_marks);
        if (!marks.isEmpty() && !(marks.isName() && marks.getNameValue() == name::none))
            for (FPName companion :
                 {fp::printer_marks_spine_width, fp::printer_marks_line_width, fp::printer_marks_line_length,
                  fp::printer_marks_line_color, fp::printer_marks_zero_margin})
                copy(companion);
        for (FPName extension : {fp::page_extension_1, fp::page_extension_2}) {
            const ZuValue value = page.getTrait(extension);
            if (!value.isEmpty())
                set(extension, value);
        }
        const ZuValue visibility = page.getTrait(fp::page_visibility);
        if (!visibility.isNull() && !(visibility.isName() && visibility.getNameValue() == name::hidden))
            set(fp::page_visibility, visibility);
        set(fp::format, ZuValue(page.getFormat()));
        for (FPName affix : {fp::page_number_prefix, fp::page_number_suffix}) {
            const ZuValue value = page.getTrait(affix);
            if (!value.isNull())
                set(affix, value);
        }
    }

    void writeOther()
    {
        if (auto* viewport = ZuCommonNS::zu_cast<TableViewportArea>(&m_area)) {
            if (!viewport->getBorderCollapse().isEmpty())
                set(fp::border_collapse, ZuValue(viewport->getBorderCollapse()));
            return;
        }
        if (m_area.getAreaName() == name::AreaRoot) {
            set(fp::version, ZuValue(UnicodeString(u"700.0")));
            if (m_area.isCSS())
                set(fp::is_css_document, trueValue());
        }
    }

    Area& m_area;
};

} // namespace

void Area::finishAttributes()
{
    AttributeWriter(*this).write();
}

void Area::setFlagsAttribute(FlagWords words)
{
    if (words == FlagWords::Reserved && !hasFlag(AreaFlag::Loaded)) {
        // Writing the words as text costs more than the rest of finishing an area again; a stand-in holds their
        // place in the order of the attributes until the writer completes them.
        reserveFlagWordsAndPieces();
        return;
    }
    char16_t buffer[3 * 9];
    char16_t* end = buffer;
    if (m_flags3 != 0) {
        end = writeHex(end, m_flags3);
        *end++ = u':';
    }
    if (m_flags3 != 0 || m_flags2 != 0) {
        end = writeHex(end, m_flags2);
        *end++ = u':';
    }
    end = writeHex(end, getFlags());
    setTextAttribute(*this, fp::flags, UnicodeString(buffer, int32_t(end - buffer)));

    if (auto* text = ZuCommonNS::zu_cast<TextArea>(this))
        setTextAttribute(*this, fp::text_flags_word, hexText(text->getTextFlags()));
    setPieceAttributes();
}

namespace {

// What the attribute of a piece link holds, as finishing an area again finds it.
struct HeldLink
{
    void read(const ZuValue& value)
    {
        present = true;
        // Exactly what ZuValue(std::int32_t) makes, so that assigning the same again would change nothing.
        isId = value.getKind() == ZuValue::Kind::integer && value.getUnit() == ZuCommonNS::ZuUnitType::number;
        heldId = isId ? value.getIntegerValue() : 0;
    }
    bool holds(std::int32_t id) const { return present && isId && heldId == id; }

    bool present = false;
    bool isId = false;
    std::int32_t heldId = 0;
};

} // namespace

// Puts a stand-in for each flag word that is not there yet, so that it keeps the place it gets now, and writes the
// piece links as setPieceAttributes does, in the same order and with the same results, from one pass over the
// attributes in place of a search for each name: nearly every area is finished again several times (each text of a
// paragraph as the line it stands on is cut and as its line is justified), and its stand-ins and links are then
// there already. A link that holds its piece's id already is left as it is, which is what writing it would leave.
void Area::reserveFlagWordsAndPieces()
{
    const ZuName flagsName = fp::flags.toName();
    const ZuName textFlagsName = fp::text_flags_word.toName();
    const ZuName previousName = fp::previous_piece.toName();
    const ZuName nextName = fp::next_piece.toName();
    const bool text = ZuCommonNS::zu_cast<TextArea>(this) != nullptr;
    bool hasFlags = false;
    bool hasTextFlags = false;
    HeldLink previousLink;
    HeldLink nextLink;
    if (const ZuCommonNS::ZuNamedNodeMap* attributes = getAttributes()) {
        for (const ZuCommonNS::ZuNamedNodeMap::Entry& entry : *attributes) {
            if (!entry.getNamespaceUri().isEmpty())
                continue;
            const ZuName local = entry.getLocalName();
            if (local == flagsName)
                hasFlags = true;
            else if (local == textFlagsName)
                hasTextFlags = true;
            else if (local == previousName)
                previousLink.read(entry.getValue());
            else if (local == nextName)
                nextLink.read(entry.getValue());
        }
    }
    const ZuValue placeholder(std::int32_t(0));
    if (!hasFlags)
        setAttributeNS({}, flagsName, placeholder);
    if (text && !hasTextFlags)
        setAttributeNS({}, textFlagsName, placeholder);
    setAnchorAttribute();
    const auto link = [this](ZuName attribute, std::optional<std::int32_t> id, const HeldLink& held) {
        if (id) {
            if (!held.holds(*id))
                setAttributeNS({}, attribute, ZuValue(*id));
        } else if (held.present) {
            removeAttributeNS({}, attribute);
        }
    };
    const Area* next = getNextContinued();
    link(previousName, getPreviousPieceId(), previousLink);
    link(nextName, next ? std::optional(std::int32_t(next->getAreaId())) : std::nullopt, nextLink);
}

void Area::setAnchorAttribute()
{
    switch (getAreaName()) {
    case name::BeforeFloat:
    case name::Footnote:
    case name::AbsoluteFloat:
    case name::RelativeFloat:
        if (Area* anchor = getAnchorArea())
            setAttributeNS({}, fp::anchor.toName(), ZuValue(std::int32_t(anchor->getAreaId())));
        break;
    default:
        break;
    }
}

void Area::setPieceAttributes()
{
    setAnchorAttribute();
    if (const std::optional<std::int32_t> previous = getPreviousPieceId())
        setAttributeNS({}, fp::previous_piece.toName(), ZuValue(*previous));
    else
        removeAttributeNS({}, fp::previous_piece.toName());
    if (Area* next = getNextContinued())
        setAttributeNS({}, fp::next_piece.toName(), ZuValue(std::int32_t(next->getAreaId())));
    else
        removeAttributeNS({}, fp::next_piece.toName());
}

} // namespace GyrEngine
