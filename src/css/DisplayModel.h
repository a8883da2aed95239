// DisplayModel: how a CSS element is laid out, chosen from its display value and held by the element.
//
// Every model answers three names: its name (the display value it stands for), its model name (the kind of
// formatting it gives: block-inside for block containers, inline-inside for inline boxes, else its own name) and
// its role name (what the element is to its parent: block, inline, list-item, root, run-in or its own name). The
// element's kind tests rest on them; the element calls the model's hooks from its own, and the model makes the
// element's areas. Models of tables, ruby, forms and bidi overrides carry the same layout parts as the XSL-FO
// classes and hand their hooks to them, so a CSS table lays out as fo:table does.
//
// The model classes are declared in DisplayModels.h (block containers, inline boxes, lists, run-in, none, meta),
// TableDisplayModels.h and RubyFormDisplayModels.h.
#pragma once

#include "common/ZuName.h"
#include "common/ZuPtr.h"
#include "common/ZuRCObject.h"
#include "common/ZuValue.h"

namespace GyrEngine {

class Area;
class BidiOverrideImpl;
class RubyImpl;
class TableBodyImpl;
class TableCaptionImpl;
class TableCellImpl;
class TableColumnImpl;
class TableFooterImpl;
class TableHeaderImpl;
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
    // What the element shows in place of its children: its computed `content` (a marker's `list-style-image`)
    // for block containers and inline boxes, else the null value.
    virtual ZuCommonNS::ZuValue getContent() const { return {}; }

    // The layout parts the model carries; both forms answer the same object.
    virtual TableImpl* getTableImpl() { return nullptr; }
    virtual const TableImpl* getTableImpl() const { return nullptr; }
    virtual TableColumnImpl* getTableColumnImpl() { return nullptr; }
    virtual const TableColumnImpl* getTableColumnImpl() const { return nullptr; }
    virtual TableCellImpl* getTableCellImpl() { return nullptr; }
    virtual const TableCellImpl* getTableCellImpl() const { return nullptr; }
    virtual TableRowImpl* getTableRowImpl() { return nullptr; }
    virtual const TableRowImpl* getTableRowImpl() const { return nullptr; }
    virtual TableBodyImpl* getTableBodyImpl() { return nullptr; }
    virtual const TableBodyImpl* getTableBodyImpl() const { return nullptr; }
    virtual TableHeaderImpl* getTableHeaderImpl() { return nullptr; }
    virtual const TableHeaderImpl* getTableHeaderImpl() const { return nullptr; }
    virtual TableFooterImpl* getTableFooterImpl() { return nullptr; }
    virtual const TableFooterImpl* getTableFooterImpl() const { return nullptr; }
    virtual TableCaptionImpl* getTableCaptionImpl() { return nullptr; }
    virtual const TableCaptionImpl* getTableCaptionImpl() const { return nullptr; }
    virtual BidiOverrideImpl* getBidiOverrideImpl() { return nullptr; }
    virtual const BidiOverrideImpl* getBidiOverrideImpl() const { return nullptr; }
    virtual RubyImpl* getRubyImpl() { return nullptr; }
    virtual const RubyImpl* getRubyImpl() const { return nullptr; }
    // Whether text directly inside the element is formatted.
    virtual bool canAppendChildText() const { return true; }

    // Replaced content: a url() value, or any content of an SVG or MathML element.
    bool isGraphicContent(const ZuCommonNS::ZuValue& content) const;
    bool isGraphicContent() const { return isGraphicContent(getContent()); }
    // Lays the element's image out in `area`: in a graphic viewport made here, or with `inViewport` in `area`
    // itself (a viewport the caller made). True when the caller is to format the element's children instead,
    // as fallback content of an image that cannot be shown.
    bool referGraphicImage(Area* area, bool inViewport);

    XcssElement* getElement() const { return m_element; }

protected:
    // The element's computed `content`; for a list marker itself its `list-style-image`.
    ZuCommonNS::ZuValue getElementContent() const;

private:
    // Not counted: the element owns its model.
    XcssElement* m_element;
};

} // namespace GyrEngine
