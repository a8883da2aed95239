// Overflow handling of one line: replacing its content by copies of the flow's replacement text, and condensing it
// by the flow's method (a narrower font stretch, a smaller font size, narrower word or letter spaces). The measures
// that flow-level condensing reads from each line live here too.
#include "areas/FlowReferenceArea.h"
#include "areas/LineArea.h"
#include "areas/ruby/RubyArea.h"
#include "areas/ruby/RubyBaseArea.h"
#include "areas/ruby/RubyContainerArea.h"
#include "areas/text/InlineArea.h"
#include "areas/text/InlineViewportArea.h"
#include "areas/text/TextArea.h"
#include "common/ZuNames.h"
#include "common/ZuScopedValue.h"
#include "common/ZuTokenizer.h"
#include "engine/FContext.h"
#include "engine/ProgressItem.h"
#include "font/QmFont.h"
#include "font/QmFontManager.h"
#include "fotree/FOFlags.h"
#include "fotree/FObject.h"
#include "fotree/TextFO.h"
#include "graphics/GraphicViewportArea.h"
#include "lines/ComputedPropertyOverride.h"
#include "properties/FPNames.h"
#include "properties/FPPrefix.h"
#include "settings/QmSettings.h"

#include <cmath>

namespace GyrEngine {

using namespace ZuCommonNS;
using Item = ProgressItem::ItemType;

namespace {

// This is a range test on the enumerators, so it depends on their order: a kind declared between
// the two ends counts as spacing as well.
bool isSpacingKind(QmSpace::SSType kind)
{
    return kind >= QmSpace::SSWordSpacing && kind <= QmSpace::SSCharSpace;
}

// A suppressed space takes no room, though its range may still hold a value.
ZuLength spaceValue(const QmSpace& space)
{
    return space.suppressed ? ZuLength(0.0f) : space.range.value;
}

// NaN stands for an auto length. Added in, it would turn the whole sum into NaN, so such a width
// is skipped.
void addTo(ZuLength& sum, ZuLength w)
{
    if (!std::isnan(float(w)))
        sum = sum + w;
}

// Components that are NaN stay so, and the others shrink by the same factor.
void scaleRange(QmLengthRange& range, float f)
{
    for (ZuLength* c : {&range.value, &range.minimum, &range.optimum, &range.maximum})
        if (!std::isnan(float(*c)))
            *c = *c * f;
}

// Scales a start or end space of condensed text; a maximum that was auto keeps its stretch above the new maximum.
void scaleSpace(QmSpace& space, float f)
{
    // The stretch must be taken before scaling. With optimum 4, maximum 10 and factor 0.5, the
    // stretch is 6 and the scaled maximum 5, so an auto maximum ends at 11.
    const ZuLength stretch = space.range.maximum - space.range.optimum;
    scaleRange(space.range, f);
    if (space.maximumWasAuto && !std::isnan(float(stretch)))
        space.range.maximum = space.range.maximum + stretch;
}

bool isRubyContainer(const Area* area)
{
    return area->getAreaName() == name::RubyContainer;
}

} // namespace

// --- Measuring.

ZuLength LineArea::getLineContentTextWidth(ZuLength* fixedWidth, ZuLength* maxIPDim, ZuLength* maxBPDim) const
{
    // A non-null `fixedWidth` switches to a split measure: what condensing can't shrink goes there
    // and only the rest is returned. Without it, fixed areas count in the returned width.
    const bool tracking = fixedWidth != nullptr;
    // On a line that continues an earlier one, a suppressed start space still counts with its
    // value; on other lines it counts as 0.
    const bool continuation = getPreviousContinued() != nullptr;
    ZuLength text = 0.0f;
    ZuLength widestIP = 0.0f;
    ZuLength tallestBP = 0.0f;
    for (InlineProgressItem item(this, Item::Open); !item.isNone(); item.nextItem()) {
        Area* area = item.getEditableArea();
        if (item.getType() == Item::Open) {
            // A fixed area counts as a whole. The iterator then jumps to its closing edge, so that
            // its content isn't counted a second time. Ruby containers are left to the content
            // branch below.
            if (area->isIPDimFixed() && !isRubyContainer(area)) {
                addTo(tracking ? *fixedWidth : text, area->getIPDimRange().value);
                item = InlineProgressItem(area, Item::Close);
            }
            continue;
        }
        if (!item.isContentItem())
            continue;
        bool excluded = false;
        if (tracking) {
            // The flag is written on each content item met, true or false, so a mark from an
            // earlier measure is overwritten. `doCondense` relies on it, so a measure with
            // `fixedWidth` has to come first.
            excluded = area->getTrait(fp::condense_method).getNameValue() == name::none;
            area->setFlag2(AreaFlag2::CondenseExcluded, excluded);
        }
        // The two maxima cover content items only; a fixed area passed over above adds nothing to
        // them.
        widestIP = std::max<ZuLength>(widestIP, area->getIPDimRange().value);
        tallestBP = std::max<ZuLength>(tallestBP, area->getBPDimRange().value);

        ZuLength w = 0.0f;
        if (const auto* textArea = zu_cast<TextArea>(area)) {
            const QmSpace start = textArea->getSpace(QmSide_start);
            const QmSpace end = textArea->getSpace(QmSide_end);
            if (isSpacingKind(start.kind))
                addTo(w, start.suppressed && !continuation ? ZuLength(0.0f) : start.range.value);
            // Unlike the start space, the end space counts even when it is suppressed.
            if (isSpacingKind(end.kind))
                addTo(w, end.range.value);
            addTo(w, textArea->getTextWidth());
            // Text suppressed at the line break adds the width of one space, in its own font and
            // size, on top of its text width.
            if (textArea->isSuppressedAtLineBreak())
                if (const GyrFont::QmFont* font = textArea->getFont(false))
                    addTo(w, font->getTextWidth1(textArea->getFontSize(), u" "));
        } else if (isRubyContainer(area)) {
            w = area->getIPDimRange().value;
        } else if (zu_cast<GraphicViewportArea>(area)) {
            // The width goes straight to the fixed part and `w` stays 0, so the common sum below
            // doesn't count it twice.
            if (tracking)
                addTo(*fixedWidth, area->getIPDimRange().value);
        } else if (zu_cast<InlineViewportArea>(area)) {
            // Ruby containers and graphic viewports are inline viewports too: they are told apart first.
            if (tracking)
                excluded = true;
            // The width comes from the content of the nested flow, not from the viewport's own
            // size. While tracking it counts as fixed, because `doCondense` changes only text
            // areas and ruby bases.
            if (const auto* flow = zu_cast<FlowReferenceArea>(area->getFirstChildArea()))
                w = flow->getContentTextWidth(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
        }
        // `excluded` can become true only while tracking, so a null `fixedWidth` is not
        // dereferenced here.
        addTo(excluded ? *fixedWidth : text, w);
    }
    if (maxIPDim)
        *maxIPDim = widestIP;
    if (maxBPDim)
        *maxBPDim = tallestBP;
    return text;
}

// Only start spaces at opening edges are counted, suppressed ones included. `condenseSpaces` keeps
// its own count, which takes in end spaces too.
int LineArea::getSpaceCount(QmSpace::SSType kind) const
{
    int count = 0;
    for (InlineProgressItem item(this, Item::Open); !item.isNone(); item.nextItem())
        if (item.getType() == Item::Open && item.getArea()->getSpace(QmSide_start).kind == kind)
            ++count;
    return count;
}

// --- Replacing.

bool LineArea::replaceOverflow()
{
    // Finishing the filled line asks for its overflow again; a replacement wider than the line stays as it is.
    static thread_local const LineArea* replacing = nullptr;
    if (replacing == this)
        return true;
    // The object that the copies are made for has to be found while the old text is still in the
    // line. The first text area whose object has a font size other than zero supplies it.
    FObject* fo = nullptr;
    for (InlineProgressItem item(this, Item::Open); !item.isNone() && !fo; item.nextItem()) {
        const auto* text = item.getType() == Item::Open ? zu_cast<TextArea>(item.getArea()) : nullptr;
        FObject* owner = text ? text->getFObject() : nullptr;
        if (owner && !ZuLength::nearlyZero(owner->getFontSize()))
            fo = owner;
    }
    // Without such text the line is left untouched and false is returned; past this point the old
    // content is gone.
    if (!fo)
        return false;

    while (Area* child = getFirstChildArea())
        removeChild(child);
    // The filling below compares this amount with the line width, so it has to start from zero.
    m_contentAmount = QmLengthRange::fixed(0.0f);

    const Area* flow = getContainingReferenceArea();
    const UnicodeString replacement =
        flow ? flow->getTrait(fp::overflow_replacement).getStringValue() : UnicodeString();
    FContext* context = getFContext();
    // With no replacement text the line stays empty, and that still counts as a completed
    // replacement.
    if (replacement.isEmpty() || !context)
        return true;

    FContextSave save(context, true);
    // Put back however the filling ends: a restart leaves it by a throw, and a line made later where this one had
    // stood would then be taken for it and keep its overflow unreplaced.
    const ZuCommonNS::ZuScopedValue<const LineArea*> marked(replacing, this);
    {
        // Wrapping is off both while the copies are made and while the line is finished, so a copy
        // that passes the width stays in this line, where it can be measured and removed. The
        // override ends with this block, before the context is restored.
        const ComputedPropertyOverride noWrap(getFObject(), fp::wrap_option, ZuValue(ZuName(name::no_wrap)));
        context->beginArea(this);
        context->makeTextAreas(replacement, fo);
        const ZuLength width = getIPDimRange().value;
        Area* last = nullptr;
        // `last` marks the end of the content before the newest copy. With width 100 and copies of
        // 30, the amount goes 30, 60, 90, 120; the loop ends and `last` closes the third copy. If
        // the first copy is already 120 wide, the loop doesn't run, `last` stays null and that
        // copy is kept.
        while (width > m_contentAmount.value) {
            last = getLastChildArea();
            while (last && !last->isNormalArea())
                last = last->getPreviousSiblingArea();
            // A copy that adds no width would be added for ever, and one that alone passes the line ends the filling.
            const ZuLength before = m_contentAmount.value;
            context->makeTextAreas(replacement, fo);
            if (ZuLength::nearlyEqual(m_contentAmount.value, width) || !(m_contentAmount.value > before))
                break;
        }
        // An excess within the tolerance is accepted. Beyond it, everything after `last` goes,
        // which in the example takes the line back to 90.
        if (last && m_contentAmount.value > width + ZuLength::tolerance()) {
            while (Area* extra = last->getNextSiblingArea())
                context->removeArea(extra);
            // The next text is spaced against the last copy that stays.
            if (auto* lastText = zu_cast<TextArea>(last))
                context->m_currentTextArea = lastText;
            // `finishLineArea` has to see the amount without the removed copies, so it is worked
            // out again from the closing edge of the last one kept.
            InlineProgressItem(last, Item::Close).recalcContentAmount();
        }
        context->finishLineArea();
    }
    save.restore(context);
    return true;
}

// --- Condensing.

namespace {

// The limit of a font method read from the flow, and its fallback overflow value stored on the flow's object.
float readLineLimit(FlowReferenceArea* flow, FObject* flowFO, ZuName method)
{
    const FPName property = method == name::font_size ? fp::font_size_condense_limit : fp::font_stretch_condense_limit;
    const UnicodeString text = flow->getTrait(property).toString();
    ZuTokenizer tokens(text);
    const ZuValue first = tokens.nextTokenValue();
    auto report = [&](const ZuValue& bad) {
        if (flowFO)
            flowFO->issueError(
                QmEngineErrorCode::InvalidPropertyValue,
                FPName(&property.getDef(), FPPrefix::EXTENSION, property.getAskedName()).getQName().toString(),
                bad.toString());
    };
    float limit = 0.0f;
    // A result of 0 means no limit, since `doCondense` applies only limits above 0. A fallback
    // word after `none` is not read.
    if (first.isNull() || first.getNameValue() == name::none)
        return 0.0f;
    // The two limits differ in kind: for font size it is an absolute length, for font stretch a
    // number or percentage used as a factor.
    if (method == name::font_size && first.isLength())
        limit = first.getLengthValue();
    else if (method != name::font_size && (first.isPlainNumber() || first.isPercent()))
        limit = float(first.getRealValue(ZuUnitType::number));
    else {
        report(first);
        return 0.0f;
    }
    const ZuValue fallback = tokens.nextTokenValue();
    if (fallback.isNull())
        return limit;
    const ZuName action = fallback.getNameValue();
    if (action == name::visible || action == name::hidden || action == name::scroll ||
        action == name::error_if_overflow || action == name::repeat) {
        if (flowFO)
            flowFO->setResultProperty(fp::overflow, ZuValue(action));
    } else {
        // A bad fallback is reported, but the limit read before it still holds.
        report(fallback);
    }
    return limit;
}

void rebuildContentAmount(LineArea& line)
{
    // Condensing changes widths that are already summed in the line, so the sum is cleared and the
    // items are replayed through the line's own add methods, in order.
    line.contentAmount() = QmLengthRange::fixed(0.0f);
    for (InlineProgressItem item(&line, Item::Open); !item.isNone(); item.nextItem()) {
        auto* area = zu_cast<InlineArea>(item.getEditableArea());
        if (!area)
            continue;
        if (item.getType() == Item::Open) {
            line.addOpenItem(area);
        } else if (item.getType() == Item::Close) {
            line.addCloseItem(area);
            // This comes after the closing edge is added, when the content inside the area has
            // been replayed.
            if (area->isSpecialNonReferenceNormalArea() && !area->isReferenceArea())
                area->refinish();
        } else {
            line.addContentItem(area);
        }
    }
}

// Word or letter spaces outside fixed areas take up the overflow: scaled while they can, else all set to one length.
bool condenseSpaces(LineArea& line, QmSpace::SSType kind)
{
    int n = 0;
    ZuLength sum = 0.0f;
    int depth = 0;
    for (InlineProgressItem item(&line, Item::Open); !item.isNone(); item.nextItem()) {
        const Area* area = item.getArea();
        if (item.getType() == Item::Open) {
            // The start space of a fixed area lies outside it, so it is tested before the depth
            // goes up. The closing edge mirrors this: the depth goes down first, then the end
            // space is tested.
            if (depth == 0 && area->getSpace(QmSide_start).kind == kind) {
                ++n;
                addTo(sum, spaceValue(area->getSpace(QmSide_start)));
            }
            if (area->isIPDimFixed())
                ++depth;
        } else if (item.getType() == Item::Close) {
            if (area->isIPDimFixed())
                --depth;
            if (depth == 0 && area->getSpace(QmSide_end).kind == kind) {
                ++n;
                addTo(sum, spaceValue(area->getSpace(QmSide_end)));
            }
        }
    }
    if (n == 0)
        return false;

    // With spaces totalling 20 and an overflow of 5, the factor is 15 / 20 = 0.75. With an
    // overflow of 30 it is negative, so five word spaces each become (20 - 30) / 5 = -2. Five
    // letter spaces share the -10 among the three inner ones. A sum of 0 can't be scaled and goes
    // straight to the length.
    const ZuLength over = line.contentAmount().value - line.getIPDimRange().value;
    // A scale of the spaces while one is left; otherwise one negative length for all (letter spaces at the ends
    // of the line stay 0).
    float f = sum != 0.0f ? (sum - over) / sum : -1.0f;
    if (f < 0.0f) {
        // With two letter spaces or fewer there is no inner one to share the overflow; a factor of
        // 0 then scales them to nothing.
        if (kind == QmSpace::SSWordSpacing)
            f = (sum - over) / float(n);
        else
            f = n > 2 ? (sum - over) / float(n - 2) : 0.0f;
    }

    // `met` numbers the spaces in the order of the counting loop, and `met == n` picks out the
    // last. The conditions for calling `apply` must therefore match those used for counting.
    int met = 0;
    auto apply = [&](QmSpace& space, bool start) {
        ++met;
        space.precedence = QmSpace::s_nearForcePrecedence;
        if (f >= 0.0f) {
            scaleRange(space.range, f);
            return;
        }
        const bool outerLetter = kind == QmSpace::SSLetterSpacing && ((start && met == 1) || (!start && met == n));
        // Only the value is set here; minimum, optimum and maximum keep their lengths, unlike in
        // the scaling branch.
        space.range.value = outerLetter ? 0.0f : f;
    };

    // The areas are placed again as justification places them: each after its start edge, each closing edge where
    // its content ends, and inside a fixed area where it already stands.
    ZuLength pos = 0.0f;
    depth = 0;
    for (InlineProgressItem item(&line, Item::Open); !item.isNone(); item.nextItem()) {
        auto* area = zu_cast<InlineArea>(item.getEditableArea());
        if (!area)
            continue;
        if (item.getType() == Item::Open) {
            if (depth == 0 && area->getSpace(QmSide_start).kind == kind)
                apply(area->inlineSpace(QmSide_start), true);
            // The edge's size is read after `apply`, so that it includes the changed space.
            addTo(pos, item.getItemDim().value);
            area->setPositionRange(QmLengthRange::fixed(pos));
            if (area->isIPDimFixed())
                ++depth;
        } else if (item.getType() == Item::Close) {
            if (depth == 0) {
                QmLengthRange range = area->getIPDimRange();
                // The width follows from the moved content: an area placed at 10 whose content
                // ends at 42 becomes 32 wide.
                range.value = pos - area->getPositionRange().value;
                area->setIPDimRange(range);
            } else {
                // Content of a fixed area keeps its place, so the position is taken from the edge
                // itself and not from the running sum.
                pos = item.getItemPos().value;
                if (area->isIPDimFixed())
                    --depth;
            }
            if (depth == 0 && area->getSpace(QmSide_end).kind == kind)
                apply(area->inlineSpace(QmSide_end), false);
            addTo(pos, item.getItemDim().value);
        } else {
            addTo(pos, area->getIPDimRange().value);
        }
    }
    line.contentAmount().value = pos;
    return true;
}

// Condenses the text areas of `line` by font size or font stretch.
void doCondense(LineArea* line, float ratio, float limit, ZuName method)
{
    bool rubyBaseCondensed = false; // since the last ruby closed
    for (InlineProgressItem item(line, Item::Open); !item.isNone(); item.nextItem()) {
        Area* area = item.getEditableArea();
        // The closing edge comes after the ruby's containers, so all bases inside it have their
        // new widths by now.
        if (item.getType() == Item::Close && area->getAreaName() == name::Ruby && rubyBaseCondensed) {
            // The ruby lays its annotations out again over the condensed bases.
            area->refinish();
            rubyBaseCondensed = false;
        }
        if (!item.isContentItem())
            continue;
        if (area->hasFlag2(AreaFlag2::CondenseExcluded))
            continue;
        if (const auto* container = zu_cast<RubyContainerArea>(area)) {
            // A container arrives as one content item, so the text in its bases is reached by
            // recursion into each base's line, with the same ratio and limit.
            for (Area* part = container->getFirstRubyBaseArea(); part; part = part->getNextSiblingArea())
                if (auto* partLine = zu_cast<LineArea>(part->getFirstChildArea())) {
                    doCondense(partLine, ratio, limit, method);
                    rubyBaseCondensed = true;
                }
            continue;
        }
        auto* text = zu_cast<TextArea>(area);
        if (!text)
            continue;
        FObject* fo = text->getFObject();
        const bool ownObject = fo && !zu_cast<TextFO>(fo);
        float f = ratio;
        if (method == name::font_size) {
            const ZuLength size = text->getFontSize();
            ZuLength newSize = size * ratio;
            // For size 10, ratio 0.5 and limit 8, the size becomes 8 and `f` 0.8. A limit of 12 is
            // capped at the present size, so the text doesn't grow. `f` is the factor really
            // applied, and the spaces below are scaled by it.
            if (limit > 0.0f && limit > newSize) {
                newSize = std::min<ZuLength>(limit, size);
                f = newSize / size;
            }
            // The size has to be set first, because the baseline and the width range are then
            // worked out from it.
            text->setFontSize(newSize, fo ? fo->getFontSizeAdjust() : 0.0f);
            text->setTextBaseline();
            text->setTextWidthRange();
            if (ownObject) {
                fo->setComputedProperty(fp::font_size, ZuValue(newSize));
                fo->setFlag(FOFlag::FontSizeSpecified);
            }
        } else {
            // The limit bounds the factor, not the resulting stretch: ratio 0.6 with limit 0.8
            // gives 0.8, and a font already stretched to 0.9 ends at 0.72.
            f = limit > 0.0f && limit > ratio ? limit : ratio;
            GyrFont::QmFont* font = text->getFont(false);
            QmSettings* settings = line->getSettings();
            GyrFont::QmFontManager* fonts = settings ? settings->getFontManager() : nullptr;
            if (font && fonts) {
                const float stretch = f * font->getStretchFactor();
                GyrFont::QmFont* condensed = fonts->createFont(
                    font->getFamilyName(), font->getWeight(), int(font->getStyle()), 0, ZuValue(double(stretch)), true);
                text->textFont().setFont(condensed);
                text->setTextWidthRange();
                if (ownObject)
                    fo->setComputedProperty(fp::font_stretch, ZuValue(double(stretch)));
            }
        }
        auto* inlineArea = static_cast<InlineArea*>(text);
        scaleSpace(inlineArea->inlineSpace(QmSide_start), f);
        scaleSpace(inlineArea->inlineSpace(QmSide_end), f);
        RubyArea::checkEndSideOverhang(text);
    }
    // Positions depend on the widths before them, so the line is laid out again from 0 once all
    // its text has changed.
    InlineProgressItem(line, Item::Open).repositionArea(0.0f);
}

} // namespace

bool LineArea::condenseOverflow()
{
    auto* flow = zu_cast<FlowReferenceArea>(getContainingReferenceArea());
    FObject* flowFO = flow ? flow->getFObject() : nullptr;
    // The measure also sets the exclusion flags that `doCondense` reads, so it can't be moved
    // after the condensing.
    ZuLength fixed = 0.0f;
    const ZuLength text = getLineContentTextWidth(&fixed, nullptr, nullptr);
    if (!flow || !(text > ZuLength::tolerance()))
        return false;
    const ZuValue methodValue = flowFO ? flowFO->getComputedProperty(fp::condense_method, flow) : ZuValue();
    if (!methodValue.isName())
        return false;
    ZuName method = methodValue.getNameValue();
    if (method == name::auto_)
        method = name::font_stretch;
    const ZuLength width = getIPDimRange().value;

    if (method == name::font_stretch || method == name::font_size) {
        // With fixed 20, text 100 and width 90, `need` is 30 and the ratio 0.7: the text shrinks
        // to 70 and fits beside the fixed 20. If the fixed part alone fills the line, no positive
        // ratio exists and the line is left as it is.
        const ZuLength need = fixed + text - width;
        if (!(text > need))
            return false;
        const float ratio = (text - need) / text;
        doCondense(this, ratio, readLineLimit(flow, flowFO, method), method);
        // `doCondense` changes the areas but not the line's content amount, which has to be
        // rebuilt before a caller reads it.
        rebuildContentAmount(*this);
        return true;
    }
    // The spacing methods don't use the split into text and fixed width; `condenseSpaces` takes
    // the overflow from the line's content amount.
    if (method == name::word_spacing)
        return condenseSpaces(*this, QmSpace::SSWordSpacing);
    if (method == name::letter_spacing)
        return condenseSpaces(*this, QmSpace::SSLetterSpacing);
    return false;
}

} // namespace GyrEngine
