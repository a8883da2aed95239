// Area: a node of the area tree, the base of every area class.
//
// Every page, region, flow, column, block, line, inline, text, table, float and footnote area derives from it. An
// area is an element of its AreaTree: its children are its child areas, its attributes its stored traits. Beside
// the element it carries what layout asks at every step without an attribute lookup: the generating formatting
// object, its block- and inline-progression dimension ranges, three flag words (AreaFlags.h), the links to the
// other pieces of an area split across columns or pages, a serial area id, and the document ids registered on it.
//
// Ownership: the tree owns its areas as nodes. An area holds counted references to its generating object, to its
// marker and to the object whose page-number check waits on it, and owns its id set. Its pieces and its last clone
// are named, never owned (ZuNPtr): splitArea and unsplitArea keep a split area's pieces consistent, a piece that
// dies unlinks itself from its neighbours, and noteFreed forgets any other named node that is freed.
//
// The virtual operations below are the whole interface that layout dispatches on; each default is the answer of
// an area that has nothing of the kind ("no floats here", 0, null, the empty name).
#pragma once

#include "areas/AreaFlags.h"
#include "areas/QmLink.h"
#include "areas/QmOutlineItem.h"
#include "common/ZuElement.h"
#include "common/ZuNPtr.h"
#include "common/ZuPtr.h"
#include "common/ZuRectT.h"
#include "common/ZuValue.h"
#include "properties/FPName.h"
#include "traits/QmAnnotation.h"
#include "traits/QmBackground.h"
#include "traits/QmBorder.h"
#include "traits/QmLengthRange.h"
#include "traits/QmSide.h"
#include "traits/QmSpace.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace ZuCommonNS {
class ZuColor;
class ZuLang;
class ZuMutex;
class ZuScript;
class ZuTokenizer;
class ZuTransMatrix;
} // namespace ZuCommonNS
namespace GyrFont {
class QmFont;
class QmStringWithGlyphInfo;
} // namespace GyrFont

namespace GyrEngine {

using icu::UnicodeString;
using ZuCommonNS::ZuColor;
using ZuCommonNS::ZuLang;
using ZuCommonNS::ZuLength;
using ZuCommonNS::ZuName;
using ZuCommonNS::ZuNPtr;
using ZuCommonNS::ZuPtr;
using ZuCommonNS::ZuScript;
using ZuCommonNS::ZuTransMatrix;
using ZuCommonNS::ZuValue;
using ZuCommonNS::ZuWritingMode;
using ZuAreaRect = ZuCommonNS::ZuRectT<ZuLength>;

class AreaRoot;
class AreaTree;
class FlowReferenceArea;
class FContext;
class FObject;
class FOTree;
class Formatter;
class LineArea;
class QmBackground;
class QmBorder;
class QmCompoundRect;
class QmLeader;
class QmSettings;
class QmTextDecoration;
class RegionViewportArea;

// The link, outline-item and annotation questions are bases without data: each reads the area's traits.
class Area : public ZuCommonNS::ZuElement, public QmLink, public QmOutlineItem, public QmAnnotation
{
    ZU_DECLARE_TYPE(Area, ZuCommonNS::ZuElement, 0x8FB14FF9)
public:
    // The kind of number getFormattedPageNumber is asked for.
    enum PageNumberType : std::int32_t
    {
        PAGE_NUMBER = 0,
        ABS_PAGE_NUMBER = 1,
        PENDING_PAGE_NUMBER = 2,   // provisional: 0 in the page's format
        PENDING_PAGE_ESTIMATE = 3, // the page number plus s_pendingPageEstimateAhead, no format
        GIVEN_NUMBER = 4,          // the caller's value in the page's format
        COLUMN_NUMBER = 5,
        PENDING_COLUMN_NUMBER = 6,
        LINE_NUMBER = 7,
        FOOTNOTE_NUMBER = 8,
    };
    // How many pages past the citation's own page a pending page number is estimated at: the text made from the
    // estimate stands in for the number until the cited page is known.
    static constexpr int s_pendingPageEstimateAhead = 500;

    // One optional-content layer of the document, as its definition in the layer-settings property gives it (the
    // area root keeps the list). States are 0 when not given, 1 for on and 2 for off.
    struct LayerSetting
    {
        UnicodeString name;
        std::int32_t state = 0;
        std::int32_t viewState = 0;
        std::int32_t printState = 0;
        std::int32_t exportState = 0;
        bool locked = false;
        UnicodeString creator;
        ZuName creatorSubtype; // artwork, technical or none
        UnicodeString language;
        std::string languageUtf8;
        bool languagePreferred = false;
        float zoomMin = std::numeric_limits<float>::min();
        float zoomMax = std::numeric_limits<float>::max();
        ZuName userType; // individual, organization, title or none
        std::vector<UnicodeString> userNames;
        ZuName pageElement; // background, foreground, header-footer, logo or none
        ZuName intent;      // view, design, all or none
    };

    // The stored pair of intrusion adjustments of a block (NaN until computed; a NaN reads as 0).
    struct IntrusionAdjustment
    {
        ZuLength start = ZuLength::autoLength();
        ZuLength end = ZuLength::autoLength();
    };

    // Builds the element in `document` (an AreaTree) with all dimension ranges unset, then takes an area id.
    Area(ZuCommonNS::ZuDocument* document, FObject* generatedBy);
    ~Area() override;
    void setAreaId();
    std::int32_t getAreaId() const { return m_areaId; }

    // Asked of an area, the names the link and the outline item share are the link's; an outline item is asked
    // through getOutlineItem.
    using QmLink::getActionType;
    using QmLink::getExternalDestination;
    using QmLink::getInternalDestination;
    using QmLink::getNewWindow;

    // --- The element interface.
    ZuName getLocalName() const override { return getAreaName(); }
    ZuName getNamespaceUri() const override;
    ZuName getFOName() const;
    ZuName getFOLocalName() const;
    ZuPtr<ZuCommonNS::ZuNode> cloneNode(bool deep) const override;
    void finishAttributes() override;
    bool appendChildEx(ZuCommonNS::ZuNode* child) override;
    // Areas take no character data: adds nothing.
    bool appendChildText(const UnicodeString& text) override;
    UnicodeString getBaseUri() const override;
    void setAttributeEx(ZuName namespaceUri, ZuName prefix, ZuName localName, const UnicodeString& value) override;
    // Rebuilds the fields of an area read from an area-tree file from its traits, once it stands in its parent.
    void finishTraitsOnLoad();
    virtual bool isArea() const { return true; }

    // --- Flag words.
    std::uint32_t getFlags2() const { return m_flags2; }
    bool hasFlag2(std::uint32_t mask) const { return (m_flags2 & mask) != 0; }
    void setFlag2(std::uint32_t mask, bool on = true) { m_flags2 = on ? (m_flags2 | mask) : (m_flags2 & ~mask); }
    std::uint32_t getFlags3() const { return m_flags3; }
    bool hasFlag3(std::uint32_t mask) const { return (m_flags3 & mask) != 0; }
    void setFlag3(std::uint32_t mask, bool on = true) { m_flags3 = on ? (m_flags3 | mask) : (m_flags3 & ~mask); }

    // --- What the area is (virtual kind queries). The kinds that a class and its subclasses all are are read from
    // the type path: layout asks them of nearly every area it passes, and a virtual call for each, its target
    // changing with the kind of area, cost more than the answer. The classes are known here by their place in the
    // path, which each one's header checks.
    static constexpr std::size_t s_depth = s_typePath.size() - 1;
    static constexpr ZuCommonNS::ZuTypeAt s_normalAreaType{s_depth + 1, 0x20E76403};
    static constexpr ZuCommonNS::ZuTypeAt s_inlineAreaType{s_depth + 2, 0x54A956B8};
    static constexpr ZuCommonNS::ZuTypeAt s_textAreaType{s_depth + 3, 0xD07B4FE3};
    static constexpr ZuCommonNS::ZuTypeAt s_lineAreaType{s_depth + 3, 0xDB344598};
    static constexpr ZuCommonNS::ZuTypeAt s_ellipsingTextAreaType{s_depth + 4, 0x667EEFDD};
    virtual ZuName getAreaName() const = 0;
    // The area-class keyword (xsl-normal, ...); the empty name for classes without one.
    virtual ZuName getAreaClass() const;
    virtual bool isAbsolute() const { return false; }
    virtual bool isStackable() const { return false; }
    // A stackable block or inline area, but the line of ellipsis markers.
    bool isNormalArea() const { return holdsType(s_normalAreaType) && !holdsType(s_ellipsingTextAreaType); }
    virtual bool isSpecialNonReferenceNormalArea() const { return false; }
    virtual bool isReferenceArea() const { return false; }
    virtual bool isViewportArea() const { return false; }
    bool isLineArea() const { return holdsType(s_lineAreaType); }
    virtual bool isGlyphArea() const { return false; }
    virtual bool isFlowReferenceArea() const { return false; }
    virtual bool isInlineTable() const { return false; }
    virtual bool usesLargeAllocationRect() const { return false; }
    virtual bool isFloat() const { return false; }
    virtual bool isTableRelated() const { return false; }
    virtual bool isFlowRootReferenceArea() const { return false; }
    virtual bool isColumnFlowReferenceArea() const { return false; }
    virtual bool isSeparator() const { return false; }
    virtual bool isBlock() const { return false; }
    bool isInline() const { return holdsType(s_inlineAreaType); }
    virtual bool isInlineBlock() const { return false; }
    virtual bool isGraphic() const { return false; }
    virtual bool isLeader() const { return false; }
    virtual bool isCJKDistribute() const { return false; }
    virtual bool isSplitedFirstLetter() const { return false; }
    virtual bool isFitInnerContents() const { return false; }
    // Text areas. The node's own isText tells character data, which an area never holds: it is hidden here so that
    // the area's test is the one asked.
    bool isTextArea() const { return holdsType(s_textAreaType); }
    bool isText() const = delete;
    // Whether the area belongs to a CSS document.
    bool isCSS() const;
    // A special normal area: content that the progress cursor takes as one item.
    bool isSpecialNormalArea() const;

    // --- Generating object, marker and the run around the area.
    FObject* getFObject() const { return m_generatedBy.get(); }
    FObject* getGeneratedByNode() const { return m_generatedBy.get(); }
    // The object whose properties set up borders, padding and traits (a page master for a page, ...).
    FObject* getSetupBy() const;
    ZuName getSetupByName() const;
    FObject* getBackgroundSetupBy() const;
    ZuName getBackgroundSetupName() const;
    // The marker whose retrieved content made the area; null otherwise. Held counted, so that an area kept after
    // its objects were freed never names a dead marker.
    FObject* getMarker() const { return m_marker.get(); }
    void setMarker(FObject* marker);
    // The object whose page-number check waits for this area.
    FObject* getPageNumberCheck() const { return m_pageNumberCheck.get(); }
    void setPageNumberCheck(FObject* fo);
    virtual FObject* getFOPageMaster() const;
    virtual FObject* getFORegion() const;
    virtual FObject* getFOFlow() const;
    // The retrieve-marker or retrieve-table-marker that returned the area's content; null otherwise.
    FObject* getReturnedBy() const;
    AreaTree* getAreaTree() const;
    Formatter* getFormatter() const;
    FOTree* getFOTree() const;
    AreaRoot* getAreaRoot() const;
    FContext* getFContext() const;
    QmSettings* getSettings() const;

    // --- Continued pieces, splitting and cloning.
    Area* getPreviousContinued() const;
    Area* getNextContinued() const;
    // Set the links and the has-previous (has-next) flag exactly when the link is not null.
    void setPreviousContinued(Area* area);
    void setNextContinued(Area* area);
    // Takes the area out of its chain of pieces: the pieces before and after it are linked to each other.
    void leaveContinuedChain();
    // The piece right before this one, `previousId`, has gone with its page, already output, though this piece
    // still goes on from it: the area-tree file goes on naming it, as it does while the page is kept. The link
    // goes to the piece before the freed one, if one is left, and a new link forgets the freed piece.
    void goOnFromFreedPiece(std::int32_t previousId);
    // The id of the piece right before this one, as the area-tree file names it: the one gone with its page, else
    // the linked piece; nothing when the area starts its chain.
    std::optional<std::int32_t> getPreviousPieceId() const;
    Area* getFirstContinued() const;
    Area* getLastContinued() const;
    // Splits this area and the areas down to `at`, so that `at` and what follows go into new pieces; answers the
    // new piece of this area.
    ZuPtr<Area> splitArea(Area* at);
    // Merges the following pieces back into this one.
    virtual void unsplitArea();
    virtual ZuPtr<Area> clone(bool deep) const;
    Area* getLastClone() const { return m_lastClone.get(); }
    // Links the pieces of the latest clones of a continued chain as the originals are linked.
    void linkClonedContinued() const;
    // A freed object or area that this area names (marker, piece, last clone) no longer is named here.
    void noteFreed(const ZuCommonNS::ZuNode* node);

    // --- Lifecycle.
    virtual void begin();
    virtual void finish();
    virtual void refinish();
    // Whether the area draws a revision bar of its own or carries open change bars, which finishing marks on its flow.
    virtual bool hasRevisionBarTraits() const;
    // refinish on every area of the subtree.
    void refinish2();
    virtual bool hasPendingContent() const;
    virtual bool isFinished() const { return !hasFlag(AreaFlag::Unfinished); }
    virtual bool hasUnfinishedAreas() const;
    virtual void notifyChangePlacement(bool placed);
    virtual bool notifyAddFloatReferenceArea(const Area* area);
    Area* getLastUnfinishedNormalArea() const;
    // Whether the area must not be broken: marked so, or inside something marked so, or outside every flow.
    bool isUnbreakable() const;
    // The two locks of the page: late changes to pending areas, and rendering by a host thread.
    ZuCommonNS::ZuMutex* getPagePendingAreaLock() const;
    ZuCommonNS::ZuMutex* getRenderingPageLock() const;
    // Run on the area root at the start of a run: the required engine version of the document.
    void checkRequiredVersion() const;

    // --- Ancestors and children.
    // The neighbours in the tree that are areas. Layout takes these steps millions of times a document (the walks up
    // to the reference area or the page, along a line's items), so they are read here, where the callers see them.
    Area* getFirstChildArea() const { return asArea(getFirstChild()); }
    Area* getLastChildArea() const { return asArea(getLastChild()); }
    Area* getNextSiblingArea() const { return asArea(getNextSibling()); }
    Area* getPreviousSiblingArea() const { return asArea(getPreviousSibling()); }
    Area* getFirstChildNormalArea() const;
    Area* getLastChildNormalArea() const;
    Area* getPreviousSiblingNormalArea() const;
    Area* getParentArea() const { return asArea(getParentNode()); }
    // The nearest proper ancestor that is a page viewport area; null when the area is on no page.
    Area* getContainingPage() const;
    RegionViewportArea* getContainingRegion() const;
    Area* getContainingReferenceArea() const;
    Area* getContainingBlockArea() const;
    LineArea* getContainingLineArea() const;
    ZuWritingMode getReferenceWritingMode() const;
    bool isChildOfViewportArea() const;
    // Whether block and inline progression are swapped against the parent.
    bool isBpIpSwapped() const;
    bool isVerticalWritingMode() const { return hasFlag(AreaFlag::WritingModeVertical); }
    // The writing-mode code of the flag word.
    ZuWritingMode getWritingMode() const
    {
        return static_cast<ZuWritingMode>((getFlags() & AreaFlag::WritingModeMask) >> AreaFlag::WritingModeShift);
    }
    void setWritingMode(ZuWritingMode code)
    {
        setFlags((getFlags() & ~AreaFlag::WritingModeMask) |
                 (static_cast<std::uint32_t>(code) << AreaFlag::WritingModeShift));
    }
    virtual Area* getAnchorArea() const { return nullptr; }
    // A block viewport whose content can be broken inside; false for every other area.
    virtual bool checkBlockViewportAreaBreakable() const { return false; }
    virtual bool hasFixedAbsoluteFloatArea() const;

    // --- Columns, pages, volumes and numbers.
    virtual int getColumnNumber() const;
    virtual int getColumnCount() const;
    virtual int getColumnSpan() const;
    virtual ZuLength getColumnGap() const;
    bool isFirstColumn() const;
    bool isLastColumn() const;
    // In the last column of its page (the only column of a single-column page included).
    bool isLastPageColumn() const;
    virtual int getPageNumber() const;
    virtual int getAbsPageNumber() const;
    // Page viewports store the number and answer the previous one; other areas store nothing and answer 0.
    virtual int setAbsPageNumber(int number) { return 0; }
    virtual int getAbsVolumeNumber() const;
    int getUnformattedPageNumber(PageNumberType type) const;
    // The number of the kind asked for as formatted for display; the out-arguments may be null.
    virtual UnicodeString getFormattedPageNumber(UnicodeString* prefix, UnicodeString* suffix, int* number,
                                                 PageNumberType type = PAGE_NUMBER, int value = 0, int base = 0) const;
    int getFootnoteNumber() const;
    // The page-number prefix and suffix of the containing page.
    UnicodeString getPageNumberPrefix() const;
    UnicodeString getPageNumberSuffix() const;
    virtual UnicodeString getFormat() const;
    virtual bool getOutputVolumeBreak() const;
    virtual UnicodeString getOutputVolumeFilename() const;
    // Line-number chains: members are number areas and the flows that hold chains of their own.
    virtual void remakeLineNumberArea(bool renumber) {}
    virtual int getLineNumber() const { return 0; }
    virtual void clearLineNumber(int number) {}
    virtual Area* getNextNumberArea() const { return nullptr; }
    virtual void setNextNumberArea(Area* area) {}
    // The flow whose chain holds this area's number areas: the nearest page or column flow above it, or its next
    // piece when the split moved the chain on; null when none.
    FlowReferenceArea* getAncestorFlowReferenceAreaForLineNumber() const;

    // --- Ids.
    // Registers a document id on the area (and sets the has-ids flag); false when it was there already.
    bool setID(ZuName id);
    // Adds an id to the set alone and leaves the trait as it is: an area that holds only the last place of an id
    // (a later area of its object, a page that takes that place) must still be found when the id maps forget it.
    bool addID(ZuName id);
    void clearIDs();
    std::set<ZuName> getIDs() const;
    int getIDCount() const;
    ZuName getID(int index) const;

    // --- Traits.
    // The area's trait for a property: its stored attribute, else computed from its formatting object.
    ZuValue getTrait(FPName name) const;
    void setTrait(FPName name, const ZuValue& value);
    // A property of the generating object, read under its refinement lock.
    ZuValue getFOTrait(FPName name) const;
    void setColorTrait(const ZuColor& color);
    ZuName getVisibility() const;
    // The diagnostic attributes of the area-tree file: the flag words and the links to the area's other pieces.
    // Layout, which finishes areas again and again, only keeps the flag words' place among the attributes
    // (`FlagWords::Reserved`); the writer completes them when it saves the area.
    enum class FlagWords
    {
        Written,
        Reserved
    };
    void setFlagsAttribute(FlagWords words = FlagWords::Written);
    static ZuValue parseColor(ZuCommonNS::ZuTokenizer& tokenizer, QmSettings* settings, bool strict);
    static ZuValue parseColor(const UnicodeString& text, QmSettings* settings, bool strict);
    ZuValue parseColor(const UnicodeString& text) const;
    ZuColor getColor() const;
    void setColorAttribute();
    // The stroke width, and its colour in `color`.
    float getTextStroke(ZuColor& color) const;
    bool hasTextStroke() const;
    ZuValue getColorProfile(ZuName name) const;
    // The number of registered profiles; their names into `names` when given.
    int getColorProfileNames(ZuName* names) const;

    // --- Borders, background, links and outlines.
    virtual const QmBorder* getBorder() const;
    QmBackground* getBackground() const;
    ZuColor getBackgroundColor() const;
    // Whether a background layer repeats by page (`paginate` on either axis).
    bool isBackgroundRepeatPaginate(int layer) const;
    ZuColor getResultantBackgroundColor() const;
    bool isLink() const { return hasFlag(AreaFlag::Link); }
    bool isDescendantOfLinkArea() const;
    bool isLinkDestination() const;
    // The area itself as an outline item when its object gives an outline level; null otherwise.
    QmOutlineItem* getOutlineItem() const;
    // The area itself as an annotation when its object gives an annotation type and it is the first piece.
    QmAnnotation* getAnnotation() const;
    virtual bool canHaveMargin() const { return !hasFlag2(AreaFlag2::EmptyArea); }
    virtual bool canHaveBorder() const { return !hasFlag2(AreaFlag2::EmptyArea); }
    virtual bool canHavePadding() const { return !hasFlag2(AreaFlag2::EmptyArea); }
    virtual bool canHaveBackground() const { return !hasFlag2(AreaFlag2::EmptyArea); }
    virtual bool canHaveSpecialBorder() const { return canHaveBorder(); }
    virtual ZuLength getBorderWidth(QmSide side, bool resolved) const;
    ZuLength getPadding(QmSide side) const;
    // Asked for both edges of every inline area each time a line registers it; nearly none has border or padding.
    ZuLength getBorderPlusPadding(QmSide side) const
    {
        if (!hasFlag(AreaFlag::Border) && !hasFlag(AreaFlag::Padding))
            return 0.0f;
        return getPadding(side) + getBorderWidth(side, false);
    }
    bool isBorderSuppressed(QmSide side) const;
    virtual bool isBorderOverridden(QmSide side) const { return false; }
    virtual bool isBorderSeparate() const { return true; }
    ZuName getBorderConnectionForm() const;

    // --- Bookmarks and document-wide information (kept on the area root, asked of any area).
    // Appends one bookmark entry at `level` (1: top level) as the last child of the last entry one level up; an
    // entry without such a parent is dropped.
    void setBookmarkTree(int level, const UnicodeString& title, const UnicodeString& internalDestination,
                         const UnicodeString& externalDestination, ZuName actionType, ZuName startingState,
                         ZuName fontStyle, int fontWeight, ZuColor color);
    // Appends the entries of a loaded entry value (its items as texts): the entry at `level`, its children one level
    // deeper, then its following siblings.
    void setBookmarkTree(int level, const ZuValue& entries);
    // The first top-level bookmark entry; the null value when there is none.
    ZuValue getBookmarkTree() const;
    // An item of a bookmark entry, its escapes taken out.
    static ZuValue getBookmarkNamedItem(const ZuValue& entry, ZuName name);
    UnicodeString getPageTitle() const;
    UnicodeString getDestinationType() const;
    // Document information: an empty value removes the item; `title` is kept as the document title.
    void setDocumentInfo(ZuName name, const ZuValue& value);
    ZuValue getDocumentInfo(ZuName name) const;
    void setCustomProperty(ZuName name, const ZuValue& value);
    ZuValue getCustomProperties() const;
    void setOutputVolumeInfo(ZuName name, const ZuValue& value);
    // One item, or the whole record for the empty name; the null value when not set.
    ZuValue getOutputVolumeInfo(ZuName name) const;
    bool isBaseUriSpecified() const;

    // --- Accessibility texts and digests.
    // A short description (at most about 80 characters and "..."); `useRole` falls back on the role, `firstOnly`
    // takes a text area alone, not the rest of its chain.
    UnicodeString getAltText(bool useRole, bool firstOnly) const;
    // The annotation contents; with `withAltText` the description when there are none.
    UnicodeString getAnnotationContents(bool withAltText) const;
    UnicodeString getPdfTag() const;
    // The structure tag: the PDF tag lower-cased, or the element name of a CSS document.
    ZuName getTagName() const;
    // The 16-byte MD5 digest of the subtree's content, the same whatever its page numbers say.
    std::string getInnerTextContentDigest() const;
    // The subtree's text with each footnote-number citation as U+0007; `citedArea` (may be null) receives the area
    // of the last citation's footnote.
    UnicodeString getInnerTextWithoutFootnoteCitation(Area** citedArea) const;
    static UnicodeString getHyphenationCharacter(const Area* area);

    // --- Revision bars (areas/RevisionBarInfo.h) and printer marks.
    // One bar that applies to content: an area's own revision bar, or an open change bar.
    struct RevisionBarInfo;
    // Adds every bar that applies to the area or one of its descendants.
    void findRevisionBar(std::set<RevisionBarInfo>& bars) const;
    // The printer-marks keywords of the page, as given (a list stays a list).
    ZuValue getPrinterMarks() const;
    // The lengths of the marks; `auto` takes the formatter's option, a spine width of `auto` is 0.
    ZuLength getPrinterMarksLineWidth() const;
    ZuLength getPrinterMarksLineLength() const;
    ZuLength getPrinterMarksZeroMargin() const;
    ZuLength getPrinterMarksSpineWidth() const;
    // The colour of the marks' lines; black unless a colour is given.
    ZuColor getPrinterMarksLineColor() const;
    // The crop offset and the bleed on one side (`top`, `bottom`, `left`, `right`), 0 when not given, and how far
    // the sheet reaches past the trim edge there: the larger of the two.
    ZuLength getCropOffset(ZuName side) const;
    ZuLength getBleed(ZuName side) const;
    ZuLength getPaperOffset(ZuName side) const;
    // Marks the generating object as having had its printer marks drawn; answers whether it already had. An area
    // without an object answers false.
    bool setPrinterMarksRendered() const;

    // --- Geometry.
    virtual ZuLength getPosition(QmSide side) const { return 0.0f; }
    virtual void setPosition(QmSide side, ZuLength length) {}
    virtual QmLengthRange getBPDimRange() const;
    virtual void setBPDimRange(const QmLengthRange& range) { m_bpDim = range; }
    virtual QmLengthRange getIPDimRange() const;
    virtual void setIPDimRange(const QmLengthRange& range) { m_ipDim = range; }
    // Set the value component of the range alone.
    void setBPDim(ZuLength length);
    void setIPDim(ZuLength length);
    // The value components of the two ranges, in points; NaN when unknown.
    float getIPDimValue() const { return getIPDimRange().value; }
    float getBPDimValue() const { return getBPDimRange().value; }
    bool isBPDimFixed() const { return hasFlag(AreaFlag::FixedBPDim); }
    bool isIPDimFixed() const { return hasFlag(AreaFlag::FixedIPDim); }
    // The stored ranges themselves, without the derivation of getBPDimRange and getIPDimRange.
    const QmLengthRange& getStoredBPDimRange() const { return m_bpDim; }
    const QmLengthRange& getStoredIPDimRange() const { return m_ipDim; }
    virtual ZuLength getIPDimWithoutBorderPaddingSpacing() const { return getIPDimRange().value; }
    virtual ZuLength getAllocContentOffset(QmSide side) const { return 0.0f; }
    ZuLength getFixedPosition(QmSide side) const;
    Area* getFixedReferenceArea() const;
    ZuLength getPagePosition(QmSide side) const;
    std::pair<ZuLength, ZuLength> getPagePosition() const;
    ZuAreaRect getPageRect() const;
    ZuLength getRelativePosition(QmSide side) const;
    virtual bool hasPrecedingPendingFloat(const Area* area, bool sameColumn) const;
    bool isLeadingIn(const Area* ancestor) const;
    bool isLeadingInListItem(const Area* ancestor) const;
    // Whether the area is the very last content of `ancestor` (the last child at every level up to it).
    bool isTrailingIn(const Area* ancestor) const;
    // The width is the inline dimension and the height the block dimension, swapped in vertical writing.
    float getWidth() const;
    float getHeight() const;
    void setWidth(ZuLength width);
    void setHeight(ZuLength height);
    // From the area upward, the first known inline (block) dimension; `turned` takes the other direction.
    ZuLength getReferenceIPDim(bool turned, bool anyArea) const;
    ZuLength getReferenceBPDim(bool turned, bool anyArea) const;
    ZuLength getReferenceWidth(bool turned, bool storedOnly) const;
    ZuLength getReferenceHeight(bool turned, bool storedOnly) const;
    bool isPercentageHeight() const;
    virtual int getReferenceOrientation() const { return 0; }
    virtual ZuLength getContentAlignOffset() const { return 0.0f; }
    virtual void setContentAlignOffset(ZuLength offset) {}
    // The amount of content laid out in the area's progression direction; all zero while it holds nothing.
    virtual QmLengthRange getContentAmount() const { return {}; }
    virtual ZuLength getAmountLimit(Area* area) const { return 0.0f; }
    virtual ZuLength getCellProgressPos() const { return 0.0f; }
    virtual QmSpace getSpace(QmSide side) const;
    virtual void setBlockSpace(QmSide side, const QmSpace& space) {}
    virtual void setInlineSpace(QmSide side, const QmSpace& space) {}
    virtual ZuLength getIndent(QmSide side) const { return 0.0f; }
    // The side-float intrusion on a side; 0 where none intrudes.
    virtual ZuLength getIntrusionAdjustment(QmSide side) const { return 0.0f; }
    // The writable pair of adjustments (block areas); null for areas without one.
    virtual IntrusionAdjustment* getIntrusionAdjustmentPair() { return nullptr; }
    // On a list-item area, the length by which intruding side floats push the item inward; 0 when none intrudes.
    float getIntrusionAdjustment() const;
    // Moves the area past the side floats that intrude on it (records the adjustments); with `ignoreClear` the
    // area's clear property is not applied.
    void setIntrusionAdjustment(bool ignoreClear);
    // Side-float space, at a block position measured from the flow's before edge: the intrusions on the start and
    // end sides (NaN for none) and whether the area may stand there, clearing `clear` (none, start, end, both);
    // and the next position worth trying after a failed one (0 for none; the second snapped to the line grid).
    bool getSideFloatSpaceStartEndPos(ZuLength position, ZuName clear, ZuLength& start, ZuLength& end,
                                      const QmCompoundRect& flowShape) const;
    ZuLength getNextSideFloatSpacePosSub(ZuLength position, ZuName clear, const QmCompoundRect& flowShape) const;
    ZuLength getNextSideFloatSpacePos(ZuLength position, ZuName clear, const QmCompoundRect& flowShape) const;
    // The first of these for a band `extent` high in place of the area's own, clearing nothing.
    bool getSideFloatSpaceOfBand(ZuLength position, float extent, ZuLength& start, ZuLength& end,
                                 const QmCompoundRect& flowShape) const;

    // --- Rectangles (in the frame of the nearest reference area).
    ZuAreaRect getContentRect() const;
    ZuAreaRect getPaddingRect() const;
    ZuAreaRect getBorderRect() const;
    ZuAreaRect getAllocationRect() const;
    // The left and top of the allocation rectangle, as getAllocationRect places them, without its extents. `page`,
    // where given, is the page viewport the area lies on, which a caller drawing that page knows: it is not looked
    // for then.
    std::pair<ZuLength, ZuLength> getAllocationOrigin(const Area* page = nullptr) const;
    ZuAreaRect getOutlineRect() const;
    virtual ZuAreaRect getFlowRect() const;
    ZuAreaRect getReferenceRect(const Area* ancestor) const;
    virtual QmCompoundRect getFlowCompoundRect(bool withFloats, const Area* area) const;
    virtual QmCompoundRect getFlowIntrusionRect(const Area* area) const;
    virtual bool hasAbsoluteFloatArea(const Area* area) const;
    virtual bool hasAfterAbsoluteFloatArea() const;
    std::pair<ZuLength, ZuLength> getAlignmentPoint() const;
    static ZuAreaRect calcClipCropRect(const ZuValue& value, const ZuAreaRect& rect, ZuWritingMode wm);
    ZuAreaRect getClipRect() const;
    // The overflow keyword; with `resolve` false as stored (for example condense).
    ZuName getOverflow(bool resolve) const;
    bool isErrorIfOverflow() const;
    // The CSS transform of the area, and one length of it against a reference.
    ZuTransMatrix getTransform() const;
    ZuLength getTranslationValue(const ZuValue& value, ZuLength reference) const;

    // --- Baselines, fonts and text.
    virtual ZuLength getBaselineAfter() const { return 0.0f; }
    virtual void setBaselineAfter(ZuLength length) {}
    virtual ZuLength getBaselineOffset() const { return 0.0f; }
    virtual void setBaselineOffset(ZuLength offset) {}
    virtual ZuLength getBaselineOffsetTotal() const { return 0.0f; }
    // From the allocation rectangle's before edge to the baseline.
    ZuLength getBaselineBefore() const;
    ZuLength getBaselineIdentifierOffset(ZuName baseline) const;
    ZuLength getFontBaselineIdentifierOffset(ZuName baseline) const;
    ZuName getScriptBaselineIdentifier() const;
    // The dominant baseline; the empty name when none is found.
    ZuName getDominantBaseline() const;
    virtual ZuLength getTextAltitude() const;
    virtual ZuLength getTextDepth() const;
    virtual QmSpace getHalfLeading() const;
    ZuLength getGem() const;
    virtual ZuLength getFontSize() const;
    virtual ZuLength getFontSizeOrg() const { return getFontSize(); }
    UnicodeString getFontFamily() const;
    // The area's font; null when no font is found.
    virtual GyrFont::QmFont* getFont(bool fromTraits) const;
    virtual ZuScript getScript() const;
    virtual ZuLang getLang() const;
    ZuLang getExplicitLang() const;
    // The language used for shaping and word breaking.
    ZuLang getScriptLang() const;
    // The optimum of the stored inline range (the field itself).
    virtual ZuLength getTextWidth() const { return m_ipDim.optimum; }
    virtual const QmTextDecoration* getTextDecoration() const { return nullptr; }
    virtual int getGlyphOrientation() const { return 0; }
    virtual UnicodeString getReplacedText() const { return getText(); }
    virtual const GyrFont::QmStringWithGlyphInfo* getTextWithGlyphInfo() const { return nullptr; }
    virtual ZuName getUnicodeBidi() const;
    virtual int getBidiLevel() const;
    virtual ZuName getResolvedTextAlign() const;
    ZuName getResolvedFloatPosition(ZuName position) const;
    // The line-break value of the area, and its method (cached in the third flag word).
    ZuName getLineBreak(ZuName& method) const;
    ZuName getLineBreak() const;
    QmLengthRange getLeaderLength() const;
    // The text a reader gets for the area: with the space dropped at a break, without the added hyphen.
    UnicodeString getActualText() const;
    // Of the last text area of the subtree: it ended at a space dropped at the break; it ends hyphenated.
    bool isSuppressedAtLineBreak() const;
    bool isHyphenated() const;
    // On a block or flow being finished: adds the ellipsis line of its text-overflow when `clipper` (the flow
    // that holds the block, or the viewport that shows a flow; may be null) hides what overflows.
    void makeEllipsingTextArea(Area* clipper);
    // The pattern and rule style of a leader area; null on every other area.
    virtual const QmLeader* getLeader() const { return nullptr; }

    // --- Line grid and box snap.
    virtual bool isLineGridRoot() const;
    Area* getLineGridRoot() const;
    ZuLength getGd() const;
    ZuLength getGridOffset() const;
    // The grid line at or after a position.
    ZuLength getGridPosition(ZuLength position) const;
    bool isGridAvailable() const;
    ZuName getBoxSnap() const;
    ZuName getBoxSnapAlign() const;

    // --- Display roles and positioning.
    bool isStackingContext() const;
    bool isAbsoluteOrFixedPositioned() const;
    bool isReplacedElement() const;
    ZuName getDisplayRole() const;
    bool isInlineLevel() const;
    bool isBlockLevel() const;
    bool isMultiColumnViewportArea() const;
    bool isFlowRootViewportArea() const;
    bool isAbsoluteOrFixedPositionedOrTransform() const;
    bool isInFlowNonPositionedBlockLevel() const;
    bool isBreakColumn() const;

    // --- Sides, layers and other queries.
    // inside and outside resolved by the parity of the page; other sides unchanged.
    ZuName whichSide(ZuName side) const;
    virtual void parseLayerSetting(const FObject* fo) {}
    virtual bool getLayerSetting(int index, LayerSetting& setting) const;
    UnicodeString getLayerName() const;
    static void escapeFormFieldText(UnicodeString& text);
    static void unescapeFormFieldText(UnicodeString& text);
    ZuName getMultimediaTreatment() const;
    static bool isRichMedia(ZuName treatment);
    bool getAnalyze() const;

    // --- Graphics (graphic and viewport areas answer).
    virtual ZuValue getGraphicImage(ZuName kind) const { return {}; }
    virtual ZuValue getPosterImage() const { return {}; }
    virtual void setPosterImage(const ZuValue& image) {}

    // --- Tables (table areas answer).
    virtual int getTableColumnNumber() const { return 0; }
    virtual int getTableRowNumber() const { return 0; }
    virtual ZuName getRowGroupType() const { return {}; }
    virtual Area* getTableArea() const { return nullptr; }
    virtual int getColspan() const { return 0; }
    virtual int getRowspan() const { return 0; }

protected:
    // An area holds areas and character data, never a formatting object or another element: the ancestry of an
    // object, which its kept property answers stand on, never runs through an area, and moving an area, as layout
    // does all the time, changes no object's ancestors.
    bool countsAsSubtreeMove() const override { return false; }
    bool canHoldChild(const ZuCommonNS::ZuNode* child) const override;
    // The list is made in m_attributeRoom.
    ZuCommonNS::ZuNamedNodeMap* makeAttributes() override;

    // Whether the area may be content that the formatting context lays out only to measure it (its dummy mode),
    // which some answers depend on. An area of a finished page never is, and the context is not asked for one: a
    // renderer reads finished pages, perhaps in another thread, and gets the same answers whatever layout is doing.
    bool mayBeDummyContent() const;
    // The allocation origin of an area whose content rectangle would stand at `left` and `top` before its relative
    // offsets, on `page` as getAllocationOrigin takes it.
    std::pair<ZuLength, ZuLength> allocationOriginAt(ZuLength left, ZuLength top, const Area* page) const;

    // The attribute list, held in the area: every area gets attributes as it is finished (a text area its two flag
    // words and colour, and its two piece links when cut), and a block of the list's own would cost each one an
    // allocation. First of the members, so that it is the last to go.
    std::optional<ZuCommonNS::ZuNamedNodeMap> m_attributeRoom;
    std::int32_t m_areaId = -1;
    std::uint32_t m_flags2 = 0;
    std::uint32_t m_flags3 = 0;
    // The relative offsets of the left and top sides, settled when first asked (AreaFlag2::RelativePositionComputed)
    // and written as traits only by the attribute writer, so that the file is the same whenever they were settled.
    // An area read back from a file answers from its traits instead.
    ZuLength m_relativeLeft = 0.0f;
    ZuLength m_relativeTop = 0.0f;
    // The id of the piece right before this one once that piece has gone with its page (goOnFromFreedPiece), else
    // -1.
    std::int32_t m_freedPreviousId = -1;
    ZuPtr<FObject> m_generatedBy;
    ZuNPtr<Area> m_previousContinued;
    ZuNPtr<Area> m_nextContinued;
    ZuPtr<FObject> m_marker;
    mutable ZuNPtr<Area> m_lastClone;
    ZuPtr<FObject> m_pageNumberCheck;
    QmLengthRange m_bpDim = QmLengthRange::allAuto();
    QmLengthRange m_ipDim = QmLengthRange::allAuto();
    std::unique_ptr<std::set<ZuName>> m_ids;
    // The border and background questions of the area; the background's layers are allocated when first built.
    QmBorder m_border{this};
    QmBackground m_background{this};

private:
    static Area* asArea(ZuCommonNS::ZuNode* node) { return node ? ZuCommonNS::zu_cast<Area>(node) : nullptr; }
    // The part of setFlagsAttribute that links the area to its other pieces and a float to its anchor.
    void setPieceAttributes();
    void setAnchorAttribute();
    // The stand-ins of the flag words and the piece links, as finishing the area again writes them.
    void reserveFlagWordsAndPieces();
    // The parts of finishTraitsOnLoad: the ids, what the area's kind keeps in fields, the spaces.
    void registerLoadedIds();
    void finishKindOnLoad();
    void restoreSpacesOnLoad();
    // The writing-mode code that begin sets by the kind of area; false when an inline piece of its parent's
    // object stops begin there.
    bool beginWritingMode(FObject* setup, bool css);
    // The bookmark title a finished outline item of a CSS document writes.
    void finishCssBookmarkTitle();
    // The rules of getFOTrait for reference areas; nothing when the general rule applies.
    std::optional<ZuValue> referenceAreaTrait(FPName property) const;
    // The table parts of the background set-up and of visibility.
    FObject* tableCellBackgroundSetup(FObject* setup) const;
    FObject* tableRowGroupFO() const;
    ZuValue tableCellVisibility() const;
    // A table cell's new piece starts from the cell's resolved collapsed borders, less what a break discards.
    void splitTableCellBorders(Area* piece);
    // The bookmark label of a CSS element without one of its own; the null value without one.
    ZuValue cssBookmarkLabel() const;
    // The footnote number while a footnote reference area is laid out again (duplicates share a number there);
    // nothing when no such area names the footnote.
    std::optional<int> renumberedFootnoteNumber(bool restart) const;
};

// Stores under `traitName` the text that identifies `fo` ("block@12"); nothing for a text node.
void setGeneratedByTrait(Area* area, FObject* fo, ZuName traitName);

// NormalArea: the base of the stackable block and inline areas. It adds the per-side positions of its subclasses
// and the spaces before and after in the block-progression direction.
class NormalArea : public Area
{
    ZU_DECLARE_TYPE(NormalArea, Area, 0x20E76403)
public:
    NormalArea(ZuCommonNS::ZuDocument* document, FObject* generatedBy);

    ZuName getAreaClass() const override;
    bool isStackable() const override { return true; }
    ZuPtr<Area> clone(bool deep) const override;

protected:
    ZuLength m_sides[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    QmSpace m_spaceBefore;
    QmSpace m_spaceAfter;
};

static_assert(ZuCommonNS::zuTypeAt<NormalArea>() == Area::s_normalAreaType);

} // namespace GyrEngine
