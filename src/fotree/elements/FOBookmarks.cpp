// Bookmarks, change bars and multi-cases.
#include "fotree/elements/FOBookmarks.h"

#include "areas/Area.h"
#include "common/ZuNames.h"
#include "engine/Errors.h"
#include "engine/FContext.h"
#include "properties/FPNames.h"
#include "traits/WhiteSpaceEtcTreatment.h"

#include <array>

namespace GyrEngine {

using namespace ZuCommonNS;

namespace {

// A destination as text: a keyword's name, a string as it is, nothing for anything else.
UnicodeString destinationText(const ZuValue& value)
{
    // A keyword destination arrives as a name, so its text comes from the name itself. Null and
    // other kinds end as an empty string.
    if (value.isName())
        return value.getNameValue().toString();
    return value.isString() ? value.getStringValue() : UnicodeString();
}

// Gives the tree a plain number: a numeric weight passes unchanged, so 600 stays 600. Both bold
// and bolder become 700, since a relative keyword is not weighed against the parent here, and any
// other name counts as 400.
int fontWeightOf(const ZuValue& weight)
{
    if (weight.isNumber())
        return weight.getIntegerValue();
    switch (weight.getNameValue()) {
    case name::bold:
    case name::bolder:
        return 700;
    case name::lighter:
        return 100;
    default:
        return 400;
    }
}

// A missing context counts as a dummy pass, so a caller that gets false may use the context
// without a further null check.
bool isDummyPass(const FContext* context)
{
    return !context || context->m_dummyMode;
}

// The class a change-bar element names: a non-empty name, or nothing (the required read reports a missing one).
ZuName changeBarClass(const FObject& element)
{
    const ZuValue value = element.getRequiredProperty(fp::change_bar_class);
    if (value.isName())
        return value.getNameValue();
    // An empty string gives the empty name, which both change-bar elements compare against to do
    // nothing.
    return value.isString() && !value.getStringValue().isEmpty() ? ZuName(value.getStringValue()) : ZuName();
}

// The items of a change-bar record besides its link to the record opened before.
constexpr std::array<ZuNameEnum, 8> s_changeBarItems{
    name::change_bar_class,
    name::change_bar_color,
    name::change_bar_offset,
    name::change_bar_placement,
    name::change_bar_style,
    name::change_bar_width,
    name::role,
    name::id,
};

} // namespace

// --- Bookmarks.

FOBookmark::FOBookmark(ZuDocument* document) : FOElement(document, name::ns_fo, name::bookmark) {}

// The depth is raised on entry, before the title below is reached, so a nested bookmark's title is
// entered one level deeper than its parent's.
void FOBookmark::startFormatting()
{
    if (FContext* context = getFContext())
        ++context->m_bookmarkDepth;
}

void FOBookmark::endFormatting()
{
    // Undoes the step made on entry; the test keeps the depth from falling below zero.
    if (FContext* context = getFContext(); context && context->m_bookmarkDepth > 0)
        --context->m_bookmarkDepth;
}

FOBookmarkTitle::FOBookmarkTitle(ZuDocument* document) : FOElement(document, name::ns_fo, name::bookmark_title) {}

// Destinations, action and starting state are read from the parent bookmark, while text, font and
// colour come from the title itself.
void FOBookmarkTitle::startFormatting()
{
    FContext* context = getFContext();
    const auto* bookmark = zu_cast<FObject>(getParentNode());
    if (!context || !bookmark)
        return;
    UnicodeString title = getInnerTextEx(true);
    calcWhiteSpaceEtcTreatment().refineTextWhiteSpace(title);
    const ZuValue style = getComputedProperty(fp::font_style);
    if (Area* area = context->m_currentArea.get())
        area->setBookmarkTree(
            context->m_bookmarkDepth, title, destinationText(bookmark->getComputedProperty(fp::internal_destination)),
            destinationText(bookmark->getComputedProperty(fp::external_destination)),
            bookmark->getComputedProperty(fp::action_type).getNameValue(),
            bookmark->getComputedProperty(fp::starting_state).getNameValue(), style.getNameValue(),
            fontWeightOf(getComputedProperty(fp::font_weight)), getComputedProperty(fp::color).getColorValue());
    // Runs even when there was no current area to take the entry.
    context->setNextFO(this, true);
}

// --- Change bars.

FOChangeBarBegin::FOChangeBarBegin(ZuDocument* document) : FOElement(document, name::ns_fo, name::change_bar_begin) {}

// Recording is confined to real passes, so a dummy pass does not open the same bar again; moving
// on from the element happens in both.
void FOChangeBarBegin::startFormatting()
{
    FContext* context = getFContext();
    if (!isDummyPass(context)) {
        if (const ZuName barClass = changeBarClass(*this); barClass != ZuName()) {
            ZuValue record = ZuValue::makeCompound();
            record.setNamedItem(name::change_bar_class, ZuValue(barClass));
            for (const FPName property : {fp::change_bar_color, fp::change_bar_offset, fp::change_bar_placement,
                                          fp::change_bar_style, fp::change_bar_width, fp::role})
                record.setNamedItem(property.getLocalName(), getComputedProperty(property));
            // The id item holds this element object, not an id property.
            record.setNamedItem(name::id, ZuValue(static_cast<ZuRCObject*>(this)));
            // The old head must be linked before the new record replaces it: opening A and then B
            // leaves B -> A, newest first.
            record.setNamedItem(name::next, context->m_openChangeBars);
            context->m_openChangeBars = record;
        }
    }
    if (context)
        context->setNextFO(this, true);
}

FOChangeBarEnd::FOChangeBarEnd(ZuDocument* document) : FOElement(document, name::ns_fo, name::change_bar_end) {}

// Searches from the newest record and drops the first of the class. With C -> B -> A open, ending
// B copies C, links the copy to A and leaves A shared; ending C copies nothing.
void FOChangeBarEnd::startFormatting()
{
    FContext* context = getFContext();
    if (isDummyPass(context))
        return;
    const ZuName barClass = changeBarClass(*this);
    if (barClass == ZuName())
        return;
    // The records before the one closed are copied, so that saved contexts that share the old chain keep it.
    const ZuValue chain = context->m_openChangeBars;
    ZuValue rebuilt;
    ZuValue tail;
    // Links a copy behind the last one; the first copy also becomes the new head.
    auto append = [&](const ZuValue& record) {
        if (tail.isNull())
            rebuilt = record;
        else
            tail.setNamedItem(name::next, record);
        tail = record;
    };
    bool closed = false;
    for (ZuValue record = chain; record.isCompound(); record = record.getNamedItem(name::next)) {
        if (record.getNamedItem(name::change_bar_class).getNameValue() == barClass) {
            const ZuValue& rest = record.getNamedItem(name::next);
            if (tail.isNull())
                rebuilt = rest;
            else
                tail.setNamedItem(name::next, rest);
            closed = true;
            break;
        }
        // The copy starts without a link, which the next append or the match supplies. An item
        // added to the record at its opening must also be listed in s_changeBarItems, or it is
        // lost here.
        ZuValue copy = ZuValue::makeCompound();
        for (const ZuNameEnum item : s_changeBarItems)
            copy.setNamedItem(item, record.getNamedItem(item));
        append(copy);
    }
    // Without a match this is a full copy of the chain, or null if none was open, so no bar is
    // closed and the error follows.
    context->m_openChangeBars = rebuilt;
    if (!closed)
        issueError(QmEngineErrorCode::ChangeBarBeginNotFound, barClass.toString());
}

// --- Multi-cases.

FOMultiCase::FOMultiCase(ZuDocument* document) : FOElement(document, name::ns_fo, name::multi_case) {}

// A case whose state is not show is passed over.
void FOMultiCase::startFormatting()
{
    FContext* context = getFContext();
    if (context && getComputedProperty(fp::starting_state).getNameValue() != name::show)
        context->setNextFO(this, true);
}

// Moving on from the switch, not the case, keeps later cases out: with hide, show, show, only the
// second is laid out. The state is tested again so that a hidden case does not end the switch.
void FOMultiCase::endFormatting()
{
    FContext* context = getFContext();
    auto* multiSwitch = zu_cast<FObject>(getParentNode());
    if (context && multiSwitch && getComputedProperty(fp::starting_state).getNameValue() == name::show)
        context->setNextFO(multiSwitch, true);
}

} // namespace GyrEngine
