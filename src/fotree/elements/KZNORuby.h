// The extension ruby elements: a ruby, its containers, bases and texts. Their content and properties are their
// table entries; their formatting hooks hand over to the ruby steps that the CSS ruby models share
// (fotree/elements/RubyImpl.h), after the formatting-object base's own before hook.
#pragma once

#include "fotree/elements/KZNODeclarations.h"
#include "fotree/elements/RubyImpl.h"

namespace GyrEngine {

class KZNORuby : public KZNObject, private RubyImpl
{
    ZU_DECLARE_TYPE(KZNORuby, KZNObject, 0x68E2BB23)
public:
    explicit KZNORuby(ZuDocument* document)
        : KZNObject(document, ZuCommonNS::name::ns_extensions, ZuCommonNS::name::ruby)
    {
    }
    RubyImpl* getRubyImpl() override { return this; }
    const RubyImpl* getRubyImpl() const override { return this; }
    void beforeFormatting() override
    {
        KZNObject::beforeFormatting();
        RubyImpl::beforeFormatting(this);
    }
    void startFormatting() override { RubyImpl::startFormatting(this); }
    void endFormatting() override { RubyImpl::endFormatting(this); }
};

class KZNORubyContainer : public KZNObject, private RubyContainerImpl
{
    ZU_DECLARE_TYPE(KZNORubyContainer, KZNObject, 0x8F6232BC)
public:
    explicit KZNORubyContainer(ZuDocument* document)
        : KZNObject(document, ZuCommonNS::name::ns_extensions, ZuCommonNS::name::ruby_container)
    {
    }
    void beforeFormatting() override
    {
        KZNObject::beforeFormatting();
        RubyContainerImpl::beforeFormatting(this);
    }
    void startFormatting() override { RubyContainerImpl::startFormatting(this); }
    void endFormatting() override { RubyContainerImpl::endFormatting(this); }
};

// A ruby base: characters, graphics and foreign objects, and text until a nested ruby closes it.
class KZNORubyBase : public KZNObject, private RubyBaseImpl
{
    ZU_DECLARE_TYPE(KZNORubyBase, KZNObject, 0x76E16521)
public:
    explicit KZNORubyBase(ZuDocument* document);
    bool canAppendChildFO(FObject* child, FObject* previous) const override;
    bool canAppendChildText() const override { return !m_nestedRuby; }
    bool hasNestedRuby() const { return m_nestedRuby; }
    void beforeFormatting() override
    {
        KZNObject::beforeFormatting();
        RubyBaseImpl::beforeFormatting(this);
    }
    void startFormatting() override { RubyBaseImpl::startFormatting(this); }
    void endFormatting() override { RubyBaseImpl::endFormatting(this); }

private:
    mutable bool m_nestedRuby = false;
};

// A ruby text: inline and neutral content, but no ruby.
class KZNORubyText : public KZNObject, private RubyTextImpl
{
    ZU_DECLARE_TYPE(KZNORubyText, KZNObject, 0x0BA01DC4)
public:
    explicit KZNORubyText(ZuDocument* document);
    bool canAppendChildFO(FObject* child, FObject* previous) const override;
    void beforeFormatting() override
    {
        KZNObject::beforeFormatting();
        RubyTextImpl::beforeFormatting(this);
    }
    void startFormatting() override { RubyTextImpl::startFormatting(this); }
    void endFormatting() override { RubyTextImpl::endFormatting(this); }
};

} // namespace GyrEngine
