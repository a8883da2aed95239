// DisplayModel: how a CSS element is laid out, chosen from its display value and held by the element.
//
// Every model answers three names: its name (the display value it stands for), its model name (the kind of
// formatting it gives: block-inside for block containers, inline-inside for inline boxes, else its own name) and
// its role name (what the element is to its parent: block, inline, list-item, root, run-in or its own name). The
// element's kind tests rest on them; the element calls the model's hooks from its own.
#pragma once

#include "common/ZuName.h"
#include "common/ZuPtr.h"
#include "common/ZuRCObject.h"
#include "common/ZuValue.h"

namespace GyrEngine {

class BidiOverrideImpl;
class RubyImpl;
class TableCaptionImpl;
class TableCellImpl;
class TableColumnImpl;
class TableImpl;
class TableRowImpl;
class XcssElement;

class DisplayModel : public ZuCommonNS::ZuRCObject
{
    ZU_DECLARE_TYPE(DisplayModel, ZuCommonNS::ZuRCObject, 0x46D7A557)
public:
    explicit DisplayModel(XcssElement* element) : m_element(element) {}

    // The model of a display value for the element (null for a value that names none, and with `checkParent`
    // for an element other than the root whose CSS parent has no model). `display` is rewritten as the factory
    // reads it: an inherit-like keyword becomes the parent model's name, a vendor-prefixed value its base name.
    static ZuCommonNS::ZuPtr<DisplayModel> create(XcssElement* element, ZuCommonNS::ZuName& display, bool checkParent);

    virtual ZuCommonNS::ZuName getName() const = 0;
    virtual ZuCommonNS::ZuName getModelName() const = 0;
    virtual ZuCommonNS::ZuName getRoleName() const = 0;
    virtual ZuCommonNS::ZuName getFOName() const { return getName(); }
    virtual void beforeFormatting() {}
    virtual void startFormatting() {}
    virtual void endFormatting() {}
    virtual void abortFormatting() {}
    virtual bool isBlockInsideModel() const { return false; }
    virtual ZuCommonNS::ZuValue getContent() const { return {}; }
    virtual TableImpl* getTableImpl() { return nullptr; }
    virtual TableColumnImpl* getTableColumnImpl() { return nullptr; }
    virtual TableCellImpl* getTableCellImpl() { return nullptr; }
    virtual TableRowImpl* getTableRowImpl() { return nullptr; }
    virtual TableCaptionImpl* getTableCaptionImpl() { return nullptr; }
    virtual BidiOverrideImpl* getBidiOverrideImpl() { return nullptr; }
    virtual RubyImpl* getRubyImpl() { return nullptr; }
    virtual bool canAppendChildText() const { return true; }

    XcssElement* getElement() const { return m_element; }

private:
    // Not counted: the element owns its model.
    XcssElement* m_element;
};

} // namespace GyrEngine
