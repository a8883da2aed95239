// The marks that areas keep in their three 32-bit flag words, by word and mask.
//
// The first word is the node flag word of the common library (ZuNode::flags); the library owns the two loading bits
// and sets them on nodes its parser makes, so on an area they mean "read back from an area-tree file". The second
// and third words are fields of Area. A bit named in a class's own namespace below (AreaFlag2::Page*, ...) is owned
// by that class alone and may mean something else on an area of another class; every other bit means the same on
// every area. Code tests and sets these by name only: `area->hasFlag(AreaFlag::HasNext)`.
#pragma once

#include <cstdint>

namespace GyrEngine {

// The first flag word (the node's).
namespace AreaFlag {
// The area was read from an area-tree file (the common library's loading and loaded bits).
inline constexpr std::uint32_t Loaded = 0x3;
// Between begin and finish, and whenever layout reopens the area.
inline constexpr std::uint32_t Unfinished = 0x10;
// The previous-piece link is set (setPreviousContinued).
inline constexpr std::uint32_t HasPrevious = 0x20;
// The next-piece link is set (setNextContinued).
inline constexpr std::uint32_t HasNext = 0x40;
// The writing-mode code: its lowest bit a reversed inline direction, its middle bit a vertical writing mode.
inline constexpr std::uint32_t WritingModeMask = 0x380;
inline constexpr int WritingModeShift = 7;
inline constexpr std::uint32_t WritingModeReversed = 0x80;
inline constexpr std::uint32_t WritingModeVertical = 0x100;
inline constexpr std::uint32_t TextDecoration = 0x400;
inline constexpr std::uint32_t Border = 0x800;
// A border radius, box shadow or diagonal border.
inline constexpr std::uint32_t SpecialBorder = 0x1000;
inline constexpr std::uint32_t Padding = 0x2000;
inline constexpr std::uint32_t Background = 0x4000;
inline constexpr std::uint32_t Link = 0x8000;
inline constexpr std::uint32_t LinkDestination = 0x10000;
inline constexpr std::uint32_t OutlineItem = 0x20000;
// Content did not fit (flow, table and block-viewport break search).
inline constexpr std::uint32_t Overflowed = 0x40000;
inline constexpr std::uint32_t FixedBPDim = 0x80000;
inline constexpr std::uint32_t FixedIPDim = 0x100000;
inline constexpr std::uint32_t Unbreakable = 0x200000;
// An id is registered on the area.
inline constexpr std::uint32_t HasIds = 0x400000;
// On flow reference areas: an inline area inside carries revision-bar traits.
inline constexpr std::uint32_t RevisionBar = 0x800000;
// On line areas: broken by the total-fit breaker; on float reference areas: their own use.
inline constexpr std::uint32_t TotalFitLine = 0x1000000;
inline constexpr std::uint32_t FloatReference = 0x1000000;
// On line areas: the last character hangs past the end edge (total fit decided so).
inline constexpr std::uint32_t HangingEnd = 0x1000000;
// Set by the formatter when it frees the areas of pages already output.
inline constexpr std::uint32_t Freed = 0x2000000;
// Moved down past side floats.
inline constexpr std::uint32_t Intrusion = 0x4000000;
// The pair of intrusion adjustments holds an intrusion (also: inline areas above an emptied text).
inline constexpr std::uint32_t IntrusionAdjusted = 0x8000000;
inline constexpr std::uint32_t SideFloatMoved = 0x10000000;
// The area is the anchor of a side float (the same bit: the float moves with it).
inline constexpr std::uint32_t AnchorsFloat = 0x10000000;
inline constexpr std::uint32_t Annotation = 0x20000000;
// The first area of an index range, or the close of one.
inline constexpr std::uint32_t IndexRange = 0x40000000;
inline constexpr std::uint32_t Hidden = 0x80000000;
} // namespace AreaFlag

// The second flag word (Area::m_flags2).
namespace AreaFlag2 {
// getVisibility has settled the hidden flag.
inline constexpr std::uint32_t VisibilityResolved = 0x1;
// Area root only: the host marked formatting done.
inline constexpr std::uint32_t FormattingDone = 0x2;
// Area root only: the host reported that it could not render the output.
inline constexpr std::uint32_t RenderingError = 0x8;
// Mirrors the skipped-area trait.
inline constexpr std::uint32_t Skipped = 0x4;
// Shows a line number beside its line (made by line numbering); item walks never stop on it.
inline constexpr std::uint32_t LineNumberArea = 0x800;
// The setup object's box-sizing is border-box.
inline constexpr std::uint32_t BorderBox = 0x20;
// The relative offsets are settled.
inline constexpr std::uint32_t RelativePositionComputed = 0x200;
// Line areas: the content was put in visual order for bidirectional text.
inline constexpr std::uint32_t BidiReordered = 0x8;
// Text areas: the glyphs changed after measuring, so finishing the line measures them again.
inline constexpr std::uint32_t Remeasure = 0x10;
// Inline viewport areas: the container that turns a line number.
inline constexpr std::uint32_t RotatedLineNumber = 0x10000;
// Area root only: the document holds leaders (fo:leader started formatting).
inline constexpr std::uint32_t RootHasLeaders = 0x80000;
// Area root only: the document holds ruby (a ruby started formatting), so text looks for ruby overhang before it.
inline constexpr std::uint32_t RootHasRuby = 0x100000;
// The area, or a text area of the line, carries emphasis marks.
inline constexpr std::uint32_t Emphasis = 0x200000;
// A copy made by clone.
inline constexpr std::uint32_t Clone = 0x20000;
// Made by the empty-area start of a formatting object: no margin, border, padding or background.
inline constexpr std::uint32_t EmptyArea = 0x40000000;
// Block viewports: a piece that a multi-column container's left-over columns made; the flow's break search passes
// over it.
inline constexpr std::uint32_t OverflowPiece = 0x20000000;
// A flow carries a trial block-progression range while the break search splits a block viewport inside it.
inline constexpr std::uint32_t TrialRange = 0x1000000;

// Page viewport areas only (set by their begin).
// The page sequence asks for its range of absolute page numbers to be listed on the area root (page-range).
inline constexpr std::uint32_t PageRangeListed = 0x100;
// The first page after a page of another page sequence. (Its own bit: 0x200 is RelativePositionComputed.)
inline constexpr std::uint32_t PageSequenceChanged = 0x8000;
// With PageSequenceChanged: PageRangeListed differs from the previous page's.
inline constexpr std::uint32_t PageRangeChanged = 0x400;

// Footnote areas only: the footnote is suppressed (set by the footnote's suppression).
inline constexpr std::uint32_t FootnoteSuppressed = 0x4000;

// Content items of a line: excluded from condensing (their condense method is none).
inline constexpr std::uint32_t CondenseExcluded = 0x1000000;

// Line areas only.
inline constexpr std::uint32_t LineIndentHere = 0x400000;
// Line areas: the break search took a break although the content before it overflows.
inline constexpr std::uint32_t LineOverflowingBreak = 0x80000000;

// Number inline areas (page numbers, citations): the inline area of a page number.
inline constexpr std::uint32_t PageNumberArea = 0x1000000;
// A text run on the line got emphasis marks.
inline constexpr std::uint32_t EmphasisMarks = 0x200000;

// Text areas only: copies of the run's shaping switches (latin and kana ligatures, pair kerning).
inline constexpr std::uint32_t TextLatinLigatures = 0x40;
inline constexpr std::uint32_t TextKanaLigatures = 0x80;
inline constexpr std::uint32_t TextPairKerning = 0x100;

// Inline areas: a CSS object whose text is empty began inside (set up to the nearest bidi-override area).
inline constexpr std::uint32_t EmptyContent = 0x8000000;
} // namespace AreaFlag2

// The third flag word (Area::m_flags3).
namespace AreaFlag3 {
// Duplicate page-number suppression.
inline constexpr std::uint32_t PageNumberDuplicate = 0x1;
// Set by CSS element area generation and the CSS formatter.
inline constexpr std::uint32_t CssMask = 0x38;
// Set by white-space refinement.
inline constexpr std::uint32_t WhiteSpaceRefined = 0x40;
// Text areas: the jamo ligature switch of the run, set by the constructor.
inline constexpr std::uint32_t TextJamoLigatures = 0x80;
// Set by the page viewport's begin.
inline constexpr std::uint32_t PageBegun = 0x100;
// Line areas: the footnote inline offset, recorded by begin.
inline constexpr std::uint32_t LineFootnoteOffset = 0x800;
// Line areas: an intrusion recorded by begin, a float intrudes, the flow is not simple (total-fit entry reads them).
inline constexpr std::uint32_t LineIntrusionRecorded = 0x1000;
inline constexpr std::uint32_t LineFloatIntruded = 0x4000;
// Line areas: the line is being tried again without the intrusion of a float (the float-start bits are floats').
inline constexpr std::uint32_t LineIntrusionRetry = 0x2000;
inline constexpr std::uint32_t LineFlowNotSimple = 0x8000;
// Line areas: cut by total-fit breaking.
inline constexpr std::uint32_t LineTotalFitSplit = 0x10000;
// Float start (relative and absolute floats).
inline constexpr std::uint32_t FloatStartMask = 0xE000;
// The cached line-break resolution: strictness (1 loose, 2 normal, 3 strict; 0 not parsed) and method (1 line,
// 2 total fit, 0 auto).
inline constexpr std::uint32_t LineBreakStrictnessMask = 0xC0000;
inline constexpr int LineBreakStrictnessShift = 18;
inline constexpr std::uint32_t LineBreakMethodMask = 0x300000;
inline constexpr int LineBreakMethodShift = 20;
// Inline areas and the last areas of a line: a text vanished here because its white space collapsed, so white
// space precedes what comes next (set by white-space treatment, never cleared).
inline constexpr std::uint32_t CollapsedSpace = 0x400000;
// Inline areas: the area draws no start edge (set by ruby layout).
inline constexpr std::uint32_t NoStartEdge = 0x800000;
// On span areas of a managed column set: a block-viewport split cut the span; its end restarts the set there.
inline constexpr std::uint32_t SpanSplit = 0x1000000;
// The area is the marked area of a marker: its generating object (or a wrapper child of it) holds markers.
inline constexpr std::uint32_t HasMarkers = 0x2;
// Inline areas: the area of a page-number citation (duplicate suppression looks for it).
inline constexpr std::uint32_t CitationArea = 0x4;
// An index citation links to the area by its id.
inline constexpr std::uint32_t LinkTarget = 0x200;
// Inline areas between merged page citations of CSS content: a range separator, the suffix of one following
// page, the suffix of several following pages.
inline constexpr std::uint32_t RangeSeparator = 0x1000000;
inline constexpr std::uint32_t OneFollowingPageSuffix = 0x2000000;
inline constexpr std::uint32_t MoreFollowingPagesSuffix = 0x4000000;
} // namespace AreaFlag3

// Which word a flag lives in.
enum class AreaFlagWord
{
    Node,
    Second,
    Third,
};

} // namespace GyrEngine
