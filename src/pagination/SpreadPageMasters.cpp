// Spread page masters: deriving the left and right masters, copying the spread regions onto them, carrying the
// background over, and choosing the derived master of a page.
#include "common/ZuNames.h"
#include "engine/Errors.h"
#include "engine/FContext.h"
#include "fotree/elements/AllFOs.h"
#include "pagination/PaginationValues.h"
#include "pagination/SpreadPageMasterImpl.h"
#include "properties/FPNames.h"

namespace GyrEngine {

namespace name = ZuCommonNS::name;

namespace {

const UnicodeString s_derivedPrefix = u"__kzn_";
const UnicodeString s_left = u"left";
const UnicodeString s_right = u"right";
const UnicodeString s_derivedSeparator = u"__";
const UnicodeString s_secondPagePrefix = u"__kzn_second__";

UnicodeString derivedMasterName(bool right, const UnicodeString& masterName)
{
    return s_derivedPrefix + (right ? s_right : s_left) + s_derivedSeparator + masterName;
}

// The simple page master a master reference of the spread names; reported and null when there is none.
FObject* referencedMaster(FObject* spread, FOLayoutMasterSet* masters, FPName reference)
{
    const ZuValue value = spread->getRequiredProperty(reference);
    if (value.isNull())
        return nullptr;
    FObject* master = masters ? masters->getMaster(nameOf(value)) : nullptr;
    if (!zu_cast<FOSimplePageMaster>(master)) {
        spread->issueError(QmEngineErrorCode::PageMasterNotFound, value.toString());
        return nullptr;
    }
    return master;
}

// A deep copy of `master` named `derivedName`, registered in the layout master set.
FObject* deriveMaster(FObject* master, FOLayoutMasterSet* masters, const UnicodeString& derivedName)
{
    ZuPtr<FObject> copy(zu_cast<FObject>(master->cloneNode(true).get()));
    if (!copy)
        return nullptr;
    copy->setExplicitProperty(fp::master_name, ZuValue(ZuName(derivedName)));
    masters->addMaster(copy.get());
    return copy.get();
}

} // namespace

bool isSpreadRegion(const FObject* fo)
{
    return fo && fo->getFOName() == name::spread_region;
}

bool isRightToLeftSpread(const FObject* spreadMaster)
{
    return ZuCommonNS::pagesProgressRightToLeft(spreadMaster->getWritingMode());
}

bool isEven(int number)
{
    return (number & 1) == 0;
}

void SpreadPageMasterImpl::endFormatting(FObject* spread)
{
    const ZuValue masterName = spread->getRequiredProperty(fp::master_name);
    auto* masters = zu_cast<FOLayoutMasterSet>(spread->getFOLayoutMasterSet());
    // Both references are looked up, and reported, before anything is derived; without both masters no spread can
    // be made, and page-master selection then reports the derived name it does not find.
    FObject* leftMaster = referencedMaster(spread, masters, fp::left_page_master_reference);
    FObject* rightMaster = referencedMaster(spread, masters, fp::right_page_master_reference);
    if (masterName.isNull() || !masters || !leftMaster || !rightMaster)
        return;
    const UnicodeString name = masterName.toString();

    adjustSpreadRegions(spread, leftMaster, rightMaster);
    const bool rightToLeft = isRightToLeftSpread(spread);
    FObject* left = deriveMaster(leftMaster, masters, derivedMasterName(false, name));
    if (left)
        addSpreadRegions(spread, left, leftMaster, rightMaster, false, rightToLeft);
    FObject* right = deriveMaster(rightMaster, masters, derivedMasterName(true, name));
    if (right)
        addSpreadRegions(spread, right, leftMaster, rightMaster, true, !rightToLeft);
    if (left && right)
        adjustBackground(spread, left, right);
}

FObject* SpreadPageMasterImpl::getPageMaster(FObject* spread, const FContext* context)
{
    const bool even = isEven(context ? context->m_pageNumber : 0);
    // Left to right, odd pages are right pages; right to left, even pages are.
    const bool right = isRightToLeftSpread(spread) ? even : !even;
    const UnicodeString derivedName = derivedMasterName(right, spread->getRequiredProperty(fp::master_name).toString());
    auto* masters = zu_cast<FOLayoutMasterSet>(spread->getFOLayoutMasterSet());
    FObject* master = masters ? masters->getMaster(ZuName(derivedName)) : nullptr;
    if (!master)
        spread->issueError(QmEngineErrorCode::PageMasterNotFound, derivedName);
    return master;
}

bool SpreadPageMasterImpl::isOnSecondPage(const FObject* spreadRegion)
{
    const auto* region = zu_cast<KZNOSpreadRegion>(const_cast<FObject*>(spreadRegion));
    return region && region->m_onSecondPage;
}

UnicodeString SpreadPageMasterImpl::getSourceRegionName(const FObject* spreadRegion)
{
    const auto* region = zu_cast<KZNOSpreadRegion>(const_cast<FObject*>(spreadRegion));
    return region ? region->m_sourceRegionName : UnicodeString();
}

void KZNOSpreadPageMaster::endFormatting()
{
    PageMasterFO::endFormatting();
    SpreadPageMasterImpl::endFormatting(this);
}

void addSpreadRegions(FObject* spread, FObject* derived, FObject* leftMaster, FObject* rightMaster, bool isRight,
                      bool isSecond)
{
    const ZuLength leftWidth = leftMaster->getPageWidth();
    const ZuLength rightWidth = rightMaster->getPageWidth();
    const ZuLength height = derived->getPageHeight();
    for (FObject* fo = spread->getFirstChildFO(); isSpreadRegion(fo); fo = fo->getNextSiblingFO()) {
        ZuPtr<KZNOSpreadRegion> copy(zu_cast<KZNOSpreadRegion>(fo->cloneNode(true).get()));
        if (!copy)
            continue;
        const UnicodeString regionName = fo->getComputedProperty(fp::region_name).toString();
        copy->m_regionNameChecked = true;
        copy->m_sourceRegionName = regionName;
        derived->appendChild(copy.get());
        if (isSecond) {
            copy->m_onSecondPage = true;
            copy->setExplicitProperty(fp::region_name, ZuValue(ZuName(s_secondPagePrefix + regionName)));
            copy->setExplicitProperty(fp::pdf_tag, ZuValue(UnicodeString(u"Artifact")));
        }
        // The copy reaches past this page's edge at the fold by the part of the region on the other page.
        const FPName foldMargin = isRight ? fp::margin_left : fp::margin_right;
        const float otherPageWidth = isRight ? leftWidth : rightWidth;
        const float atFold = copy->getComputedProperty(foldMargin).getLengthValue();
        copy->setExplicitProperty(foldMargin, ZuValue(ZuLength(atFold - otherPageWidth)));

        for (auto* region = zu_cast<RegionFO>(derived->getFirstChildFO()); region;) {
            // Narrowing may take the body out of the master.
            auto* next = zu_cast<RegionFO>(region->getNextSiblingFO());
            if (region->getFOName() == name::region_body)
                adjustRegionBody(region, fo, leftWidth, rightWidth, height, isRight);
            region = next;
        }
    }
}

void adjustBackground(FObject* spread, FObject* leftDerived, FObject* rightDerived)
{
    auto both = [&](FPName property, const ZuValue& value) {
        leftDerived->setExplicitProperty(property, value);
        rightDerived->setExplicitProperty(property, value);
    };
    const ZuColor color = spread->getComputedProperty(fp::background_color).getColorValue();
    if (!color.isInvalid() && !color.isNone())
        both(fp::background_color, ZuValue(color));

    const UnicodeString image = spread->getComputedProperty(fp::background_image).toString();
    if (image.isEmpty() || image == u"none")
        return;
    both(fp::background_image, ZuValue(image, ZuCommonNS::ZuUnitType::uri));
    both(fp::background_repeat, spread->getComputedProperty(fp::background_repeat));

    // The right page's image continues the left page's: an absolute position moves on by the left page's width.
    const ZuValue horizontal = spread->getComputedProperty(fp::background_position_horizontal);
    leftDerived->setExplicitProperty(fp::background_position_horizontal, horizontal);
    const bool keeps =
        (horizontal.isPercent() && horizontal.getRealValue() != 0.0) || (horizontal.isList() && !horizontal.isEmpty());
    if (keeps) {
        rightDerived->setExplicitProperty(fp::background_position_horizontal, horizontal);
    } else {
        const float given = horizontal.isAbsoluteLength() ? float(horizontal.getLengthValue()) : 0.0f;
        const float shifted = float(leftDerived->getComputedProperty(fp::margin_left).getLengthValue()) + given -
                              leftDerived->getPageWidth();
        rightDerived->setExplicitProperty(fp::background_position_horizontal, ZuValue(ZuLength(shifted)));
    }
    both(fp::background_position_vertical, spread->getComputedProperty(fp::background_position_vertical));
    both(fp::background_attachment, spread->getComputedProperty(fp::background_attachment));
}

} // namespace GyrEngine
