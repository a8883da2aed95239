// The revision bars that apply to an area: its own bar from the revision-bar traits, and the change bars that were
// open when it began, kept as a chain of entries newest first.
#include "areas/RevisionBarInfo.h"
#include "common/ZuNames.h"
#include "fotree/FObject.h"
#include "properties/FPNames.h"

#include <cmath>

namespace GyrEngine {

namespace name = ZuCommonNS::name;

namespace {

float numberOrZero(ZuLength length)
{
    return std::isnan(float(length)) ? 0.0f : float(length);
}

// A chain entry without a class opened no bar; a class of another kind than a keyword or text still counts.
bool hasClass(const ZuValue& entry)
{
    const ZuValue& barClass = entry.getNamedItem(name::change_bar_class);
    if (barClass.isNull())
        return false;
    if (barClass.isName())
        return !barClass.getNameValue().isEmpty();
    if (barClass.isString())
        return !barClass.getStringValue().isEmpty();
    return true;
}

// Document order of the objects that opened two bars; no object comes first. Objects outside the tree, which
// document order cannot place, go by their object numbers.
bool beginsBefore(const FObject* a, const FObject* b)
{
    if (a == b || !b)
        return false;
    if (!a)
        return true;
    if (a->isPrecedingOf(b))
        return true;
    if (b->isPrecedingOf(a))
        return false;
    return a->getFoId() < b->getFoId();
}

// The text of a bar's role; the initial keyword none gives no role.
UnicodeString roleText(const ZuValue& role)
{
    if (role.isNull() || (role.isName() && role.getNameValue() == name::none))
        return {};
    return role.getStringValue();
}

} // namespace

Area::RevisionBarInfo::RevisionBarInfo(const ZuValue& entry)
    : style(entry.getNamedItem(name::change_bar_style).getNameValue()),
      width(numberOrZero(entry.getNamedItem(name::change_bar_width).getLengthValue())),
      color(entry.getNamedItem(name::change_bar_color).getColorValue()),
      placement(entry.getNamedItem(name::change_bar_placement).getNameValue()),
      offset(numberOrZero(entry.getNamedItem(name::change_bar_offset).getLengthValue())),
      barClass(entry.getNamedItem(name::change_bar_class).getNameValue()),
      role(roleText(entry.getNamedItem(name::role))),
      beginObject(zu_cast<FObject>(entry.getNamedItem(name::id).getRCObject()))
{
}

Area::RevisionBarInfo::RevisionBarInfo(const Area* area)
    : style(area->getTrait(fp::revision_bar_style).getNameValue()),
      width(numberOrZero(area->getTrait(fp::revision_bar_width).getLengthValue())),
      color(area->getTrait(fp::revision_bar_color).getColorValue()),
      placement(area->getTrait(fp::revision_bar_placement).getNameValue()),
      offset(numberOrZero(area->getTrait(fp::revision_bar_offset).getLengthValue()))
{
}

bool Area::RevisionBarInfo::drawsOwnBar(const Area* area)
{
    const ZuName style = area->getTrait(fp::revision_bar_style).getNameValue();
    return !style.isEmpty() && style != name::none && area->getTrait(fp::revision_bar_width).getLengthValue() > 0.0f;
}

bool Area::RevisionBarInfo::operator<(const RevisionBarInfo& other) const
{
    if (barClass.getID() != other.barClass.getID())
        return std::int32_t(barClass.getID()) < std::int32_t(other.barClass.getID());
    if (beginObject != other.beginObject)
        return beginsBefore(beginObject, other.beginObject);
    if (style.getID() != other.style.getID())
        return std::int32_t(style.getID()) < std::int32_t(other.style.getID());
    if (width < other.width)
        return true;
    if (other.width < width)
        return false;
    if (color.getColorWord() != other.color.getColorWord())
        return color.getColorWord() < other.color.getColorWord();
    if (placement.getID() != other.placement.getID())
        return std::int32_t(placement.getID()) < std::int32_t(other.placement.getID());
    if (role < other.role)
        return true;
    if (role > other.role)
        return false;
    return offset < other.offset;
}

void Area::findRevisionBar(std::set<RevisionBarInfo>& bars) const
{
    if (RevisionBarInfo::drawsOwnBar(this))
        bars.insert(RevisionBarInfo(this));
    for (ZuValue entry = getTrait(fp::change_bar_chain); entry.isCompound(); entry = entry.getNamedItem(name::next))
        if (hasClass(entry))
            bars.insert(RevisionBarInfo(entry));
    for (ZuCommonNS::ZuNode* node = getFirstChild(); node; node = node->getNextSibling()) {
        const auto* child = zu_cast<Area>(node);
        if (!child)
            break;
        child->findRevisionBar(bars);
    }
}

} // namespace GyrEngine
