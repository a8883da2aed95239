// The marks that formatting objects keep in the node flag word of the common library.
//
// The library itself uses only the two loading bits (ZuNode::FLAG_LOADING, FLAG_LOADED); every other bit that a
// formatting object sets is named here, once.
#pragma once

#include <cstdint>

namespace GyrEngine::FOFlag {

// Made by appendChildEx as the implied parent of an HTML child that its parent does not accept.
inline constexpr std::uint32_t ImpliedParent = 0x4;
// A block's own paragraph context is pushed on the bidi manager (its embedding was reset).
inline constexpr std::uint32_t EmbedResetPushed = 0x10;
// The object's id is entered in the FO tree's id map.
inline constexpr std::uint32_t IdRegistered = 0x20;
// Set when the object starts being formatted, cleared when it is left.
inline constexpr std::uint32_t InFormatting = 0x40;
// Shorthand properties are expanded; expanding again does nothing.
inline constexpr std::uint32_t ShorthandsExpanded = 0x80;
// Properties are refined.
inline constexpr std::uint32_t Refined = 0x100;
// Cleared when the object starts being formatted, set when it is left.
inline constexpr std::uint32_t Formatted = 0x200;
// The inline-progression bits of the writing mode that refinement stored (a ZuWritingMode code's low two bits).
inline constexpr std::uint32_t WritingModeMask = 0xC00;
inline constexpr int WritingModeShift = 10;
// What refinement found specified on the object itself.
inline constexpr std::uint32_t FontSizeSpecified = 0x1000;
inline constexpr std::uint32_t WhiteSpaceSpecified = 0x2000;
inline constexpr std::uint32_t BorderSpecified = 0x4000;
inline constexpr std::uint32_t BorderExtrasSpecified = 0x8000;
inline constexpr std::uint32_t PaddingSpecified = 0x10000;
inline constexpr std::uint32_t BackgroundSpecified = 0x20000;
inline constexpr std::uint32_t MarginSpecified = 0x40000;
// A piece of an element that bidi resolution split: a continuation, and a piece cut at its end. A bidi override
// carried into a nested block is so cut, and the copy that carries it into the block is its continuation.
inline constexpr std::uint32_t BidiContinuation = 0x100000;
inline constexpr std::uint32_t BidiCutAtEnd = 0x200000;
// Text the engine generated (a bidi control character, a guarded unbreakable word): never suppressible space.
inline constexpr std::uint32_t GeneratedText = 0x400000;
// The text node of an unbreakable-word object: a space that ends it is a break, whatever the keeps around it.
inline constexpr std::uint32_t UnbreakableWord = 0x2000000;
// Bidi resolution has dealt with the object (a leader got its embedding).
inline constexpr std::uint32_t BidiDone = 0x1000000;
// Raised on the object of a float's anchor block while the float's break-before moves that block to the next
// column or page, and cleared once the break is made. While it stands the page maker carries out no reserved
// re-layout after its split, a flow whose content is aligned is not laid out again, the float's own end sends
// it on no further, and column splitting stops at a piece that starts under a forced break.
inline constexpr std::uint32_t BreakingBeforeAnchor = 0x800000;
// Total fit has counted the object's characters for the paragraph it belongs to.
inline constexpr std::uint32_t LineCharsCounted = 0x8000000;
// A float object (m_floatMade) needs no more keeping: its last piece is placed, or a marker started formatting.
inline constexpr std::uint32_t FloatDone = 0x10000000;
// A float asked to lay its flow out again around it; the float's next start reads and clears the mark.
inline constexpr std::uint32_t FloatReflowRequested = 0x4000000;
// A float's break-before moves the object's area to the next column or page.
inline constexpr std::uint32_t FloatBreakBefore = 0x80000;
// A float kept with its anchor was sent on with it once: relocation takes the anchor's next move as done.
inline constexpr std::uint32_t FloatAnchorKept = 0x8;
// A float taller than the room of its flow was reported once as overflowing.
inline constexpr std::uint32_t FloatOverflowReported = 0x40000000;
// A CSS element whose areas are all gone stays in the tree for a note below it, and goes with the last one.
inline constexpr std::uint32_t KeptForNote = 0x20000000;
// The object has made a line area since its block started.
inline constexpr std::uint32_t MadeLine = 0x80000000;

// Every mark has a bit of its own.
inline constexpr std::uint32_t AllMarks[] = {
    ImpliedParent,
    EmbedResetPushed,
    IdRegistered,
    InFormatting,
    ShorthandsExpanded,
    Refined,
    Formatted,
    WritingModeMask,
    FontSizeSpecified,
    WhiteSpaceSpecified,
    BorderSpecified,
    BorderExtrasSpecified,
    PaddingSpecified,
    BackgroundSpecified,
    MarginSpecified,
    BidiContinuation,
    BidiCutAtEnd,
    GeneratedText,
    UnbreakableWord,
    BidiDone,
    BreakingBeforeAnchor,
    LineCharsCounted,
    FloatDone,
    FloatReflowRequested,
    FloatBreakBefore,
    FloatOverflowReported,
    KeptForNote,
    MadeLine,
};
constexpr bool marksAreDistinct()
{
    std::uint32_t seen = 0x3; // the library's loading bits
    for (std::uint32_t mark : AllMarks) {
        if (seen & mark)
            return false;
        seen |= mark;
    }
    return true;
}
static_assert(marksAreDistinct(), "two formatting-object marks share a bit");

} // namespace GyrEngine::FOFlag
