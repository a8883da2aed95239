// Form fields as page content. The PDF surface writes no interactive fields, so a field is drawn as what it shows:
// its box (a thin frame where the field's style gives it no border), its value, caption or selected option in the
// field's colour and font size, a check mark or a dot for a checked check box or a chosen radio button, and a
// drop-down arrow for a combo box. Hidden fields draw nothing.
#pragma once

#include <cairo.h>

namespace GyrEngine {
class Area;
}

namespace GyrHost {

void drawFormField(cairo_t* cr, const GyrEngine::Area& field);

} // namespace GyrHost
