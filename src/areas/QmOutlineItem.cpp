// The outline questions of an area, read from its traits.
#include "areas/QmOutlineItem.h"

#include "areas/Area.h"
#include "areas/QmLink.h"
#include "common/ZuNames.h"
#include "properties/FPNames.h"
#include "settings/PDFSettings.h"
#include "settings/QmSettings.h"

namespace GyrEngine {

namespace name = ZuCommonNS::name;

const Area& QmOutlineItem::area() const
{
    // Valid only because the object is a base of an Area; a separate QmOutlineItem would make this
    // cast undefined.
    return static_cast<const Area&>(*this);
}

int QmOutlineItem::getLevel() const
{
    const ZuValue level = area().getTrait(fp::outline_level);
    // A level that is not a number counts as 0.
    return level.isNumber() ? level.getIntegerValue() : 0;
}

UnicodeString QmOutlineItem::getGroup() const
{
    return area().getTrait(fp::outline_group).toString();
}

UnicodeString QmOutlineItem::getTitle() const
{
    UnicodeString title = area().getTrait(fp::outline_title).toString();
    const QmSettings* settings = area().getSettings();
    const PDFSettings* pdf = settings ? settings->getGroup<PDFSettings>() : nullptr;
    // Without settings or a PDF group the title keeps its selectors.
    if (!pdf || !pdf->members().removeIVSFromBookmark)
        return title;
    return removeIdeographicVariationSelectors(title);
}

// Looks for a selector first and builds a new string only if one is found. Both loops step by code
// point, since a selector takes two UTF-16 units. For U+845B U+E0100, three units long, the index
// goes 0, 1, 3 and only U+845B is kept.
UnicodeString QmOutlineItem::removeIdeographicVariationSelectors(const UnicodeString& text)
{
    auto isSelector = [](UChar32 c) { return c >= 0xE0100 && c <= 0xE01EF; };
    bool any = false;
    for (int32_t i = 0; i < text.length() && !any; i = text.moveIndex32(i, 1))
        any = isSelector(text.char32At(i));
    if (!any)
        return text;
    UnicodeString kept;
    for (int32_t i = 0; i < text.length(); i = text.moveIndex32(i, 1)) {
        const UChar32 c = text.char32At(i);
        if (!isSelector(c))
            kept.append(c);
    }
    return kept;
}

bool QmOutlineItem::getExpand() const
{
    const ZuName expand = area().getTrait(fp::outline_expand).getNameValue();
    return expand != name::false_ && expand != name::no;
}

UnicodeString QmOutlineItem::getExternalDestination() const
{
    // The outline has its own destination trait, but shares the link's catalog lookup and
    // unescaping.
    return QmLink::getExternalDestination(area().getTrait(fp::outline_external_destination).toString(), &area());
}

ZuName QmOutlineItem::getInternalDestination() const
{
    const ZuValue value = area().getTrait(fp::outline_internal_destination);
    // A destination stored as something other than a name is turned into one from its text.
    return value.isName() ? value.getNameValue() : ZuName(value.toString());
}

ZuName QmOutlineItem::getActionType() const
{
    // This is the same trait that QmLink reads, so an area's link and its outline item share one
    // action.
    return area().getTrait(fp::action_type).getNameValue();
}

ZuName QmOutlineItem::getFontStyle() const
{
    return area().getTrait(fp::outline_font_style).getNameValue();
}

ZuName QmOutlineItem::getFontWeight() const
{
    return area().getTrait(fp::outline_font_weight).getNameValue();
}

ZuColor QmOutlineItem::getColor() const
{
    return area().getTrait(fp::outline_item_color).getColorValue();
}

ZuName QmOutlineItem::getNewWindow() const
{
    // The cast picks the QmLink base, whose method has the same name as this one.
    return static_cast<const QmLink&>(area()).getNewWindow();
}

} // namespace GyrEngine
