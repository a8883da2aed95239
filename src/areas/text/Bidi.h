// Bidi: the engine's side of the bidi state that the formatting context's manager keeps: the paragraph context of
// each block, the embedding of a bidi override, a marker's content resolved apart from the flow, a block that goes
// on with the override it stands in, the level of an inline container's content, and the visual order of a line.
#pragma once

#include "common/ZuPtr.h"

namespace GyrText {
class BidiElement;
class QmBidiManager;
} // namespace GyrText

namespace GyrEngine {

class Area;
class BidiOverrideImpl;
class FContext;
class FObject;

class Bidi
{
public:
    // Enters the block: the manager starts the block's own paragraph context, whose level is answered.
    static int pushResetEmbedLevel(FObject* block);
    static int pushResetEmbedLevel(GyrText::BidiElement* block, GyrText::QmBidiManager* manager);
    // Leaves the block: the paragraph context around it holds again.
    static void popResetEmbedLevel(FObject* block);
    static void popResetEmbedLevel(GyrText::BidiElement* block, GyrText::QmBidiManager* manager);
    // Marker content is resolved by a fresh manager of its own; the flow's is answered, and put back by the pop.
    static ZuCommonNS::ZuPtr<GyrText::QmBidiManager> pushResetEmbedLevel2(FObject* fo);
    static void popResetEmbedLevel2(FObject* fo, ZuCommonNS::ZuPtr<GyrText::QmBidiManager> saved);
    // Enters and leaves a bidi override.
    static void enterBidiOverride(GyrText::BidiElement* element, BidiOverrideImpl* record,
                                  GyrText::QmBidiManager* manager);
    static void leaveBidiOverride(GyrText::BidiElement* element, BidiOverrideImpl* record,
                                  GyrText::QmBidiManager* manager);
    // A block that starts inside a bidi override carries the override into its content.
    static void succeedBidi(GyrText::BidiElement* block);
    // Before an inline container or leader is laid out: resolves up to it, gives its content the container's
    // level and copies the manager as it was before, which the container puts back when it ends.
    static void preBidiProcessForContainer(FContext& context, FObject* container, GyrText::QmBidiManager* manager,
                                           ZuCommonNS::ZuPtr<GyrText::QmBidiManager>& savedManager);
    // Puts the content of a finished line into visual order: runs of a higher level are mirrored, level by level.
    static void reorderBidi(Area* line);
};

} // namespace GyrEngine
