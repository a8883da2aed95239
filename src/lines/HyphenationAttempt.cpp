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

    UnicodeString text = area->getText();
    end = std::min(end, text.length());
    int wordStart = std::max(start, 0);
    while (wordStart < end && (text[wordStart] == 0x20 || text[wordStart] == 0x200B))
        ++wordStart;
    if (wordStart >= end)
        return false;

    QmLengthRange room0 = before; // the line's width in front of the word
    int previousCount = 0;
    int nextCount = 0;
    float half;
    const bool letterRun = wordStart == 0 && end > 0 && text.length() == 1;
    if (letterRun) {
        LetterRun run = gatherLetters(area, *hyphenator, engine);
        previousCount = run.previousCount;
        nextCount = run.nextCount;
        text = run.text;
        end = text.length();
        room0 -= run.widthBefore;
        // Whether the line ends well enough before the word is judged without the space before it.
        QmLengthRange withoutSpace = room0;
        withoutSpace -= run.spaceBefore;
        half = withoutSpace.getLengthByDeviation(0.5f);
    } else {
        half = before.getLengthByDeviation(0.5f);
    }

    bool force = false;
    const FContext* context = getFContext();
    if (float(room) >= 1.0f || !(context && context->m_dummyMode)) {
        // The line ends well enough before the word.
        if (half >= float(room))
            return false;
    } else {
        force = true;
    }

    while (wordStart < end && !hyphenator->isWordChar(engine, text.char32At(wordStart)))
        wordStart = text.moveIndex32(wordStart, 1);
    int wordEnd = wordStart;
    for (int i = wordStart; i < end; i = text.moveIndex32(i, 1))
        if (hyphenator->isWordChar(engine, text.char32At(i)))
            wordEnd = text.moveIndex32(i, 1);
    QmLengthRange lineBefore = room0;
    // What precedes the word's first letter stands on the line before it. In a run of letters only the area's own
    // character can (the letters gathered before it are word characters), and its glyph string holds just that one.
    if (wordStart > start) {
        auto* glyphs = const_cast<TextArea*>(area)->getTextWithGlyphInfo();
        lineBefore += area->calcTextWidthRange(glyphs, start, wordStart - start);
    }
    const UnicodeString word(text, wordStart, wordEnd - wordStart);
    const int n = word.length();

    const GyrHyphen::HyphenationLimits limits = limitsOf(info);
    int maxPos = n >= info.minimumWordLength ? n - info.pushCount : 0;
    int minPos = info.remainCount;
    if (wordStart > 0 && text[wordStart - 1] == u'/')
        minPos = std::max(info.abbreviationCount + 1, info.remainCount);
    const AreaRoot* root = getAreaRoot();
    const GyrHyphen::QmHyphenationDic* dictionary = root ? root->getHyphenationDic(language) : nullptr;
    const UnicodeString hyphen = area->getHyphenationCharacter();

    // Points are tried from the right; the first that fits without shrinking ends the search, and is weighed
    // against the best one that fits by shrinking.
    QmLengthRange best;
    while (minPos <= maxPos) {
        UnicodeString first, rest;
        if (!hyphenator->breakWordByHyphenation(engine, word, maxPos, minPos, limits, first, rest, dictionary))
            break;
        const int firstLength = first.length();
        QmLengthRange candidate = lineBefore + area->calcTextWidthRange2(first + hyphen);
        candidate.normalize();
        addLetterSpacing(*area, first.countChar32(), candidate);
        if (previousCount || nextCount) {
            // The letters of the neighbouring areas stay in their own areas.
            first.remove(0, std::min(previousCount, first.length() - 1));
            rest.truncate(std::max(0, rest.length() - nextCount));
        }
        const UnicodeString head(text, 0, wordStart);
        const UnicodeString tail(text, std::min(wordStart + n, text.length()));
        if (float(candidate.optimum) <= float(room)) {
            if (pre.isEmpty() || candidate.getDeviation(room) <= -best.getDeviation(room)) {
                pre = head + first + hyphen;
                post = rest + tail;
                width = candidate;
            } else {
                width = best;
            }
            return true;
        }
        if (float(candidate.minimum) <= float(room) || force) {
            pre = head + first + hyphen;
            post = rest + tail;
            best = candidate;
        }
        maxPos = std::min(maxPos, firstLength) - 1;
    }
    if (pre.isEmpty())
        return false;
    if (-best.getDeviation(room) < before.getDeviation(room) || force) {
        width = best;
        return true;
    }
    pre.remove();
    post.remove();
    return false;
}

} // namespace GyrEngine
