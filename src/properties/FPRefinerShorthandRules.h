// The state of one shorthand's expansion and the rules that read it. Private to the refiner's sources.
//
// One rule per shorthand family: box sides and borders (FPRefinerBoxShorthands.cpp), font and
// background-position (FPRefinerFontShorthands.cpp), background (FPRefinerBackground.cpp), breaks, keyword tables
// and page size (FPRefinerKeywordShorthands.cpp). A rule reads the components, writes longhands into the result
// and raises the error mark for an invalid value; what it wrote before stays.
#pragma once

#include "common/ZuTokenizer.h"
#include "properties/FPEvaluator.h"
#include "properties/FPRefinerShorthands.h"
#include "traits/QmBackground.h"

#include <vector>

namespace GyrEngine::shorthand {

// Whether a shorthand's whole value goes unchanged to each longhand: a CSS-wide keyword, or a property function
// that inherits (resolved later for each longhand on its own).
bool isInheritKeywordOrPropFunc(const ZuValue& value);
// Whether the text after `token` continues an expression, so that the token is not a component by itself:
// "10pt+2pt" and "10pt - 2pt" are one component each, "10pt -2pt" two.
bool isExprInSHProp(const ZuValue& token, ZuTokenizer& tokenizer);
// Places an offset on a layer whose two positions are both filled, or raises `error`; never clears it.
void multipleBackGroundHelper(ZuName previous, QmBackground::Position& vertical, QmBackground::Position& horizontal,
                              const ZuValue& value, bool& error);

// Places the components of a background position on one layer's horizontal and vertical positions; background
// and background-position share it. Each operation raises `error` for a component it cannot place.
struct PositionPlacement
{
    QmBackground::Position& horizontal;
    QmBackground::Position& vertical;
    ZuName previous; // the position keyword just before, or 0
    bool& error;

    void offset(const ZuValue& value);
    void horizontalKeyword(ZuName keyword);
    void verticalKeyword(ZuName keyword);
    void center();
};

// A value read as a name: a keyword's own name, else the name of its text.
ZuName readAsName(const ZuValue& value);
// A background offset: a length (absolute or relative), a percentage, or the unitless integer 0.
bool isOffset(const ZuValue& value);
// The unitless integer 0, which stands for 0pt where a length is meant.
bool isUnitlessZero(const ZuValue& value);
// A plain text value: a string as written, not quoted and no URI.
bool isPlainText(const ZuValue& value);

class Expansion
{
public:
    Expansion(ShorthandHost& host, FPEvaluator& evaluator, ZuValue& result);

    // Splits the value into components; answers false when there is none (a blank text).
    bool split(FPName property, ZuName namespaceUri, const ZuValue& value);
    // Sends the components to the shorthand's rule; answers whether the value is invalid. A value with an
    // expression that the evaluator refused is invalid without reaching a rule.
    bool expand();

private:
    int count() const noexcept { return static_cast<int>(m_components.size()); }
    const ZuValue& component(int index) const { return m_components[index]; }
    bool wholeIsInheritLike() const { return isInheritKeywordOrPropFunc(m_whole); }
    void set(ZuName longhand, const ZuValue& value) { m_result.setNamedItem(longhand, value); }
    bool isVertical() const noexcept { return ZuCommonNS::isVertical(m_mode); }
    bool isRightToLeft() const noexcept { return ZuCommonNS::isRightToLeft(m_mode); }

    void splitText(const UnicodeString& text);
    void splitCssText(const UnicodeString& text);
    void splitXslText(const UnicodeString& text);
    // Evaluates the expression that starts at the tokenizer and notes a refusal.
    ZuValue evalExpr(ZuTokenizer& tokenizer);

    // Box sides and borders.
    void writeFourSides(const ZuName (&sides)[4], int limit, bool (Expansion::*skip)(ZuName) const);
    bool skipNothing(ZuName) const { return false; }
    bool skipCorresponding(ZuName longhand) const;
    bool skipBorderSide(ZuName longhand) const;
    void expandMargin();
    void expandPadding();
    void expandBorderSides(ZuName base);
    void expandBorderLine(ZuName shorthand);
    void expandBorderRadius();
    void expandBorderParts(ZuName shorthand);
    void expandBorderSpacing();

    // Font and background-position.
    void expandFont();
    void expandBackgroundPosition();

    // Breaks, keyword tables, slots and sizes.
    void expandBreak(ZuName shorthand);
    void expandPageBreakInside();
    void expandKeywordTable(ZuName shorthand);
    void expandListStyle();
    void expandFloat();
    void expandBoxSnap();
    void expandBeforeAfterPair(ZuName before, ZuName after);
    void expandTextStroke();
    void expandOverflowLimit();
    void expandLanguage();
    void expandSize();

    ShorthandHost& m_host;
    FPEvaluator& m_evaluator;
    ZuValue& m_result;
    bool m_css;
    ZuWritingMode m_mode;
    FPName m_property;
    ZuName m_namespaceUri;
    ZuValue m_whole;
    std::vector<ZuValue> m_components;
    bool m_refused = false;
    bool m_error = false;
};

} // namespace GyrEngine::shorthand
