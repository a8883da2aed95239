// The ellipsis line: when a block or flow hides what overflows and its text-overflow asks for a marker, its
// finishing adds this line, which holds the marker texts for a renderer to draw at the clipped ends of the lines.
#include "areas/EllipsingTextArea.h"

#include "areas/AreaFlags.h"
#include "common/ZuTokenizer.h"
#include "engine/FContext.h"
#include "fotree/FObject.h"
#include "lines/ComputedPropertyOverride.h"
#include "properties/FPNames.h"

namespace GyrEngine {

using namespace ZuCommonNS;

namespace {

const UnicodeString s_ellipsis(u"\u2026");

// One marker of the line: its text, and whether it only clips (an empty, hidden area).
struct Marker
{
    UnicodeString text;
    bool clips = false;
};

// The text of a token of a text-overflow value: a keyword's name, a string's characters.
UnicodeString textOf(const ZuValue& token)
{
    if (token.isName())
        return token.getNameValue().toString();
    if (token.isString())
        return token.getStringValue();
    return token.toString();
}

Marker markerOf(const ZuValue& token)
{
    if (token.isName() && token.getNameValue() == name::clip)
        return {UnicodeString(), true};
    if (token.isName() && token.getNameValue() == name::ellipsis)
        return {s_ellipsis, false};
    return {textOf(token), false};
}

// The markers of a text-overflow value: one for the keyword ellipsis or a quoted string, two for anything else,
// the second the same text as the first when the value names only one.
std::vector<Marker> markersOf(const ZuValue& value)
{
    if (value.isName() && value.getNameValue() == name::ellipsis)
        return {{s_ellipsis, false}};
    if (value.isString() && value.getUnit() == ZuUnitType::quotedString)
        return {{value.getStringValue(), false}};
    ZuTokenizer tokens(value.isString() ? value.getStringValue() : value.toString());
    const Marker first = markerOf(tokens.nextTokenValue());
    const ZuValue next = tokens.nextTokenValue();
    const bool none = next.isNull() || (next.isName() && !next.getNameValue()) ||
                      (next.isString() && next.getStringValue().isEmpty());
    return {first, none ? Marker{first.text, false} : markerOf(next)};
}

void markHidden(Area* area)
{
    area->setTrait(fp::visibility, ZuValue(ZuName(name::hidden)));
    area->setFlag(AreaFlag::Hidden);
    area->setFlag2(AreaFlag2::VisibilityResolved);
}

} // namespace

void Area::makeEllipsingTextArea(Area* clipper)
{
    if (!clipper || clipper->getOverflow(true) != name::hidden)
        return;
    const ZuValue textOverflow = getTrait(fp::text_overflow);
    if (textOverflow.isNull() || (textOverflow.isName() && textOverflow.getNameValue() == name::clip))
        return;
    FContext* context = getFContext();
    auto* fo = context ? zu_cast<FObject>(context->m_cursor.getCurrentNode()) : nullptr;
    if (!fo)
        return;
    ZuPtr<Area> line = fo->generateArea(name::EllipsingText, this);
    if (auto* ellipsis = zu_cast<EllipsingTextArea>(line.get()))
        ellipsis->makeArea(textOverflow);
}

void EllipsingTextArea::makeArea(const ZuValue& textOverflow)
{
    FContext* context = getFContext();
    FObject* fo = getFObject();
    if (!context || !fo)
        return;
    FContextSave save(context, true);
    {
        // The markers make one line of their own: unwrapped, unnumbered, with no widow rules.
        const ComputedPropertyOverride noWrap(fo, fp::wrap_option, ZuValue(ZuName(name::no_wrap)));
        const ComputedPropertyOverride unnumbered(fo, fp::line_number, ZuValue(ZuName(name::none)));
        const ComputedPropertyOverride noWidows(fo, fp::widows, ZuValue(ZuName(name::none)));
        const ComputedPropertyOverride noWidowWords(fo, fp::avoid_widow_words, ZuValue(ZuName(name::false_)));

        context->beginArea(this);
        setFlag(AreaFlag::Border, false);
        for (const Marker& marker : markersOf(textOverflow)) {
            ZuPtr<Area> holder = fo->generateArea(name::Inline, this);
            if (!holder)
                continue;
            context->beginArea(holder.get());
            holder->setFlag(AreaFlag::Border, false);
            context->makeTextAreas(marker.text, fo);
            context->finishArea();
            if (marker.clips)
                markHidden(holder.get());
        }
        context->finishLineArea();
    }
    save.restore(context);
}

void EllipsingTextArea::finish()
{
    LineArea::finish();
    finishImpl();
}

void EllipsingTextArea::refinish()
{
    LineArea::refinish();
    if (isFinished())
        finishImpl();
}

void EllipsingTextArea::finishImpl()
{
    markHidden(this);
    if (isCSS())
        setTrait(fp::suppressed, ZuValue(ZuName(name::true_)));
    setFlag(AreaFlag::Border, false);
    setFlag(AreaFlag::Padding, false);
}

} // namespace GyrEngine
