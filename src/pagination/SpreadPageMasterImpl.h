// SpreadPageMasterImpl: what page making asks of the extension's two-page spread masters and their regions.
//
// A spread master stands for a left and a right simple page master that it derives when its formatting ends; a
// spread region on the second page of a spread copies what the first page laid out in the region of the same
// source name.
#pragma once

#include "unicode/unistr.h"

namespace GyrEngine {

class FContext;
class FObject;

class SpreadPageMasterImpl
{
public:
    // The derived simple page master of `spreadMaster` for the page being made (left or right); null when the
    // spread master has derived none.
    static FObject* getPageMaster(FObject* spreadMaster, const FContext* context);
    // Whether the spread region lies on the second page of its spread.
    static bool isOnSecondPage(const FObject* spreadRegion);
    // The region name of the spread region that `spreadRegion` was copied from.
    static icu::UnicodeString getSourceRegionName(const FObject* spreadRegion);
};

} // namespace GyrEngine
