// The argument readers of the transform-function parser (Area::getTransform).
#pragma once

#include "common/ZuLength.h"
#include "common/ZuTokenizer.h"
#include "common/ZuValue.h"

namespace GyrEngine {

class Area;

// The next token is ")".
bool isTransformFunctionEnd(ZuCommonNS::ZuTokenizer& tokenizer);
// Reads one argument of matrix() into `value` and checks it and the separator after it (")" when `last`).
bool transformMatrixFuncValueChecker(ZuCommonNS::ZuTokenizer& tokenizer, ZuCommonNS::ZuValue& value, const Area* area,
                                     bool last);
// Reads one argument; in CSS documents a calc() argument is evaluated against `reference`.
ZuCommonNS::ZuValue transformFuncValueCal(ZuCommonNS::ZuTokenizer& tokenizer, const Area* area,
                                          ZuCommonNS::ZuLength reference);
// The same for an argument already taken out as text.
ZuCommonNS::ZuValue transformFuncValueCalcFromString(const icu::UnicodeString& text, const Area* area,
                                                     ZuCommonNS::ZuLength reference);

} // namespace GyrEngine
