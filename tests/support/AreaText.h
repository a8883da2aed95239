// The text that areas show, for tests that look at laid-out lines.
#pragma once

#include "areas/Area.h"

#include <string>

namespace GyrEngine::testing {

// The text of a line (or any area): the texts of the text areas inside it, in order.
inline std::string lineText(const Area* line)
{
    std::string text;
    for (const Area* child = line->getFirstChildArea(); child; child = child->getNextSiblingArea()) {
        if (child->isTextArea()) {
            std::string piece;
            text += child->getText().toUTF8String(piece);
        } else {
            text += lineText(child);
        }
    }
    return text;
}

} // namespace GyrEngine::testing
