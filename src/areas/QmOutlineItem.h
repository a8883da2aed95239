// QmOutlineItem: an area as an item of the document outline, a base of every area.
//
// It holds nothing: its getters read the outline traits of the area (level, group, title, expand state,
// destinations, action, style, colour, new window) through the area's trait lookup. An area is an outline item when
// its object gives an outline level (Area::getOutlineItem).
#pragma once

#include "common/ZuColor.h"
#include "common/ZuName.h"

#include <unicode/unistr.h>

namespace GyrEngine {

class Area;

class QmOutlineItem
{
public:
    int getLevel() const;
    icu::UnicodeString getGroup() const;
    // Without the ideographic variation selectors when the PDF options ask for it.
    icu::UnicodeString getTitle() const;
    // False only for the keywords false and no.
    bool getExpand() const;
    icu::UnicodeString getExternalDestination() const;
    ZuCommonNS::ZuName getInternalDestination() const;
    ZuCommonNS::ZuName getActionType() const;
    ZuCommonNS::ZuName getFontStyle() const;
    ZuCommonNS::ZuName getFontWeight() const;
    ZuCommonNS::ZuColor getColor() const;
    // `true` or `false` when show-destination says new or replace, else the new-window trait.
    ZuCommonNS::ZuName getNewWindow() const;

    // The text without U+E0100..U+E01EF; the same text when it holds none.
    static icu::UnicodeString removeIdeographicVariationSelectors(const icu::UnicodeString& text);

private:
    const Area& area() const;
};

} // namespace GyrEngine
