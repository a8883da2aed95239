// QmOverprint: which colours print with overprint, for strokes and for fills, and with which overprint mode.
//
// Renderers of print output ask it for the colour about to be drawn. The text form is shared by the PDF output
// option and by the extension overprint property: `auto`, or comma-separated entries each naming a colour (or the
// groups `all`, `k100`, `registration`, `separation`) with the keywords `none`, `stroke`, `paint`, `nonzero`,
// `full` and `zero`. A separation colour counts by its colourant and tint only, never by its alternates.
#pragma once

#include "common/ZuColor.h"

#include <map>
#include <memory>

namespace GyrEngine {

using ZuCommonNS::UnicodeString;
using ZuCommonNS::ZuColor;

class QmOverprint
{
public:
    // The bits of a colour's setting.
    enum Flag : int
    {
        NoOverprint = 1,
        OverprintStroke = 2,
        OverprintPaint = 4,
        NonzeroMode = 8, // overprint mode 1; `full` and `zero` clear it
    };

    // The keys of the colour groups.
    static constexpr std::uint32_t s_allColors = 0xFA000000;
    static constexpr std::uint32_t s_k100 = 0xFB000000;
    static constexpr std::uint32_t s_registration = 0xFC000000;
    static constexpr std::uint32_t s_separation = 0xFD000000;

    QmOverprint() = default;
    QmOverprint(const QmOverprint& other);
    QmOverprint& operator=(const QmOverprint& other);
    QmOverprint(QmOverprint&&) noexcept = default;
    QmOverprint& operator=(QmOverprint&&) noexcept = default;
    ~QmOverprint() = default;

    void clear() { m_colors.reset(); }
    bool empty() const { return !m_colors || m_colors->empty(); }

    // Replaces the setting by the text. Whether all of it parsed: an entry with two colours keeps the later one
    // and fails; one without a colour is dropped and fails, and, as the last entry, ends the setting there.
    bool parseOverprint(const UnicodeString& text);
    // The flags for a colour: its own, else those of its groups (k100, then registration or separation, then
    // all); NoOverprint for a colour with alpha, or when nothing applies.
    int getOverprint(const ZuColor& color) const;

private:
    const int* find(const ZuColor& color) const;
    const int* findGroup(std::uint32_t group) const { return find(ZuColor(group)); }

    std::unique_ptr<std::map<ZuColor, int>> m_colors;
};

} // namespace GyrEngine
