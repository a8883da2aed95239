// Bookmarks of the area tree: the entries that bookmark titles add to the area root, their rebuild from a loaded
// tree, and the outline, annotation, page-title and destination-type questions of an area.
#include "areas/Area.h"
#include "areas/AreaRoot.h"
#include "areas/BookmarkEntries.h"
#include "areas/PageViewportArea.h"
#include "common/ZuNamedValueMap.h"
#include "common/ZuNames.h"
#include "common/ZuParser.h"
#include "properties/FPNames.h"

#include <utility>
#include <vector>

namespace GyrEngine {

using namespace ZuCommonNS;

namespace {

// The last entry of a sibling list.
ZuValue lastSibling(ZuValue entry)
{
    for (;;) {
        const ZuValue& next = entry.getNamedItem(name::next);
        if (!next.isCompound())
            return entry;
        entry = next;
    }
}

// A keyword read from an item's text; the empty name for anything else.
ZuName keywordItem(const ZuValue& item)
{
    if (item.isName())
        return item.getNameValue();
    return ZuParser::parse(item.toString()).getNameValue();
}

// A nested entry of a loaded entry: read from its text when it is one.
ZuValue nestedEntry(const ZuValue& entry, ZuName item)
{
    const ZuValue& nested = entry.getNamedItem(item);
    if (nested.isString())
        return parseBookmarkEntries(nested.getStringValue());
    return nested.isCompound() ? nested : ZuValue();
}

// The first entry in its text form: the nested entries are their texts (saved, or read back from a file), or,
// with nothing nested, its colour is one (a loaded entry holds only texts; the entry form stores a colour).
bool isTextForm(const ZuValue& first)
{
    return first.getNamedItem(name::child).isString() || first.getNamedItem(name::next).isString() ||
           first.getNamedItem(name::color).isString();
}

} // namespace

// --- The tree and its text form.

ZuValue AreaRoot::getBookmarkEntries()
{
    ZuValue tree = getTrait(fp::bookmark_tree);
    if (!tree.isCompound() || !isTextForm(tree))
        return tree;
    // Rebuilt through the entry form, so that destinations are resolved and escapes applied afresh.
    removeAttributeNS({}, fp::bookmark_tree.toName());
    m_bookmarkTails.clear();
    m_bookmarkTailsOf = nullptr;
    setBookmarkTree(1, tree);
    return getTrait(fp::bookmark_tree);
}

void AreaRoot::finishAttributes()
{
    // The file holds the first entry's items, the entries nested in it as their texts: a long outline nests as
    // deep as it is long, and only the text form reads back that deep. The tree is rebuilt when next asked for.
    const ZuValue tree = getTrait(fp::bookmark_tree);
    if (tree.isCompound() && !isTextForm(tree) && (tree.hasNamedItem(name::child) || tree.hasNamedItem(name::next))) {
        ZuValue saved = ZuValue::makeCompound();
        for (const auto& [item, value] : *tree.getNamedValueMap())
            saved.setNamedItem(item, (item == name::child || item == name::next) && value.isCompound()
                                         ? ZuValue(bookmarkEntryText(value))
                                         : value);
        setTrait(fp::bookmark_tree, saved);
    }
    Area::finishAttributes();
}

// --- The tails of the bookmark tree.

std::vector<ZuValue>& AreaRoot::getBookmarkTails()
{
    const ZuValue tree = getBookmarkEntries();
    const void* first = tree.isCompound() ? tree.getNamedValueMap() : nullptr;
    if (first != m_bookmarkTailsOf) {
        m_bookmarkTails.clear();
        for (ZuValue list = tree; list.isCompound(); list = m_bookmarkTails.back().getNamedItem(name::child))
            m_bookmarkTails.push_back(lastSibling(list));
        m_bookmarkTailsOf = first;
    }
    return m_bookmarkTails;
}

void AreaRoot::setBookmarkTailsOf(const ZuValue& first)
{
    m_bookmarkTailsOf = first.getNamedValueMap();
}

// --- Adding entries.

void Area::setBookmarkTree(int level, const UnicodeString& title, const UnicodeString& internalDestination,
                           const UnicodeString& externalDestination, ZuName actionType, ZuName startingState,
                           ZuName fontStyle, int fontWeight, ZuColor color)
{
    AreaRoot* root = getAreaRoot();
    if (!root)
        return;
    std::vector<ZuValue>& tails = root->getBookmarkTails();
    // A level without a parent entry (below 1, or deeper than the last entry one level up) is dropped.
    if (level < 1 || tails.size() + 1 < static_cast<std::size_t>(level))
        return;

    ZuValue entry = ZuValue::makeCompound();
    setBookmarkNamedItem(entry, name::title, ZuValue(title));
    if (!internalDestination.isEmpty()) {
        setBookmarkNamedItem(entry, name::internal_destination, ZuValue(internalDestination));
    } else if (!externalDestination.isEmpty()) {
        setBookmarkNamedItem(entry, name::external_destination,
                             ZuValue(QmLink::getExternalDestination(externalDestination, this)));
        if (actionType == name::gotor || actionType == name::launch || actionType == name::uri)
            entry.setNamedItem(name::action_type, ZuValue(actionType));
    }
    entry.setNamedItem(name::starting_state, ZuValue(startingState));
    if (fontStyle == name::italic)
        entry.setNamedItem(name::font_style, ZuValue(ZuName(name::italic)));
    if (fontWeight > 599)
        entry.setNamedItem(name::font_weight, ZuValue(ZuName(name::bold)));
    entry.setNamedItem(name::color, ZuValue(color));

    // Entries share their items between copies, so linking into a tail links into the tree the trait holds.
    const std::size_t depth = static_cast<std::size_t>(level);
    if (tails.size() >= depth) {
        tails[depth - 1].setNamedItem(name::next, entry);
    } else if (depth > 1) {
        tails[depth - 2].setNamedItem(name::child, entry);
    } else {
        root->setTrait(fp::bookmark_tree, entry);
        root->setBookmarkTailsOf(entry);
    }
    tails.resize(depth);
    tails[depth - 1] = entry;
}

void Area::setBookmarkTree(int level, const ZuValue& entries)
{
    // Depth first, as the entries were added: an entry, its children, then its next sibling.
    std::vector<std::pair<int, ZuValue>> pending{{level, entries}};
    while (!pending.empty()) {
        const int entryLevel = pending.back().first;
        const ZuValue entry = std::move(pending.back().second);
        pending.pop_back();
        if (!entry.isCompound())
            continue;
        const ZuValue colour = getBookmarkNamedItem(entry, name::color);
        const ZuValue weight = getBookmarkNamedItem(entry, name::font_weight);
        setBookmarkTree(entryLevel, getBookmarkNamedItem(entry, name::title).toString(),
                        getBookmarkNamedItem(entry, name::internal_destination).toString(),
                        getBookmarkNamedItem(entry, name::external_destination).toString(),
                        keywordItem(getBookmarkNamedItem(entry, name::action_type)),
                        keywordItem(getBookmarkNamedItem(entry, name::starting_state)),
                        keywordItem(getBookmarkNamedItem(entry, name::font_style)),
                        keywordItem(weight) == name::bold ? 600 : 0,
                        (colour.isColor() ? colour : ZuParser::parse(colour.toString())).getColorValue());
        pending.emplace_back(entryLevel, nestedEntry(entry, name::next));
        pending.emplace_back(entryLevel + 1, nestedEntry(entry, name::child));
    }
}

ZuValue Area::getBookmarkTree() const
{
    AreaRoot* root = getAreaRoot();
    return root ? root->getBookmarkEntries() : ZuValue();
}

ZuValue Area::getBookmarkNamedItem(const ZuValue& entry, ZuName name)
{
    const ZuValue& item = entry.getNamedItem(name);
    if (name != name::child && name != name::next && item.isString())
        return ZuValue(unescapeBookmarkText(item.getStringValue()));
    return item;
}

// --- Outline items, annotations, titles.

void Area::finishCssBookmarkTitle()
{
    // A CSS title is worked out from the element (its bookmark-label); the finished area keeps it, so that it
    // outlives the element and travels with a saved area tree.
    const QmOutlineItem* item = getOutlineItem();
    if (!item || item->getLevel() <= 0 || !getAttributeValueNS({}, fp::outline_title.toName()).isNull())
        return;
    setTrait(fp::outline_title, ZuValue(item->getTitle()));
}

QmOutlineItem* Area::getOutlineItem() const
{
    if (!hasFlag(AreaFlag::OutlineItem))
        return nullptr;
    return const_cast<Area*>(this);
}

QmAnnotation* Area::getAnnotation() const
{
    if (!hasFlag(AreaFlag::Annotation) || hasFlag(AreaFlag::HasPrevious))
        return nullptr;
    return const_cast<Area*>(this);
}

UnicodeString Area::getPageTitle() const
{
    for (const Area* area = this; area; area = area->getParentArea())
        if (zu_cast<const PageViewportArea>(area))
            return area->getAttributeNS(ZuName(), name::title);
    return {};
}

UnicodeString Area::getDestinationType() const
{
    return getTrait(fp::destination_type).toString();
}

} // namespace GyrEngine
