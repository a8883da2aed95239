// ::first-line: finding the block whose first line it formats, moving there, and the properties that apply to it.
#include "css/FirstLinePseudoElement.h"

#include "common/ZuNames.h"
#include "css/DisplayModel.h"
#include "css/FirstLetterPseudoElement.h"
#include "engine/FContext.h"
#include "properties/FPNames.h"

#include <vector>

namespace GyrEngine {

namespace name = ZuCommonNS::name;
using ZuCommonNS::ZuName;
using ZuCommonNS::ZuNode;

namespace {

// What applies to a line besides the backgrounds, fonts and colours.
constexpr ZuName s_lineProperties[] = {name::letter_spacing, name::line_height,    name::text_decoration,
                                       name::text_shadow,    name::text_transform, name::vertical_align,
                                       name::word_spacing,   name::clear,          name::color};

} // namespace

FirstLinePseudoElement::FirstLinePseudoElement(ZuDocument* document, ZuName localName)
    : XcssPseudoElement(document, localName)
{
    // Relaxed order is enough because anyAlive() asks just whether the count is zero; no other
    // data is handed between threads through it. The destructor takes back exactly this one.
    s_alive.fetch_add(1, std::memory_order_relaxed);
}

FirstLinePseudoElement::~FirstLinePseudoElement()
{
    s_alive.fetch_sub(1, std::memory_order_relaxed);
}

// Decides by shorthand first, then by local name, then by the fixed list. So background-image
// passes through its shorthand, border-top-color through its ending, and letter-spacing through
// the list, while a name such as margin-top, which meets none of these, is refused.
bool FirstLinePseudoElement::isPropertyApplicable(FPName property) const
{
    if (property.getShorthandName() == name::background || property.getShorthandName() == name::font)
        return true;
    const ZuName local = property.getLocalName();
    if (local == name::font || local.toString().startsWith(u"font-") || local.toString().endsWith(u"color"))
        return property.getNamespaceUri() != name::ns_xml;
    for (ZuName applicable : s_lineProperties)
        if (local == applicable)
            return true;
    return false;
}

FObject* FirstLinePseudoElement::nextAvailableElement() const
{
    // Blank text fails hasXcssText and is then skipped as text, so white space between this
    // element and the block does not hide the block.
    for (FObject* next = getNextSiblingFO(); next; next = next->getNextSiblingFO()) {
        if (hasXcssText(next))
            return next;
        if (next->isText())
            continue; // blank text
        auto* css = zu_cast<XcssElement>(next);
        if (!css || !css->isPseudoElement())
            return next;
    }
    return nullptr;
}

bool FirstLinePseudoElement::isAvailablePseudoElement() const
{
    const auto* parent = zu_cast<FObject>(getParentNode());
    if (!parent || !parent->isLineAreaGenerator())
        return false;
    FObject* next = nextAvailableElement();
    if (!next)
        return false;
    auto* css = zu_cast<XcssElement>(next);
    if (!css)
        return true;
    // The float and position read next come from the cascade, so the rules of the element must be
    // applied before them. Text and non-CSS objects have neither and were answered above.
    css->applyCssRules(false, true);
    return css->getFloatProperty() == name::none && !css->isAbsoluteOrFixedPositioned();
}

void FirstLinePseudoElement::beforeFormatting()
{
    // When the next thing is text or a non-CSS object the cast gives null, nothing moves and the
    // line is formatted in place.
    auto* next = zu_cast<XcssElement>(nextAvailableElement());
    FContext* context = getFContext();
    if (next) {
        applyCssRules(false, true);
        next->applyCssRules(false, true);
        const DisplayModel* model = next->getDisplayModel();
        const bool listItem = model && model->getName() == name::list_item;
        if (listItem || next->isBlock()) {
            // This element and, into a list item, every sibling up to it move before the block's first child.
            std::vector<ZuPtr<ZuNode>> moving{ZuPtr<ZuNode>(this)};
            // The siblings are gathered before anything moves, because moving a node changes the
            // sibling links this loop follows.
            if (listItem)
                for (ZuNode* sibling = getNextSibling(); sibling && sibling != next;
                     sibling = sibling->getNextSibling())
                    moving.emplace_back(sibling);
            // Taken once, before the moves: inserting each node before the same child keeps their
            // order. With this element, a and b moving before x, the block then begins with this
            // element, a, b, x.
            ZuNode* first = next->getFirstChild();
            for (ZuPtr<ZuNode>& node : moving)
                if (first)
                    next->insertBefore(node.get(), first);
                else
                    next->appendChild(node.get());
            if (context)
                context->setNextFO(next, false);
            // Leaves by exception so that formatting goes on from the block and the base call
            // below is not reached. If this element comes up again inside the block, the same test
            // runs on the block's own children and can take it one level deeper.
            throw static_cast<FObject*>(next);
        }
    }
    XcssPseudoElement::beforeFormatting();
}

void FirstLinePseudoElement::startFormatting()
{
    XcssPseudoElement::startFormatting();
    firstlineFormatting();
}

} // namespace GyrEngine
