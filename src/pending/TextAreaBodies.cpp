// Provisional: text areas, until text and inline areas are written: a run holds no text and measures 0.
#include "areas/text/TextArea.h"
#include "common/ZuScript.h"
#include "fotree/FObject.h"
#include "traits/QmCompoundRect.h"

namespace GyrEngine {

TextArea::TextArea(ZuCommonNS::ZuDocument* document, FObject* generatedBy) : InlineArea(document, generatedBy) {}

TextArea::~TextArea() = default;

ZuName TextArea::getAreaName() const
{
    return {};
}

UnicodeString TextArea::getText() const
{
    return {};
}

UnicodeString TextArea::getReplacedText() const
{
    return {};
}

ZuLength TextArea::getFontSize() const
{
    return {};
}

ZuLength TextArea::getFontSizeOrg() const
{
    return {};
}

GyrFont::QmFont* TextArea::getFont(bool) const
{
    return {};
}

ZuScript TextArea::getScript() const
{
    return {};
}

ZuLength TextArea::getTextAltitude() const
{
    return {};
}

ZuLength TextArea::getTextDepth() const
{
    return {};
}

const QmTextDecoration* TextArea::getTextDecoration() const
{
    return {};
}

int TextArea::getGlyphOrientation() const
{
    return {};
}

ZuLength TextArea::getTextWidth() const
{
    return {};
}

const GyrFont::QmStringWithGlyphInfo* TextArea::getTextWithGlyphInfo() const
{
    return {};
}

bool TextArea::isCJKDistribute() const
{
    return {};
}

ZuLength TextArea::getBaselineOffset() const
{
    return {};
}

void TextArea::begin() {}

void TextArea::finish() {}

void TextArea::refinish() {}

ZuPtr<Area> TextArea::clone(bool) const
{
    return {};
}

void TextArea::setTextFont(const UnicodeString&, GyrFont::QmFont*, ZuLength, float, ZuScript) {}

void TextArea::setFontSize(ZuLength, float) {}

void TextArea::setText(const UnicodeString&) {}

void TextArea::setTextWidthRange(int*) {}

void TextArea::setTextBaseline() {}

void TextArea::setCharSpace(TextArea*, bool) {}

QmLengthRange TextArea::calcTextWidthRange(const GyrFont::QmStringWithGlyphInfo*, int, int, int*) const
{
    return {};
}

QmLengthRange TextArea::calcTextWidthRange2(const UnicodeString&) const
{
    return {};
}

UnicodeString TextArea::getHyphenationCharacter() const
{
    return {};
}

void TextArea::truncateText(int, int) {}

void TextArea::setTruncateText(const TextArea&, int, int) {}

ZuPtr<TextArea> TextArea::splitTextArea2(const UnicodeString&, const UnicodeString&, BreakPosKind)
{
    return {};
}

void TextArea::finishText() {}

void TextArea::treatSoftHyphen() {}

void TextArea::setJustifySpace(QmSide) {}

bool TextArea::isOpenParenEx(int, const UnicodeString&) const
{
    return {};
}

bool TextArea::isCloseParenEx(int, const UnicodeString&) const
{
    return {};
}

bool TextArea::isJAutospJaChar(int) const
{
    return {};
}

bool TextArea::isSquareCharArea() const
{
    return {};
}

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
