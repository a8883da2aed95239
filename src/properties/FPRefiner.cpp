// Refinement of one formatting object: writing modes, default page margins, the evaluation and check of every
// specified property, the relative twins of absolute margins, borders and paddings, and the presence marks.
#include "properties/FPRefiner.h"

#include "common/ZuAttr.h"
#include "common/ZuMutex.h"
#include "common/ZuNamedNodeMap.h"
#include "common/ZuNamedValueMap.h"
#include "common/ZuNames.h"
#include "common/ZuScopedValue.h"
#include "engine/FContext.h"
#include "engine/Formatter.h"
#include "fotree/FOTree.h"
#include "fotree/FObject.h"
#include "fotree/TextFO.h"
#include "properties/FPEvaluator.h"
#include "properties/FPNames.h"
#include "properties/FPRefinerPass.h"
#include "properties/FPRefinerShorthands.h"
#include "settings/FormatterSettings.h"
#include "settings/QmSettings.h"
#include "tables/TableBorderInputs.h"
#include "tables/TableCellImpl.h"
#include "traits/QmSide.h"

#include <utility>

namespace GyrEngine {

namespace name = ZuCommonNS::name;
using ZuCommonNS::ZuAttr;
using ZuCommonNS::ZuNamedNodeMap;
using ZuCommonNS::ZuNamedValueMap;
using ZuCommonNS::ZuScopedLock;
using ZuCommonNS::ZuScopedValue;

namespace {

// The formatting object as shorthand expansion asks it.
class ObjectShorthandHost final : public ShorthandHost
{
public:
    explicit ObjectShorthandHost(FObject& fo) : m_fo(fo)
    {
        if (const ZuNamedNodeMap* attributes = fo.getAttributes())
            for (int i = 0; i < attributes->getLength(); ++i)
                m_attributes.push_back(attributes->item(i));
    }

    bool isCSS() const override { return m_fo.isCSS(); }
    int getAttributeCount() const override { return static_cast<int>(m_attributes.size()); }
    Attribute getAttribute(int index) const override
    {
        const ZuAttr* attribute = m_attributes[index].get();
        return {attribute->getNamespaceUri(), attribute->getLocalName(), attribute->getNodeValue()};
    }
    void setAttributeValue(int index, const ZuValue& value) override { m_attributes[index]->setNodeValue(value); }
    bool hasExplicitProperty(FPName property) const override { return m_fo.hasExplicitProperty(property); }
    ZuValue getExplicitProperty(FPName property) const override { return m_fo.getExplicitProperty(property); }
    void setExplicitProperty(FPName property, const ZuValue& value) override
    {
        m_fo.setExplicitProperty(property, value);
    }
    ZuValue getInheritedWritingMode() const override
    {
        return m_fo.inheritedPropertyValue(FPName(name::writing_mode, m_fo.isCSS()));
    }
    std::optional<ZuWritingMode> getParentWritingMode() const override
    {
        const FObject* parent = m_fo.getParentFO();
        return parent ? std::optional(parent->getWritingMode()) : std::nullopt;
    }
    std::optional<ZuWritingMode> getPageMakerWritingMode() const override { return pageMakerWritingMode(m_fo); }
    ZuLength getDefaultPageWidth() const override { return m_fo.defaultPageWidth(); }
    ZuLength getDefaultPageHeight() const override { return m_fo.defaultPageHeight(); }
    const FPEvaluatorContext* getEvaluationContext() const override { return &m_fo; }
    void issueError(QmEngineErrorCode code, const UnicodeString& arg0, const UnicodeString& arg1,
                    const UnicodeString& arg2) const override
    {
        m_fo.issueError(code, arg0, arg1, arg2, nullptr);
    }

private:
    FObject& m_fo;
    // The attribute nodes, kept alive while their values change.
    std::vector<ZuPtr<ZuAttr>> m_attributes;
};

} // namespace

void FPRefiner::expandShorthandProperties()
{
    if (m_fo->hasFlag(FOFlag::ShorthandsExpanded))
        return;
    ObjectShorthandHost host(*m_fo);
    expandShorthandAttributes(host);
    m_fo->setFlag(FOFlag::ShorthandsExpanded);
}

bool hasCorresponding(const FObject* fo, ZuWritingMode mode, FPName name)
{
    const FPName relative = correspondingProperty(name, mode, fo->isCSS());
    return relative.isResolved() && countsAsSpecified(fo->getExplicitProperty(relative));
}

void FPRefiner::refineProperties()
{
    m_fo->refineSharing(*this, [](FPRefiner& refiner, FObject& fo) {
        RefinementPass(refiner, fo).run();
        // Read as part of the pass, so that a cell given this refinement is given the record too.
        if (TableCellImpl* cell = fo.getTableCellImpl())
            cell->readBorderPadding(&fo);
    });
    // Refinement also sets the marks that resolution reads (border, padding and font size specified).
    m_fo->propertiesChanged();
    borderinputs::objectChanged(m_fo);
}

namespace {

// The mark of the object's context that it refines (see FContext::m_refining); null without a context.
bool* refiningMark(const FObject& fo)
{
    FContext* context = fo.getFContext();
    return context ? &context->m_refining : nullptr;
}

} // namespace

void FObject::refine()
{
    const ZuScopedValue refining(refiningMark(*this), true);
    FPRefiner(this).refineProperties();
}

void FObject::expandShorthandProperties()
{
    if (hasFlag(FOFlag::ShorthandsExpanded))
        return;
    const ZuScopedValue refining(refiningMark(*this), true);
    FPRefiner(this).expandShorthandProperties();
}

ZuPtr<ZuNamedValueMap> FObject::takeComputedValues()
{
    ZuPtr<ZuNamedValueMap> previous;
    {
        ZuScopedLock lock(&locks().computed);
        previous = std::move(m_computed);
        m_computed = ZuCommonNS::makeZu<ZuNamedValueMap>();
        m_computedKeyed = 0;
    }
    propertiesChanged();
    return previous;
}

} // namespace GyrEngine
