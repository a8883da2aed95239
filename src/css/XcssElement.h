// XcssElement: an element of an XML, XHTML or HTML document styled by CSS, and at once its formatting object.
//
// There is no second tree for CSS documents: the document's element factory makes every element as an XcssElement
// (or a subclass: HTML elements, pseudo-elements, page masters, margin boxes, anonymous boxes), and the formatting
// loop meets it through the FObject hooks. What the element does in layout is its display model's work, chosen from
// its computed `display`.
//
// The cascade (XcssElementCascade.cpp) runs when the loop reaches the element: the rules of the document's sheets
// that match, and the `style` attribute, become priority records, which are sorted and written as explicit
// properties into the same property space that XSL-FO objects use (XcssElementApply.cpp). Computed values,
// inheritance and initial values are then the common property machinery's. Refinement (XcssElementRefine.cpp)
// turns what the cascade stored into the form XSL-FO layout reads; named pages live in XcssElementPages.cpp,
// anonymous table and ruby boxes in XcssElementAnonymousBoxes.cpp, the formatting hooks in
// XcssElementFormatting.cpp.
//
// What the element promises:
// - Its names are the ones it was made with; `getLocalNameLow` is the local name lower-cased, for selectors.
// - A cascade collects once; a later call before the element's formatting ends only repeats the steps after the
//   collection, unless the display model was cleared in between (then the records are collected again, which
//   applies the same values; after a temporary cascade that left the element as it is, they are not applied).
// - Running elements it keeps are owned (counted), so a map entry never names a freed element.
// - Tree walks (document order, page-name search, SVG style text) are loops, not recursion, so no document depth
//   exhausts the stack.
#pragma once

#include "css/CSSCounter.h"
#include "css/CSSPropertyDeclaration.h"
#include "css/NamedStrings.h"
#include "fotree/FObject.h"
#include "fotree/OverflowCondense.h"

#include <array>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace GyrText {
class QmBidiManager;
class QmBidiManagerRev41IF;
} // namespace GyrText

namespace GyrEngine {

class Area;
class CSSPropertyDeclaration;
class CSSPropertyWithPriority;
class CSSPropertyWithPrioritySet;
class CSSRule;
class CSSRuleList;
class CSSStyleDeclaration;
class CSSStyleSheet;
class DisplayModel;
class FContext;
class LineArea;
class MediaList;
class PageViewportArea;
class XcssDocument;
class XcssText;

class XcssElement : public FObject
{
    ZU_DECLARE_TYPE(XcssElement, FObject, 0xA4A0328D)
public:
    XcssElement(ZuDocument* document, ZuName namespaceUri, ZuName prefix, ZuName localName);
    ~XcssElement() override;

    // --- Identity and names.
    ZuName getLocalName() const override { return m_localName; }
    ZuName getNamespaceUri() const override { return m_namespaceUri; }
    ZuName getPrefix() const override { return m_prefix; }
    void setPrefix(ZuName prefix) { m_prefix = prefix; }
    ZuName getLocalNameLow() const { return m_localNameLow; }
    // The display model's formatting-object name; none without a model.
    ZuName getFOName() const override;
    ZuPtr<ZuNode> cloneNode(bool deep) const override;
    bool isCSS() const override { return true; }
    bool isPseudoElement() const override { return false; }
    // Whether `content` applies to the element itself (generated boxes, markers, note calls, anonymous boxes).
    virtual bool isContentAppliable() const { return false; }
    // The `id` of the element (with `xmlId`: xml:id); the empty name when it is not a name.
    virtual ZuName getId(bool xmlId) const;
    // The `class` attribute of a MathML or SVG element; empty for other elements (HTML elements answer their own).
    virtual UnicodeString getClassName() const;
    // attr(): the attribute's value converted by the type, its namespace prefix resolved through `sheet`'s
    // @namespace rules (none without a sheet); the fallback when the attribute is missing.
    ZuValue attrWithStyleSheet(ZuName attribute, ZuName type, const ZuValue& fallback, ZuName prefix,
                               const CSSStyleSheet* sheet) const;
    // attr() in a property of the element: the same without a sheet.
    ZuValue attr(ZuName attribute, ZuName type, const ZuValue& fallback, ZuName prefix) const override
    {
        return attrWithStyleSheet(attribute, type, fallback, prefix, nullptr);
    }
    // The sheet an element stands for (a `style` element); null here.
    virtual CSSStyleSheet* getSheet() const { return nullptr; }
    // The language of the element: its xml:lang, else its parent element's, else its computed language and country.
    virtual ZuCommonNS::ZuLang getLang(bool forSelectors) const;
    // The nearest ancestor CSS element, pseudo-elements skipped with `skipPseudo`; null outside CSS elements.
    XcssElement* getParentElement(bool skipPseudo) const;
    // The root CSS element of the document.
    XcssElement* getRootElement() const;
    XcssElement* getRootElementForMod() { return getRootElement(); }

    // --- Display model.
    // The display model; null before one is chosen.
    DisplayModel* getDisplayModel() const { return m_displayModel.get(); }
    // Gives the element the display model of a display value, adjusted for bidi and writing mode; `check` makes
    // no model under a CSS parent without one.
    void setDisplayModel(ZuName display, bool check);
    // Only without a model: the model of the computed display (root for the root element).
    virtual void applyDisplayModel(bool check);
    bool needDisplayModel() const override { return !m_displayModel; }
    void clearDisplayModel() override;
    // Drops the models that a temporary cascade gave this element and its ancestors, outermost last.
    void clearTemporaryDisplayModel();
    bool doneApplyCssTemporart() const { return !m_temporaryModelElements.empty(); }
    // The table level of a display value: 0 none, 2 cell, 3 row or column, 4 caption or group, 5 table, else 1.
    static int getTableLevel(ZuName display);

    // --- Kinds, from the display model.
    bool isBlock() const override;
    bool isInline() const override;
    bool isInlineBlock() const override;
    bool isOutOfLine() const override;
    bool isBlockOrBdo(bool onlyBlocks) const override;
    bool isInline2() const override;
    bool isInline3() const override;
    bool isBlockInsideModel() const override;
    bool isLineAreaGenerator() const override;
    bool isReferenceAreaSetup() const override;
    bool isTableCaption() const override { return getTableCaptionImpl() != nullptr; }
    bool isPropertyApplicable(FPName) const override { return true; }
    bool isStackingContext() const override;
    bool isAbsoluteOrFixedPositioned() const override;
    bool isLeaderBlock() const override { return m_leaderBlock; }
    bool isInitialLettersBarrier() const override;
    const FObject* getInitialLetterContainer() const override { return m_initialLetterContainer; }
    ZuName getDirection() const override;
    ZuName getDisplayPropertyValue() const override;
    // A shallow clone for the bidi restructuring, refined like the element when the element was.
    ZuPtr<GyrText::BidiElement> makeBidiUncle() override;
    // The element's bidi adapter, by its display model; `asUnit` lets generated content inside an embedding be
    // resolved as one unit.
    GyrText::BidiProcIF* asBidiProcIF(bool asUnit) override;
    bool hasContentContainerAdapter() const override;
    bool canAppendChildFO(FObject*, FObject*) const override { return true; }
    bool canAppendChildText() const override;

    TableImpl* getTableImpl() override;
    const TableImpl* getTableImpl() const override;
    TableColumnImpl* getTableColumnImpl() override;
    const TableColumnImpl* getTableColumnImpl() const override;
    TableCellImpl* getTableCellImpl() override;
    const TableCellImpl* getTableCellImpl() const override;
    TableRowImpl* getTableRowImpl() override;
    const TableRowImpl* getTableRowImpl() const override;
    TableCaptionImpl* getTableCaptionImpl() override;
    const TableCaptionImpl* getTableCaptionImpl() const override;
    BidiOverrideImpl* getBidiOverrideImpl() override;
    const BidiOverrideImpl* getBidiOverrideImpl() const override;
    RubyImpl* getRubyImpl() override;
    const RubyImpl* getRubyImpl() const override;
    // The row number of a cell or row, or of a row group's first row; the element is cascaded when it has no
    // model yet.
    int getTableRowNumber() const override;
    void setTableRowNumber(int number) override;
    void setTableColumnNumber(int number) override;
    int getColspan() const override;
    int getRowspan() const override;

    // --- The cascade.
    // Collects, sorts and applies the declarations, reconciles position, float and display, gives the element
    // its model and (unless `temporary`) the anonymous boxes it needs. Answers the element at which formatting
    // goes on: this one, or the outermost anonymous box now around it.
    FObject* applyCssRules(bool temporary, bool check) override;
    void applyBidiCssRules() override { applyCssRules(false, true); }
    // Collects the records of the rules that match (found through the document's rule index, in the order of a walk
    // over every sheet) and of the `style` attribute, and applies them. A temporary collection is kept for the
    // element's own, which it may spare (KeptCascade).
    void applyCssRulesProperty(bool temporary = false);
    // Collects the records of one sheet (and what it imports), and of one rule.
    void applyStyleSheet(CSSStyleSheet* sheet);
    void applyRule(CSSRule* rule);
    // Parses the `style` attribute once.
    virtual void attachStyle();
    CSSStyleDeclaration* getStyle() const { return m_style.get(); }
    // Whether a media list, or one medium, applies to this run.
    bool isMediaEnableForFormatter(const MediaList* media) const;
    bool isMediaEnableForFormatter(ZuName medium) const;
    // Gives this element, and the ancestors that need one, a display model from a cascade that is not kept.
    virtual void applyCSSTemporary();
    // The priority records collected so far; null before the first cascade and after formatting.
    CSSPropertyWithPrioritySet* getCascadedProperties() const { return m_cascadedProperties.get(); }
    bool isCascadeDone() const { return m_cascadeDone; }

    // --- Applying the records.
    // Sorts the records and writes them: the writing-mode properties first, then all.
    void applyProperty();
    void applyPropertySub(bool writingModeOnly);
    static bool isWritingModePropertyName(FPName name);
    // Maps a CSS name (and in a few cases its value) to the engine property to set; answers whether it rewrote
    // the value. `declared` is the name as the sheet wrote it, which a name CSS does not know (a descriptor) is
    // still read by.
    bool substituteProperty(FPName* name, ZuValue* value, ZuName declared) const;
    // The properties the declaration's names come to on this element, resolved once for each writing mode.
    const CSSPropertyDeclaration::Resolution& resolvedNames(const CSSPropertyDeclaration& declaration) const;
    // The longhands a shorthand about to be written clears first.
    static void collectShorthandLonghands(ZuName shorthand, std::vector<FPName>& longhands);
    // Removes the specified values of those longhands, before the shorthand's own are written.
    void deleteShorthandProperties(const std::vector<FPName>& longhands);
    // Settles the element's writing-mode bits from its source and its direction and block progression.
    void refine_writingModeProperty();
    // Reconciles position, float and display (blockifies floated and absolutely positioned boxes).
    void setPositionPropertyRelationships();
    // The specified value, an inherit-like keyword resolved against the ancestors; null when none has one.
    ZuValue getInheritPropertyValue(FPName name) const;
    // The same for the attribute that holds the property on a CSS element (`FPName::storedAttribute(true)`).
    ZuValue getInheritPropertyValue(const FPName::StoredAttribute& stored) const;
    using FObject::getComputedProperty;
    // The computed value; `overflow` of a table row, inline table or caption is always the initial value.
    virtual ZuValue getComputedProperty(FPName name, const Area* area) const;
    ZuValue getComputedProperty(ZuName name, const Area* area) const;
    // The computed value of a property that is not inherited and takes keywords (display, the float properties),
    // as getComputedProperty answers it, read from the element's own stores when they hold all there is to it: the
    // keyword the element was given, or the initial value when it was given none, with nothing computed by the
    // cascade or written by layout. The cascade asks these of every element, most often straight after writing
    // its properties, when no answer is kept yet and resolving one costs some thousand instructions. When it asks
    // getComputedProperty instead, which may read the ancestors, it clears `fromOwnStores` if given.
    ZuValue ownKeywordValue(FPName name, bool* fromOwnStores = nullptr) const;
    // The same with the initial value given, as `getInitialPropertyValue(name).normalizeUnit()` answers it for this
    // element (a caller that knows it to be the same for every CSS element finds it once); null to find it here.
    // `stored`, when given, is the attribute that holds the property on a CSS element
    // (`FPName::storedAttribute(true)`), which such a caller finds once as well.
    ZuValue ownKeywordValue(FPName name, const ZuValue* initial, bool* fromOwnStores,
                            const FPName::StoredAttribute* stored = nullptr) const;
    // Reports an error of a declaration once, with the place of its first token.
    void propertyError(QmEngineErrorCode code, CSSPropertyDeclaration* declaration, const UnicodeString& text) const;
    void issueError(QmEngineErrorCode code, const UnicodeString& arg0 = {}, const UnicodeString& arg1 = {},
                    const UnicodeString& arg2 = {}, Area* area = nullptr) const override;
    // The sheet whose declaration won a property (recorded for `content`); null for the style attribute or none.
    CSSStyleSheet* getPropertySheet(ZuName property) const;

    // --- Refinement.
    void refine() override;
    void refineCSSProperty();
    void refine_virticalAlignProperty();
    // The float keyword: none, before, after, start, end, left, right, top, bottom, inside, outside, center,
    // alternate, footnote, sidenote or hide.
    ZuName getFloatProperty() const;
    // The winning declaration of a property given by its qualified name; null when none.
    CSSPropertyDeclaration* getLastPropertyByQName(const UnicodeString& qname) const;
    // Later refinements of generated content (counters, named strings, content).
    // Applies counter-reset and counter-increment (`pageOnly`: only the counters of page contexts, for the page
    // pass) and takes the element's snapshot of the counters in scope.
    void refine_counterProperty(bool pageOnly);
    void refine_stringSetProperty();
    // Turns the element's content value into its text children; whether content was handled.
    bool refine_contentProperty();
    // Places the element's ::first-letter pseudo-element and makes its box from the element's text.
    void refine_firstLetterPseudoElement();

    // --- Named pages.
    void refine_pageProperty();
    // Weighs again the page breaks that changes of page name put before the elements whose start a split of the
    // flow moved on to a new page: spent where the page has the element's page name, in force again where not.
    static void weighPageNameBreaksMovedTo(const XcssElement& root, Area& flow, FObject* formatting);
    // Notes that the page with absolute number `pageNumber` is named from the element's own page value.
    void notePageNamed(int pageNumber);
    static XcssElement* getFirstPageName(ZuNode* node, ZuName* name);
    static ZuName getPageNameWithIncCount(ZuNode* node, bool blank, ZuName pseudo, int increment);
    ZuName getPageNameUsing() const;
    ZuName getLastPageName() const { return getLastPageName(const_cast<XcssElement*>(this)); }
    static ZuName getLastPageName(ZuNode* node);
    static bool hasPageName(ZuNode* node);
    static XcssElement* searchElementHasPageName(ZuNode* node);
    XcssElement* searchPreviousElementHasPageName() const;
    XcssElement* previousElement() const;
    static XcssElement* previousElement(ZuNode* node);
    static ZuName getRootAutoPageName(ZuNode* node);
    static ZuName parsePageName(ZuName name, std::vector<ZuName>* pseudoClasses);
    static void parsePageNameSelector(const UnicodeString& text, std::vector<std::vector<ZuName>>& selectors);
    static ZuName getCurrentPageMasterName(ZuNode* node);
    static ZuName getOddOrEven(int number);
    static bool isWhiteSpaceString(const UnicodeString& text);
    bool hasOutput() const;
    XcssElement* getPageMasterByAbsPageNumber(int absolutePageNumber) const;
    const XcssElement* getConstPageMasterByAbsPageNumber(int n) const { return getPageMasterByAbsPageNumber(n); }
    XcssElement* getCurrentPageMaster() const;
    const XcssElement* getConstCurrentPageMaster() const { return getCurrentPageMaster(); }
    XcssElement* noteCountingPageMaster() const;
    XcssElement* getCurrentFootnoteMaster() const;
    XcssElement* getCurrentSidenoteMaster() const;
    // Whether the element's overflow needs a viewport of its own; `appliesToPage` is set for the root and body,
    // whose overflow the page takes.
    bool isNeedViewport(bool& appliesToPage) const;
    // Numbers the elements in document order.
    void setupNumberForSort();
    void setupNumberForSort(int* counter);
    std::int32_t getDocumentOrder() const { return m_documentOrder; }
    const std::vector<ZuName>& getPageNames() const { return rare().pageNames; }
    int getPageIndex() const { return m_pageIndex; }

    // --- Anonymous boxes.
    // Wraps the element in the table boxes its parent lacks, gives a table part the boxes its children lack, and
    // pairs ruby bases and texts; answers the element now in its place (itself or the outermost wrapper).
    XcssElement* complementCssRules();

    // --- Formatting hooks.
    void beforeFormatting() override;
    void startFormatting() override;
    void endFormatting() override;
    void afterFormatting() override;
    void abortFormatting() override;
    void beforeReflow() override;
    // Sets the link traits of an area the element generated.
    void treatLink(Area* area);
    // Opens and closes the element's absolutely positioned box (around a block container; `container` for list
    // items and tables, whose box holds their own content).
    void startAbsolutePositionBox(bool container);
    void endAbsolutePositionBox();
    // --- Text that waits for later layout (XcssElementPendingText.cpp).
    // Registers an area whose text the element corrects once later layout is known, with the element (once) and
    // with the context: an inline area itself, any other area (the current one when null) through a new inline
    // area made in it.
    void addToPending(Area* area);
    // Registers the first area of the continuation chain of `last`, an area of a pending text, unless `last` is
    // registered already.
    void addTextAreaToPending(Area& last);
    // Evaluates the remaining content value again; true when nothing is pending any more.
    bool resolvePending();
    // Evaluates a pending text's item again and sets its text; true when the item is final. `needsLastPage` (may
    // be null) tells whether it waits for the last page.
    bool resolvePendingText(XcssText* text, bool* needsLastPage);
    // A content value as one text; true when every item is final. The flags may be null.
    bool resolveContentPropertyGetText(const ZuValue& value, UnicodeString* text, bool* pageNumberItem,
                                       bool* needsLastPage);
    // Lays the element's text children out again into the context's current area (`detach`: they are final).
    void formatSelfText(bool detach);
    // Corrects an area of the element's own (an inline area); true when it may leave the pending list.
    bool correctPending(Area* area, bool lastOfLine);
    // Corrects the text area of a pending text; true once a correction finds its text unchanged.
    bool correctPendingText(Area* area, XcssText* text, bool firstOfLine, bool lastOfLine);
    // The reference area a re-layout of the area must start from.
    static Area* getReferenceAreaUsedByReflow(Area* area);
    // Orders the elements of a page by document order.
    struct LessNumberForSort
    {
        bool operator()(const ZuPtr<XcssElement>& a, const ZuPtr<XcssElement>& b) const
        {
            return a->getDocumentOrder() < b->getDocumentOrder();
        }
    };
    // The page pass after a page is finished: the page counters again as that page's elements see them, and the
    // pending areas of its note calls and markers corrected. Leaves the context's counters as it found them.
    static void correctCounterAtPage(Area* page);
    static void correctCounterAtPage_collect(Area* area, std::list<ZuPtr<Area>>* areas,
                                             std::set<ZuPtr<XcssElement>, LessNumberForSort>* elements);
    // Has the pending areas of the list corrected, each of a CSS element or a CSS text that lies in a line, and
    // removes the corrected ones. Before the last page is known only the entries of one page are visited.
    static void correctPendingAreaList(FContext* context, std::list<ZuPtr<Area>>* list);
    // --- Named strings and running elements (NamedStrings.cpp).
    // The running() name of the element's position; empty when it is not a running element.
    ZuName getRunningId() const;
    // The element's string-set, read into its own assignments (rare().lastStringSet).
    void resolveStringSetProperty();
    // The named strings in force when the element is entered (rare().firstStringSet), from the context.
    void copyNamedstringInfoMapFromContext();
    // The element's two maps of named strings keep another element alive: the document it belongs to lists it, to
    // let go of what it keeps when the document ends.
    void noteKeptStrings();
    // Hands over the references that the element's maps of named strings hold, as the document that lists it ends:
    // it lets go of them once every element listed has given up its own.
    void giveUpKeptStrings(std::vector<ZuPtr<XcssElement>>& into);
    // string(): the value of a named string on the current page, at its start, first assignment or end.
    ZuValue string(const ZuValue& name, const ZuValue& position) const override;
    bool string_searchStartByArea(int pageNumber, Area* page, ZuName name, NamedStringInfo* result,
                                  bool lineFallback) const;
    static bool string_searchFirstByArea(int pageNumber, Area* page, ZuName name, NamedStringInfo* result);
    static void string_searchLastByArea(int pageNumber, Area* page, ZuName name, NamedStringInfo* result);
    // element(): puts a copy of the running element of that name for the current page into this element.
    void element(ZuName name, ZuName position);
    static XcssElement* element_searchStartByArea(Area* page, ZuName name, bool lineFallback);
    static XcssElement* element_searchFirstByArea(Area* page, ZuName name);
    static XcssElement* element_searchLastByArea(Area* page, ZuName name);
    // The text of the element's bookmark (outline) entry, from its bookmark-label; empty without one.
    UnicodeString getBookmarkLabel();
    // What the formatting hooks ask of generated content: the ::before or ::after child cascaded (and removed
    // when it generates nothing), the element's quote marks on the context's stack, its named strings entered
    // into the context, the running elements in force copied from the context (and this one entered under its
    // running name), a new span of running elements, and the scope of the counters its children instantiated.
    void checkBeforeAfterContent(ZuName pseudoName);
    void pushQuoteMarks();
    void popQuoteMarks();
    void registerStringSetToContext();
    void takeRunningElementsFromContext();
    void enterRunningElement(ZuName runningName);
    void startRunningElementSpan();
    void closeCounterScope();
    // --- Counters (XcssElementCounters.cpp).
    // The number counter() shows; `pending` (when given) is set when it cannot be known yet.
    int getCounterValue(const ZuValue& counter, bool* pending) const;
    UnicodeString counter(const ZuValue& name, ZuName style) const override;
    UnicodeString counters(const ZuValue& name, const UnicodeString& separator, ZuName style) const override;
    // Cross references to the element whose id a fragment URL names: a bogus text while it is not laid out yet.
    UnicodeString target_counter(const ZuValue& url, ZuName counter, ZuName style) const override;
    // The suppression and merging of a page citation, as the element's properties ask for them.
    void noteCitationSettings() const;
    UnicodeString target_counters(const ZuValue& url, ZuName counter, const UnicodeString& separator,
                                  ZuName style) const override;
    ZuValue target_text(const ZuValue& url, const ZuValue& which) const override;
    // The text a leader() repeats: ". " for dotted, "_" for solid, " " for space, else the pattern's own text.
    ZuValue leader(const ZuValue& pattern) const override;
    // The element's own counter of that name, or null; the same for a node that is a CSS element.
    CSSCounter* getCSSCounter(ZuName name) const { return m_counterMap ? m_counterMap->get(name) : nullptr; }
    // Whether the element instantiated a counter.
    bool holdsCounters() const { return m_counterMap && !m_counterMap->empty(); }
    static CSSCounter* getCSSCounter(const ZuNode* node, ZuName name);
    // The innermost counter of the name in scope at the element, and every one of them (outermost first).
    CSSCounter* findCSSCounter(ZuName name) const;
    ZuPtr<CSSCounterList> findCSSCounterList(ZuName name) const;
    // Instantiates a counter on the element (on the root element for a page context).
    CSSCounter* createCSSCounter(ZuName name) const;
    // The counters of the name in the element's snapshot; its innermost counter.
    CSSCounterList* getCurrentCSSCounterList(ZuName name) const;
    CSSCounter* getCurrentCSSCounter(ZuName name) const;
    // Parses a counter-reset or counter-increment value into `map` (merged: increments add, resets replace).
    bool parseCSSCounterValue(ZuValue value, int defaultNumber, CSSCounterMap* map, FPName property) const;
    void counterReset(ZuName name, int value, bool pageOnly);
    void counterIncrement(ZuName name, int delta, bool pageOnly);
    // Shares other's counter state (the page maker hands one page master's counters to the next).
    void copyCSSCounters(const XcssElement* other);
    // Drops the snapshot and the element's own counters; the second also empties the context's scope.
    void removeCounters();
    void removeContextCounters();
    // Puts the element's snapshot back into the context (before page-margin boxes, before a re-layout).
    void restoreCounter();
    bool startReflow() override;
    // The note calls in the pieces kept count as if they were formatted again.
    void keptByReflow(Area* area) override;
    // The footnote or side-note number of a note-area master or a note marker.
    std::int32_t noteNumber = 0;
    // Whether the area lies in a page-margin box.
    static bool s_isInPageMarginBox(const Area* area);
    // Whether a page shows nothing but out-of-line content; whether an area is out of line.
    static bool s_isBlankPage(PageViewportArea* page);
    // The first page region reference area of a page: its main region (margin boxes lie outside it).
    static Area* s_getMainRegion(Area* page);
    static bool s_isOutOfLineArea(const Area* area);

    // --- Absolutely and fixed positioned boxes (XcssElementPositioned.cpp).
    // Places the areas of an absolutely positioned box again against `reference`, after that flow moved.
    void relocateAbsolutePositionBox(Area* box, Area* reference);
    // The offset plus the element's margin, border and padding on that absolute side (NaN stays NaN).
    ZuLength getContentPosition(ZuName side, ZuLength offset) const;
    // Where the element's content edge on that side lies against the containing area (its padding edge).
    ZuLength getContentPosition(ZuName side, Area* containingArea) const;
    // Whether the element's margin on that absolute side is auto.
    bool isContentPositionAuto(ZuName side) const;
    // While a box is open: the area that was current when it opened; the pending areas of that moment and the
    // overflow record of its condense attempts are in rare().
    ZuPtr<Area> staticPositionArea;
    // Tests of pseudo-classes. Text nodes and pseudo-elements are not siblings here.
    bool isOnlyChild() const;
    // The only child of its local name.
    bool isOnlyOfType() const;
    // No text (white space counts) and no element child; empty ::before and ::after children are allowed.
    bool isEmpty() const;
    bool isLink() const;
    // Makes and appends the child pseudo-element of that name unless it exists or may not exist. Matching calls it
    // when a selector whose subject is that pseudo-element matches this element up to the pseudo-element.
    void makePseudoElement(ZuName name);
    // Records the pseudo-element's name and puts it at its place among the children (::first-line first,
    // ::first-letter second, ::after last); a name already appended is not appended again.
    void makePseudoElement_appedChild(class XcssPseudoElement* pseudo);

    // --- The content value (XcssElementContent.cpp).
    // What a content item's function calls say of it: bits of url, leader, targets, page counters and numbers.
    struct ResolveContentFlags
    {
        XcssElement* element = nullptr;
        std::uint8_t flags = 0;
        // The item read a text whose value is not known yet: it waits for it.
        bool readsUnknown = false;
        // Adds the bits of one recorded call.
        void checkFunctionInfo(ZuName function, const std::vector<ZuValue>& arguments);
        void check(std::vector<ZuValue>* values);
    };
    // The specified content: the explicit value, else the value still pending.
    ZuValue getExplicitContentProperty() const;
    // The explicit value of a property, given by the attribute that holds it on a CSS element
    // (`FPName::storedAttribute(true)`): a reader that asks the same property of every element finds that attribute
    // once, where each ask by the property's name finds it again.
    bool hasExplicitAttribute(const FPName::StoredAttribute& stored) const
    {
        return hasAttributeNS(stored.namespaceUri, stored.localName);
    }
    ZuValue getExplicitAttribute(const FPName::StoredAttribute& stored) const
    {
        return getAttributeValueNS(stored.namespaceUri, stored.localName);
    }
    // The specified content in force: the element's own, else that of the nearest ancestor that specifies one (null
    // when none does); `own` tells whether it is the element's.
    ZuValue contentInForce(bool& own) const;
    // Whether the element or an ancestor specifies content.
    bool hasContentProperty() const;
    // Turns a content value into the element's text children; whether no item is pending. `apply` on the first
    // resolution (it records what is pending), not when pending content is resolved again.
    bool resolveContentProperty(ZuValue value, bool apply);
    void resolveContentPropertySub(std::vector<ZuValue>* items, std::vector<ResolveContentFlags>* flags,
                                   std::vector<ZuValue>* results);
    // The items of a content value, unevaluated: a list's items, or the tokens of its text with function calls
    // whole.
    static std::vector<ZuValue> splitContentItems(const ZuValue& value);
    // The texts of the element's own text children; of its whole subtree (::before and ::after left out with
    // `skipBeforeAfter`). Given `unknown`, the texts whose value is not known yet are left out, and it says whether
    // there were any.
    UnicodeString getSelfOnlyText() const;
    UnicodeString getSelfText(bool skipBeforeAfter, bool* unknown = nullptr) const;
    // The element was made from a content value and does not resolve content itself.
    bool generatedContent = false;
    // The element belongs to a placed copy of the running element of that name (empty otherwise).
    ZuName runningCopyOf;

    // The running elements in force when the element was entered (start of span, assigned since, last); empty
    // maps in a document that has none.
    const RunningElementMap& getStartRunningElements() const;
    const RunningElementMap& getAssignedRunningElements() const;
    const RunningElementMap& getLastRunningElements() const;
    bool runningElementsTaken = false;
    // Absolute page numbers of the last formatting pass through the element.
    std::int32_t startPageNumber = 0;
    std::int32_t endPageNumber = 0;
    // What few elements hold, made on the first write: a long document holds many elements, and held in each, these
    // would make every one of them much larger for the few that use them.
    struct RareState
    {
        // The names of the pseudo-elements already appended to the element.
        std::set<ZuName> appendedPseudoElementNames;
        // The named strings in force when the element was entered, and its own assignments.
        NamedStringMap firstStringSet;
        NamedStringMap lastStringSet;
        // Content values that depend on later layout, and their areas' ids.
        std::map<ZuName, ZuValue> pendingContentValues;
        std::vector<std::int32_t> pendingAreaIds;
        // While a positioned box is open: the pending areas of the moment it opened, which a box formatted again
        // condensed puts back; the overflow record of the box's condense attempts.
        std::list<ZuPtr<Area>> pendingAreasAtBoxStart;
        OverflowCondenseContentDim lastCondenseAttempt;
        // Named pages: the decomposed `page` value.
        std::vector<ZuName> pageNames;
        // A page break that a change of page name put before the element, which is spent (the element's own
        // values put back) while the element's start stands on a page of that name.
        struct PageNameBreak
        {
            // The properties the break writes (see `pageNameBreakProperties`).
            static constexpr std::size_t propertyCount = 4;
            // The page name the break is for.
            ZuName pageName;
            // The values the element's own style gives those properties, null where it gives none.
            std::array<ZuValue, propertyCount> ownValues;
            // The values the break gave them, kept while it is spent.
            std::array<ZuValue, propertyCount> breakValues;
            bool spent = false;
            // The number of the last page named from the element's own page value while the break stood, which
            // does not spend it: that page holds the content before the element.
            int lastPageNamedWhileStanding = 0;
        };
        std::optional<PageNameBreak> pageNameBreak;
        // On the root element: how many elements of the document have been given such a break.
        int pageNameBreakCount = 0;
        // The sheet of the declaration that gave a property (content only).
        std::map<ZuName, ZuPtr<CSSStyleSheet>> propertySheets;
        // The document that lists the element while its named strings keep another element alive.
        XcssDocument* keptStringsListedIn = nullptr;
    };
    // The element's rare state to read: an empty one shared by every element that has made none.
    const RareState& rare() const;
    // The element's rare state to change, made now if need be.
    RareState& rareToWrite();
    // Of the content that waits for later layout:
    bool pendingNeedsLastPage = false;
    bool pendingAnchorSuppressed = false;
    bool pendingInCallOrMarker = false;
    // target-text() found a part of what it read not known yet while the element's content was evaluated: it
    // left that part out, and the item that called it waits.
    mutable bool readUnknownValue = false;
    // A page-number citation: the element's content is the page number of a citation (`mergePageNumbers`: it may
    // merge with the citation before it on the line, as the options say), and the three texts a merge shows in its
    // place (range separator, suffix of one following page, suffix of several), empty until noted.
    // target-counter() of the page writes them on the citing element while its content is evaluated.
    mutable bool pageNumberCitation = false;
    mutable bool mergePageNumbers = false;
    using PageNumberTexts = std::array<UnicodeString, 3>;
    const PageNumberTexts& getPageNumberTexts() const;
    // A list item whose marker box was placed inside a descendant, or outside the item.
    bool markerInDescendant = false;
    bool markerOutsideItem = false;
    // Set by the HTML element class when it appends content.
    bool appendedToBody = false;
    // A clone made by makeBidiUncle.
    bool bidiUncle = false;
    // The bidi manager as it was before generated content resolved as one unit pushed its level; put back at the
    // element's end.
    ZuPtr<GyrText::QmBidiManager> savedBidiState;
    // The page-counter value a counter-reset or -increment of the element gives, still to be applied.
    ZuValue pageCounterValue;
    bool pageCounterChanged = false;
    bool formattingStarted = false;
    bool m_leaderBlock = false;
    const FObject* m_initialLetterContainer = nullptr;

protected:
    // Copies into a fresh clone what a clone keeps of a CSS element.
    void copyCssStateInto(XcssElement& copy) const;
    // One record of a declaration at an origin (the current one for the cascade), with the next collection
    // number; the record set is made on first use.
    void addRecord(CSSPropertyDeclaration* declaration, const class SelectorSpecificity& specificity,
                   CSSStyleSheet* sheet);
    void addRecord(CSSPropertyDeclaration* declaration, std::int32_t origin);

private:
    // What the element's values inherit, and some initial values, follow its display model and its ancestors'
    // (the model's formatting-object name, a marker's list item, a reference area's indent): a new model or none
    // counts as a write to the element's store, so that the answers kept below it are resolved afresh.
    void modelChanged() const noexcept { propertiesChanged(); }
    // How the element takes part in bidi resolution, by its display model, and what an inline box opens.
    enum class BidiKind
    {
        None,        // lays nothing out: passed over
        InlineBlock, // one object, its content resolved apart
        Graphic,     // one object
        InlineBox,   // an inline box or override
        Other        // ends the run
    };
    struct InlineBoxBidi
    {
        ZuName unicodeBidi;
        ZuName direction; // its own, when it gives one
        bool ownDirection = false;
        bool ownUnicodeBidi = false;
        bool generated = false; // it has a content value
    };
    std::unique_ptr<GyrText::BidiProcIF> makeInlineBoxAdapter(InlineBoxBidi box, bool asUnit);

    // Whether bidi restructuring split the element or inserted objects into its subtree.
    bool isBidiAffected() const;
    // A content item matched among the element's texts after bidi restructuring, from the running index `k`:
    // take texts[k - 1], make no node for the item, or process no more items.
    enum class MatchStep
    {
        Take,
        Skip,
        Stop,
    };
    static MatchStep matchBidiText(const std::vector<XcssText*>& texts, const ZuValue& item, std::size_t& k);
    // The steps of resolveContentProperty over one content value.
    class ContentResolver;
    // Whether the value is exactly element(name[, which]); applied, the running element is placed.
    bool isElementFunction(const ZuValue& value, bool apply);
    // The text a pending number shows until it is known.
    UnicodeString placeholderNumber(std::uint8_t flags, const FContext* context) const;
    // The text of the element's placeholder-number, which numbers not known yet show; empty when none is given.
    UnicodeString assumedNumber() const;
    // The text of a quote keyword (and its step of the quote depth); false for any other keyword.
    bool quoteText(ZuName keyword, FContext* context, UnicodeString& text) const;
    bool m_quotesPushed = false;
    // What the line of a corrected pending text needs to know to decide on a re-layout.
    struct LineCorrection
    {
        Area* area = nullptr;
        UnicodeString oldText;
        UnicodeString newText;
        bool breakable = false;
        bool lineChanged = false;
    };
    // Justifies a corrected line again (and, for a text, reserves a re-layout where it may not fit); a ::marker
    // box keeps its end edge.
    void refinishCorrectedLine(LineArea* line, const LineCorrection* correction);
    // Right-to-left text laid out again: through the bidi manager, or inside a new bidi-override element.
    // Each answers the first area the text now shows in, in the place of `area`, which leaves its parent.
    Area* relaidThroughBidiManager(FContext& context, Area& area, XcssText& text, FObject& governing,
                                   GyrText::QmBidiManagerRev41IF& manager);
    Area* relaidInBidiOverride(FContext& context, Area& area, XcssText& text, FObject& governing);
    Area* formatTextAgain(FContext& context, Area& area, XcssText& text, bool wrapped);
    // A text laid out again through the bidi manager waits on for the next correction in its first area in `line`.
    void waitAgain(XcssText& text, LineArea& line);
    // Opening a positioned box; resolving its auto offsets and sizes.
    class PositionedBoxStart;
    void finishPositionedBox(Area& box);
    void refine_counterPropertySub(bool pageOnly);
    // The element's depth in the node tree, which orders the counters of one scope list.
    std::int32_t getTreeDepth() const;
    // The ::before child, when the element is not itself a pseudo-element.
    const XcssElement* getBeforePseudoElement() const;
    // The counters the element instantiated, its snapshot, and copies of what its children instantiated. Few
    // elements instantiate counters, so the two maps are made when the first counter goes in (or when another
    // element takes them over to share them).
    mutable ZuPtr<CSSCounterMap> m_counterMap;
    ZuPtr<CSSCounterListMap> m_savedCounterListMap;
    mutable ZuPtr<CSSCounterMap> m_scopeCounterMap;
    static CSSCounterMap& madeMap(ZuPtr<CSSCounterMap>& map);
    // The float keyword as the computed values give it, and the answer kept: layout asks whether an element is out
    // of line, or sets up a reference area, a dozen times over. `ownStoresOnly` is cleared when the keyword came
    // from anything but the element's own stores (a computed value, or the parent's keyword through inherit).
    ZuName readFloatProperty(bool& ownStoresOnly) const;
    mutable KeptName m_floatKeyword;

    // The element's display value after the bidi and writing-mode adjustments of an inline box.
    ZuName adjustDisplayValue(ZuName display);
    // The hanging offset of an outside marker generated inside a block nested in its list item.
    void setMarkerHangingOffset();
    void applyMarkerPosition();
    // Collects the style text of an SVG fragment rooted here from a sheet's rules.
    bool isSvgFragmentRoot() const;
    void collectSvgStyleText(CSSStyleSheet* sheet);
    // The rules of a list, in source order, handed to applyRule.
    void applyRuleList(const CSSRuleList* rules);
    // Writes one record's declaration.
    void applyRecord(const class CSSPropertyWithPriority& record);
    // The missing-parent and missing-children steps of the anonymous boxes.
    XcssElement* wrapInMissingParent();
    void wrapMisplacedChildren();
    void pairRubyChildren();
    // The temporary walk: this element and the ancestors that need a model, innermost first.
    void collectElementsNeedingModel(std::vector<XcssElement*>& out);
    // Answers `question` with the models that a cascade that is not kept gives this element and the ancestors that
    // need one, and drops those models afterwards: the question comes before their turn in the formatting loop.
    template <typename Question> auto askWithTemporaryModels(Question question)
    {
        std::vector<XcssElement*> walked;
        collectElementsNeedingModel(walked);
        auto answer = question();
        for (auto it = walked.rbegin(); it != walked.rend(); ++it)
            (*it)->clearDisplayModel();
        return answer;
    }
    // Pieces of startFormatting.
    void treatChangeBar(FContext& context);
    void anchorPendingContent(FContext& context);
    void applyPageCounter(FContext& context);
    void markRelativePosition(FContext& context);
    // The page name decomposed from the element's `page` value; whether it has items.
    bool decomposePageValue(std::vector<ZuName>& names, bool report);

    std::vector<XcssElement*> m_temporaryModelElements;
    std::int32_t m_documentOrder = 0;
    ZuName m_prefix;
    ZuName m_localName;
    ZuName m_localNameLow;
    ZuName m_namespaceUri;
    ZuPtr<DisplayModel> m_displayModel;
    ZuPtr<CSSPropertyWithPrioritySet> m_cascadedProperties;
    // What a temporary cascade collected, and the element's attributes and writing mode as applying it left them.
    // Once the temporary model is dropped, the element's own cascade collects again: when it finds the same
    // declarations and the element as that cascade left it, applying them again would write what is there, and
    // the stores stay as they are. Kept until the next collection or the end of the element's formatting.
    struct KeptCascade
    {
        struct Attribute
        {
            ZuName namespaceUri;
            ZuName prefix;
            ZuName localName;
            ZuValue value;
        };
        // The records of the collection, in the order they were made, and the number of records of the set.
        std::vector<const CSSPropertyWithPriority*> records;
        std::size_t recordCount = 0;
        std::vector<Attribute> attributes;
        ZuWritingMode writingMode{};
        ZuWritingMode sourceWritingMode{};
        bool hasSource = false;
    };
    std::unique_ptr<KeptCascade> m_keptCascade;
    std::unique_ptr<KeptCascade> keepCascade(std::vector<const CSSPropertyWithPriority*> collected) const;
    // Whether the element is as the kept cascade left it (its records, attributes and writing modes).
    bool keptCascadeStands(const KeptCascade& kept) const;
    // The object whose writing mode the element's starts from.
    const FObject* writingModeSource() const;
    std::int32_t m_cascadeOrigin = 0;
    std::int32_t m_declarationSequence = 0;
    bool m_cascadeDone = false;
    ZuPtr<CSSStyleDeclaration> m_style;
    // Spends the element's page-name break, or puts it back in force, for the page that holds `startArea`, where
    // the element's start stands (the page in use when no page holds it).
    void weighPageNameBreak(const Area* startArea);
    // Named pages: the position in the decomposed `page` value (rare().pageNames; 0 and 1 select the first name,
    // 0 also marks the element's first page), and the flag that the next refinement advances the position.
    std::int32_t m_pageIndex = 0;
    bool m_pageAdvance = false;
    // On the root element: the page name that stands for auto.
    ZuName m_rootAutoPageName;
    bool m_cssRefined = false;
    std::unique_ptr<RareState> m_rare;
    // State that few elements hold, made on first use: a long document holds many elements.
    mutable std::unique_ptr<PageNumberTexts> m_pageNumberTexts;
    struct RunningElementsInForce
    {
        RunningElementMap startRunningElements;
        RunningElementMap assignedRunningElements;
        RunningElementMap lastRunningElements;
    };
    std::unique_ptr<RunningElementsInForce> m_runningElements;
};

// XcssPageMaster: the page master of a CSS page, with the page position it was chosen for.
class XcssPageMaster;

} // namespace GyrEngine
