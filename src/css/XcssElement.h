// XcssElement: an element of a CSS document, a formatting object styled by the cascade. Only what layout reads of
// it is declared so far; the element and its cascade come with CSS documents.
#pragma once

#include "fotree/FObject.h"

namespace GyrEngine {

class Area;
class DisplayModel;

class XcssElement : public FObject
{
    ZU_DECLARE_TYPE(XcssElement, FObject, 0xA4A0328D)
public:
    using FObject::FObject;
    // The display model; null before one is chosen.
    DisplayModel* getDisplayModel() const;
    // Gives the element the display model of a display value (`check` is handed to the model).
    void setDisplayModel(ZuName display, bool check);
    // Places the areas of an absolutely positioned box again against `reference`, after that flow moved.
    void relocateAbsolutePositionBox(Area* box, Area* reference);

    // Tests of pseudo-classes. Text nodes and pseudo-elements are not siblings here.
    bool isOnlyChild() const;
    // The only child of its local name.
    bool isOnlyOfType() const;
    // No text (white space counts) and no element child; empty ::before and ::after children are allowed.
    bool isEmpty() const;
    bool isLink() const;
};

// XcssPageMaster: the page master of a CSS page, with the page position it was chosen for.
class XcssPageMaster : public XcssElement
{
    ZU_DECLARE_TYPE(XcssPageMaster, XcssElement, 0xCE95D5D0)
public:
    // last, only or another page position.
    ZuName getPagePosition() const;
};

} // namespace GyrEngine
