// display: list-item (a block container that first makes its marker pseudo-element with the marker text of its
// list-style-type) and display: run-in (a box that runs into the following block, or becomes a block itself).
#include "areas/LineArea.h"
#include "areas/text/Bidi.h"
#include "common/ZuCounterStyle.h"
#include "common/ZuNames.h"
#include "common/ZuNumberFormat.h"
#include "css/DisplayModels.h"
#include "css/XcssDocument.h"
#include "css/XcssElement.h"
#include "engine/FContext.h"
#include "engine/Formatter.h"
#include "fotree/TextFO.h"
#include "properties/FPNames.h"
#include "traits/QmCounter.h"

#include <vector>

namespace GyrEngine {

namespace name = ZuCommonNS::name;
using ZuCommonNS::ZuName;
using ZuCommonNS::ZuValue;
namespace ZuUtil = ZuCommonNS::ZuUtil;

namespace {

// The bullet and disclosure symbols, which take no marker suffix.
constexpr ZuName s_symbolStyles[] = {name::disc,  name::circle,  name::square, name::box,
                                     name::check, name::diamond, name::hyphen};

bool isSymbolStyle(ZuName style)
{
    for (ZuName symbol : s_symbolStyles)
        if (symbol == style)
            return true;
    return false;
}

} // namespace

// --- display: list-item.

UnicodeString ListItemModel::makeMarkerText() const
{
    XcssElement& element = *getElement();
    const ZuValue type = element.getComputedProperty(fp::list_style_type, nullptr);
    if (!type.isName())
        return {};
    const ZuName style = type.getNameValue();
    if (style == name::none)
        return {};
    auto* document = zu_cast<XcssDocument>(element.getOwnerDocument());
    const ZuUtil::CounterStyle* ruleStyle = document ? document->applyCssCounterStyleRule(style) : nullptr;
    const ZuValue listItem{ZuName(name::list_item)};

    UnicodeString text;
    if (style == name::kansuji && !ruleStyle) {
        const UnicodeString letters = element.getComputedProperty(fp::kansuji_letters, nullptr).toString();
        text = ZuUtil::convertKansuji(element.getCounterValue(listItem, nullptr),
                                      element.getComputedProperty(fp::kansuji_style, nullptr).getNameValue(),
                                      ZuName(letters),
                                      element.getComputedProperty(fp::kansuji_grouping_letters, nullptr).toString(),
                                      element.getComputedProperty(fp::kansuji_extra, nullptr).toString());
    } else {
        const ZuUtil::CounterStyle* base =
            ruleStyle ? ruleStyle : ZuUtil::getPredefinedCounterStyle(ZuName(name::decimal));
        QmCounter::TempCounterStyle temporary;
        if (const ZuUtil::CounterStyle* counterStyle = temporary.setupTempCounterStyle(style, base, &element))
            text = counterStyle->formatNumber(element.getCounterValue(listItem, nullptr),
                                              &Formatter::fallbackStyleGetter, element.getFormatter(), false);
    }
    if (!text.isEmpty())
        return text;
    if (isSymbolStyle(style))
        return QmCounter::formatCounter(element.getCounterValue(listItem, nullptr), style, &element, false);
    return element.counter(listItem, style) + QmCounter::getListMarkerSuffix(style);
}

void ListItemModel::makeMarker()
{
    XcssElement& element = *getElement();
    const UnicodeString text = makeMarkerText();
    const ZuValue type = element.getComputedProperty(fp::list_style_type, nullptr);
    const ZuValue image = element.getComputedProperty(fp::list_style_image, nullptr);
    const auto isNone = [](const ZuValue& value) { return value.isName() && value.getNameValue() == name::none; };
    if (isNone(type) && isNone(image))
        return;
    auto* document = zu_cast<XcssDocument>(element.getOwnerDocument());
    XcssElement* marker = document ? document->makeMarkerPseudoElement(name::marker, &element, text) : nullptr;
    if (marker && marker->getParentNode() != &element) {
        element.markerOutsideItem = true;
        marker->markerOutsideItem = true;
    }
}

void ListItemModel::startFormatting()
{
    XcssElement& element = *getElement();
    element.startAbsolutePositionBox(true);
    Bidi::pushResetEmbedLevel(&element);
    makeMarker();
    BlockInsideModel::startFormatting();
}

void ListItemModel::endFormatting()
{
    XcssElement& element = *getElement();
    BlockInsideModel::endFormatting();
    Bidi::popResetEmbedLevel(&element);
    element.endAbsolutePositionBox();
}

// --- display: run-in.

// What the run-in's trial finds, inside a saved context that undoes everything it laid out.
class RunInModel::Trial
{
public:
    explicit Trial(XcssElement& runIn) : m_runIn(runIn), m_context(*runIn.getFContext()), m_save(&m_context, true)
    {
        // Trying the hooks treats the run-in's texts as the end of a block would be treated; they are put back,
        // so that the run-in's real formatting treats them where it ends up.
        for (ZuCommonNS::ZuNode* node = runIn.getFirstChild(); node; node = nextWithin(node, &runIn))
            if (auto* text = zu_cast<TextFO>(node))
                m_texts.emplace_back(ZuPtr<TextFO>(text), text->getText());
    }
    ~Trial()
    {
        for (auto& [text, original] : m_texts)
            text->setText(original);
    }
    Trial(const Trial&) = delete;
    Trial& operator=(const Trial&) = delete;

    // The block to run into; null when the run-in is to become a block.
    FObject* findBlock()
    {
        FObject* next = runIn().getNextSiblingFO();
        if (!next)
            return nullptr;
        if (runIn().getFirstChildFO() && !ownContentIsInline())
            return nullptr;
        for (; next; next = next->getNextSiblingFO()) {
            if (auto* element = zu_cast<XcssElement>(next)) {
                // The cascade may put boxes around the sibling: the outermost stands in its place.
                next = element->applyCssRules(false, true);
                element = zu_cast<XcssElement>(next);
                const DisplayModel* model = element ? element->getDisplayModel() : nullptr;
                if (model && (model->getName() == name::table_caption || model->getName() == name::run_in))
                    return nullptr;
            }
            if (tryHooks(next) || m_restarted)
                return nullptr; // inline content follows, or no trial can tell
            if (next->isBlock() || next->isOutOfLine())
                return acceptsRunIn(next) ? next : nullptr;
        }
        return nullptr;
    }

private:
    XcssElement& runIn() const { return m_runIn; }

    static ZuCommonNS::ZuNode* nextWithin(ZuCommonNS::ZuNode* node, const ZuCommonNS::ZuNode* top)
    {
        if (ZuCommonNS::ZuNode* child = node->getFirstChild())
            return child;
        while (node && node != top && !node->getNextSibling())
            node = node->getParentNode();
        return node && node != top ? node->getNextSibling() : nullptr;
    }

    // Runs the before and after hooks of one object and takes away what they laid out; answers whether a line was
    // open after its before hook (it is inline content).
    bool tryHooks(FObject* fo)
    {
        Area* before = m_context.m_currentArea.get();
        ZuCommonNS::ZuNode* lastBefore = before ? before->getLastChild() : nullptr;
        m_context.setCurrentFO(fo, false);
        bool inlineContent = false;
        try {
            fo->beforeFormatting();
            inlineContent = m_context.m_currentLineArea != nullptr;
            fo->afterFormatting();
        } catch (FObject*) {
            // The hook would restart formatting elsewhere (boxes put around the object): too much to run into.
            m_restarted = true;
        }
        undoAreasBelow(before, lastBefore);
        return inlineContent;
    }

    // Closes what the trial left open down to `before`, and removes what it added to `before` after `lastBefore`.
    void undoAreasBelow(Area* before, ZuCommonNS::ZuNode* lastBefore)
    {
        for (int guard = 0; guard < 100000; ++guard) {
            Area* current = m_context.m_currentArea.get();
            if (!current || current == before)
                break;
            if (current->isLineArea())
                m_context.finishLineArea();
            else
                m_context.finishArea();
        }
        if (m_context.m_currentLineArea)
            m_context.finishLineArea();
        if (!before)
            return;
        std::vector<ZuPtr<Area>> added;
        for (ZuCommonNS::ZuNode* child = lastBefore ? lastBefore->getNextSibling() : before->getFirstChild(); child;
             child = child->getNextSibling())
            if (auto* area = zu_cast<Area>(child))
                added.emplace_back(area);
        for (ZuPtr<Area>& area : added)
            m_context.removeArea(area.get());
        m_context.m_currentArea = before;
    }

    // The run-in's own children: inline content only, and some of it.
    bool ownContentIsInline()
    {
        bool anyLine = false;
        for (FObject* child = runIn().getFirstChildFO(); child; child = child->getNextSiblingFO()) {
            anyLine = tryHooks(child) || anyLine;
            if (m_restarted || child->isBlock() || child->isOutOfLine() || child->isTableCaption())
                return false;
        }
        return anyLine;
    }

    // Only a block container in the flow takes a run-in: its first line is where the run-in goes. A box that
    // makes no lines of its own (a table) would lose the run-in's content, so before it the run-in is a block.
    static bool acceptsRunIn(FObject* block)
    {
        if (!block->isLineAreaGenerator())
            return false;
        auto* element = zu_cast<XcssElement>(block);
        return !element || (element->getFloatProperty() == name::none && !element->isAbsoluteOrFixedPositioned());
    }

    XcssElement& m_runIn;
    FContext& m_context;
    FContextSave m_save;
    bool m_restarted = false;
    std::vector<std::pair<ZuPtr<TextFO>, UnicodeString>> m_texts;
};

void RunInModel::beforeFormatting()
{
    XcssElement& element = *getElement();
    if (!element.getFContext())
        return;
    // Becoming a block replaces this model in its element: it must outlive the call.
    ZuPtr<DisplayModel> keepAlive(this);
    FObject* block = nullptr;
    {
        Trial trial(element);
        block = trial.findBlock();
    }
    if (block)
        mergeInto(block);
    else
        becomeBlock();
}

void RunInModel::becomeBlock()
{
    XcssElement& element = *getElement();
    element.setDisplayModel(name::block, true);
    element.refine_writingModeProperty();
    element.refine();
    if (DisplayModel* model = element.getDisplayModel())
        model->beforeFormatting();
}

void RunInModel::mergeInto(FObject* block)
{
    XcssElement& element = *getElement();
    FContext& context = *element.getFContext();
    m_mergedBlock = block;
    const ZuName ownClear = element.getComputedProperty(fp::clear, nullptr).getNameValue();
    if (block->getComputedProperty(fp::clear).getNameValue() == name::none && ownClear != name::none)
        block->setComputedProperty(fp::clear, ZuValue(ownClear));
    // The block opens first; the run-in begins its first line.
    context.setCurrentFO(block, false);
    block->beforeFormatting();
    block->startFormatting();
    context.setCurrentFO(&element, false);
    // The line is the block's: the run-in's end must leave it open for the block's own content.
    if (!context.m_currentLineArea)
        context.makeLineArea(block);
}

void RunInModel::startFormatting()
{
    InlineModel::startFormatting();
}

void RunInModel::endFormatting()
{
    InlineModel::endFormatting();
    if (m_mergedBlock)
        if (FContext* context = getElement()->getFContext())
            context->setCurrentFO(m_mergedBlock, false);
}

} // namespace GyrEngine
