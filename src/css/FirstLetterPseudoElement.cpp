// ::first-letter: where the letter box goes (down into the first block that holds text), and splitting the letter
// off that text. Also the step of a CSS element's refinement that places and splits its ::first-letter child.
#include "css/FirstLetterPseudoElement.h"

#include "common/ZuNames.h"
#include "css/DisplayModel.h"
#include "css/FirstLinePseudoElement.h"
#include "css/XcssText.h"
#include "fotree/TextFO.h"
#include "properties/FPNames.h"
#include "settings/QmSettings.h"

#include <unicode/uchar.h>

namespace GyrEngine {

namespace name = ZuCommonNS::name;
using ZuCommonNS::ZuName;
using ZuCommonNS::ZuNode;
using ZuCommonNS::ZuValue;

namespace {

ZuName displayOf(const XcssElement* element)
{
    const DisplayModel* model = element ? element->getDisplayModel() : nullptr;
    return model ? model->getName() : ZuName();
}

bool showsGraphic(const XcssElement* element)
{
    const DisplayModel* model = element ? element->getDisplayModel() : nullptr;
    return model && model->isGraphicContent();
}

bool startsLowerCase(const UnicodeString& text)
{
    return !text.isEmpty() && u_islower(text.char32At(0));
}

} // namespace

bool hasXcssText(FObject* node)
{
    auto* text = zu_cast<XcssText>(node);
    if (!text)
        return false;
    const UnicodeString content = text->getText();
    return !content.isEmpty() && !XcssElement::isWhiteSpaceString(content);
}

FirstLetterPseudoElement::FirstLetterPseudoElement(ZuDocument* document, ZuName localName)
    : XcssPseudoElement(document, localName)
{
}

ZuName FirstLetterPseudoElement::getFOName() const
{
    return displayOf(this) == name::inline_ ? ZuName(name::inline_) : XcssPseudoElement::getFOName();
}

ZuPtr<ZuNode> FirstLetterPseudoElement::cloneNode(bool deep) const
{
    ZuPtr<ZuNode> node = XcssPseudoElement::cloneNode(deep);
    if (auto* copy = zu_cast<FirstLetterPseudoElement>(node.get())) {
        copy->settled = settled;
        copy->placed = placed;
        copy->lineHeightAdjusted = lineHeightAdjusted;
    }
    return node;
}

void FirstLetterPseudoElement::applyDisplayModel(bool check)
{
    const ZuName wanted = getInitialLetters() ? ZuName(name::inline_block) : ZuName(name::inline_);
    if (getComputedProperty(fp::display, nullptr).getNameValue() != wanted) {
        setComputedProperty(fp::display, ZuValue(wanted));
        setPositionPropertyRelationships();
    }
    XcssPseudoElement::applyDisplayModel(check);
}

// --- Where the letter goes.

FObject* FirstLetterPseudoElement::searchFirstText(XcssElement* element)
{
    for (FObject* child = element ? element->getFirstChildFO() : nullptr; child; child = child->getNextSiblingFO())
        if (hasXcssText(child))
            return child;
    return nullptr;
}

bool FirstLetterPseudoElement::isFirstLetterCapableBlock(XcssElement* element)
{
    switch (displayOf(element)) {
    case name::block:
    case name::list_item:
    case name::table_cell:
    case name::table_caption:
    case name::inline_block:
        return true;
    default:
        return false;
    }
}

bool FirstLetterPseudoElement::isFirstLetterBarrierBlock(XcssElement* element, FirstLetterPseudoElement* firstLetter)
{
    const ZuName display = displayOf(element);
    if (display.isEmpty())
        return false;
    if (element == firstLetter)
        return display != name::inline_ && display != name::inline_block && display != name::block;
    if (display == name::inline_ && !element->isPseudoElement()) {
        element->refine();
        if (showsGraphic(element))
            return true;
    }
    switch (display) {
    case name::block:
    case name::inline_:
    case name::run_in:
    case name::bidi_override:
        return false;
    case name::inline_block:
        return element->getInitialLetters() == nullptr;
    default:
        return true;
    }
}

XcssElement* FirstLetterPseudoElement::redeployFirstLetterPseudoElementSub(XcssElement* element,
                                                                           FirstLetterPseudoElement* firstLetter,
                                                                           bool top)
{
    if (!element->getDisplayModel())
        element->applyCssRules(false, true);
    if (top ? !isFirstLetterCapableBlock(element) : isFirstLetterBarrierBlock(element, firstLetter))
        return top ? nullptr : element;

    for (FObject* child = element->getFirstChildFO(); child; child = child->getNextSiblingFO()) {
        if (hasXcssText(child)) {
            firstLetter->placeIn(element);
            return element;
        }
        auto* css = zu_cast<XcssElement>(child);
        if (!css || css == firstLetter)
            continue;
        XcssElement* found = redeployFirstLetterPseudoElementSub(css, firstLetter, false);
        if (!found)
            continue;
        if (firstLetter->placed)
            return found;
        // The search stopped at a barrier: a ruby takes the letter before it, an image is the letter itself.
        if (displayOf(found) == name::ruby) {
            if (ZuNode* parent = found->getParentNode())
                parent->insertBefore(firstLetter, found);
            firstLetter->placed = true;
        } else if (showsGraphic(found)) {
            firstLetter->placed = true; // the image becomes the letter where the element stands
        }
        return found;
    }
    if (!element->getExplicitContentProperty().isNull()) {
        firstLetter->placeIn(element);
        return element;
    }
    return nullptr;
}

void FirstLetterPseudoElement::placeIn(XcssElement* element)
{
    ZuNode* before = element->getFirstChild();
    while (before &&
           (before == this || zu_cast<FirstLinePseudoElement>(before) || zu_cast<FirstLetterPseudoElement>(before)))
        before = before->getNextSibling();
    ZuPtr<ZuNode> keep(this);
    if (before)
        element->insertBefore(this, before);
    else
        element->appendChild(this);
    placed = true;
}

void FirstLetterPseudoElement::redeployFirstLetterPseudoElement(XcssElement* owner)
{
    if (!owner || !redeployFirstLetterPseudoElementSub(owner, this, true) || !placed)
        settled = true;
}

// --- Splitting the letter off.

void FirstLetterPseudoElement::refine_firstLetter(bool placeholder, bool redo)
{
    // A piece that bidi restructuring cut off the letter holds the part of the letter that went on at another
    // level: it splits none of its own. Nor does the piece before such a cut, outside a correction that makes the
    // letter again: the letter, or its rest, went on after the cut.
    if (!placed || hasFlag(FOFlag::BidiContinuation) || (!redo && hasFlag(FOFlag::BidiCutAtEnd)))
        return;
    if (settled && !redo && (placeholder || !hasContentProperty()))
        return;
    // The letter stands split off a text still in place that it left empty, bidi restructuring having moved its rest
    // into pieces after it: the next text is not the letter's.
    if (!redo && splitFrom && splitFrom->getParentNode() && splitFrom->getText().isEmpty())
        return;
    auto* parent = zu_cast<XcssElement>(getParentNode());
    if (!parent)
        return;
    // The parent is refined before the letter is formatted: whether the letter has initial letters, and so is an
    // inline block, needs its own cascade now.
    if (!getDisplayModel())
        applyCssRules(true, true);
    const bool initialLetters =
        displayOf(this) == name::inline_block && !zu_cast<FirstLetterPseudoElement>(parent) && getInitialLetters();

    ZuPtr<ZuNode> letter;
    bool lowerCaseFollows = false;
    ZuDocument* document = getOwnerDocument();
    splitFrom = nullptr;
    if (placeholder) {
        letter = document->createTextNodeElement(u"#", this);
    } else {
        FObject* next = getNextSiblingFO();
        auto* nextCss = zu_cast<XcssElement>(next);
        if (nextCss && displayOf(nextCss) == name::ruby) {
            if (!initialLetters)
                return;
            // The ruby's base and text become the letter.
            ZuPtr<ZuNode> ruby = nextCss->cloneNode(false);
            for (ZuNode* part = nextCss->getFirstChild(); part; part = part->getNextSibling()) {
                const ZuName display = displayOf(zu_cast<XcssElement>(part));
                if (display == name::ruby_base || display == name::ruby_text)
                    ruby->appendChild(part->cloneNode(true).get());
            }
            letter = ruby;
        } else if (nextCss && showsGraphic(nextCss)) {
            if (!initialLetters)
                return;
            letter = ZuPtr<ZuNode>(nextCss);
            FObject* after = nextCss->getNextSiblingFO();
            lowerCaseFollows = after && startsLowerCase(after->getText());
        } else {
            auto* text = zu_cast<TextFO>(searchFirstText(parent));
            if (!text)
                return;
            const UnicodeString whole = text->getText();
            const std::pair<UnicodeString, int> first =
                parent->getFirstLetter(whole, ZuCommonNS::QmLang(parent->getSpecifiedLanguage(nullptr)));
            if (first.first.isEmpty())
                return;
            const UnicodeString rest(whole, first.first.length());
            lowerCaseFollows = startsLowerCase(rest);
            text->setText(rest);
            const QmSettings* settings = getSettings();
            if (settings && settings->isAdjustFirstLetter() && !hasExplicitProperty(fp::line_height)) {
                setExplicitProperty(fp::line_height, ZuValue(1.0));
                lineHeightAdjusted = true;
            }
            letter = document->createTextNodeElement(first.first, this);
            splitFrom = text;
            // Blank texts before the one the letter is split off stay before the letter, where they start the line
            // and collapse: after it, they stood between the letter and the rest of its word ("O mega").
            if (text->getParentNode() == parent && getNextSibling() != text) {
                ZuPtr<ZuNode> keep(this);
                parent->insertBefore(this, text);
            }
        }
    }

    while (ZuNode* child = getFirstChild())
        removeChild(child);
    if (!initialLetters) {
        appendChild(letter.get());
        settled = true;
        return;
    }
    buildSunkLetterBoxes(letter, parent, lowerCaseFollows);
}

// --- The step of a CSS element's refinement that serves its ::first-letter child.

void XcssElement::refine_firstLetterPseudoElement()
{
    FirstLetterPseudoElement* firstLetter = nullptr;
    for (ZuNode* child = getFirstChild(); child && !firstLetter; child = child->getNextSibling())
        if (auto* candidate = zu_cast<FirstLetterPseudoElement>(child);
            candidate && (!candidate->owner || candidate->owner == this))
            firstLetter = candidate;
    if (!firstLetter)
        return;
    if (!firstLetter->placed) {
        firstLetter->redeployFirstLetterPseudoElement(this);
        firstLetter->owner = zu_cast<XcssElement>(firstLetter->getParentNode());
        if (!firstLetter->placed)
            return;
    }
    // The letter waits for its text only when that text waits too: the texts made before the first item still
    // pending are final, and a letter split off one of them later would show beside its whole text, which a
    // refinement writes back.
    const FObject* text = FirstLetterPseudoElement::searchFirstText(zu_cast<XcssElement>(firstLetter->getParentNode()));
    const bool textPending = !text || text->hasPendingElement();
    // An override that bidi restructuring inserted holds the letter for the element it stands in, whose content
    // waits.
    const XcssElement* content = this;
    while (content->isAutoIns() || zu_cast<FirstLinePseudoElement>(content))
        if (auto* around = zu_cast<XcssElement>(content->getParentNode()))
            content = around;
        else
            break;
    // A letter split off a text that evaluating the content again has made anew (an item that gives no text keeps
    // the texts from being written in place) is split again off the new text, which shows the whole value: kept,
    // the letter stood beside it, its character twice ("22 of").
    const bool madeAnew = firstLetter->settled && firstLetter->splitFrom && !firstLetter->splitFrom->getParentNode();
    firstLetter->refine_firstLetter(!madeAnew && !content->rare().pendingContentValues.empty() && textPending,
                                    madeAnew);
}

} // namespace GyrEngine
