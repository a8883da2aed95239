// The display models of ruby, forms and bidi overrides. Each hands its hooks, with the element, to the layout part
// that the extension ruby and form elements and fo:bidi-override use, so a CSS element and its XSL-FO counterpart
// make the same areas. The hand-over replaces the base's hooks: the bases give only names, roles and content.
#pragma once

#include "areas/text/BidiOverrideImpl.h"
#include "css/DisplayModels.h"
#include "css/XcssElement.h"
#include "fotree/elements/RubyImpl.h"
#include "graphics/FormFields.h"

namespace GyrEngine {

// Gives each kind of element its formatting behaviour by delegation: a model overrides a
// formatting hook and passes its element to the part that does the work. The ruby and bidi models
// own their part as a member, so the before, start and end hooks of one model reach the same
// object; the form models keep no part and hand over the element at each call. The macro here
// writes such an override without a call to the base's hook. A hook that a class does not list
// therefore stays with its base class. The macro is undefined at the end, so that includers do not
// see its name.
#define GYR_FORWARD_HOOK(hook, part)                                                                                   \
    void hook() override                                                                                               \
    {                                                                                                                  \
        (part).hook(getElement());                                                                                     \
    }

// Takes no text directly: canAppendChildText() is false here, while the container, base and text
// models below answer true.
class RubyModel : public InlineModel
{
    ZU_DECLARE_TYPE(RubyModel, InlineModel, 0x50A074C6)
public:
    using InlineModel::InlineModel;
    GYR_MODEL_NAMES(ruby, ruby, inline_, ruby)
    GYR_MODEL_PART(RubyImpl, m_ruby)
    GYR_FORWARD_HOOK(beforeFormatting, m_ruby)
    GYR_FORWARD_HOOK(startFormatting, m_ruby)
    GYR_FORWARD_HOOK(endFormatting, m_ruby)
    bool canAppendChildText() const override { return false; }

private:
    // Held by value, so it lives exactly as long as the model, and what one hook leaves in it is
    // there for the next.
    RubyImpl m_ruby;
};

// Built on the inline block, where the ruby model around it is a plain inline.
class RubyContainerModel : public InlineBlockModel
{
    ZU_DECLARE_TYPE(RubyContainerModel, InlineBlockModel, 0x9E675810)
public:
    using InlineBlockModel::InlineBlockModel;
    GYR_MODEL_NAMES(ruby_container, ruby_container, inline_, ruby_container)
    GYR_FORWARD_HOOK(beforeFormatting, m_container)
    GYR_FORWARD_HOOK(startFormatting, m_container)
    GYR_FORWARD_HOOK(endFormatting, m_container)
    bool canAppendChildText() const override { return true; }
    // Points into the model itself: never null, not the caller's to delete, and valid only while
    // the model lives. The const overload gives the same part for reading.
    virtual RubyContainerImpl* getRubyContainerImpl() { return &m_container; }
    virtual const RubyContainerImpl* getRubyContainerImpl() const { return &m_container; }

private:
    RubyContainerImpl m_container;
};

// A block, unlike the two ruby models above; all three hooks go to m_base.
class RubyBaseModel : public BlockModel
{
    ZU_DECLARE_TYPE(RubyBaseModel, BlockModel, 0x27CF6824)
public:
    using BlockModel::BlockModel;
    GYR_MODEL_NAMES(ruby_base, ruby_base, block, ruby_base)
    GYR_FORWARD_HOOK(beforeFormatting, m_base)
    GYR_FORWARD_HOOK(startFormatting, m_base)
    GYR_FORWARD_HOOK(endFormatting, m_base)
    bool canAppendChildText() const override { return true; }
    // The same terms as getRubyContainerImpl(): a pointer to the member, never null, gone with the
    // model.
    virtual RubyBaseImpl* getRubyBaseImpl() { return &m_base; }
    virtual const RubyBaseImpl* getRubyBaseImpl() const { return &m_base; }

private:
    RubyBaseImpl m_base;
};

// The counterpart of RubyBaseModel for the annotation: again a block that takes text, with its own
// kind of part.
class RubyTextModel : public BlockModel
{
    ZU_DECLARE_TYPE(RubyTextModel, BlockModel, 0xFDDEF1EC)
public:
    using BlockModel::BlockModel;
    GYR_MODEL_NAMES(ruby_text, ruby_text, block, ruby_text)
    GYR_FORWARD_HOOK(beforeFormatting, m_text)
    GYR_FORWARD_HOOK(startFormatting, m_text)
    GYR_FORWARD_HOOK(endFormatting, m_text)
    bool canAppendChildText() const override { return true; }
    // Borrowed from the model, as with the base's part.
    virtual RubyTextImpl* getRubyTextImpl() { return &m_text; }
    virtual const RubyTextImpl* getRubyTextImpl() const { return &m_text; }

private:
    RubyTextImpl m_text;
};

// Replaces only the start and end hooks; beforeFormatting() remains that of InlineInsideModel.
class BidiOverrideModel : public InlineInsideModel
{
    ZU_DECLARE_TYPE(BidiOverrideModel, InlineInsideModel, 0x45B4EDE1)
public:
    using InlineInsideModel::InlineInsideModel;
    GYR_MODEL_NAMES(bidi_override, bidi_override, inline_, bidi_override)
    GYR_MODEL_PART(BidiOverrideImpl, m_override)
    GYR_FORWARD_HOOK(startFormatting, m_override)
    GYR_FORWARD_HOOK(endFormatting, m_override)

private:
    BidiOverrideImpl m_override;
};

// A form: a block that lists its fields' names. Its model name makes it generate lines for its text.
class FormModel : public BlockModel
{
    ZU_DECLARE_TYPE(FormModel, BlockModel, 0x98099219)
public:
    using BlockModel::BlockModel;
    GYR_MODEL_NAMES(form, form, block, form)
    void startFormatting() override { FormImpl::startFormatting(getElement()); }
    // Must be overridden along with startFormatting(), as both replace the block's own;
    // beforeFormatting() is left to BlockModel.
    void endFormatting() override { FormImpl::endFormatting(getElement()); }
};

// Derives from DisplayModel directly, so it takes over no block or inline hooks, and sets all
// three itself.
class FormFieldModel : public DisplayModel
{
    ZU_DECLARE_TYPE(FormFieldModel, DisplayModel, 0x306A0410)
public:
    using DisplayModel::DisplayModel;
    GYR_MODEL_NAMES(form_field, form_field, inline_, form_field)
    void beforeFormatting() override { FormFieldImpl::beforeFormatting(getElement()); }
    void startFormatting() override { FormFieldImpl::startFormatting(getElement()); }
    void endFormatting() override { FormFieldImpl::endFormatting(getElement()); }
};

// Acts at the start only; the hooks before and at the end are those of DisplayModel.
class FormFieldOptionModel : public DisplayModel
{
    ZU_DECLARE_TYPE(FormFieldOptionModel, DisplayModel, 0x8A9A50BA)
public:
    using DisplayModel::DisplayModel;
    GYR_MODEL_NAMES(form_field_option, form_field_option, inline_, form_field_option)
    void startFormatting() override { FormFieldOptionImpl::startFormatting(getElement()); }
};

// An option group makes no area of its own; its options belong to the field around it.
class FormFieldOptGroupModel : public DisplayModel
{
    ZU_DECLARE_TYPE(FormFieldOptGroupModel, DisplayModel, 0xD85BC9D1)
public:
    using DisplayModel::DisplayModel;
    GYR_MODEL_NAMES(form_field_optgroup, form_field_optgroup, inline_, form_field_optgroup)
};

// Its third name is its own, where the other models of this header give inline_ or block.
class FormFieldEventModel : public DisplayModel
{
    ZU_DECLARE_TYPE(FormFieldEventModel, DisplayModel, 0xFE323BFC)
public:
    using DisplayModel::DisplayModel;
    GYR_MODEL_NAMES(form_field_event, form_field_event, form_field_event, form_field_event)
    void startFormatting() override { FormFieldEventImpl::startFormatting(getElement()); }
};

#undef GYR_FORWARD_HOOK

} // namespace GyrEngine
