// The formatting steps of ruby that the extension ruby elements and the CSS ruby models share: the structure repair
// of a ruby, the fixed properties of containers and annotations, and the skeleton of areas that the ruby area lays
// out (a ruby, per container an unbreakable viewport with a flow, per base a base area and its annotation, each
// holding one line).
#include "fotree/elements/RubyImpl.h"

#include "areas/AreaFlags.h"
#include "areas/AreaRoot.h"
#include "areas/AreaTree.h"
#include "areas/LineArea.h"
#include "areas/ruby/RubyArea.h"
#include "areas/ruby/RubyTextArea.h"
#include "common/ZuChar.h"
#include "common/ZuNames.h"
#include "css/XcssElement.h"
#include "engine/Errors.h"
#include "engine/FContext.h"
#include "font/QmFontManager.h"
#include "fotree/FOFlags.h"
#include "fotree/FObject.h"
#include "fotree/TextFO.h"
#include "properties/FPNames.h"

#include <cmath>
#include <limits>
#include <vector>

namespace GyrEngine {

using namespace ZuCommonNS;

namespace {

// The search begins with the node passed in, so callers hand over a first child or a next sibling.
// Text and other nodes that are no formatting objects are passed over; a null node gives null.
FObject* nextFO(ZuNode* node)
{
    for (; node; node = node->getNextSibling())
        if (auto* fo = zu_cast<FObject>(node))
            return fo;
    return nullptr;
}

// The element name of a child, once a CSS child has its display model.
ZuName childName(FObject* child)
{
    if (child->needDisplayModel())
        child->applyCssRules(true, true);
    return child->getFOName();
}

// A length that may be written as a number of times `unit`.
ZuLength lengthOrTimes(const ZuValue& value, ZuLength unit)
{
    // A plain number multiplies the unit: 0.5 with a unit of 12 gives 6. A value with a unit of
    // its own ignores `unit`.
    if (value.isPlainNumber())
        return ZuLength(float(value.getRealValue()) * float(unit));
    return value.getLengthValue();
}

// The current area when `fo` generated it.
Area* ownCurrentArea(const FContext& context, const FObject* fo)
{
    Area* current = context.m_currentArea.get();
    return current && current->getFObject() == fo ? current : nullptr;
}

// Closes from the innermost area outwards and stops at the first area that another object
// generated. An end hook therefore need not know how many areas its start hook managed to open
// before an early return.
void finishOwnAreas(FContext& context, const FObject* fo)
{
    while (ownCurrentArea(context, fo))
        context.finishArea();
}

// The text areas among the descendants of `area`, in document order.
void collectTextAreas(Area* area, std::vector<ZuPtr<Area>>& out)
{
    // The texts are gathered before the callers move them, because moving an area changes the
    // sibling link that this walk follows.
    for (Area* child = area->getFirstChildArea(); child; child = child->getNextSiblingArea()) {
        if (child->isTextArea())
            out.emplace_back(child);
        else
            collectTextAreas(child, out);
    }
}

// One line of text areas: the first line keeps its text areas, gives up its other children for the text areas
// inside them, and takes the text areas of every later line, which then go.
void mergeIntoOneLine(Area* annotation, LineArea* first)
{
    // `next` is read before the child is taken out. The texts go in just before the wrapper that
    // held them, which keeps the reading order: T1, wrapper(T2, T3), T4 becomes T1, T2, T3, T4.
    // Afterwards the line's direct children are text areas alone, which the baseline shift in the
    // annotation's end step relies on.
    for (Area* child = first->getFirstChildArea(); child;) {
        Area* next = child->getNextSiblingArea();
        if (!child->isTextArea()) {
            std::vector<ZuPtr<Area>> texts;
            collectTextAreas(child, texts);
            for (ZuPtr<Area>& text : texts)
                first->insertBefore(text.get(), child);
            first->removeChild(child);
        }
        child = next;
    }
    // Later lines are emptied in document order, so their texts follow those of the first line in
    // sequence. Siblings that are not lines stay where they are.
    for (Area* later = first->getNextSiblingArea(); later;) {
        Area* next = later->getNextSiblingArea();
        if (later->isLineArea()) {
            std::vector<ZuPtr<Area>> texts;
            collectTextAreas(later, texts);
            for (ZuPtr<Area>& text : texts)
                first->appendChild(text.get());
            annotation->removeChild(later);
        }
        later = next;
    }
}

// The side of a ruby-position value: a keyword, or a list whose keywords choose for horizontal and for vertical
// writing, a later one replacing an earlier one of its kind (any other keyword in a list counts for nothing).
ZuName rubySideOf(const ZuValue& position, bool vertical)
{
    // A single keyword is returned as it stands, whatever it is. In a list, over with right gives
    // over for horizontal and right for vertical writing, while before or after sets both choices
    // at once.
    const std::vector<ZuName> keywords = RubyArea::keywordsOf(position);
    if (keywords.size() == 1)
        return keywords.front();
    ZuName horizontal;
    ZuName verticalChoice;
    for (ZuName keyword : keywords) {
        if (keyword == name::before || keyword == name::after) {
            horizontal = keyword;
            verticalChoice = keyword;
        } else if (keyword == name::over || keyword == name::under) {
            horizontal = keyword;
        } else if (keyword == name::left || keyword == name::right) {
            verticalChoice = keyword;
        }
    }
    const ZuName chosen = vertical ? verticalChoice : horizontal;
    // A list that names a side for the other writing direction only still counts: over beside an
    // unknown keyword gives over in vertical writing too. With no usable keyword the result is
    // empty, which isAfterSide takes for the before side.
    return chosen.isEmpty() ? (vertical ? horizontal : verticalChoice) : chosen;
}

bool isAfterSide(ZuName side)
{
    // Everything not listed, such as over, right or an empty name, falls to the before side. Left
    // is an after side, as it is in vertical writing whose lines advance from right to left.
    return side == name::after || side == name::below || side == name::under || side == name::left;
}

// The annotation of the ruby nested in a base line, or null. A nested ruby ends its base, whether or not base text
// comes before it: annotations over text that does not begin with the nested ruby would stand on each other.
RubyTextArea* innerAnnotation(const Area* baseLine)
{
    const Area* inner = baseLine ? baseLine->getFirstChildArea() : nullptr;
    while (inner && inner->getAreaName() != name::Ruby)
        inner = inner->getNextSiblingArea();
    if (!inner)
        return nullptr;
    // Follows the skeleton that the start steps below build: ruby, container, flow, then a base
    // with its annotation as next sibling. Only the first base found in the first container is
    // looked at, and the result is null if no annotation follows it. A change to that nesting has
    // to be made here as well.
    const Area* container = inner->getFirstChildArea();
    const Area* flow = container ? container->getFirstChildArea() : nullptr;
    for (Area* child = flow ? flow->getFirstChildArea() : nullptr; child; child = child->getNextSiblingArea())
        if (child->getAreaName() == name::RubyBase)
            return zu_cast<RubyTextArea>(child->getNextSiblingArea());
    return nullptr;
}

// Rewrites the text nodes of the tree themselves, at every depth, so it has to run before the text
// is laid out.
void convertSmallKana(FObject* fo)
{
    for (ZuNode* child = fo->getFirstChild(); child; child = child->getNextSibling()) {
        if (auto* text = zu_cast<TextFO>(child)) {
            UnicodeString converted = text->getText();
            ZuChar::toFullsizeKana(converted);
            text->setText(converted);
        } else if (auto* element = zu_cast<FObject>(child)) {
            convertSmallKana(element);
        }
    }
}

} // namespace

// --- The ruby.

void RubyImpl::beforeFormatting(FObject* ruby)
{
    if (AreaTree* tree = ruby->getAreaTree())
        tree->noteRuby();

    // A ruby that holds only text, or nothing, is reported and left without repair.
    if (!ruby->getFirstChildFO()) {
        beforeError(ruby, ZuName(), name::ruby_base);
        return;
    }

    // Name of the latest base handled, for the error messages; it is empty until a base has been
    // met.
    UnicodeString lastBase;
    for (FObject* child = nextFO(ruby->getFirstChild()); child;) {
        const ZuName element = childName(child);
        if (element == name::ruby_container) {
            child = nextFO(child->getNextSibling());
            continue;
        }
        // What arrives here is neither a container nor a base, and a ruby text arrives only when
        // no earlier base claimed it. It is reported and removed; the next sibling is read first
        // because removal unlinks the child.
        if (element != name::ruby_base) {
            beforeError(ruby, ZuName(lastBase), name::ruby_base);
            FObject* next = nextFO(child->getNextSibling());
            ruby->removeChild(child);
            child = next;
            continue;
        }

        lastBase = child->getNodeName();
        FObject* following = nextFO(child->getNextSibling());
        FObject* text = nullptr;
        // The first ruby text among the later siblings is taken, even when other elements stand
        // between it and the base.
        for (FObject* candidate = following; candidate; candidate = nextFO(candidate->getNextSibling()))
            if (childName(candidate) == name::ruby_text) {
                text = candidate;
                break;
            }
        if (!text)
            beforeError(ruby, ZuName(lastBase), name::ruby_text);

        // The base and its text move into a container of their own; a base without text gets an empty one.
        ZuDocument* document = ruby->getOwnerDocument();
        // The new container gets the namespace and prefix of the base, so that it is created as
        // the same kind of element, extension or CSS.
        const ZuName ns = child->getNamespaceUri();
        const ZuName prefix = child->getPrefix();
        ZuPtr<ZuElement> made = document->createElementNS(ns, prefix, name::ruby_container);
        auto* container = zu_cast<FObject>(made.get());
        if (!container)
            return;
        // A CSS container takes its model at once: no style sheet names the display of a box the repair made.
        if (auto* element = zu_cast<XcssElement>(container))
            element->setDisplayModel(name::ruby_container, false);
        container->setExplicitProperty(fp::text_combine_horizontal, ZuValue(ZuName(name::none)));
        // The extra pointer holds the base while it changes parents. The container is inserted
        // first, while the base is still a child of the ruby and can mark the place; then the base
        // moves into it.
        ZuPtr<FObject> keepBase(child);
        ruby->insertBefore(container, child);
        container->appendChild(child);
        ZuPtr<ZuElement> emptyText;
        if (!text) {
            emptyText = document->createElementNS(ns, prefix, name::ruby_text);
            text = zu_cast<FObject>(emptyText.get());
            if (auto* element = zu_cast<XcssElement>(text))
                element->setDisplayModel(name::ruby_text, false);
        }
        // Found before the text moves, since its next sibling is afterwards another one. If the
        // text directly follows the base, the walk goes on behind it; otherwise with the element
        // after the base. For base1, base2, text1, text2, base1 takes text1 and the walk resumes
        // at base2, whose first remaining text is text2.
        FObject* resume = following == text ? nextFO(text->getNextSibling()) : following;
        if (text)
            container->appendChild(text);
        child = resume;
    }
}

// `after` is the name of the base that came before the fault, and is empty when there was none.
// The expected name is written with the ruby's own prefix.
void RubyImpl::beforeError(FObject* ruby, ZuName after, ZuName expected)
{
    const QmEngineErrorCode code =
        ruby->isCSS() ? QmEngineErrorCode::ExpectedForeignElement : QmEngineErrorCode::ExpectedElement;
    UnicodeString first = ZuName(ruby->getPrefix()).toString();
    first += u':';
    first += expected.toString();
    ruby->issueError(code, first, after.toString(), ruby->getNodeName());
}

void RubyImpl::startFormatting(FObject* ruby)
{
    FContext* context = ruby->getFContext();
    if (!context)
        return;
    ZuPtr<Area> area = ruby->generateArea(name::Ruby, context->m_currentArea.get());
    if (area)
        context->beginArea(area.get());
    // Set once the ruby's own area has been generated and before its children are formatted.
    ruby->setComputedProperty(fp::line_snap, ZuValue(ZuName(name::none)));
}

void RubyImpl::endFormatting(FObject* ruby)
{
    if (FContext* context = ruby->getFContext())
        context->finishArea();
}

// --- The container.

void RubyContainerImpl::beforeFormatting(FObject* container)
{
    // Line height, indents and alignment are inherited properties. Without these fixed values,
    // those of the surrounding paragraph would reach the lines inside the container and shift or
    // space them.
    container->setComputedProperty(fp::line_height, ZuValue(1.0));
    container->setComputedProperty(fp::alignment_baseline, ZuValue(ZuName(name::text_after_edge)));
    for (FPName indent : {fp::text_indent, fp::last_line_end_indent, fp::start_indent, fp::end_indent})
        container->setComputedProperty(indent, ZuValue(ZuLength(0.0f)));
    container->setComputedProperty(fp::text_align, ZuValue(ZuName(name::left)));
    container->setComputedProperty(fp::text_align_last, ZuValue(ZuName(name::left)));
}

// Opens two nested areas, both generated by the container, so that its end step closes both. The
// bases look for the flow as current area: if it cannot be made, they make no areas either.
void RubyContainerImpl::startFormatting(FObject* container)
{
    FContext* context = container->getFContext();
    if (!context)
        return;
    ZuPtr<Area> area = container->generateArea(name::RubyContainer, context->m_currentArea.get());
    if (!area)
        return;
    area->setFlag(AreaFlag::Unbreakable);
    context->beginArea(area.get());
    ZuPtr<Area> flow = container->generateArea(name::FlowRef, area.get());
    if (!flow)
        return;
    context->beginArea(flow.get());
    // Not a number means that the flow has no width yet; it then takes that of the line the ruby
    // stands in.
    if (std::isnan(float(flow->getIPDimRange().value)))
        if (const LineArea* line = area->getContainingLineArea())
            flow->setIPDim(line->getIPDimRange().value);
}

void RubyContainerImpl::endFormatting(FObject* container)
{
    if (FContext* context = container->getFContext())
        finishOwnAreas(*context, container);
}

// --- The base.

void RubyBaseImpl::beforeFormatting(FObject*) {}

// Opens the base area and its line, so that the content of the base lands in the line. Outside a
// container's flow nothing is opened, and the end step then finds nothing of its own to close.
void RubyBaseImpl::startFormatting(FObject* base)
{
    FContext* context = base->getFContext();
    Area* flow = context ? context->m_currentArea.get() : nullptr;
    if (!flow || flow->getAreaName() != name::FlowRef)
        return;
    ZuPtr<Area> area = base->generateArea(name::RubyBase, flow);
    if (!area)
        return;
    context->beginArea(area.get());
    ZuPtr<Area> line = base->generateArea(name::Line, area.get());
    if (!line)
        return;
    context->beginArea(line.get());
    line->setTrait(fp::line_stacking_strategy, ZuValue(ZuName(name::font_height)));
}

void RubyBaseImpl::endFormatting(FObject* base)
{
    if (FContext* context = base->getFContext())
        finishOwnAreas(*context, base);
}

// --- The annotation.

void RubyTextImpl::beforeFormatting(FObject* text)
{
    // These three groups are set without asking for explicit values, so they replace even what the
    // ruby text itself specifies. The properties further down give way to explicit ones.
    text->setComputedProperty(fp::text_emphasis_style, ZuValue(ZuName(name::none)));
    ZuValue noDecoration;
    for (ZuName keyword : {name::no_underline, name::no_overline, name::no_line_through, name::no_blink})
        noDecoration.addItem(ZuValue(keyword));
    text->setComputedProperty(fp::text_decoration, noDecoration);
    text->setComputedProperty(fp::letter_spacing, ZuValue(ZuName(name::normal)));

    // An explicit font size wins, and then the minimum does not apply either. Otherwise a plain
    // number is a share of the parent's size, or of 12 when there is no parent: 0.5 of 12 gives 6,
    // which a minimum of 8 raises to 8. This has to come before the start step, which measures the
    // offset by the text's font size.
    if (!text->hasExplicitProperty(fp::font_size)) {
        const ZuValue ratio = text->getComputedProperty(fp::ruby_font_size);
        const FObject* parent = text->getParentFO();
        ZuLength size = ratio.isPlainNumber()
                            ? ZuLength(float(ratio.getRealValue()) * (parent ? parent->getFontSize() : 12.0f))
                            : ratio.getLengthValue();
        const ZuLength minimum = text->getComputedProperty(fp::ruby_minimum_font_size).getLengthValue();
        if (minimum > size)
            size = minimum;
        if (!std::isnan(float(size))) {
            text->setComputedProperty(fp::font_size, ZuValue(size));
            text->setFlag(FOFlag::FontSizeSpecified);
        }
    }

    // Each property on the left takes the value of its ruby counterpart unless it is explicit on
    // the text or the counterpart is null.
    const struct
    {
        FPName property;
        FPName ruby;
    } fromRuby[] = {{fp::font_family, fp::ruby_font_family},
                    {fp::font_weight, fp::ruby_font_weight},
                    {fp::font_style, fp::ruby_font_style},
                    {fp::font_stretch, fp::ruby_font_stretch},
                    {fp::color, fp::ruby_color}};
    for (const auto& pair : fromRuby) {
        if (text->hasExplicitProperty(pair.property))
            continue;
        const ZuValue value = text->getComputedProperty(pair.ruby);
        if (!value.isNull())
            text->setComputedProperty(pair.property, value);
    }

    if (text->getComputedProperty(fp::ruby_small_kana).getNameValue() == name::convert)
        convertSmallKana(text);
}

void RubyTextImpl::startFormatting(FObject* text)
{
    FContext* context = text->getFContext();
    if (!context)
        return;
    ZuPtr<Area> made = text->generateArea(name::RubyText, context->m_currentArea.get());
    auto* annotation = zu_cast<RubyTextArea>(made.get());
    if (!annotation)
        return;
    context->beginArea(annotation);
    // The annotation belongs to the base area just before it in the flow; without one it gets no
    // line and no position.
    Area* base = annotation->getPreviousSiblingArea();
    if (!base || base->getAreaName() != name::RubyBase)
        return;
    ZuPtr<Area> line = text->generateArea(name::Line, annotation);
    if (!line)
        return;
    context->beginArea(line.get());

    // A plain number counts in font sizes of the annotation, not of the base.
    const ZuLength offset = lengthOrTimes(text->getComputedProperty(fp::ruby_offset), text->getFontSize());
    const ZuLength fontSize = annotation->getFontSize();
    annotation->offset = offset;
    annotation->annotationShift = 0.0f;
    annotation->firstEdge = 0.0f;
    annotation->secondEdge = 0.0f;

    // The base is complete by now, so the edges of a ruby nested in it are final. They are the
    // room already taken on the before side (first) and on the after side (second), and this
    // annotation stacks outside them.
    const RubyTextArea* inner = innerAnnotation(base->getFirstChildArea());
    if (inner) {
        annotation->firstEdge = inner->firstEdge;
        annotation->secondEdge = inner->secondEdge;
    }

    const bool vertical = annotation->hasFlag(AreaFlag::WritingModeVertical);
    const ZuName side = rubySideOf(text->getComputedProperty(fp::ruby_position), vertical);
    // Take font size 6, offset 1 and base height 12. On the before side the first edge becomes 7
    // and the shift 1 + 6 + 12 = 19; over a nested annotation whose first edge is 7 they become 14
    // and 26. On the after side the second edge becomes 7 and the shift -1, or 14 and -8 over a
    // nested second edge of 7. A nested annotation on the opposite side adds nothing to the shift.
    const ZuLength extent = fontSize + offset;
    if (isAfterSide(side)) {
        annotation->rubySide = name::after;
        if (!std::isnan(float(extent)))
            annotation->secondEdge = annotation->secondEdge + extent;
        annotation->annotationShift = -offset;
        if (inner)
            annotation->annotationShift = annotation->annotationShift - inner->secondEdge;
    } else {
        annotation->rubySide = name::before;
        if (!std::isnan(float(extent)))
            annotation->firstEdge = annotation->firstEdge + extent;
        const ZuLength baseHeight = base->getBPDimRange().value;
        annotation->annotationShift = offset + fontSize + baseHeight;
        if (inner)
            annotation->annotationShift = annotation->annotationShift + inner->firstEdge;
    }
}

void RubyTextImpl::endFormatting(FObject* text)
{
    FContext* context = text->getFContext();
    if (!context)
        return;
    RubyTextArea* annotation = nullptr;
    // The line is closed first and fails the cast; the annotation area around it passes. The cast
    // has to come before finishArea, which moves the current area outwards.
    while (Area* own = ownCurrentArea(*context, text)) {
        if (!annotation)
            annotation = zu_cast<RubyTextArea>(own);
        context->finishArea();
    }
    if (!annotation)
        return;
    auto* first = zu_cast<LineArea>(annotation->getFirstChildArea());
    if (!first)
        return;

    mergeIntoOneLine(annotation, first);
    // With both extents fixed at zero the annotation claims no room of its own in the flow; its
    // texts are moved into place by the baseline offset set at the end.
    annotation->setIPDim(0.0f);
    annotation->setBPDim(0.0f);
    annotation->setFlag(AreaFlag::FixedIPDim);
    annotation->setFlag(AreaFlag::FixedBPDim);

    // The order matters: the ratio goes into the em, and the em is the unit for the two amounts
    // below. A ratio of 0.75 at font size 8 gives an em of 6, so an overhang written as 0.5 comes
    // to 3.
    annotation->stretchRatio = GyrFont::QmFontManager::getFontStretchRatio(text->getComputedProperty(fp::font_stretch));
    annotation->rubyEm = ZuLength(annotation->stretchRatio * text->getFontSize());
    const ZuValue limit = text->getComputedProperty(fp::ruby_stretch_limit);
    // Not a number stands for no limit, whether the property is none or null.
    annotation->minimumStretchRatio = limit.getNameValue() == name::none || limit.isNull()
                                          ? std::numeric_limits<float>::quiet_NaN()
                                          : GyrFont::QmFontManager::getFontStretchRatio(limit);
    const ZuValue alignSpace = text->getComputedProperty(fp::ruby_align_space);
    annotation->maximumEdgeSpace = alignSpace.getNameValue() == name::none
                                       ? ZuLength::autoLength()
                                       : lengthOrTimes(alignSpace, annotation->rubyEm);
    annotation->maximumOverhang =
        lengthOrTimes(text->getComputedProperty(fp::ruby_overhang_amount), annotation->rubyEm);

    // A shift within the tolerance, or one that is not a number, fails the comparison and leaves
    // the offsets alone. The loop ends at the first child that is no text area, so it reaches all
    // the texts only because the lines were merged before.
    if (std::fabs(float(annotation->annotationShift)) > float(ZuLength::tolerance()))
        for (Area* child = first->getFirstChildArea(); child && child->isTextArea();
             child = child->getNextSiblingArea())
            child->setBaselineOffset(annotation->annotationShift);
}

} // namespace GyrEngine
