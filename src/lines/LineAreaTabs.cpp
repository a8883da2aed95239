// Tab stops of a line: the stop list read from tab-stops (or tab-size), the search for the stop after a position,
// the width a tab takes as it arrives, and the pending tab whose width waits for the text that an end, centre or
// character stop aligns.
//
// Stops are laid out from the start edge of the line's parent, so that the stops of an indented first line and of
// the lines after it stand in one column; positions handed in and out are measured from the line's own start.
#include "areas/LineArea.h"
#include "areas/text/TextArea.h"
#include "common/ZuNames.h"
#include "common/ZuTokenizer.h"
#include "engine/ProgressItem.h"
#include "font/QmFont.h"
#include "fotree/elements/KZNOTab.h"
#include "properties/FPNames.h"
#include "settings/FormatterSettings.h"
#include "settings/QmSettings.h"
#include "traits/QmSide.h"

#include <cmath>

namespace GyrEngine {

using namespace ZuCommonNS;

namespace {

constexpr char16_t kTab = 0x9;

// No value, the empty keyword or an empty string: what ends a stop list, and what names no alignment.
bool isEmptyValue(const ZuValue& value)
{
    if (value.isNull())
        return true;
    if (value.isName())
        return value.getNameValue().isEmpty();
    return value.isString() && value.toString().isEmpty();
}

bool isKeyword(const ZuValue& value, ZuName keyword)
{
    return value.isName() && value.getNameValue() == keyword;
}

} // namespace

void LineArea::buildTabStops(TextArea* tab)
{
    m_tabStops = std::make_unique<std::vector<TabStop>>();
    ZuValue stops = getTrait(fp::tab_stops);
    if (isEmptyValue(stops))
        stops = tab->getTrait(fp::tab_size);

    ZuTokenizer tokens(stops.toValueText());
    ZuValue alignment{ZuName(name::start)};
    float spaceWidth = NAN; // measured at the first plain number
    for (ZuValue token = tokens.nextTokenValueSigned(); !isEmptyValue(token); token = tokens.nextTokenValueSigned()) {
        if (isKeyword(token, name::decimal)) {
            alignment = ZuValue(getTabAlignmentCharacter());
            continue;
        }
        if (isKeyword(token, name::eol) || isKeyword(token, name::end_of_line)) {
            m_tabStops->push_back({static_cast<std::int32_t>(m_tabStops->size()), alignment, -1.0f});
            continue;
        }
        if (token.isName() || token.isString()) {
            alignment = token;
            continue;
        }
        float position = NAN;
        if (token.isPlainNumber()) {
            if (std::isnan(spaceWidth)) {
                const GyrFont::QmFont* font = getFont(false);
                spaceWidth = font ? float(font->getTextWidth1(getFontSize(), UnicodeString(u' '))) : 0.0f;
            }
            position = float(token.getRealValue()) * spaceWidth;
        } else if (token.isLength()) {
            position = token.getLengthValue();
        } else {
            continue;
        }
        if (!(position >= 0.0f))
            continue;
        m_tabStops->push_back({static_cast<std::int32_t>(m_tabStops->size()), alignment, position});
    }

    const ZuValue overlap = getTrait(fp::tab_overlap_treatment);
    m_tabOverlapTreatment = overlap.isName() ? overlap.getNameValue() : ZuName();
    if (m_tabOverlapTreatment == name::auto_) {
        const QmSettings* settings = getSettings();
        const FormatterSettings* options = settings ? settings->getFormatterSettings() : nullptr;
        m_tabOverlapTreatment = options ? options->members().tabOverlapTreatment : ZuName();
    }
}

// A tab item takes the width that brings the text after it to the next stop; a stop that aligns the end, the
// centre or a character of that text leaves the tab pending, 0 wide, until the text has arrived.
void LineArea::setTabItemWidth(TextArea* tab)
{
    if (!m_tabStops)
        buildTabStops(tab);
    ZuLength width = 0.0f;
    if (!m_tabStops->empty()) {
        if (m_pendingTab)
            treatPendingTab(tab->getPositionRange().value);
        const ZuLength contentEnd = m_contentAmount.optimum;
        const TabStop stop = getTabPosition(contentEnd);
        m_pendingTabFromStop = false;

        ZuValue align;
        if (const auto* element = zu_cast<KZNOTab>(tab->getFObject()))
            align = element->getComputedProperty(fp::tab_align, tab);
        if (isEmptyValue(align) || isKeyword(align, name::auto_)) {
            align = stop.value;
            m_pendingTabFromStop = true;
        }
        if (isKeyword(align, name::decimal))
            align = ZuValue(getTabAlignmentCharacter());

        const ZuName relative = getRelativeTabAlign(align);
        if (relative == name::start) {
            width = stop.position - contentEnd;
        } else {
            m_pendingTab = tab;
            if (relative == name::end || relative == name::center) {
                m_pendingTabAlign = relative;
            } else {
                m_pendingTabAlign = ZuName();
                m_pendingTabAlignString = align.toString();
            }
        }
        if (!(width > 0.0f))
            width = 0.0f;
    }
    tab->setIPDimRange(QmLengthRange::fixed(width));
}

// Stops past the line's end stand at its end, and an end-of-line stop that closes the list names them.
void LineArea::clampTabStop(TabStop& stop) const
{
    const float width = getIPDimRange().value;
    if (!(stop.position > width))
        return;
    stop.position = width;
    const TabStop& last = m_tabStops->back();
    if (last.position < 0.0f) {
        stop.index = last.index;
        stop.value = last.value;
    }
}

LineArea::TabStop LineArea::getTabPosition(ZuLength x) const
{
    float base = getPosition(QmSide_start);
    if (const Area* parent = getParentArea(); parent && !parent->isReferenceArea())
        base -= float(parent->getPosition(QmSide_start));
    const float target = base + float(x);

    TabStop found;
    float running = 0.0f;
    for (const TabStop& stop : *m_tabStops) {
        if (stop.position < 0.0f) {
            found = {stop.index, stop.value, getIPDimRange().value};
            clampTabStop(found);
            return found;
        }
        running += float(stop.position);
        if (running > target || (!(stop.position > ZuLength::tolerance()) && running >= target)) {
            found = {stop.index, stop.value, running - base};
            clampTabStop(found);
            return found;
        }
    }

    // Beyond the list the last distance repeats.
    const TabStop& last = m_tabStops->back();
    const float repeat = last.position;
    found.index = last.index + 1;
    found.value = last.value;
    if (repeat > ZuLength::tolerance()) {
        const float steps = std::floor((target - running) / repeat) + 1.0f;
        found.position = running + steps * repeat - base;
    } else {
        found.position = running - base;
    }
    clampTabStop(found);
    return found;
}

bool LineArea::nextTabPosition(TabStop& stop) const
{
    const float width = getIPDimRange().value;
    if (float(stop.position) >= width)
        return false;
    const auto next = static_cast<std::size_t>(std::max<std::int32_t>(stop.index, -1) + 1);
    if (next < m_tabStops->size()) {
        const TabStop& following = (*m_tabStops)[next];
        stop.index = following.index;
        stop.value = following.value;
        stop.position = following.position < 0.0f ? width : float(stop.position) + float(following.position);
    } else {
        const float repeat = m_tabStops->back().position;
        if (!(repeat > ZuLength::tolerance()))
            return false;
        stop.index += 1;
        stop.position = float(stop.position) + repeat;
    }
    clampTabStop(stop);
    return true;
}

ZuName LineArea::getRelativeTabAlign(const ZuValue& value) const
{
    if (!value.isName())
        return ZuName();
    const ZuName keyword = value.getNameValue();
    const QmSide side = QmSide(keyword).toRelative(getWritingMode());
    if (side == QmSide(QmSide_start) || side == QmSide(QmSide_end))
        return side.getName();
    return keyword;
}

UnicodeString LineArea::getTabAlignmentCharacter() const
{
    return getTrait(fp::tab_alignment_character).toString();
}

ZuLength LineArea::treatPendingTabAlignStr(TextArea* area, const UnicodeString& text)
{
    if (m_pendingTabAlignString.isEmpty())
        return ZuLength::autoLength();
    const int at = text.indexOf(m_pendingTabAlignString);
    if (at < 0)
        return ZuLength::autoLength();
    const float before =
        at == 0 ? 0.0f : float(area->calcTextWidthRange(area->getTextWithGlyphInfo(), 0, at, nullptr).value);
    return before + float(area->getPositionRange().value);
}

bool LineArea::isSamePendingAlign(const TabStop& stop) const
{
    if (!m_pendingTabAlignString.isEmpty())
        return stop.value.isString() && stop.value.toString() == m_pendingTabAlignString;
    return stop.value.getNameValue() == m_pendingTabAlign;
}

// The pending tab takes the width that brings its aligned text onto the stop. Under next-tab treatment a text that
// passes its stop moves on to the following stops; a stop of another alignment on the way may leave the tab
// pending until more text has arrived.
void LineArea::treatPendingTab(ZuLength end)
{
    if (!m_pendingTab)
        return;
    float e = std::isnan(float(end)) ? float(m_contentAmount.optimum) : float(end);
    const float s = m_pendingTab->getPositionRange().value;
    const bool nextTab = m_tabOverlapTreatment == name::next_tab;
    TabStop stop;
    if (m_pendingTabFromStop || !nextTab)
        stop = getTabPosition(s);

    const auto setWidth = [this](float width) { m_pendingTab->setIPDimRange(QmLengthRange::fixed(width)); };
    for (;;) {
        const float target = m_pendingTabAlign == name::center  ? (s + e) * 0.5f
                             : m_pendingTabAlign == name::start ? s
                                                                : e;
        if (!nextTab) {
            if (float(stop.position) >= target)
                setWidth(float(stop.position) - target);
            break;
        }
        if (!m_pendingTabFromStop) {
            stop = getTabPosition(target);
            setWidth(float(stop.position) - target);
            break;
        }
        if (isSamePendingAlign(stop) && !(target > float(stop.position))) {
            setWidth(float(stop.position) - target);
            break;
        }
        if (!nextTabPosition(stop))
            break;
        const ZuName keyword = stop.value.getNameValue();
        if (stop.value.isName() && !keyword.isEmpty()) {
            m_pendingTabAlign = keyword;
            if (!m_pendingTabAlignString.isEmpty()) {
                // The text measured against the alignment string no longer applies.
                m_pendingTabAlignString.remove();
                if (keyword != name::start)
                    return;
            }
            continue;
        }
        m_pendingTabAlign = ZuName();
        m_pendingTabAlignString = stop.value.toString();
        bool found = false;
        InlineProgressItem item(m_pendingTab.get(), ProgressItem::ItemType::Close);
        for (item.nextItem(); !item.isNone(); item.nextItem()) {
            if (item.getType() != ProgressItem::ItemType::Text)
                continue;
            auto* text = zu_cast<TextArea>(item.getEditableArea());
            if (!text)
                continue;
            const UnicodeString& content = text->getText();
            if (!content.isEmpty() && content.charAt(0) == kTab) {
                e = text->getPositionRange().value;
                found = true;
                break;
            }
            const ZuLength at = treatPendingTabAlignStr(text, content);
            if (!std::isnan(float(at))) {
                e = at;
                found = true;
                break;
            }
        }
        if (!found)
            return;
    }

    InlineProgressItem(m_pendingTab.get(), ProgressItem::ItemType::Open).recalcContentAmount();
    m_pendingTab = nullptr;
    m_pendingTabAlignString.remove();
}

} // namespace GyrEngine
