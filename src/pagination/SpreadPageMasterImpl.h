// SpreadPageMasterImpl and SpreadRegionImpl: the extension's two-page spread masters and their regions.
//
// A spread master names a simple page master for the left page and one for the right. When it ends it derives a
// deep copy of each, "__kzn_left__" and "__kzn_right__" followed by its master-name, registered in the layout
// master set like any simple page master. Every spread region is first normalised against the whole spread (its
// percentages resolved, its position folded into its margins) and then copied onto both derived masters, each copy
// reaching past its page's edge at the fold by the part that lies on the other page; the region bodies of the
// derived masters give way where a spread region covers them. The copies on the second page of the spread (the
// right page when the spread runs left to right) are marked: page making shows there what the first page laid
// out in the region of the same source name. Page-master selection turns a spread master into the derived master
// of the page's parity.
#pragma once

#include "common/ZuValue.h"
#include "properties/FPName.h"
#include "unicode/unistr.h"

namespace GyrEngine {

class FContext;
class FObject;

class SpreadPageMasterImpl
{
public:
    // Derives, fits and registers the left and right masters of `spreadMaster`. A master reference that names no
    // simple page master is reported and no master is derived.
    static void endFormatting(FObject* spreadMaster);
    // The derived simple page master of `spreadMaster` for the page being made (left or right); null, reported,
    // when the spread master has derived none.
    static FObject* getPageMaster(FObject* spreadMaster, const FContext* context);
    // Whether the spread region lies on the second page of its spread.
    static bool isOnSecondPage(const FObject* spreadRegion);
    // The region name of the spread region that `spreadRegion` was copied from.
    static icu::UnicodeString getSourceRegionName(const FObject* spreadRegion);
};

// What a copy of a spread region on a derived master knows of its origin.
struct SpreadRegionImpl
{
    // The copy stands on the second page of the spread.
    bool m_onSecondPage = false;
    // The region-name of the spread region it was copied from.
    icu::UnicodeString m_sourceRegionName;
};

// The spread runs right to left for the writing modes that progress right to left; its first page is then the
// right page.
bool isRightToLeftSpread(const FObject* spreadMaster);
// Whether the object is a kzn:spread-region; the regions of a spread master are its leading children of that kind.
bool isSpreadRegion(const FObject* fo);
// Whether a page number is even; negative odd numbers are odd.
bool isEven(int number);
// Appends the fitted copies of the spread's regions to one derived master and narrows its region bodies.
void addSpreadRegions(FObject* spread, FObject* derived, FObject* leftMaster, FObject* rightMaster, bool isRight,
                      bool isSecond);
// Carries the spread's background over to both derived masters; the right one's horizontal position continues the
// left one's.
void adjustBackground(FObject* spread, FObject* leftDerived, FObject* rightDerived);

// --- Fitting spread regions (SpreadRegionFitting.cpp).

// The object's length for `property`: a percentage or expression is resolved against `base` and written back as
// its specified and computed value (a zero percentage is 0pt and writes nothing); NaN for auto and non-lengths.
ZuCommonNS::ZuLength toLength(FObject* object, FPName property, const ZuCommonNS::ZuLength& base);
// Normalises every spread region of the spread against the spread made of the two masters' pages.
void adjustSpreadRegions(FObject* spread, FObject* leftMaster, FObject* rightMaster);
// Resolves one spread region's lengths and folds its position into its margins.
void adjustSpreadRegion(FObject* spreadRegion, ZuCommonNS::ZuLength spreadWidth, ZuCommonNS::ZuLength spreadHeight);
// Narrows, or removes, one region body of a derived master where the spread region covers it.
void adjustRegionBody(FObject* regionBody, FObject* spreadRegion, const ZuCommonNS::ZuLength& leftPageWidth,
                      const ZuCommonNS::ZuLength& rightPageWidth, const ZuCommonNS::ZuLength& pageHeight, bool isRight);

} // namespace GyrEngine
