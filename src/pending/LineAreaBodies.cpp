// Provisional: line areas, until lines, break search and total fit are written: a line takes no items,
// never breaks and refuses total fit.
#include "areas/LineArea.h"
#include "areas/text/TextArea.h"
#include "common/QmLang.h"
#include "engine/ProgressItem.h"
#include "fotree/FObject.h"
#include "lines/ParagraphItems.h"

namespace GyrEngine {

LineArea::HyphenationTraitInfo::HyphenationTraitInfo(LineArea*, TextArea*, bool, QmHyphenation* hyphenator,
                                                     GyrHyphen::HyphenationEngine* hyphenationEngine)
    : hyphenation(hyphenator), engine(hyphenationEngine)
{
}

Area* LineArea::findBreakPosArea(bool, int, bool*, bool, bool)
{
    return {};
}

bool LineArea::checkKeepBreakable(std::int32_t, InlineProgressItem, const FContext*)
{
    return {};
}

bool LineArea::isContentsOverflow()
{
    return {};
}

TextCut LineArea::findBreakPosInText(TextArea*, ZuLength, UnicodeString&, UnicodeString&, int)
{
    return {};
}

UnicodeString LineArea::preprocessText(const UnicodeString&, ZuCommonNS::QmLang, int, int) const
{
    return {};
}

UnicodeString LineArea::preprocessCJKText(const UnicodeString&, bool) const
{
    return {};
}

char16_t LineArea::preprocessCJKChar(char16_t)
{
    return {};
}

UnicodeString LineArea::preprocessCJKLastChar(const UnicodeString&)
{
    return {};
}

int LineArea::isBoundary(int, int, int, int, const FContext*)
{
    return {};
}

bool LineArea::isBoundaryKeepWord(int, int)
{
    return {};
}

bool LineArea::isBoundaryKeepNonSpaces(int, int)
{
    return {};
}

int LineArea::checkNumericText(const UnicodeString&, int, int)
{
    return {};
}

int LineArea::checkAvoidSingleWordsEndOfLine(const UnicodeString&, int, int, icu::BreakIterator*)
{
    return {};
}

bool LineArea::isAvoidWidowWordPunctCJK() const
{
    return {};
}

bool LineArea::isAvoidPunctuationCJK(int) const
{
    return {};
}

bool LineArea::checkAbbreviation(const UnicodeString&, int, int, int)
{
    return {};
}

int LineArea::getAbbreviationCharacterCount() const
{
    return {};
}

int LineArea::checkExceptionWord(const UnicodeString&, int, ZuCommonNS::QmLang)
{
    return {};
}

bool LineArea::checkNonEndWord(const TextArea*, int, int) const
{
    return {};
}

bool LineArea::doesHyphenate(const ZuValue&)
{
    return {};
}

bool LineArea::tryHyphenation(const TextArea*, ZuLength, const QmLengthRange&, int, int, UnicodeString&, UnicodeString&,
                              QmLengthRange&, const HyphenationTraitInfo&) const
{
    return {};
}

bool LineArea::endsWithHyphen() const
{
    return {};
}

int LineArea::countHyphenLadder() const
{
    return {};
}

int LineArea::checkHyphenLadder(int) const
{
    return {};
}

bool LineArea::checkHyphenationKeep(bool) const
{
    return {};
}

bool LineArea::checkHyphenationKeepAndLadder() const
{
    return {};
}

LineArea* LineArea::splitLineArea(bool, int, bool)
{
    return {};
}

LineArea* LineArea::splitLineArea2(Area*)
{
    return {};
}

void LineArea::finishSplitLineArea() {}

void LineArea::beginSplitLineArea() {}

PIStatus LineArea::breakingParagraphsIntoLines()
{
    return PIStatus::UnsupportedArea;
}

std::int64_t LineArea::increaseLbChars(FObject*)
{
    return {};
}

void LineArea::breakingParagraphsIntoLinesIssueError(PIStatus, const Area*) const {}

void LineArea::setParagraphItems(NewLineBreaking::ParagraphItems*) {}

bool LineArea::markUnbreakableWordAtBreakPos()
{
    return {};
}

ZuLength LineArea::getLineContentTextWidth(ZuLength* fixedWidth, ZuLength* maxIPDim, ZuLength* maxBPDim) const
{
    return {};
}

int LineArea::getSpaceCount(QmSpace::SSType kind) const
{
    return 0;
}

bool LineArea::replaceOverflow()
{
    return false;
}

bool LineArea::condenseOverflow()
{
    return false;
}

} // namespace GyrEngine
