// Glyph orientation of a text run: which of its characters stand upright in vertical text (advancing by their
// height), which are turned on their side, and which must be set on an em pitch. The object's answer
// (FObject::checkGlyphOrientation) is copied into the run's flags when the run is made; the characters are judged
// by their orientation classes of Unicode at the newer compatibility levels, by the font at the older ones.
#include "areas/AreaFlags.h"
#include "areas/text/TextArea.h"
#include "common/ZuChar.h"
#include "common/ZuNames.h"
#include "font/QmFont.h"
#include "font/QmStringWithGlyphInfo.h"
#include "fotree/FObject.h"
#include "properties/FPNames.h"
#include "settings/QmSettings.h"
#include "text/QmText.h"

namespace GyrEngine {

namespace name = ZuCommonNS::name;
using ZuCommonNS::ZuChar;

namespace {

constexpr int s_firstCharacter = 0xFFFF;
constexpr int s_unicodeOrientationLevel = 6;
constexpr std::uint8_t s_uprightClasses = ZuChar::VOUpright | ZuChar::VOTransformedUpright;

bool isQuarterTurn(int snapped)
{
    return snapped == 90 || snapped == 270;
}

// The spaces from U+2000 to U+200F, which an upright run at the older levels sets as plain text.
bool isGeneralSpace(int ch)
{
    return ch >= 0x2000 && ch <= 0x200F;
}

} // namespace

// What the questions below read of the run once: its writing mode, level and text orientation.
struct TextArea::OrientationQuery
{
    const TextArea& area;
    bool vertical = false;
    bool possible = false; // the script allows turned glyphs
    int level = s_unicodeOrientationLevel;
    const FObject* fo = nullptr;

    explicit OrientationQuery(const TextArea& text) : area(text)
    {
        vertical = ZuCommonNS::isVertical(text.getWritingMode());
        possible = GyrText::QmText::isGlyphOrientationPossible(text.getScript());
        if (const QmSettings* settings = text.getSettings())
            level = settings->getTextOrientationMode();
        fo = text.getFObject();
    }
    bool newer() const { return level >= s_unicodeOrientationLevel; }
    int character(int ch) const
    {
        if (ch != s_firstCharacter)
            return ch;
        const UnicodeString text = area.getText();
        return text.isEmpty() ? s_firstCharacter : text.char32At(0);
    }
    int horizontalAngle() const
    {
        return fo ? snapGlyphOrientation(
                        glyphOrientationDegrees(fo->getComputedProperty(fp::glyph_orientation_horizontal)))
                  : 0;
    }
};

int TextArea::getTR50SVO(int ch) const
{
    const QmSettings* settings = getSettings();
    return ZuChar::getTR50SVO(ch, settings ? settings->getVOMap() : nullptr);
}

int TextArea::getTR50MVO(int ch) const
{
    const QmSettings* settings = getSettings();
    return ZuChar::getTR50MVO(ch, settings ? settings->getVOMap() : nullptr);
}

bool TextArea::isUprightText(int ch) const
{
    if (ch == s_firstCharacter) {
        const UnicodeString text = getText();
        if (text.isEmpty())
            return true;
        ch = text.char32At(0);
    }
    return !ZuChar::isNoVerticalChar(ch);
}

int TextArea::getGlyphOrientation() const
{
    if (!hasTextFlag(TextFlag::GlyphOrientation) && !ZuCommonNS::isVertical(getWritingMode()) &&
        !hasFlag(AreaFlag::Loaded))
        return 0;
    if (hasFlag(AreaFlag::Loaded))
        return snapGlyphOrientation(glyphOrientationDegrees(getTrait(fp::glyph_orientation)));
    const OrientationQuery query(*this);
    const bool turnable = hasTextFlag(TextFlag::GlyphOrientation) && query.possible;
    if (!query.vertical)
        return turnable ? query.horizontalAngle() : 0;
    if (query.newer() && hasTextFlag(TextFlag::Upright | TextFlag::Mixed)) {
        const int first = query.character(s_firstCharacter);
        const int classes = hasTextFlag(TextFlag::Upright) ? getTR50SVO(first) : getTR50MVO(first);
        return (classes & ZuChar::VOUpright) ? 0 : 90;
    }
    if (turnable && query.fo) {
        ZuValue angle;
        query.fo->getTextGlyphOrientationVertical(angle);
        return snapGlyphOrientation(glyphOrientationDegrees(angle));
    }
    return isUprightText(s_firstCharacter) ? 0 : 90;
}

bool TextArea::checkGlyphOrientationAndUpright(int ch) const
{
    // Plain horizontal text, the common case, asks nothing more.
    if (!hasTextFlag(TextFlag::GlyphOrientation) && !ZuCommonNS::isVertical(getWritingMode()))
        return false;
    const OrientationQuery query(*this);
    if (!query.possible)
        return false;
    if (!hasTextFlag(TextFlag::GlyphOrientation))
        return query.vertical && isUprightText(ch);
    if (!query.vertical)
        return isQuarterTurn(query.horizontalAngle());
    if (!query.fo)
        return isUprightText(ch);
    ZuValue angle;
    const TextOrientationGroup orientation = textOrientationGroup(query.fo->getTextGlyphOrientationVertical(angle));
    const int c = query.character(ch);
    const auto byAngle = [&angle] { return !isQuarterTurn(snapGlyphOrientation(glyphOrientationDegrees(angle))); };
    switch (orientation) {
    case TextOrientationGroup::mixed:
        if (query.newer())
            return (getTR50MVO(c) & s_uprightClasses) != 0;
        return isGlyphOrientationAngle(angle) ? byAngle() : isUprightText(ch);
    case TextOrientationGroup::upright:
        if (query.newer())
            return (getTR50SVO(c) & s_uprightClasses) != 0;
        if (isGeneralSpace(c)) {
            // Such a space is set as plain text: the run's later questions take the default path.
            const_cast<TextArea*>(this)->setTextFlag(TextFlag::GlyphOrientation, false);
            return false;
        }
        return byAngle();
    case TextOrientationGroup::glyphOrientation:
        return isGlyphOrientationAngle(angle) ? byAngle() : isUprightText(ch);
    case TextOrientationGroup::sideways:
    case TextOrientationGroup::other:
        return byAngle();
    }
    return false;
}

bool TextArea::checkGlyphOrientationAndNeedEmPitch(int ch) const
{
    if (!hasTextFlag(TextFlag::GlyphOrientation) && !ZuCommonNS::isVertical(getWritingMode()))
        return false;
    const OrientationQuery query(*this);
    if (!query.possible)
        return false;
    const int c = query.character(ch);
    const auto wide = [c] { return ZuChar::isZenkaku(c); };
    const auto fontFlag = [this, c] {
        const GyrFont::QmFont* font = getFont(false);
        return font && font->getGlyphIDCacheInfo(c).hasFlag(GyrFont::GlyphIDCacheInfo::EmWide);
    };
    if (!hasTextFlag(TextFlag::GlyphOrientation))
        return query.vertical && isUprightText(c) && !wide() && !fontFlag();
    if (!query.vertical)
        return isQuarterTurn(query.horizontalAngle());
    ZuValue angle;
    const TextOrientationGroup orientation =
        query.fo ? textOrientationGroup(query.fo->getTextGlyphOrientationVertical(angle))
                 : TextOrientationGroup::glyphOrientation;
    const auto uprightByAngle = [&angle] {
        const int snapped = snapGlyphOrientation(glyphOrientationDegrees(angle));
        return snapped == 0 || snapped == 180;
    };
    if (query.newer() && (orientation == TextOrientationGroup::mixed || orientation == TextOrientationGroup::upright)) {
        const int classes = orientation == TextOrientationGroup::mixed ? getTR50MVO(c) : getTR50SVO(c);
        if (!(classes & s_uprightClasses) || wide())
            return false;
        return fontFlag() ? ZuChar::isNoVerticalChar(c) : true;
    }
    switch (orientation) {
    case TextOrientationGroup::upright:
        if (isGeneralSpace(c)) {
            const_cast<TextArea*>(this)->setTextFlag(TextFlag::GlyphOrientation, false);
            return false;
        }
        return uprightByAngle();
    case TextOrientationGroup::mixed:
    case TextOrientationGroup::glyphOrientation:
        if (isGlyphOrientationAngle(angle)) {
            if (!uprightByAngle())
                return false;
            if (const GyrFont::QmStringWithGlyphInfo* glyphs = getTextWithGlyphInfo(); glyphs && glyphs->hasGlyphs())
                return true;
            if (isUprightText(c))
                return !ZuChar::isZenkaku(c) && !fontFlag();
            return !ZuChar::isZenkaku(c);
        }
        return isUprightText(c) && !wide() && !fontFlag();
    case TextOrientationGroup::sideways:
    case TextOrientationGroup::other:
        return uprightByAngle();
    }
    return false;
}

} // namespace GyrEngine
