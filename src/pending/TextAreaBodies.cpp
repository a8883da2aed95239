// Provisional: text areas, until text and inline areas are written: a run holds no text and measures 0.
#include "areas/text/TextArea.h"
#include "common/ZuScript.h"
#include "fotree/FObject.h"
#include "traits/QmCompoundRect.h"

namespace GyrEngine {

TextArea::TextArea(ZuCommonNS::ZuDocument* document, FObject* generatedBy) : InlineArea(document, generatedBy) {}

TextArea::~TextArea() = default;

int TextArea::getGlyphOrientation() const
{
    return {};
}

ZuLength TextArea::getTextWidth() const
{
    return {};
}

void TextArea::setCharSpace(TextArea*, bool) {}

int TextArea::correctPageNumberAndReformat()
{
    return {};
}

void TextArea::setTextAndReformat(const UnicodeString& text) {}

int TextArea::getTR50MVO(int ch) const
{
    return 0;
}

int TextArea::getTR50SVO(int ch) const
{
    return 0;
}

bool TextArea::isUprightText(int ch) const
{
    return false;
}

} // namespace GyrEngine
