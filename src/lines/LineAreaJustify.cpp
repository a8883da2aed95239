// Justification: resolves every stretchable part of a line to one length, so that a justified line fills its width
// and any other line shrinks when it is too full; expands leaders, inserts kashida, lets punctuation hang at the
// end, and places the content by the line's alignment.
#include "areas/AreaRoot.h"
#include "areas/LineArea.h"
#include "areas/kinds/EmphasisArea.h"
#include "areas/ruby/RubyArea.h"
#include "areas/ruby/RubyBaseArea.h"
#include "areas/ruby/RubyContainerArea.h"
#include "areas/text/InlineArea.h"
#include "areas/text/TextArea.h"
#include "common/ZuNames.h"
#include "engine/ProgressItem.h"
#include "fotree/FObject.h"
#include "lines/Kashida.h"
#include "properties/FPNames.h"
#include "settings/FormatterSettings.h"
#include "settings/QmSettings.h"
#include "text/QmText.h"
#include "traits/QmBackground.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace GyrEngine {

using namespace ZuCommonNS;

namespace {

bool isOneOf(ZuName name, std::initializer_list<ZuName> names)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

// A word or letter space that was given a maximum never stretches past it.
bool isCappedSpace(const QmSpace& space)
{
    return (space.kind == QmSpace::SSWordSpacing || space.kind == QmSpace::SSLetterSpacing) && !space.maximumWasAuto;
}

// Whether a space at a boundary of this area may take over the stretch of the space beside it.
bool carriesBoundaryStretch(const Area* area)
{
    return area->isTextArea() ||
           (area->isNormalArea() && (area->isReferenceArea() || area->isSpecialNonReferenceNormalArea()));
}

bool isZeroPlainSpace(const QmSpace& space)
{
    return space.range.isAllZero() && space.kind == QmSpace::SSNormal;
}

// A kind-0 space fixed at the space's present length.
QmSpace rigidSpace(const QmSpace& space)
{
    QmSpace rigid;
    rigid.range = QmLengthRange::fixed(space.suppressed ? ZuLength(0.0f) : space.range.value);
    rigid.init(QmSpace::SSNormal);
    return rigid;
}

void pinToValue(QmLengthRange& range)
{
    range.minimum = range.value;
    range.optimum = range.value;
    range.maximum = range.value;
}

float clampRatio(float ratio, float low, float high)
{
    return std::isnan(ratio) ? ratio : std::clamp(ratio, low, high);
}

} // namespace

// One run of justification over a line: the line width, the alignment and the leaders it found, and the steps of
// the main sequence as methods.
class LineArea::Justifier
{
public:
    explicit Justifier(LineArea& line) : m_line(line) {}

    void run();

private:
    enum class Hang
    {
        Continue,
        EndJustification, // the line holds nothing but edges
    };

    void collectLeaders();
    Hang hangEnd();
    void prepare(JustifySpaceInfo& info);
    void expandLeaders();
    void insertKashida(JustifySpaceInfo& info);
    void rebuildAmount(bool freeze);
    bool chooseRatio(float& ratio) const;
    void applyRatio(float ratio);
    bool alignContent(ZuLength contentWidth);
    void handOverIndentHere();
    void placeEmphasisMarks();

    LineArea& m_line;
    ZuLength m_width = 0.0f;
    ZuName m_align;
    std::vector<InlineArea*> m_leaders;
    bool m_leadersExpanded = false;
};

void LineArea::justifyTextAlign(bool backgrounds)
{
    justifyTextAlign2();
    if (!backgrounds)
        return;
    // Background images follow the extents that justification gave their areas.
    for (InlineProgressItem item(this, ProgressItem::ItemType::Open); !item.isNone(); item.nextItem()) {
        if (item.getType() != ProgressItem::ItemType::Open)
            continue;
        if (QmBackground* background = item.getArea()->getBackground())
            background->sliceGraphicImage();
    }
}

void LineArea::justifyTextAlign2()
{
    Justifier(*this).run();
}

void LineArea::Justifier::run()
{
    const Area* parent = m_line.getParentArea();
    if (parent && parent->getAreaName() == name::RubyText)
        return;
    m_width = m_line.getIPDimRange().value;
    m_align = m_line.getResolvedTextAlign();
    collectLeaders();
    if (m_line.isFinished() && !isOneOf(m_align, {name::start, name::end, name::center, name::justify}))
        return;
    m_line.m_contentAlignOffset = 0.0f;
    if (hangEnd() == Hang::EndJustification)
        return;

    ZuLength contentWidth = m_line.m_contentAmount.value;
    if (!ZuLength::nearlyEqual(m_width, contentWidth)) {
        JustifySpaceInfo info;
        if (m_align == name::justify && m_line.getFirstChildArea())
            prepare(info);
        float ratio = 0.0f;
        if (chooseRatio(ratio)) {
            applyRatio(ratio);
            for (RubyArea* ruby : info.rubyAreas)
                ruby->justifyRubyArea();
        }
        contentWidth = m_line.m_contentAmount.value;
    }
    if (alignContent(contentWidth))
        handOverIndentHere();
    placeEmphasisMarks();
}

// Leaders take the slack of a justified line first; under leader expansion `force`, and on every CSS line, a line
// with leaders is justified whatever its alignment.
void LineArea::Justifier::collectLeaders()
{
    const FObject* fo = m_line.getFObject();
    const Area* root = m_line.getAreaRoot();
    const bool documentHasLeaders = root && root->hasFlag2(AreaFlag2::RootHasLeaders);
    if (!documentHasLeaders && !(fo && fo->isLeaderBlock()))
        return;

    bool force = false;
    if (m_line.isCSS())
        force = true;
    else if (fo && fo->getComputedProperty(fp::leader_expansion, &m_line).getNameValue() == name::force)
        force = true;
    else if (m_align != name::justify)
        return;

    if (m_line.getFirstChildArea()) {
        for (InlineProgressItem item(&m_line, ProgressItem::ItemType::Open); !item.isNone(); item.nextItem()) {
            auto* leader = item.isContentItem() ? zu_cast<InlineArea>(item.getEditableArea()) : nullptr;
            if (!leader || !leader->isLeader())
                continue;
            // Two leaders at one place are one: the later stands for both.
            if (!m_leaders.empty() &&
                ZuLength::nearlyEqual(m_leaders.back()->getPositionRange().value, leader->getPositionRange().value))
                m_leaders.pop_back();
            m_leaders.push_back(leader);
        }
    }
    if (force && !m_leaders.empty())
        m_align = name::justify;
}

// Punctuation that hangs at the line end may reach past the end edge by its own width and what follows it in its
// text area; a hanging character that is a text area of its own takes no stretch from the spaces beside it.
LineArea::Justifier::Hang LineArea::Justifier::hangEnd()
{
    const bool lastOrBreak = !m_line.getNextContinued() || m_line.endsWithHardBreak();
    const FObject* fo = m_line.getFObject();
    unsigned hp = fo ? unsigned(fo->getHangingPunctuation()) : 0u;
    if (lastOrBreak) {
        if (hp & HangingPunctuation::Last)
            hp |= HangingPunctuation::End;
    } else {
        hp &= ~HangingPunctuation::Last;
    }
    const bool marked = m_line.hasFlag(AreaFlag::HangingEnd);
    if (!marked && !(hp & HangingPunctuation::End))
        return Hang::Continue;

    InlineProgressItem item(&m_line, ProgressItem::ItemType::Close);
    TextArea* last = nullptr;
    for (; !item.isNone(); item.previousItem()) {
        Area* area = item.getEditableArea();
        if ((last = zu_cast<TextArea>(area)))
            break;
        if (item.isContentItem() || area->isLeader())
            return Hang::Continue;
    }
    if (!last)
        return Hang::EndJustification;

    const UnicodeString text = last->getText();
    if (text.isEmpty())
        return Hang::Continue;
    const UChar32 c = text.char32At(text.length() - 1);
    const QmLang lang = m_line.getScriptLang();
    const bool hangs = (hp & HangingPunctuation::Last) ? lang.isHangingLastChar(c, last->getScript())
                                                       : lang.isHangingEndChar(c, last->getScript());
    if (!hangs && !marked)
        return Hang::Continue;

    const int n = text.length();
    TextArea* before = nullptr;
    if (n == 1) {
        // The text before it: past the hanging text's own items, to the close edge before them.
        InlineProgressItem back(item);
        while (!back.isNone() && back.getArea() == last)
            back.previousItem();
        while (!back.isNone() && back.getType() != ProgressItem::ItemType::Close)
            back.previousItem();
        while (!back.isNone() && !(before = zu_cast<TextArea>(back.getEditableArea())))
            back.previousItem();
        if (!before)
            return Hang::Continue;
    }

    if (n > 0 && !std::isnan(float(m_width)))
        m_width = m_width + last->calcTextWidthRange(last->textFont().getTextWithGlyphInfo(), n - 1, 1, nullptr).value;
    if (!std::isnan(float(m_width)))
        m_width = m_width + last->getBorderPlusPadding(QmSide_end);
    if (!std::isnan(float(m_width)))
        m_width = m_width + last->getSpace(QmSide_end).getLengthRange().value;

    if (n == 1) {
        auto makeRigidHang = [this](InlineArea* area, QmSideEnum side) {
            QmSpace& space = area->inlineSpace(side);
            m_line.m_contentAmount -= space.getLengthRange();
            space.range.maximum = space.range.optimum;
            space.kind = QmSpace::SSCharSpace;
            m_line.m_contentAmount += space.getLengthRange();
        };
        makeRigidHang(last, QmSide_start);
        makeRigidHang(before, QmSide_end);
    }
    return Hang::Continue;
}

void LineArea::Justifier::prepare(JustifySpaceInfo& info)
{
    m_line.m_contentAmount = QmLengthRange();
    m_line.setJustifySpaceInfo(info);
    const bool freeze = m_line.isFirstLine() && m_line.hasFlag2(AreaFlag2::LineIndentHere);
    if (!m_leaders.empty())
        expandLeaders();
    if (!info.kashidaCandidates.empty())
        insertKashida(info);
    if (m_leadersExpanded || !info.kashidaCandidates.empty() || freeze)
        rebuildAmount(freeze);
}

void LineArea::setJustifySpaceInfo(JustifySpaceInfo& info)
{
    const QmSettings* settings = getSettings();
    const bool rubyJustify = settings && settings->getFormatterSettings()->members().rubyJustify;
    float carry = 0.0f;
    // The text area whose close edge the walk passed last, when nothing else came after it.
    TextArea* closedText = nullptr;
    for (InlineProgressItem item(this, ProgressItem::ItemType::Open); !item.isNone(); item.nextItem()) {
        auto* area = zu_cast<InlineArea>(item.getEditableArea());
        TextArea* const previousText = std::exchange(closedText, nullptr);
        if (!area)
            continue;
        switch (item.getType()) {
        case ProgressItem::ItemType::Open: {
            if (auto* container = zu_cast<RubyContainerArea>(area); container && !rubyJustify) {
                // Between the containers of one ruby nothing stretches.
                if (container->getContainerIndex() != 0)
                    container->inlineSpace(QmSide_start).kind = QmSpace::SSReserved;
                if (!container->isLastRubyContainer())
                    container->inlineSpace(QmSide_end).kind = QmSpace::SSReserved;
            }
            QmSpace& start = area->inlineSpace(QmSide_start);
            if (carry != 0.0f && carriesBoundaryStretch(area) && isZeroPlainSpace(start)) {
                if (!std::isnan(float(start.range.maximum)))
                    start.range.maximum = start.range.maximum + carry;
                start.precedence = QmSpace::s_nearForcePrecedence;
            }
            if (previousText && isTextAfter(area, previousText))
                addOpenItemAfterText(area, previousText);
            else
                addOpenItem(area);
            break;
        }
        case ProgressItem::ItemType::Close: {
            if (carriesBoundaryStretch(area)) {
                QmSpace& end = area->inlineSpace(QmSide_end);
                if (isZeroPlainSpace(end)) {
                    // The boundary stretches as far as the space of the text that follows it.
                    InlineProgressItem ahead(item);
                    float stretch = 0.0f;
                    for (ahead.nextItem(); !ahead.isNone(); ahead.nextItem()) {
                        if (const auto* next = zu_cast<TextArea>(ahead.getArea())) {
                            const QmSpace space = next->getSpace(QmSide_start);
                            stretch = space.range.maximum - space.range.optimum;
                            break;
                        }
                    }
                    if (!std::isnan(float(end.range.maximum)))
                        end.range.maximum = end.range.maximum + stretch;
                    end.precedence = QmSpace::s_nearForcePrecedence;
                }
                carry = end.range.maximum - end.range.optimum;
            }
            if (auto* text = textBeforeText(area)) {
                addTextCloseItemBeforeItem(text);
                closedText = text;
            } else {
                addCloseItem(area);
            }
            break;
        }
        default:
            if (auto* container = zu_cast<RubyContainerArea>(area); container && rubyJustify) {
                stretchRubyContainer(container, info);
                break;
            }
            addContentItem(area);
            if (auto* text = zu_cast<TextArea>(area); text && GyrText::QmText::isKashidaPossible(text->getTextRef())) {
                info.kashidaCandidates.push_back(text);
                if (!std::isnan(float(info.kashidaWidth)))
                    info.kashidaWidth = info.kashidaWidth + text->getIPDimRange().value;
            }
            break;
        }
    }
}

// With ruby justification a container enters the line at its close edge and may stretch as far as its base line
// can; its ruby is justified again once the line is.
void LineArea::stretchRubyContainer(RubyContainerArea* container, JustifySpaceInfo& info)
{
    const RubyBaseArea* base = container->getFirstRubyBaseArea();
    const auto* baseLine = base ? zu_cast<LineArea>(base->getFirstChildArea()) : nullptr;
    if (!baseLine)
        return;
    const Area* first = baseLine->getFirstChildArea();
    QmLengthRange range = container->getIPDimRange();
    const ZuLength maximum = baseLine->getContentAmount().maximum;
    if (!(first && first->getAreaName() == name::Ruby) && maximum >= range.optimum) {
        range.maximum = maximum;
        container->setIPDimRange(range);
    }
    container->setFlag(AreaFlag::FixedIPDim, false);
    if (auto* ruby = zu_cast<RubyArea>(container->getParentArea())) {
        // The ruby's own width follows its containers now.
        ruby->setFlag(AreaFlag::FixedIPDim, false);
        if (std::find(info.rubyAreas.begin(), info.rubyAreas.end(), ruby) == info.rubyAreas.end())
            info.rubyAreas.push_back(ruby);
    }
}

// Leaders share the slack in proportion to their own ranges, never past their limits, and are rigid afterwards.
void LineArea::Justifier::expandLeaders()
{
    QmLengthRange& amount = m_line.m_contentAmount;
    QmLengthRange rest = amount;
    rest.minimum = rest.optimum;
    rest.maximum = rest.optimum;
    std::vector<InlineArea*> flexible;
    for (InlineArea* leader : m_leaders) {
        QmLengthRange range = leader->getIPDimRange();
        const Area* next = leader->getNextSiblingArea();
        if (next && next->isLeader()) {
            // A leader right before another stays at its minimum; the other takes the slack.
            range.optimum = range.minimum;
            range.value = range.minimum;
            range.maximum = std::max(float(range.minimum), range.maximum - next->getIPDimRange().maximum);
            leader->setIPDimRange(range);
            continue;
        }
        rest.minimum = rest.minimum + (range.minimum - range.optimum);
        rest.maximum = rest.maximum + (range.maximum - range.optimum);
        amount -= range;
        flexible.push_back(leader);
    }
    const float ratio = clampRatio(rest.getDeviation(m_width), -1.0f, 1.0f);
    for (InlineArea* leader : flexible) {
        QmLengthRange range = leader->getIPDimRange();
        range.value = range.getLengthByDeviation(ratio);
        range.optimum = range.value;
        leader->setIPDimRange(range);
        amount += range;
    }
    m_leadersExpanded = true;
}

// Arabic text fills a share of the slack with whole tatweels, each candidate in proportion to its width; what one
// cannot take passes on to those after it. A font without a tatweel takes none.
void LineArea::Justifier::insertKashida(JustifySpaceInfo& info)
{
    const QmSettings* settings = m_line.getSettings();
    float share = settings ? float(settings->getTextKashidaSpace()) : 1.0f;
    if (const FObject* fo = m_line.getFObject()) {
        const ZuValue property = fo->getComputedProperty(fp::text_kashida_space, &m_line);
        if (property.isNumber() || property.getUnit() == ZuUnitType::percent)
            share = float(property.getRealValue(ZuUnitType::none));
    }
    share = std::clamp(share, 0.0f, 1.0f);
    float slack = share * (m_width - m_line.m_contentAmount.value);
    if (!(slack > 0.0f))
        return;

    const QmLang lang = m_line.getScriptLang();
    for (TextArea* text : info.kashidaCandidates) {
        const float total = info.kashidaWidth;
        const float width = text->getIPDimRange().value;
        if (!std::isnan(float(info.kashidaWidth)))
            info.kashidaWidth = info.kashidaWidth - width;
        const int count = Kashida::tatweelCount(slack, width, total,
                                                Kashida::tatweelWidth(text->getFont(false), text->getFontSize()));
        if (count == 0)
            continue;
        if (!text->textFont().insertKashida(count, nullptr, lang))
            continue;
        text->setTextWidthRange(nullptr);
        if (!std::isnan(slack))
            slack -= text->getIPDimRange().value - width;
    }
}

// After leaders and kashida the amount is summed afresh; on the first line of an indent-here paragraph,
// everything up to the indent-here position keeps its natural length.
void LineArea::Justifier::rebuildAmount(bool freeze)
{
    LineArea& line = m_line;
    line.m_contentAmount = QmLengthRange();
    auto beforeIndent = [&line, freeze] { return freeze && line.m_indentHerePosition >= line.m_contentAmount.value; };
    for (InlineProgressItem item(&line, ProgressItem::ItemType::Open); !item.isNone(); item.nextItem()) {
        auto* area = zu_cast<InlineArea>(item.getEditableArea());
        if (!area)
            continue;
        bool rigid = false;
        switch (item.getType()) {
        case ProgressItem::ItemType::Open:
            if ((rigid = beforeIndent()))
                area->inlineSpace(QmSide_start) = rigidSpace(area->getSpace(QmSide_start));
            line.addOpenItem(area);
            break;
        case ProgressItem::ItemType::Close:
            line.addCloseItem(area);
            if (area->isSpecialNonReferenceNormalArea())
                area->refinish();
            if ((rigid = beforeIndent()))
                area->inlineSpace(QmSide_end) = rigidSpace(area->getSpace(QmSide_end));
            break;
        default:
            line.addContentItem(area);
            if ((rigid = beforeIndent())) {
                QmLengthRange range = area->getIPDimRange();
                pinToValue(range);
                area->setIPDimRange(range);
            }
            break;
        }
        if (rigid)
            pinToValue(line.m_contentAmount);
    }
}

bool LineArea::Justifier::chooseRatio(float& ratio) const
{
    LineArea& line = m_line;
    const QmLengthRange& amount = line.m_contentAmount;
    ZuLength target = m_width;
    bool mayStretch = m_align == name::justify;
    if (m_align != name::justify && line.m_extraWidth > 0.0f) {
        target = amount.optimum + line.m_extraWidth;
        if (target > m_width) {
            line.m_extraWidth = m_width - amount.optimum;
            target = m_width;
        }
        mayStretch = true;
    }
    ratio = amount.getDeviation(target);
    if (ratio > 0.0f && (!mayStretch || (m_align == name::justify && amount.optimum == amount.maximum)))
        ratio = 0.0f;
    if (ratio < 0.0f)
        ratio = line.getTrait(fp::wrap_option).getNameValue() == name::no_wrap ? 0.0f : std::max(ratio, -1.0f);
    return !(ratio == 0.0f && amount.optimum == amount.value);
}

// Every space and content item takes its length at the ratio. Capped word and letter spaces stop at their
// maximum; a second pass spreads what they left over the parts that can still stretch. Inside an area of fixed
// width (ruby) nothing moves. A pass reads only the ranges' bounds and what the pass itself wrote before, so a second
// pass at the very ratio of the first writes what the first wrote: it is left out, unless the first finished an area
// again.
void LineArea::Justifier::applyRatio(float ratio)
{
    LineArea& line = m_line;
    auto resolve = [&ratio](QmSpace& space) {
        if (isCappedSpace(space)) {
            space.range.value = space.range.getLengthByDeviation(std::min(ratio, 1.0f));
            return ratio > 1.0f;
        }
        space.range.value = space.range.getLengthByDeviation(ratio);
        return false;
    };

    for (int pass = 0; pass < 2; ++pass) {
        float pos = 0.0f;
        float fixedPart = 0.0f;
        float stretchLimit = 0.0f;
        int depth = 0;
        int edges = 0;
        bool refinished = false;
        auto count = [&](const QmLengthRange& dim, bool capped) {
            fixedPart += capped ? dim.value : dim.optimum;
            stretchLimit += capped ? dim.value : dim.maximum;
        };
        for (InlineProgressItem item(&line, ProgressItem::ItemType::Open); !item.isNone(); item.nextItem()) {
            auto* area = zu_cast<InlineArea>(item.getEditableArea());
            if (!area)
                continue;
            switch (item.getType()) {
            case ProgressItem::ItemType::Open: {
                const bool capped = depth == 0 && resolve(area->inlineSpace(QmSide_start));
                const QmLengthRange dim = item.getItemDim();
                pos += dim.value;
                area->setPositionRange(QmLengthRange::fixed(pos));
                count(dim, capped);
                ++edges;
                if (area->hasFlag(AreaFlag::FixedIPDim))
                    ++depth;
                break;
            }
            case ProgressItem::ItemType::Close: {
                bool capped = false;
                if (depth == 0) {
                    QmLengthRange range = area->getIPDimRange();
                    range.value = pos - area->getPositionRange().value;
                    area->setIPDimRange(range);
                    capped = resolve(area->inlineSpace(QmSide_end));
                } else {
                    pos = item.getItemPos().value;
                    if (area->hasFlag(AreaFlag::FixedIPDim) && --depth == 0)
                        capped = resolve(area->inlineSpace(QmSide_end));
                }
                const QmLengthRange dim = item.getItemDim();
                pos += dim.value;
                count(dim, capped);
                ++edges;
                if (area->isSpecialNonReferenceNormalArea()) {
                    area->refinish();
                    refinished = true;
                }
                break;
            }
            default: {
                QmLengthRange range = area->getIPDimRange();
                if (depth == 0) {
                    range.value = range.getLengthByDeviation(ratio);
                    area->setIPDimRange(range);
                }
                pos += range.value;
                fixedPart += range.optimum;
                stretchLimit += range.maximum;
                break;
            }
            }
        }
        line.m_contentAmount.value = pos;
        if (pass > 0 || edges == 0 || !(ratio > 0.0f) || !(stretchLimit > fixedPart))
            break;
        const float spread = (m_width - fixedPart) / (stretchLimit - fixedPart);
        if (spread == ratio && !refinished)
            break;
        ratio = spread;
    }
}

// The content-align offset of start, centre and end alignment; a line wider than its width overflows at its start
// unless the line-overflow alignment says otherwise. Answers false when the indent-here hand-over is to be skipped.
bool LineArea::Justifier::alignContent(ZuLength contentWidth)
{
    LineArea& line = m_line;
    const FObject* fo = line.getFObject();
    if (contentWidth > m_width && fo) {
        const ZuName overflowAlign = fo->getComputedProperty(fp::line_overflow_align, &line).getNameValue();
        if (overflowAlign == name::normal) {
            if (line.isCSS())
                m_align = name::start;
        } else if (isOneOf(overflowAlign, {name::start, name::end, name::center})) {
            m_align = overflowAlign;
            if (Area* parent = line.getParentArea())
                parent->setTrait(fp::line_overflow_align, ZuValue(overflowAlign));
        }
    }

    // A line in an inline container does not pass the enclosing line's edge that the container names.
    const Area* reference = line.getContainingReferenceArea();
    const Area* container = reference ? reference->getParentArea() : nullptr;
    const ZuName overflowEdge = container && container->getAreaName() == name::InlineViewport
                                    ? container->getTrait(fp::container_overflow_edge).getNameValue()
                                    : ZuName();

    if (m_align == name::end) {
        line.m_contentAlignOffset = m_width - contentWidth;
        if (line.m_contentAlignOffset < 0.0f && container && overflowEdge == name::start) {
            const float limit = container->getPosition(QmSide_start);
            if (std::fabs(float(line.m_contentAlignOffset)) > limit)
                line.m_contentAlignOffset = -limit;
        }
    } else if (m_align == name::start) {
        if (contentWidth > m_width && container && overflowEdge == name::end) {
            const Area* outer = container->getContainingLineArea();
            const float room = outer ? float(outer->getIPDimRange().value) : 0.0f;
            const float offset = room - (container->getPosition(QmSide_start) + contentWidth);
            if (offset > 0.0f) {
                line.m_contentAlignOffset = 0.0f;
                return false;
            }
            line.m_contentAlignOffset = offset;
        }
    } else if (m_align == name::center) {
        line.m_contentAlignOffset = (m_width - contentWidth) * 0.5f;
    }
    return true;
}

// After a centred first line, the indent-here position of the next line moves with the first line's content.
void LineArea::Justifier::handOverIndentHere()
{
    LineArea& line = m_line;
    if (line.m_contentAlignOffset == 0.0f || !line.hasFlag2(AreaFlag2::LineIndentHere) || !line.isFirstLine())
        return;
    if (auto* next = zu_cast<LineArea>(line.getNextContinued()))
        next->m_indentHerePosition = line.m_contentAlignOffset + line.m_indentHerePosition;
}

// Emphasis marks follow the text areas that justification moved.
void LineArea::Justifier::placeEmphasisMarks()
{
    if (!m_line.hasFlag2(AreaFlag2::Emphasis))
        return;
    for (InlineProgressItem item(&m_line, ProgressItem::ItemType::Open); !item.isNone(); item.nextItem()) {
        if (item.getType() != ProgressItem::ItemType::Text || !item.getArea()->hasFlag2(AreaFlag2::Emphasis))
            continue;
        const Area* text = item.getArea();
        for (Area* child = text->getFirstChildArea(); child; child = child->getNextSiblingArea())
            if (auto* marks = zu_cast<EmphasisArea>(child))
                marks->setStartPosition(text);
    }
}

} // namespace GyrEngine
