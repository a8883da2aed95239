// FirstLinePseudoElement: ::first-line. Made a child of the element whose selector names it, it moves, the first
// time it would be formatted, into the first block or list item after it, and there formats that block's first line
// with its own properties; only the properties that apply to a line (fonts, colours, backgrounds, spacing,
// decoration) take effect.
#pragma once

#include "css/XcssPseudoElement.h"

#include <atomic>
#include <cstdint>

namespace GyrEngine {

class FirstLinePseudoElement : public XcssPseudoElement
{
    ZU_DECLARE_TYPE(FirstLinePseudoElement, XcssPseudoElement, 0x46847E95)
public:
    FirstLinePseudoElement(ZuDocument* document, ZuName localName);
    ~FirstLinePseudoElement() override;

    // Whether any ::first-line of any document is alive: inheritance looks for the first line an element lies in
    // at every level of every read, and where there is none nothing can lie in one.
    static bool anyAlive() noexcept { return s_alive.load(std::memory_order_relaxed) != 0; }

    bool isPropertyApplicable(FPName property) const override;
    // Moves into the first block after it and restarts formatting there; else formats in place.
    void beforeFormatting() override;
    void startFormatting() override;
    // Only inside a block container, before content that stays in the flow.
    bool isAvailablePseudoElement() const override;

    // From the next sibling on: the first non-blank text, non-CSS object, or CSS element that is not a
    // pseudo-element; null when none.
    FObject* nextAvailableElement() const;

private:
    static inline std::atomic<std::int64_t> s_alive{0};
};

} // namespace GyrEngine
