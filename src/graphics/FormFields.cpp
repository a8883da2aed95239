// The formatting steps of forms, form fields, their options and event scripts, and the field registry.
#include "graphics/FormFields.h"

#include "areas/Area.h"
#include "areas/AreaFlags.h"
#include "areas/AreaRoot.h"
#include "common/ZuNames.h"
#include "css/DisplayModel.h"
#include "css/XcssElement.h"
#include "engine/Errors.h"
#include "engine/FContext.h"
#include "font/QmFont.h"
#include "fotree/FOFlags.h"
#include "fotree/FObject.h"
#include "fotree/elements/KZNOForms.h"
#include "graphic/QmGraphicImage.h"
#include "graphics/FormFieldArea.h"
#include "graphics/GraphicArea.h"
#include "properties/FPNames.h"
#include "properties/TrueKeyword.h"
#include "traits/QmLengthRange.h"
#include "traits/WhiteSpaceEtcTreatment.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>

namespace GyrEngine {

using namespace ZuCommonNS;
using Code = QmEngineErrorCode;

const std::array<FPName, QmFieldInfo::s_valueCount>& QmFieldInfo::recordedProperties()
{
    static const std::array<FPName, s_valueCount> properties = {
        fp::field_text_a,
        fp::field_value,
        fp::field_text_b,
        fp::field_flag_3,
        fp::field_max_length,
        fp::field_format_category,
        fp::field_tri_state_flag,
        fp::field_flag_7,
        fp::field_flag_8,
        fp::field_flag_9,
        fp::field_flag_10,
        fp::field_checked,
        fp::field_check_style,
        fp::field_radio_flag,
        fp::field_button_layout,
        fp::field_button_caption,
        fp::field_button_icon,
        fp::field_button_caption_second,
        fp::field_button_icon_second,
        fp::field_button_caption_third,
        fp::field_button_icon_third,
        fp::field_selected_index,
        fp::field_flag_22,
        fp::field_flag_23,
        fp::field_flag_24,
        fp::field_flag_25,
        fp::field_submit_method,
    };
    return properties;
}

namespace {

// Record positions, named where the comparisons need them.
enum Slot : int
{
    TextA = 0,
    Value = 1,
    TextB = 2,
    Flag3 = 3,
    MaxLength = 4,
    FormatCategory = 5,
    TriState = 6,
    Flag7 = 7,
    Flag8 = 8,
    Flag9 = 9,
    Flag10 = 10,
    Checked = 11,
    CheckStyle = 12,
    RadioFlag = 13,
    ButtonLayout = 14,
    Caption = 15,
    Icon = 16,
    CaptionSecond = 17,
    IconSecond = 18,
    CaptionThird = 19,
    IconThird = 20,
    SelectedIndex = 21,
    Flag22 = 22,
    Flag23 = 23,
    Flag24 = 24,
    Flag25 = 25,
    SubmitMethod = 26,
};

constexpr float nan = std::numeric_limits<float>::quiet_NaN();

// The node after `node` in document order, inside `root`; null past the end of `root`'s subtree.
ZuNode* nextInside(ZuNode* node, const ZuNode* root)
{
    if (ZuNode* child = node->getFirstChild())
        return child;
    for (; node && node != root; node = node->getParentNode())
        if (ZuNode* next = node->getNextSibling())
            return next;
    return nullptr;
}

// An icon's intrinsic size in points, at the loading pixel size.
float iconWidth(const GyrGraphic::QmGraphicImage* icon, ZuLength fontSize)
{
    return icon ? float(icon->getWidth(0.0f, fontSize, fontSize * 0.5f, 0.0f)) : 0.0f;
}

float iconHeight(const GyrGraphic::QmGraphicImage* icon, ZuLength fontSize)
{
    return icon ? float(icon->getHeight(0.0f, fontSize, fontSize * 0.5f, 0.0f)) : 0.0f;
}

UnicodeString propertyText(const FPName& property)
{
    return property.getLocalName().toString();
}

// A property value as text: empty for no value and for a keyword without a name.
UnicodeString valueText(const ZuValue& value)
{
    if (value.isEmpty())
        return {};
    return value.toString();
}

// The computed dimension as a range; auto (or no value) leaves every component unset.
QmLengthRange dimensionRange(FObject* fo, const FPName& property)
{
    const ZuValue value = fo->getComputedProperty(property);
    if (value.isEmpty() || value.getNameValue() == name::auto_)
        return {nan, nan, nan, nan};
    return QmLengthRange(value);
}

// The treated, trimmed text of an option's text or value.
UnicodeString defaultTreated(UnicodeString text)
{
    text.findAndReplace(u"\r", u"\n");
    WhiteSpaceEtcTreatment().refineTextWhiteSpace(text);
    return text.trim();
}

FormFieldArea* currentFieldArea(FObject* fo)
{
    FContext* context = fo->getFContext();
    return context ? zu_cast<FormFieldArea>(context->m_currentArea.get()) : nullptr;
}

// The width of a CSS list or combo box without one: its widest option plus one font size.
float widestOptionWidth(FObject* field, Area* area)
{
    GyrFont::QmFont* font = area->getFont(false);
    const ZuLength size = area->getFontSize();
    float widest = 0.0f;
    for (ZuNode* node = field->getFirstChild(); node; node = nextInside(node, field)) {
        auto* element = zu_cast<XcssElement>(node);
        if (!element)
            continue;
        const DisplayModel* model = element->getDisplayModel();
        if (!model || model->getName() != name::form_field_option)
            continue;
        UnicodeString text = element->getInnerText();
        text.trim();
        if (font)
            widest = std::max(widest, float(font->getTextWidth1(size, text)));
    }
    return widest + float(size);
}

// The automatic size of a CSS button from its normal-state caption and icon.
void buttonSize(FormFieldArea* area, QmLengthRange& inlineRange, QmLengthRange& blockRange)
{
    const ZuName layout = area->getTrait(fp::field_button_layout).getNameValue();
    UnicodeString caption = valueText(area->getTrait(fp::field_button_caption));
    caption.trim();
    area->initIconImage();
    const GyrGraphic::QmGraphicImage* icon = area->getIcon(0);
    const ZuLength size = area->getFontSize();
    const float iconW = iconWidth(icon, size);
    auto captionWidth = [&] {
        GyrFont::QmFont* font = area->getFont(false);
        return float(size) + (font ? float(font->getTextWidth1(size, caption)) : 0.0f);
    };
    const bool stacked =
        layout == name::caption_above_icon || layout == name::caption_below_icon || layout == name::caption_over_icon;
    const bool besides = layout == name::caption_icon || layout == name::icon_caption;
    if (std::isnan(float(inlineRange.value))) {
        float width = 0.0f;
        if (layout == name::icon)
            width = iconW;
        else if (besides)
            width = captionWidth() + iconW;
        else if (stacked)
            width = std::max(captionWidth(), iconW);
        else
            width = captionWidth();
        inlineRange = {width, width, width, width};
    }
    if (!std::isnan(float(blockRange.value)) || layout == name::caption || !icon)
        return;
    const float iconH = iconHeight(icon, size);
    const float captionHeight = caption.isEmpty() ? 0.0f : float(size);
    float height = iconH;
    if (besides)
        height = std::max(iconH, captionHeight);
    else if (stacked)
        height = captionHeight + iconH;
    blockRange = {height, height, height, height};
}

bool isOneOf(const UnicodeString& text, std::initializer_list<const char16_t*> words)
{
    return std::any_of(words.begin(), words.end(), [&](const char16_t* word) { return text == word; });
}

} // namespace

// --- Form.

void FormImpl::startFormatting(FObject* fo)
{
    Area* area = FObject::startBlock(fo, name::Form);
    if (!area)
        return;
    ZuValue names = ZuValue::makeList();
    for (ZuNode* node = fo->getFirstChild(); node; node = nextInside(node, fo)) {
        auto* field = zu_cast<KZNOFormField>(node);
        if (!field)
            continue;
        const UnicodeString fieldName = valueText(field->getExplicitProperty(fp::field_name));
        if (!fieldName.isEmpty())
            names.addItem(ZuValue(fieldName));
    }
    area->setTrait(fp::field_name, names);
}

void FormImpl::endFormatting(FObject* fo)
{
    FObject::endBlock(fo, name::Form);
}

// --- Field.

void FormFieldImpl::beforeFormatting(FObject* fo)
{
    const ZuValue type = fo->getExplicitProperty(fp::field_type);
    const bool missing = type.isEmpty() || (!type.isString() && type.getNameValue().isEmpty()) ||
                         (type.isString() && type.getStringValue().isEmpty());
    if (missing)
        fo->issueError(Code::MissingRequiredProperty, propertyText(fp::field_type), fo->getFOName().toString());
    const bool hidden = !missing && type.getNameValue() == name::hidden;
    if (hidden) {
        fo->setExplicitProperty(fp::width, ZuValue(ZuLength(0.0f)));
        fo->setExplicitProperty(fp::height, ZuValue(ZuLength(0.0f)));
    }
    fo->FObject::beforeFormatting();
    if (!hidden)
        return;
    for (const FPName& property :
         {fp::font_size, fp::start_indent, fp::end_indent, fp::space_start, fp::space_end, fp::padding_start,
          fp::padding_end, fp::padding_before, fp::padding_after, fp::border_start_width, fp::border_end_width,
          fp::border_before_width, fp::border_after_width})
        fo->setComputedProperty(property, ZuValue(ZuLength(0.0f)));
    // Refinement would give the zeroed values back.
    fo->setFlag(FOFlag::FontSizeSpecified | FOFlag::BorderSpecified | FOFlag::BorderExtrasSpecified |
                    FOFlag::PaddingSpecified | FOFlag::MarginSpecified,
                false);
}

void FormFieldImpl::startFormatting(FObject* fo)
{
    FContext* context = fo->getFContext();
    if (!context)
        return;
    ZuPtr<Area> generated = fo->generateArea(name::FormField, context->m_currentArea.get());
    auto* area = zu_cast<FormFieldArea>(generated.get());
    if (!area)
        return;
    area->initIconImage();
    const ZuName type = area->getTrait(fp::field_type).getNameValue();
    if (fo->hasExplicitProperty(fp::internal_destination) || fo->hasExplicitProperty(fp::external_destination))
        area->setFlag(AreaFlag::Link);

    QmLengthRange inlineRange = dimensionRange(fo, fp::inline_progression_dimension);
    QmLengthRange blockRange = dimensionRange(fo, fp::block_progression_dimension);
    const bool css = fo->isCSS();
    if (css) {
        if ((type == name::listbox || type == name::combobox) && std::isnan(float(inlineRange.value))) {
            const float width = widestOptionWidth(fo, area);
            inlineRange = {width, width, width, width};
        } else if (type == name::button) {
            buttonSize(area, inlineRange, blockRange);
        }
    }
    area->setIPDimRange(inlineRange);
    area->setBPDimRange(blockRange);
    if (!std::isnan(float(inlineRange.value))) {
        area->setFlag(AreaFlag::FixedIPDim);
        area->setFlag(AreaFlag::Unbreakable);
    }
    if (!std::isnan(float(blockRange.value)))
        area->setFlag(AreaFlag::FixedBPDim);

    if (AreaRoot* root = area->getAreaRoot())
        if (QmFieldManager* manager = root->getFieldManager())
            registerField(fo, area, *manager);

    context->beginArea(area);
    if (css && type != name::listbox && type != name::combobox)
        context->setNextFO(fo, true);
}

void FormFieldImpl::registerField(FObject* fo, Area* area, QmFieldManager& manager)
{
    const UnicodeString fieldName = valueText(area->getTrait(fp::field_name));
    if (fieldName.isEmpty())
        return;
    const ZuName type = area->getTrait(fp::field_type).getNameValue();
    const auto& properties = QmFieldInfo::recordedProperties();
    auto found = manager.find(fieldName);
    if (found == manager.end()) {
        QmFieldInfo info;
        info.fieldType = std::int32_t(type.getID());
        for (int i = 0; i < QmFieldInfo::s_valueCount; ++i)
            info.values[i] = area->getTrait(properties[i]);
        manager.emplace(fieldName, info);
        return;
    }
    const QmFieldInfo& info = found->second;
    if (info.fieldType != std::int32_t(type.getID()))
        fo->issueError(Code::ContradictoryFormFieldValue, fieldName, propertyText(fp::field_type));
    auto compare = [&](std::initializer_list<int> slots) {
        for (int slot : slots) {
            if (area->getTrait(properties[slot]) == info.values[slot])
                continue;
            fo->issueError(Code::ContradictoryFormFieldAttribute, fieldName, propertyText(properties[slot]));
            area->setTrait(properties[slot], info.values[slot]);
        }
    };
    if (type == name::radio) {
        compare({RadioFlag});
        return;
    }
    compare({TextA, Value, Flag7, Flag8, Flag25, SubmitMethod});
    if (type == name::button)
        compare({ButtonLayout, Caption, Icon, CaptionSecond, IconSecond, CaptionThird, IconThird});
    else if (type == name::checkbox)
        compare({Checked, CheckStyle});
    else if (type == name::text || type == name::hidden)
        compare({TextB, Flag3, Flag9, Flag10, MaxLength, FormatCategory, TriState});
    else if (type == name::signature)
        compare({Flag24});
    else if (type == name::combobox)
        compare({SelectedIndex, Flag23});
    else if (type == name::listbox)
        compare({SelectedIndex, Flag22});
}

void FormFieldImpl::endFormatting(FObject* fo)
{
    FContext* context = fo->getFContext();
    if (!context || !context->m_currentArea)
        return;
    Area* area = context->m_currentArea.get();
    const ZuName type = area->getTrait(fp::field_type).getNameValue();
    if ((type == name::listbox || type == name::combobox) && valueText(area->getTrait(fp::form_field_option)).isEmpty())
        fo->issueError(Code::ExpectedElement,
                       fo->getPrefix().toString() + u":" + ZuName(name::form_field_option).toString());
    if (area->getFObject() == fo)
        context->finishArea();
}

// --- Option.

void FormFieldOptionImpl::startFormatting(FObject* fo)
{
    FContext* context = fo->getFContext();
    const UnicodeString text = defaultTreated(fo->getInnerText());
    const UnicodeString value = defaultTreated(valueText(fo->getComputedProperty(fp::field_value)));
    if (text.isEmpty() && value.isEmpty()) {
        fo->issueError(Code::EmptyContents, fo->getFOName().toString());
    } else if (FormFieldArea* area = currentFieldArea(fo)) {
        UnicodeString list = valueText(area->getTrait(fp::form_field_option));
        if (value == text)
            list += text;
        else
            list += value + u"\t" + text;
        list += u"\n";
        area->setTrait(fp::form_field_option, ZuValue(list));
        if (isTrueKeyword(fo->getComputedProperty(fp::field_option_selected).getNameValue())) {
            std::int32_t lines = 0;
            for (int i = 0; i < list.length(); ++i)
                lines += list.charAt(i) == u'\n' ? 1 : 0;
            area->setTrait(fp::field_selected_index, ZuValue(lines));
        }
    }
    if (context)
        context->setNextFO(fo, true);
}

// --- Event.

void FormFieldEventImpl::startFormatting(FObject* fo)
{
    FContext* context = fo->getFContext();
    const WhiteSpaceEtcTreatment treatment(name::ignore, name::ignore, name::true_, name::wrap, name::auto_, 0);
    auto treated = [&](UnicodeString text) {
        text.findAndReplace(u"\r", u"\n");
        treatment.refineTextWhiteSpace(text);
        return text.trim();
    };
    UnicodeString eventName = treated(valueText(fo->getComputedProperty(fp::name)));
    eventName.toLower();
    if (!isOneOf(eventName, {u"mousedown", u"mouseup", u"mouseover", u"mouseout", u"focus", u"blur"}))
        fo->issueError(Code::InvalidPropertyValue, propertyText(fp::name), eventName);
    UnicodeString action = treated(valueText(fo->getComputedProperty(fp::action_type)));
    UnicodeString lowered = action;
    lowered.toLower();
    if (isOneOf(lowered, {u"goto", u"gotor", u"javascript", u"launch", u"reset", u"submit", u"uri"}))
        action = lowered;
    else
        fo->issueError(Code::InvalidPropertyValue, propertyText(fp::action_type), action);

    if (eventName.isEmpty() || action.isEmpty()) {
        fo->issueError(Code::EmptyContents, fo->getFOName().toString());
    } else if (FormFieldArea* area = currentFieldArea(fo)) {
        UnicodeString script = fo->getInnerText();
        script.findAndReplace(u"\r\n", u"\n");
        script.findAndReplace(u"\r", u"\n");
        if (action == u"javascript")
            Area::escapeFormFieldText(script);
        else
            script = defaultTreated(script);
        UnicodeString events = valueText(area->getTrait(fp::field_events));
        events += eventName + u"\t" + action + u"\t" + script + u"\n";
        area->setTrait(fp::field_events, ZuValue(events));
    }
    if (context)
        context->setNextFO(fo, true);
}

} // namespace GyrEngine
