// Applying the sorted cascade records: CSS names mapped to the engine's properties, shorthands clearing their
// longhands, the writing mode settled before the properties whose sides depend on it; position, float and display
// reconciled; inherited specified values, computed values and declaration errors.
#include "common/ZuNames.h"
#include "css/CSSPropertyDeclaration.h"
#include "css/CSSPropertyWithPriority.h"
#include "css/CSSStyleSheet.h"
#include "css/CSSToken.h"
#include "css/CssNames.h"
#include "css/DisplayModel.h"
#include "css/XcssDocument.h"
#include "css/XcssElement.h"
#include "css/XcssPseudoElement.h"
#include "engine/FContext.h"
#include "engine/Formatter.h"
#include "properties/FPNames.h"
#include "properties/WideKeyword.h"
#include "text/QmBidiManager.h"
#include "traits/QmSide.h"

#include <algorithm>
#include <array>

namespace GyrEngine {

namespace name = ZuCommonNS::name;

namespace {

// Whether every item of an expanded shorthand's map names its longhand.
bool isExpandedShorthand(const ZuValue& value)
{
    const ZuCommonNS::ZuNamedValueMap* map = value.isCompound() ? value.getNamedValueMap() : nullptr;
    // A value without a map, an empty map and a map with an unnamed item all count as a plain
    // value, so applyRecord treats the declaration as one property and clears no longhands.
    if (!map || map->empty())
        return false;
    for (const auto& [itemName, item] : *map)
        if (itemName.isEmpty())
            return false;
    return true;
}

// The keyword of a value lower-cased and without the engine's vendor prefix.
UnicodeString keywordText(const ZuValue& value)
{
    UnicodeString text = value.isName() ? value.getNameValue().toString() : value.toString();
    text.toLower();
    FPName::removeZuprefix(text);
    return text;
}

// The comparison is exact. Callers pass text from keywordText, so the words listed must be lower
// case and without the vendor prefix.
bool isOneOf(const UnicodeString& text, std::initializer_list<const char16_t*> words)
{
    for (const char16_t* word : words)
        if (text == word)
            return true;
    return false;
}

} // namespace

// --- Applying the set.

void XcssElement::applyProperty()
{
    // An element without a cascaded set keeps the writing mode it has, because the refinement
    // below is skipped along with both passes.
    if (!m_cascadedProperties)
        return;
    // Sorting has to come first. Records are applied one after another on top of what the earlier
    // ones stored, and a shorthand removes longhands set before it but not those set after it.
    m_cascadedProperties->sort();
    // Two passes, because names such as the relative sides can only be turned into absolute ones
    // once the writing mode is known. The first stores the properties that decide the mode, the
    // refinement settles it, and the second goes through all records with the settled mode.
    applyPropertySub(true);
    refine_writingModeProperty();
    applyPropertySub(false);
}

// Compares local names only, so the namespace a property resolved to makes no difference.
bool XcssElement::isWritingModePropertyName(FPName property)
{
    const ZuName local = property.getLocalName();
    return local == name::writing_mode || local == name::block_progression || local == name::direction;
}

void XcssElement::applyPropertySub(bool writingModeOnly)
{
    // SVG elements take their style as text (the style text of their fragment).
    if (m_namespaceUri == name::ns_svg)
        return;
    for (const ZuPtr<CSSPropertyWithPriority>& record : m_cascadedProperties->records) {
        // This asks for the names under the mode the element has before refinement. If refinement
        // changes the mode, the second pass finds a different mode in the stored resolution and
        // works the names out again.
        if (writingModeOnly && !resolvedNames(*record->declaration).writingMode)
            continue;
        applyRecord(*record);
    }
}

// Works out which properties a declaration sets and keeps the answer on the declaration, so that
// elements it applies to can share it. The result depends on the declared name, the writing mode
// and whether the element is a font face, and these three form the key. The returned reference
// points into the declaration: a later call for the same declaration with another mode or element
// kind overwrites what it shows.
const CSSPropertyDeclaration::Resolution& XcssElement::resolvedNames(const CSSPropertyDeclaration& declaration) const
{
    CSSPropertyDeclaration::Resolution& resolution = declaration.resolution;
    const ZuWritingMode mode = getWritingMode();
    const bool fontFace = isA(XcssFontFace::s_typeID);
    if (!resolution.name.isEmpty() && resolution.name == declaration.name && resolution.mode == mode &&
        resolution.fontFace == fontFace)
        return resolution;

    resolution.name = declaration.name;
    resolution.mode = mode;
    resolution.fontFace = fontFace;
    resolution.writingMode = isWritingModePropertyName(FPName(declaration.name, false));
    resolution.names.clear();
    resolution.clearedLonghands.clear();
    // The value is taken by copy and its substitute is thrown away. What is kept is the flag that
    // says the value gets rewritten, which tells applyRecord to run the substitution again on the
    // real value.
    const auto resolve = [&](FPName property, ZuName declared, ZuValue value) {
        CSSPropertyDeclaration::ResolvedName resolved;
        resolved.declared = declared;
        resolved.rewritesValue = substituteProperty(&property, &value, declared);
        resolved.property = property;
        resolved.component = FPName::getSubPartFromCompoundName(property.getAskedName());
        resolution.names.push_back(resolved);
    };
    // The names are stored in the order of the map, one for each item, and applyRecord relies on
    // this when it walks both side by side.
    if (isExpandedShorthand(declaration.value)) {
        collectShorthandLonghands(declaration.name, resolution.clearedLonghands);
        for (const auto& [longhand, item] : *declaration.value.getNamedValueMap())
            resolve(FPName(longhand, true), longhand, item);
    } else {
        resolve(cssPropertyName(declaration.name), declaration.name, declaration.value);
    }
    return resolution;
}

// Stores one declaration on the element. An expanded shorthand clears its longhands and then sets
// each item of its map; any other value takes the single-property path, where a property can also
// end up as an attribute.
void XcssElement::applyRecord(const CSSPropertyWithPriority& record)
{
    CSSPropertyDeclaration* declaration = record.declaration.get();
    const CSSPropertyDeclaration::Resolution& resolution = resolvedNames(*declaration);
    if (isExpandedShorthand(declaration->value)) {
        // Clearing comes before setting. A longhand that an earlier record set and this map does
        // not mention would otherwise survive the shorthand.
        deleteShorthandProperties(resolution.clearedLonghands);
        std::size_t next = 0;
        for (const auto& [longhand, item] : *declaration->value.getNamedValueMap()) {
            // The stored name is used only if it was declared under the same longhand. On a
            // mismatch, or when the stored names run out, the longhand is resolved afresh below.
            const CSSPropertyDeclaration::ResolvedName* resolved =
                next < resolution.names.size() && resolution.names[next].declared == longhand ? &resolution.names[next]
                                                                                              : nullptr;
            ++next;
            FPName property = resolved ? resolved->property : FPName(longhand, true);
            ZuValue value = item;
            // A rewrite starts again from the declared longhand, because the stored property
            // already carries the substituted name, which the switch in substituteProperty need
            // not recognise.
            if (!resolved || resolved->rewritesValue) {
                property = FPName(longhand, true);
                substituteProperty(&property, &value, longhand);
            }
            // An unknown longhand is reported and skipped while the rest of the shorthand still
            // applies. A known one that does not apply to this element is dropped without an
            // error.
            if (!property.isResolved())
                propertyError(QmEngineErrorCode::CssUnknownProperty, declaration, longhand.toString());
            else if (isPropertyApplicable(property))
                setExplicitProperty(property, value);
        }
        return;
    }

    const ZuName declared = declaration->name;
    // There is exactly one name here, since resolvedNames adds a single entry for a value that is
    // not an expanded shorthand.
    const CSSPropertyDeclaration::ResolvedName& resolved = resolution.names.front();
    FPName property = resolved.property;
    ZuValue value = declaration->value;
    // The same restart from the declared name as for longhands. For hyphenate-character: auto the
    // stored property is already hyphenation-character, so the case that replaces auto by a quoted
    // hyphen is reached only from the original name.
    if (resolved.rewritesValue) {
        property = cssPropertyName(declared);
        substituteProperty(&property, &value, declared);
    }
    if (!property.isResolved()) {
        // An unknown property is kept as an attribute, for selectors and generated content to read.
        setAttributeNS(name::ns_css, name::css, declared, value);
        return;
    }
    // A property that already has a result value is left alone, so the cascade does not set it
    // again.
    if (!isPropertyApplicable(property) || hasResultProperty(property))
        return;
    const ZuName component = resolved.component;
    // When substitution led to another property and the name has a component, the value is stored
    // as text under the compound name made of the new local name and that component, not as an
    // explicit property.
    if (property.getLocalName() != declared && !component.isEmpty()) {
        setAttributeEx(property.getNamespaceUri(), property.getPrefix(),
                       FPName::makeCompoundName(property.getLocalName(), component), value.toString());
        return;
    }
    setExplicitProperty(property, value);
    // The sheet that supplied content is remembered for getPropertySheet. A later content record
    // replaces the entry, so it belongs to the last one applied.
    if (property.getLocalName() == name::content)
        rareToWrite().propertySheets[name::content] = record.styleSheet;
}

// Returns null when no sheet was recorded. The pointer is borrowed: the element's map holds the
// reference.
CSSStyleSheet* XcssElement::getPropertySheet(ZuName property) const
{
    const std::map<ZuName, ZuPtr<CSSStyleSheet>>& sheets = rare().propertySheets;
    const auto found = sheets.find(property);
    return found == sheets.end() ? nullptr : found->second.get();
}

// --- Names.

bool XcssElement::substituteProperty(FPName* property, ZuValue* value, ZuName declared) const
{
    // An unresolved property is matched by its declared name, which lets the cases below map names
    // that CSS itself does not resolve. The return value is true only when the value was replaced
    // as well; a change of name alone returns false.
    const ZuName local = property->isResolved() ? property->getLocalName() : declared;
    const ZuWritingMode mode = getWritingMode();
    const bool vertical = ZuCommonNS::isVertical(mode);
    switch (local) {
    case name::block_progression_dimension:
    case name::inline_progression_dimension: {
        const ZuName component = FPName::getSubPartFromCompoundName(property->getAskedName());
        // The block axis lies along the width in a vertical mode and along the height in a
        // horizontal one; the inline axis is the reverse. So the minimum of
        // block-progression-dimension becomes min-width in a vertical mode and min-height in a
        // horizontal one.
        if (component == name::minimum || component == name::maximum) {
            // A minimum or maximum of an axis becomes the CSS limit of the absolute dimension it lies along.
            const bool alongWidth = (local == name::block_progression_dimension) == vertical;
            const bool minimum = component == name::minimum;
            *property = cssPropertyName(alongWidth ? (minimum ? name::min_width : name::max_width)
                                                   : (minimum ? name::min_height : name::max_height));
            return false;
        }
        *property = cssPropertyName(QmSide::toAbsoluteName(local, mode));
        return false;
    }
    case name::background_position:
    case name::border_spacing:
    case name::size:
    case name::white_space:
        *property = foPropertyName(local);
        return false;
    case name::hyphens:
        *property = foPropertyName(name::hyphenate);
        return false;
    case name::hyphenate_character:
        *property = foPropertyName(name::hyphenation_character);
        // Only auto is replaced, by a quoted U+2010 hyphen. Any other value passes through
        // unchanged under the new name.
        if (value->getNameValue() != name::auto_)
            return false;
        *value = ZuValue(UnicodeString(u"'\u2010'"));
        return true;
    case name::hyphenate_before:
        *property = foPropertyName(name::hyphenation_remain_character_count);
        return false;
    case name::hyphenate_after:
        *property = foPropertyName(name::hyphenation_push_character_count);
        return false;
    case name::hyphenate_lines:
        *property = foPropertyName(name::hyphenation_ladder_count);
        return false;
    case name::table_column_span:
        *property = foPropertyName(name::number_columns_spanned);
        return false;
    case name::table_row_span:
        *property = foPropertyName(name::number_rows_spanned);
        return false;
    case name::text_decoration_line:
        *property = foPropertyName(name::text_decoration);
        return false;
    case name::bleed:
    case name::text_underline_position:
    // The sides of the CSS border-clip shorthand are the engine's own properties, under no CSS name.
    case name::border_clip_top:
    case name::border_clip_right:
    case name::border_clip_bottom:
    case name::border_clip_left:
        *property = extensionPropertyName(local);
        return false;
    // The state becomes a boolean: closed gives false, and any other value gives true.
    case name::bookmark_state:
        *property = extensionPropertyName(name::outline_expand);
        *value = ZuValue(ZuName(value->getNameValue() == name::closed ? name::false_ : name::true_));
        return true;
    case name::bookmark_level:
        *property = extensionPropertyName(name::outline_level);
        // A level of none is stored as the number 0; other levels keep their value.
        if (value->getNameValue() != name::none)
            return false;
        *value = ZuValue(0);
        return true;
    case name::language:
    case name::script:
    case name::serif:
    case name::sans_serif:
    case name::cursive:
    case name::fantasy:
    case name::monospace:
    case name::fallback:
    case name::text_decoration_color:
    case name::text_decoration_style:
        property->init(local, false, FPName::RESOLVE_ANY);
        return false;
    case name::src:
        // The source descriptor of @font-face is the font-face declaration's property, which CSS has no name for;
        // anywhere else src is no CSS property.
        if (isA(XcssFontFace::s_typeID))
            property->init(local, false, FPName::RESOLVE_ANY);
        return false;
    default:
        break;
    }
    // The relative sides and logical sizes become the absolute ones of the element's writing mode.
    if (const ZuName absolute = QmSide::toAbsoluteName(local, mode); !absolute.isEmpty())
        *property = cssPropertyName(absolute);
    // Where toAbsoluteName has no answer for the name, the property stays as it was passed in.
    return false;
}

void XcssElement::deleteShorthandProperties(const std::vector<FPName>& longhands)
{
    for (const FPName& longhand : longhands)
        removeExplicitProperty(longhand);
}

// Lists the longhands that a shorthand resets. For border these are twelve names, three parts on
// each of four sides; for border-color they are four. The caller's vector is added to, not
// cleared, so it must be empty beforehand.
void XcssElement::collectShorthandLonghands(ZuName shorthand, std::vector<FPName>& longhands)
{
    static const ZuName sides[] = {name::top, name::right, name::bottom, name::left};
    const auto remove = [&](ZuName longhand) { longhands.emplace_back(longhand, false); };
    const auto removeSide = [&](ZuName side, std::initializer_list<ZuName> parts) {
        for (ZuName part : parts)
            remove(QmSide(side).concatName(part));
    };
    switch (shorthand) {
    case name::border:
        for (ZuName side : sides)
            removeSide(side, {name::border_width, name::border_style, name::border_color});
        return;
    case name::border_color:
    case name::border_style:
    case name::border_width:
        for (ZuName side : sides)
            removeSide(side, {shorthand});
        return;
    case name::border_top:
    case name::border_right:
    case name::border_bottom:
    case name::border_left:
    case name::border_before:
    case name::border_after:
    case name::border_start:
    case name::border_end: {
        const ZuName side = QmSide::getSideFromName(shorthand).getName();
        removeSide(side, {name::border_width, name::border_style, name::border_color});
        return;
    }
    case name::column_rule:
        remove(name::column_rule_width);
        remove(name::column_rule_style);
        remove(name::column_rule_color);
        return;
    // Only block-progression is reset. An explicit direction stays and is combined with the new
    // progression in refine_writingModeProperty.
    case name::writing_mode:
        remove(name::block_progression);
        return;
    case name::border_clip:
        for (ZuName side : sides)
            removeSide(side, {name::border_clip});
        return;
    // A shorthand not listed here clears nothing, so longhands its map leaves out keep their
    // earlier values.
    default:
        return;
    }
}

// --- Writing mode.

namespace {

// Whether the context's bidi processing honours isolate, isolate-override and plaintext.
bool honoursIsolation(const FContext* context)
{
    // Without a context or a bidi manager the answer is false, and the isolating values then do
    // not count as a reason to keep an inline box's direction.
    return context && context->m_bidiManager && context->m_bidiManager->getRev41Interface();
}

bool isRightToLeftKeyword(const UnicodeString& direction)
{
    return direction == u"rtl" || direction == u"rl" || direction == u"bt";
}

} // namespace

// A page master takes its mode from the root object rather than from its parent. The result can be
// null, in which case the element's current mode serves as the inherited one.
const FObject* XcssElement::writingModeSource() const
{
    if (isA(XcssPageMaster::s_typeID))
        return getFORoot();
    return zu_cast<FObject>(getParentNode());
}

// Combines the inherited mode with the element's own block progression and direction. It reads the
// explicit values that the first pass of applyProperty stored, so it must run after that pass and
// before sides and logical sizes are resolved.
void XcssElement::refine_writingModeProperty()
{
    const FContext* context = getFContext();
    if (const FObject* source = writingModeSource())
        setWritingMode(source->getWritingMode());
    const ZuWritingMode inherited = getWritingMode();

    static const FPName cssDirection = cssPropertyName(name::direction);
    static const FPName::StoredAttribute storedDirection = cssDirection.storedAttribute(true);
    ZuValue direction = getExplicitAttribute(storedDirection);
    if (m_displayModel && !direction.isNull() && isInline() && !m_displayModel->isBlockInsideModel()) {
        // An inline box keeps its direction only where it opens an embedding or an isolate.
        const ZuName bidi = getExplicitProperty(fp::unicode_bidi).getNameValue();
        const bool embeds = bidi == name::embed || bidi == name::bidi_override;
        const bool isolates = (bidi == name::isolate || bidi == name::isolate_override || bidi == name::plaintext) &&
                              honoursIsolation(context);
        // The local copy is cleared together with the property, so that the tests below see an
        // element that gives no direction and fall back to the inherited one.
        if (!embeds && !isolates) {
            removeExplicitProperty(cssDirection);
            direction = ZuValue();
        }
    }

    // The inline direction the element gives, else the one it inherits.
    const bool inheritedRightToLeft = (static_cast<int>(inherited) & 1) != 0;
    // A wide keyword counts as no direction of its own. The inherited direction is read from the
    // lowest bit of the mode's number, so the numbering of ZuWritingMode matters here:
    // right-to-left modes must be odd.
    const bool rightToLeft = !direction.isNull() && !isWideKeyword(direction.getNameValue())
                                 ? isRightToLeftKeyword(keywordText(direction))
                                 : inheritedRightToLeft;
    const bool inheritedVertical = ZuCommonNS::isVertical(inherited);

    static const FPName blockProgression(name::block_progression, false);
    static const FPName::StoredAttribute storedProgression = blockProgression.storedAttribute(true);
    const ZuValue progression = getExplicitAttribute(storedProgression);
    // An explicit progression decides the axis, and the direction found above picks between the
    // two modes of that axis. For example, vertical-rl with direction rtl gives bt_rl, and with
    // ltr it gives tb_rl. A keyword in neither list gives lr_tb regardless of direction.
    if (!progression.isNull()) {
        const UnicodeString keyword = keywordText(progression);
        if (isOneOf(keyword, {u"rl", u"lr", u"tb-rl", u"tb-lr", u"bt-rl", u"bt-lr", u"vertical-rl", u"vertical-lr"}))
            setWritingMode(rightToLeft ? ZuWritingMode::bt_rl : ZuWritingMode::tb_rl);
        else if (isOneOf(keyword, {u"tb", u"lr-tb", u"lr-bt", u"rl-tb", u"rl-bt", u"horizontal-tb", u"bt", u"lr"}))
            setWritingMode(rightToLeft ? ZuWritingMode::rl_tb : ZuWritingMode::lr_tb);
        else
            setWritingMode(ZuWritingMode::lr_tb);
        return;
    }
    if (!direction.isNull()) {
        // With a direction alone, the axis stays as inherited: rtl gives bt_rl under a vertical
        // parent and rl_tb under a horizontal one. With neither property the inherited mode set at
        // the start remains.
        if (inheritedVertical)
            setWritingMode(rightToLeft ? ZuWritingMode::bt_rl : ZuWritingMode::tb_rl);
        else
            setWritingMode(rightToLeft ? ZuWritingMode::rl_tb : ZuWritingMode::lr_tb);
    }
}

// --- Position, float and display.

void XcssElement::setPositionPropertyRelationships()
{
    static const FPName floatExtension = extensionPropertyName(name::float_);
    // Asked at every cascade and refinement of every element, which mostly holds none of them: the attributes that
    // hold the five properties on a CSS element are found once for the process.
    static const std::array<FPName::StoredAttribute, 5> s_positioning = {
        FPName(fp::position).storedAttribute(true), FPName(fp::float_).storedAttribute(true),
        floatExtension.storedAttribute(true), FPName(fp::float_x).storedAttribute(true),
        FPName(fp::float_y).storedAttribute(true)};
    // This tests for explicit values, not computed ones, so an element that specifies none of the
    // five leaves early without computing position or float.
    const bool positioned = std::any_of(s_positioning.begin(), s_positioning.end(), [&](const auto& stored) {
        return hasExplicitProperty(stored.namespaceUri, stored.localName);
    });
    if (!positioned) {
        if (!isPseudoElement() || !hasExplicitProperty(fp::display))
            return;
        // A pseudo-element cannot hold table or ruby structure of its own.
        const ZuName display = FPName::makeCssBaseName(getComputedProperty(fp::display, nullptr).getNameValue());
        // Block-level structure turns into a block, inline structure into an inline, and columns
        // into none. Any other display returns from the switch and is kept.
        ZuName replacement;
        switch (display) {
        case name::table:
        case name::list_item:
        case name::root:
        case name::table_row:
        case name::table_cell:
        case name::table_row_group:
        case name::table_header_group:
        case name::table_footer_group:
            replacement = name::block;
            break;
        case name::inline_table:
        case name::ruby:
        case name::ruby_base:
        case name::ruby_text:
            replacement = name::inline_;
            break;
        case name::table_column:
        case name::table_column_group:
            replacement = name::none;
            break;
        default:
            return;
        }
        // The replacement goes into the explicit store, so the display the pseudo-element
        // specified is overwritten.
        setExplicitProperty(fp::display, ZuValue(replacement));
        return;
    }

    const ZuName position = getComputedProperty(fp::position, nullptr).getNameValue();
    const bool floating = getFloatProperty() != name::none;
    const bool absolute = position == name::absolute || position == name::fixed;
    // A position other than absolute or fixed does not change the display unless the element also
    // floats.
    if (!floating && !absolute)
        return;
    // Absolute positioning wins over floating. All four float properties are set to none, since a
    // value left in one of them could still make the box float. Only computed values change; the
    // specified ones stay.
    if (floating && absolute) {
        const ZuValue none{ZuName(name::none)};
        setComputedProperty(fp::float_, none);
        setComputedProperty(floatExtension, none);
        setComputedProperty(fp::float_x, none);
        setComputedProperty(fp::float_y, none);
    }

    // A floated or absolutely positioned box is a block box.
    const ZuValue computed = getComputedProperty(fp::display, nullptr);
    ZuName blockified;
    // For example, inline-block and table-cell become block, while inline-table becomes table and
    // so keeps its table layout. A display not listed, such as block or table, needs no change and
    // ends the method.
    switch (FPName::makeCssBaseName(computed.getNameValue())) {
    case name::inline_:
    case name::inline_block:
    case name::run_in:
    case name::table_caption:
    case name::table_cell:
    case name::table_column:
    case name::table_column_group:
    case name::table_row:
    case name::table_row_group:
    case name::table_header_group:
    case name::table_footer_group:
    case name::form_field:
    case name::form_field_option:
    case name::form_field_optgroup:
        blockified = name::block;
        break;
    case name::inline_table:
        blockified = name::table;
        break;
    default:
        return;
    }
    // The display from before the change is kept as the explicit value when none was specified,
    // and only the computed value becomes the block form. The order matters little to the result
    // because the old value was read into a local above.
    if (!hasExplicitProperty(fp::display))
        setExplicitProperty(fp::display, computed);
    setComputedProperty(fp::display, ZuValue(blockified));
}

// --- Values.

ZuValue XcssElement::getInheritPropertyValue(FPName property) const
{
    return getInheritPropertyValue(property.storedAttribute(true));
}

// Finds the specified value behind a wide keyword. An own value that is not such a keyword is
// returned at once; otherwise the ancestors are searched for the nearest real value. If an element
// and its parent both say inherit and the grandparent says red, the result is red. If no ancestor
// has one, the result is null.
ZuValue XcssElement::getInheritPropertyValue(const FPName::StoredAttribute& stored) const
{
    ZuValue value = getExplicitAttribute(stored);
    if (!isWideKeyword(value.getNameValue()))
        return value;
    const XcssElement* from = getParentElement(true);
    // A pseudo-element skips its direct parent and starts the search one level higher.
    if (isPseudoElement() && from)
        from = from->getParentElement(true);
    for (; from; from = from->getParentElement(true)) {
        ZuValue specified = from->getExplicitAttribute(stored);
        if (!specified.isNull() && !isWideKeyword(specified.getNameValue()))
            return specified;
    }
    return {};
}

ZuValue XcssElement::getComputedProperty(FPName property, const Area* area) const
{
    // For these three display models overflow gives its initial value, whatever was specified.
    if (property.getLocalName() == name::overflow && m_displayModel) {
        const ZuName model = m_displayModel->getName();
        if (model == name::table_row || model == name::inline_table || model == name::table_caption)
            return getInitialPropertyValue(property);
    }
    return FObject::getComputedProperty(property, area, this, 0);
}

ZuValue XcssElement::getComputedProperty(ZuName property, const Area* area) const
{
    return getComputedProperty(FPName(property, true), area);
}

ZuValue XcssElement::ownKeywordValue(FPName property, bool* fromOwnStores) const
{
    return ownKeywordValue(property, nullptr, fromOwnStores);
}

// Shortcut for values that can be read without a full computation. It applies only while the
// property has neither a computed nor a result value: then a missing explicit value gives the
// initial one, without asking the parent, and a name is returned as specified. Other values, such
// as lengths, go through getComputedProperty.
ZuValue XcssElement::ownKeywordValue(FPName property, const ZuValue* initial, bool* fromOwnStores,
                                     const FPName::StoredAttribute* stored) const
{
    if (!hasComputedProperty(property) && !hasResultProperty(property)) {
        const FPName::StoredAttribute attribute = stored ? *stored : property.storedAttribute(true);
        if (!hasExplicitAttribute(attribute))
            return initial ? *initial : getInitialPropertyValue(property).normalizeUnit();
        if (ZuValue specified = getExplicitAttribute(attribute); specified.isName())
            return specified;
    }
    // The flag is only ever set to false here, never to true, so the caller must initialise it to
    // true before the call.
    if (fromOwnStores)
        *fromOwnStores = false;
    return getComputedProperty(property, nullptr);
}

// --- Errors.

void XcssElement::propertyError(QmEngineErrorCode code, CSSPropertyDeclaration* declaration,
                                const UnicodeString& text) const
{
    Formatter* formatter = zu_cast<XcssDocument>(getOwnerDocument()) ? getFormatter() : nullptr;
    // An error is issued once per declaration, however many elements it applies to. The mark is
    // set after the formatter is known to exist, so a call without a formatter does not use up the
    // report.
    if (!declaration || declaration->errorReported || !formatter)
        return;
    declaration->errorReported = true;
    const CSSToken* first = declaration->tokens ? declaration->tokens->item(0) : nullptr;
    // The message names the given text, or else the first token of the declaration, or nothing
    // when there are no tokens. Without a token the line is reported as -1.
    const UnicodeString argument = !text.isEmpty() ? text : (first ? first->sourceText : UnicodeString());
    const UnicodeString message = Formatter::generateErrorMessage(code, {}, argument, {});
    ZuError error(toCode(code), message, u"GyrEngine::XcssElement", first ? first->line : -1, -1,
                  declaration->baseUri.toString());
    formatter->issueError(error, nullptr, false);
}

} // namespace GyrEngine
