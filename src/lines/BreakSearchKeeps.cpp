// Whether the content of a line before an item offers a break weaker than a keep strength: a weaker keep at an
// edge, a break opportunity inside a text that its own keep allows, or a hyphenation point.
#include "areas/LineArea.h"
#include "areas/text/TextArea.h"
#include "common/ZuNames.h"
#include "engine/FContext.h"
#include "engine/KeepBreak.h"
#include "engine/ProgressItem.h"
#include "lines/BreakSearch.h"
#include "lines/LineWalk.h"
#include "lines/QmHyphenation.h"
#include "properties/FPNames.h"
#include "settings/FormatterSettings.h"
#include "settings/QmSettings.h"

#include <unicode/brkiter.h>
#include <unicode/uchar.h>

namespace GyrEngine {

using namespace ZuCommonNS;

namespace {

// Breaks that the context or the joiners forbid between c1 and c2 do not count.
bool countsAsBreak(char16_t c1, char16_t c2, const FContext* context)
{
    // The two sets look at different sides of the gap: non-starters at the character after it,
    // non-end characters at the one before it.
    if (context && (context->m_nonStarterChars.count(c2) || context->m_nonEndChars.count(c1)))
        return false;
    // A zero width space before the gap lifts this rule, but not the next one: U+2060 still
    // forbids the break there, so the exception matters for other characters of the class, such as
    // U+FEFF.
    if (u_getIntPropertyValue(c2, UCHAR_LINE_BREAK) == U_LB_WORD_JOINER && c1 != 0x200B)
        return false;
    return c1 != 0x200D && c2 != 0x200D && c1 != 0x2060 && c2 != 0x2060;
}

} // namespace

// Walks back from `item` and returns false at the first break weaker than `keep`; true means that
// none was found. An auto keep gives true, and one of Forbidden or above gives false, before any
// item is looked at.
bool LineArea::checkKeepBreakable(std::int32_t keep, InlineProgressItem item, const FContext* context)
{
    const KeepStrength strength(keep);
    if (strength.isAuto())
        return true;
    if (keep >= KeepStrength::Forbidden)
        return false;

    QmSettings* settings = getSettings();
    bool hyphenationProhibited = false;
    // A prohibition, once found, holds for the rest of the walk and also spares later texts the
    // hyphenation step. A permission is not remembered but asked for again each time.
    auto hyphenAllowed = [&]() {
        if (!hyphenationProhibited && checkHyphenationKeepAndLadder())
            hyphenationProhibited = true;
        return !hyphenationProhibited;
    };

    for (; !item.isNone(); stepBack(item)) {
        if (item.getType() == ProgressItem::ItemType::Open) {
            if (item.getKeepStrengthWithPrevious(context) < keep)
                return false;
            continue;
        }
        if (item.getType() != ProgressItem::ItemType::Text)
            continue;
        const auto* text = zu_cast<const TextArea>(item.getArea());
        if (!text || text->isUnbreakable())
            continue;
        // A text kept together at least as strongly as `keep` has no weaker break inside it.
        if (KeepCondition(text->getTrait(fp::keep_together)).withinLine >= keep)
            continue;
        const UnicodeString content = text->getText();
        const int length = content.length();
        if (length < 2)
            continue;

        const ZuScript script = text->getScript();
        const QmLang language(text->getScriptLang());
        UnicodeString prepared;
        // The iterator runs on the prepared copy, while countedBreakAt reads the original text at
        // the same offsets, so the preparation must not shift characters.
        if (script.isCJK())
            prepared = preprocessCJKText(content, text->getLineBreak() != name::strict);
        else
            prepared = preprocessText(content, language, 0, -1);
        auto countedBreakAt = [&](int at) {
            if (!countsAsBreak(content[at - 1], content[at], context))
                return false;
            // A break after a soft hyphen is a hyphenation, so it counts only while the line may
            // still hyphenate.
            return content[at - 1] != 0xAD || hyphenAllowed();
        };
        if (icu::BreakIterator* lines = settings ? settings->getBreakIterator(script) : nullptr) {
            lines->setText(prepared);
            // Only gaps inside the text count, which also keeps both character reads in range. In
            // "ab cd" the boundary at 3 is weighed, and the one at 5, the length, ends the loop.
            for (int at = lines->following(0); at != icu::BreakIterator::DONE && at < length; at = lines->next())
                if (countedBreakAt(at))
                    return false;
        } else {
            // Without an iterator for the script, white space still offers breaks.
            for (int at = 1; at < length; ++at)
                if (isIteratorBoundary(nullptr, prepared, at) && countedBreakAt(at))
                    return false;
        }
        // Starter and end characters of the context offer a break of their own, without the
        // iterator and without the tests of countedBreakAt.
        if (context && (!context->m_starterChars.empty() || !context->m_endChars.empty()))
            for (int i = 1; i < length; ++i)
                if (context->m_starterChars.count(content[i]) || context->m_endChars.count(content[i - 1]))
                    return false;

        // What follows looks for a hyphenation point and uses the settings without a further null
        // test.
        if (script.isCJK() || hyphenationProhibited || !doesHyphenate(text->getTrait(fp::hyphenate)) || !settings)
            continue;
        QmLang hyphenationLanguage = language;
        if (!hyphenationLanguage.hasLanguage())
            hyphenationLanguage = QmLang(UnicodeString(u"en"));
        QmHyphenation* hyphenator = settings->getHyphenator(hyphenationLanguage);
        if (!hyphenator || !hyphenator->isHyphenatableLang(hyphenationLanguage))
            continue;
        // Measured against the whole text: if that is shorter than the minimum, no word in it can
        // be long enough.
        if (text->getTrait(fp::hyphenation_minimum_word_length).getIntegerValue() > length)
            continue;
        QmHyphenation::Engine* engine = hyphenator->getHyphenationEngine(hyphenationLanguage, getFormatter());
        GyrHyphen::HyphenationLimits limits;
        limits.remainCount = text->getTrait(fp::hyphenation_remain_character_count).getIntegerValue();
        limits.pushCount = text->getTrait(fp::hyphenation_push_character_count).getIntegerValue();
        const int mode = settings->getFormatterSettings()->members().hyphenMin;
        // The dictionary's minima fill only limits that are below 1. With mode 2, a remain count
        // of 0, a push count of 3 and minima of 2 and 4, the remain count becomes 2 and is marked
        // as coming from the dictionary, while the push count stays 3.
        if ((mode == 1 || mode == 2) && engine) {
            const std::pair<int, int> minima = hyphenator->getHyphenMin(engine);
            if (limits.remainCount < 1) {
                limits.remainCount = minima.first;
                limits.remainFromDictionary = mode == 2;
            }
            if (limits.pushCount < 1) {
                limits.pushCount = minima.second;
                limits.pushFromDictionary = mode == 2;
            }
        }
        // Reached with a value below 1 when neither the property nor the dictionary gave a usable
        // limit.
        if (limits.remainCount < 1)
            limits.remainCount = 2;
        if (limits.pushCount < 1)
            limits.pushCount = 2;
        UnicodeString pre, post;
        // The position passed leaves room for the push count: 10 characters with a push count of 2
        // give 8. The line's own hyphenation check comes last, so it runs only once a point has
        // been found. The two parts of the word are not used here; the existence of a point is
        // enough.
        if (engine &&
            hyphenator->breakWordByHyphenation(engine, content, length - limits.pushCount, limits.remainCount, limits,
                                               pre, post, nullptr) &&
            hyphenAllowed())
            return false;
    }
    return true;
}

} // namespace GyrEngine
