// FObject: a formatting object, the base of every node of the formatting-object tree.
//
// Every XSL-FO and extension element class, the text nodes and the CSS elements derive from it. It is a DOM element
// (through the text library's BidiElement), so the parsed document is the formatting-object tree itself.
//
// What an object promises:
// - Properties are read through `getComputedProperty` only. It answers, in this order, a result that layout
//   recorded, the cached computed value (percentages resolved against the reference of the area asked for), or
//   the specified value: the element's own attribute, the inherited value, or the initial value.
// - Attributes become explicit properties while the parser builds the tree (`setAttributeEx`); content that the
//   class's content model refuses is reported with its place and dropped with its subtree.
// - Its caches, its result map and its locks are made on first use, so an object that is never asked costs little.
//   The computed-value cache is held under the first lock only around each access; the inherited-value cache under
//   the second lock while the parent is asked, so locks go from child to ancestor.
// - `getComputedProperty` keeps its answers while they are what resolving afresh would give: no property store of
//   the object or of an ancestor was written since (`propertiesChanged`), the object's ancestors and the marks that
//   resolution reads (font size, border and padding specified, writing mode) are the same, and the answer did not
//   depend on the area, the asker, the context, a retrieval or an object outside that chain.
// - Reports go through `issueError`, which names the class and the place in the source.
//
// Topics live in their own sources: FObject.cpp (construction, accessors, navigation, text), FObjectTree.cpp
// (building the tree), FObjectProperties.cpp (storage and resolution), FObjectPercentages.cpp (percentage
// references), FObjectInheritance.cpp (inheritance and the from-functions), FObjectErrors.cpp (reports).
#pragma once

#include "common/ZuMutex.h"
#include "common/ZuNamedValueMap.h"
#include "common/ZuValue.h"
#include "engine/Errors.h"
#include "fotree/FOFlags.h"
#include "properties/FPEvaluatorContext.h"
#include "properties/FPName.h"
#include "text/BidiElement.h"
#include "text/QmText.h"

#include <atomic>
#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <utility>
#include <vector>

namespace ZuCommonNS {
class ZuError;
} // namespace ZuCommonNS
namespace GyrText {
class BidiProcIF;
}
namespace GyrFont {
class QmFont;
class QmFontManager;
} // namespace GyrFont
namespace ZuFontService_NS {
class FS_FontFeatureSettings;
}
namespace ZuCommonNS {
class QmLang;
class ZuLang;
class ZuScript;
} // namespace ZuCommonNS

namespace GyrEngine {

using ZuCommonNS::ZuDocument;
using ZuCommonNS::ZuError;
using ZuCommonNS::ZuLength;
using ZuCommonNS::ZuName;
using ZuCommonNS::ZuNamedValueMap;
using ZuCommonNS::ZuNode;
using ZuCommonNS::ZuPtr;
using ZuCommonNS::ZuWritingMode;

class Area;
class AreaTree;
struct ObjectFontSwitches;
class BidiOverrideImpl;
class FContext;
class FContextSave;
class LineArea;
class FOTree;
class FPRefiner;
class QmLineNumber;
class Formatter;
class QmSettings;
class RubyImpl;
struct QmSpace;
struct WhiteSpaceEtcTreatment;
class TableAndCaptionImpl;
class TableBodyImpl;
class TableCaptionImpl;
class TableCellImpl;
class TableColumnImpl;
class TableFooterImpl;
class TableHeaderImpl;
class TableImpl;
class TableRowImpl;
struct BreakCondition;

// The object is also what the property evaluator asks for values (FPEvaluatorContext, FObjectEvaluation.cpp).
// The bits of getHangingPunctuation: which punctuation may hang outside the line.
namespace HangingPunctuation {
inline constexpr std::uint16_t First = 0x2;
inline constexpr std::uint16_t Last = 0x4;
inline constexpr std::uint16_t Start = 0x8;
inline constexpr std::uint16_t End = 0x10;      // end and force-end
inline constexpr std::uint16_t AllowEnd = 0x20; // end-auto and allow-end
} // namespace HangingPunctuation

// How a character takes part in tate-chu-yoko: 0xE00 a number of the common script (when `digits`), 0x3E a letter
// of the Latin group (when `latin`), 0 no part; full-width and wide characters never take part.
int isAutoTatechuyokoChar(int c, bool digits, bool latin);

class FObject : public GyrText::BidiElement, public FPEvaluatorContext
{
    ZU_DECLARE_TYPE(FObject, GyrText::BidiElement, 0x568F5384)
public:
    // The initial-letters record and its computed sizes belong to the initial-letters code; an object only owns them.
    struct InitialLetters;
    struct InitialLettersInfo;
    // The state of a container's overflow handling across its formatting passes (fotree/OverflowCondense.h).
    struct OverflowCondenseContentDim;
    // The property groups and further properties that apply to a class, as name ids.
    using NameList = std::span<const ZuName>;

    explicit FObject(ZuDocument* document);
    ~FObject() override;

    // --- Names and kinds.
    ZuName getLocalName() const override { return getFOName(); }
    // The name of the object's kind.
    virtual ZuName getFOName() const = 0;
    ZuName getNamespaceUri() const override;
    ZuName getPrefix() const override;
    ZuPtr<ZuNode> cloneNode(bool deep) const override;
    // The number the object took in creation order from its FO tree; -1 outside an FO tree.
    std::int32_t getFoId() const { return m_foId; }
    virtual bool isFO() const { return true; }
    virtual bool isCSS() const { return false; }
    bool isXML() const;
    bool isHTMLSyntax() const;
    bool isXHTMLSyntax() const;
    // Whether the document came from HTML (its parser read HTML or XHTML syntax).
    bool isHTML() const { return isHTMLSyntax() || isXHTMLSyntax(); }
    virtual bool isBlock() const { return false; }
    virtual bool isInline() const { return false; }
    virtual bool isNeutral() const { return false; }
    virtual bool isInlineBlock() const { return false; }
    virtual bool isOutOfLine() const { return false; }
    // The extension base-URI property when it is given, resolved with the settings' catalog; else the element's.
    UnicodeString getBaseUri() const override;
    ZuWritingMode getWritingMode() const override;
    // Stores the inline-progression bits of a writing mode (refinement does).
    void setWritingMode(ZuWritingMode mode);

    // --- The text library's element operations (the bidi hooks of the object).
    bool isInline3() const override;
    bool isBidiBlock() const override;
    bool isBidiBlockEtc() const override;
    bool isBidiWall() const override;
    bool isBidiOverride() const;
    virtual bool isBlockOrBdo(bool onlyBlocks) const;
    void setBidiLevel(int level) override;
    void setAutoIns() override;
    bool isAutoIns() const override;
    int getOverridePos() const override;
    ZuName getDirection() const override;
    ZuPtr<GyrText::BidiElement> makeBidiUncle() override;
    // A copy that bidi restructuring made of an element, to hold a piece of its content: it carries the element's
    // attributes, and its id is the element's, which the element registers.
    bool isBidiPiece() const { return m_bidiPiece; }
    void adjustBidiTextProperties(GyrText::BidiElement* other, bool whole) override;
    virtual GyrText::BidiProcIF* asBidiProcIF(bool forText);

    // Whether bidi resolution has dealt with the object (a text: its level is known).
    virtual bool isBidiDone() const { return hasFlag(FOFlag::BidiDone); }
    virtual void bidiDone(int level) { setFlag(FOFlag::BidiDone); }
    // A text whose preparation its document did itself (CSS generated text).
    virtual bool isTextPrepared() const { return false; }
    // Whether the object's adapter is a CSS content container's, which bidi resolution reads with its container.
    virtual bool hasContentContainerAdapter() const { return false; }

    // --- Kinds asked by layout and the CSS side.
    virtual bool needDisplayModel() const { return false; }
    virtual void clearDisplayModel() {}
    // Applies the CSS cascade (CSS elements); answers the object that now stands for this one.
    virtual FObject* applyCssRules(bool force, bool recursive) { return this; }
    virtual bool isLineAreaGenerator() const { return false; }
    // A CSS text node whose text is set as one run (its single-run mark); no other object is.
    virtual bool isSingleRunText() const { return false; }
    virtual bool isSupplementedBase() const { return false; }
    virtual bool isInline2() const { return isInline(); }
    // An element that marks a point (a change-bar begin or end), which every content model accepts.
    virtual bool isPoints() const { return false; }
    virtual bool isReferenceAreaSetup() const { return false; }
    virtual bool isMarker() const { return false; }
    virtual bool isRetrieveMarker() const { return false; }
    virtual bool isTableCaption() const { return false; }
    virtual bool isPageNumber() const { return false; }
    virtual bool isFolio() const { return false; }
    virtual bool isMultiColumnElement() const;
    virtual bool isWritingModeChanged() const;
    virtual bool isReferenceOrientationChanged() const;
    virtual bool isLeaderBlock() const { return false; }
    virtual bool isStackingContext() const { return false; }
    virtual bool isAbsoluteOrFixedPositioned() const { return false; }
    virtual bool isBody() const { return false; }

    // --- Property lists of the class (read by isPropertyApplicable).
    virtual NameList getCommonPropertyGroupNameList() const { return {}; }
    virtual NameList getNonCommonPropertyNameList() const { return {}; }
    virtual bool isPropertyApplicable(FPName name) const;

    // --- Tables.
    virtual int getTableColumnNumber() const;
    virtual int getTableRowNumber() const;
    virtual void setTableColumnNumber(int number) {}
    virtual void setTableRowNumber(int number) {}
    virtual int getColspan() const { return 0; }
    virtual int getRowspan() const { return 0; }
    // Whether the table's header (footer) is left out at the break of `tableArea` (null: at any break of the table)
    // under the break condition there. Asked of the table's formatting object.
    bool isTableOmitHeaderAtBreak(const Area* tableArea) const;
    bool isTableOmitFooterAtBreak(const Area* tableArea, const BreakCondition& breakCondition) const;
    // The mix-in part of the class, when it has one.
    virtual TableImpl* getTableImpl() { return nullptr; }
    virtual const TableImpl* getTableImpl() const { return nullptr; }
    virtual TableColumnImpl* getTableColumnImpl() { return nullptr; }
    virtual const TableColumnImpl* getTableColumnImpl() const { return nullptr; }
    virtual TableCellImpl* getTableCellImpl() { return nullptr; }
    virtual const TableCellImpl* getTableCellImpl() const { return nullptr; }
    virtual TableRowImpl* getTableRowImpl() { return nullptr; }
    virtual const TableRowImpl* getTableRowImpl() const { return nullptr; }
    virtual TableBodyImpl* getTableBodyImpl() { return nullptr; }
    virtual const TableBodyImpl* getTableBodyImpl() const { return nullptr; }
    virtual TableHeaderImpl* getTableHeaderImpl() { return nullptr; }
    virtual const TableHeaderImpl* getTableHeaderImpl() const { return nullptr; }
    virtual TableFooterImpl* getTableFooterImpl() { return nullptr; }
    virtual const TableFooterImpl* getTableFooterImpl() const { return nullptr; }
    virtual TableCaptionImpl* getTableCaptionImpl() { return nullptr; }
    virtual const TableCaptionImpl* getTableCaptionImpl() const { return nullptr; }
    virtual TableAndCaptionImpl* getTableAndCaptionImpl() { return nullptr; }
    virtual const TableAndCaptionImpl* getTableAndCaptionImpl() const { return nullptr; }
    virtual BidiOverrideImpl* getBidiOverrideImpl() { return nullptr; }
    virtual const BidiOverrideImpl* getBidiOverrideImpl() const { return nullptr; }
    virtual RubyImpl* getRubyImpl() { return nullptr; }
    virtual const RubyImpl* getRubyImpl() const { return nullptr; }
    // The fo:table-column of the cell that holds this object; null when there is none.
    FObject* findTableColumn() const;
    // A proportional column width (a plain number) on fo:table-column as a length; the null value otherwise.
    ZuValue proportionalColumnWidth(const ZuValue& factor) const;

    // --- Formatting hooks, called by the main loop. A class that overrides one calls this version in its own.
    virtual void startFormatting() {}
    virtual void endFormatting() {}
    virtual void refine();
    // Refines the object, as a table's count refines its groups, rows and cells before they are formatted, unless
    // the refinement it made last is still current: no property store of the object or of an ancestor was written
    // since, so that a second pass would compute the same. Its beforeFormatting keeps such a refinement too.
    void refineUnlessCurrent();
    // After the object's own stores were written with values that refining it again keeps as they are: a kept
    // refinement stays current.
    void confirmRefinementCurrent();
    // Runs `pass`, the refinement of the object's specified properties, unless an object whose chain held the same
    // before its first refinement (its class, flags and stores, and those of its ancestors) was refined so by this
    // thread: the attributes, computed values and flags that refinement left there are then given to this one.
    void refineSharing(FPRefiner& refiner, void (*pass)(FPRefiner& refiner, FObject& fo));
    virtual void expandShorthandProperties();
    virtual void beforeFormatting();
    virtual void afterFormatting();
    virtual void abortFormatting();
    virtual void beforeReflow();
    virtual bool startReflow() { return false; }
    // A re-layout goes on past the object without formatting it again: `area`, the last piece it made, stays as it
    // is laid out, with every piece before it.
    virtual void keptByReflow(Area* area) { (void)area; }
    // Replaces the saved context state; the object owns `save` from now on. The state dropped restores the context
    // it saved.
    void setFormatContextSave(FContextSave* save);
    // Forgets the saved context state without restoring it: at abort, at tear-down and when the object is freed,
    // where restoring would keep alive a tree that is going.
    void discardFormatContextSave();
    FContextSave* getFormatContextSave() const { return m_savedContext; }
    // A new area of that kind for this object, appended to `parent` when given.
    virtual ZuPtr<Area> generateArea(ZuName areaName, Area* parent);
    // The empty area of a class whose content makes no area of its own (fo:wrapper, fo:index-range-begin).
    void startFormattingMakeEmpty();
    // Before inline content: opens a line area when none is open and checks for a column or page break.
    void beforePageColumnBreak();
    // The first-line pseudo formatting of a block's first line.
    void firstlineFormatting();
    // The object lies in the copy that a first-line object formats its line with (its ids are the source's).
    bool isInFirstLineCopy() const;
    // Opens (closes) the block area of `fo` of the given kind; the hooks of block-level classes call them.
    static Area* startBlock(FObject* fo, ZuName areaName);
    static void endBlock(FObject* fo, ZuName areaName);
    // Restarts line numbering at this object (its line-number reset is force): the counter goes back to the
    // initial number.
    void resetLineNumber();
    // Lowers the counter to `number`, so that the next numbered line gets it again (numbered lines discarded).
    void resetLineNumber(int number);
    // Checks an area's page number against page-number-check and reports a mismatch.
    void pageNumberCheck(const Area* area) const;
    // When the object is left: may make the current area wait for its page-number check.
    void pendingPageNumberCheck() const;
    // 0 when the object declares no page-number check, else the severity level the settings choose.
    int getPageNumberCheckLevel() const;
    // Reads the numbering's settings from this object (a page sequence, a CSS root, a table column).
    void initLineNumber();
    // The numbering that the lines of this object use: the line-number column of its table cell, else the
    // document's. Null outside a formatter.
    QmLineNumber* getLineNumberInfo() const;

    // --- Unbreakable words of a text node.
    // The text before the first unbreakable word; the word and the rest become objects of their own.
    UnicodeString treatUnbreakableWords(const UnicodeString& text);
    // A new inline object, not yet in the tree, whose one text node (marked FOFlag::UnbreakableWord) holds `word`.
    // It stops hyphenation when `hyphenationKeep` is true, else it stops wrapping.
    ZuPtr<FObject> makeUnbreakableWordObject(const UnicodeString& word, bool hyphenationKeep);
    // Gives a word object the highlight colour of its kind as its background, when the settings set one.
    void highlightUnbreakableWordObject(bool hyphenationKeep);

    // --- Typographic inputs of text areas and lines (bit sets cached on first use).
    int getTextIndentLines() const;
    float getPageWidth() const;
    float getPageHeight() const;
    // NaN for none.
    float getFlushZone() const;
    float getHyphanationZone() const;
    // HangingPunctuation bits.
    std::uint16_t getHangingPunctuation() const;
    std::uint16_t getTextAutoSpace() const;
    // 0 or 3; `minWidth`, when given, receives the minimum width.
    int getAvoidWidowWords(ZuLength* minWidth) const;
    bool hasLetterWordSpacing() const;
    // Letter spacing, then word spacing.
    std::pair<QmSpace, QmSpace> getTextSpacing(const Area* area) const;
    std::uint16_t getTextJustifyTrim() const;
    bool isLangJA() const;
    std::uint16_t getPunctuationTrim(UnicodeString* chars = nullptr) const;
    std::uint16_t getIntrudeIntoPunctuation() const;
    UnicodeString getOrgText() const;
    // The effective language; `specified`, when given, receives the language as specified here (empty: none).
    ZuCommonNS::ZuLang getSpecifiedLanguage(ZuCommonNS::QmLang* specified) const;
    // The overflow keyword; with `resolve`, error-if-overflow where the options ask for it.
    ZuName getOverflow(bool resolve) const;

    // --- Text of text nodes.
    void normalizeText(UnicodeString& text) const;
    int getTextTransform() const;
    static UnicodeString serializeTextTransform(int flags);
    UnicodeString transformUpperText(UnicodeString& text, const ZuCommonNS::ZuLang& lang) const;
    UnicodeString transformLowerText(UnicodeString& text, const ZuCommonNS::ZuLang& lang) const;
    // All transforms in place; true when the text changed.
    bool transformText(UnicodeString& text) const;
    WhiteSpaceEtcTreatment calcWhiteSpaceEtcTreatment() const;
    void refineTextWhiteSpace(const WhiteSpaceEtcTreatment& treatment, UnicodeString& text) const;
    // Whether the last character already on the current line is a collapsible space for this object.
    bool checkLastCharWhiteSpace() const;
    bool suppressAtLineBreak(int c) const;
    // The first letter with its punctuation and significant leading white space, and the offset of the letter
    // proper in the text; the empty text and 0 when there is none.
    std::pair<UnicodeString, int> getFirstLetter(const UnicodeString& text, const ZuCommonNS::QmLang& lang) const;
    static bool isFirstLetterPunct(int c);

    // --- Fonts.
    // `script` -1: the object's script; an empty `lang`: the object's language; `ch` 0xFFFF: no character;
    // `fallbackLevel` a QmFontManager::FallbackLevel.
    GyrFont::QmFont* getFont(ZuCommonNS::ZuScript script, ZuCommonNS::QmLang lang, int ch, int fallbackLevel) const;
    // What a font of the object is asked for (getFont): `script` -1 and an empty `lang` stand for the object's own,
    // and `strictCoverage` is what the manager's fallback setting made of the character.
    struct FontRequest
    {
        ZuCommonNS::ZuScript script;
        ZuCommonNS::QmLang lang;
        int ch;
        int level;
        bool strictCoverage;
    };
    using FontSelection = GyrFont::QmFont* (*)(const FObject& fo, GyrFont::QmFontManager& fonts,
                                               const FontRequest& request, bool& plainValues);
    float getFontSizeAdjust() const;
    bool getFontFeatureSettings(ZuFontService_NS::FS_FontFeatureSettings& settings) const;
    std::uint16_t getKerningMode() const;
    std::uint16_t getLigatureMode() const;
    std::uint32_t getJapaneseGlyphTag() const;
    // (tag, index); tag 0 for none.
    std::pair<std::uint32_t, int> getAlternateGlyph() const;
    void getFontVariants(GyrText::QmText::FontVariants& variants) const;
    // The kerning mode, Japanese glyph tag, alternate glyph, font variants and font feature settings that the
    // getters above answer, read together, each as its getter gives it into variants or settings that hold none. The
    // answers one object's properties give are also given to every object whose chain holds the same (the shared
    // answer key) under the same settings (the formatter's serial). Null where they are not shared: the getters answer
    // then, in their own order, which matters where the options ask for a warning on each property left unspecified.
    std::shared_ptr<const ObjectFontSwitches> getSharedFontSwitches() const;
    using FontSwitchesRead = void (*)(const FObject& fo, ObjectFontSwitches& switches, bool& plainValues);
    // How the object's text stands in its writing mode: in horizontal writing 1 when glyph-orientation-horizontal
    // is not 0; in vertical writing 2 an angle is given, 4 it is 0, 8 it is 90 or 270, 16 text-orientation
    // governs, 32 upright, 64 mixed, 128 sideways.
    virtual int checkGlyphOrientation() const;
    // The glyph orientation that a text orientation stands for: an angle, the keyword auto, or nothing.
    ZuValue textOrientation2GlyphOrientation(ZuName textOrientation) const;
    // The computed text orientation; `out` receives the vertical glyph orientation that applies with it.
    ZuName getTextGlyphOrientationVertical(ZuValue& out) const;
    // Tate-chu-yoko: the text this text node keeps once its first short run of digits or Latin letters, in
    // vertical writing, has moved into a horizontal container of its own; `preserve` when white space is
    // preserved.
    UnicodeString textCombineHorizontal(const UnicodeString& text, bool preserve);
    // Puts `run` into that container and `tail` into a new text node after this one; answers `head`.
    UnicodeString makeTatechuyoko(const UnicodeString& head, const UnicodeString& run, const UnicodeString& tail);
    // Registers a colour profile declared by the document (fo:color-profile, CSS meta elements) with the area root.
    void addColorProfile(const UnicodeString& name, const UnicodeString& source, ZuName renderingIntent);
    // Reads an embedded formatter configuration (the file `source` names, then the element's own option elements)
    // into the document's settings; false when the file-access check refuses the file.
    bool applyFormatterConfig(const UnicodeString& source);
    // The object's initial letters, when it carries any; null otherwise.
    const InitialLetters* getInitialLetters() const;

    // --- Initial letters.
    // The lines that the letters of this object's paragraph sink into, with `withAddedLines` also those that
    // finishing the letters' box added; 0 beside no letters.
    std::int32_t getInitialLetterSink(bool withAddedLines) const;
    void setChangeInitialLetterTextIndent();
    // Called on the block with the letters: lays out `info` from the values `letters` for the letters held by
    // `lettersFO`; false when no layout is possible (an invalid size is reported).
    bool makeInitialLettersInfo(InitialLettersInfo& info, InitialLetters& letters, FObject* lettersFO);
    // Called on the block: the size and width of the letters' leading punctuation, set in `font`.
    void recalcLeadingPunctFontSize(InitialLettersInfo& info, InitialLetters& letters, const GyrFont::QmFont* font);
    // Called on a graphic that is the letter: scales it uniformly to the letters' height.
    void setupInitialLettersGraphicProperties(const InitialLettersInfo& info);

    // --- For each line of a paragraph (by its line counter), the counts of lines beside each intruding float that
    // total-fit breaking corrected, kept across a restart of the paragraph; and how often the paragraph restarted.
    std::vector<std::vector<int>> m_lineIntrusions;
    int m_totalFitRestarts = 0;

    // --- Floats: marks read when the formatter frees float objects.
    bool m_floatMade = false;
    bool m_floatDiscarded = false;
    // A column float kept with its anchor: where the anchor stood when the float last broke before the anchor's
    // block (the page and column numbers, and its depth in that column; NaN: it never did).
    struct BrokenBeforeAnchor
    {
        int page = 0;
        int column = 0;
        float depth = std::numeric_limits<float>::quiet_NaN();
    };
    BrokenBeforeAnchor m_brokenBeforeAnchor;

    // --- A box placed beside side floats as a block: how high it turned out once laid out, and how often its flow
    // was laid out again for that. While it has no size of its own the intrusion search probes it this high in
    // place of one font size (NaN: never found taller), so that the floats lower in its band count.
    float m_besideFloatsExtent = std::numeric_limits<float>::quiet_NaN();
    int m_besideFloatsRelayouts = 0;

    // --- Building the tree (the parser calls these).
    void setAttributeEx(ZuName namespaceUri, ZuName prefix, ZuName localName, const UnicodeString& value) override;
    void finishAttributes() override;
    bool appendChildEx(ZuNode* child) override;
    bool appendChildText(const UnicodeString& text) override;
    // Whether the content model takes `child` here.
    virtual bool canAppendChild(ZuNode* child) const;
    // Whether `child` may follow `previous` (null: it would be the first).
    virtual bool canAppendChildFO(FObject* child, FObject* previous) const { return false; }
    virtual bool canAppendChildText() const { return false; }
    // Whether white-space-only text is dropped here without a word.
    virtual bool ignoreEmptyOrWhitespace() const { return false; }
    // In an HTML document, the element to put between this object and a child it does not take; none when none.
    virtual ZuName getComplementalChildHTML(FObject* child) const { return {}; }
    // Asked of a child with its new parent: the ancestor that forbids it, or null.
    virtual const FObject* checkAncestor(const FObject* parent) const { return nullptr; }
    // The element name of the nearest enclosing construct in which a page-number check cannot apply; empty when
    // none.
    ZuName checkAncestorPageNumberCheck() const;

    // --- Reports.
    // The message of the code with its arguments, from this class at the object's place in the source.
    virtual void issueError(QmEngineErrorCode code, const UnicodeString& arg0 = {}, const UnicodeString& arg1 = {},
                            const UnicodeString& arg2 = {}, Area* area = nullptr) const;
    // Content that does not fit `area`: by how much in each direction, with an excerpt of it.
    void issueAreaOverflow(const FObject* overflowingObject, ZuLength inlineOverflow, ZuLength blockOverflow,
                           Area* area, const UnicodeString& text) const;
    // Hands an image-loading error to the formatter, as coming from this element.
    void checkGraphicImageError(ZuError& error, const UnicodeString& text) const;
    // Whether the alternative text is shown for a graphic (the display mode's keyword) or not (the empty name); with
    // display mode `true` a usable image keeps its place, which `shownInstead` then says.
    ZuName getDisplayAlttext(const Area* graphicArea, bool* shownInstead) const;

    // --- Generated content and lists (the defaults of a plain formatting object).
    virtual UnicodeString counter(const ZuValue& name, ZuName style) const;
    virtual UnicodeString counters(const ZuValue& name, const UnicodeString& separator, ZuName style) const;
    virtual ZuValue attr(ZuName attribute, ZuName type, const ZuValue& fallback, ZuName prefix) const;
    virtual ZuValue leader(const ZuValue& pattern) const;
    virtual ZuValue string(const ZuValue& name, const ZuValue& position) const;
    virtual ZuValue target_text(const ZuValue& target, const ZuValue& which) const;
    virtual UnicodeString target_counter(const ZuValue& target, ZuName name, ZuName style) const;
    virtual UnicodeString target_counters(const ZuValue& target, ZuName name, const UnicodeString& separator,
                                          ZuName style) const;

    // --- Initial letters.
    virtual const FObject* getInitialLetterContainer() const { return nullptr; }
    virtual bool isInitialLettersCapable() const { return false; }
    virtual bool isInitialLettersBarrier() const { return !isInline(); }
    virtual bool isSolitaryInitialLetters() const { return false; }
    // A block's mark that its text indent was changed for initial letters.
    virtual bool isChangeInitialLetterTextIndent() const { return false; }
    // The layout record of deployed initial letters, kept by the object that holds them (fotree/InitialLetters.h);
    // null for an object that holds no initial letters.
    const InitialLettersInfo* getInitialLettersInfo() const;
    InitialLettersInfo* getInitialLettersInfo();
    // A fresh record held by this object from now on, in place of any it held.
    InitialLettersInfo& holdInitialLettersInfo();
    // The start indent that initial letters give the line piece `pieceIndex` of this object's paragraph.
    ZuLength getInitialLettersEndIndent(int pieceIndex, int column) const;

    // --- Line numbering and lines.
    // The line-number status (show, hide, or none).
    ZuName getLineNumberStatus() const;
    // Takes the number of the next numbered line (negative when it is hidden); its orientation in degrees, a
    // quarter turn; the reset of the numbering.
    int getLineNumber() const;
    int getLineNumberOrientation() const;
    ZuName getResetLineNumberType() const;
    // The line-number properties, read from the computed values (lengths in points, auto as NaN).
    ZuLength getLineNumberWidth() const;
    ZuCommonNS::ZuColor getLineNumberBackgroundColor() const;
    ZuCommonNS::ZuColor getLineNumberColor() const;
    ZuName getLineNumberDisplayAlign() const;
    UnicodeString getLineNumberFontFamily() const;
    ZuLength getLineNumberFontSize() const;
    ZuName getLineNumberFontStyle() const;
    int getLineNumberFontWeight() const;
    ZuLength getLineNumberOffset() const;
    ZuName getLineNumberPosition() const;
    ZuName getLineNumberTextAlign() const;
    // Lines of the paragraph made so far: 1 on its first line, one more for each line that is no continued piece.
    int m_lineCounter = 0;

    // --- The formatter and its documents. Valid only for an object of an FO tree that a formatter owns.
    FOTree* getFOTree() const;
    Formatter* getFormatter() const;
    AreaTree* getAreaTree() const;
    FContext* getFContext() const;
    QmSettings* getSettings() const;
    FObject* getFORoot() const;
    FObject* getFOLayoutMasterSet() const;
    FObject* getFOPageSequence() const;

    // --- Navigation over formatting objects (other nodes are passed over).
    FObject* getParentFO() const;
    FObject* getFirstChildFO() const;
    FObject* getLastChildFO() const;
    FObject* getNextSiblingFO() const;
    FObject* getPreviousSiblingFO() const;
    // From the parent up through formatting objects only: the nearest of that FO name.
    FObject* getAncestorByFOName(ZuName name) const;
    FObject* getAncestorByFOName2(ZuName a, ZuName b) const;
    FObject* getAncestorOrSelfByFOName2(ZuName a, ZuName b) const;

    // --- Text and spaces.
    // The number of characters of the inner text (grapheme clusters and line breaks), counting up to `limit` (> 0).
    int getInnerTextLength(int limit) const;
    // The inner text; filtered, without markers, floats, ruby text and CSS generated boxes.
    UnicodeString getInnerTextEx(bool filtered) const;
    // The number format and the prefix of the line-numbering settings that apply to the object.
    UnicodeString getLineNumberFormat() const;
    UnicodeString getLineNumberPrefix() const;
    bool isSuppressedSpace(UChar32 ch) const;
    bool isCollapsedSpace(UChar32 ch) const;
    // Whether U+200B disappears at a line break as a space does (the zwsp-mode option).
    void setZeroWidthSpaceSuppressed(bool suppressed) { m_zeroWidthSpaceSuppressed = suppressed; }
    static bool isPunctuationTrimAllChar(UChar32 ch, const UnicodeString& chars);

    // --- Explicit properties: the element's attributes.
    ZuValue getExplicitProperty(FPName name) const;
    void setExplicitProperty(FPName name, const ZuValue& value);
    bool hasExplicitProperty(FPName name) const;
    bool hasExplicitProperty(ZuName namespaceUri, ZuName localName) const;
    void removeExplicitProperty(FPName name);
    bool hasExplicitPropertyByName(ZuName name) const override;
    void setExplicitPropertyByName(ZuName name, const ZuValue& value) override;
    ZuValue getExplicitPropertyByName(ZuName name) const override;
    // Whether writing `written` over `stored` leaves a store as it was: the same scalar of the same unit, bit for
    // bit. A list, compound or object may be shared and changed through another copy, so it always counts as new.
    static bool leavesStoreAsItWas(const ZuValue& stored, const ZuValue& written);

    // --- Computed properties.
    // The value of the property for `area` (null: the context's), asked by `requester`, in table column
    // `columnNumber` (0: none).
    ZuValue getComputedProperty(FPName name, const Area* area, const FObject* requester, int columnNumber) const
    {
        return computedProperty(name, area, requester, columnNumber, false);
    }
    ZuValue getComputedProperty(FPName name, const Area* area = nullptr) const
    {
        return computedProperty(name, area, this, 0, false);
    }
    // getComputedProperty(name, area) for a reader that waits for a refinement of the object under way on another
    // thread (one that reads through an area), holding the refinement lock. The answer this thread gave last, which
    // reads no store, is taken without the lock, as a read made just before that refinement began would take it.
    ZuValue getComputedPropertyAfterRefinement(FPName name, const Area* area) const
    {
        return computedProperty(name, area, this, 0, true);
    }
    ZuValue getComputedPropertyByName(ZuName name) const override;
    void setComputedProperty(FPName name, const ZuValue& value);
    // Evaluates the specified value, checks it (reporting an invalid one, which becomes null) and caches it.
    void setComputedProperty(FPName name);
    bool hasComputedProperty(FPName name) const;
    // The keys of the cached computed values that are percentages or expressions (a float resolves them again
    // once its reference area is known).
    std::vector<ZuName> getCachedRelativeKeys() const;
    // The value required by the class: the computed value, reported once per object and property when missing.
    ZuValue getRequiredProperty(FPName name) const;

    // --- Layout results, which override every other value.
    ZuValue getResultProperty(FPName name) const;
    void setResultProperty(FPName name, const ZuValue& value);
    bool hasResultProperty(FPName name) const;
    void removeResultProperty(FPName name);
    void deleteResultProperties();

    // --- Resolution steps.
    ZuValue getSpecifiedPropertyValue(FPName name, const Area* area, const FObject* requester, int columnNumber) const;
    ZuValue getInitialPropertyValue(FPName name) const;
    // The warning that a property had to take an engine default (when the options ask for it; once per formatter).
    void unspecifiedProperty(FPName name) const;
    bool isBPDimSpecified() const;
    bool isIPDimSpecified() const;
    // The font size in points that relative units of this object use.
    float getFontSize() const;
    // The value that 100% of the property stands for, asked on behalf of `area`; null when there is none.
    ZuValue getPercentageReference(FPName name, const Area* area) const;

    // --- Inheritance and the from-functions.
    ZuValue inheritedPropertyValue(FPName name, const Area* area = nullptr, const FObject* requester = nullptr,
                                   int columnNumber = 0) const;
    ZuValue inheritedPropertyValueSub(FPName name, const Area* area, const FObject* requester, int columnNumber) const;
    ZuValue fromParent(FPName name, const FObject* requester) const;
    ZuValue fromNearestSpecifiedValue(FPName name) const;
    ZuValue fromTableColumn(FPName name) const;
    ZuValue mergePropertyValues(FPName name) const;
    ZuValue fromPageMasterRegion(FPName name) const;
    // A page sequence's marks that its writing mode or reference orientation comes from the region being filled.
    enum class PageMasterRegionFlag
    {
        writingMode,
        referenceOrientation
    };
    virtual bool isWritingModeFromPageMasterRegion() const { return false; }
    virtual void setPageMasterRegionFlag(PageMasterRegionFlag flag) {}
    // Every write to a property store of an object calls it on that object, so that the kept answers of the object
    // and of its descendants are resolved afresh.
    void propertiesChanged() const noexcept;
    // The stamp of the latest write to one of the object's property stores. No two objects ever have the same one,
    // so that a cache that names an object by its address and this stamp never takes an object made where a freed one
    // stood for it.
    std::uint64_t storeStamp() const noexcept { return m_storeStamp.load(std::memory_order_seq_cst); }
    // Marks the value being resolved as one that depends on more than the property stores (an area, the context, a
    // retrieval), which is therefore not kept.
    static void dependsOnContext() noexcept;
    // Marks it as one that depends on whether the indent of the reference area that the object inherits `name` from
    // reaches it in the area being filled (`reaches`), asked for `area` (null: the context's current area). A
    // refinement that read nothing else beyond its chain is given to objects where the same holds (refineSharing).
    void dependsOnIndentReach(FPName name, const Area* area, bool reaches) const;

    // --- What the property evaluator asks (each forwards to the object's own operation).
    bool isCSSElement() const override { return isCSS(); }
    bool isRootObject() const override { return isRoot(); }
    bool isPseudoElement() const override { return false; }
    const FPEvaluatorContext* getParentContext() const override { return getParentFO(); }
    const FPEvaluatorContext* getRootContext() const override { return getFORoot(); }
    Formatter* getContextFormatter() const override { return getFormatter(); }
    QmSettings* getContextSettings() const override { return getSettings(); }
    int getContextWritingMode() const override;
    bool specifiesProperty(FPName name) const override { return hasExplicitProperty(name); }
    ZuValue computedValue(FPName name, const FPEvaluatorContext* requester) const override;
    ZuValue inheritedValue(FPName name) const override { return inheritedPropertyValue(name); }
    ZuValue initialValue(FPName name) const override { return getInitialPropertyValue(name); }
    ZuValue valueFromParent(FPName name, const FPEvaluatorContext* parent) const override;
    ZuValue nearestSpecifiedValue(FPName name) const override { return fromNearestSpecifiedValue(name); }
    ZuValue pageMasterRegionValue(FPName name) const override { return fromPageMasterRegion(name); }
    ZuValue tableColumnValue(FPName name) const override { return fromTableColumn(name); }
    ZuValue mergedValues(FPName name) const override { return mergePropertyValues(name); }
    ZuValue percentageReference(FPName name) const override;
    void reportUnspecified(FPName name) const override { unspecifiedProperty(name); }
    ZuValue bodyStartValue() const override { return bodyStart(); }
    ZuValue labelEndValue() const override { return labelEnd(); }
    ZuValue proportionalColumnWidthOf(const ZuValue& factor) const override;
    UnicodeString counterText(const ZuValue& name, ZuName style) const override { return counter(name, style); }
    UnicodeString countersText(const ZuValue& name, const UnicodeString& separator, ZuName style) const override;
    UnicodeString targetCounterText(const ZuValue& target, ZuName name, ZuName style) const override;
    UnicodeString targetCountersText(const ZuValue& target, ZuName name, const UnicodeString& separator,
                                     ZuName style) const override;
    ZuValue targetTextValue(const ZuValue& target, const ZuValue& which) const override;
    ZuValue stringValue(const ZuValue& name, const ZuValue& which) const override { return string(name, which); }
    ZuValue leaderValue(const ZuValue& pattern) const override { return leader(pattern); }
    ZuValue attrValue(ZuName attribute, const ZuValue& type, const ZuValue& fallback, ZuName ancestor) const override;
    UnicodeString selfText() const override { return {}; }
    ZuName registerCounterStyle(const AnonymousCounterStyle& style) const override;
    ZuLength objectFontSize() const override { return getFontSize(); }
    const GyrFont::QmFont* objectFont() const override;
    GyrFont::QmFontManager* objectFontManager() const override;
    double fontSizeAdjust() const override;
    ZuLength initialLettersFontSize() const override;
    bool viewportSize(bool pageBased, ZuLength& width, ZuLength& height) const override;
    ZuValue resolveGridUnits(const ZuValue& value, GridAxis axis) const override;
    ZuLength pixelSize() const override;
    ZuValue defaultFontSize() const override;
    ZuValue borderWidthOption(ZuName keyword) const override;
    double normalLineHeight() const override;
    const icu::Locale& defaultLanguage() const override;
    ZuLength defaultPageWidth() const override;
    ZuLength defaultPageHeight() const override;
    void reportError(const ZuError& error) const override;

    // --- Lists (body-start() and label-end()).
    ZuValue bodyStart() const;
    ZuValue labelEnd() const;

    // --- Column spans. The columns the object spans: s_spanAllColumns for all of them, a count for a partial
    // span, 0 for none (also when an ancestor up to the flow cannot carry a span).
    static constexpr int s_spanAllColumns = 0x7FFFFFFF;
    int getColumnSpan() const;

    // --- Locks. The third is held by refinement for the whole refinement, and by readers through areas.
    ZuCommonNS::ZuMutex& getRefinementLock() const;
    // Refinement: hands over the computed-value cache and starts an empty one (a re-refinement computes anew).
    ZuPtr<ZuNamedValueMap> takeComputedValues();
    // Drops the kept answers of getComputedProperty. An object taken out of the tree calls it: the answers hold
    // for the ancestors it had, so none of them can be given again, and an object that the areas outliving their
    // pages still name (those of the id maps and the index) would otherwise keep them to the end of the run.
    void forgetKeptAnswers();
    // Whether getComputedProperty keeps answers for the object now.
    bool holdsKeptAnswers() const;

protected:
    // Takes the next object number of the owner FO tree (-1 outside one).
    void setFoId();
    // The object's bidi adapter: made by asBidiProcIF on first use, kept for the object's life.
    std::unique_ptr<GyrText::BidiProcIF>& bidiAdapter() { return m_bidiProc; }
    const GyrText::BidiProcIF* bidiAdapter() const { return m_bidiProc.get(); }
    // Set on the copies that makeBidiUncle makes (isBidiPiece).
    bool m_bidiPiece = false;
    // Copies into a fresh clone what a clone keeps: the typographic caches and, for a deep copy, the change bars.
    void copyFormattingStateInto(FObject& copy, bool deep) const;
    // The two inheritance caches' lifetime: beforeFormatting makes the inherited cache, afterFormatting drops it.
    void resetInheritedCache(bool make);

    // A name that the object derives from its computed properties, kept by the rule of the kept answers of
    // getComputedProperty: it stands while no property store of the object or of an ancestor is written, the object
    // keeps its ancestors and the marks of its flag word that resolution reads, and deriving it read nothing but
    // those stores. A derivation that read the object's own stores alone, and nothing that stands for an ancestor,
    // says so through its flag: its name then stands while the object's own stamp and marks do, whatever is
    // written above it or wherever it moves. Layout asks some derived names (a CSS element's float keyword) many
    // times an object, and the stores of the ancestors of a cell being laid out are written between most asks.
    class KeptName
    {
        friend class FObject;
        std::uint64_t m_ancestry = 0;
        std::uint64_t m_latestStore = 0; // 0: nothing kept by the chain
        std::uint64_t m_ownStore = 0;    // 0: nothing kept by the object's own stamp
        std::uint32_t m_marks = 0;
        ZuName m_value;
    };
    // The name kept in `kept` while it stands; otherwise `derive(*this, ownStoresOnly)`, kept there when it may be.
    // `derive` finds the flag true and leaves it so only when it read nothing but the object's own stores.
    ZuName keptName(KeptName& kept, ZuName (*derive)(const FObject&, bool& ownStoresOnly)) const;

    // Cached answers of the typographic getters, each with bit 0 marking it computed.
    mutable std::uint16_t m_textAutoSpace = 0;
    mutable std::uint16_t m_punctuationTrim = 0;
    // The characters a punctuation-trim value of no keyword names; made only for such a value, which few objects
    // have, since a long document holds many objects.
    mutable std::unique_ptr<UnicodeString> m_punctuationTrimChars;
    mutable std::uint16_t m_kerningMode = 0;
    mutable std::uint16_t m_ligatureMode = 0;
    mutable std::uint16_t m_hangingPunctuation = 0;
    mutable std::uint16_t m_textJustifyTrim = 0;
    mutable std::uint16_t m_intrudeIntoPunctuation = 0;
    mutable std::uint16_t m_glyphOrientation = 0;
    // Whether letter and word spacing are both normal (no space of their own).
    mutable std::uint16_t m_textSpacingKind = 0;
    // The context's chain of open change bars when the object was first formatted; the keyword none until then.
    ZuValue m_changeBarState;

private:
    // The three locks, made on first use: most objects are never read by a second thread, and many never at all.
    struct Locks
    {
        // Guards the computed-value cache, around each access only.
        ZuCommonNS::ZuMutex computed;
        // Guards the inherited-value cache while the parent is asked.
        ZuCommonNS::ZuMutex inherited;
        // Held by refinement for the whole of it, and by readers that go through areas.
        ZuCommonNS::ZuMutex refinement;
    };
    struct InitialLettersState;

    // Read inline: every read of a kept answer takes a lock, and the locks are made once an object.
    Locks& locks() const
    {
        if (Locks* existing = m_locks.load(std::memory_order_acquire))
            return *existing;
        return makeLocks();
    }
    Locks& makeLocks() const;
    // The computed-value cache's entry for a key, read under the first lock; null when there is none.
    ZuValue readComputedCache(ZuName key) const;
    void writeComputedCache(ZuName key, const ZuValue& value) const;
    // Resolves the percentages and compounds of a cached value (the first steps of getComputedProperty).
    ZuValue resolveCachedValue(FPName name, ZuValue value, bool dimension, const Area* area,
                               const FObject* requester) const;
    ZuValue resolveUncachedValue(FPName name, const Area* area, const FObject* requester, int columnNumber) const;
    ZuValue lineNumberingValue(FPName name, const Area* area, const FObject* requester, int columnNumber) const;
    // What getComputedProperty answers straight from the stores: a layout result, or a cached value with nothing
    // to resolve (no percentage, expression or range) that no asker changes; null when resolution has more to do.
    ZuValue storedFinalValue(FPName name) const;
    // Whether the object has nothing of its own for the property, so that its value is what it inherits
    // (inheritedPropertyValue): no layout result, no cached value, no explicit value and no rule of resolution that
    // answers first.
    bool leavesToInheritance(FPName name) const;
    // getComputedProperty, holding the refinement lock past the thread's last answers when asked to.
    ZuValue computedProperty(FPName name, const Area* area, const FObject* requester, int columnNumber,
                             bool waitForRefinement) const;
    // getComputedProperty without the kept answers.
    ZuValue resolveComputedProperty(FPName name, const Area* area, const FObject* requester, int columnNumber) const;
    // What the kept answers are valid for: the chain of ancestors and the latest store written along it.
    struct AnswerChain
    {
        // A fingerprint of the chain of ancestors, which changes when the object or one of its ancestors is moved.
        std::uint64_t ancestry = 0;
        // The stamp of the latest write to a property store of the object or of an ancestor.
        std::uint64_t latestStore = 0;
    };
    AnswerChain answerChain() const;
    // inheritedPropertyValueSub for a value the inherited-value cache takes; `readOutsideChain` tells whether it read
    // anything but the stores of the object's chain (an area, the context, another object).
    ZuValue inheritFromChain(FPName name, const Area* area, const FObject* requester, bool& readOutsideChain) const;
    // Notes where the parent's chain stood when the inherited-value cache takes a value, under the second lock.
    void noteInheritedValue(bool readOutsideChain) const;
    // Whether every value of the inherited-value cache is what inheriting afresh gives now: each was inherited from
    // the stores of the parent's chain alone, as it stands now. Under the second lock.
    bool inheritedValuesCurrent() const;
    // A fingerprint of what resolution reads along the object's chain (the class, the marks and the property stores
    // of the object and of each ancestor, the identity of the root), under which answers resolved for one object are
    // given to another whose chain holds the same: the cells of one table column, the blocks and texts in them. 0
    // when answers of the object are not shared (a CSS element in the chain, a chain too deep to know). Given the
    // object's chain, under the first lock.
    std::uint64_t sharedAnswerKey(const AnswerChain& chain) const;
    // The part of it that the object's own class, marks and stores give, under the first lock.
    std::uint64_t ownContentKey(std::uint32_t marks) const;
    // The parts of that key that the attributes and the computed values give, under the first lock (0: none).
    std::uint64_t attributesKey() const;
    std::uint64_t computedKey() const;
    // The key under which the first refinement of the object is shared (refineSharing); 0 when it is not: an object
    // refined before, one without attributes, one that registers an id or takes its text from a property, one in
    // repeated content, whose ids take a suffix from the context, or one without a shared answer key.
    std::uint64_t sharedRefinementKey() const;
    // The font `select` chooses for the object from `fonts`. The font one object's properties select for a request
    // is also the answer for every object whose chain holds the same (sharedAnswerKey), for the same request, while
    // the manager's selection generation stands: selection reads the object's properties, which the key stands for,
    // its writing mode, one of the marks the key holds, and the manager, whose cached answers the generation stands
    // for. `select` clears its flag where it read what the key does not stand for (a value that is not plain data,
    // the settings); a selection that read beyond the chain's stores, or stored anything, is not kept either.
    GyrFont::QmFont* sharedFont(GyrFont::QmFontManager& fonts, const FontRequest& request, FontSelection select) const;
    // The font switches `read` gives the object, as kept for its shared answer key and the formatter's settings
    // serial (getSharedFontSwitches); null where the object has no key or sharing is paused. `read` clears its flag
    // where a value read is not plain data; switches read beyond the chain's stores, or while anything was stored,
    // are given to this object only.
    std::shared_ptr<const ObjectFontSwitches> sharedFontSwitches(FontSwitchesRead read) const;

    ZuValue adjustLineHeight(ZuValue value, const FObject* requester) const;
    // An initial keyword evaluated for this object and property (a font size named medium is a length).
    ZuValue evaluateInitialKeyword(ZuName keyword, FPName name) const;
    void reportRejectedChild(ZuNode* child, const FObject* forbiddingAncestor);
    // The object a CSS element inherits from instead of `parent` (page-master sets, marker boxes, first lines),
    // and the one from-parent() reads (pseudo-elements that do not set the property are passed over).
    const FObject* cssInheritanceSource(const FObject* parent, FPName name) const;
    const FObject* cssParentSource(const FObject* parent, FPName name) const;
    void releaseInitialLetters();
    // Pieces of the formatting hooks (FObjectFormattingHooks.cpp).
    void checkBreakBeforeBlockLevel(FContext& context, ZuName foName);
    void checkLineBeforeInline(FContext& context, ZuName foName);
    void resolveBidiOfInline(FContext& context, ZuName foName);
    void treatTextOfNode();
    bool resolveTextAndPlaceIt(FContext& context);
    void dropLeadingLineFeed(UnicodeString& text) const;
    WhiteSpaceEtcTreatment treatText(UnicodeString& text);
    void trimTrailingSuppressedSpaces(const WhiteSpaceEtcTreatment& treatment, UnicodeString& text) const;
    void writeDiagnosticAttributes();
    void registerIdsFor(FContext& context, Area* area) const;
    // The outermost object from this one up that wrote an id or xml:id; null when none did.
    const FObject* outermostIdHolder() const;
    void registerId(FContext& context, ZuName id, Area* area) const;
    bool hasFollowingContent() const;
    // Title case for the two capitalize transforms; a text that continues a word of the line keeps its middle.
    void capitalizeText(UnicodeString& text, const ZuCommonNS::ZuLang& lang, bool keepRest) const;
    // The last code point of the text that ends the current line when the context's text area ends it;
    // U_SENTINEL otherwise.
    UChar32 lastCharacterInLine() const;
    bool dropsLeadingWhiteSpace(const WhiteSpaceEtcTreatment& treatment, const LineArea* line) const;
    static void destroyInitialLetters(InitialLetters* record);

    std::int32_t m_foId = -1;
    std::unique_ptr<GyrText::BidiProcIF> m_bidiProc;
    mutable ZuPtr<ZuNamedValueMap> m_computed;
    mutable ZuPtr<ZuNamedValueMap> m_inherited;
    // The latest store of the parent's chain when the inherited-value cache took its first value: while that chain
    // has a later one, the cache may hold what the ancestors no longer give, and the object shares no answers.
    mutable std::uint64_t m_inheritedSince = 0;
    // The ancestry of the parent's chain then; and whether every value since came from that chain as it stood then,
    // reading nothing else.
    mutable std::uint64_t m_inheritedAncestry = 0;
    mutable bool m_inheritedAsAfresh = true;
    // The stamp of the latest write to one of the object's property stores, from the count of all such writes: a new
    // object gets a stamp of its own, so that one made where a freed one stood does not pass for it. A renderer's
    // thread reads the stamps of the objects its areas inherit from while layout writes them (refining them again).
    mutable std::atomic<std::uint64_t> m_storeStamp{newStoreStamp()};
    static std::uint64_t newStoreStamp() noexcept;
    // The kept answers of getComputedProperty, under the first lock, with the chain and the marks of the object's
    // flag word that they are valid for.
    mutable ZuPtr<ZuNamedValueMap> m_answers;
    mutable AnswerChain m_answersChain;
    mutable std::uint32_t m_answersMarks = 0;
    // The last sharedAnswerKey, with the chain and marks it was made for (a latest store of 0: none kept).
    mutable std::uint64_t m_sharedKey = 0;
    mutable AnswerChain m_sharedKeyChain;
    mutable std::uint32_t m_sharedKeyMarks = 0;
    // The last ownContentKey, with the store stamp and marks it was made for.
    mutable std::uint64_t m_ownKey = 0;
    mutable std::uint64_t m_ownKeyStamp = 0;
    mutable std::uint32_t m_ownKeyMarks = 0;
    // How many of the first computed values m_computedKey folds, each plain data (see computedKey); 0: none.
    mutable std::uint32_t m_computedKeyed = 0;
    mutable std::uint64_t m_computedKey = 0;
    // The attributesKey of the attribute list whose version is m_attributesKeyVersion (0: none), each value plain.
    mutable std::uint64_t m_attributesKey = 0;
    mutable std::uint64_t m_attributesKeyVersion = 0;
    // The chain that the last refinement by refineUnlessCurrent was made in; a latest store of 0 when none is kept.
    AnswerChain m_currentRefinement;
    // Takes the kept refinement: whether it still stands for what refining again would give.
    bool takeCurrentRefinement(const FContext* context);
    ZuPtr<ZuNamedValueMap> m_results;
    FContextSave* m_savedContext = nullptr;
    bool m_zeroWidthSpaceSuppressed = false;
    // Whether the chain of an object below was found through this one since the object's stores were last written:
    // only a write to such an object can make a chain known on a thread go stale (see propertiesChanged).
    mutable std::atomic<bool> m_chainsFoundBelow{false};
    mutable std::atomic<Locks*> m_locks{nullptr};
    std::unique_ptr<InitialLettersState> m_initialLetters;
};

} // namespace GyrEngine
