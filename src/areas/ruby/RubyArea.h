// RubyArea: one ruby on its line, holding a container per base and its annotation.
//
// Its containers (RubyContainerArea) stand side by side; each holds a reference area whose first child is the base
// (RubyBaseArea, one line of base text) and whose next is the annotation (RubyTextArea, one line of ruby text). At
// finish the ruby measures every container into a record, condenses an annotation too wide for its bases, spreads
// each annotation over its base by the ruby alignment, lets an annotation that is wider than its base use the room
// over its neighbours, overhang the text before the ruby where the characters there allow it, and finally places the
// base text in containers that had to grow. The records are rebuilt from the areas at every finish and refinish, so
// they never outlive a change of the tree; the overhang onto the text after the ruby is taken once that text is
// known (`checkEndSideOverhang`), and justification re-spreads a ruby whose containers it widened
// (`justifyRubyArea`).
#pragma once

#include "areas/text/InlineArea.h"

#include <cstdint>
#include <vector>

namespace GyrEngine {

class RubyBaseArea;
class RubyContainerArea;
class RubyTextArea;
class TextArea;

// A ruby alignment: the edge in the low nibble, the distribution in the second.
using RubyAlign = std::uint32_t;
namespace RubyAlignBits {
inline constexpr RubyAlign Center = 0x0;
inline constexpr RubyAlign Start = 0x1;
inline constexpr RubyAlign End = 0x2;
inline constexpr RubyAlign EdgeMask = 0xF;
inline constexpr RubyAlign DistributeLetter = 0x10; // also space-between
inline constexpr RubyAlign DistributeSpace = 0x20;  // also space-around
inline constexpr RubyAlign LineEdge = 0x30;
inline constexpr RubyAlign DistributionMask = 0xF0;
} // namespace RubyAlignBits

// Where an annotation may overhang the text beside its ruby: the sides allowed, and the neighbours it may not reach
// over.
using RubyOverhang = std::uint32_t;
namespace RubyOverhangBits {
inline constexpr RubyOverhang StartSide = 0x1;
inline constexpr RubyOverhang EndSide = 0x2;
inline constexpr RubyOverhang BothSides = StartSide | EndSide;
inline constexpr RubyOverhang ExceptKanji = 0x10;
inline constexpr RubyOverhang ExceptKatakana = 0x20;
inline constexpr RubyOverhang ExceptHiragana = 0x40;
inline constexpr RubyOverhang ExceptKana = ExceptKatakana | ExceptHiragana;
inline constexpr RubyOverhang ExceptStartOpenParenthesis = 0x80;
inline constexpr RubyOverhang ExceptEndCloseParenthesis = 0x100;
// What auto and an empty value mean: both sides, but never over kanji.
inline constexpr RubyOverhang Auto = BothSides | ExceptKanji;
} // namespace RubyOverhangBits

// What stands beside a ruby on one side, as the overhang rules tell it apart.
enum class RubyNeighbour : std::int32_t
{
    Unknown = 0, // not yet looked at
    Ruby = 1,
    Kanji = 2,
    Katakana = 3, // or the prolonged sound mark
    Hiragana = 4,
    OpeningBracket = 5,
    ClosingBracket = 6,
    OtherWide = 7,
    NoOverhang = 8, // nothing that an annotation may reach over
};

class RubyArea : public InlineArea
{
    ZU_DECLARE_TYPE(RubyArea, InlineArea, 0x7252376F)
public:
    // Where an annotation stands over its base: the room before its first character (negative when it sticks out of
    // the base at the start), the same after its last, and what is added between its characters.
    struct RubyOffsetSpace
    {
        ZuLength start = 0.0f;
        ZuLength end = 0.0f;
        ZuLength between = 0.0f;

        // Spreads `extra` (base width less annotation width) over `count` units by the alignment; a distribution
        // puts no more than `maximumEdgeSpace` at either edge (NaN: no limit).
        void getRubyOffsetSpace(RubyAlign align, int count, ZuLength extra, ZuLength maximumEdgeSpace);
    };

    // The measures of one container. Its pointers are plain: the record lives only while the ruby is finished.
    struct RubyContainerInfo
    {
        int baseCount = 0; // code points of the base's texts, 1 for each other area of the base line
        ZuLength baseWidth = 0.0f;
        RubyAlign align = RubyAlignBits::DistributeSpace;
        int textCount = 0; // code points of the annotation
        ZuLength textWidth = 0.0f;
        RubyContainerArea* container = nullptr;
        Area* containerReference = nullptr;
        RubyBaseArea* base = nullptr;
        Area* firstBaseItem = nullptr;
        RubyTextArea* text = nullptr;
        TextArea* firstText = nullptr;
        RubyOffsetSpace offsetSpace;
        bool flag = false;

        void clearPointers();
        // Finds the container's reference area, base, first base item, annotation and first annotation run.
        void locate(RubyContainerArea* from);
    };

    struct RubyTotalInfo
    {
        int baseCount = 0;
        ZuLength baseWidth = 0.0f;
        int textCount = 0;
        ZuLength textWidth = 0.0f;
    };

    // The overhang onto one neighbour: what was taken (0 or negative), what the neighbour permits, and the width of
    // white space passed over to reach it.
    struct RubyOverhangInfo
    {
        ZuLength applied = 0.0f;
        ZuLength allowed = 0.0f;
        ZuLength whiteSpace = 0.0f;
        RubyNeighbour neighbourKind = RubyNeighbour::Unknown;
    };

    RubyArea(ZuCommonNS::ZuDocument* document, FObject* generatedBy);

    ZuName getAreaName() const override;
    void begin() override;
    void finish() override;
    void refinish() override;
    ZuPtr<Area> clone(bool deep) const override;

    void clearRubyContainerInfo();
    // Parses a ruby-align value: a keyword, or a string of keywords (the formatter option). `count`, when 0 or 1,
    // is the number of annotation characters, which cannot be distributed.
    RubyAlign getRubyAlign(const ZuCommonNS::ZuValue& value, RubyAlign fallback, int count) const;
    // The keywords of a value of several: a keyword, the items of a list, or the words of its text, up to the first
    // that is no keyword.
    static std::vector<ZuName> keywordsOf(const ZuCommonNS::ZuValue& value);
    // Parses a ruby-overhang value: a keyword, or a list of them.
    static RubyOverhang getRubyOverhang(const ZuCommonNS::ZuValue& value);
    // Measures the containers and lays the ruby out.
    void makeRubyContainerInfo();

    // The overhang onto the text after a ruby, once that text is known: `text` is a text area on a line, and the
    // ruby, if any, is the one that its line holds just before it (white space between is passed over).
    static void checkEndSideOverhang(TextArea* text);
    void setEndSideOverhang();
    // Spreads bases and annotations again over containers that justification widened.
    void justifyRubyArea();

    const std::vector<RubyContainerInfo>& getContainerInfos() const { return m_containerInfos; }
    const RubyTotalInfo& getTotalInfo() const { return m_totalInfo; }
    const RubyOverhangInfo& getStartOverhang() const { return m_startOverhang; }
    const RubyOverhangInfo& getEndOverhang() const { return m_endOverhang; }
    RubyAlign getAlign() const { return m_align; }
    ZuLength getGap() const { return m_gap; }

    // Places a run of text areas from `first` on: from `start`, with `between` added between their characters.
    // Answers the width laid out up to the end of the last area (without its end space).
    static ZuLength setTextPosition(TextArea* first, ZuLength start, ZuLength between);
    // The length of an inline space as the ruby measures it: 0 when it has none.
    static ZuLength spaceValue(const QmSpace& space);

private:
    // The first half of the layout: the records, and condensing an annotation too wide. False without containers.
    bool measureContainers();
    void placeAnnotations();
    // Overlapping annotations move into free room over their neighbours; `all` is cleared where that fails.
    void resolveCollisionsBackwards(bool& all);
    bool resolveCollisionsForwards();
    void pushOverlapsApart();
    void moveLeadingOverflow();
    void moveTrailingOverflow();
    void growContainers();
    void applyStartSideOverhang();
    void arrangeBaseTextPosition();
    void relayoutContainers(std::size_t from, ZuLength firstStart, ZuLength lastEnd);
    // The ruby is as wide as its containers reach.
    void settleWidth();

    bool rubyIntrusionNext(int index, ZuLength& target, bool strict);
    bool rubyIntrusionPrev(int index, ZuLength& target, bool strict);
    bool rubyOverhangStart(int index, ZuLength& target);
    bool rubyOverhangEnd(int index, ZuLength& target);
    ZuLength getOverhangInfo(RubyOverhangInfo& info, RubyOverhang rule, RubyOverhang side);
    ZuLength getStartSideOverhang(FObject* fo);

    // Moves container `index` and every later one by `delta`.
    void moveContainersFrom(std::size_t index, ZuLength delta);
    void moveContainer(std::size_t index, ZuLength delta);
    // Places the annotation of record `index` at its offset start, between 0.
    void placeAnnotation(std::size_t index);
    ZuLength annotationEm(std::size_t index) const;
    ZuLength containerPosition(std::size_t index) const;
    ZuLength containerWidth(std::size_t index) const;
    void setContainerWidth(std::size_t index, ZuLength width);
    bool hasEdgeCenterOrStart() const;
    // Records that name their containers (a copy's records may have none to name).
    bool hasContainers() const;

    std::vector<RubyContainerInfo> m_containerInfos;
    RubyTotalInfo m_totalInfo;
    RubyOverhangInfo m_startOverhang;
    RubyOverhangInfo m_endOverhang;
    RubyAlign m_align = RubyAlignBits::DistributeSpace;
    ZuLength m_gap = 0.0f;
};

} // namespace GyrEngine
