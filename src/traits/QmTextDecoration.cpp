// Text decorations: resolving the decorations that reach a text area into its traits, the getters renderers read,
// and the layers of text-shadow.
#include "traits/QmTextDecoration.h"

#include "areas/Area.h"
#include "common/ZuNames.h"
#include "common/ZuTokenizer.h"
#include "css/CssAreaQueries.h"
#include "fotree/FOMarker.h"
#include "fotree/FObject.h"
#include "properties/FPNames.h"
#include "properties/TrueKeyword.h"
#include "traits/QmShadowLayer.h"

namespace GyrEngine {

using namespace ZuCommonNS;

namespace {

// One decoration: the bit that marks it decided (shifted up by 8: suppressed) and the traits it writes.
// Its fields stand in the order its rows are written, not the order that packs them tightest.
struct Decoration // NOLINT(clang-analyzer-optin.performance.Padding)
{
    ZuName on;
    ZuName off;
    // Kept within the low four bits, so that the copy shifted by 8 cannot overlap another row's
    // bit.
    unsigned bit;
    FPName score;
    // Left unresolved for blink, which has no line to colour; `initTextDecoration` tests this
    // field before it writes the look.
    FPName color;
    FPName style;
    FPName width;
    bool writesPosition;
};

// Matches both the keyword that turns a decoration on and the one that turns it off. `suppress` is
// written just on a match; any other keyword gives null.
const Decoration* findDecoration(ZuName keyword, bool& suppress)
{
    static const Decoration decorations[] = {
        {name::underline, name::no_underline, 0x1, fp::underline_score, fp::underline_score_color,
         fp::underline_score_style, fp::underline_score_width, true},
        {name::overline, name::no_overline, 0x2, fp::overline_score, fp::overline_score_color, fp::overline_score_style,
         fp::overline_score_width, true},
        {name::line_through, name::no_line_through, 0x4, fp::through_score, fp::through_score_color,
         fp::through_score_style, fp::through_score_width, false},
        {name::blink, name::no_blink, 0x8, fp::blink, {}, {}, {}, false},
    };
    for (const Decoration& decoration : decorations) {
        if (keyword == decoration.on || keyword == decoration.off) {
            suppress = keyword == decoration.off;
            return &decoration;
        }
    }
    return nullptr;
}

// The colour, style and width that one formatting object gives its decorations.
struct DecorationLook
{
    ZuValue color;
    ZuValue style;
    ZuValue width;
};

// Reads the look from the object that declares the decoration, not from the text's own object. A
// colour given by the caller is used unchanged, without the auto handling below.
DecorationLook lookOf(const FObject* fo, const ZuValue* givenColor)
{
    DecorationLook look;
    if (givenColor) {
        look.color = *givenColor;
    } else {
        // The `text_decoration_*` property counts when set explicitly on this object; otherwise
        // `text_line_*` supplies the value. Style and width follow the same rule.
        look.color = fo->getComputedProperty(
            fo->hasExplicitProperty(fp::text_decoration_color) ? fp::text_decoration_color : fp::text_line_color,
            nullptr);
        // Auto and currentColor are settled here, while the declaring object is at hand. An
        // underline from a red ancestor thus stays red under blue text; stored unresolved, it
        // would lose that link.
        const bool automatic = (look.color.isName() && look.color.getNameValue() == name::auto_) ||
                               (look.color.isColor() && look.color.getColorValue().isCurrentColor());
        if (automatic)
            look.color = fo->getComputedProperty(fp::color, nullptr);
    }
    look.style = fo->getComputedProperty(
        fo->hasExplicitProperty(fp::text_decoration_style) ? fp::text_decoration_style : fp::text_line_style, nullptr);
    look.width = fo->getComputedProperty(
        fo->hasExplicitProperty(fp::text_decoration_width) ? fp::text_decoration_width : fp::text_line_width, nullptr);
    return look;
}

// Decorations stop at floats, footnote bodies, out-of-line CSS boxes and CSS inline blocks.
bool isDecorationBoundary(const FObject* fo)
{
    // CSS boxes are judged by position and display model alone, and the object names below apply
    // to the rest.
    if (fo->isCSS()) {
        if (fo->isOutOfLine())
            return true;
        const ZuName model = getDisplayModelName(fo);
        return model == name::inline_block || model == name::inline_table;
    }
    const ZuName foName = fo->getFOName();
    return foName == name::float_ || foName == name::footnote_body;
}

// A stored value that yields no name counts as solid, so renderers always get a style to draw.
ZuName styleOrSolid(const ZuValue& value)
{
    const ZuName style = value.getNameValue();
    return style.isEmpty() ? ZuName(name::solid) : style;
}

} // namespace

// Walks from the starting object up through its ancestors, writing traits as it meets decorations.
// The first object to mention a decoration settles it, so the walk must run from the inside out.
void QmTextDecoration::initTextDecoration(ZuName property, const ZuValue* color, const FObject* fo)
{
    Area* area = m_area;
    if (!area)
        return;
    const FObject* current = fo ? fo : area->getFObject();
    if (!current)
        return;
    // Read once from the starting object, so the text's own position applies even to an underline
    // declared by an ancestor, unlike colour, style and width.
    const ZuValue position = current->getComputedProperty(fp::text_underline_position, nullptr);
    const bool lineNumbers = property == name::line_number_text_decoration;
    // Bits 0 to 3 mark decorations switched on, bits 8 to 11 those suppressed: underline sets 0x1,
    // `no_underline` sets 0x100.
    unsigned settled = 0;
    while (current) {
        // Content of a marker takes its decorations from where it is retrieved, so the walk
        // continues at the retriever. Without one it ends, but the flag checks after the loop
        // still run.
        if (FOMarker::isRetrievableFO(current)) {
            current = FOMarker::getRetrieverFO(current, nullptr, area);
            if (!current)
                break;
        }
        const ZuValue decoration = current->getComputedProperty(
            lineNumbers ? FPName(fp::line_number_text_decoration) : FPName(fp::text_decoration), nullptr);
        // `none` settles nothing, so decorations of outer objects still reach the text. Stopping
        // one takes its `no_` keyword.
        if (!decoration.isEmpty() && decoration.getNameValue() != name::none) {
            const DecorationLook look = lookOf(current, color);
            auto apply = [&](ZuName keyword) {
                bool suppress = false;
                const Decoration* d = findDecoration(keyword, suppress);
                // The innermost object decides; outer ones change nothing it decided.
                if (!d || (settled & (d->bit | d->bit << 8)) != 0)
                    return;
                if (suppress) {
                    // Writes no trait, but blocks outer objects: after an inner `no_underline` has
                    // set 0x100, an ancestor's `underline` is skipped.
                    settled |= d->bit << 8;
                    return;
                }
                settled |= d->bit;
                area->setTrait(d->score, ZuValue(ZuName(name::true_)));
                // Blink has no colour, style or width trait to write.
                if (d->color.isResolved()) {
                    area->setTrait(d->color, look.color);
                    area->setTrait(d->style, look.style);
                    area->setTrait(d->width, look.width);
                }
                // Underline and overline both write this one trait; line-through and blink leave
                // it alone.
                if (d->writesPosition)
                    area->setTrait(fp::underline_score_position, position);
            };
            if (decoration.isName()) {
                apply(decoration.getNameValue());
            } else {
                // Several keywords are applied from left to right, and the loop ends at the first
                // token that is not a name. Within one object the earlier of two conflicting
                // keywords wins.
                ZuTokenizer tokens(decoration.toString());
                for (ZuValue token = tokens.nextTokenValue(false); token.isName(); token = tokens.nextTokenValue(false))
                    apply(token.getNameValue());
            }
        }
        // Tested after the object's own decorations were applied, so a boundary still decorates
        // its content and just shuts out its ancestors.
        if (isDecorationBoundary(current))
            break;
        current = zu_cast<FObject>(current->getParentNode());
        if (current && !current->isFO())
            break;
    }
    // The mask leaves out the suppressed bits: a text with nothing but `no_underline` (0x100) does
    // not get the flag from here.
    if ((settled & 0xF) != 0)
        area->setFlag(AreaFlag::TextDecoration);
    // Shadows share the flag with the score lines, so a flagged area may have no score trait at
    // all.
    const ZuValue shadow = area->getTrait(fp::text_shadow);
    if (!shadow.isEmpty() && shadow.getNameValue() != name::none)
        area->setFlag(AreaFlag::TextDecoration);
}

// Looks for the `true` keyword that `initTextDecoration` stores. Without an area the answer is
// false, as in the score getters below.
bool QmTextDecoration::getBlink() const
{
    return m_area && isTrueKeyword(m_area->getTrait(fp::blink).getNameValue());
}

bool QmTextDecoration::getUnderlineScore() const
{
    return m_area && isTrueKeyword(m_area->getTrait(fp::underline_score).getNameValue());
}

bool QmTextDecoration::getOverlineScore() const
{
    return m_area && isTrueKeyword(m_area->getTrait(fp::overline_score).getNameValue());
}

bool QmTextDecoration::getThroughScore() const
{
    return m_area && isTrueKeyword(m_area->getTrait(fp::through_score).getNameValue());
}

// The stored colour already had auto and currentColor replaced, unless the caller of
// `initTextDecoration` supplied it.
ZuColor QmTextDecoration::getUnderlineScoreColor() const
{
    return m_area ? m_area->getTrait(fp::underline_score_color).getColorValue() : ZuColor();
}

ZuColor QmTextDecoration::getOverlineScoreColor() const
{
    return m_area ? m_area->getTrait(fp::overline_score_color).getColorValue() : ZuColor();
}

ZuColor QmTextDecoration::getThroughScoreColor() const
{
    return m_area ? m_area->getTrait(fp::through_score_color).getColorValue() : ZuColor();
}

ZuName QmTextDecoration::getUnderlineScoreStyle() const
{
    return m_area ? styleOrSolid(m_area->getTrait(fp::underline_score_style)) : ZuName(name::solid);
}

ZuName QmTextDecoration::getOverlineScoreStyle() const
{
    return m_area ? styleOrSolid(m_area->getTrait(fp::overline_score_style)) : ZuName(name::solid);
}

ZuName QmTextDecoration::getThroughScoreStyle() const
{
    return m_area ? styleOrSolid(m_area->getTrait(fp::through_score_style)) : ZuName(name::solid);
}

// The computed width of the object that declared the decoration, handed on without conversion to a
// length.
ZuValue QmTextDecoration::getUnderlineScoreWidth() const
{
    return m_area ? m_area->getTrait(fp::underline_score_width) : ZuValue();
}

ZuValue QmTextDecoration::getOverlineScoreWidth() const
{
    return m_area ? m_area->getTrait(fp::overline_score_width) : ZuValue();
}

ZuValue QmTextDecoration::getThroughScoreWidth() const
{
    return m_area ? m_area->getTrait(fp::through_score_width) : ZuValue();
}

// Also present when just an overline was applied, since both decorations store it.
ZuValue QmTextDecoration::getUnderlineScorePosition() const
{
    return m_area ? m_area->getTrait(fp::underline_score_position) : ZuValue();
}

QmTextDecoration::TextShadow QmTextDecoration::getTextShadow(int index, ZuColor defaultColor) const
{
    TextShadow shadow;
    if (!m_area)
        return shadow;
    // Asks for three lengths, which are the x offset, the y offset and the blur, in that order.
    const QmShadowLayer layer = QmShadowLayer::read(m_area->getTrait(fp::text_shadow), index, m_area, 3);
    // The other fields are filled even when the layer is not valid, so callers have to check
    // `valid` before using them.
    shadow.valid = layer.valid;
    shadow.offsetX = layer.lengths[0];
    shadow.offsetY = layer.lengths[1];
    // Only a positive blur blurs.
    if (layer.lengths[2] > 0.0f)
        shadow.blur = layer.lengths[2];
    // The default steps in just for a valid layer without a colour; an invalid one keeps whatever
    // colour the reader returned.
    shadow.color = layer.colorFound || !layer.valid ? layer.color : defaultColor;
    return shadow;
}

} // namespace GyrEngine
