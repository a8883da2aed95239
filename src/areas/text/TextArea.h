// TextArea: the area of one run of text set in one font, one font size and one script.
//
// The producer of text areas (FContext::makeTextAreas) splits an object's text into such runs and makes one text
// area per run on the current line; line breaking splits a run where a line ends (splitTextArea2, which slices the
// shared glyph buffer rather than shaping the remainder again). The run's text, font, size, script and glyph string
// live in its TextFont part; its own flag word (TextFlag) says how it was cut and what it must show.
#pragma once

#include "areas/text/InlineArea.h"
#include "areas/text/TextFont.h"
#include "common/ZuLang.h"
#include "common/ZuScript.h"
#include "font/FS_FontFeatureSettings.h"
#include "traits/QmTextDecoration.h"

#include <memory>
#include <optional>
#include <vector>

namespace GyrEngine {

struct ObjectFontSwitches;

// The text area's own flag word (TextArea::getTextFlags).
namespace TextFlag {
inline constexpr std::uint32_t SoftHyphensPreserved = 0x1;
inline constexpr std::uint32_t NoBreakSpaceJustify = 0x2;
inline constexpr std::uint32_t RightToLeft = 0x4;
inline constexpr std::uint32_t PrecededByJoiner = 0x8;
inline constexpr std::uint32_t FollowedByJoiner = 0x10;
inline constexpr std::uint32_t PrecededByNonJoiner = 0x20;
inline constexpr std::uint32_t FollowedByNonJoiner = 0x40;
inline constexpr std::uint32_t GlyphOrientation = 0x80;
inline constexpr std::uint32_t FixedSpaceWidth = 0x100;
// Its text was turned to capitals by text-transform: hyphenation takes its words as written in small letters.
inline constexpr std::uint32_t CapitalsByTransform = 0x200;
inline constexpr std::uint32_t GlyphFallback = 0x400;
// Ended at a white space dropped at a line break: the actual text gets a trailing space.
inline constexpr std::uint32_t BreakSpace = 0x1000;
// Ends with a hyphenation character added by the break: the actual text drops it.
inline constexpr std::uint32_t HyphenatedEnd = 0x2000;
inline constexpr std::uint32_t ExplicitActualText = 0x4000;
// A placeholder holding U+FFFC that stands for an atomic inline object in spacing rules; never in the tree.
inline constexpr std::uint32_t Dummy = 0x8000;
inline constexpr std::uint32_t SubstitutedText = 0x10000;
// A line-number area that its chain holds (set when it is registered).
inline constexpr std::uint32_t LineNumberRegistered = 0x20000;
// A line-number area that stands at the end side of its line.
inline constexpr std::uint32_t LineNumberEndSide = 0x800;
inline constexpr std::uint32_t LineFinish = 0x40000;
// A line number that stands turned in a container of its own (the same bit).
inline constexpr std::uint32_t RotatedLineNumber = 0x40000;
inline constexpr std::uint32_t TextOrientation = 0x80000;
inline constexpr std::uint32_t Upright = 0x100000;
inline constexpr std::uint32_t Mixed = 0x200000;
inline constexpr std::uint32_t Sideways = 0x400000;
inline constexpr std::uint32_t VerticalUprightAngle = 0x2000000;
inline constexpr std::uint32_t VerticalQuarterAngle = 0x4000000;
inline constexpr std::uint32_t SoftHyphenBreak = 0x8000000;
// The provisional number of a page-number citation whose target page is still pending.
inline constexpr std::uint32_t ProvisionalCitation = 0x10000000;
// Its leading spaces were removed at the start of a continuation line and nothing was left.
inline constexpr std::uint32_t EmptiedAtLineStart = 0x20000000;
} // namespace TextFlag

// The kind of break at which a text area is split, as the break searches name it (their TextCut codes 1 to 7).
enum class BreakPosKind : std::int32_t
{
    None = 0,
    Plain = 1,      // any other break opportunity: nothing is dropped or added
    Space = 2,      // at a white space that the break drops
    Hyphen = 3,     // at a hyphenation point: the kept text ends with the added hyphenation character
    ThaiHyphen = 4, // at a dictionary break of hyphenated Thai text, a hyphenation character added
    // 5 and 6 are hyphenated breaks too.
    SoftHyphen = 7, // after a soft hyphen, which stays at the end of the kept text
};

// Whether the kept text of a break of that kind ends with a character that the break added.
constexpr bool isHyphenatedBreak(BreakPosKind kind)
{
    return std::int32_t(kind) >= std::int32_t(BreakPosKind::Hyphen) && std::int32_t(kind) <= 6;
}

// What FObject::checkGlyphOrientation answers: how the glyphs of an object's text are turned.
namespace GlyphOrientationResult {
inline constexpr int HorizontalAngle = 0x1; // horizontal text with a glyph-orientation angle other than 0
inline constexpr int VerticalAngle = 0x2;   // vertical text with an explicit vertical glyph orientation
inline constexpr int SnapsUpright = 0x4;    // that angle snaps to 0
inline constexpr int SnapsQuarter = 0x8;    // that angle snaps to 90 or 270
inline constexpr int TextOrientation = 0x10;
inline constexpr int Upright = 0x20;
inline constexpr int Mixed = 0x40;
inline constexpr int Sideways = 0x80;
} // namespace GlyphOrientationResult

// The groups of text-orientation keywords that glyph orientation tells apart: the angles of XSL decide for auto,
// none and use-glyph-orientation.
enum class TextOrientationGroup : std::uint8_t
{
    upright,
    mixed,    // mixed, mixed-right, upright-right, vertical-right
    sideways, // the sideways and rotate keywords
    glyphOrientation,
    other,
};
TextOrientationGroup textOrientationGroup(ZuName orientation);
// A glyph-orientation angle in degrees snapped to a quarter turn: 0, 90, 180 or 270 (44 gives 0, -45 gives 270).
int snapGlyphOrientation(int degrees);
// Whether a value is an angle (deg, rad or grad), and an angle or a plain number in whole degrees (0 for others).
bool isGlyphOrientationAngle(const ZuCommonNS::ZuValue& value);
int glyphOrientationDegrees(const ZuCommonNS::ZuValue& value);
// The ascent and descent of a font at a size, from its ascent-side and descent-side extents.
std::pair<ZuLength, ZuLength> fontExtents(const GyrFont::QmFont& font, ZuLength size);

class TextArea : public InlineArea, private QmTextDecoration
{
    ZU_DECLARE_TYPE(TextArea, InlineArea, 0xD07B4FE3)
public:
    TextArea(ZuCommonNS::ZuDocument* document, FObject* generatedBy);
    ~TextArea() override;
    // A text area's block comes from the blocks its thread freed lately (TextArea.cpp).
    static void* operator new(std::size_t size);
    static void operator delete(void* block, std::size_t size) noexcept;

    ZuName getAreaName() const override;
    bool canHaveBorder() const override { return false; }
    bool canHavePadding() const override { return false; }
    bool canHaveBackground() const override { return false; }
    bool appendChildText(const UnicodeString& text) override { return false; }
    UnicodeString getText() const final;
    // The same text without a copy, for a caller that only reads it before the area changes again: layout reads
    // the text of every word several times over.
    const UnicodeString& getTextRef() const;
    UnicodeString getReplacedText() const override;
    ZuLength getFontSize() const override;
    ZuLength getFontSizeOrg() const override;
    GyrFont::QmFont* getFont(bool fromTraits) const override;
    ZuScript getScript() const override;
    ZuLength getTextAltitude() const override;
    ZuLength getTextDepth() const override;
    const QmTextDecoration* getTextDecoration() const override;
    int getGlyphOrientation() const override;
    const GyrFont::QmStringWithGlyphInfo* getTextWithGlyphInfo() const override;
    GyrFont::QmStringWithGlyphInfo* getTextWithGlyphInfo() { return m_textFont.getTextWithGlyphInfo(); }
    bool isCJKDistribute() const override;
    ZuLength getBaselineOffset() const override;
    void begin() override;
    void finish() override;
    void refinish() override;
    bool hasRevisionBarTraits() const override;
    ZuPtr<Area> clone(bool deep) const override;
    // Writes the traits, and first the glyph areas that finishing owes (they exist only in the area-tree file).
    void finishAttributes() override;
    // Read back from an area-tree file: the font, size, script and text from the traits, shaped again; and the
    // glyph records from the glyph areas once the last of them is there.
    void restoreTextOnLoad();
    void rebuildGlyphPositions();

    std::uint32_t getTextFlags() const { return m_textFlags; }
    bool hasTextFlag(std::uint32_t mask) const { return (m_textFlags & mask) != 0; }
    void setTextFlag(std::uint32_t mask, bool on = true)
    {
        m_textFlags = on ? (m_textFlags | mask) : (m_textFlags & ~mask);
    }
    TextFont& textFont() { return m_textFont; }
    const TextFont& textFont() const { return m_textFont; }
    // Where the run starts in the producer's source string: the index of its first character in the text of its
    // generating text object.
    int getSourceOffset() const { return m_sourceOffset; }
    void setSourceOffset(int offset) { m_sourceOffset = offset; }
    // The ligature, kerning and variant switches, and the OpenType features, that shaping applies to the run.
    const GyrText::QmText::FontVariants& getFontVariants() const { return m_fontVariants; }
    const ZuFontService_NS::FS_FontFeatureSettings& getFontFeatureSettings() const { return m_featureSettings; }

    // What the runs that a producer makes of one object's text have in common, read for the first run and shared
    // by the others while an instance lives: the switches its traits give a new area (soft hyphens, justification,
    // direction), what the object's font switches come to (kerning, ligatures, glyph variants, OpenType features),
    // the language its runs are shaped and measured in, whether the object's text is decorated at all, and the
    // colour and text stroke that a finished area takes from the object. Instances nest; a run of another object
    // reads its own.
    class SharedReads
    {
    public:
        // `spacing`, when given, is the object's letter and word spacing where its runs go (getTextSpacing),
        // which the spacing between its runs then reads from here. `variants` and `features`, when given, are the
        // object's font variants and feature settings (FObject::getFontVariants and getFontFeatureSettings, each
        // read into an empty value), which the first run then takes in place of reading them again. `switches`,
        // when given, is what the object's FObject::getSharedFontSwitches answered, null included, which the first
        // run takes in place of asking again.
        explicit SharedReads(const FObject& fo, const std::pair<QmSpace, QmSpace>* spacing = nullptr,
                             const GyrText::QmText::FontVariants* variants = nullptr,
                             const ZuFontService_NS::FS_FontFeatureSettings* features = nullptr,
                             const std::shared_ptr<const ObjectFontSwitches>* switches = nullptr);
        ~SharedReads();
        SharedReads(const SharedReads&) = delete;
        SharedReads& operator=(const SharedReads&) = delete;
        // The spacing the innermost producer of `fo` holds; null when none holds it.
        static const std::pair<QmSpace, QmSpace>* textSpacingOf(const FObject* fo);

    private:
        friend class TextArea;
        struct Traits;
        struct Switches;
        struct Paint;
        const FObject& m_fo;
        const std::pair<QmSpace, QmSpace>* m_spacing;
        const GyrText::QmText::FontVariants* m_variants;
        const ZuFontService_NS::FS_FontFeatureSettings* m_features;
        const std::shared_ptr<const ObjectFontSwitches>* m_objectSwitches;
        SharedReads* m_outer;
        std::unique_ptr<Traits> m_traits;         // read when the first run is made
        std::unique_ptr<Switches> m_switches;     // read when the first run is made
        std::unique_ptr<Paint> m_paint;           // read when the first run is finished
        std::optional<ZuCommonNS::ZuLang> m_lang; // read when a run is first shaped or measured
        struct RevisionBars
        {
            bool shared; // false where the object is laid out in a first line's copy
            bool present;
        };
        std::optional<RevisionBars> m_revisionBars; // read when the first run is finished
        bool m_decorationRead = false;
        bool m_undecorated = false; // the first run found no decoration, and no run of the object can find one
    };
    // The area's language (getLang), read once for the runs of its producer's object while they are made. Elsewhere
    // `objectLang`, when given, keeps it in the same way for the areas of this area's object: its keeper passes it
    // for the areas of one object only, while the object's properties stay as they are.
    ZuCommonNS::ZuLang getRunLang(std::optional<ZuCommonNS::ZuLang>* objectLang = nullptr) const;

    // While an instance lives, the spacing between runs reads each object's letter and word spacing once: for the
    // runs of one line, which stand in one reference area. Instances nest.
    class SpacingMemo
    {
    public:
        SpacingMemo();
        ~SpacingMemo();
        SpacingMemo(const SpacingMemo&) = delete;
        SpacingMemo& operator=(const SpacingMemo&) = delete;

    private:
        friend class TextArea;
        std::vector<std::pair<const FObject*, std::pair<QmSpace, QmSpace>>> m_read;
        SpacingMemo* m_outer;
    };

    // --- Made by the producer, in this order.
    void setTextFont(const UnicodeString& text, GyrFont::QmFont* font, ZuLength size, float sizeAdjust,
                     ZuScript script);
    void setFontSize(ZuLength size, float sizeAdjust);
    void setText(const UnicodeString& text);
    // Stores the inline range of the run; `stopPos`, when given, receives where a run over the glyph limit stops
    // measuring (-1 for none).
    void setTextWidthRange(int* stopPos = nullptr);
    // Sets the block-progression dimension and the baseline-after value.
    void setTextBaseline();
    // Whether the run stands in an area that its object's parent did not make, as the text of an fo:wrapper does:
    // its height is then that of its parent object's font at the run's own size, not its parent area's, and so is
    // the size it leads from. A CSS run always stands in its parent's area.
    bool standsOutsideItsParentObjectsArea() const;
    // Spacing of this run after `previous` on the line (letter and word spacing, autospace, punctuation spacing,
    // hanging punctuation and trimming); `lineEnd` when a line's end settles the gap.
    void setCharSpace(TextArea* previous, bool lineEnd);
    // The end of a line: settles the trailing spacing of the line's last text area.
    static void setCharSpaceAtLineEnd(TextArea* last);

    // --- Glyph orientation in vertical and turned text; 0xFFFF stands for the run's first character.
    // Whether the character advances by its height: upright in vertical text, turned a quarter in horizontal.
    bool checkGlyphOrientationAndUpright(int ch) const;
    // Whether the character is set on an em pitch.
    bool checkGlyphOrientationAndNeedEmPitch(int ch) const;

    // --- Widths.
    // The width of `length` units of `glyphs` from `start` in this run's font; `stopPos` as for the width routine.
    QmLengthRange calcTextWidthRange(GyrFont::QmStringWithGlyphInfo* glyphs, int start, int length,
                                     int* stopPos = nullptr) const;
    // The width of any text set like this run.
    QmLengthRange calcTextWidthRange2(const UnicodeString& text) const;
    // What calcTextWidthRange2 reads of this run besides the text and the run's object: two runs of one object
    // that give equal setups measure every text alike.
    struct MeasuringSetup
    {
        const FObject* fo = nullptr;
        const GyrFont::QmFont* font = nullptr;
        float fontSize = 0.0f;
        ZuScript script;
        ZuName textJustify;
        int glyphOptions = 0;
        std::uint32_t orientationFlags = 0;
        bool pairKerning = false;
        bool emPitch = false;
        ZuLang lang;

        bool operator==(const MeasuringSetup&) const = default;
    };
    // `objectLang` as for getRunLang.
    MeasuringSetup getMeasuringSetup(std::optional<ZuCommonNS::ZuLang>* objectLang = nullptr) const;
    // The character shown at a hyphenated line end.
    UnicodeString getHyphenationCharacter() const;

    // --- Cutting and finishing.
    // Keeps the `length` code units that begin at `start`.
    void truncateText(int start, int length);
    void setTruncateText(const TextArea& source, int start, int length);
    // Splits after `keptText`; answers the new piece holding `remainingText`, or null when that is empty.
    ZuPtr<TextArea> splitTextArea2(const UnicodeString& keptText, const UnicodeString& remainingText,
                                   BreakPosKind kind);
    void finishText();
    // --- Line numbers. A number area keeps its number, its side and the next member of its chain.
    struct LineNumberInfo
    {
        ZuName position;    // the line-number position it was made for
        ZuPtr<Area> next;   // the next member of the chain
        int number = 0;     // the number shown; 0 or below: none shown
        bool dirty = false; // to be made again
        void clear(int n);
    };
    // Turns this empty text area into the line-number area (number `n`, below 1 to hide it) of `line`.
    void makeLineNumberArea(LineArea* line, int n);
    // Registers the number area with its flow's chain (or its line-number column's).
    void setRefNumberArea(LineArea* line);
    // Takes the number areas inside `area`, which is about to go, out of their chain; unless `keep`, the counter
    // goes back to the first of their numbers. `previous`, when given, receives the member before them.
    static bool resetRefNumberArea(Area* area, bool keep, Area** previous);
    void remakeLineNumberArea(bool renumber) override;
    int getLineNumber() const override;
    void clearLineNumber(int number) override;
    Area* getNextNumberArea() const override;
    void setNextNumberArea(Area* area) override;
    // Gives the member another number, to be shown when its chain is made again.
    void setChainNumber(int number);
    // Turns this empty text area into the line-continued mark of `line`.
    void makeLineContinuedArea(LineArea* line, const UnicodeString& mark);
    void treatSoftHyphen();
    // Makes the glyph areas that finishing owes, before the run's other children (its emphasis marks).
    void makeGlyphAreas();
    // The emphasis marks of the run, as EmphasisArea children; false when it got none.
    bool makeEmphasisArea();

    // --- Spaces and justification.
    void setJustifySpace(QmSide side);
    bool isOpenParenEx(int ch, const UnicodeString& extra) const;
    bool isCloseParenEx(int ch, const UnicodeString& extra) const;
    bool isJAutospJaChar(int ch) const;
    bool isSquareCharArea() const;

    // --- Pending number texts.
    enum class NumberCorrection
    {
        Pending,   // what the text numbers is not known yet: the area stays pending
        Unchanged, // the text was right
        Corrected, // the text was replaced and laid out again
    };
    // Corrects the text from what it numbers.
    NumberCorrection correctPageNumberAndReformat();
    // The id that keeps the area pending: its origin-id when that names nothing, else its ref-id.
    ZuName getUnresolvedId() const;
    // The origin of backward numbering for the page of `area`: 0 when the text does not count backwards, -1 while
    // the page sequence is not finished.
    int getRevOrigin(bool absolute, const Area* area) const;
    // Replaces the text and lays the run out again in its line.
    void setTextAndReformat(const UnicodeString& text);
    // Makes the number's areas in their inline area anew, with the prefix and suffix and the folio parts of `page`.
    void remakePageNumberArea(const UnicodeString& text, const UnicodeString& prefix, const UnicodeString& suffix,
                              Area* page);
    // Removes this citation, and what stands between it and the citation before it, when both show one number
    // and the citation suppresses duplicates; whether it did.
    bool suppressDuplicatePageNumberCitation();
    // The horizontal and vertical scale of a graphic viewport area; false for any other area.
    static bool graphicScalingFactors(const Area* area, float& horizontal, float& vertical);

    // --- Vertical text: the orientation classes of a character under the options' map, and whether it stands
    // upright.
    int getTR50MVO(int ch) const;
    int getTR50SVO(int ch) const;
    bool isUprightText(int ch) const;

protected:
    std::uint32_t m_textFlags = 0;
    TextFont m_textFont;
    int m_sourceOffset = 0;
    std::unique_ptr<LineNumberInfo> m_lineNumberInfo;
    GyrText::QmText::FontVariants m_fontVariants;
    ZuFontService_NS::FS_FontFeatureSettings m_featureSettings;
    // Finishing fixed the glyph string; its glyph areas are made when the run is saved.
    bool m_glyphAreasOwed = false;
    // Read back from a file: the glyph areas were read into records once (a damaged file may mark several last).
    bool m_glyphAreasRead = false;

private:
    int formatPageNumberOf(const Area* numbered, const Area* origin, UnicodeString& number, UnicodeString* prefix,
                           UnicodeString* suffix) const;
    int formatCitedPageNumber(FObject* fo, const Area* cited, const Area* origin, UnicodeString& number,
                              UnicodeString& prefix, UnicodeString& suffix) const;
    // The steps of correctPageNumberAndReformat, one for each kind of number; `origin` is the area that numbering
    // counts from (null for none).
    NumberCorrection correctPageNumber(FObject* fo, ZuName kind, const Area* origin);
    NumberCorrection correctPageNumberCitation(FObject* fo, const FContext* context, ZuName kind, const Area* origin,
                                               bool originMissing);
    NumberCorrection correctLastPageCitation(FObject* fo, const FContext* context, const Area* origin,
                                             bool originMissing);
    NumberCorrection correctFootnoteNumber(FObject* fo);
    NumberCorrection correctFootnoteNumberCitation(const FContext* context);
    NumberCorrection correctScalingValue();

    void takeTraitSwitches(const FObject* fo);
    SharedReads::Traits readTraitSwitches() const;
    // Writes the colour and text stroke of a finished area.
    void writePaintAttributes();
    void takeGlyphOrientation(int orientation);
    struct OrientationQuery;
    class CharSpacePairing;
    void takeFontSwitches(const FObject& fo);
    // `objectVariants`, `objectFeatures` and `objectSwitches`, when given, are what the object's own reads give
    // (SharedReads).
    void readFontSwitches(const FObject& fo, const GyrText::QmText::FontVariants* objectVariants = nullptr,
                          const ZuFontService_NS::FS_FontFeatureSettings* objectFeatures = nullptr,
                          const std::shared_ptr<const ObjectFontSwitches>* objectSwitches = nullptr);
    void initOwnTextDecoration();
    void applyVerticalColoring();
    // The width of a fixed-width space measured from the em, and whether the options ask for that.
    ZuLength fixedSpaceWidth(UChar32 space) const;
    bool measuresFixedSpaceFromEm(UChar32 space) const;
    // The hyphenated kinds of splitTextArea2.
    void splitHyphenated(const UnicodeString& text, const UnicodeString& kept, const UnicodeString& remaining,
                         TextArea* piece);
    // Emphasis marks under ruby annotation moved clear of the annotation.
    void adjustEmphasisMarksUnderRuby();
    // Lets the ruby before the run, when the document has ruby, take its overhang onto the run.
    void checkRubyEndSideOverhang();
    // The text of a run without a glyph string.
    static const UnicodeString& noText();
};

// Defined here: layout asks for the text of every word many times over, and a call would cost more than the reading.
inline const UnicodeString& TextArea::getTextRef() const
{
    const GyrFont::QmStringWithGlyphInfo* glyphs = m_textFont.getTextWithGlyphInfo();
    if (!glyphs)
        return noText();
    if (glyphs->isFinished())
        return glyphs->getFinishedText();
    if (hasTextFlag(TextFlag::SubstitutedText))
        return glyphs->getReplacedText();
    return glyphs->getText();
}

static_assert(ZuCommonNS::zuTypeAt<TextArea>() == Area::s_textAreaType);

} // namespace GyrEngine
