// The formatting hooks of a CSS element: the cascade and the display model before it is formatted, change bars,
// the anchor of pending content, page renumbering and relative positioning when it starts, links of its areas, and
// the small tests layout asks (out of line, stacking context, reference area needed, blank page).
#include "areas/Area.h"
#include "areas/AreaFlags.h"
#include "areas/BlockViewportArea.h"
#include "areas/PageRegionReferenceArea.h"
#include "areas/PageViewportArea.h"
#include "areas/text/Bidi.h"
#include "areas/text/BidiProcCSSContentContainer.h"
#include "common/ZuNames.h"
#include "common/ZuParser.h"
#include "common/ZuTreeIterator.h"
#include "common/ZuUri.h"
#include "css/CSSPropertyWithPriority.h"
#include "css/CssNames.h"
#include "css/DisplayModel.h"
#include "css/XcssElement.h"
#include "css/XcssPseudoElement.h"
#include "engine/FContext.h"
#include "engine/ProgressItem.h"
#include "fotree/FOFlags.h"
#include "fotree/FOTree.h"
#include "pagination/Floater.h"
#include "properties/FPDef.h"
#include "properties/FPNames.h"
#include "settings/QmSettings.h"
#include "tables/TableCellArea.h"
#include "text/QmBidiManager.h"

#include <algorithm>

namespace GyrEngine {

namespace name = ZuCommonNS::name;

namespace {

bool isVerticalMode(ZuWritingMode mode)
{
    return ZuCommonNS::isVertical(mode);
}

// The table cell whose content `reference` holds: the cell itself, or the cell around the viewport of its flow.
TableCellArea* cellLaidOutIn(Area* reference)
{
    if (auto* cell = zu_cast<TableCellArea>(reference))
        return cell;
    // Only two shapes are accepted: the reference area is the cell itself, or its parent is a
    // block viewport whose parent is the cell. A reference area nested any deeper gives null, so
    // content inside some other box in the cell is not taken for the cell's own.
    Area* viewport = reference ? reference->getParentArea() : nullptr;
    return zu_cast<BlockViewportArea>(viewport) ? zu_cast<TableCellArea>(viewport->getParentArea()) : nullptr;
}

} // namespace

// --- The display model.

ZuName XcssElement::adjustDisplayValue(ZuName display)
{
    // The result can differ from the name passed in, and explicit properties are removed or set on
    // the way, so this has to run before a display model is made for the name.
    const FContext* context = getFContext();
    const bool bidiActive = context && context->m_bidiManager;
    if (display == name::inline_) {
        const ZuName bidi = getComputedProperty(fp::unicode_bidi, nullptr).getNameValue();
        // An embedding or a bidi override counts whether or not the context has a bidi manager.
        // The isolating values and plaintext count only with one; without it they fall through to
        // the direction test below.
        bool overrides =
            bidi == name::embed || bidi == name::bidi_override ||
            ((bidi == name::isolate || bidi == name::isolate_override || bidi == name::plaintext) && bidiActive);
        if (!overrides) {
            // A direction without an embedding means nothing on an inline box.
            removeExplicitProperty(cssPropertyName(name::direction));
            overrides = hasExplicitProperty(cssPropertyName(name::direction));
        }
        // With a bidi manager present, an inline element that is not auto-inserted keeps its
        // inline display, whatever its unicode-bidi. For example, embed without a manager becomes
        // bidi_override, while embed with one stays inline unless isAutoIns() holds.
        if (overrides && (isAutoIns() || !bidiActive))
            display = name::bidi_override;
    }

    if (isVerticalMode(getWritingMode()) && getExplicitProperty(fp::text_combine).getNameValue() == name::horizontal) {
        // A horizontal-in-vertical box: one em square of horizontal text, centred.
        setWritingMode(static_cast<ZuWritingMode>(static_cast<int>(getWritingMode()) & 1));
        // The lengths are in em, so the box follows the element's own font size. Indents, emphasis
        // marks and wrapping are switched off because each could shift the text within that square
        // or make it outgrow it.
        const ZuValue one(1.0, ZuCommonNS::ZuUnitType::em);
        setExplicitProperty(FPName(name::block_progression, true), ZuValue(ZuName(name::tb)));
        setExplicitProperty(fp::width, one);
        setExplicitProperty(fp::height, one);
        setExplicitProperty(fp::line_height, one);
        setExplicitProperty(fp::text_align, ZuValue(ZuName(name::center)));
        setExplicitProperty(fp::wrap_option, ZuValue(ZuName(name::no_wrap)));
        setExplicitProperty(fp::text_indent, ZuValue(ZuLength(0.0f)));
        setExplicitProperty(fp::last_line_end_indent, ZuValue(ZuLength(0.0f)));
        setExplicitProperty(fp::text_align_last, ZuValue(ZuName(name::relative)));
        setExplicitProperty(cssPropertyName(name::text_align_last), ZuValue(ZuName(name::relative)));
        setExplicitProperty(fp::text_emphasis_style, ZuValue(ZuName(name::none)));
    }

    // The writing mode read here is the one the text-combine step may just have replaced, so this
    // test must stay after it. A name already turned into bidi_override is not inline any more and
    // is left alone. Otherwise, an inline box whose lines run across those of its parent has to be
    // a block of its own inside the line.
    if (display == name::inline_)
        if (const auto* parent = zu_cast<FObject>(getParentNode());
            parent && isVerticalMode(parent->getWritingMode()) != isVerticalMode(getWritingMode()))
            display = name::inline_block;
    return display;
}

void XcssElement::setDisplayModel(ZuName display, bool check)
{
    // The model is made for the adjusted name, which may not be the computed display value. An
    // existing model is replaced without a test; applyDisplayModel is the entry that keeps one.
    display = adjustDisplayValue(display);
    m_displayModel = DisplayModel::create(this, display, check);
    modelChanged();
}

void XcssElement::applyDisplayModel(bool check)
{
    if (m_displayModel)
        return;
    // The root takes the root model whatever its computed display says.
    setDisplayModel(isRoot() ? ZuName(name::root) : getComputedProperty(fp::display, nullptr).getNameValue(), check);
}

// --- Hooks.

void XcssElement::beforeFormatting()
{
    FContext* context = getFContext();
    FObject* next = applyCssRules(false, true);
    if (next != this) {
        // Boxes were put in front of the element: formatting goes on with the outermost.
        if (context)
            context->setNextFO(next, false);
        // The hook ends by throwing the object to go on with, so the caller must be ready to catch
        // an FObject pointer. Everything below is skipped for now: no quote marks are pushed, no
        // generated content is checked and the base class hook does not run.
        throw next;
    }

    const ZuName running = getRunningId();
    if (running.isEmpty()) {
        if (context && !context->m_dummyMode)
            takeRunningElementsFromContext();
        // A bidi continuation stops here: it gets no display model, generated content, quote marks
        // or refinement from this hook.
        if (hasFlag(FOFlag::BidiContinuation))
            return;
    } else {
        // A running element is not formatted in the flow: it is kept for the page-margin boxes that show it.
        if (context && !context->m_dummyMode) {
            // The element is refined before it is entered, because the throw below keeps it from
            // reaching the refinement that ordinary elements get. In dummy mode nothing is
            // recorded, yet the element is still passed over. A cell keeps the first repeated
            // marker it is given; later ones do not replace it.
            refine();
            enterRunningElement(running);
            // The repeated marker of a table cell: what its continuations on later pages show.
            if (running == name::table_cell_repeated_marker)
                if (TableCellArea* cell = cellLaidOutIn(context->getCurrentReferenceArea());
                    cell && !cell->getRepeatedMarker())
                    cell->setRepeatedMarker(this);
        }
        // The context is moved past the element and its subtree before the throw, so that
        // formatting resumes after it instead of meeting it again.
        if (context) {
            context->setNextFO(this, true);
            context->nextFO();
        }
        throw static_cast<FObject*>(this);
    }

    // An XHTML element other than the root that has no model yet is left without one, and
    // startFormatting then treats it like display none.
    if (!m_displayModel) {
        if (isRoot())
            setDisplayModel(name::root, true);
        else if (!isA(CssTypeId::xhtmlElement))
            setDisplayModel(getComputedProperty(fp::display, nullptr).getNameValue(), true);
    }
    checkBeforeAfterContent(name::before);
    checkBeforeAfterContent(name::after);
    pushQuoteMarks();

    // makeBidiUncle sets this flag so that refine() leaves the CSS values alone. It is cleared
    // here so that the element's CSS is refined for this formatting. The base class hook follows
    // the refinement, and the display model's hook comes after both.
    m_cssRefined = false;
    refineCSSProperty();
    FObject::beforeFormatting();
    if (m_displayModel)
        m_displayModel->beforeFormatting();
    registerStringSetToContext();
}

void XcssElement::startFormatting()
{
    FContext* context = getFContext();
    if (context && !context->m_dummyMode)
        treatChangeBar(*context);

    const bool formats = m_displayModel && m_displayModel->getModelName() != name::none;
    if (formats) {
        const bool positioned = isAbsoluteOrFixedPositioned();
        // In dummy mode a positioned element is passed over with its subtree. The early return
        // also leaves formattingStarted and the start page number as they were.
        if (context && context->m_dummyMode && positioned) {
            context->setNextFO(this, true);
            return;
        }
        // A positioned box is started by its display model; a floated one goes into its float area first.
        if (!positioned && getFloatProperty() != name::none)
            Floater(this).startFloat();
        // Generated content resolved as one unit in its paragraph resolves its own content now, at its level.
        if (context && context->m_bidiManager && hasContentContainerAdapter()) {
            bidiAdapter()->setVisitState(true);
            // endFormatting makes savedBidiState the context's manager again, so this step and
            // that one have to stay paired.
            Bidi::preBidiProcessForContainer(*context, this, context->m_bidiManager.get(), savedBidiState);
        }
        // The steps after this call look at the context's current area, so they can only work once
        // the model has begun the element's areas.
        m_displayModel->startFormatting();
        if (context)
            anchorPendingContent(*context);
        if (context && pageCounterChanged)
            applyPageCounter(*context);
        formattingStarted = true;
        startRunningElementSpan();
        if (context && getComputedProperty(fp::position, nullptr).getNameValue() == name::relative)
            markRelativePosition(*context);
    } else if (context && !(m_namespaceUri == name::ns_xhtml && m_localNameLow == name::head)) {
        // Nothing of the element is formatted, nor of its subtree (the HTML head is entered for its links).
        context->setNextFO(this, true);
    }

    // This is reached for elements that are not formatted too, so they also learn their page.
    // Content generated before an element is where that element visibly begins, so when such
    // content lands on a new page the parent's start page moves with it.
    if (context && context->m_currentPage) {
        const std::int32_t page = context->m_currentPage->getAbsPageNumber();
        if (page != startPageNumber) {
            startPageNumber = page;
            if (isPseudoElement() && m_localName == name::before)
                if (XcssElement* parent = getParentElement(false))
                    parent->startPageNumber = page;
        }
    }
}

void XcssElement::treatChangeBar(FContext& context)
{
    // A change-bar style of none ends the open bar of the class; any other style opens one. An
    // element without a class does neither.
    const ZuName barClass = getComputedProperty(fp::change_bar_class, nullptr).getNameValue();
    if (barClass.isEmpty() || barClass == name::none)
        return;
    if (getComputedProperty(fp::change_bar_style, nullptr).getNameValue() == name::none) {
        // Ends the bar of that class: the chain is rebuilt without its record.
        std::vector<ZuValue> before;
        ZuValue bar = context.m_openChangeBars;
        // The newest record is at the head, so when one class is open twice the later bar is ended
        // first. Records passed on the way are kept in order for the rebuild.
        while (!bar.isNull() && bar.getNamedItem(name::change_bar_class).getNameValue() != barClass) {
            before.push_back(bar);
            bar = bar.getNamedItem(name::next);
        }
        if (bar.isNull()) {
            issueError(QmEngineErrorCode::ChangeBarBeginNotFound, barClass.toString());
            return;
        }
        ZuValue chain = bar.getNamedItem(name::next);
        // Records in front of the ended one are copied, not relinked, and those behind it are
        // reused. With C, B, A open, newest first, ending B leaves C in the list and A as the
        // chain; a copy of C is then linked to A, giving C, A. Walking the list backwards keeps
        // the order.
        for (auto it = before.rbegin(); it != before.rend(); ++it) {
            ZuValue copy = it->clone();
            copy.setNamedItem(name::next, chain);
            chain = copy;
        }
        context.m_openChangeBars = chain;
        return;
    }
    ZuValue record;
    record.setNamedItem(name::change_bar_class, ZuValue(barClass));
    for (ZuName item : {name::change_bar_color, name::change_bar_offset, name::change_bar_placement,
                        name::change_bar_style, name::change_bar_width})
        record.setNamedItem(item, getComputedProperty(FPName(item, false), nullptr));
    // The id item holds the element object itself, not an id string. The next item is set only
    // when another bar is open, so the oldest record has none, and that is where the search for a
    // class stops.
    record.setNamedItem(name::id, ZuValue(static_cast<ZuCommonNS::ZuRCObject*>(this)));
    if (!context.m_openChangeBars.isNull())
        record.setNamedItem(name::next, context.m_openChangeBars);
    context.m_openChangeBars = record;
}

void XcssElement::anchorPendingContent(FContext& context)
{
    const bool pending = !rare().pendingContentValues.empty() && !pendingAnchorSuppressed;
    Area* current = context.m_currentArea.get();
    // The page searches of named strings find an element by its areas: one that made none gets an anchor.
    const bool namedStrings = !rare().lastStringSet.empty() && !(current && current->getFObject() == this);
    if (!pending && !namedStrings)
        return;
    // An anchor is an inline area and needs a line to stand in. Without one, each named string is
    // reported as ignored, while pending content is left as it is, with no message.
    if (!current || !current->getContainingLineArea()) {
        if (namedStrings)
            for (const auto& [stringName, info] : rare().lastStringSet)
                issueError(QmEngineErrorCode::CssIgnoredStringSet, m_localName.toString(), stringName.toString());
        return;
    }
    // These pseudo-elements get no anchor; the flag is all that is recorded for them.
    if (isA(CssTypeId::footnoteCallPseudoElement) || isA(CssTypeId::sidenoteCallPseudoElement) ||
        isA(CssTypeId::markerPseudoElement)) {
        pendingInCallOrMarker = true;
        return;
    }
    ZuPtr<Area> anchor = generateArea(name::Inline, current);
    if (!anchor)
        return;
    // The anchor is begun before content is attached to it. An anchor made only for named strings
    // stays empty.
    context.beginArea(anchor.get());
    if (pending)
        addToPending(anchor.get());
}

void XcssElement::applyPageCounter(FContext& context)
{
    // A value that is not a number leaves the context's count as it was. The context is updated
    // even when the page itself cannot be renumbered below; pageCounterChanged then stays set, so
    // the change is tried again the next time this element starts.
    context.m_pageNumber = pageCounterValue.isNumber() ? static_cast<std::int32_t>(pageCounterValue.getIntegerValue())
                                                       : context.m_pageNumber;
    PageViewportArea* page = context.m_currentPage.get();
    if (!page || context.m_currentLineArea)
        return;
    Area* reference = context.getCurrentReferenceArea();
    const FObject* body = reference ? reference->getFObject() : nullptr;
    // Only content directly in a page region or in the body's reference area may renumber the
    // page. Content in a line, a table cell or another box of its own returns here.
    if (!reference || !(zu_cast<PageRegionReferenceArea>(reference) || (body && body->isBody())))
        return;
    // Only content that has not begun yet on the page may renumber it.
    BlockProgressItem item(context.m_currentArea.get(), ProgressItem::ItemType::Open);
    // Going backwards from the current position, a page with nothing on it yet shows only openings
    // of the enclosing areas. Any other kind of item means that something came earlier, and the
    // page keeps its number.
    while (!item.previousItem().isNone())
        if (item.getType() != ProgressItem::ItemType::Open)
            return;
    // A count of 0 is shown as page 1, while the context keeps 0. A count of 5 gives 5 in both.
    page->setPageNumber(context.m_pageNumber == 0 ? 1 : context.m_pageNumber);
    pageCounterChanged = false;
}

void XcssElement::markRelativePosition(FContext& context)
{
    Area* area = context.m_currentArea.get();
    if (!area || area->getFObject() != this)
        return;
    Area* outermost = nullptr;
    // The climb stops at the first area that belongs to another object, so an ancestor's area is
    // never marked. An element may have several nested areas, and only the outermost normal one
    // gets the trait.
    for (; area && area->getFObject() == this; area = zu_cast<Area>(area->getParentNode()))
        if (area->isNormalArea())
            outermost = area;
    if (outermost)
        outermost->setTrait(fp::relative_position, ZuValue(ZuName(name::relative)));
}

void XcssElement::endFormatting()
{

    if (const FContext* context = getFContext(); context && context->m_currentPage)
        endPageNumber = context->m_currentPage->getAbsPageNumber();
    if (m_displayModel && m_displayModel->getModelName() != name::none) {
        // The order mirrors startFormatting, where the float is opened before the model starts.
        // endFloat is called for elements that do not float as well.
        m_displayModel->endFormatting();
        Floater(this).endFloat();
    }
    // The level the generated content pushed ends with it.
    if (savedBidiState) {
        if (FContext* context = getFContext(); context && context->m_bidiManager != savedBidiState)
            context->m_bidiManager = savedBidiState;
        // Cleared so that ending the element again cannot bring back a manager from an earlier
        // formatting.
        savedBidiState = nullptr;
    }
}

void XcssElement::afterFormatting()
{
    // The pop answers pushQuoteMarks in beforeFormatting; an unpaired call would shift the quote
    // depth of the content that follows.
    closeCounterScope();
    popQuoteMarks();
    if (isBody())
        if (FContext* context = getFContext();
            context && context->m_currentArea && context->m_currentArea->isBPDimFixed())
            context->checkColumnOverAndPaginate(false, this);
    FObject::afterFormatting();
    // The cascade results are let go only after the base class hook has run, and nothing in this
    // method may need them from here on.
    m_keptCascade = nullptr;
    m_cascadedProperties = nullptr;
}

void XcssElement::abortFormatting()
{
    if (m_displayModel && m_displayModel->getModelName() != name::none)
        m_displayModel->abortFormatting();
    // An abandoned positioned box holds its areas no longer.
    staticPositionArea = nullptr;
    // m_rare is tested directly because an element without it has no list to clear.
    if (m_rare)
        m_rare->pendingAreasAtBoxStart.clear();
    FObject::abortFormatting();
}

void XcssElement::beforeReflow()
{
    FObject::beforeReflow();
}

// --- The piece of an element that bidi restructuring splits off.

ZuPtr<GyrText::BidiElement> XcssElement::makeBidiUncle()
{
    ZuPtr<ZuNode> made = cloneNode(false);
    auto* clone = zu_cast<XcssElement>(made.get());
    // A copy of some other type is handed back as it is, and is null when it is not a bidi
    // element.
    if (!clone)
        return ZuPtr<GyrText::BidiElement>(zu_cast<GyrText::BidiElement>(made.get()));
    clone->m_bidiPiece = true;
    ZuNode* parent = getParentNode();
    // Inherited values are found through the parent, so the piece is appended to it just for the
    // refinement and taken out straight after. The pointer in made keeps the piece alive outside
    // the tree. The refined flag has to be set before refine() is called.
    if (m_cssRefined && !isPseudoElement() && parent) {
        // The piece takes the refined values the element has, in the element's place, without refining CSS again.
        parent->appendChild(clone);
        clone->bidiUncle = true;
        clone->m_cssRefined = true;
        clone->refine();
        parent->removeChild(clone);
        // A copy of a running element would carry the running position too and be taken out of the
        // flow; static keeps the piece in its line.
        if (!clone->getRunningId().isEmpty())
            clone->setComputedProperty(fp::position, ZuValue(ZuName(name::static_)));
    } else if (!m_cssRefined && isPseudoElement() && !isAutoIns()) {
        // An unrefined pseudo-element has no place to be refined in: the piece takes what its text inherits.
        for (std::uint32_t index = 1; index < FPNameHelper::s_fpdefCount; ++index) {
            // The table is read from entry 1; entry 0 is skipped. Only properties that inherit and
            // that already have a computed value are copied, so the piece does not pick up boxes
            // or borders of the pseudo-element.
            const FPNameHelper::FPDef& def = FPNameHelper::s_fpdefs[index];
            const FPName property(&def, ZuName(), def.name);
            if (def.isInherited() && hasComputedProperty(property))
                clone->setComputedProperty(property, getComputedProperty(property, nullptr));
        }
    }
    // The adapter refers to its element, so the piece gets a copy made for itself and does not
    // share this one.
    if (const auto* unit = dynamic_cast<const BidiProcCSSContentContainer*>(bidiAdapter().get()))
        clone->bidiAdapter() = unit->makeClone(clone);
    return ZuPtr<GyrText::BidiElement>(clone);
}

// --- Areas and links.

void XcssElement::treatLink(Area* area)
{
    static const FPName linkProperty = extensionPropertyName(name::link);
    const ZuValue link = getComputedProperty(linkProperty, nullptr);
    // A link given as a URI wins over the internal-destination property, which is read only when
    // this test fails.
    if (link.isString() && link.getUnit() == ZuCommonNS::ZuUnitType::uri) {
        area->setFlag(AreaFlag::Link);
        const UnicodeString target = link.getStringValue();
        if (!target.startsWith(u"#")) {
            // One destination is set and the other is emptied, here and in both branches below, so
            // an area never carries two targets.
            area->setTrait(fp::external_destination, link);
            area->setTrait(fp::internal_destination, ZuValue(ZuName()));
            return;
        }
        // The leading # is dropped and escapes are resolved: #a%20b gives "a b". For #12 the
        // result is 12, which stays so when the page-link option is on; when it is off, or there
        // are no settings, it becomes #12 again, so it cannot be mistaken for a page number.
        UnicodeString destination = ZuCommonNS::ZuUri::unescape(UnicodeString(target, 1));
        const QmSettings* settings = getSettings();
        // A number names a page only where the option says so; otherwise it is an id like any other.
        if (ZuCommonNS::ZuParser::parse(destination, ZuCommonNS::ZuParser::numbersOnly).isNumber() &&
            !(settings && settings->isHrefPageLink()))
            destination = UnicodeString(u"#") + destination;
        area->setTrait(fp::internal_destination, ZuValue(destination));
        area->setTrait(fp::external_destination, ZuValue(ZuName()));
        if (FOTree* tree = getFOTree())
            tree->setLinkDestList(getFContext(), destination);
        return;
    }
    const UnicodeString internal = getComputedProperty(fp::internal_destination, nullptr).toString();
    if (internal.isEmpty())
        return;
    area->setTrait(fp::internal_destination, ZuValue(internal));
    area->setTrait(fp::external_destination, ZuValue(ZuName()));
    // Here the link flag depends on the tree accepting the destination; for a URI above it was set
    // beforehand and the answer is not looked at.
    if (FOTree* tree = getFOTree(); tree && tree->setLinkDestList(getFContext(), internal))
        area->setFlag(AreaFlag::Link);
}

// --- Tests.

bool XcssElement::isAbsoluteOrFixedPositioned() const
{
    const ZuName position = getComputedProperty(fp::position, nullptr).getNameValue();
    return position == name::absolute || position == name::fixed;
}

bool XcssElement::isOutOfLine() const
{
    const ZuValue position = getComputedProperty(fp::position, nullptr);
    if (!position.isName())
        return true; // running()
    const ZuName keyword = position.getNameValue();
    // Any keyword other than static and relative takes the element out of line, whatever its float
    // value. For those two, the float alone decides.
    if (keyword != name::static_ && keyword != name::relative)
        return true;
    return getFloatProperty() != name::none;
}

bool XcssElement::isStackingContext() const
{
    if (!getParentFO())
        return true;
    // Both conditions are needed: position relative with z-index 0 makes a context, relative with
    // auto does not, and static with z-index 5 does not either.
    return getComputedProperty(fp::position, nullptr).getNameValue() != name::static_ &&
           getComputedProperty(fp::z_index, nullptr).getNameValue() != name::auto_;
}

bool XcssElement::isReferenceAreaSetup() const
{
    // Before a model exists only the float can be judged, so the answer may change once the model
    // is made.
    if (!m_displayModel)
        return getFloatProperty() != name::none;
    const ZuName model = m_displayModel->getName();
    // For a block role even relative positioning is enough.
    if (m_displayModel->getRoleName() == name::block &&
        getComputedProperty(fp::position, nullptr).getNameValue() != name::static_)
        return true;
    if (getFloatProperty() != name::none)
        return true;
    switch (model) {
    case name::table_caption:
    case name::table_cell:
    case name::root:
    case name::inline_block:
    case name::inline_table:
        return true;
    case name::block:
    case name::list_item: {
        if (isMultiColumnElement() || isWritingModeChanged() || isReferenceOrientationChanged())
            return true;
        bool appliesToPage = false;
        if (isNeedViewport(appliesToPage))
            return true;
        // When the overflow belongs to the page, as for a body with hidden overflow under a
        // visible root, the answer is no, even if the element sets a display-align.
        if (appliesToPage)
            return false;
        if (m_localName == name::initial_letters)
            return true;
        static const FPName displayAlign = cssPropertyName(name::display_align);
        const ZuName align = getComputedProperty(displayAlign, nullptr).getNameValue();
        return !align.isEmpty() && align != name::auto_;
    }
    default:
        return false;
    }
}

bool XcssElement::s_isOutOfLineArea(const Area* area)
{
    switch (area->getAreaName()) {
    case name::AbsoluteViewport:
    case name::FixedViewport:
    case name::AbsoluteFloat:
    case name::RelativeFloat:
        return true;
    case name::BlockAnchor:
    case name::InlineAnchor: {
        const auto* element = zu_cast<XcssElement>(area->getFObject());
        // An anchor made by a real CSS element counts as part of the line content. One made by a
        // pseudo-element, or by anything that is not a CSS element, counts as out of line.
        return !(element && !element->isPseudoElement());
    }
    default:
        return area->hasFlag(AreaFlag::RevisionBar) && area->isReferenceArea();
    }
}

Area* XcssElement::s_getMainRegion(Area* page)
{
    // Nodes are met on entering, parents before children, so the first region in tree order is the
    // one returned.
    ZuCommonNS::ZuTreeIterator walk(page, ZuCommonNS::ZuTreeIterator::MODE_ENTERING);
    while (ZuNode* node = walk.nextNode())
        if (auto* region = zu_cast<PageRegionReferenceArea>(node))
            return region;
    return nullptr;
}

bool XcssElement::s_isBlankPage(PageViewportArea* page)
{
    // A page without a region is reported as not blank, while a region without normal children is
    // blank.
    Area* region = s_getMainRegion(page);
    if (!region)
        return false;
    Area* first = region->getFirstChildNormalArea();
    if (!first)
        return true;
    // Any line outside out-of-line content makes the page not blank.
    for (ZuNode* node = first; node;) {
        auto* area = zu_cast<Area>(node);
        const bool skip = area && s_isOutOfLineArea(area);
        if (area && !skip && area->isLineArea())
            return false;
        // An out-of-line area is stepped over with everything inside it, so lines in a float do
        // not count. Blocks are entered, and one that holds no line leaves the page blank.
        if (!skip)
            if (ZuNode* child = node->getFirstChild()) {
                node = child;
                continue;
            }
        // From a node with no next sibling the walk climbs until an ancestor has one. Reaching the
        // region, or running out of parents, ends the search, so areas outside the region are not
        // visited.
        while (node && node != region && !node->getNextSibling())
            node = node->getParentNode();
        node = node && node != region ? node->getNextSibling() : nullptr;
    }
    return true;
}

} // namespace GyrEngine
