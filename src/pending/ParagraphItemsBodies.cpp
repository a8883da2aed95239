// Provisional: the item store of total-fit breaking, until the breaker is written: it holds no items.
#include "lines/ParagraphItems.h"

namespace GyrEngine::NewLineBreaking {

ParagraphItems::ParagraphItems() = default;

ParagraphItems::~ParagraphItems() = default;

} // namespace GyrEngine::NewLineBreaking
