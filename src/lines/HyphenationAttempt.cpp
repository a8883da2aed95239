// Hyphenating the word that crosses the line's end: the point that suits the room left on the line best, and the
// exception words that the break search keeps whole.
#include "areas/AreaRoot.h"
#include "areas/LineArea.h"
#include "areas/text/TextArea.h"
#include "engine/FContext.h"
#include "fotree/FObject.h"
#include "lines/QmHyphenation.h"
#include "settings/QmSettings.h"

#include <algorithm>
#include <cmath>

namespace GyrEngine {

using namespace ZuCommonNS;

namespace {

QmLang hyphenationLanguage(const Area* area)
{
    QmLang language(area->getScriptLang());
    if (!language.hasLanguage())
        language = QmLang(ZuLang(UnicodeString(u"en")));
    return language;
}

// A word set one letter an area (letter-spaced text): the letters of the neighbouring one-letter areas of the same
// script, gathered around `area`.
struct LetterRun
{
    UnicodeString text;
    int previousCount = 0;
    int nextCount = 0;
    QmLengthRange widthBefore; // the room the gathered letters before the area took on the line
    QmLengthRange spaceBefore; // a space area where the gathering stopped
};

LetterRun gatherLetters(const TextArea* area, const QmHyphenation& hyphenator, const QmHyphenation::Engine* engine)
{
    LetterRun run;
    run.text = area->getText();
    run.widthBefore.normalizeZeroDefault();
    run.spaceBefore.normalizeZeroDefault();
    const ZuScript script = area->getScript();
    auto isLetterArea = [&](const Area* sibling) {
        const auto* text = zu_cast<const TextArea>(sibling);
        if (!text || text->getScript() != script)
            return false;
        const UnicodeString content = text->getText();
        return content.length() == 1 && hyphenator.isWordChar(engine, content.char32At(0));
    };
    for (const Area* next = area->getNextSiblingArea(); isLetterArea(next); next = next->getNextSiblingArea()) {
        run.text += next->getText();
        ++run.nextCount;
    }
    const Area* previous = area->getPreviousSiblingArea();
    for (; isLetterArea(previous); previous = previous->getPreviousSiblingArea()) {
        run.text.insert(0, previous->getText());
        ++run.previousCount;
        run.widthBefore += previous->getIPDimRange();
    }
    if (previous && previous->isTextArea() && previous->getText() == UnicodeString(u" "))
        run.spaceBefore = previous->getIPDimRange();
    return run;
}

GyrHyphen::HyphenationLimits limitsOf(const LineArea::HyphenationTraitInfo& info)
{
    GyrHyphen::HyphenationLimits limits;
    limits.remainCount = info.remainCount;
    limits.pushCount = info.pushCount;
    limits.minimumWordLength = info.minimumWordLength;
    limits.remainFromDictionary = info.remainFromDictionary;
    limits.pushFromDictionary = info.pushFromDictionary;
    return limits;
}

// The letter spacing that the area's start and end spaces give each letter of a first part of more than one.
void addLetterSpacing(const TextArea& area, int letters, QmLengthRange& width)
{
    if (letters <= 1)
        return;
    for (QmSideEnum side : {QmSide_start, QmSide_end}) {
        const QmSpace space = area.getSpace(QmSide(side));
        if (space.kind != QmSpace::SSLetterSpacing)
            continue;
        QmLengthRange spacing = space.range;
        for (ZuLength* component : {&spacing.value, &spacing.minimum, &spacing.optimum, &spacing.maximum})
            *component = float(*component) * float(letters);
        width += spacing;
        width.normalize();
    }
}

// One attempt at hyphenating the word that crosses the line's end, in its steps: find the word (with the letters
// of a word set one letter an area), judge whether the line ends well enough before it, bound the word by its word
// characters, then try its points from the right.
class HyphenationAttempt
{
public:
    HyphenationAttempt(const LineArea& line, const TextArea& area, const QmHyphenation& hyphenator,
                       const QmHyphenation::Engine* engine, ZuLength room, const QmLengthRange& before,
                       const LineArea::HyphenationTraitInfo& info)
        : m_line(line), m_area(area), m_hyphenator(hyphenator), m_engine(engine), m_room(room), m_before(before),
          m_info(info)
    {
    }

    // The word in [start, end), past the spaces before it; false when there is none, or when the line ends well
    // enough before it.
    bool findWord(int start, int end);
    // The best point of the word for the room: the line's text up to the hyphen, the rest and the line's width
    // with it; false when no point serves.
    bool choosePoint(const QmLang& language, UnicodeString& pre, UnicodeString& post, QmLengthRange& width) const;

private:
    // Half the line's shrink and stretch before the word, gathering the letters of a one-letter area's neighbours.
    float widthHalfwayBefore();
    bool endsWellEnoughBefore(float half);
    void boundWord();

    const LineArea& m_line;
    const TextArea& m_area;
    const QmHyphenation& m_hyphenator;
    const QmHyphenation::Engine* m_engine;
    const ZuLength m_room;
    const QmLengthRange& m_before;
    const LineArea::HyphenationTraitInfo& m_info;

    UnicodeString m_text;
    int m_start = 0;
    int m_end = 0;
    int m_wordStart = 0;
    int m_wordEnd = 0;
    QmLengthRange m_widthBeforeWord; // the line's width in front of the word
    // The letters of the neighbouring one-letter areas in the word, which stay in their own areas.
    int m_previousCount = 0;
    int m_nextCount = 0;
    // In a measuring layout with almost no room a point is taken even where the line would have to shrink more.
    bool m_force = false;
};

bool HyphenationAttempt::findWord(int start, int end)
{
    m_text = m_area.getText();
    m_start = start;
    m_end = std::min(end, m_text.length());
    m_wordStart = std::max(start, 0);
    while (m_wordStart < m_end && (m_text[m_wordStart] == 0x20 || m_text[m_wordStart] == 0x200B))
        ++m_wordStart;
    if (m_wordStart >= m_end)
        return false;
    if (endsWellEnoughBefore(widthHalfwayBefore()))
        return false;
    boundWord();
    return true;
}

float HyphenationAttempt::widthHalfwayBefore()
{
    m_widthBeforeWord = m_before;
    if (!(m_wordStart == 0 && m_end > 0 && m_text.length() == 1))
        return m_before.getLengthByDeviation(0.5f);
    LetterRun run = gatherLetters(&m_area, m_hyphenator, m_engine);
    m_previousCount = run.previousCount;
    m_nextCount = run.nextCount;
    m_text = run.text;
    m_end = m_text.length();
    m_widthBeforeWord -= run.widthBefore;
    // Whether the line ends well enough before the word is judged without the space before it.
    QmLengthRange withoutSpace = m_widthBeforeWord;
    withoutSpace -= run.spaceBefore;
    return withoutSpace.getLengthByDeviation(0.5f);
}

bool HyphenationAttempt::endsWellEnoughBefore(float half)
{
    const FContext* context = m_line.getFContext();
    if (float(m_room) >= 1.0f || !(context && context->m_dummyMode))
        return half >= float(m_room);
    m_force = true;
    return false;
}

void HyphenationAttempt::boundWord()
{
    while (m_wordStart < m_end && !m_hyphenator.isWordChar(m_engine, m_text.char32At(m_wordStart)))
        m_wordStart = m_text.moveIndex32(m_wordStart, 1);
    m_wordEnd = m_wordStart;
    for (int i = m_wordStart; i < m_end; i = m_text.moveIndex32(i, 1))
        if (m_hyphenator.isWordChar(m_engine, m_text.char32At(i)))
            m_wordEnd = m_text.moveIndex32(i, 1);
    // What precedes the word's first letter stands on the line before it. In a run of letters only the area's own
    // character can (the letters gathered before it are word characters), and its glyph string holds just that one.
    if (m_wordStart > m_start) {
        auto* glyphs = const_cast<TextArea&>(m_area).getTextWithGlyphInfo();
        m_widthBeforeWord += m_area.calcTextWidthRange(glyphs, m_start, m_wordStart - m_start);
    }
}

bool HyphenationAttempt::choosePoint(const QmLang& language, UnicodeString& pre, UnicodeString& post,
                                     QmLengthRange& width) const
{
    const UnicodeString word(m_text, m_wordStart, m_wordEnd - m_wordStart);
    const int n = word.length();
    const GyrHyphen::HyphenationLimits limits = limitsOf(m_info);
    int maxPos = n >= m_info.minimumWordLength ? n - m_info.pushCount : 0;
    int minPos = m_info.remainCount;
    if (m_wordStart > 0 && m_text[m_wordStart - 1] == u'/')
        minPos = std::max(m_info.abbreviationCount + 1, m_info.remainCount);
    const AreaRoot* root = m_line.getAreaRoot();
    const GyrHyphen::QmHyphenationDic* dictionary = root ? root->getHyphenationDic(language) : nullptr;
    const UnicodeString hyphen = m_area.getHyphenationCharacter();

    // Points are tried from the right; the first that fits without shrinking ends the search, and is weighed
    // against the best one that fits by shrinking.
    QmLengthRange best;
    while (minPos <= maxPos) {
        UnicodeString first, rest;
        if (!m_hyphenator.breakWordByHyphenation(m_engine, word, maxPos, minPos, limits, first, rest, dictionary))
            break;
        const int firstLength = first.length();
        QmLengthRange candidate = m_widthBeforeWord + m_area.calcTextWidthRange2(first + hyphen);
        candidate.normalize();
        addLetterSpacing(m_area, first.countChar32(), candidate);
        if (m_previousCount || m_nextCount) {
            // The letters of the neighbouring areas stay in their own areas.
            first.remove(0, std::min(m_previousCount, first.length() - 1));
            rest.truncate(std::max(0, rest.length() - m_nextCount));
        }
        const UnicodeString head(m_text, 0, m_wordStart);
        const UnicodeString tail(m_text, std::min(m_wordStart + n, m_text.length()));
        if (float(candidate.optimum) <= float(m_room)) {
            if (pre.isEmpty() || candidate.getDeviation(m_room) <= -best.getDeviation(m_room)) {
                pre = head + first + hyphen;
                post = rest + tail;
                width = candidate;
            } else {
                width = best;
            }
            return true;
        }
        if (float(candidate.minimum) <= float(m_room) || m_force) {
            pre = head + first + hyphen;
            post = rest + tail;
            best = candidate;
        }
        maxPos = std::min(maxPos, firstLength) - 1;
    }
    if (pre.isEmpty())
        return false;
    if (-best.getDeviation(m_room) < m_before.getDeviation(m_room) || m_force) {
        width = best;
        return true;
    }
    pre.remove();
    post.remove();
    return false;
}

} // namespace

int LineArea::checkExceptionWord(const UnicodeString& text, int position, const QmLang& lang) const
{
    const QmSettings* settings = getSettings();
    QmHyphenation* dictionary = settings ? settings->getHyphenator(lang) : nullptr;
    if (!dictionary)
        return 0;
    return dictionary->checkExceptionWord(text, position, lang, getFormatter());
}

bool LineArea::tryHyphenation(const TextArea* area, ZuLength room, const QmLengthRange& before, int start, int end,
                              UnicodeString& pre, UnicodeString& post, QmLengthRange& width,
                              const HyphenationTraitInfo& info) const
{
    pre.remove();
    post.remove();
    if (!area)
        return false;
    const QmLang language = hyphenationLanguage(area);
    const QmSettings* settings = getSettings();
    QmHyphenation* hyphenator = settings ? settings->getHyphenator(language) : nullptr;
    if (!hyphenator || !hyphenator->isHyphenatableLang(language))
        return false;
    const QmHyphenation::Engine* engine = hyphenator->getHyphenationEngine(language, getFormatter());
    if (checkHyphenLadder(info.ladderCount) < 0)
        return false;
    HyphenationAttempt attempt(*this, *area, *hyphenator, engine, room, before, info);
    return attempt.findWord(start, end) && attempt.choosePoint(language, pre, post, width);
}

} // namespace GyrEngine
