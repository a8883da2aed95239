// FOFloat: fo:float. Where it floats is the float properties' business (Floater), except for a before float of
// the page in a page sequence with a before-float separator, which goes into the page's before-float reference
// area by a path of its own. A float outside the region body does not float (reported once), one inside a change
// bar becomes a side note beside the bar, and a dummy layout keeps only an empty inline area of it.
#pragma once

#include "fotree/elements/FOElement.h"

namespace GyrEngine {

class FContext;
class FContextSave;

class FOFloat : public FOElement
{
    ZU_DECLARE_TYPE(FOFloat, FOElement, 0x60DE3ADA)
public:
    explicit FOFloat(ZuDocument* document);
    ~FOFloat() override;

    void beforeFormatting() override;
    void startFormatting() override;
    void endFormatting() override;

    // Whether, entered now, the float's content would leave the place it stands (the line of its anchor): false for
    // a float that does not float, whose blocks are laid out in place between the lines around it.
    bool leavesItsPlace() const;

private:
    bool isInRegionBody(const FContext& context) const;
    void startBeforeFloat(FContext& context);
    void endBeforeFloat(FContext& context);

    // The block placement decided at the start: before for the before-float path, none otherwise.
    ZuName m_floatY;
    // The context while the before float's content is laid out outside the flow.
    FContextSave* m_savedContext = nullptr;
    bool m_warnedPlacement = false;
};

} // namespace GyrEngine
