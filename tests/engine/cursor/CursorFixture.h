// Small stacks of areas for the tests of the progress cursor: a flow with blocks, lines and texts made directly in
// an area tree, and the walk written out as one short line ("open b1, line l1, close b1").
#pragma once

#include "areas/AreaFlags.h"
#include "areas/AreaTree.h"
#include "areas/BlockArea.h"
#include "areas/FlowReferenceArea.h"
#include "areas/LineArea.h"
#include "areas/NormalFlowReferenceArea.h"
#include "areas/text/InlineArea.h"
#include "areas/text/TextArea.h"
#include "common/ZuDocument.h"
#include "common/ZuNames.h"
#include "engine/ProgressItem.h"

#include <gtest/gtest.h>
#include <map>
#include <string>

namespace GyrEngine::testing {

inline QmSpace cursorSpace(float length, bool discard = true)
{
    QmSpace space;
    space.range = QmLengthRange::fixed(length);
    space.init(QmSpace::SSNormal);
    space.discard = discard;
    return space;
}

struct CursorTest : ::testing::Test
{
    ZuPtr<AreaTree> document = ZuCommonNS::makeZu<AreaTree>(nullptr);
    // The main flow of a region, where blocks may break.
    ZuPtr<FlowReferenceArea> flow = ZuCommonNS::makeZu<NormalFlowReferenceArea>(document.get(), nullptr);
    std::map<const Area*, std::string> names;

    template <class T> T* make(Area* parent, const std::string& label)
    {
        auto area = ZuCommonNS::makeZu<T>(document.get(), nullptr);
        parent->appendChild(area.get());
        names[area.get()] = label;
        return area.get(); // NOLINT(clang-analyzer-cplusplus.NewDelete): the parent holds the area
    }
    BlockArea* block(Area* parent, const std::string& label) { return make<BlockArea>(parent, label); }
    LineArea* line(Area* parent, const std::string& label) { return make<LineArea>(parent, label); }
    InlineArea* inlineArea(Area* parent, const std::string& label) { return make<InlineArea>(parent, label); }
    TextArea* text(Area* parent, const std::string& label) { return make<TextArea>(parent, label); }

    std::string describe(const ProgressItem& item) const
    {
        static const char* const kinds[] = {"none", "open", "close", "line", "text", "special", "empty"};
        std::string out = kinds[static_cast<int>(item.getType())];
        if (item.getArea()) {
            auto found = names.find(item.getArea());
            out += " " + (found == names.end() ? std::string("?") : found->second);
        }
        return out;
    }

    // Every item met stepping from `item` (included) until the walk ends, at most 40.
    std::string walk(ProgressItem item, bool forward = true) const
    {
        std::string out;
        for (int i = 0; i < 40 && !item.isNone(); ++i) {
            out += (out.empty() ? "" : ", ") + describe(item);
            if (forward)
                item.nextItem();
            else
                item.previousItem();
        }
        return out;
    }
};

} // namespace GyrEngine::testing
