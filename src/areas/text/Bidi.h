// Bidi: the engine's side of bidirectional resolution across blocks: the embedding level that holds inside a
// block, and the state a block carries over when it starts inside a bidi-override area.
#pragma once

namespace GyrText {
class BidiElement;
}

namespace GyrEngine {

class Area;
class FObject;

class Bidi
{
public:
    // Enters the block: the context's bidi manager starts the block's own embedding, whose level is answered.
    static int pushResetEmbedLevel(FObject* block);
    // Leaves the block: the embedding around it holds again.
    static void popResetEmbedLevel(FObject* block);
    // A block that starts inside a bidi-override area carries its embedding into the block.
    static void succeedBidi(GyrText::BidiElement* block);
    // Puts the content of a finished line into visual order.
    static void reorderBidi(Area* line);
};

} // namespace GyrEngine
