// DisplayModel: how a CSS element is laid out, chosen from its display value. Only the answers that layout reads
// are declared so far; the models come with CSS documents.
#pragma once

#include "common/ZuName.h"

namespace GyrEngine {

class DisplayModel
{
public:
    virtual ~DisplayModel() = default;
    // The model's name (none, root, table, list-item, ...).
    virtual ZuCommonNS::ZuName getName() const;
    // Whether the model lays out its inside as blocks.
    virtual bool isBlockInsideModel() const;
};

} // namespace GyrEngine
