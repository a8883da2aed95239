// Provisional: the area node, until the area core and geometry are written. Areas have no traits, no ids, no
// pieces, no borders and no size beyond their stored ranges; lookups find nothing.
#include "areas/Area.h"
#include "areas/AreaRoot.h"
#include "areas/LineArea.h"
#include "areas/RegionViewportArea.h"
#include "common/ZuColor.h"
#include "common/ZuLang.h"
#include "common/ZuScript.h"
#include "common/ZuTokenizer.h"
#include "common/ZuTransMatrix.h"
#include "fotree/FObject.h"
#include "traits/QmCompoundRect.h"

namespace GyrEngine {

Area::Area(ZuCommonNS::ZuDocument* document, FObject* generatedBy)
    : ZuCommonNS::ZuElement(document), m_generatedBy(generatedBy)
{
    setAreaId();
}

Area::~Area() = default;

NormalArea::NormalArea(ZuCommonNS::ZuDocument* document, FObject* generatedBy) : Area(document, generatedBy) {}

void Area::setAreaId() {}

ZuName Area::getNamespaceUri() const
{
    return {};
}

ZuName Area::getFOName() const
{
    return {};
}

ZuName Area::getFOLocalName() const
{
    return {};
}

ZuPtr<ZuCommonNS::ZuNode> Area::cloneNode(bool) const
{
    return {};
}

void Area::finishAttributes() {}

bool Area::appendChildEx(ZuCommonNS::ZuNode*)
{
    return {};
}

bool Area::appendChildText(const UnicodeString&)
{
    return {};
}

UnicodeString Area::getBaseUri() const
{
    return {};
}

void Area::setAttributeEx(ZuName, ZuName, ZuName, const UnicodeString&) {}

ZuName Area::getAreaClass() const
{
    return {};
}

bool Area::isCSS() const
{
    return {};
}

bool Area::isSpecialNormalArea() const
{
    return {};
}

FObject* Area::getSetupBy() const
{
    return {};
}

ZuName Area::getSetupByName() const
{
    return {};
}

FObject* Area::getBackgroundSetupBy() const
{
    return {};
}

ZuName Area::getBackgroundSetupName() const
{
    return {};
}

void Area::setPageNumberCheck(FObject*) {}

FObject* Area::getFOPageMaster() const
{
    return {};
}

FObject* Area::getFORegion() const
{
    return {};
}

FObject* Area::getFOFlow() const
{
    return {};
}

FObject* Area::getReturnedBy() const
{
    return {};
}

AreaTree* Area::getAreaTree() const
{
    return {};
}

Formatter* Area::getFormatter() const
{
    return {};
}

FOTree* Area::getFOTree() const
{
    return {};
}

AreaRoot* Area::getAreaRoot() const
{
    return {};
}

FContext* Area::getFContext() const
{
    return {};
}

QmSettings* Area::getSettings() const
{
    return {};
}

Area* Area::getPreviousContinued() const
{
    return {};
}

Area* Area::getNextContinued() const
{
    return {};
}

void Area::setPreviousContinued(Area*) {}

void Area::setNextContinued(Area*) {}

Area* Area::getFirstContinued() const
{
    return {};
}

Area* Area::getLastContinued() const
{
    return {};
}

ZuPtr<Area> Area::splitArea(Area*)
{
    return {};
}

void Area::unsplitArea() {}

ZuPtr<Area> Area::clone(bool) const
{
    return {};
}

void Area::linkClonedContinued() const {}

void Area::noteFreed(const ZuCommonNS::ZuNode*) {}

void Area::begin() {}

void Area::finish() {}

void Area::refinish() {}

void Area::refinish2() {}

bool Area::hasPendingContent() const
{
    return {};
}

bool Area::hasUnfinishedAreas() const
{
    return {};
}

void Area::notifyChangePlacement(bool) {}

bool Area::notifyAddFloatReferenceArea(const Area*)
{
    return {};
}

Area* Area::getLastUnfinishedNormalArea() const
{
    return {};
}

ZuCommonNS::ZuMutex* Area::getPagePendingAreaLock() const
{
    return {};
}

ZuCommonNS::ZuMutex* Area::getRenderingPageLock() const
{
    return {};
}

Area* Area::getFirstChildArea() const
{
    return {};
}

Area* Area::getLastChildArea() const
{
    return {};
}

Area* Area::getNextSiblingArea() const
{
    return {};
}

Area* Area::getPreviousSiblingArea() const
{
    return {};
}

Area* Area::getFirstChildNormalArea() const
{
    return {};
}

Area* Area::getLastChildNormalArea() const
{
    return {};
}

Area* Area::getPreviousSiblingNormalArea() const
{
    return {};
}

Area* Area::getParentArea() const
{
    return {};
}

Area* Area::getContainingPage() const
{
    return {};
}

RegionViewportArea* Area::getContainingRegion() const
{
    return {};
}

Area* Area::getContainingReferenceArea() const
{
    return {};
}

Area* Area::getContainingBlockArea() const
{
    return {};
}

LineArea* Area::getContainingLineArea() const
{
    return {};
}

ZuWritingMode Area::getReferenceWritingMode() const
{
    return {};
}

bool Area::isChildOfViewportArea() const
{
    return {};
}

bool Area::isBpIpSwapped() const
{
    return {};
}

bool Area::hasFixedAbsoluteFloatArea() const
{
    return {};
}

int Area::getColumnNumber() const
{
    return {};
}

int Area::getColumnCount() const
{
    return {};
}

int Area::getColumnSpan() const
{
    return {};
}

ZuLength Area::getColumnGap() const
{
    return {};
}

bool Area::isFirstColumn() const
{
    return {};
}

bool Area::isLastColumn() const
{
    return {};
}

bool Area::isLastPageColumn() const
{
    return {};
}

int Area::getPageNumber() const
{
    return {};
}

int Area::getAbsPageNumber() const
{
    return {};
}

int Area::getAbsVolumeNumber() const
{
    return {};
}

int Area::getUnformattedPageNumber(PageNumberType) const
{
    return {};
}

UnicodeString Area::getFormattedPageNumber(UnicodeString*, UnicodeString*, int*, PageNumberType, int, int) const
{
    return {};
}

int Area::getFootnoteNumber() const
{
    return {};
}

UnicodeString Area::getFormat() const
{
    return {};
}

bool Area::getOutputVolumeBreak() const
{
    return {};
}

UnicodeString Area::getOutputVolumeFilename() const
{
    return {};
}

bool Area::setID(ZuName)
{
    return {};
}

void Area::clearIDs() {}

std::set<ZuName> Area::getIDs() const
{
    return {};
}

int Area::getIDCount() const
{
    return {};
}

ZuName Area::getID(int) const
{
    return {};
}

ZuValue Area::getTrait(FPName) const
{
    return {};
}

void Area::setTrait(FPName, const ZuValue&) {}

ZuValue Area::getFOTrait(FPName) const
{
    return {};
}

void Area::setColorTrait(const ZuColor&) {}

ZuName Area::getVisibility() const
{
    return {};
}

void Area::setGeneratedByTrait(Area*, FObject*, ZuName) {}

void Area::setFlagsAttribute() {}

ZuValue Area::parseColor(ZuCommonNS::ZuTokenizer&, QmSettings*, bool)
{
    return {};
}

ZuValue Area::parseColor(const UnicodeString&, QmSettings*, bool)
{
    return {};
}

ZuValue Area::parseColor(const UnicodeString&) const
{
    return {};
}

ZuColor Area::getColor() const
{
    return {};
}

void Area::setColorAttribute() {}

float Area::getTextStroke(ZuColor&) const
{
    return {};
}

bool Area::hasTextStroke() const
{
    return {};
}

ZuValue Area::getColorProfile(ZuName) const
{
    return {};
}

int Area::getColorProfileNames(ZuName*) const
{
    return {};
}

const QmBorder* Area::getBorder() const
{
    return {};
}

QmBackground* Area::getBackground() const
{
    return {};
}

ZuColor Area::getBackgroundColor() const
{
    return {};
}

ZuColor Area::getResultantBackgroundColor() const
{
    return {};
}

bool Area::isLinkDestination() const
{
    return {};
}

QmOutlineItem* Area::getOutlineItem() const
{
    return {};
}

QmAnnotation* Area::getAnnotation() const
{
    return {};
}

void Area::setBPDim(ZuLength) {}

void Area::setIPDim(ZuLength) {}

QmSpace Area::getSpace(QmSide) const
{
    return {};
}

float Area::getIntrusionAdjustment() const
{
    return {};
}

void Area::setIntrusionAdjustment(bool) {}

ZuLength Area::getFontSize() const
{
    return {};
}

UnicodeString Area::getFontFamily() const
{
    return {};
}

GyrFont::QmFont* Area::getFont(bool) const
{
    return {};
}

ZuScript Area::getScript() const
{
    return {};
}

ZuLang Area::getLang() const
{
    return {};
}

ZuLang Area::getExplicitLang() const
{
    return {};
}

ZuLang Area::getScriptLang() const
{
    return {};
}

ZuName Area::getUnicodeBidi() const
{
    return {};
}

int Area::getBidiLevel() const
{
    return {};
}

ZuName NormalArea::getAreaClass() const
{
    return {};
}

ZuPtr<Area> NormalArea::clone(bool) const
{
    return {};
}

float Area::getWidth() const
{
    return ZuLength::autoLength();
}

float Area::getHeight() const
{
    return ZuLength::autoLength();
}

void Area::setWidth(ZuLength width) {}

void Area::setHeight(ZuLength height) {}

UnicodeString Area::getPageNumberPrefix() const
{
    return {};
}

UnicodeString Area::getPageNumberSuffix() const
{
    return {};
}

void Area::makeEllipsingTextArea(Area* flow) {}

} // namespace GyrEngine
