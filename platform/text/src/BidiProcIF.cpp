#include "text/BidiProcIF.h"

namespace GyrText {

BidiProcIF::~BidiProcIF() = default;

} // namespace GyrText
