// The extension form elements: the form (a block of fields), the form field, the options of list and combo boxes,
// option groups and event scripts. Their content and properties are their table entries; their formatting hooks
// hand over to the form steps (graphics/FormFields.h).
#pragma once

#include "fotree/elements/FOBlock.h"
#include "fotree/elements/KZNODeclarations.h"
#include "graphics/FormFields.h"

namespace GyrEngine {

class KZNOForm : public FOBlock, private FormImpl
{
    ZU_DECLARE_TYPE(KZNOForm, FOBlock, 0xF568D8E8)
public:
    explicit KZNOForm(ZuDocument* document) : FOBlock(document, ZuCommonNS::name::ns_extensions, ZuCommonNS::name::form)
    {
    }
    void startFormatting() override { FormImpl::startFormatting(this); }
    void endFormatting() override { FormImpl::endFormatting(this); }
};

class KZNOFormField : public KZNObject, private FormFieldImpl
{
    ZU_DECLARE_TYPE(KZNOFormField, KZNObject, 0x4DE0D9B2)
public:
    explicit KZNOFormField(ZuDocument* document)
        : KZNObject(document, ZuCommonNS::name::ns_extensions, ZuCommonNS::name::form_field)
    {
    }
    void beforeFormatting() override { FormFieldImpl::beforeFormatting(this); }
    void startFormatting() override { FormFieldImpl::startFormatting(this); }
    void endFormatting() override { FormFieldImpl::endFormatting(this); }
};

class KZNOFormFieldOption : public KZNObject, private FormFieldOptionImpl
{
    ZU_DECLARE_TYPE(KZNOFormFieldOption, KZNObject, 0x4857A368)
public:
    explicit KZNOFormFieldOption(ZuDocument* document)
        : KZNObject(document, ZuCommonNS::name::ns_extensions, ZuCommonNS::name::form_field_option)
    {
    }
    void startFormatting() override { FormFieldOptionImpl::startFormatting(this); }
};

class KZNOFormFieldEvent : public KZNObject, private FormFieldEventImpl
{
    ZU_DECLARE_TYPE(KZNOFormFieldEvent, KZNObject, 0xA68F2EAB)
public:
    explicit KZNOFormFieldEvent(ZuDocument* document)
        : KZNObject(document, ZuCommonNS::name::ns_extensions, ZuCommonNS::name::form_field_event)
    {
    }
    void startFormatting() override { FormFieldEventImpl::startFormatting(this); }
};

} // namespace GyrEngine
