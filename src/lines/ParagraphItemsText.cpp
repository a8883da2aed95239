// The total-fit items of a text area: its context, the break opportunities of its text, the segments between
// them and the break items that separate the segments (the interword penalty, the break-all glue, the glue
// between CJK characters).
#include "areas/AreaRoot.h"
#include "areas/LineArea.h"
#include "areas/text/TextArea.h"
#include "common/ZuChar.h"
#include "common/ZuCodePoint.h"
#include "common/ZuNames.h"
#include "engine/FContext.h"
#include "engine/ProgressItem.h"
#include "fotree/FObject.h"
#include "lines/FindBreakPosInParagraphText.h"
#include "lines/ParagraphItems.h"
#include "lines/QmHyphenation.h"
#include "lines/QuotationMarks.h"
#include "lines/RetainSpaces.h"
#include "properties/FPNames.h"
#include "settings/QmSettings.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <unicode/uscript.h>

namespace GyrEngine::NewLineBreaking {

namespace name = ZuCommonNS::name;
using ZuCommonNS::codePointAt;
using ZuCommonNS::zu_cast;
using ZuCommonNS::ZuChar;
using ZuCommonNS::ZuScript;
using ItemType = ProgressItem::ItemType;

namespace {

// What ZuCommonNS::codePointAt answers beyond the text.
constexpr UChar32 s_beyondText = 0xFFFF;

// How many single-character widths a run keeps.
constexpr std::size_t s_charWidthsKept = 64;

bool isHyphenChar(UChar32 c)
{
    return c == 0x00AD || c == 0x002D || c == 0x2010 || c == 0x2011;
}

bool isBreakWhiteSpace(UChar32 c)
{
    return c == 0x9 || c == 0xA || c == 0xD || c == 0x20;
}

// Whether the context names characters that may not begin or end a line, or that may: the engine's rules read
// those lists before any other.
bool namesLineEdgeCharacters(const FContext* context)
{
    return context && !(context->m_nonStarterChars.empty() && context->m_starterChars.empty() &&
                        context->m_nonEndChars.empty() && context->m_endChars.empty());
}

bool isBlankText(const UnicodeString& text)
{
    if (text.isEmpty())
        return false;
    for (int i = 0; i < text.length(); ++i)
        if (!isBreakWhiteSpace(text[i]))
            return false;
    return true;
}

// The index after the code point at `index`, as UnicodeString::moveIndex32 gives it.
int afterCodePoint(const UnicodeString& text, int index)
{
    const bool single = index >= 0 && index < text.length() && !U16_IS_LEAD(text.charAt(index));
    return single ? index + 1 : text.moveIndex32(index, 1);
}

ZuLength minusWhileNumber(ZuLength a, ZuLength b)
{
    return std::isnan(float(a)) ? a : ZuLength(float(a) - float(b));
}

// The script codes whose words are looked up in the engine's exception list before any break inside them.
bool takesExceptionWords(const ZuScript& script)
{
    const int code = script.getCode();
    return code == USCRIPT_KHMER || code == USCRIPT_LAO || code == USCRIPT_MYANMAR || code == USCRIPT_THAI;
}

} // namespace

FindBreakPosInParagraphText::FindBreakPosInParagraphText(LineArea* line, TextArea* area)
    : m_line(line), m_area(area), m_prevScript(ZuScript::None), m_nextScript(ZuScript::None)
{
    if (!line || !area || !line->getParagraphItems() || !line->getSettings())
        return;
    readAreaSettings();
    collectContextBefore();
    collectContextAfter();
    buildCombinedText();
    prepareText();
    findHyphenationPoints();
    itemsAtTextStart();
    scan();
}

FindBreakPosInParagraphText::~FindBreakPosInParagraphText() = default;

bool TextRunSettings::fits(const TextArea* area) const
{
    return area->getFObject() == fo && area->getScript() == script && area->getFont(false) == font &&
           float(area->getFontSize()) == fontSize;
}

std::shared_ptr<TextRunSettings> FindBreakPosInParagraphText::readRunSettings() const
{
    auto run = std::make_shared<TextRunSettings>();
    run->fo = m_area->getFObject();
    run->script = m_area->getScript();
    run->font = m_area->getFont(false);
    run->fontSize = m_area->getFontSize();
    run->lang = ZuCommonNS::QmLang(m_area->getScriptLang());
    run->softHyphenPreserve = m_area->getTrait(fp::soft_hyphen_treatment).getNameValue() == name::preserve;
    run->whiteSpacePreserve = m_area->getTrait(fp::white_space_treatment).getNameValue() == name::preserve;
    run->hyphenateTrait = LineArea::doesHyphenate(m_area->getTrait(fp::hyphenate));
    run->relaxNonStarters = m_area->getTrait(fp::line_break).getNameValue() != name::strict;
    run->wordBreak = m_area->getTrait(fp::word_break).getNameValue();
    run->doubleHyphen = m_settings->isDoubleHyphenTranslineation(run->lang);
    run->avoidSingleWords = m_settings->isAvoidSingleWordsEndOfLine(run->lang);
    run->avoidOrphanHyphen = m_settings->isAvoidOrphansHyphen(run->lang);
    if (run->avoidSingleWords)
        if (icu::BreakIterator* characters = m_settings->getCharBreakIterator(run->lang))
            run->singleWordCharacters.reset(characters->clone());
    run->scriptIterator = m_settings->getBreakIterator(run->script);
    if (run->hyphenateTrait) {
        ZuCommonNS::QmLang language = run->lang;
        if (!language.hasLanguage())
            language = ZuCommonNS::QmLang(ZuCommonNS::ZuLang(UnicodeString(u"en")));
        ParagraphItems* items = m_line->getParagraphItems();
        const ParagraphItems::HyphenationChoice* choice = items->findHyphenation(language);
        if (!choice) {
            ParagraphItems::HyphenationChoice found;
            found.language = language;
            found.hyphenator = m_settings->getHyphenator(language);
            if (found.hyphenator && found.hyphenator->isHyphenatableLang(language))
                found.engine = found.hyphenator->getHyphenationEngine(language, m_area->getFormatter());
            if (!found.engine)
                found.hyphenator = nullptr;
            if (AreaRoot* root = m_area->getAreaRoot(); root && found.engine)
                found.dictionary = root->getHyphenationDic(language);
            items->rememberHyphenation(found);
            choice = items->findHyphenation(language);
        }
        run->hyphenator = choice->hyphenator;
        run->engine = choice->engine;
        run->dictionary = choice->dictionary;
    }
    run->traits = std::make_unique<LineArea::HyphenationTraitInfo>(m_line, m_area, true, run->hyphenator, run->engine);
    run->abbreviationCount = run->traits->abbreviationCount;
    run->hyphenChar = m_area->getHyphenationCharacter();
    run->hyphenCharWidth = m_area->calcTextWidthRange2(run->hyphenChar);
    if (FObject* fo = m_line->getFObject())
        run->hangingPunctuation = fo->getHangingPunctuation();
    return run;
}

void FindBreakPosInParagraphText::readAreaSettings()
{
    m_settings = m_line->getSettings();
    std::shared_ptr<TextRunSettings>& last = m_line->getParagraphItems()->lastTextRun();
    if (!last || !last->fits(m_area))
        last = readRunSettings();
    m_run = last;
    const TextRunSettings& run = *m_run;

    m_lang = run.lang;
    m_script = run.script;
    m_ownText = &m_area->getTextRef();
    m_softHyphenPreserve = run.softHyphenPreserve;
    m_whiteSpacePreserve = run.whiteSpacePreserve;
    m_doubleHyphen = run.doubleHyphen;
    m_avoidSingleWords = run.avoidSingleWords;
    m_avoidOrphanHyphen = run.avoidOrphanHyphen;
    m_isCJK = m_script.isCJK();
    m_isCJKJustify = m_script.isCJKJustify();
    m_breakingInfo.init(m_area, &run.wordBreak);
    m_letterSpacing = m_area->getLetterWordSpacing();

    m_hyphenate = !m_breakingInfo.noHyphenation && !m_breakingInfo.unbreakable && !m_isCJK && run.hyphenateTrait &&
                  run.hyphenator && run.engine;
    m_exceptionWords = !m_breakingInfo.skipWordRules && takesExceptionWords(m_script);
    m_thai = m_hyphenate && m_script.getCode() == USCRIPT_THAI;
    m_dictionary = run.dictionary;
    m_traits = run.traits.get();
    const bool withAbbreviation = m_script.isLatinGroup() && !m_breakingInfo.skipWordRules;
    m_abbreviationCount = withAbbreviation ? run.abbreviationCount : 0;
    m_hyphenCharWidth = run.hyphenCharWidth;
    m_hangingPunctuation = run.hangingPunctuation;
}

void FindBreakPosInParagraphText::collectContextBefore()
{
    // Back to the nearest word, and on over whole-word fragments while they could take part in hyphenation. The
    // texts are gathered nearest first and read in place; the combined text is built once both contexts are known.
    m_followsNonText = false;
    m_capitals = m_area->hasTextFlag(TextFlag::CapitalsByTransform);
    std::vector<const UnicodeString*>& texts = m_line->getParagraphItems()->contextTexts();
    texts.clear();
    m_prefixLength = 0;
    int blanks = 0;
    InlineProgressItem walk(m_area, ItemType::Open);
    for (;;) {
        walk.previousContentItem();
        if (walk.isNone() || !walk.isContentItem())
            break;
        const Area* area = walk.getArea();
        if (walk.getType() != ItemType::Text || !area->isTextArea()) {
            m_followsNonText = true;
            m_keepWithPrevious = InlineProgressItem(m_area, ItemType::Open).getKeepStrengthWithPrevious(nullptr);
            break;
        }
        const UnicodeString& text = static_cast<const TextArea*>(area)->getTextRef();
        texts.push_back(&text);
        m_prefixLength += text.length();
        if (isBlankText(text)) {
            blanks += text.length();
            continue;
        }
        if (blanks == 0 && static_cast<const TextArea*>(area)->hasTextFlag(TextFlag::CapitalsByTransform))
            m_capitals = true;
        if (m_prevScript.getCode() == ZuScript::None)
            m_prevScript = area->getScript();
        if (m_prefixLength > blanks + 1 &&
            (blanks != 0 || !m_hyphenate || !m_traits->hyphenation->isWordStr(m_traits->engine, text)))
            break;
    }
    m_prefixTextCount = texts.size();
}

void FindBreakPosInParagraphText::collectContextAfter()
{
    // The texts after the area follow those before it in the same list, in reading order.
    std::vector<const UnicodeString*>& texts = m_line->getParagraphItems()->contextTexts();
    m_followingLength = 0;
    int blanks = 0;
    InlineProgressItem walk(m_area, ItemType::Close);
    for (;;) {
        walk.nextContentItem();
        if (walk.isNone() || walk.getType() != ItemType::Text || !walk.getArea()->isTextArea())
            return;
        const auto* area = static_cast<const TextArea*>(walk.getArea());
        const UnicodeString& text = area->getTextRef();
        texts.push_back(&text);
        m_followingLength += text.length();
        if (!m_followingArea)
            m_followingArea = area;
        if (isBlankText(text)) {
            blanks += text.length();
            continue;
        }
        if (blanks == 0 && area->hasTextFlag(TextFlag::CapitalsByTransform))
            m_capitals = true;
        if (m_nextScript.getCode() == ZuScript::None)
            m_nextScript = area->getScript();
        const bool enough = blanks == 0 && m_abbreviationCount != 0
                                ? !LineArea::checkAbbreviation(followingText(), m_abbreviationCount, 0, -1)
                                : m_followingLength > blanks + 1;
        if (enough && (blanks != 0 || !m_hyphenate || !m_traits->hyphenation->isWordStr(m_traits->engine, text)))
            return;
    }
}

const UnicodeString& FindBreakPosInParagraphText::followingText()
{
    const std::vector<const UnicodeString*>& texts = m_line->getParagraphItems()->contextTexts();
    // Nearly always the one text after the area: read in place.
    if (texts.size() == m_prefixTextCount + 1)
        return *texts.back();
    m_followingJoined.remove();
    for (std::size_t i = m_prefixTextCount; i < texts.size(); ++i)
        m_followingJoined.append(*texts[i]);
    return m_followingJoined;
}

void FindBreakPosInParagraphText::buildCombinedText()
{
    // The context before (gathered nearest first), the area's own text, the context after: one allocation at most.
    const std::vector<const UnicodeString*>& texts = m_line->getParagraphItems()->contextTexts();
    m_ownLength = ownText().length();
    const int total = m_prefixLength + m_ownLength + m_followingLength;
    char16_t* at = m_combinedText.getBuffer(total);
    const auto copy = [&at](const UnicodeString& text) { at = std::copy_n(text.getBuffer(), text.length(), at); };
    for (std::size_t i = m_prefixTextCount; i-- > 0;)
        copy(*texts[i]);
    copy(ownText());
    for (std::size_t i = m_prefixTextCount; i < texts.size(); ++i)
        copy(*texts[i]);
    m_combinedText.releaseBuffer(total);
}

void FindBreakPosInParagraphText::prepareText()
{
    m_cjkContext = m_isCJK || m_prevScript.isCJK() || m_nextScript.isCJK();
    // Outside CJK only quotation marks change: a text without any is prepared as it stands, and read in place.
    m_prepared = &m_combinedText;
    if (m_cjkContext || holdsQuotationMark(m_combinedText)) {
        m_preparedCopy = m_cjkContext ? m_line->preprocessCJKText(m_combinedText, m_run->relaxNonStarters)
                                      : m_line->preprocessText(m_combinedText, m_lang, 0, -1);
        if (m_preparedCopy.length() == m_combinedText.length())
            m_prepared = &m_preparedCopy;
    }

    // Each iterator is given the prepared text when it is first asked (iteratorFor): most texts ask none.
    m_ownIterator = m_breakingInfo.charBreak ? m_settings->getCharBreakIterator(m_lang) : m_run->scriptIterator;
    m_prefixIterator = m_ownIterator;
    if (m_prevScript.getCode() != ZuScript::None && !m_breakingInfo.charBreak) {
        icu::BreakIterator* before =
            m_prevScript == m_script ? m_run->scriptIterator : m_settings->getBreakIterator(m_prevScript);
        // The script of the area's first character is asked only where the iterator before it differs.
        const auto commonStart = [this] {
            return m_prefixLength > 0 && m_prefixLength < prepared().length() &&
                   ZuScript::ofChar(prepared().char32At(m_prefixLength)).getCode() == USCRIPT_COMMON;
        };
        if (before && before != m_ownIterator && !commonStart())
            m_prefixIterator = before;
    }
    m_followingIterator = m_ownIterator;
    if (m_breakingInfo.upright && m_followingArea) {
        LineBreakingInfo following;
        following.init(m_followingArea);
        icu::BreakIterator* after = following.upright          ? nullptr
                                    : m_nextScript == m_script ? m_run->scriptIterator
                                                               : m_settings->getBreakIterator(m_nextScript);
        if (after && after != m_ownIterator)
            m_followingIterator = after;
    }
}

void FindBreakPosInParagraphText::findHyphenationPoints()
{
    m_positions.clear();
    m_hyphenIndex = 0;
    if (!m_hyphenate)
        return;
    GyrHyphen::HyphenationLimits limits;
    limits.pushCount = m_traits->pushCount;
    limits.remainCount = m_traits->remainCount;
    limits.minimumWordLength = m_traits->minimumWordLength;
    limits.hyphenateHyphenatedWords = m_traits->hyphenateHyphenatedWords;
    // A word that text-transform made capital is hyphenated like one written in small letters.
    limits.hyphenateCapitalWords = m_traits->hyphenateCapitalWords || m_capitals;
    limits.pushFromDictionary = m_traits->pushFromDictionary;
    limits.remainFromDictionary = m_traits->remainFromDictionary;
    // The items read only the points inside the area's own text: the words of the context around it, which their
    // own areas itemise, are not asked about.
    m_traits->hyphenation->getHyphenatePosition(m_traits->engine, m_combinedText, m_prefixLength,
                                                m_prefixLength + m_ownLength, limits, m_positions, m_dictionary);
}

void FindBreakPosInParagraphText::itemsAtTextStart()
{
    if (m_prefixLength != 0)
        return;
    ParagraphItems* items = m_line->getParagraphItems();
    // A break between the non-text content before and this text, unless the keep between them forbids one.
    if (m_followsNonText && m_keepWithPrevious <= KeepStrength::Breakable)
        items->piPenalty(0.0f, m_settings->getPenaltyNonText(), m_area, 0, 0)->flags |= ItemFlag::NonTextPenalty;
    // The space-start may shrink, but the line does not break there.
    const ZuLength shrink = getShrinkSpaceStart(m_area);
    if (float(shrink) < 0.0f) {
        if (!isLastItemBox())
            items->piBoxNonChar(0.0f);
        items->piGlue(0.0f, 0.0f, -float(shrink), m_area, 0, 0, true);
    }
}

icu::BreakIterator* FindBreakPosInParagraphText::iteratorFor(int next) const
{
    if (next <= m_prefixLength)
        return m_prefixIterator;
    if (next < m_prefixLength + m_ownLength)
        return m_ownIterator;
    return m_followingIterator;
}

bool FindBreakPosInParagraphText::isBoundaryByIterator(int next)
{
    icu::BreakIterator* iterator = iteratorFor(next);
    if (!iterator)
        return false;
    // A line iterator's answer is settled by the characters around most candidates of plain text; the character
    // iterator of break-all text parts letters too, so it is always asked.
    if (!(m_breakingInfo.charBreak && iterator == m_ownIterator)) {
        const LineArea::BoundaryVerdict settled = LineArea::settledLineBoundary(prepared(), next);
        if (settled != LineArea::BoundaryVerdict::IteratorDecides)
            return settled == LineArea::BoundaryVerdict::Break;
    }
    const auto end = m_iteratorsWithText.begin() + m_iteratorsWithTextCount;
    if (std::find(m_iteratorsWithText.begin(), end, iterator) == end) {
        iterator->setText(prepared());
        m_iteratorsWithText[m_iteratorsWithTextCount++] = iterator;
    }
    return iterator->isBoundary(next);
}

// Where the scan stands: the candidate break between the code points at `cur` and `next`, the segment it closes
// and the word it is in.
struct FindBreakPosInParagraphText::ScanState
{
    int segStart;
    int cur;
    int next;
    int wordStart;
    int afterBlank = -1;
    bool lastNoBreak = false;
};

void FindBreakPosInParagraphText::stepScan(ScanState& scan) const
{
    scan.cur = scan.next;
    scan.next = afterCodePoint(prepared(), scan.cur);
    if (scan.next == scan.cur)
        scan.next = scan.cur + 1;
}

bool FindBreakPosInParagraphText::skipUnbreakableRun(ScanState& scan, int ownEnd)
{
    if (m_exceptionWords) {
        const int n = m_line->checkExceptionWord(m_combinedText, scan.cur, m_lang);
        if (n < 0) {
            m_exceptionWords = false;
        } else if (n >= 2) {
            // No break inside an exception word: jump to its last character.
            scan.cur = m_combinedText.getChar32Start(scan.cur - 1 + n);
            scan.next = afterCodePoint(prepared(), scan.cur);
            if (scan.next > ownEnd) {
                scan.lastNoBreak = false;
                return false;
            }
        }
    }
    // A basic Latin letter or a space begins no number, as the number rule answers at once: most candidates are not
    // asked.
    const char16_t first = m_combinedText.charAt(scan.cur);
    if (!m_breakingInfo.skipWordRules && !ZuChar::isBasicLatinLetter(first) && first != u' ') {
        const int numberEnd = LineArea::checkNumericText(m_combinedText, scan.cur, ownEnd);
        if (numberEnd >= 0) {
            // No break inside the number: the next candidate is the one after its last character.
            scan.cur = numberEnd;
            scan.next = afterCodePoint(prepared(), scan.cur);
            scan.lastNoBreak = false;
            if (scan.next <= scan.cur || scan.next > ownEnd)
                return false;
        }
    }
    return true;
}

bool FindBreakPosInParagraphText::followWords(ScanState& scan, UChar32 tCur, UChar32 tNext)
{
    if (isBreakWhiteSpace(tNext)) {
        if (scan.afterBlank < 0) {
            scan.afterBlank = scan.next;
            if (m_avoidSingleWords)
                m_singleWord = LineArea::checkAvoidSingleWordsEndOfLine(m_combinedText, scan.wordStart, scan.next,
                                                                        m_run->singleWordCharacters.get()) == 1;
        }
        return false;
    }
    if (scan.afterBlank < 0)
        m_singleWord = false;
    else
        scan.wordStart = scan.next;
    scan.afterBlank = -1;
    return m_avoidOrphanHyphen && scan.wordStart == scan.cur && isHyphenChar(tCur);
}

FindBreakPosInParagraphText::Candidate
FindBreakPosInParagraphText::judgeCandidate(const ScanState& scan, UChar32 tCur, UChar32 tNext, const FContext* context)
{
    if (tNext == s_beyondText || tCur == s_beyondText)
        return Candidate::Break;
    if (m_breakingInfo.keepNonSpaces && !LineArea::isBoundaryKeepNonSpaces(tCur, tNext))
        return Candidate::Passed;
    if (ZuChar::mayBeginInseparable(tCur) && ZuChar::isInseparableCharEx(m_combinedText, scan.cur, 2))
        return Candidate::NoBreak;
    bool isBreak = false;
    // Where preparing changed nothing, the prepared characters are the text's own.
    const bool asItStands = m_prepared == &m_combinedText;
    // Between two basic Latin letters or digits, and before a space after one, the rules leave the candidate to the
    // iterator, whose answer the two characters settle (LineArea::settledLineBoundary): no break. Most candidates
    // of a paragraph are such.
    if (asItStands && m_basicPairsHold && ZuChar::isBasicLatinLetterOrDigit(tCur) &&
        (ZuChar::isBasicLatinLetterOrDigit(tNext) || tNext == u' '))
        return Candidate::NoBreak;
    const UChar32 pCur = asItStands ? tCur : codePointAt(prepared(), scan.cur);
    const UChar32 pNext = asItStands ? tNext : codePointAt(prepared(), scan.next);
    const LineArea::BoundaryVerdict verdict = LineArea::isBoundary(tCur, tNext, pCur, pNext, context);
    if (verdict == LineArea::BoundaryVerdict::Break) {
        isBreak = true;
    } else if (verdict == LineArea::BoundaryVerdict::IteratorDecides) {
        isBreak = isBoundaryByIterator(scan.next);
    }
    if (m_breakingInfo.charBreak && !m_breakingInfo.uprightBreakable)
        isBreak = pNext != 0x20 && pNext != 0x200B;
    return isBreak ? Candidate::Break : Candidate::NoBreak;
}

bool FindBreakPosInParagraphText::endsSegmentWithoutBreak(const ScanState& scan, UChar32 tCur, int ownEnd)
{
    if (m_isCJKJustify) {
        const ZuLength shrink = getShrinkSpaceEnd(m_area, scan.next == ownEnd);
        if (!std::isnan(float(m_pendingShrink)))
            m_pendingShrink = float(m_pendingShrink) - float(shrink);
    }
    // A no-break space that takes part in justification ends its word: it becomes a no-break glue.
    return tCur == 0x00A0 && m_area->hasTextFlag(TextFlag::NoBreakSpaceJustify);
}

void FindBreakPosInParagraphText::writeSegment(ScanState& scan, int ownEnd)
{
    bool unbreakableBreak = m_breakingInfo.unbreakable;
    if (scan.next == ownEnd) {
        Area* nextSibling = m_area->getNextSiblingArea();
        const Area* parent = m_area->getParentArea();
        unbreakableBreak = nextSibling ? (parent && parent->isUnbreakable()) : m_line->isUnbreakable();
    }
    const bool written =
        piBreakText(scan.segStart, scan.next, m_abbreviationCount, m_hyphenIndex, m_positions, unbreakableBreak);
    // With no text after the area, the walk decides about a break at its end.
    if (!written && !unbreakableBreak && scan.next < ownEnd + m_followingLength)
        writeBreakBetweenSegments(scan.cur, scan.next);
    scan.segStart = scan.next;
}

void FindBreakPosInParagraphText::scan()
{
    const int ownStart = m_prefixLength;
    const int ownEnd = m_prefixLength + m_ownLength;
    if (m_ownLength == 0)
        return;
    const FContext* context = m_line->getFContext();
    m_basicPairsHold = !m_breakingInfo.charBreak && !namesLineEdgeCharacters(context);
    const bool followsWords = !m_breakingInfo.skipWordRules && (m_avoidSingleWords || m_avoidOrphanHyphen);
    ScanState scan{ownStart, ownStart, afterCodePoint(prepared(), ownStart), ownStart};

    while (scan.cur < scan.next && scan.next <= ownEnd) {
        if (!skipUnbreakableRun(scan, ownEnd))
            break;
        const UChar32 tCur = codePointAt(m_combinedText, scan.cur);
        const UChar32 tNext = codePointAt(m_combinedText, scan.next);
        // A hyphen that starts a word is passed over, as is a candidate that a keep of non-spaces holds.
        const Candidate candidate = followsWords && followWords(scan, tCur, tNext)
                                        ? Candidate::Passed
                                        : judgeCandidate(scan, tCur, tNext, context);
        if (candidate == Candidate::Passed) {
            scan.lastNoBreak = false;
        } else {
            scan.lastNoBreak = candidate == Candidate::NoBreak;
            const bool segmentEnd = candidate == Candidate::Break || endsSegmentWithoutBreak(scan, tCur, ownEnd);
            if (segmentEnd && scan.segStart < scan.next)
                writeSegment(scan, ownEnd);
        }
        stepScan(scan);
    }

    if (scan.next > ownEnd && scan.segStart < ownEnd)
        piBreakText(scan.segStart, ownEnd, m_abbreviationCount, m_hyphenIndex, m_positions, scan.lastNoBreak);
    if (float(m_pendingShrink) != 0.0f) // true for NaN too
        m_line->getParagraphItems()->piGlue(0.0f, 0.0f, m_pendingShrink, m_area, scan.next - m_prefixLength, 0, true);
    m_positions.clear();
}

void FindBreakPosInParagraphText::writeBreakBetweenSegments(int cur, int next)
{
    ParagraphItems* items = m_line->getParagraphItems();
    const int ownEnd = m_prefixLength + m_ownLength;
    const int at = next - m_prefixLength;
    if (m_isCJKJustify || (next == ownEnd && m_cjkContext) || m_breakingInfo.upright) {
        const double factor = m_settings->getCJKGlueStretch(items->usesBalancedCJKGlue());
        const ZuLength stretch = factor == DBL_MAX
                                     ? ZuLength(100000.0, ZuCommonNS::ZuUnitType::mm)
                                     : ZuLength(float(factor * getCharWidth(codePointAt(m_combinedText, cur)).value));
        ZuLength shrink = m_pendingShrink;
        m_pendingShrink = 0.0f;
        if (next == ownEnd)
            shrink = minusWhileNumber(shrink, getShrinkSpaceEnd(m_area, true));
        else if (m_isCJKJustify)
            shrink = minusWhileNumber(shrink, getShrinkSpaceEnd(m_area, false));
        items->piGlue(0.0f, stretch, shrink, m_area, at, 0, false);
        return;
    }

    RetainSpaces retained(m_line);
    retained.boxRetainSpaceEnd();
    const UChar32 before = codePointAt(m_combinedText, cur);
    const int hyphenPenalty = m_settings->getPenaltyHyphenation();
    if (m_thai) {
        // A hyphen is shown at a Thai word break.
        const bool hangs = (m_hangingPunctuation & (HangingPunctuation::End | HangingPunctuation::AllowEnd)) != 0;
        items->piFlaggedPenalty(hangs ? ZuLength(0.0f) : m_hyphenCharWidth.value, hyphenPenalty, m_area, at, 0,
                                hyphenChar(), UnicodeString());
    } else if (isHyphenChar(before)) {
        items->piFlaggedPenalty(0.0f, hyphenPenalty, m_area, at, 0, UnicodeString(), UnicodeString());
    } else if (!m_breakingInfo.charBreak) {
        items->piPenalty(0.0f, m_settings->getPenaltyInterword(), m_area, at, 0);
    } else {
        // Break-all: a glue between the characters, as stretchable as the letter spacing at least.
        const double factor = m_settings->getWordBreakAllGlueStretch();
        const float spread = factor < DBL_MAX ? float(factor * getCharWidth(0x20).value) : 0.0f;
        const QmLengthRange& ls = m_letterSpacing;
        const float stretch = std::max(spread, float(ls.maximum) - float(ls.optimum));
        const float shrink = float(ls.optimum) - float(ls.minimum);
        float width = 0.0f;
        if (float(ls.value) == 0.0f) {
            // What measuring the two halves apart loses or gains against the whole.
            width = float(m_area->getIPDimRange().value) -
                    (float(widthOfRange(at, m_ownLength)) + float(widthOfRange(0, at)));
        }
        items->piGlue(width, stretch, shrink, m_area, at, 0, false);
    }
    retained.glueRetainSpaces();
    retained.boxRetainSpaceStart();
}

QmLengthRange FindBreakPosInParagraphText::getCharWidth(int c) const
{
    // A mark on its own may be reported when it is shaped, so marks are measured each time.
    if (U_GET_GC_MASK(c) & U_GC_M_MASK)
        return m_area->calcTextWidthRange2(UnicodeString(UChar32(c)));
    TextArea::MeasuringSetup setup = m_area->getMeasuringSetup(&m_run->measuringLang);
    std::vector<TextRunSettings::CharWidth>& known = m_run->charWidths;
    for (const TextRunSettings::CharWidth& entry : known)
        if (entry.c == c && entry.setup == setup)
            return entry.width;
    const QmLengthRange width = m_area->calcTextWidthRange2(UnicodeString(UChar32(c)));
    // A run of CJK text asks for each of its characters: the widths kept stay few.
    if (known.size() < s_charWidthsKept)
        known.push_back({c, std::move(setup), width});
    return width;
}

ZuLength FindBreakPosInParagraphText::widthOfRange(int start, int end) const
{
    if (end <= start)
        return 0.0f;
    return m_area->calcTextWidthRange(m_area->getTextWithGlyphInfo(), start, end - start).value;
}

ZuLength FindBreakPosInParagraphText::widthOfText(const UnicodeString& text) const
{
    return text.isEmpty() ? ZuLength(0.0f) : m_area->calcTextWidthRange2(text).value;
}

bool FindBreakPosInParagraphText::isLastItemBox() const
{
    const auto& items = m_line->getParagraphItems()->items();
    return !items.empty() && items.back().isBox();
}

} // namespace GyrEngine::NewLineBreaking
