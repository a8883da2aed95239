// Provisional: the formatting members of formatting objects, until the hooks and text nodes are
// written: no area, no font, no text transform, no typographic switch.
#include "common/QmLang.h"
#include "common/ZuLang.h"
#include "common/ZuScript.h"
#include "fotree/FObject.h"
#include "traits/QmSpace.h"
#include "traits/WhiteSpaceEtcTreatment.h"

namespace GyrEngine {

void FObject::startFormattingMakeEmpty() {}

void FObject::beforePageColumnBreak() {}

void FObject::firstlineFormatting() {}

Area* FObject::startBlock(FObject*, ZuName)
{
    return {};
}

void FObject::endBlock(FObject*, ZuName) {}

void FObject::pageNumberCheck(const Area*) const {}

void FObject::pendingPageNumberCheck() const {}

UnicodeString FObject::treatUnbreakableWords(const UnicodeString&)
{
    return {};
}

ZuPtr<FObject> FObject::makeUnbreakableWordObject(const UnicodeString&, bool)
{
    return {};
}

void FObject::highlightUnbreakableWordObject(bool) {}

int FObject::getTextIndentLines() const
{
    return {};
}

float FObject::getPageWidth() const
{
    return {};
}

float FObject::getPageHeight() const
{
    return {};
}

float FObject::getFlushZone() const
{
    return {};
}

float FObject::getHyphanationZone() const
{
    return {};
}

std::uint16_t FObject::getHangingPunctuation() const
{
    return {};
}

std::uint16_t FObject::getTextAutoSpace() const
{
    return {};
}

int FObject::getAvoidWidowWords(ZuLength*) const
{
    return {};
}

bool FObject::hasLetterWordSpacing() const
{
    return {};
}

std::pair<QmSpace, QmSpace> FObject::getTextSpacing(const Area*) const
{
    return {QmSpace(), QmSpace()};
}

std::uint16_t FObject::getTextJustifyTrim() const
{
    return {};
}

bool FObject::isLangJA() const
{
    return {};
}

std::uint16_t FObject::getPunctuationTrim(UnicodeString*) const
{
    return {};
}

std::uint16_t FObject::getIntrudeIntoPunctuation() const
{
    return {};
}

UnicodeString FObject::getOrgText() const
{
    return {};
}

ZuCommonNS::ZuLang FObject::getSpecifiedLanguage(ZuCommonNS::QmLang*) const
{
    return {};
}

void FObject::normalizeText(UnicodeString&) const {}

int FObject::getTextTransform() const
{
    return {};
}

UnicodeString FObject::serializeTextTransform(int)
{
    return {};
}

UnicodeString FObject::transformUpperText(UnicodeString&, ZuCommonNS::ZuLang) const
{
    return {};
}

UnicodeString FObject::transformLowerText(UnicodeString&, ZuCommonNS::ZuLang) const
{
    return {};
}

bool FObject::transformText(UnicodeString&) const
{
    return {};
}

WhiteSpaceEtcTreatment FObject::calcWhiteSpaceEtcTreatment() const
{
    return {};
}

void FObject::refineTextWhiteSpace(const WhiteSpaceEtcTreatment&, UnicodeString&) const {}

bool FObject::checkLastCharWhiteSpace() const
{
    return {};
}

bool FObject::suppressAtLineBreak(int) const
{
    return {};
}

std::pair<int, int> FObject::getFirstLetter(const UnicodeString&, ZuCommonNS::QmLang) const
{
    return {};
}

bool FObject::isFirstLetterPunct(int)
{
    return {};
}

GyrFont::QmFont* FObject::getFont(ZuCommonNS::ZuScript, ZuCommonNS::QmLang, int, int) const
{
    return {};
}

float FObject::getFontSizeAdjust() const
{
    return {};
}

bool FObject::getFontFeatureSettings(ZuFontService_NS::FS_FontFeatureSettings&) const
{
    return {};
}

std::uint16_t FObject::getKerningMode() const
{
    return {};
}

std::uint16_t FObject::getLigatureMode() const
{
    return {};
}

std::uint32_t FObject::getJapaneseGlyphTag() const
{
    return {};
}

std::pair<std::uint32_t, int> FObject::getAlternateGlyph() const
{
    return {};
}

void FObject::getFontVariants(GyrText::QmText::FontVariants&) const {}

const FObject* FObject::getInitialLetterSink(bool) const
{
    return {};
}

void FObject::setChangeInitialLetterTextIndent() {}

} // namespace GyrEngine
