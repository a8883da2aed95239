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

void Area::checkRequiredVersion() const {}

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

ZuLength Area::getBorderWidth(QmSide, bool) const
{
    return {};
}

ZuLength Area::getPadding(QmSide) const
{
    return {};
}

ZuLength Area::getBorderPlusPadding(QmSide) const
{
    return {};
}

bool Area::isBorderSuppressed(QmSide) const
{
    return {};
}

ZuName Area::getBorderConnectionForm() const
{
    return {};
}

QmLengthRange Area::getBPDimRange() const
{
    return m_bpDim;
}

QmLengthRange Area::getIPDimRange() const
{
    return m_ipDim;
}

void Area::setBPDim(ZuLength) {}

void Area::setIPDim(ZuLength) {}

ZuLength Area::getFixedPosition(QmSide) const
{
    return {};
}

Area* Area::getFixedReferenceArea() const
{
    return {};
}

ZuLength Area::getPagePosition(QmSide) const
{
    return {};
}

std::pair<ZuLength, ZuLength> Area::getPagePosition() const
{
    return {};
}

ZuAreaRect Area::getPageRect() const
{
    return {};
}

ZuLength Area::getRelativePosition(QmSide) const
{
    return {};
}

bool Area::hasPrecedingPendingFloat(const Area*, bool) const
{
    return {};
}

bool Area::isLeadingIn(const Area*) const
{
    return {};
}

bool Area::isLeadingInListItem(const Area*) const
{
    return {};
}

bool Area::isTrailingIn(const Area*) const
{
    return {};
}

ZuLength Area::getReferenceIPDim(bool, bool) const
{
    return ZuLength::autoLength();
}

ZuLength Area::getReferenceBPDim(bool, bool) const
{
    return ZuLength::autoLength();
}

ZuLength Area::getReferenceWidth(bool, bool) const
{
    return ZuLength::autoLength();
}

ZuLength Area::getReferenceHeight(bool, bool) const
{
    return ZuLength::autoLength();
}

bool Area::isPercentageHeight() const
{
    return {};
}

QmSpace Area::getSpace(QmSide) const
{
    return {};
}

float Area::getIntrusionAdjustment() const
{
    return {};
}

void Area::setIntrusionAdjustment(bool) {}

ZuAreaRect Area::getContentRect() const
{
    return {};
}

ZuAreaRect Area::getPaddingRect() const
{
    return {};
}

ZuAreaRect Area::getBorderRect() const
{
    return {};
}

ZuAreaRect Area::getAllocationRect() const
{
    return {};
}

ZuAreaRect Area::getOutlineRect() const
{
    return {};
}

ZuAreaRect Area::getFlowRect() const
{
    return {};
}

ZuAreaRect Area::getReferenceRect(const Area*) const
{
    return {};
}

QmCompoundRect Area::getFlowCompoundRect(bool, const Area*) const
{
    return {};
}

QmCompoundRect Area::getFlowIntrusionRect(const Area*) const
{
    return {};
}

bool Area::hasAbsoluteFloatArea(const Area*) const
{
    return {};
}

bool Area::hasAfterAbsoluteFloatArea() const
{
    return {};
}

std::pair<ZuLength, ZuLength> Area::getAlignmentPoint() const
{
    return {};
}

ZuAreaRect Area::calcClipCropRect(const ZuValue&, const ZuAreaRect&, ZuWritingMode)
{
    return {};
}

ZuAreaRect Area::getClipRect() const
{
    return {};
}

ZuName Area::getOverflow(bool) const
{
    return {};
}

bool Area::isErrorIfOverflow() const
{
    return {};
}

ZuTransMatrix Area::getTransform() const
{
    return {};
}

ZuLength Area::getTranslationValue(const ZuValue&, ZuLength) const
{
    return {};
}

ZuLength Area::getBaselineIdentifierOffset(ZuName) const
{
    return {};
}

ZuLength Area::getFontBaselineIdentifierOffset(ZuName) const
{
    return {};
}

ZuName Area::getScriptBaselineIdentifier() const
{
    return {};
}

ZuName Area::getDominantBaseline() const
{
    return {};
}

ZuLength Area::getTextAltitude() const
{
    return {};
}

ZuLength Area::getTextDepth() const
{
    return {};
}

QmSpace Area::getHalfLeading() const
{
    return {};
}

ZuLength Area::getGem() const
{
    return {};
}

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

ZuName Area::getResolvedTextAlign() const
{
    return {};
}

ZuName Area::getResolvedFloatPosition(ZuName) const
{
    return {};
}

ZuName Area::getLineBreak(ZuName&) const
{
    return {};
}

ZuName Area::getLineBreak() const
{
    return {};
}

QmLengthRange Area::getLeaderLength() const
{
    return {};
}

UnicodeString Area::getActualText() const
{
    return {};
}

bool Area::isSuppressedAtLineBreak() const
{
    return {};
}

bool Area::isHyphenated() const
{
    return {};
}

bool Area::isLineGridRoot() const
{
    return {};
}

Area* Area::getLineGridRoot() const
{
    return {};
}

ZuLength Area::getGd() const
{
    return {};
}

ZuLength Area::getGridOffset() const
{
    return {};
}

ZuLength Area::getGridPosition(ZuLength) const
{
    return {};
}

bool Area::isGridAvailable() const
{
    return {};
}

ZuName Area::getBoxSnap() const
{
    return {};
}

ZuName Area::getBoxSnapAlign() const
{
    return {};
}

bool Area::isStackingContext() const
{
    return {};
}

bool Area::isAbsoluteOrFixedPositioned() const
{
    return {};
}

bool Area::isReplacedElement() const
{
    return {};
}

ZuName Area::getDisplayRole() const
{
    return {};
}

bool Area::isInlineLevel() const
{
    return {};
}

bool Area::isBlockLevel() const
{
    return {};
}

bool Area::isMultiColumnViewportArea() const
{
    return {};
}

bool Area::isFlowRootViewportArea() const
{
    return {};
}

bool Area::isAbsoluteOrFixedPositionedOrTransform() const
{
    return {};
}

bool Area::isInFlowNonPositionedBlockLevel() const
{
    return {};
}

bool Area::isBreakColumn() const
{
    return {};
}

ZuName Area::whichSide(ZuName) const
{
    return {};
}

bool Area::getLayerSetting(int, LayerSetting&) const
{
    return {};
}

UnicodeString Area::getLayerName() const
{
    return {};
}

void Area::escapeFormFieldText(UnicodeString&) {}

void Area::unescapeFormFieldText(UnicodeString&) {}

ZuName Area::getMultimediaTreatment() const
{
    return {};
}

bool Area::isRichMedia(ZuName)
{
    return {};
}

bool Area::getAnalyze() const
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

} // namespace GyrEngine
