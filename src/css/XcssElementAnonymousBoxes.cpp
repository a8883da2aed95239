// Anonymous table and ruby boxes: CSS lets a document use table and ruby displays on any element and asks the
// formatter to supply the boxes it leaves out. Right after an element's cascade, a table part outside its table
// is wrapped in the missing row, row group or table, content misplaced inside a table part is wrapped in a cell or
// a row, and the children of a ruby are grouped into bases, each followed by its text.
#include "common/ZuNames.h"
#include "css/DisplayModel.h"
#include "css/XcssDocument.h"
#include "css/XcssElement.h"
#include "css/XcssPseudoElement.h"
#include "properties/FPNames.h"

namespace GyrEngine {

namespace name = ZuCommonNS::name;

namespace {

bool isRowGroup(ZuName display)
{
    return display == name::table_row_group || display == name::table_header_group ||
           display == name::table_footer_group;
}

bool isTable(ZuName display)
{
    return display == name::table || display == name::inline_table;
}

// The display of a node for these tests: an element's model name (from a cascade that is not kept when it has
// none yet); the empty name for other nodes.
ZuName displayOf(ZuNode* node)
{
    auto* element = zu_cast<XcssElement>(node);
    return element ? element->getDisplayPropertyValue() : ZuName();
}

bool isWhiteSpaceText(const ZuNode* node)
{
    return node->isText() && XcssElement::isWhiteSpaceString(node->getText());
}

// The ruby base and text boxes are plain elements in the ruby's namespace, named after their display.
ZuPtr<XcssElement> makeRubyBox(XcssElement* ruby, ZuName display)
{
    ZuDocument* document = ruby->getOwnerDocument();
    ZuPtr<XcssElement> box(
        zu_cast<XcssElement>(document->createElementNS(ruby->getNamespaceUri(), ruby->getPrefix(), display).get()));
    if (!box)
        box = ZuCommonNS::makeZu<XcssElement>(document, ruby->getNamespaceUri(), ruby->getPrefix(), display);
    box->setExplicitProperty(fp::display, ZuValue(display));
    box->setComputedProperty(fp::display);
    return box;
}

} // namespace

int XcssElement::getTableLevel(ZuName display)
{
    switch (display) {
    case name::none:
        return 0;
    case name::table_cell:
        return 2;
    case name::table_row:
    case name::table_column:
        return 3;
    case name::table_caption:
    case name::table_column_group:
    case name::table_header_group:
    case name::table_footer_group:
    case name::table_row_group:
        return 4;
    case name::table:
    case name::inline_table:
        return 5;
    default:
        return 1;
    }
}

XcssElement* XcssElement::complementCssRules()
{
    for (ZuNode* child = getFirstChild(); child;) {
        ZuNode* next = child->getNextSibling();
        if (auto* pseudo = zu_cast<XcssPseudoElement>(child); pseudo && !pseudo->isAvailablePseudoElement())
            removeChild(child);
        child = next;
    }

    // The element still gets the children it lacks when it was wrapped itself.
    XcssElement* result = wrapInMissingParent();
    const ZuName display = m_displayModel ? m_displayModel->getName() : ZuName();
    if (isTable(display) || display == name::table_row || isRowGroup(display))
        wrapMisplacedChildren();
    else if (display == name::ruby)
        pairRubyChildren();
    return result;
}

XcssElement* XcssElement::wrapInMissingParent()
{
    auto* parent = zu_cast<XcssElement>(getParentNode());
    const ZuName display = m_displayModel ? m_displayModel->getName() : ZuName();
    const int level = getTableLevel(display);
    if (!parent || level == 0)
        return this;
    const ZuName parentDisplay = parent->getDisplayPropertyValue();
    const int parentLevel = getTableLevel(parentDisplay);

    ZuName wrapper;
    if (display == name::table_row) {
        if (!isRowGroup(parentDisplay))
            wrapper = name::table_row_group;
    } else if (display == name::table_cell) {
        if (parentDisplay != name::table_row)
            wrapper = name::table_row;
    } else if (display == name::table_column) {
        if (!isTable(parentDisplay) && parentDisplay != name::table_column_group)
            wrapper = name::table;
    } else if (display == name::table_caption) {
        return this;
    } else if (isRowGroup(display) || display == name::table_column_group) {
        if (!isTable(parentDisplay))
            wrapper = parentDisplay == name::inline_ ? name::inline_table : name::table;
    } else if (isTable(parentDisplay) || parentDisplay == name::table_row || isRowGroup(parentDisplay)) {
        wrapper = name::table_cell;
    }
    if (wrapper.isEmpty())
        return this;

    auto* document = zu_cast<XcssDocument>(getOwnerDocument());
    if (!document)
        return this;
    ZuPtr<XcssElement> box = document->createPseudoElement(name::anonymous, wrapper);
    if (!box)
        return this;
    // Keep this element alive while it moves from the parent into the box.
    ZuPtr<XcssElement> self(this);
    ZuNode* following = getNextSibling();
    parent->insertBefore(box.get(), this);
    box->applyCssRules(true, true);
    box->appendChild(this);

    // Which following siblings the box takes along.
    const bool takesSiblings = (wrapper == name::table_row && parentDisplay == name::inline_) ||
                               (wrapper == name::table_cell && parentLevel == 3) ||
                               (wrapper == name::table_row_group && parentLevel == 1) ||
                               (wrapper == name::table_row && (parentLevel == 4 || parentLevel == 5));
    std::vector<XcssElement*> moved;
    while (takesSiblings && following && zu_cast<FObject>(following)) {
        ZuNode* next = following->getNextSibling();
        if (auto* sibling = zu_cast<XcssElement>(following); sibling && level > 2) {
            const int siblingLevel = getTableLevel(sibling->getDisplayPropertyValue());
            if (siblingLevel < level || siblingLevel == 5)
                break;
        }
        box->appendChild(following);
        if (auto* sibling = zu_cast<XcssElement>(following))
            moved.push_back(sibling);
        following = next;
    }

    XcssElement* result = box->complementCssRules();
    for (XcssElement* sibling : moved)
        sibling->applyCssRules(false, true);
    return result;
}

void XcssElement::wrapMisplacedChildren()
{
    const ZuName display = m_displayModel->getName();
    const auto belongs = [&](int level) {
        return level == 0 || (isRowGroup(display) && level == 3) || (isTable(display) && (level == 3 || level == 4)) ||
               (display == name::table_row && level == 2);
    };
    const ZuName wrapper = display == name::table_row ? name::table_cell : name::table_row;
    auto* document = zu_cast<XcssDocument>(getOwnerDocument());
    if (!document)
        return;

    std::vector<ZuNode*> run;
    const auto wrapRun = [&] {
        if (run.empty())
            return;
        ZuPtr<XcssElement> box = document->createPseudoElement(name::anonymous, wrapper);
        if (box) {
            insertBefore(box.get(), run.front());
            for (ZuNode* node : run)
                box->appendChild(node);
        }
        run.clear();
    };
    for (ZuNode* child = getFirstChild(); child;) {
        ZuNode* next = child->getNextSibling();
        if (auto* element = zu_cast<XcssElement>(child)) {
            if (belongs(getTableLevel(element->getDisplayPropertyValue())))
                wrapRun();
            else
                run.push_back(child);
        } else if (child->isText()) {
            // White space between table parts stays where it is; inside misplaced content it goes along.
            if (!isWhiteSpaceText(child) || !run.empty())
                run.push_back(child);
        } else {
            wrapRun();
        }
        child = next;
    }
    wrapRun();
}

void XcssElement::pairRubyChildren()
{
    if (auto* first = zu_cast<XcssElement>(getFirstChild());
        first && first->getDisplayModel() && first->getDisplayModel()->getName() == name::ruby_container)
        return;
    for (ZuNode* child = getFirstChild(); child;) {
        ZuNode* next = child->getNextSibling();
        if (child->isText() && !child->getText().isEmpty() && isWhiteSpaceText(child))
            removeChild(child);
        child = next;
    }

    const auto removeHidden = [this](ZuNode* child) {
        while (child && displayOf(child) == name::none) {
            ZuNode* next = child->getNextSibling();
            removeChild(child);
            child = next;
        }
        return child;
    };
    ZuNode* child = removeHidden(getFirstChild());
    while (child) {
        // The base: this child, or a new one holding the children up to the next base or text.
        ZuNode* base = child;
        ZuPtr<XcssElement> box; // a new base, held until the ruby's text is paired with it
        if (displayOf(child) != name::ruby_base) {
            box = makeRubyBox(this, name::ruby_base);
            insertBefore(box.get(), child);
            while (child) {
                const ZuName childDisplay = displayOf(child);
                if (childDisplay == name::ruby_base || childDisplay == name::ruby_text)
                    break;
                ZuNode* next = child->getNextSibling();
                box->appendChild(child);
                child = next;
            }
            base = box.get();
        }

        // Its text: the next ruby-text after any further bases, or a new empty one, moved right after the base.
        ZuNode* after = removeHidden(base->getNextSibling());
        if (!after) {
            appendChild(makeRubyBox(this, name::ruby_text).get());
            return;
        }
        while (after && displayOf(after) == name::ruby_base)
            after = removeHidden(after->getNextSibling());
        ZuPtr<ZuNode> text(after);
        if (!after || displayOf(after) != name::ruby_text) {
            ZuPtr<XcssElement> textBox = makeRubyBox(this, name::ruby_text);
            insertBefore(textBox.get(), after);
            text = ZuPtr<ZuNode>(std::move(textBox));
        }
        if (text.get() != base->getNextSibling())
            insertBefore(text.get(), base->getNextSibling());
        child = removeHidden(text->getNextSibling());
    }
}

} // namespace GyrEngine
