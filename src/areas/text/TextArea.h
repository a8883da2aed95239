// TextArea: the area of one run of text set in one font, one font size and one script.
//
// The producer of text areas (FContext::makeTextAreas) splits an object's text into such runs and makes one text
// area per run on the current line; line breaking splits a run where a line ends (splitTextArea2, which slices the
// shared glyph buffer rather than shaping the remainder again). The run's text, font, size, script and glyph string
// live in its TextFont part; its own flag word (TextFlag) says how it was cut and what it must show.
#pragma once

#include "areas/text/InlineArea.h"
#include "areas/text/TextFont.h"

namespace GyrEngine {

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
inline constexpr std::uint32_t GlyphFallback = 0x400;
// Ended at a white space dropped at a line break: the actual text gets a trailing space.
inline constexpr std::uint32_t BreakSpace = 0x1000;
// Ends with a hyphenation character added by the break: the actual text drops it.
inline constexpr std::uint32_t HyphenatedEnd = 0x2000;
inline constexpr std::uint32_t ExplicitActualText = 0x4000;
// A placeholder holding U+FFFC that stands for an atomic inline object in spacing rules; never in the tree.
inline constexpr std::uint32_t Dummy = 0x8000;
inline constexpr std::uint32_t SubstitutedText = 0x10000;
inline constexpr std::uint32_t LineNumber = 0x20000;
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
} // namespace TextFlag

// The kind of break at which a text area is split (chosen by the break search).
enum class BreakPosKind : std::int32_t
{
    None = 0,
    Space = 1,      // at a white space that the break drops
    Hyphen = 2,     // at a hyphenation point: a hyphenation character is added
    SoftHyphen = 3, // after a soft hyphen
    Other = 4,      // any other break opportunity
};

class TextArea : public InlineArea
{
    ZU_DECLARE_TYPE(TextArea, InlineArea, 0xD07B4FE3)
public:
    TextArea(ZuCommonNS::ZuDocument* document, FObject* generatedBy);
    ~TextArea() override;

    ZuName getAreaName() const override;
    bool isTextArea() const override { return true; }
    bool canHaveBorder() const override { return false; }
    bool canHavePadding() const override { return false; }
    bool canHaveBackground() const override { return false; }
    bool appendChildText(const UnicodeString& text) override { return false; }
    UnicodeString getText() const override;
    UnicodeString getReplacedText() const override;
    ZuLength getFontSize() const override;
    ZuLength getFontSizeOrg() const override;
    GyrFont::QmFont* getFont(bool fromTraits) const override;
    ZuScript getScript() const override;
    ZuLength getTextAltitude() const override;
    ZuLength getTextDepth() const override;
    const QmTextDecoration* getTextDecoration() const override;
    int getGlyphOrientation() const override;
    ZuLength getTextWidth() const override;
    const GyrFont::QmStringWithGlyphInfo* getTextWithGlyphInfo() const override;
    bool isCJKDistribute() const override;
    ZuLength getBaselineOffset() const override;
    void begin() override;
    void finish() override;
    void refinish() override;
    ZuPtr<Area> clone(bool deep) const override;

    std::uint32_t getTextFlags() const { return m_textFlags; }
    bool hasTextFlag(std::uint32_t mask) const { return (m_textFlags & mask) != 0; }
    void setTextFlag(std::uint32_t mask, bool on = true)
    {
        m_textFlags = on ? (m_textFlags | mask) : (m_textFlags & ~mask);
    }
    TextFont& textFont() { return m_textFont; }
    const TextFont& textFont() const { return m_textFont; }
    // Where the run starts in the producer's source string.
    int getSourceOffset() const { return m_sourceOffset; }
    void setSourceOffset(int offset) { m_sourceOffset = offset; }

    // --- Made by the producer, in this order.
    void setTextFont(const UnicodeString& text, GyrFont::QmFont* font, ZuLength size, float sizeAdjust,
                     ZuScript script);
    void setFontSize(ZuLength size, float sizeAdjust);
    void setText(const UnicodeString& text);
    // Stores the inline range of the run; `widths`, when given, receives the per-character widths.
    void setTextWidthRange(int* widths = nullptr);
    // Sets the block-progression dimension and the baseline-after value.
    void setTextBaseline();
    // Spacing of this run after `previous` on the line (autospace, punctuation spacing and trimming).
    void setCharSpace(TextArea* previous, bool atLineStart);

    // --- Widths.
    QmLengthRange calcTextWidthRange(const GyrFont::QmStringWithGlyphInfo* glyphs, int start, int end,
                                     int* widths = nullptr) const;
    // The width of any text set like this run.
    QmLengthRange calcTextWidthRange2(const UnicodeString& text) const;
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
    // Turns this empty text area into the line-number area (number `n`, negative to hide it) of `line`.
    void makeLineNumberArea(LineArea* line, int n);
    // Registers the number area with the flow's chain of line numbers.
    void setRefNumberArea(LineArea* line);
    // Turns this empty text area into the line-continued mark of `line`.
    void makeLineContinuedArea(LineArea* line, const UnicodeString& mark);
    void treatSoftHyphen();

    // --- Spaces and justification.
    void setJustifySpace(QmSide side);
    bool isOpenParenEx(int ch, const UnicodeString& extra) const;
    bool isCloseParenEx(int ch, const UnicodeString& extra) const;
    bool isJAutospJaChar(int ch) const;
    bool isSquareCharArea() const;

    // --- Pending page-number texts: -1 when the target is not resolved yet.
    int correctPageNumberAndReformat();
    // Replaces the text and lays the run out again.
    void setTextAndReformat(const UnicodeString& text);

    // --- Vertical text: the orientation classes of a character under the options' map, and whether it stands
    // upright.
    int getTR50MVO(int ch) const;
    int getTR50SVO(int ch) const;
    bool isUprightText(int ch) const;

protected:
    std::uint32_t m_textFlags = 0;
    TextFont m_textFont;
    int m_sourceOffset = 0;
    ZuNPtr<Area> m_lineNumberArea;
};

} // namespace GyrEngine
