// Provisional: the CSS formatters come with the CSS documents. Until then a formatter of a CSS type is a plain
// formatter, which reads its document as XSL-FO.
#include "engine/Formatter.h"

namespace GyrEngine {

Formatter* Formatter::makeCssFormatter(QmSettings* settings, bool keepExtraFonts)
{
    return new Formatter(settings, keepExtraFonts);
}

} // namespace GyrEngine
