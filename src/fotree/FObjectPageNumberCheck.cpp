// FObject: the page-number check of the extension vocabulary. An element may declare the page it expects to land
// on (a page number, or an offset from the page of another id); once its area's page is final the engine reports
// a mismatch, at the severity the settings choose.
#include "areas/Area.h"
#include "common/ZuNames.h"
#include "engine/Errors.h"
#include "engine/FContext.h"
#include "engine/QmIdAreaMap.h"
#include "fotree/FObject.h"
#include "properties/FPNames.h"
#include "properties/TrueKeyword.h"
#include "settings/QmSettings.h"

#include <string>

namespace GyrEngine {

namespace name = ZuCommonNS::name;

namespace {

// The three parts of a page-number-check value: the id it counts from (may be empty), the offset and the label.
struct PageNumberCheck
{
    ZuName refId;
    int offset = 0;
    UnicodeString label;
};

// The refined value is a compound of the three (the refiner reads "id offset 'label'").
PageNumberCheck readCheck(const ZuValue& value)
{
    PageNumberCheck check;
    if (!value.isCompound())
        return check;
    const ZuValue& id = value.getNamedItem(name::ref_id);
    check.refId = id.isName() ? id.getNameValue() : ZuName(id.toString());
    check.offset = value.getNamedItem(name::offset).getIntegerValue();
    check.label = value.getNamedItem(name::label).toString();
    return check;
}

bool inTrial(const FContext* context)
{
    return context && context->m_dummyMode;
}

QmEngineErrorCode mismatchCode(int level)
{
    switch (level) {
    case 1:
        return QmEngineErrorCode::InvalidPageNumberNotice;
    case 2:
        return QmEngineErrorCode::InvalidPageNumber;
    case 3:
        return QmEngineErrorCode::InvalidPageNumberWarning;
    default:
        return QmEngineErrorCode::InvalidPageNumberSetup;
    }
}

} // namespace

int FObject::getPageNumberCheckLevel() const
{
    if (!hasExplicitProperty(fp::page_number_check))
        return 0;
    const QmSettings* settings = getSettings();
    return settings ? settings->getPageNumberCheckLevel() : 2;
}

void FObject::pendingPageNumberCheck() const
{
    FContext* context = getFContext();
    if (!context || inTrial(context) || getPageNumberCheckLevel() < 1)
        return;
    Area* area = context->m_currentArea.get();
    if (!area || area->getPageNumberCheck())
        return;
    area->setPageNumberCheck(const_cast<FObject*>(this));
    context->addPendingArea(area);
}

void FObject::pageNumberCheck(const Area* area) const
{
    const int level = getPageNumberCheckLevel();
    if (level < 1 || !area)
        return;
    const int actual = area->getAbsPageNumber();
    const PageNumberCheck check = readCheck(getComputedProperty(fp::page_number_check));
    const UnicodeString property = fp::page_number_check.getQName().toString();
    int expected = check.offset;
    if (!check.refId.isEmpty()) {
        const FContext* context = getFContext();
        const Area* target = context && context->getIdAreaMap() ? context->getIdAreaMap()->find(check.refId) : nullptr;
        if (!target) {
            issueError(QmEngineErrorCode::UndefinedRefId, property, check.refId.toString());
            return;
        }
        const FObject* targetFO = target->getFObject();
        if (const ZuName inside = targetFO ? targetFO->checkAncestorPageNumberCheck() : ZuName(); !inside.isEmpty()) {
            issueError(QmEngineErrorCode::RefIdInside, property, check.refId.toString(), inside.toString());
            return;
        }
        const int targetPage = target->getAbsPageNumber();
        if (targetPage > actual) {
            issueError(QmEngineErrorCode::UndefinedRefId, property, check.refId.toString());
            return;
        }
        if (targetPage < 0)
            return;
        expected = targetPage + check.offset;
    }
    if (actual != expected)
        issueError(mismatchCode(level), UnicodeString(std::to_string(actual).c_str()),
                   UnicodeString(std::to_string(expected).c_str()), check.label);
}

ZuName FObject::checkAncestorPageNumberCheck() const
{
    if (inTrial(getFContext()))
        return {};
    if (isCSS()) {
        for (const FObject* o = this; o && o->isCSS(); o = o->getParentFO()) {
            const ZuName floating = o->getComputedProperty(fp::float_).getNameValue();
            if (!floating.isEmpty() && floating != name::none)
                return name::float_;
        }
    } else {
        const FObject* flow = getAncestorOrSelfByFOName2(name::flow, name::flow);
        if (!flow)
            return getFOName();
        if (const FObject* enclosing = getAncestorOrSelfByFOName2(name::marker, name::float_))
            return enclosing->getFOName();
    }
    // A repeated table header or footer shows its content on every page of the table.
    for (const FObject* o = getAncestorOrSelfByFOName2(name::table_header, name::table_footer); o;
         o = o->getAncestorByFOName2(name::table_header, name::table_footer)) {
        const FObject* table = o->getAncestorByFOName(name::table);
        const FPName omit =
            o->getFOName() == name::table_header ? fp::table_omit_header_at_break : fp::table_omit_footer_at_break;
        if (!table || !isTrueKeyword(table->getComputedProperty(omit).getNameValue()))
            return o->getFOName();
        o = table;
    }
    return {};
}

} // namespace GyrEngine
