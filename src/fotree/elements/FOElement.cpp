// The answers of the element table: content rules, placement rules and the look-up of an element's entry.
#include "fotree/elements/FOElement.h"

#include <algorithm>
#include <unordered_map>

namespace GyrEngine {

namespace name = ZuCommonNS::name;

namespace {

// The kinds of an object in the terms of the table: element classes answer them from their entries, any other
// formatting object (a text node, a CSS element) through the same virtual questions.
std::uint32_t kindsOf(const FObject* object)
{
    std::uint32_t kinds = 0;
    if (object->isBlock())
        kinds |= FOKind::Block;
    if (object->isInline())
        kinds |= FOKind::Inline;
    if (object->isNeutral())
        kinds |= FOKind::Neutral;
    if (object->isMarker())
        kinds |= FOKind::Marker;
    return kinds;
}

bool hasFOName(const FObject* object, ZuName element)
{
    return object && object->getFOName() == element;
}

// The nearest formatting object named `element`, from `object` itself up through formatting objects.
const FObject* nearestOrSelf(const FObject* object, ZuName element)
{
    if (hasFOName(object, element))
        return object;
    return object ? object->getAncestorByFOName(element) : nullptr;
}

// The nearest of two element names, from `object` itself up.
const FObject* nearestOrSelf(const FObject* object, ZuName a, ZuName b)
{
    return object ? object->getAncestorOrSelfByFOName2(a, b) : nullptr;
}

// The parent of a table cell or row is judged where a marker holding it stands.
const FObject* throughMarker(const FObject* parent)
{
    if (parent && parent->isMarker())
        return parent->getParentFO();
    return parent;
}

bool isRowGroup(const FObject* object)
{
    return hasFOName(object, name::table_body) || hasFOName(object, name::table_header) ||
           hasFOName(object, name::table_footer);
}

} // namespace

bool FOMatch::matches(const FObject* object) const
{
    if (any)
        return true;
    if (!object)
        return first;
    if ((kindsOf(object) & kinds) != 0)
        return true;
    const ZuName element = object->getFOName();
    return std::any_of(names.begin(), names.end(),
                       [element](ZuName listed) { return !listed.isEmpty() && listed == element; });
}

bool FOElementSpec::accepts(const FObject* child, const FObject* previous) const
{
    if (!child)
        return false;
    return std::any_of(content.begin(), content.end(),
                       [&](const FOAccept& rule) { return rule.child.matches(child) && rule.after.matches(previous); });
}

const FObject* FOElementSpec::forbiddingAncestor(const FObject* parent) const
{
    if (!parent)
        return nullptr;
    switch (placement) {
    case FOPlacement::Anywhere:
        return nullptr;
    case FOPlacement::InTable:
        return hasFOName(parent, name::table) ? nullptr : parent;
    case FOPlacement::InTableOrTableAndCaption:
        return hasFOName(parent, name::table) || hasFOName(parent, name::table_and_caption) ? nullptr : parent;
    case FOPlacement::InRowGroupOrRow: {
        const FObject* judged = throughMarker(parent);
        return isRowGroup(judged) || hasFOName(judged, name::table_row) ? nullptr : judged;
    }
    case FOPlacement::InRowGroupOrMarker:
        return parent->isMarker() || isRowGroup(parent) ? nullptr : parent;
    case FOPlacement::OutsideFootnoteInline:
        // In the citation of a footnote: a footnote met on the way up before any footnote body.
        for (const FObject* object = parent; object; object = object->getParentFO()) {
            if (hasFOName(object, name::footnote_body))
                return nullptr;
            if (hasFOName(object, name::footnote))
                return object;
        }
        return nullptr;
    case FOPlacement::OutsideFloatOrFootnote:
        return nearestOrSelf(parent, name::float_, name::footnote);
    case FOPlacement::OutsideFloat:
        return nearestOrSelf(parent, name::float_);
    case FOPlacement::InFootnoteInline: {
        const FObject* citation = nearestOrSelf(parent, name::inline_);
        return citation && citation->getAncestorByFOName(name::footnote) ? nullptr : parent;
    }
    case FOPlacement::InFootnoteBody: {
        const FObject* body = nearestOrSelf(parent, name::footnote_body);
        return body && body->getAncestorByFOName(name::footnote) ? nullptr : parent;
    }
    case FOPlacement::InTableHeaderOrFooter:
        for (const FObject* object = parent; object; object = object->getParentFO()) {
            if (hasFOName(object, name::table_header) || hasFOName(object, name::table_footer))
                return nullptr;
            if (hasFOName(object, name::table_body) || hasFOName(object, name::table))
                break;
        }
        return parent;
    case FOPlacement::InTableCell:
        return hasFOName(parent, name::table_cell) ? nullptr : parent;
    case FOPlacement::InRuby:
        return hasFOName(parent, name::ruby) ? nullptr : parent;
    }
    return nullptr;
}

const FOElementSpec& FOElementSpec::of(ZuName namespaceUri, ZuName element)
{
    // Built once; the key joins the namespace and the local name, which are both built-in names.
    static const auto index = [] {
        std::unordered_map<std::uint64_t, const FOElementSpec*> entries;
        for (const FOElementSpec& spec : all())
            entries.emplace(std::uint64_t(spec.namespaceUri.getID()) << 32 | spec.element.getID(), &spec);
        return entries;
    }();
    auto found = index.find(std::uint64_t(namespaceUri.getID()) << 32 | element.getID());
    if (found == index.end())
        found = index.find(std::uint64_t(name::ns_extensions.getID()) << 32);
    return *found->second;
}

} // namespace GyrEngine
