// ParagraphItem: one box, glue or penalty of a paragraph that total-fit breaking is to break.
//
// Boxes are material that never breaks, glues are spaces that stretch and shrink, penalties are places where a
// line may end at a cost. Each item names the area it belongs to and the stretch of that area's own text it
// stands for, so that the chosen breaks can be turned back into cuts of the text areas.
#pragma once

#include "common/ZuLength.h"
#include "common/ZuPtr.h"

#include <cstdint>
#include <memory>
#include <unicode/unistr.h>

namespace GyrEngine {
class Area;
}

namespace GyrEngine::NewLineBreaking {

using ZuCommonNS::ZuLength;

enum class ParagraphItemType : std::int32_t
{
    Box = 0,
    // A legal break when the item before it is a box.
    Glue = 2,
    GlueNoBreak = 3,
    // A legal break while its penalty is below 1000.
    Penalty = 4,
    // A penalty at a hyphenation point; breaking there writes its break texts.
    FlaggedPenalty = 5,
};

// The costs on the box-glue-penalty scale: this much or more forbids a break, its negation forces one.
inline constexpr int s_forbiddenPenalty = 1000;
inline constexpr int s_forcedPenalty = -1000;

// The marks of ParagraphItem::flags.
namespace ItemFlag {
inline constexpr std::uint32_t SpaceStartGlue = 0x1;     // the glue made from an inline area's space-start
inline constexpr std::uint32_t SpaceEndGlue = 0x2;       // the glue of the space-end of an area that is no InlineArea
inline constexpr std::uint32_t NonTextPenalty = 0x4;     // the penalty in front of non-text content
inline constexpr std::uint32_t FinishingGlue = 0x8;      // the glue of very large stretch that ends the paragraph
inline constexpr std::uint32_t JustifyForcedLine = 0x10; // a forced break whose line is justified (flush zone)
inline constexpr std::uint32_t JustifyLastLine = 0x20;   // the break of a last line that is justified (flush zone)
inline constexpr std::uint32_t SpaceStartBox = 0x40;     // the box of a fixed space-start
inline constexpr std::uint32_t SpaceEndBox = 0x80;       // the box of a fixed space-end
inline constexpr std::uint32_t RetainedSpace = 0x100;    // a box or glue of a retained space at a break
inline constexpr std::uint32_t HangEnd = 0x200;          // the glue before punctuation that may hang past the line end
inline constexpr std::uint32_t HangForce = 0x400;        // with HangEnd: the hanging is forced
inline constexpr std::uint32_t HangMask = HangEnd | HangForce;
inline constexpr std::uint32_t EndSpaceFolded = 0x800; // a CJK box whose negative trailing space went into its width
} // namespace ItemFlag

struct ParagraphItem
{
    ParagraphItemType type = ParagraphItemType::Box;
    // The natural width; for a penalty, the width added at the line end when the line breaks here (a hyphen).
    ZuLength width = 0.0f;
    // Glue: how far it may grow. A box made by piBox: the leading space of the area that the box begins.
    ZuLength stretch = 0.0f;
    // Glue: how far it may shrink. A box made by piBox: the trailing space of the area that the box ends.
    ZuLength shrink = 0.0f;
    int penalty = 0;
    std::uint32_t flags = 0;
    ZuCommonNS::ZuPtr<Area> area;
    // The stretch of the area's own text that the item stands for, in UTF-16 units; for a break item, the text
    // that disappears when the line breaks there.
    int textStart = 0;
    int textLength = 0;

    ParagraphItem() = default;
    ParagraphItem(const ParagraphItem& other);
    ParagraphItem& operator=(const ParagraphItem& other);
    ParagraphItem(ParagraphItem&&) noexcept = default;
    ParagraphItem& operator=(ParagraphItem&&) noexcept = default;
    ~ParagraphItem();

    static ParagraphItem makeBox(ZuLength width, Area* area, int textStart, int textLength);
    static ParagraphItem makeGlue(ZuLength width, bool noBreak, ZuLength stretch, ZuLength shrink, Area* area,
                                  int textStart, int textLength);
    static ParagraphItem makePenalty(ZuLength width, int penalty, bool flagged, Area* area, int textStart,
                                     int textLength);

    bool isBox() const { return type == ParagraphItemType::Box; }
    bool isGlue() const { return type == ParagraphItemType::Glue || type == ParagraphItemType::GlueNoBreak; }
    bool isPenalty() const { return type == ParagraphItemType::Penalty || type == ParagraphItemType::FlaggedPenalty; }
    bool isFlagged() const { return type == ParagraphItemType::FlaggedPenalty; }
    // A plain penalty that forces a break (a line feed, the end of the paragraph is a flagged one).
    bool isForcedPenalty() const { return type == ParagraphItemType::Penalty && penalty < s_forcedPenalty + 1; }
    bool hasFlag(std::uint32_t mask) const { return (flags & mask) != 0; }

    // The area is a text area of a script justified as CJK.
    bool isCJK() const;
    // The text of the area when it is a text area, else the empty text.
    icu::UnicodeString getText() const;

    // Flagged penalty: the text that ends the line when it breaks here (a hyphen, or a respelling and a hyphen),
    // and the text that begins the next line. Empty when absent.
    const icu::UnicodeString& getPreBreakText() const;
    const icu::UnicodeString& getPostBreakText() const;
    void setPreBreakText(const icu::UnicodeString& text);
    void setPostBreakText(const icu::UnicodeString& text);

private:
    std::unique_ptr<icu::UnicodeString> m_preBreakText;
    std::unique_ptr<icu::UnicodeString> m_postBreakText;
};

} // namespace GyrEngine::NewLineBreaking
