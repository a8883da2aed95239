// Refinement of a CSS element: what the cascade stored becomes what XSL-FO layout reads (page breaks, bookmarks,
// vertical alignment, printer's marks), and the element's own readers: its float keyword, the winning declaration of
// a property and its language.
#include "common/ZuNames.h"
#include "css/CSSPropertyDeclaration.h"
#include "css/CSSPropertyWithPriority.h"
#include "css/CssNames.h"
#include "css/DisplayModel.h"
#include "css/XcssElement.h"
#include "css/XcssPseudoElement.h"
#include "properties/FPEvaluator.h"
#include "properties/FPNames.h"
#include "properties/FPRefinerPass.h"

#include <iterator>

namespace GyrEngine {

namespace name = ZuCommonNS::name;

namespace {

// The default crop offset of printer's marks: 14 mm.
constexpr float s_defaultCropOffsetMm = 14.0f;

bool isFloatKeyword(ZuName word)
{
    switch (word) {
    case name::none:
    case name::before:
    case name::after:
    case name::start:
    case name::end:
    case name::left:
    case name::right:
    case name::top:
    case name::bottom:
    case name::inside:
    case name::outside:
    case name::center:
    case name::alternate:
    case name::footnote:
    case name::sidenote:
    case name::hide:
        return true;
    default:
        return false;
    }
}

} // namespace

// --- The writing mode of the content, as the property refiner reads it.

CssWritingModeSource cssWritingModeSource(const FObject& fo)
{
    const auto* element = ZuCommonNS::zu_cast<XcssElement>(&fo);
    const DisplayModel* model = element ? element->getDisplayModel() : nullptr;
    if (!model)
        return CssWritingModeSource::outer;
    if (fo.isA(XcssPageMaster::s_typeID) || fo.isA(XcssPageMarginMaster::s_typeID))
        return CssWritingModeSource::settled;
    switch (model->getModelName()) {
    case name::block_inside:
    case name::table:
    case name::table_row:
    case name::table_row_group:
    case name::table_header_group:
    case name::table_footer_group:
        return CssWritingModeSource::settled;
    default:
        return CssWritingModeSource::outerOnly;
    }
}

bool isCssPageMaster(const FObject& fo)
{
    return fo.isA(XcssPageMaster::s_typeID);
}

void XcssElement::refine()
{
    refineCSSProperty();
    FObject::refine();
    setPositionPropertyRelationships();
}

void XcssElement::refineCSSProperty()
{
    if (m_cssRefined)
        return;
    m_cssRefined = true;

    const bool hidden = !m_displayModel || m_displayModel->getName() == name::none;
    if (hidden) {
        if (isPseudoElement()) {
            // A hidden ::before or ::after generates nothing, so nothing of it needs refining.
            if (m_localName == name::before || m_localName == name::after)
                return;
        } else if (!(isHTML() && m_localNameLow == name::title)) {
            // A hidden element still sets its named strings; the HTML title gives the document its title.
            refine_stringSetProperty();
            return;
        }
    }

    refine_writingModeProperty();
    refine_counterProperty(false);
    static const FPName breaks[] = {cssPropertyName(name::page_break_before), cssPropertyName(name::page_break_after),
                                    cssPropertyName(name::page_break_inside)};
    // Every element refined asks these by name: their attributes are found once.
    static const FPName::StoredAttribute storedBreaks[] = {
        breaks[0].storedAttribute(true), breaks[1].storedAttribute(true), breaks[2].storedAttribute(true)};
    const bool inlineBox = isInline();
    if (inlineBox)
        for (const FPName& property : breaks)
            removeExplicitProperty(property);
    refine_pageProperty();
    if (!inlineBox) {
        for (std::size_t i = 0; i < std::size(breaks); ++i) {
            const FPName& property = breaks[i];
            if (!hasExplicitAttribute(storedBreaks[i]))
                continue;
            FPEvaluator evaluator(this);
            ZuValue value = evaluator.evalProperty(getExplicitAttribute(storedBreaks[i]), property, nullptr);
            // Named by its XSL-FO namespace: an unprefixed name on a CSS element would become the CSS twin again,
            // and the shorthand would never expand into the break and keep that layout reads.
            const FPName layoutProperty = foPropertyName(property.getLocalName());
            if (layoutProperty.checkPropertyValue(value, nullptr, 0))
                setExplicitProperty(layoutProperty, value);
        }
    }
    refine_stringSetProperty();

    // A bookmark level without a label takes the element's text as its title.
    static const FPName outlineTitle = extensionPropertyName(name::outline_title);
    static const FPName::StoredAttribute storedOutlineLevel =
        extensionPropertyName(name::outline_level).storedAttribute(true);
    static const FPName bookmarkLabel = cssPropertyName(name::bookmark_label);
    if (hasExplicitAttribute(storedOutlineLevel) && !hasExplicitProperty(bookmarkLabel) &&
        !hasExplicitProperty(outlineTitle))
        setExplicitProperty(outlineTitle, ZuValue(ZuName(name::initial)));

    refine_contentProperty();
    refine_virticalAlignProperty();

    static const FPName marks = cssPropertyName(name::marks);
    static const FPName::StoredAttribute storedMarks = marks.storedAttribute(true);
    if (hasExplicitAttribute(storedMarks)) {
        setExplicitProperty(extensionPropertyName(name::printer_marks), getExplicitProperty(marks));
        const FPName cropOffset = extensionPropertyName(name::crop_offset);
        if (!hasExplicitProperty(cropOffset))
            setExplicitProperty(cropOffset, ZuValue(ZuLength(s_defaultCropOffsetMm, ZuCommonNS::ZuUnitType::mm)));
        const FPName bleed = extensionPropertyName(name::bleed);
        if (!hasExplicitProperty(cssPropertyName(name::bleed)) && !hasExplicitProperty(bleed))
            setExplicitProperty(bleed, bleed.getInitialValue());
    }

    refine_firstLetterPseudoElement();
}

void XcssElement::refine_virticalAlignProperty()
{
    static const FPName verticalAlign = cssPropertyName(name::vertical_align);
    static const FPName::StoredAttribute storedVerticalAlign = verticalAlign.storedAttribute(true);
    if (!hasExplicitAttribute(storedVerticalAlign))
        return;
    const bool cellLike =
        isA(CssTypeId::pageMarginMaster) || (m_displayModel && m_displayModel->getName() == name::table_cell);
    if (isInline() || !cellLike) {
        // Named by its XSL-FO namespace, as the breaks are: so the shorthand expands into the baseline properties
        // that inline layout reads.
        setExplicitProperty(foPropertyName(name::vertical_align), getExplicitAttribute(storedVerticalAlign));
        return;
    }
    // In a cell or a margin box, vertical-align places the content in the block direction.
    FPEvaluator evaluator(this);
    const ZuName keyword =
        evaluator.evalProperty(getExplicitAttribute(storedVerticalAlign), verticalAlign, nullptr).getNameValue();
    ZuName alignment = name::auto_;
    switch (keyword) {
    case name::middle:
        alignment = name::center;
        break;
    case name::top:
        alignment = name::before;
        break;
    case name::bottom:
        alignment = name::after;
        break;
    default:
        setExplicitProperty(fp::relative_align, ZuValue(ZuName(name::baseline)));
        break;
    }
    setExplicitProperty(fp::display_align, ZuValue(alignment));
}

ZuName XcssElement::getFloatProperty() const
{
    return keptName(m_floatKeyword, [](const FObject& element, bool& ownStoresOnly) {
        return static_cast<const XcssElement&>(element).readFloatProperty(ownStoresOnly);
    });
}

// Read from the element's own stores, the keyword is a function of them alone: of the four properties'
// explicit keywords, or of their initial values, which their definitions give and no option or object moves.
ZuName XcssElement::readFloatProperty(bool& ownStoresOnly) const
{
    static const FPName s_cssFloat = cssPropertyName(name::float_);
    // The initial values as getInitialPropertyValue gives them to a CSS element, found once: each is the keyword of
    // the property's CSS definition, which the evaluator keeps as it is (no keyword rule of these four reads the
    // object, its options or its settings), so every CSS element finds the same. Finding them cost about a fifth
    // of reading the keyword, which a table row's cells ask for at each turn of their layout.
    // The attributes that hold the four on a CSS element are found once too.
    struct Initials
    {
        ZuValue x, y, move, css;
        FPName::StoredAttribute storedX, storedY, storedMove, storedCss;
    };
    static const Initials s_initial{getInitialPropertyValue(fp::float_x).normalizeUnit(),
                                    getInitialPropertyValue(fp::float_y).normalizeUnit(),
                                    getInitialPropertyValue(fp::float_move).normalizeUnit(),
                                    getInitialPropertyValue(s_cssFloat).normalizeUnit(),
                                    FPName(fp::float_x).storedAttribute(true),
                                    FPName(fp::float_y).storedAttribute(true),
                                    FPName(fp::float_move).storedAttribute(true),
                                    s_cssFloat.storedAttribute(true)};

    if (const ZuName x = ownKeywordValue(fp::float_x, &s_initial.x, &ownStoresOnly, &s_initial.storedX).getNameValue();
        !x.isEmpty() && x != name::none)
        return x;
    if (const ZuName y = ownKeywordValue(fp::float_y, &s_initial.y, &ownStoresOnly, &s_initial.storedY).getNameValue();
        !y.isEmpty() && y != name::none)
        return y;
    const ZuName move =
        ownKeywordValue(fp::float_move, &s_initial.move, &ownStoresOnly, &s_initial.storedMove).getNameValue();
    if (move == name::hide || move == name::sidenote || move == name::footnote)
        return move;

    const ZuValue value = ownKeywordValue(s_cssFloat, &s_initial.css, &ownStoresOnly, &s_initial.storedCss);
    // Mostly the value is one keyword, which is its only word.
    if (value.isName()) {
        const ZuName keyword = value.getNameValue();
        if (keyword.isEmpty())
            return name::none;
        if (isFloatKeyword(keyword))
            return keyword;
        if (keyword == name::inherit) {
            ownStoresOnly = false;
            const XcssElement* parent = zu_cast<XcssElement>(getParentNode());
            return parent ? parent->getFloatProperty() : ZuName(name::none);
        }
    }
    UnicodeString text = value.isName() ? value.getNameValue().toString() : value.toString();
    ZuName answer = name::none;
    for (int start = 0; start <= text.length();) {
        int end = text.indexOf(u' ', start);
        if (end < 0)
            end = text.length();
        if (end == start)
            break;
        const ZuName word(UnicodeString(text, start, end - start));
        start = end + 1;
        if (word == name::inherit) {
            ownStoresOnly = false;
            if (const XcssElement* parent = zu_cast<XcssElement>(getParentNode()))
                answer = parent->getFloatProperty();
            if (answer != name::none)
                return answer;
            continue;
        }
        if (isFloatKeyword(word))
            return word;
    }
    return answer;
}

CSSPropertyDeclaration* XcssElement::getLastPropertyByQName(const UnicodeString& qname) const
{
    if (!m_cascadedProperties)
        return nullptr;
    const auto& records = m_cascadedProperties->records;
    for (auto it = records.rbegin(); it != records.rend(); ++it) {
        CSSPropertyDeclaration* declaration = (*it)->declaration.get();
        if (cssPropertyName(declaration->name).getQName().toString() == qname)
            return declaration;
    }
    return nullptr;
}

ZuCommonNS::ZuLang XcssElement::getLang(bool) const
{
    if (hasAttributeNS(name::ns_xml, name::lang))
        return ZuCommonNS::ZuLang(getAttributeNS(name::ns_xml, name::lang));
    if (const XcssElement* parent = getParentElement(true))
        return parent->getLang(false);
    const auto text = [this](FPName property) {
        const ZuValue value = getComputedProperty(property, nullptr);
        return value.isNull() || value.getNameValue() == name::none ? UnicodeString() : value.toString();
    };
    return ZuCommonNS::ZuLang(text(fp::language), text(fp::country));
}

} // namespace GyrEngine
