// Putting a line into visual order: runs of areas at a level or above are mirrored inside the span they cover.
#include "../areas/AreaFixtures.h"
#include "areas/AreaFlags.h"
#include "areas/kinds/BidiOverrideArea.h"
#include "areas/text/Bidi.h"
#include "traits/QmLengthRange.h"
#include "traits/QmSide.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace GyrEngine;
using namespace GyrEngine::testing;
namespace name = ZuCommonNS::name;

namespace {

// A line of areas ten points wide side by side, each given by its level: '0' a plain inline area, '1' to '9' a
// bidi override of that level, 'e' an inline area whose content is empty.
struct LineOfAreas : AreaFixture
{
    Area* line = nullptr;
    std::vector<Area*> areas;
    ZuWritingMode mode;

    explicit LineOfAreas(const std::string& levels, ZuWritingMode writingMode = ZuWritingMode::lr_tb)
        : mode(writingMode)
    {
        line = add(name::Line, nullptr);
        line->setWritingMode(mode);
        line->setIPDimRange(QmLengthRange::fixed(10.0f * float(levels.size())));
        for (char level : levels) {
            Area* area = add(level >= '1' && level <= '9' ? name::BidiOverride : name::Inline, line);
            area->setWritingMode(mode);
            if (auto* bidi = zu_cast<BidiOverrideArea>(area))
                bidi->setBidiLevel(level - '0');
            if (level == 'e')
                area->setFlag2(AreaFlag2::EmptyContent);
            area->setIPDimRange(QmLengthRange::fixed(10.0f));
            areas.push_back(area);
        }
        for (size_t i = 0; i < areas.size(); ++i)
            areas[i]->setPosition(startSide(), 10.0f * float(i));
    }

    QmSide startSide() const { return ZuCommonNS::isVertical(mode) ? QmSide(QmSide_top) : QmSide(QmSide_left); }

    // Where each area starts after reordering, in tens of points.
    std::vector<int> starts() const
    {
        std::vector<int> out;
        for (const Area* area : areas)
            out.push_back(int(std::lround(float(area->getPosition(startSide())) / 10.0f)));
        return out;
    }
};

} // namespace

TEST(BidiReorder, RunsAreMirroredLevelByLevel)
{
    struct Case
    {
        const char* levels;
        std::vector<int> starts;
    };
    const Case cases[] = {
        // Level 0 only: nothing moves.
        {"000", {0, 1, 2}},
        {"0110", {0, 2, 1, 3}},
        // Level 2 inside a level-1 run reads left to right again.
        {"01221", {0, 4, 2, 3, 1}},
        // An empty area between two right-to-left areas does not split their run.
        {"01e10", {0, 3, 2, 1, 4}},
        // An empty area never ends a run.
        {"011e", {0, 2, 1, 3}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.levels);
        LineOfAreas line(test.levels);
        Bidi::reorderBidi(line.line);
        EXPECT_EQ(line.starts(), test.starts);
    }
}

TEST(BidiReorder, VerticalLinesAreMirroredAlongTopAndBottom)
{
    LineOfAreas line("0110", ZuWritingMode::tb_rl);
    Bidi::reorderBidi(line.line);
    EXPECT_EQ(line.starts(), (std::vector<int>{0, 2, 1, 3}));
}

TEST(BidiReorder, ASingleAreaStaysButItsContentIsMirrored)
{
    LineOfAreas line("010");
    Area* override = line.areas[1];
    override->setIPDimRange(QmLengthRange::fixed(20.0f));
    std::vector<Area*> inner;
    for (int i = 0; i < 2; ++i) {
        Area* area = line.add(name::Inline, override);
        area->setIPDimRange(QmLengthRange::fixed(10.0f));
        area->setPosition(QmSide(QmSide_left), 10.0f + 10.0f * float(i));
        inner.push_back(area);
    }
    line.areas[2]->setPosition(QmSide(QmSide_left), 30.0f);
    Bidi::reorderBidi(line.line);
    EXPECT_EQ(float(override->getPosition(QmSide(QmSide_left))), 10.0f);
    EXPECT_EQ(float(inner[0]->getPosition(QmSide(QmSide_left))), 20.0f);
    EXPECT_EQ(float(inner[1]->getPosition(QmSide(QmSide_left))), 10.0f);
}
