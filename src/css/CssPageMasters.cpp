// The page masters of a CSS document: one master per @page selector, and for each page a copy of the best
// matching master with the rules of every matching master merged in.
#include "areas/FlowReferenceArea.h"
#include "areas/kinds/FootnoteArea.h"
#include "common/ZuNames.h"
#include "css/CSSExtRule.h"
#include "css/CSSImportRule.h"
#include "css/CSSMediaRule.h"
#include "css/CSSPageRule.h"
#include "css/CSSStyleDeclaration.h"
#include "css/CSSStyleSheet.h"
#include "css/PageMarginBoxes.h"
#include "css/StyleSheetList.h"
#include "css/XcssDocument.h"
#include "css/XcssFormatter.h"
#include "css/XcssPseudoElement.h"
#include "engine/FContext.h"
#include "properties/FPNames.h"

#include <set>

namespace GyrEngine {

using ZuCommonNS::ZuName;
using ZuCommonNS::ZuNode;
using ZuCommonNS::ZuValue;
namespace name = ZuCommonNS::name;

namespace {

// A keyword that was not set reads as an empty name, so both count as "no restriction" when a
// master is matched against a page.
bool isAny(ZuName value)
{
    return value.isEmpty() || value == name::any;
}

// Pages progressing right to left (rl-tb, tb-rl, bt-rl, rl-bt) read a left page as odd.
bool leftIsOdd(ZuWritingMode mode)
{
    // The mask keeps the low three bits, so modes that differ in higher bits give the same answer:
    // 9 is read as 1.
    const int code = static_cast<int>(mode) & 7;
    return code == 1 || code == 2 || code == 3 || code == 5;
}

// Turns left or right into odd or even for a writing mode. With a mode where left is not odd,
// right gives false == false, so odd, and left gives true == false, so even. Other values come
// back as they are, and so do left and right when there is no writing mode.
ZuName oddOrEvenFor(ZuName value, const ZuWritingMode* wm)
{
    if (!wm || (value != name::left && value != name::right))
        return value;
    const bool odd = (value == name::left) == leftIsOdd(*wm);
    return odd ? ZuName(name::odd) : ZuName(name::even);
}

enum class PseudoGroup
{
    None,
    Blank,
    OddOrEven,
    Position
};

// Two pseudo-classes of one group exclude each other and share one slot of a master. A name
// outside the three groups gives None, which applyPseudoClasses skips, so an unknown pseudo-class
// does not restrict the master.
PseudoGroup groupOf(ZuName pseudo)
{
    switch (pseudo) {
    case name::blank:
    case name::not_blank:
        return PseudoGroup::Blank;
    case name::even:
    case name::left:
    case name::odd:
    case name::right:
        return PseudoGroup::OddOrEven;
    case name::first:
    case name::last:
    case name::only:
        return PseudoGroup::Position;
    default:
        return PseudoGroup::None;
    }
}

// Each pseudo-class replaces the value of its group; a later one of the same group wins.
void applyPseudoClasses(const std::vector<ZuName>& pseudoClasses, std::size_t from, ZuName& position, ZuName& oddOrEven,
                        ZuName& blank)
{
    // A group that no pseudo-class mentions keeps the value the caller passed in. With first,
    // left, right and all three values at any, the result is position first, side right and blank
    // still any. `from` is 1 when the list begins with the page name and 0 when it holds
    // pseudo-classes alone.
    for (std::size_t i = from; i < pseudoClasses.size(); ++i) {
        const ZuName pseudo = pseudoClasses[i];
        switch (groupOf(pseudo)) {
        case PseudoGroup::Blank:
            blank = pseudo;
            break;
        case PseudoGroup::OddOrEven:
            oddOrEven = pseudo;
            break;
        case PseudoGroup::Position:
            position = pseudo;
            break;
        case PseudoGroup::None:
            break;
        }
    }
}

// The sixteen page-margin boxes, by the at-keyword of their rule inside @page.
bool isMarginBoxName(ZuName rule)
{
    return marginBoxKind(rule) != nullptr;
}

void setKeyword(XcssPageMaster& master, FPName property, ZuName value)
{
    master.setExplicitProperty(property, ZuValue(value));
}

ZuName keyword(const XcssPageMaster& master, FPName property)
{
    // The empty result for an unset property matters to the callers: isAny takes it for any, while
    // the exact lookup in getPageMaster tells the two apart.
    if (!master.hasExplicitProperty(property))
        return {};
    return master.getExplicitProperty(property).getNameValue();
}

// Looks at direct children and returns the first with both the local name and the class, or null.
template <class T> T* childOfClass(const XcssPageMaster& master, ZuName localName)
{
    for (ZuNode* child = master.getFirstChild(); child; child = child->getNextSibling())
        if (auto* element = zu_cast<XcssElement>(child); element && element->getLocalName() == localName)
            if (auto* typed = zu_cast<T>(element))
                return typed;
    return nullptr;
}

// Makes the child at the first request and hands out the same one later, so several @page rules
// that style the same area add to a single master.
template <class T> T* makeChild(XcssPageMaster& master, ZuName localName)
{
    if (T* existing = childOfClass<T>(master, localName))
        return existing;
    auto* document = zu_cast<XcssDocument>(master.getOwnerDocument());
    if (!document)
        return nullptr;
    ZuPtr<XcssElement> made = document->createPseudoElement(localName);
    auto* typed = zu_cast<T>(made.get());
    // `made` lets go of the element when the function returns; after appendChild the tree keeps it
    // alive. An element of another class is not appended, and the result is null.
    if (typed)
        master.appendChild(typed);
    return typed;
}

} // namespace

// --- The master.

void XcssPageMaster::setMasterName(ZuName pageName)
{
    setKeyword(*this, fp::master_name, pageName);
}

void XcssPageMaster::setPagePosition(ZuName position)
{
    setKeyword(*this, fp::page_position, position);
}

void XcssPageMaster::setOddOrEven(ZuName oddOrEven)
{
    setKeyword(*this, fp::odd_or_even, oddOrEven);
}

void XcssPageMaster::setBlankOrNotBlank(ZuName blank)
{
    setKeyword(*this, fp::blank_or_not_blank, blank);
}

ZuName XcssPageMaster::getMasterName() const
{
    // Asked at the refinement of every element, of the master of its page: the attribute is found once.
    static const FPName::StoredAttribute s_masterName = FPName(fp::master_name).storedAttribute(true);
    return hasExplicitAttribute(s_masterName) ? getExplicitAttribute(s_masterName).getNameValue() : ZuName();
}

ZuName XcssPageMaster::getPagePosition() const
{
    return keyword(*this, fp::page_position);
}

ZuName XcssPageMaster::getOddOrEven() const
{
    return keyword(*this, fp::odd_or_even);
}

ZuName XcssPageMaster::getBlankOrNotBlank() const
{
    return keyword(*this, fp::blank_or_not_blank);
}

XcssPageMarginMaster* XcssPageMaster::getPageMarginMaster(ZuName pageName) const
{
    for (ZuNode* child = getFirstChild(); child; child = child->getNextSibling())
        if (auto* margin = zu_cast<XcssPageMarginMaster>(child); margin && margin->getRegionName() == pageName)
            return margin;
    return nullptr;
}

// Finds or makes the master of one margin box. The region name is the key getPageMarginMaster
// searches by, so it has to be set on a new master, or the next request for the same box would
// make a second one.
XcssPageMarginMaster* XcssPageMaster::makePageMarginMaster(ZuName pageName)
{
    if (XcssPageMarginMaster* existing = getPageMarginMaster(pageName))
        return existing;
    auto* document = zu_cast<XcssDocument>(getOwnerDocument());
    if (!document)
        return nullptr;
    ZuPtr<XcssElement> made = document->createPseudoElement(name::page_margin_master);
    auto* margin = zu_cast<XcssPageMarginMaster>(made.get());
    if (!margin)
        return nullptr;
    margin->setRegionName(pageName);
    appendChild(margin);
    return margin;
}

XcssPageFootnoteMaster* XcssPageMaster::getPageFootnoteMaster() const
{
    return childOfClass<XcssPageFootnoteMaster>(*this, name::page_footnote_master);
}

XcssPageFootnoteMaster* XcssPageMaster::makePageFootnoteMaster()
{
    return makeChild<XcssPageFootnoteMaster>(*this, name::page_footnote_master);
}

XcssPageSidenoteMaster* XcssPageMaster::getPageSidenoteMaster() const
{
    return childOfClass<XcssPageSidenoteMaster>(*this, name::page_sidenote_master);
}

XcssPageSidenoteMaster* XcssPageMaster::makePageSidenoteMaster()
{
    return makeChild<XcssPageSidenoteMaster>(*this, name::page_sidenote_master);
}

// Orders masters from weakest to strongest match. The first score that differs decides, so
// {0,1,2,1} stands before {1,0,0,0}. With equal scores the ordinal, which is the order among the
// siblings, decides. getPageMaster gives each inserted master a different ordinal, so the set does
// not drop one as a duplicate.
bool XcssPageMaster::Less::operator()(const XcssPageMaster* a, const XcssPageMaster* b) const
{
    for (int i = 0; i < 4; ++i)
        if (a->scores[i] != b->scores[i])
            return a->scores[i] < b->scores[i];
    return a->ordinal < b->ordinal;
}

ZuName XcssPageMarginMaster::getRegionName() const
{
    return hasExplicitProperty(fp::region_name) ? getExplicitProperty(fp::region_name).getNameValue() : ZuName();
}

void XcssPageMarginMaster::setRegionName(ZuName pageName)
{
    setExplicitProperty(fp::region_name, ZuValue(pageName));
}

// --- Notes of positioned boxes, when content moves to the next page.

namespace {

// The top of the chain of areas that the note area's own object generated.
Area* topOfChain(Area* area)
{
    // One object can generate several nested areas. The climb stops at the first parent that
    // belongs to another object, so the result is the outermost area of the note's own object, or
    // the area itself.
    const FObject* owner = area->getFObject();
    while (Area* parent = area->getParentArea()) {
        if (parent->getFObject() != owner)
            break;
        area = parent;
    }
    return area;
}

} // namespace

// Takes out the notes whose anchors lie in the content that moves to the next page. True means
// that the note area is part of a positioned box, even if no note had to go; false means there was
// no note area or it is of another kind, and nothing was changed.
bool XcssPageMaster::deleteAbsolutePositionNote(FlowReferenceArea* moved, Area* note)
{
    if (!note || !moved)
        return false;
    Area* top = topOfChain(note);
    if (top->getAreaName() != name::AbsoluteViewport && top->getAreaName() != name::FixedViewport)
        return false;
    for (Area* child = note->getFirstChildArea(); child; child = child->getNextSiblingArea()) {
        auto* footnote = zu_cast<FootnoteArea>(child);
        if (!footnote)
            continue;
        Area* anchor = footnote->getAnchorArea();
        // A note whose anchor lies outside the moved area stays, and the search goes on. A note
        // without an anchor is treated as if it moved.
        if (anchor && anchor != moved && !anchor->isDescendantOf(moved))
            continue;
        // This note and every one after it go with the moved content.
        while (Area* last = note->getLastChildArea()) {
            // Removal runs from the end back to the first moved note. With notes A, B, C and the
            // anchor of B in the moved area, C and then B are removed and A stays.
            note->removeChild(last);
            if (last == child)
                break;
        }
        // The remaining notes need their area finished again, as its content has changed, and the
        // moved area is booked for a reflow.
        note->refinish();
        if (FContext* context = moved->getFContext())
            context->reserveReflow(moved, false);
        // The walk must end here: `child` has been taken out of the area, so it no longer leads to
        // a next sibling.
        break;
    }
    // An empty note area would leave its box on the page, so the whole chain goes, from the top
    // area down.
    if (!note->getFirstChildArea())
        if (Area* parent = top->getParentArea())
            parent->removeChild(top);
    return true;
}

bool XcssPageMaster::deleteAbsolutePositionFootnote(FlowReferenceArea* moved)
{
    FContext* context = moved ? moved->getFContext() : nullptr;
    if (!context || !deleteAbsolutePositionNote(moved, context->getCurrentFootnoteArea()))
        return false;
    // The context must forget the area, which may just have been taken off the page. makeNoteArea
    // then starts from no current area instead of writing into the old one.
    context->m_currentFootnoteArea = nullptr;
    return true;
}

bool XcssPageMaster::deleteAbsolutePositionSidenote(FlowReferenceArea* moved)
{
    FContext* context = moved ? moved->getFContext() : nullptr;
    if (!context || !deleteAbsolutePositionNote(moved, context->getCurrentSidenoteArea()))
        return false;
    context->m_currentSidenoteArea = nullptr;
    return true;
}

// --- The note areas of a page: made by a nested run over the master's footnote (side-note) area master.

namespace {

// The note area made earlier serves this page while its chain of areas is a positioned box or a page float whose
// holder is still open (the page it stands on is being made).
bool servesThisPage(Area* note)
{
    if (!note)
        return false;
    Area* top = topOfChain(note);
    const ZuName kind = top->getAreaName();
    const Area* holder = top->getParentArea();
    // An area with no parent is not on a page yet, or no longer, and a finished holder can take no
    // more notes. In both cases makeNoteArea makes a new area.
    return holder && !holder->isFinished() &&
           (kind == name::FixedViewport || kind == name::AbsoluteFloat || kind == name::AbsoluteViewport);
}

} // namespace

// Gives the area that the notes of the current page go into. An earlier area that still serves the
// page is used again; otherwise the formatter is run over the footnote or side-note master in the
// middle of the current run, and the current object is put back afterwards.
Area* XcssPageMaster::makeNoteArea(bool footnote)
{
    FContext* context = getFContext();
    if (!context)
        return nullptr;
    // A reference to the context's own field, not a copy: the nested run stores the new area
    // there, and the return at the end reads it from there.
    ZuPtr<Area>& current = footnote ? context->m_currentFootnoteArea : context->m_currentSidenoteArea;
    Area* area = footnote ? context->getCurrentFootnoteArea() : context->getCurrentSidenoteArea();
    XcssElement* master = footnote ? static_cast<XcssElement*>(getPageFootnoteMaster())
                                   : static_cast<XcssElement*>(getPageSidenoteMaster());
    // Without a master for this kind of note there is nothing to format, so the area the context
    // already has, possibly null, is the answer.
    if (!master)
        return area;

    // Both branches below make the master the current object. The interrupted formatting can go on
    // only if its own object is restored at the end.
    FObject* previous = context->m_currentFO;
    if (servesThisPage(area)) {
        // The area exists, so the master is just entered and left again, without a formatting run
        // that would make a second area.
        context->setCurrentFO(master, false);
        master->beforeFormatting();
        master->afterFormatting();
    } else {
        // The master's float area, made while the mode is raised, becomes the context's note area.
        current = nullptr;
        // Bound by reference so that the flag in the context itself is raised while the nested run
        // is under way. From here on `area` must not be used, since clearing `current` may have
        // released it.
        bool& making = footnote ? context->m_footnoteMode : context->m_sidenoteMode;
        making = true;
        context->setNextFO(master, false);
        auto* holder = zu_cast<FObject>(master->getParentNode());
        // The run ends when the formatter leaves the master, not when it enters it, so the
        // master's content is formatted too. It also ends when no next object is left.
        while (FObject* met = context->nextFormatting(holder))
            if (met == master && context->m_leaving)
                break;
        // Lowered as soon as the nested run is over, so that the areas of the interrupted content
        // are not made in note mode.
        making = false;
    }
    if (previous)
        context->setCurrentFO(previous, false);
    return current.get();
}

Area* XcssPageMaster::makeFootnoteArea()
{
    return makeNoteArea(true);
}

Area* XcssPageMaster::makeSidenoteArea()
{
    return makeNoteArea(false);
}

// --- Building the masters.

void XcssPageMasterSet::collectPageRules(ZuName pageName, CSSRuleList* out) const
{
    const auto* document = zu_cast<XcssDocument>(getOwnerDocument());
    const StyleSheetList* sheets = document ? document->getStyleSheets() : nullptr;
    if (!sheets || !out)
        return;
    // Walks the sheets once per origin, so the rules come out as default, author, user, and within
    // one origin in the order of the sheets. The rules are later added to the masters in this same
    // order.
    for (const StyleSheet::CascadingOrigin origin :
         {StyleSheet::ORIGIN_DEFAULT, StyleSheet::ORIGIN_AUTHOR, StyleSheet::ORIGIN_USER})
        for (const ZuPtr<StyleSheet>& entry : sheets->items)
            if (auto* sheet = zu_cast<CSSStyleSheet>(entry.get()); sheet && sheet->cascadingOrigin == origin)
                collectPageRulesSub(pageName, sheet->cssRules.get(), out);
}

// Appends the matching page rules in document order, going down into media blocks and imported
// sheets at the point where they stand. A block or import whose media does not fit the formatter
// is passed over with all it contains.
void XcssPageMasterSet::collectPageRulesSub(ZuName pageName, const CSSRuleList* rules, CSSRuleList* out) const
{
    if (!rules)
        return;
    const Formatter* formatter = getFormatter();
    for (const ZuPtr<CSSRule>& rule : rules->rules) {
        switch (rule->getType()) {
        case CSSRule::MEDIA_RULE: {
            auto* media = static_cast<CSSMediaRule*>(rule.get());
            if (XcssFormatter::isMediaEnableForFormatter(formatter, media->media.get()))
                collectPageRulesSub(pageName, media->cssRules.get(), out);
            break;
        }
        case CSSRule::IMPORT_RULE: {
            auto* import = static_cast<CSSImportRule*>(rule.get());
            if (import->styleSheet && XcssFormatter::isMediaEnableForFormatter(formatter, import->media.get()))
                collectPageRulesSub(pageName, import->styleSheet->cssRules.get(), out);
            break;
        }
        case CSSRule::PAGE_RULE: {
            const auto* page = zu_cast<CSSPageRule>(rule.get());
            // The name works as a switch with two settings: any takes each page rule, and an empty
            // name takes the rules without a selector. A rule such as :first has selector text and
            // so does not count as unnamed.
            if (pageName == name::any || (pageName.isEmpty() && page && page->selectorText.isEmpty()))
                out->insertItem(rule.get(), out->getLength());
            break;
        }
        default:
            break;
        }
    }
}

// Builds the rule masters in two rounds. The first sees to it that a master without name or
// pseudo-classes exists, even if the document has no plain @page rule, and applies its properties.
// The second adds the rules of all selectors and then applies the properties of the other masters.
void XcssPageMasterSet::applyCssPageRules()
{
    ZuPtr<CSSRuleList> unnamed(new CSSRuleList);
    collectPageRules(ZuName(), unnamed.get());
    if (unnamed->getLength() == 0)
        makePageMaster(ZuName(), name::any, name::any, name::any);
    else
        for (const ZuPtr<CSSRule>& rule : unnamed->rules)
            addCssPageRulesRule(rule.get());

    // getPageMaster takes its arguments by reference and may rewrite them, so it needs variables
    // here. At this point the masters made from unnamed rules are the ones to choose from, which
    // makes the result the default master.
    ZuName none, any1(name::any), any2(name::any), any3(name::any);
    XcssPageMaster* defaultMaster = getPageMaster(none, any1, any2, any3, false, false, nullptr);
    applyPageMasterProperty(defaultMaster);

    ZuPtr<CSSRuleList> all(new CSSRuleList);
    collectPageRules(name::any, all.get());
    for (const ZuPtr<CSSRule>& rule : all->rules)
        addCssPageRulesRule(rule.get());

    // The default master had its properties applied above and is left out here.
    for (ZuNode* child = getFirstChild(); child; child = child->getNextSibling())
        if (auto* master = zu_cast<XcssPageMaster>(child); master && master != defaultMaster)
            applyPageMasterProperty(master);
}

void XcssPageMasterSet::addCssPageRulesRule(CSSRule* rule)
{
    auto* page = rule && rule->getType() == CSSRule::PAGE_RULE ? zu_cast<CSSPageRule>(rule) : nullptr;
    if (!page)
        return;
    if (page->selectorText.isEmpty()) {
        addCssPageRulesRuleOnePageMaster(makePageMaster(ZuName(), name::any, name::any, name::any), page);
        return;
    }
    std::vector<std::vector<ZuName>> selectors;
    XcssElement::parsePageNameSelector(page->selectorText, selectors);
    // A rule belongs to each selector in its list. Parsed as {intro, first, left} and {cover}, it
    // goes to the master intro, first, left, any and to the master cover, any, any, any.
    for (const std::vector<ZuName>& selector : selectors) {
        if (selector.empty())
            continue;
        ZuName position(name::any), oddOrEven(name::any), blank(name::any);
        applyPseudoClasses(selector, 1, position, oddOrEven, blank);
        addCssPageRulesRuleOnePageMaster(makePageMaster(selector.front(), position, oddOrEven, blank), page);
    }
}

// Adds one rule to one master. It serves both the rule masters and the copies made for pages: the
// rule is kept in `rules` so that getPageMaster can add it again to a copy.
void XcssPageMasterSet::addCssPageRulesRuleOnePageMaster(XcssPageMaster* master, CSSPageRule* rule)
{
    if (!master || !rule)
        return;
    master->rules.emplace_back(rule);
    // A rule inside a media block may have no sheet of its own, so the walk goes up to the nearest
    // outer rule that has one. The master holds a reference to that sheet, once per sheet, however
    // many rules come from it.
    for (const CSSRule* outer = rule; outer; outer = outer->parentRule)
        if (outer->parentStyleSheet) {
            bool kept = false;
            for (const ZuPtr<CSSStyleSheet>& sheet : master->sheets)
                kept = kept || sheet.get() == outer->parentStyleSheet;
            if (!kept)
                master->sheets.emplace_back(outer->parentStyleSheet);
            break;
        }
    // `rule` was tested on entry; the analyzer loses it in the walk up its outer rules.
    addCssPageRulesProperty(master, rule->style.get()); // NOLINT(clang-analyzer-core.CallAndMessage)
    if (!rule->marginRules)
        return;
    for (const ZuPtr<CSSRule>& nested : rule->marginRules->rules) {
        const auto* ext = zu_cast<CSSExtRule>(nested.get());
        if (!ext)
            continue;
        // Stays null for an at-rule that is neither a note area nor a margin box;
        // addCssPageRulesProperty then does nothing, so such a rule is ignored.
        XcssPseudoElement* target = nullptr;
        if (ext->name == name::footnote)
            target = master->makePageFootnoteMaster();
        else if (ext->name == name::sidenote)
            target = master->makePageSidenoteMaster();
        else if (isMarginBoxName(ext->name))
            target = master->makePageMarginMaster(ext->name);
        addCssPageRulesProperty(target, ext->style.get());
    }
}

void XcssPageMasterSet::addCssPageRulesProperty(XcssPseudoElement* master, CSSStyleDeclaration* block)
{
    if (master)
        master->addCssRulesProperty(block);
}

// Applies the collected declarations to the master and then to its note and margin masters, which
// are direct children. It has to run after the rules have been added, since it works on what they
// left there.
void XcssPageMasterSet::applyPageMasterProperty(XcssPseudoElement* master)
{
    if (!master)
        return;
    master->applyProperty();
    for (ZuNode* child = master->getFirstChild(); child; child = child->getNextSibling())
        if (auto* pseudo = zu_cast<XcssPseudoElement>(child))
            pseudo->applyProperty();
}

// Finds or makes the rule master for exactly these four values, so two rules with the same
// selector share one master. The lookup may rewrite the local arguments, taking pseudo-classes out
// of the name, and the new master stores the rewritten values.
XcssPageMaster* XcssPageMasterSet::makePageMaster(ZuName pageName, ZuName position, ZuName oddOrEven, ZuName blank)
{
    if (XcssPageMaster* existing = getPageMaster(pageName, position, oddOrEven, blank, true, false, nullptr))
        return existing;
    auto* document = zu_cast<XcssDocument>(getOwnerDocument());
    if (!document)
        return nullptr;
    ZuPtr<XcssElement> made = document->createPseudoElement(name::page_master);
    auto* master = zu_cast<XcssPageMaster>(made.get());
    if (!master)
        return nullptr;
    master->setMasterName(pageName);
    master->setPagePosition(position);
    master->setOddOrEven(oddOrEven);
    master->setBlankOrNotBlank(blank);
    // Rule masters stand before the copies made for pages.
    ZuNode* before = nullptr;
    for (ZuNode* child = getFirstChild(); child && !before; child = child->getNextSibling())
        if (auto* other = zu_cast<XcssPageMaster>(child); other && other->forUse)
            before = child;
    insertBefore(master, before);
    return master;
}

// --- Choosing the master of a page.

XcssPageMaster* XcssPageMasterSet::getPageMasterForUse(ZuName& pageName, ZuName& position, ZuName& oddOrEven,
                                                       ZuName& blank, const ZuWritingMode* wm)
{
    return getPageMaster(pageName, position, oddOrEven, blank, false, true, wm);
}

// Has two ways of working. With `exact` it looks for a rule master whose four values are the same.
// Otherwise it drops the masters that contradict the page, scores the rest and takes the best;
// with `forUse` it returns a new copy with the rules of the matching masters merged. The name and
// the three keywords are changed in place, so the caller sees the name as parsed and the
// pseudo-classes applied.
XcssPageMaster* XcssPageMasterSet::getPageMaster(ZuName& pageName, ZuName& position, ZuName& oddOrEven, ZuName& blank,
                                                 bool exact, bool forUse, const ZuWritingMode* wm)
{
    std::vector<ZuName> pseudoClasses;
    pageName = XcssElement::parsePageName(pageName, &pseudoClasses);
    applyPseudoClasses(pseudoClasses, 0, position, oddOrEven, blank);

    if (exact) {
        // Values are compared as stored, so an unset keyword does not equal any here. Copies made
        // for pages are skipped, or rules could end up in a copy instead of in its rule master.
        for (ZuNode* child = getFirstChild(); child; child = child->getNextSibling())
            if (auto* master = zu_cast<XcssPageMaster>(child);
                master && !master->forUse && master->getMasterName() == pageName &&
                master->getPagePosition() == position && master->getOddOrEven() == oddOrEven &&
                master->getBlankOrNotBlank() == blank)
                return master;
        return nullptr;
    }

    // A page described as odd or even cannot be compared with a master that says left or right, so
    // the masters' sides are translated first. A page that itself says left or right is compared
    // untranslated.
    const bool readSides = forUse && wm && (oddOrEven == name::odd || oddOrEven == name::even);
    const bool onlyPage = position == name::only;
    XcssPageMaster* defaultMaster = nullptr;
    XcssPageMaster* best = nullptr;
    std::int32_t bestScores[4] = {0, 0, 0, 0};
    std::set<XcssPageMaster*, XcssPageMaster::Less> merged;

    for (ZuNode* child = getFirstChild(); child; child = child->getNextSibling()) {
        auto* candidate = zu_cast<XcssPageMaster>(child);
        if (!candidate || candidate->forUse)
            continue;
        const ZuName candidateName = candidate->getMasterName();
        const ZuName candidateBlank = candidate->getBlankOrNotBlank();
        const ZuName candidatePosition = candidate->getPagePosition();
        const ZuName candidateSide =
            readSides ? oddOrEvenFor(candidate->getOddOrEven(), wm) : candidate->getOddOrEven();
        const bool isDefault =
            candidateName.isEmpty() && isAny(candidatePosition) && isAny(candidateSide) && isAny(candidateBlank);
        if (isDefault && !defaultMaster)
            defaultMaster = candidate;

        // An only page is both the first and the last, so masters for either position fit it as
        // well.
        const bool onlyByEdge = onlyPage && (candidatePosition == name::first || candidatePosition == name::last);
        if (!candidateName.isEmpty() && candidateName != pageName)
            continue;
        if (!isAny(candidateBlank) && candidateBlank != blank)
            continue;
        if (!isAny(candidatePosition) && candidatePosition != position && !onlyByEdge)
            continue;
        if (!isAny(candidateSide) && candidateSide != oddOrEven)
            continue;

        // The scores stand for name, blank, position and side, and an earlier one outweighs all
        // later ones. For a first page named intro, the default master gets {0,0,0,0}, intro gets
        // {1,0,0,0} and intro:first gets {1,0,2,0}, which wins.
        std::int32_t scores[4] = {0, 0, 0, 0};
        if (candidate == defaultMaster) {
            scores[0] = pageName.isEmpty() ? 1 : 0;
        } else if (candidateName == pageName) {
            // Both may be empty; a master that only says first or last does not take an only page by name.
            const bool onlyEdgeValue =
                onlyByEdge && candidateName.isEmpty() && isAny(candidateBlank) && isAny(candidateSide);
            scores[0] = onlyEdgeValue ? 0 : 1;
        }
        scores[1] = isAny(candidateBlank) ? 0 : 1;
        // The position has three steps: 2 for the exact position with the same name, 1 for first
        // or last on an only page, otherwise 0. On an only page, a master for only thus beats one
        // for first if name and blank score the same.
        if (isAny(candidatePosition))
            scores[2] = 0;
        else if (candidatePosition != position)
            scores[2] = 1;
        else
            scores[2] = candidateName == pageName ? 2 : 0;
        scores[3] = isAny(candidateSide) ? 0 : 1;

        // The first fitting master is taken even if its scores are all 0. After that a master must
        // score strictly higher, so with equal scores the earlier sibling stays.
        bool better = !best;
        for (int i = 0; i < 4 && !better; ++i) {
            if (scores[i] != bestScores[i]) {
                better = scores[i] > bestScores[i];
                break;
            }
        }
        if (better) {
            best = candidate;
            std::copy(scores, scores + 4, bestScores);
        }
        // The default master is merged even with scores of 0; another master needs at least one
        // score above 0. Scores and ordinal must be set before the insertion, since the set sorts
        // by them, and must not change while the master is in the set.
        if (forUse && (candidate == defaultMaster || scores[0] || scores[1] || scores[2] || scores[3])) {
            std::copy(scores, scores + 4, candidate->scores);
            candidate->ordinal = static_cast<std::int32_t>(merged.size()) + 1;
            merged.insert(candidate);
        }
    }

    // Without `forUse` the caller gets the rule master itself, so changes to it affect later
    // lookups. Null means that no master fitted.
    if (!forUse || !best)
        return best;

    ZuPtr<ZuNode> node = best->cloneNode(true);
    auto* copy = zu_cast<XcssPageMaster>(node.get());
    if (!copy)
        return nullptr;
    // The mark keeps the copy out of later searches, which would otherwise treat it as one more
    // rule master.
    copy->forUse = true;
    appendChild(copy);
    if (!merged.empty()) {
        // The set runs from weakest to strongest, so the declarations of the more specific masters
        // are added after those of the general ones.
        for (XcssPageMaster* master : merged)
            for (const ZuPtr<CSSPageRule>& rule : std::vector<ZuPtr<CSSPageRule>>(master->rules))
                addCssPageRulesRuleOnePageMaster(copy, rule.get());
        // The remainder by 4 reduces the mode to one of four values: 5 becomes 1, and 2 stays 2.
        if (wm)
            copy->setWritingMode(static_cast<ZuWritingMode>(static_cast<int>(*wm) % 4));
        // With a writing mode, the copy states its side as odd or even where the rule master said
        // left or right. The keywords are set before the properties are applied.
        copy->setOddOrEven(oddOrEvenFor(best->getOddOrEven(), wm));
        copy->setMasterName(best->getMasterName());
        copy->setPagePosition(best->getPagePosition());
        copy->setBlankOrNotBlank(best->getBlankOrNotBlank());
        applyPageMasterProperty(copy);
    }
    // A page named intro may have been given the default master, whose name is empty. The copy
    // then takes the name of the page it was made for.
    if (!pageName.isEmpty() && pageName != copy->getMasterName())
        copy->setMasterName(pageName);
    return copy;
}

// --- The copies made for pages.

XcssPageMaster* XcssPageMasterSet::getPageMasterForPage(int absolutePageNumber) const
{
    const auto found = m_pageCopies.find(absolutePageNumber);
    return found != m_pageCopies.end() ? found->second : nullptr;
}

// Ties a copy to its page number and keeps the recorded copies in page order among the children.
// The copy must already be a child of this set, as getPageMaster leaves it.
void XcssPageMasterSet::recordPageMaster(XcssPageMaster* copy, int absolutePageNumber)
{
    if (!copy)
        return;
    // A page number of 0 means that the copy has not been recorded yet. If a copy moves from page
    // 4 to page 5, its entry for 4 goes, but not if another copy has taken that entry over.
    if (copy->pageNumber != 0) {
        const auto held = m_pageCopies.find(copy->pageNumber);
        if (held != m_pageCopies.end() && held->second == copy)
            m_pageCopies.erase(held);
    }
    copy->pageNumber = absolutePageNumber;
    // A stale copy of the same page (the page made again) leaves the set.
    if (XcssPageMaster* stale = getPageMasterForPage(absolutePageNumber); stale && stale != copy)
        removePageMaster(stale);
    m_pageCopies[absolutePageNumber] = copy;
    // Finds the next higher recorded page. With pages 3 and 7 recorded, a copy for page 5 is put
    // before that of page 7. If no higher page is recorded, the copy stays where it is.
    const auto next = m_pageCopies.upper_bound(absolutePageNumber);
    if (next != m_pageCopies.end() && next->second != copy && next->second->getParentNode() == this) {
        // Keeps the copy alive between the two calls, while the tree does not hold it.
        ZuPtr<XcssPageMaster> held(copy);
        removeChild(copy);
        insertBefore(copy, next->second);
    }
}

void XcssPageMasterSet::removePageMaster(XcssPageMaster* master)
{
    if (!master)
        return;
    // Holds the master until the function ends, since taking it out of the tree may drop the last
    // other reference. For the same reason a caller should not use its pointer afterwards unless
    // it holds a reference of its own.
    ZuPtr<XcssPageMaster> held(master);
    if (master->pageNumber != 0) {
        // The entry is erased if it still points to this master; a newer copy recorded for the
        // same page keeps its place.
        const auto found = m_pageCopies.find(master->pageNumber);
        if (found != m_pageCopies.end() && found->second == master)
            m_pageCopies.erase(found);
    }
    if (master->getParentNode() == this)
        removeChild(master);
}

} // namespace GyrEngine
