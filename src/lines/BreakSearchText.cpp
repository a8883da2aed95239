// Where a text area of a full line is cut: the scan over its break opportunities from its start, which keeps the
// last one where the line still fits, and the decision at the first one that does not.
//
// The rules and the break iterators see the text in context: the texts of the areas around it are joined before
// and after it (the lead and the tail), and a copy of that joined text made for break analysis stands beside it.
// Offsets without qualification are offsets in the joined text; the text itself starts at m_p.
#include "areas/AreaFlags.h"
#include "areas/LineArea.h"
#include "areas/text/TextArea.h"
#include "common/ZuChar.h"
#include "common/ZuNames.h"
#include "engine/FContext.h"
#include "engine/KeepBreak.h"
#include "font/QmFont.h"
#include "fotree/FObject.h"
#include "lines/BreakSearch.h"
#include "lines/LineWalk.h"
#include "lines/QmHyphenation.h"
#include "properties/FPNames.h"
#include "settings/FormatterSettings.h"
#include "settings/QmSettings.h"

#include <cfloat>
#include <cmath>
#include <unicode/brkiter.h>
#include <unicode/uchar.h>
#include <unicode/uscript.h>

namespace GyrEngine {

using namespace ZuCommonNS;
using ItemType = ProgressItem::ItemType;

namespace {

// How many candidates may be examined in a row before the width of the text so far is checked against the line.
constexpr int s_widthCheckInterval = 1000;
// The scan gives up once the text so far is wider than this many line widths: for a line of 100,
// beyond 150. chooseWindow sizes its window by the same factor, so both agree on where a text has
// run well past the line.
constexpr float s_widthCheckFactor = 1.5f;
// A text longer than this is searched first in a window of its start: the scan stops near the line's end, so it
// need not copy and prepare the whole rest of a long run at every break. A scan that reaches the window's end
// (less a margin for the context the rules read) runs again on the whole text.
constexpr int s_windowThreshold = 4096;
// Units at the window's end that the scan does not break at, so that rules which look ahead still
// find real text there. The window is made two margins longer than the scan needs, and
// settleScanStart takes one off the limit.
constexpr int s_windowMargin = 64;

// What the scan reads past either end of the joined text.
constexpr UChar32 s_noCharacter = 0xFFFF;
// A break after either shows the hyphenation character: the second only where the text is hyphenated.
constexpr UChar32 s_softHyphen = 0xAD;
constexpr UChar32 s_zeroWidthNonJoiner = 0x200C;

// The characters that may be dropped around a cut. The set differs from isWhiteSpace: the
// zero-width space counts here, tabs and line ends do not.
bool isSpaceOrZeroWidthSpace(UChar32 c)
{
    return c == 0x20 || c == 0x200B;
}

// What separates words for followWord and the widow word check. A zero-width space is not in it,
// so it does not end a word there.
bool isWhiteSpace(UChar32 c)
{
    return c == 0x09 || c == 0x0A || c == 0x0D || c == 0x20;
}

// Soft hyphen, hyphen-minus, hyphen and non-breaking hyphen. A word that holds one counts as
// already hyphenated.
bool isHyphen(UChar32 c)
{
    return c == s_softHyphen || c == 0x2D || c == 0x2010 || c == 0x2011;
}

int lineBreakClass(UChar32 c)
{
    return u_getIntPropertyValue(c, UCHAR_LINE_BREAK);
}

// True for an empty text too. Reading single code units is enough, because all four white space
// characters lie outside the surrogate range.
bool isWhiteSpaceOnly(const UnicodeString& text)
{
    for (int i = 0; i < text.length(); ++i)
        if (!isWhiteSpace(text[i]))
            return false;
    return true;
}

// Compares all four lengths with a tiny absolute tolerance, and a NaN on either side makes the
// ranges differ. measureBreak uses it to notice a candidate that adds no width to the line.
bool sameWithin(const QmLengthRange& a, const QmLengthRange& b)
{
    auto same = [](float x, float y) { return std::fabs(x - y) <= FLT_EPSILON; };
    return same(a.value, b.value) && same(a.minimum, b.minimum) && same(a.optimum, b.optimum) &&
           same(a.maximum, b.maximum);
}

// Shifts all four lengths by the same amount, so the room between minimum, optimum and maximum
// stays as it was.
void addToEach(QmLengthRange& range, float amount)
{
    range.value = float(range.value) + amount;
    range.minimum = float(range.minimum) + amount;
    range.optimum = float(range.optimum) + amount;
    range.maximum = float(range.maximum) + amount;
}

bool isThaiGroupScript(ZuScript script)
{
    const int code = script.getCode();
    return code == USCRIPT_THAI || code == USCRIPT_LAO || code == USCRIPT_KHMER || code == USCRIPT_MYANMAR;
}

} // namespace

// Both output strings are cleared first, so a result that cuts nothing leaves them empty whatever
// the caller passed in. The search starts windowed; run() repeats it on the whole text where the
// window turns out too short.
TextCut LineArea::findBreakPosInText(TextArea* text, ZuLength width, UnicodeString& before, UnicodeString& after,
                                     int flags)
{
    before.remove();
    after.remove();
    if (!text)
        return TextCut::None;
    return TextBreakSearch(*this, *text, width, before, after, flags, true).run();
}

// Only stores its arguments; all the work is in run(). The zone limit starts as an auto length,
// which weighBreak recognises as NaN and reads as "no hyphenation zone".
TextBreakSearch::TextBreakSearch(LineArea& line, TextArea& text, ZuLength width, UnicodeString& before,
                                 UnicodeString& after, int flags, bool windowed)
    : m_line(line), m_text(text), m_width(width), m_before(before), m_after(after), m_flags(flags),
      m_windowed(windowed), m_context(line.getFContext()), m_settings(line.getSettings()),
      m_zoneLimit(ZuLength::autoLength()), m_previousItem(nullptr, ItemType::None), m_nextItem(nullptr, ItemType::None)
{
}

TextBreakSearch::~TextBreakSearch() = default;

// The preparation steps build on each other and must keep this order: the lead fixes m_p,
// settleWordBreak fixes the character mode that the tail reads, and the iterators need lead and
// tail to be complete. Then the scan collects candidates, resolve() settles an overflow, and
// assemble() turns the chosen position into strings and a result.
TextCut TextBreakSearch::run()
{
    // The break iterators and the hyphenator come from the settings, so nothing can be searched
    // without them.
    if (!m_settings)
        return TextCut::None;
    prepareLanguage();
    // What the line already holds where this text begins. Each measured width includes it, and
    // chooseWindow subtracts its minimum, so it must be known before the window is chosen.
    m_startAmount = InlineProgressItem(&m_text, ItemType::Text).getAmountAtBreak();
    if (m_windowed)
        chooseWindow();
    gatherLeadText();
    settleWordBreak();
    gatherTailText();
    prepareIterators();
    settleScanStart();
    prepareHyphenation();
    // The search starts with a break right in front of the text as the last one that fits. If no
    // better one is found, the cut offset becomes 0, which cutAt hands to resultAtCutZero.
    m_last = Break{m_p, m_startAmount, m_initialCharBefore, 0, 0, false};

    const ScanEnd end = scan();
    // A new object repeats the search, because the joined text, the iterators and the candidates
    // all belong to the window. It is created with windowed false, so there is at most one
    // repetition.
    if (end == ScanEnd::WindowExceeded)
        return TextBreakSearch(m_line, m_text, m_width, m_before, m_after, m_flags, false).run();
    // Only an overflow needs a decision. After the other ends the last candidate goes straight to
    // assemble(). Step::Return means that m_result is final and the two strings are already as
    // they should be.
    if (end == ScanEnd::Overflow) {
        const Step step = resolve();
        if (step == Step::Return)
            return m_result;
    }
    return assemble();
}

// --- Preparation.

void TextBreakSearch::prepareLanguage()
{
    m_source = m_text.getText();
    m_n = m_source.length();
    m_lang = QmLang(m_text.getScriptLang());
    m_script = m_text.getScript();
    // CJK text is not hyphenated, and a soft hyphen in it gives no break either: hyphenAt then
    // answers Forbidden.
    if (m_script.isCJK()) {
        m_hyphenate = false;
        m_softHyphensOff = true;
    } else {
        const ZuValue hyphenate = m_text.getTrait(fp::hyphenate);
        m_hyphenate = LineArea::doesHyphenate(hyphenate);
        m_softHyphensOff = hyphenate.getNameValue() == name::none;
        // Thai text is cut by dictionary breaks that show a hyphen, so it needs the hyphenation
        // ladder to allow another hyphenated line. The hyphen's width is fetched now because it is
        // added to each candidate inside the text.
        m_thaiHyphenation = m_hyphenate && m_script.getCode() == USCRIPT_THAI && m_line.checkHyphenLadder(-1) >= 0;
        if (m_thaiHyphenation)
            m_hyphenWidth = m_text.calcTextWidthRange2(m_text.getHyphenationCharacter()).value;
    }
    // A cell measured for its column widths keeps its words whole, whatever word-wrap says: its minimum width is
    // that of its widest word.
    const bool measuring = m_context && m_context->m_measuringMode;
    // In an emergency a break may fall where the word rules would not allow one. This is a first
    // value: gatherLeadText sets it where something other than text precedes, and settleWordBreak
    // sets it for upright text.
    m_emergency = !measuring && ((m_context && m_context->m_dummyMode) ||
                                 m_text.getTrait(fp::word_wrap).getNameValue() == name::break_word);

    // Hanging of the last character is kept only for the last item of a complete paragraph. There
    // it also switches on End, because tryHanging leaves at once when neither End nor AllowEnd is
    // set.
    if (const FObject* fo = m_line.getFObject()) {
        m_hanging = fo->getHangingPunctuation();
        if (!(m_flags & TextBreakFlag::LastItemOfCompleteParagraph))
            m_hanging &= ~HangingPunctuation::Last;
        else if (m_hanging & HangingPunctuation::Last)
            m_hanging |= HangingPunctuation::End;
    }

    const ZuName treatment = m_text.getTrait(fp::white_space_treatment).getNameValue();
    m_trailingSpacesRemoved =
        (m_flags & TextBreakFlag::SuppressesSpaceAtBreak) &&
        (treatment == name::ignore_if_before_linefeed || treatment == name::ignore_if_surrounding_linefeed);
    // The length up to the last character that counts for the line. With spaces removed at the
    // break, "ab" followed by two spaces has m_n = 4 and a content length of 2; otherwise both are
    // equal.
    m_contentLength = m_n;
    if (m_trailingSpacesRemoved)
        while (m_contentLength > 0 && isSpaceOrZeroWidthSpace(m_source[m_contentLength - 1]))
            --m_contentLength;
}

// Picks how much of a long text is joined and prepared. The result goes into m_window, where -1
// stands for the whole text.
void TextBreakSearch::chooseWindow()
{
    m_window = -1;
    if (m_n <= s_windowThreshold)
        return;
    // The first offset where the text has run well past the line's end, found on the prefix sums of its widths.
    auto* glyphs = m_text.getTextWithGlyphInfo();
    // The text width at which the line is surely overrun. For a width of 100 and a start amount of
    // 20 it is 1.5 * 100 - 20 = 130.
    const float limit = s_widthCheckFactor * float(m_width) - float(m_startAmount.minimum);
    int low = 0;
    int high = m_n;
    // A binary search that relies on the width growing with the offset. It ends at the first
    // offset whose minimum width exceeds the limit, or at m_n if none before the end does.
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (float(m_text.calcTextWidthRange(glyphs, 0, middle).minimum) > limit)
            high = middle;
        else
            low = middle + 1;
    }
    // The width check in nextGap runs only after 1000 gaps without a new candidate, so the scan
    // may go that far beyond the offset found. For low = 200 the window is 200 + 1000 + 128 =
    // 1328.
    const int window = low + s_widthCheckInterval + 2 * s_windowMargin;
    // A window that would leave no more than a margin of the text out saves nothing, so the whole
    // text is used. With 5000 units, a window of 1328 is taken and one of 5128 is not.
    if (window < m_n - s_windowMargin)
        m_window = window;
}

// Walks back over the content before the text and joins it in front. m_lead ends up in reading
// order, while m_leadPieces runs from the nearest piece to the farthest, the order leadWidthAfter
// counts on.
void TextBreakSearch::gatherLeadText()
{
    m_previousItem = InlineProgressItem(&m_text, ItemType::Text);
    stepItem(m_previousItem, &ProgressItem::previousContentItem);
    m_nextItem = InlineProgressItem(&m_text, ItemType::Text);
    stepItem(m_nextItem, &ProgressItem::nextContentItem);
    // These pointers are set only where the direct neighbour is text, so a null pointer means that
    // there is no neighbour or that it is another kind of content.
    if (m_previousItem.getType() == ItemType::Text)
        m_previousText = zu_cast<const TextArea>(m_previousItem.getArea());
    if (m_nextItem.getType() == ItemType::Text)
        m_nextText = zu_cast<const TextArea>(m_nextItem.getArea());

    const bool letterSpaced = m_text.getSpace(QmSide(QmSide_start)).kind == QmSpace::SSLetterSpacing ||
                              m_text.getSpace(QmSide(QmSide_end)).kind == QmSpace::SSLetterSpacing;
    const bool thaiInterCharacter = m_script.getCode() == USCRIPT_THAI && m_text.textFont().isJustifyInterCharacter();
    bool takeNext = false;
    bool adjacent = true;
    InlineProgressItem walk(&m_text, ItemType::Text);
    while (stepItem(walk, &ProgressItem::previousContentItem)) {
        // Anything but text ends the lead, and the text may then be broken anywhere in an
        // emergency.
        if (walk.getType() != ItemType::Text) {
            m_emergency = true;
            break;
        }
        const auto* text = zu_cast<const TextArea>(walk.getArea());
        if (!text)
            break;
        const UnicodeString content = text->getText();
        // With Thai inter-character justification the lead takes the whole run of texts in the
        // same script; a text of another script ends it before being joined.
        if (thaiInterCharacter && text->getScript() != m_script)
            break;
        // The piece is joined before the tests below, so the one that ends the walk still belongs
        // to the lead and gives the rules their context.
        m_lead.insert(0, content);
        m_leadPieces.push_back({text, content.length()});
        if (thaiInterCharacter)
            continue;
        // Letter-spaced text comes in small pieces, so the walk goes on through pieces that begin
        // with a letter. The first that does not ends it, and its first character becomes the one
        // recorded for the break before the text, or 0 if the piece is empty.
        if (letterSpaced) {
            if (content.isEmpty() || !u_isUAlphabetic(content.char32At(0))) {
                m_initialCharBefore = content.isEmpty() ? 0 : content.char32At(0);
                break;
            }
            continue;
        }
        // White space right before the text says little about the break, so the piece after it is
        // taken without a further test. For a lead of "foo" and " ", the space sets takeNext,
        // "foo" is joined and clears it, and the tests below apply from the next piece on.
        if (isWhiteSpaceOnly(content)) {
            takeNext = takeNext || adjacent;
            adjacent = false;
            continue;
        }
        adjacent = false;
        if (takeNext) {
            takeNext = false;
            continue;
        }
        // Enough context: more than one unit is joined, and the amount at this piece lies within
        // the line's width.
        if (m_lead.length() > 1 && float(walk.getItemAmount().optimum) <= float(m_width))
            break;
    }
    // An object that precedes closing punctuation holds it on the line: no break falls before that punctuation.
    if (m_lead == UnicodeString(u"\uFFFC") && m_n > 0) {
        const int lb = lineBreakClass(m_source.char32At(0));
        if (lb == U_LB_CLOSE_PUNCTUATION || lb == U_LB_EXCLAMATION || lb == U_LB_HYPHEN || lb == U_LB_NONSTARTER ||
            lb == U_LB_QUOTATION || lb == U_LB_CLOSE_PARENTHESIS)
            m_lead = UnicodeString(m_script.getA());
    }
    // Set only now, because the replacement above may have another length than the object
    // character. All later offsets in the joined text build on it.
    m_p = m_lead.length();
}

// Turns word-break and upright setting into the switches of the scan. It can only take away the
// hyphenation that prepareLanguage allowed, so it has to run after it.
void TextBreakSearch::settleWordBreak()
{
    const ZuName wordBreak = m_text.getTrait(fp::word_break).getNameValue();
    // keep-non-spaces implies keep-all and adds its own test in isBreakOpportunity, one that is
    // not lifted in an emergency.
    m_keepNonSpaces = wordBreak == name::keep_non_spaces;
    m_keepAll = m_keepNonSpaces || wordBreak == name::keep_all;
    if (m_keepAll) {
        m_hyphenate = false;
        m_thaiHyphenation = false;
    }
    // Upright text is broken between characters: it counts as break-all, is never hyphenated, and
    // may always use the emergency break.
    m_upright = m_text.checkGlyphOrientationAndUpright(0xFFFF);
    if (m_upright) {
        m_hyphenate = false;
        m_emergency = true;
    }
    m_breakAll = m_upright || wordBreak == name::break_all;
    // In character mode the word rules are skipped: no abbreviations, numbers, exception words, or
    // watch for single words at the line's end.
    m_characterMode = (m_flags & TextBreakFlag::BreakAnywhere) || isLatinBreakAll();
    if (m_hyphenate && !m_keepAll && !m_upright)
        if (const FObject* fo = m_line.getFObject()) {
            // The limit is the offset on the line from which hyphenation is no longer wanted. With
            // a width of 300 and a zone of 50 it is 250: a break that already reaches 250 is good
            // enough without a hyphen. A NaN zone means no limit.
            const float zone = fo->getHyphanationZone();
            m_zoneLimit = std::isnan(zone) ? ZuLength::autoLength() : ZuLength(float(m_width) - zone);
        }
}

void TextBreakSearch::gatherTailText()
{
    // A count of 0 switches off all abbreviation tests, here and in resolve().
    m_abbreviationCount = m_characterMode ? 0 : m_line.getAbbreviationCharacterCount();
    if (m_window >= 0)
        return; // the scan stops long before the text's end
    // The following text always enters the tail. Whether more texts follow it depends on the keeps
    // between them and on `candidate`, which says that the tail so far may still need its
    // continuation to be judged.
    if (m_nextText) {
        m_tail = m_nextText->getText();
        bool candidate =
            (m_tail.length() == 1 &&
             ((m_hanging & (HangingPunctuation::End | HangingPunctuation::AllowEnd)) ||
              (m_flags & (TextBreakFlag::CompareMinimum | TextBreakFlag::AvoidWidowWordsMinimumFits |
                          TextBreakFlag::AvoidWidowWordsCJK)))) ||
            (!m_characterMode && m_abbreviationCount > 0 && !m_tail.isEmpty() && [&] {
                const int lb = lineBreakClass(m_tail.char32At(0));
                return lb != U_LB_CARRIAGE_RETURN && lb != U_LB_LINE_FEED && lb != U_LB_SPACE && lb != U_LB_ZWSPACE;
            }());
        // Stays true only if the loop runs out of items. It then means that the tail holds all the
        // content that is known so far.
        bool ranToEnd = true;
        InlineProgressItem visit = m_nextItem;
        while (stepItem(visit, &ProgressItem::nextContentItem)) {
            if (visit.getType() != ItemType::Text) {
                ranToEnd = false;
                break;
            }
            const UnicodeString content = visit.getArea()->getText();
            // A text that must not be parted from the one before it joins the tail whatever it
            // contains.
            if (visit.getKeepStrengthWithPrevious(nullptr) >= KeepStrength::Forbidden) {
                m_tail += content;
            } else if (candidate) {
                // A single space decides nothing, so the walk goes on behind it. Any other tail
                // takes this one further piece, and the result is judged at once.
                const bool loneSpace = m_tail == UnicodeString(u" ");
                m_tail += content;
                if (!loneSpace) {
                    ranToEnd = false;
                    candidate =
                        m_abbreviationCount > 0 && LineArea::checkAbbreviation(m_tail, m_abbreviationCount, 0, -1);
                    break;
                }
            } else {
                ranToEnd = false;
                break;
            }
            // From the second piece on only an abbreviation keeps the tail open; the
            // single-character reasons above applied to the first piece alone.
            candidate = m_abbreviationCount > 0 && LineArea::checkAbbreviation(m_tail, m_abbreviationCount, 0, -1);
        }
        m_tailAbbreviation = candidate;
        // The abbreviation reaches the end of what is known and the paragraph may still grow.
        // keepAbbreviationWhole then answers KeepWithFollowing rather than deciding on half of the
        // text.
        m_tailMustStay = ranToEnd && candidate && !(m_flags & TextBreakFlag::ParagraphComplete);
    } else if (m_nextItem.isContentItem()) {
        // A special area: it breaks like an opening bracket.
        m_tail = m_lang.getISO3Language() == UnicodeString(u"jpn") ? UnicodeString(u"\uFF08") : UnicodeString(u"(");
        if (m_nextItem.getArea()->isLeader()) {
            m_leader = m_nextItem.getArea();
            float pattern = 0.0f;
            if (const Area* child = m_leader->getFirstChildArea(); child && child->isTextArea())
                if (const GyrFont::QmFont* font = m_line.getFont(false))
                    pattern = font->getTextWidth1(m_line.getFontSize(), child->getText());
            // A leader needs at least its minimum width or one repetition of its pattern,
            // whichever is larger. widthUpTo adds this to candidates that lie past the text's end.
            m_leaderWidth = std::max(float(m_leader->getIPDimRange().minimum), pattern);
        }
    }
}

// Builds the joined text and its prepared copy and chooses the iterators. The same offsets are
// used in both strings, so the preparation has to keep each character at its place.
void TextBreakSearch::prepareIterators()
{
    const UnicodeString body = m_window >= 0 ? UnicodeString(m_source, 0, m_window) : m_source;
    m_joined = m_lead + body + m_tail;
    const bool previousCJK = m_previousText && m_previousText->getScript().isCJK();
    const bool nextCJK = m_nextText && m_nextText->getScript().isCJK();
    // One CJK text among the three neighbours is enough for the CJK preparation. Lead and body are
    // prepared separately and the tail is added as it stands; m_cjkMode also selects the CJK widow
    // rules later on.
    if (!previousCJK && !nextCJK && !m_script.isCJK()) {
        m_prepared = m_line.preprocessText(m_joined, m_lang, 0, -1);
    } else {
        const bool relax = m_text.getLineBreak() != name::strict;
        m_prepared = m_line.preprocessCJKText(m_lead, relax) + m_line.preprocessCJKText(body, relax) + m_tail;
        m_cjkMode = true;
    }
    const bool applyingTotalFit = m_context && m_context->m_applyingTotalFit;
    m_primaryIsCharacter =
        isLatinBreakAll() || ((m_flags & TextBreakFlag::BreakAnywhere) && m_emergency && !applyingTotalFit);
    // Kept apart from m_primary, because the iterator of the previous text is compared with this
    // one even where the search itself runs on characters.
    icu::BreakIterator* ownLines = m_settings->getBreakIterator(m_script);
    m_primary = m_primaryIsCharacter ? m_settings->getCharBreakIterator(m_lang) : ownLines;
    if (m_primary)
        m_primary->setText(m_prepared);
    // The gaps up to the start of the text are judged by the previous text's iterator, those
    // behind it by the text's own. Where both are the same object, the text is set on it only
    // once.
    m_boundary = m_primary;
    if (m_previousText) {
        m_previousUpright = m_previousText->checkGlyphOrientationAndUpright(0xFFFF);
        icu::BreakIterator* previousLines = m_settings->getBreakIterator(m_previousText->getScript());
        if (previousLines && (previousLines != ownLines || (m_previousUpright && !m_upright))) {
            m_boundary = previousLines;
            if (m_boundary != m_primary)
                m_boundary->setText(m_prepared);
        }
    }
}

// Decides where the scan starts and where it must stop. It may start inside the lead: weighBreak
// takes no break there, but the watch over words and the note of a hyphen before the text need to
// see those characters.
void TextBreakSearch::settleScanStart()
{
    m_scanStart = m_p;
    const bool separateBoundary = m_boundary != m_primary;
    // Spaces, digits and common punctuation belong to no script, so they do not tie the edge to
    // the previous text's iterator.
    const bool leadEndsCommon =
        m_p > 0 && uscript_getScript(m_prepared.char32At(m_prepared.moveIndex32(m_p, -1)), nullptr) == USCRIPT_COMMON;
    if ((!m_primaryIsCharacter || m_previousUpright) && (!separateBoundary || leadEndsCommon)) {
        // Steps back over the spaces before the text and then over one more character. For a lead
        // of "foo " the start goes from 4 to 3 and then to 2, the last letter of the word.
        int start = m_p;
        while (start > 0 && m_prepared[start - 1] == 0x20)
            --start;
        if (start > 0)
            start = m_prepared.moveIndex32(start, -1);
        m_scanStart = start;
    }
    // The limit is the last position a break may have. A tail whose script uses another iterator
    // is left out, since this text's iterator cannot judge the gaps in it; the rules may still
    // read it as context.
    m_scanLimit = m_joined.length();
    if (m_window >= 0)
        m_scanLimit -= s_windowMargin;
    else if (m_nextText &&
             m_settings->getBreakIterator(m_nextText->getScript()) != m_settings->getBreakIterator(m_script))
        m_scanLimit -= m_tail.length();
}

void TextBreakSearch::prepareHyphenation()
{
    // Text without a language is hyphenated as English. The exception words below use the text's
    // own language without this replacement.
    QmLang language = m_lang;
    if (!language.hasLanguage())
        language = QmLang(ZuLang(UnicodeString(u"en")));
    m_hyphenator = m_settings->getHyphenator(language);
    m_engine = m_hyphenator ? m_hyphenator->getHyphenationEngine(language, m_line.getFormatter()) : nullptr;
    const bool withAbbreviation = !m_characterMode && m_script.isLatinGroup();
    // Holds the hyphenation limits for the whole search. Besides tryHyphenation, the Thai part
    // lengths and the rule for words that already hold a hyphen read it, so it must exist before
    // the scan starts.
    m_info.emplace(&m_line, &m_text, withAbbreviation, m_hyphenator, m_engine);
    m_avoidSingleWords = m_settings->isAvoidSingleWordsEndOfLine(m_lang);
    m_avoidOrphanHyphen = m_settings->isAvoidOrphansHyphen(m_lang);
    // A clone, so that the word checks work on an iterator of their own and leave the one in the
    // settings alone.
    if (m_avoidSingleWords)
        if (icu::BreakIterator* characters = m_settings->getCharBreakIterator(m_lang))
            m_characters.reset(characters->clone());
    m_lookForExceptions = !m_characterMode && isThaiGroupScript(m_script);
    if (m_lookForExceptions) {
        m_exceptionDictionary = m_settings->getHyphenator(m_lang);
        if (m_exceptionDictionary)
            m_exceptionEngine = m_exceptionDictionary->getHyphenationEngine(m_lang, m_line.getFormatter());
    }
}

// The number of visible Thai characters in the text before `offset`. The count between two offsets
// is the difference of two calls.
int TextBreakSearch::visibleThaiUpTo(int offset)
{
    // Counted once for the text, so that the counts on both sides of each candidate cost nothing.
    if (m_visibleThai.empty()) {
        // One entry more than the text has units: entry k counts the characters before k, so entry
        // 0 is 0 and entry m_n is the total.
        m_visibleThai.assign(m_n + 1, 0);
        for (int k = 0; k < m_n; ++k)
            m_visibleThai[k + 1] =
                m_visibleThai[k] + (U16_IS_TRAIL(m_source[k]) ? 0 : countThaiConsonantsVowels(m_source, k, k + 1));
    }
    return m_visibleThai[std::clamp(offset, 0, m_n)];
}

bool TextBreakSearch::hyphenForbiddenHere()
{
    // The keep and the ladder are the line's: they are read once for the search.
    if (!m_hyphenForbidden)
        m_hyphenForbidden = m_line.checkHyphenationKeepAndLadder();
    return *m_hyphenForbidden;
}

// --- The scan.

UChar32 TextBreakSearch::joinedAt(int offset) const
{
    // Outside the joined text it answers a noncharacter, which isBreakOpportunity takes as the
    // edge of the text.
    return offset >= 0 && offset < m_joined.length() ? m_joined.char32At(offset) : s_noCharacter;
}

UChar32 TextBreakSearch::preparedAt(int offset) const
{
    return offset < m_prepared.length() ? m_prepared.char32At(offset) : s_noCharacter;
}

// The line's width if it ended at `end`, an offset in the text and not in the joined text. It
// starts from the amount before the text and can include the hyphenation character measured in
// hyphenAt.
QmLengthRange TextBreakSearch::widthUpTo(int end, bool withHyphen) const
{
    QmLengthRange width = m_text.calcTextWidthRange(m_text.getTextWithGlyphInfo(), 0, std::clamp(end, 0, m_n));
    width += m_startAmount;
    width.normalize();
    if (withHyphen)
        width += m_hyphenRange;
    // Past the text's end the text counts in full, plus either the leader or the start of the
    // following text. With m_n = 10 and end = 12, the first two units of the next text are added.
    if (end > m_n) {
        if (m_leader) {
            addToEach(width, m_leaderWidth);
        } else if (m_nextText) {
            auto* next = const_cast<TextArea*>(m_nextText);
            const int units = std::min(end - m_n, next->getText().length());
            width += next->calcTextWidthRange(next->getTextWithGlyphInfo(), 0, units);
        }
    }
    return width;
}

QmLengthRange TextBreakSearch::leadWidthAfter(int position) const
{
    // The lead text's characters from `position` to the text, measured in the areas they come from.
    QmLengthRange width;
    width.normalizeZeroDefault();
    int pieceEnd = m_p;
    // The pieces run from the text backwards. With m_p = 5, piece lengths 2 and 3 and position 1,
    // the first piece covers 3 to 5 and counts fully; the second covers 0 to 3 and counts from its
    // unit 1.
    for (const LeadPiece& piece : m_leadPieces) {
        const int pieceStart = pieceEnd - piece.length;
        if (pieceEnd <= position)
            break;
        const int from = std::max(position, pieceStart) - pieceStart;
        auto* text = const_cast<TextArea*>(piece.text);
        width += text->calcTextWidthRange(text->getTextWithGlyphInfo(), from, piece.length - from);
        pieceEnd = pieceStart;
    }
    return width;
}

bool TextBreakSearch::isBreakOpportunity(int i, int j, UChar32 before, UChar32 after, UChar32 preBefore,
                                         UChar32 preAfter)
{
    // The tests go from the strictest to the most general: the keep rules, inseparable characters,
    // the rule for the pair, and the iterator last. In an emergency the keep-all test is skipped.
    if (m_keepNonSpaces && !LineArea::isBoundaryKeepNonSpaces(before, after))
        return false;
    if (m_keepAll && !m_emergency && !LineArea::isBoundaryKeepWord(before, after))
        return false;
    // At an edge of the joined text there is no pair to judge, so the position is not refused by
    // the pair rules or the iterator. That is how the end of the text becomes a candidate.
    if (before != s_noCharacter && after != s_noCharacter) {
        if (ZuChar::isInseparableCharEx(m_joined, i, 2))
            return false;
        // The rule can allow or refuse the break by itself; the iterator is asked only where the
        // rule leaves it open.
        const LineArea::BoundaryVerdict verdict = LineArea::isBoundary(before, after, preBefore, preAfter, m_context);
        if (verdict == LineArea::BoundaryVerdict::NoBreak)
            return false;
        if (verdict == LineArea::BoundaryVerdict::IteratorDecides &&
            !isIteratorBoundary(j > m_p ? m_primary : m_boundary, m_prepared, j)) {
            // A hyphen inside the word tells the hyphenation that the word already holds one.
            if (!m_info->hyphenateHyphenatedWords && isHyphen(before))
                m_last.charBefore = before;
            return false;
        }
    }
    // Break-all for Latin text would also break in front of a space. The space stays with the text
    // before it unless there is an emergency.
    if (isLatinBreakAll() && !m_emergency && isSpaceOrZeroWidthSpace(preAfter))
        return false;
    return true;
}

TextBreakSearch::ScanEnd TextBreakSearch::scan()
{
    const bool followWords = !m_characterMode && (m_avoidSingleWords || m_avoidOrphanHyphen);
    // Starts as if a word began at the scan start, or as if the scan were already inside a run of
    // spaces.
    WordWatch words{m_scanStart, isWhiteSpace(joinedAt(m_scanStart)), 0};
    int sinceCheck = 0;
    for (int i = m_scanStart;;) {
        if (i >= m_joined.length())
            return ScanEnd::Complete;
        Gap gap;
        if (const std::optional<ScanEnd> end = nextGap(i, sinceCheck, gap))
            return *end;
        // followWord runs at every gap, also where no break is possible, because it keeps track of
        // where words begin. Calling it only for real opportunities would lose word starts.
        const bool singleWordKept = followWords && followWord(words, gap);
        if (!singleWordKept && isBreakOpportunity(gap.i, gap.j, gap.before, gap.after, gap.preBefore, gap.preAfter))
            if (const std::optional<ScanEnd> end = weighBreak(gap, sinceCheck))
                return *end;
        // The scan goes on from the gap's end and not from i + 1, so the inside of a number or an
        // exception word that nextGap skipped is never looked at.
        i = gap.j;
    }
}

// Moves to the next position at which a break could fall. The answer is empty when `gap` was
// filled, otherwise the reason for the scan to stop.
std::optional<TextBreakSearch::ScanEnd> TextBreakSearch::nextGap(int i, int& sinceCheck, Gap& gap)
{
    int j = m_joined.moveIndex32(i, 1);
    // cutAt reads this when no cut was found: it tells whether the scan stopped inside the text or
    // went past it.
    m_lastExamined = j;
    const ScanEnd pastLimit = m_window >= 0 ? ScanEnd::WindowExceeded : ScanEnd::PastLimit;
    if (j > m_scanLimit)
        return pastLimit;
    // The count restarts at each new candidate, so the check catches only long stretches without a
    // break that fits, such as one endless word.
    if (++sinceCheck >= s_widthCheckInterval) {
        if (float(widthUpTo(j - m_p, false).optimum) > s_widthCheckFactor * float(m_width)) {
            // Larger than any offset, so that cutAt answers RetryMinimum when there is no
            // candidate to fall back on.
            m_lastExamined = INT_MAX;
            return ScanEnd::PastLimit;
        }
        sinceCheck = 0;
    }
    if (m_lookForExceptions) {
        // The engine that the line's checkExceptionWord would look up, found once for the search.
        const int word =
            m_exceptionDictionary ? m_exceptionDictionary->checkExceptionWord(m_exceptionEngine, m_joined, i) : 0;
        // A negative answer ends the look-up for the rest of the scan. A length of 2 or more moves
        // the gap behind the word: with i = 10 and a length of 4, j becomes 14 and i becomes 13.
        if (word < 0) {
            m_lookForExceptions = false;
        } else if (word >= 2) {
            j = std::min(i + word, m_joined.length());
            i = m_joined.moveIndex32(j, -1);
            if (j > m_scanLimit)
                return pastLimit;
        }
    }
    if (!m_characterMode) {
        // With a window the number may run on into the margin, so that a number cut off by the
        // limit is still recognised as a whole.
        const int numberLimit = m_window >= 0 ? m_joined.length() : m_scanLimit;
        const int number = LineArea::checkNumericText(m_joined, i, numberLimit);
        // The answer is the offset of the number's last character. For "3.50" starting at 20 it is
        // 23, and the next gap examined is the one after the 0.
        if (number >= 0 && number > i) {
            i = number;
            j = m_joined.moveIndex32(i, 1);
            if (j > m_scanLimit)
                return pastLimit;
        }
    }
    gap = Gap{i, j, joinedAt(i), joinedAt(j), preparedAt(i), preparedAt(j)};
    return std::nullopt;
}

// Says whether a break at this gap is refused because it would leave a single-character word at
// the line's end or a lone hyphen behind. `words` carries the start and size of the current word
// from gap to gap.
bool TextBreakSearch::followWord(WordWatch& words, const Gap& gap) const
{
    bool kept = false;
    if (isWhiteSpace(gap.after)) {
        if (!words.inSpaceRun) {
            words.inSpaceRun = true;
            // Measured once, when the space after the word is reached. Words that began before the
            // text count as 0 and are not held back.
            words.wordSize =
                words.wordStart >= m_p && m_avoidSingleWords
                    ? LineArea::checkAvoidSingleWordsEndOfLine(m_joined, words.wordStart, gap.j, m_characters.get())
                    : 0;
        }
        kept = words.wordSize == 1;
    } else {
        if (words.inSpaceRun) {
            words.inSpaceRun = false;
            // The gap after the spaces is refused as well. In "is a dog", where the size of "a" is
            // 1, neither the gap before the space after "a" nor the one behind it may be a break.
            kept = words.wordSize == 1;
            words.wordSize = 0;
            words.wordStart = gap.j;
        }
        // A hyphen that opens a word, as in "-x", is not left alone at the line's end.
        if (m_avoidOrphanHyphen && gap.i == words.wordStart && isHyphen(gap.before))
            kept = true;
    }
    return kept;
}

// Puts one break opportunity through the remaining rules and then measures it. An empty answer
// means that the scan goes on, whether the candidate was kept or dropped.
std::optional<TextBreakSearch::ScanEnd> TextBreakSearch::weighBreak(const Gap& gap, int& sinceCheck)
{
    const int offset = gap.j - m_p;
    // Read before a short word between slashes may take back the last candidate.
    const int segmentStart = std::max(0, m_last.position - m_p);
    // Breaks in the lead, at the text's start or not beyond the last break bring nothing new.
    if (offset <= 0 || offset <= segmentStart)
        return std::nullopt;
    keepShortWordBetweenSlashes(gap);
    if (m_hyphenate && !std::isnan(float(m_zoneLimit)) && float(m_last.amount.optimum) >= float(m_zoneLimit)) {
        // Past the hyphenation zone: Thai text has no break left, other text is no longer hyphenated.
        if (m_thaiHyphenation)
            return ScanEnd::Complete;
        // Stays off for the rest of the search, so tryHyphenation will not cut a word either.
        m_hyphenate = false;
    }
    if (m_thaiHyphenation && leavesThaiPartTooShort(gap.j))
        return std::nullopt;
    const HyphenAt hyphen = hyphenAt(gap.preBefore);
    if (hyphen == HyphenAt::Forbidden)
        return std::nullopt;
    // `end` is where the visible text stops, gap.j where the break falls. For "foo bar" with
    // trailing spaces removed, the break at 4 is measured only up to 3.
    int end = gap.j;
    if (m_trailingSpacesRemoved && isSpaceOrZeroWidthSpace(gap.before)) {
        while (end > m_last.position && isSpaceOrZeroWidthSpace(m_joined[end - 1]))
            --end;
        // Nothing but spaces since the last break: the line gains no content, so it is no
        // candidate. The offset is remembered for cutAt, which uses it when no cut inside the text
        // is left.
        if (end <= m_last.position) {
            m_spacesOnlyBreak = offset;
            return std::nullopt;
        }
    }
    return measureBreak(gap, end, segmentStart, hyphen == HyphenAt::Shown, sinceCheck);
}

void TextBreakSearch::keepShortWordBetweenSlashes(const Gap& gap)
{
    // A short word between two slashes stays with what comes before it.
    if (gap.before == u'/' && m_last.charBefore == u'/' &&
        LineArea::checkAbbreviation(m_joined, m_abbreviationCount, m_last.position, gap.j - 1)) {
        // In "x/ab/y", reaching the second slash withdraws the break after the first one if "ab"
        // counts as short. The withdrawn position is kept for settleTheLastCandidate, and the
        // space put into charBefore stops the next slash from matching again.
        m_slashFallback = m_last.position;
        popCandidate();
        m_last.charBefore = u' ';
    }
    // The place after the latest slash, which assemble() uses when no other position is left.
    if (gap.before == u'/')
        m_slashPosition = gap.j;
}

bool TextBreakSearch::leavesThaiPartTooShort(int j)
{
    // Both parts and the whole are tested. With limits of 2 before, 2 after and 5 in all, a cut
    // that leaves 3 and 1 visible characters is refused because of the second part.
    const int visibleBefore = visibleThaiUpTo(j - m_p);
    const int visibleAfter = visibleThaiUpTo(m_n) - visibleBefore;
    return visibleBefore < m_info->remainCount || visibleAfter < m_info->pushCount ||
           visibleBefore + visibleAfter < m_info->minimumWordLength;
}

TextBreakSearch::HyphenAt TextBreakSearch::hyphenAt(UChar32 preBefore)
{
    // The character comes from the prepared text. A soft hyphen counts unless hyphenation is
    // "none"; a zero-width non-joiner counts only while the text is hyphenated.
    if (preBefore == s_softHyphen && m_softHyphensOff)
        return HyphenAt::Forbidden;
    if (preBefore != s_softHyphen && (preBefore != s_zeroWidthNonJoiner || !m_hyphenate))
        return HyphenAt::None;
    if (hyphenForbiddenHere())
        return HyphenAt::Forbidden;
    // The hyphenation character is measured once, and only if a break really shows it.
    if (!m_hyphenMeasured) {
        m_hyphenRange = m_text.calcTextWidthRange2(m_text.getHyphenationCharacter());
        m_hyphenMeasured = true;
    }
    return HyphenAt::Shown;
}

std::optional<TextBreakSearch::ScanEnd> TextBreakSearch::measureBreak(const Gap& gap, int end, int segmentStart,
                                                                      bool withHyphen, int& sinceCheck)
{
    const int j = gap.j;
    // The very end of the paragraph, reached with trailing spaces dropped. resolve() does not
    // treat it as an overflow at the text's end.
    const bool finalCandidate = j == m_scanLimit && end < j && (m_flags & TextBreakFlag::LastItemOfCompleteParagraph);
    const int endInText = end - m_p;
    QmLengthRange amount = widthUpTo(endInText, withHyphen);
    // A Thai cut inside the text always adds a hyphen, so the candidate has to fit together with
    // it; at the text's end none is added.
    if (m_thaiHyphenation && endInText < m_n)
        addToEach(amount, m_hyphenWidth);

    const float measured = (m_flags & TextBreakFlag::CompareMinimum) ? float(amount.minimum) : float(amount.optimum);
    const bool withinContent = endInText <= m_contentLength;
    // Beyond the content only a leader can make a candidate fit. Without one, a break in the tail
    // goes to resolve() even if its width fits, because the keep with what follows must decide
    // there.
    const bool fits = measured <= float(m_width) && (withinContent || m_leader) &&
                      !(j == m_scanLimit && (m_flags & TextBreakFlag::EarlierCandidateEvaluated));
    if (fits && withinContent) {
        // A candidate that adds no width is passed over, as it would replace the last break
        // without moving the line on. The flag for earlier candidates lifts this.
        if (!sameWithin(amount, m_startAmount) || (m_flags & TextBreakFlag::EarlierCandidateEvaluated)) {
            // The older break goes onto the stack, so that popCandidate can return to it when a
            // later rule takes the new one back.
            m_candidates.push_back(m_last);
            m_last = Break{j, amount, gap.before, segmentStart, endInText, endInText == m_contentLength};
            sinceCheck = 0;
        }
        return std::nullopt;
    }
    if (fits)
        return ScanEnd::LeaderFits;
    // The state at the overflow, which all of resolve() works on. lastBeforeLimit is never set
    // with a window, because more text follows there.
    m_k = Overflow{j,
                   endInText,
                   amount,
                   segmentStart,
                   gap.before,
                   finalCandidate,
                   m_window < 0 && (m_joined.moveIndex32(j, 1) > m_scanLimit || j >= m_joined.length())};
    return ScanEnd::Overflow;
}

void TextBreakSearch::popCandidate()
{
    // With nothing to return to, the position becomes 0, the start of the joined text, and the
    // width of the lead is taken off. The decision steps read position 0 as "no break found".
    if (m_candidates.empty()) {
        m_last = Break{0, m_startAmount, 0, 0, 0, false};
        if (m_p > 0)
            m_last.amount -= leadWidthAfter(0);
        return;
    }
    m_last = m_candidates.back();
    m_candidates.pop_back();
}

void TextBreakSearch::takeCandidate()
{
    m_candidates.push_back(m_last);
    m_last = Break{m_k.position, m_k.amount, m_k.before, m_k.segmentStart, m_k.end, m_k.end == m_contentLength};
}

// --- The decision at the first candidate that does not fit.

TextBreakSearch::Step TextBreakSearch::resolve()
{
    // The first step that gives an answer wins: hanging punctuation, the nearest candidate,
    // hyphenation, the abbreviation, and last the best break that remains. Steps that fail must
    // leave the last break usable for the next one.
    const bool atTextEnd = !m_k.finalCandidate && m_k.end >= m_contentLength;
    InlineProgressItem following(&m_text, ItemType::Text);
    stepForward(following);
    // Closing edges carry no content; the keep that matters is that of the first item behind them.
    if (atTextEnd)
        while (!following.isNone() && following.getType() == ItemType::Close)
            stepForward(following);
    // Also sets m_keepNext and m_nextStartsWithSpace, which the steps below read, so it has to
    // come before them.
    const bool spill = atTextEnd && weighFollowing(following);
    const bool tryHang =
        !atTextEnd || spill || (m_flags & TextBreakFlag::AvoidWidowWordsMinimumFits) || following.isNone();
    if (tryHang && tryHanging()) {
        // The mark makes assemble() answer AfterText when the whole text stays on the line.
        // tryHanging has already taken the candidate.
        m_hangingEnd = true;
        return finishResolution();
    }

    if (!m_keepNext) {
        if (std::optional<Step> step = breakAtTheNearestCandidate())
            return *step;
    } else if (m_k.end > m_contentLength && m_last.atContentEnd) {
        // The last break that fits lies at the content's end, which is just where the keep forbids
        // one.
        return withdrawFromTheTextEnd();
    }

    // The candidate is taken as a normal break: without m_takeK the line is not marked as
    // overflowing.
    if ((m_flags & TextBreakFlag::AvoidWidowWordsMinimumFits) && m_k.end > m_contentLength && !m_nextStartsWithSpace) {
        takeCandidate();
        m_takeK = false;
        return finishResolution();
    }
    // A word that may not end a line gives its break back. This comes before the hyphenation,
    // which measures the content up to the last break.
    if (m_line.checkNonEndWord(&m_text, m_last.segmentStart, m_last.segmentEnd))
        popCandidate();
    if (std::optional<TextCut> hyphenated = tryHyphenation()) {
        m_result = *hyphenated;
        return Step::Return;
    }
    if (std::optional<Step> step = keepAbbreviationWhole())
        return *step;
    settleTheLastCandidate();
    return finishResolution();
}

// At the end of the text, the keep with what follows decides whether the break may fall at the end or must stay
// before it (m_keepNext), and whether the candidate may spill into what follows (the answer).
bool TextBreakSearch::weighFollowing(const InlineProgressItem& following)
{
    bool spill = false;
    // With keep-all, nothing may be parted from the text's end once the candidate reaches past the
    // content.
    if (m_k.end > m_contentLength && m_keepAll) {
        m_keepNext = true;
    } else if (!following.isNone()) {
        m_nextStartsWithSpace = following.getArea()->getText().startsWith(u" ");
        const std::int32_t keep = following.getKeepStrengthWithPrevious(nullptr);
        if (keep >= KeepStrength::Forbidden) {
            m_keepNext = true;
        } else if (KeepStrength(keep).isAuto()) {
            spill = true;
        } else {
            // The keep with what follows is weighed against the text's own keep-together. With 5
            // against 3 the end is held and the break moves into the text; with 3 against 5 the
            // candidate may spill.
            const std::int32_t together = KeepCondition(m_text.getTrait(fp::keep_together)).withinLine;
            m_keepNext = together < keep;
            spill = keep <= together;
        }
    }
    return spill || m_k.end > m_n;
}

// The text's end may not be left at the line's end: the break moves back into the text, and where the character
// before the withdrawn break allows a hyphen, the search runs again in front of it.
TextBreakSearch::Step TextBreakSearch::withdrawFromTheTextEnd()
{
    // A copy, because popCandidate overwrites m_last.
    const Break withdrawn = m_last;
    popCandidate();
    // The Recursive flag lets this happen once only; the inner search cannot start another one.
    if (m_hyphenate && withdrawn.charBefore && m_last.position >= m_p && !(m_flags & TextBreakFlag::Recursive)) {
        const GyrFont::QmFont* font = m_line.getFont(false);
        const float last =
            font ? float(font->getTextWidth1(m_line.getFontSize(), UnicodeString(withdrawn.charBefore))) : 0.0f;
        // The width is set so that the last character no longer fits: 120 up to the withdrawn
        // break less 8 for the character leaves 112. The inner search fills both strings, and its
        // result is passed on unchanged.
        m_result = m_line.findBreakPosInText(&m_text, float(withdrawn.amount.value) - last, m_before, m_after,
                                             m_flags | TextBreakFlag::Recursive);
        return Step::Return;
    }
    return finishResolution();
}

// The candidate that does not fit ends the line where it may; otherwise whether it is still taken, overflowing.
std::optional<TextBreakSearch::Step> TextBreakSearch::breakAtTheNearestCandidate()
{
    // Only a candidate inside the text is weighed here; at the end the keep has already been
    // settled, unless the caller works with minimum widths.
    if (!m_k.finalCandidate && (m_k.end < m_n || (m_flags & TextBreakFlag::MinimumFits))) {
        switch (nearestBreak()) {
        case NearestBreak::Overflowing:
            takeCandidate();
            m_takeK = true;
            return finishResolution();
        case NearestBreak::OneMoreCharacter:
            // nearestBreak has moved m_k on by one character that fits, so the break is not marked
            // as overflowing.
            takeCandidate();
            return finishResolution();
        case NearestBreak::None:
            break;
        }
    }
    m_takeK = takesOverflowingCandidate();
    return std::nullopt;
}

// A break after a slash that would leave an abbreviation's short part alone keeps it whole.
std::optional<TextBreakSearch::Step> TextBreakSearch::keepAbbreviationWhole()
{
    const int s = m_k.segmentStart;
    if (m_abbreviationCount <= 0 || m_last.charBefore != u'/' ||
        !LineArea::checkAbbreviation(m_joined, m_abbreviationCount, m_p + s, m_p + m_k.end))
        return std::nullopt;
    // The abbreviation reaches the end of the known text, so the decision is left until what
    // follows is there.
    if (m_tailMustStay && m_p + m_k.end >= m_joined.length()) {
        m_result = finish(TextCut::KeepWithFollowing);
        return Step::Return;
    }
    popCandidate();
    m_takeK = false;
    return finishResolution();
}

// The break the search settles on: the overflowing candidate where it was taken, else the last that fits, a break
// anywhere in an emergency, or the candidate itself where nothing else may end the line.
void TextBreakSearch::settleTheLastCandidate()
{
    if (m_takeK) {
        // No break was found at all. The break withdrawn between two slashes is still better than
        // an overflow; only without it is the overflowing candidate taken.
        if (m_last.position == 0) {
            if (m_slashFallback >= 0)
                m_last.position = m_slashFallback;
            else
                takeCandidate();
        }
        // The overflowing candidate stays marked only where it was taken.
        m_takeK = m_last.position == m_k.position;
    } else if (!m_characterMode || m_last.position > m_p) {
        // The leader must stay with the text, so a break at the content's end would part them and
        // is given back.
        if (m_leader && m_keepNext && m_last.position - m_p >= m_contentLength)
            popCandidate();
    } else if ((m_flags & TextBreakFlag::BreakAnywhere) && m_emergency &&
               !(m_context && m_context->m_applyingTotalFit)) {
        // If something stands before the text, the line can end in front of it. If not, a break
        // there would leave the line empty, so the candidate is taken although it does not fit.
        if (m_p > 0 || (m_previousItem.isContentItem() && m_previousItem.getType() != ItemType::Text)) {
            m_last = Break{m_p, m_startAmount, 0, 0, 0, false};
        } else {
            takeCandidate();
            m_hangingEnd = true;
        }
    } else if (m_spacesOnlyBreak < 0 || m_cjkMode) {
        takeCandidate();
    }
}

TextBreakSearch::Step TextBreakSearch::finishResolution()
{
    // assemble() reads these two: a cut at offset 0 means something only after an overflow, and
    // with keep-all only if even the minimum width is too wide.
    m_overflowed = true;
    m_minOverflow = float(m_width) < float(m_k.amount.minimum);
    return Step::Assemble;
}

bool TextBreakSearch::tryHanging()
{
    if (!(m_hanging & (HangingPunctuation::End | HangingPunctuation::AllowEnd)))
        return false;
    const bool last = m_hanging & HangingPunctuation::Last;
    // The hanging of a last character applies only if no further candidate can follow before the
    // limit.
    if (last && !m_k.lastBeforeLimit)
        return false;
    int at = m_joined.moveIndex32(m_k.position, -1);
    // Where trailing spaces were dropped, the character to hang is the last visible one: for "end.
    // " the full stop and not the space.
    if (m_p + m_k.end < m_k.position && m_p + m_k.end > 0)
        at = m_joined.moveIndex32(m_p + m_k.end, -1);
    const UChar32 c = m_joined.char32At(at);
    if (!(last ? m_lang.isHangingLastChar(c, m_script) : m_lang.isHangingEndChar(c, m_script)))
        return false;
    // Only the hanging character may stand outside the line. The text in front of it must fit at
    // its minimum width.
    const QmLengthRange without =
        m_text.calcTextWidthRange(m_text.getTextWithGlyphInfo(), 0, std::clamp(at - m_p, 0, m_n));
    if (!(m_flags & TextBreakFlag::AvoidWidowWordsMinimumFits) &&
        float(m_startAmount.minimum) + float(without.minimum) > float(m_width))
        return false;
    if (m_line.checkNonEndWord(&m_text, m_k.segmentStart, m_k.end))
        return false;

    InlineProgressItem edge(&m_text, ItemType::Close);
    while (stepForward(edge) && edge.getType() != ItemType::Open) {
    }
    bool accept = true;
    if (!edge.isNone()) {
        const QmSettings* settings = m_line.getSettings();
        InlineProgressItem further = edge;
        bool decided = false;
        if (settings && settings->getFormatterSettings()->members().hangingPunctuationWithTrim &&
            m_last.position > m_p) {
            while (stepForward(further) && further.getType() != ItemType::Open) {
            }
            if (!further.isNone() && further.getKeepStrengthWithPrevious(nullptr) < KeepStrength::Forbidden)
                decided = true;
        }
        if (!decided)
            accept = edge.getKeepStrengthWithPrevious(nullptr) < KeepStrength::Forbidden;
    }
    // Taken only on success, so that a refusal leaves the last break as it was for the steps after
    // it.
    if (accept)
        takeCandidate();
    return accept;
}

TextBreakSearch::NearestBreak TextBreakSearch::nearestBreak()
{
    // The overflowing candidate may stay on the line when it overflows less than the last break leaves free.
    if (float(m_width) < float(m_k.amount.minimum))
        return NearestBreak::None;
    // The width the line would have if it ended at the last break. A break in the lead sheds the
    // lead text behind it, and a single space right before the text is not counted either.
    QmLengthRange corrected = m_last.amount;
    if (m_last.position < m_p) {
        corrected -= leadWidthAfter(m_last.position);
    } else if (m_last.position == m_p && m_previousText && m_previousText->getText() == UnicodeString(u" ")) {
        corrected -= m_previousText->getIPDimRange();
    }

    bool weighGap = true;
    if (m_flags & TextBreakFlag::AvoidWidowWords) {
        if (!m_cjkMode) {
            if (m_k.end < m_contentLength && m_tail.isEmpty()) {
                // A widow word: what follows on the last line must hold a further word boundary.
                int k = m_k.end;
                while (k < m_contentLength && isWhiteSpace(m_source[k]))
                    ++k;
                bool boundary = false;
                // Looks for two neighbouring characters with a word boundary between them. If
                // there is none, the rest is one word that would stand alone on the last line, so
                // the candidate is not pulled onto this line.
                for (int q = k; q + 1 < m_contentLength && !boundary; q = m_source.moveIndex32(q, 1))
                    boundary = LineArea::isBoundaryKeepWord(m_source.char32At(q),
                                                            m_source.char32At(m_source.moveIndex32(q, 1)));
                if (!boundary)
                    return NearestBreak::None;
            }
        } else {
            // In CJK text the last line may not hold a single character: one that would be left alone comes
            // onto this line when it fits, and with nothing left after the candidate the gap is not weighed.
            const int rest = (m_contentLength - m_k.end) + m_tail.length();
            // Counts what would follow the candidate, including the tail. One character is pulled
            // up if it lies in this text and fits; one in the tail is out of reach here, so the
            // candidate is refused.
            if (rest < 1) {
                weighGap = false;
            } else if (rest == 1) {
                if (m_tail.length() == 1)
                    return NearestBreak::None;
                const int next = m_joined.moveIndex32(m_k.position, 1);
                QmLengthRange wider = widthUpTo(next - m_p, false);
                if (float(m_width) >= float(wider.minimum) &&
                    !m_line.checkNonEndWord(&m_text, m_k.segmentStart + 1, m_k.end + 1)) {
                    // The overflow record itself is moved, so that takeCandidate and
                    // finishResolution work with the wider break.
                    m_k.position = next;
                    m_k.end = next - m_p;
                    m_k.amount = wider;
                    return NearestBreak::OneMoreCharacter;
                }
                return NearestBreak::None;
            } else if (rest == 2 && m_tail.length() == 1 && m_line.isAvoidWidowWordPunctCJK() &&
                       m_line.isAvoidPunctuationCJK(m_tail.char32At(0))) {
                return NearestBreak::None;
            }
        }
    }
    if (weighGap && !isLatinBreakAll()) {
        const bool minimum = m_flags & (TextBreakFlag::CompareMinimum | TextBreakFlag::AvoidWidowWordsMinimumFits);
        const float reference = minimum ? float(corrected.minimum) : float(corrected.optimum);
        // For a width of 100 with the last break at 90, the gap is 10. A candidate of 104
        // overflows by 4 and is taken; one of 115 overflows by 15, more than the gap, and is
        // refused.
        const float gap = float(m_width) - reference;
        const float over = float(m_k.amount.optimum) - float(m_width);
        if (over - gap > float(ZuLength::tolerance()))
            return NearestBreak::None;
    }
    if (m_line.checkNonEndWord(&m_text, m_k.segmentStart, m_k.end))
        return NearestBreak::None;
    // The candidate ends with a slash and an abbreviation follows it, so a break here would tear
    // the two apart.
    if (m_abbreviationCount > 0 && m_k.end > 0 && m_source[m_k.end - 1] == u'/' &&
        LineArea::checkAbbreviation(m_joined, m_abbreviationCount, m_p + m_k.end, m_p + m_n))
        return NearestBreak::None;
    return NearestBreak::Overflowing;
}

bool TextBreakSearch::takesOverflowingCandidate() const
{
    // Only where no break was found at all, and neither an emergency break nor a dummy line offers
    // another way.
    if (m_last.position != 0 || m_emergency || (m_context && m_context->m_dummyMode))
        return false;
    return !isContentMovedBelowFloats(m_line);
}

std::optional<TextCut> TextBreakSearch::tryHyphenation()
{
    if (!m_hyphenate || !m_info)
        return std::nullopt;
    if (!m_info->hyphenateHyphenatedWords && (isHyphen(m_k.before) || isHyphen(m_last.charBefore)))
        return std::nullopt;
    const int s = m_k.segmentStart;
    // A part in which no character changes when upper-cased counts as capitals and stays whole:
    // "NATO" is left alone, "Nato" may be hyphenated. Digits do not change either, so "2024" is
    // also left alone.
    if (!m_info->hyphenateCapitalWords) {
        bool changes = false;
        for (int q = s; q < m_k.end && q < m_n && !changes; q = m_source.moveIndex32(q, 1)) {
            const UChar32 c = m_source.char32At(q);
            changes = u_toupper(c) != c;
        }
        if (!changes)
            return std::nullopt;
    }
    // The content before the word: the amount at the last break when that lies in the text, else before the text.
    const QmLengthRange before = m_last.position > m_p ? m_last.amount : m_startAmount;
    QmLengthRange width;
    // The line's function fills the two strings, and the keep is checked only afterwards. If it
    // refuses, the strings are cleared, because several later results leave them untouched.
    if (m_line.tryHyphenation(&m_text, m_width, before, s, m_k.end, m_before, m_after, width, *m_info) &&
        !m_line.checkHyphenationKeep(false))
        return finish(TextCut::Hyphenated);
    m_before.remove();
    m_after.remove();
    return std::nullopt;
}

// --- The result.

TextCut TextBreakSearch::finish(TextCut result)
{
    // For results that leave before assemble() writes the marks itself.
    writeLineMarks();
    return result;
}

void TextBreakSearch::writeLineMarks()
{
    // What the break search over the line reads of this search: a break after hanging punctuation, or one that
    // takes an overflowing candidate.
    m_line.setFlag(AreaFlag::HangingEnd, m_hangingEnd && !m_characterMode);
    m_line.setFlag2(AreaFlag2::LineOverflowingBreak, m_takeK);
}

TextCut TextBreakSearch::assemble()
{
    if ((m_flags & TextBreakFlag::AvoidWidowWordsCJK) && !m_candidates.empty() && m_cjkMode) {
        // The characters left after the last break. If only one would go to the next line and the
        // candidate before lies just one position earlier, the break moves back so that two go
        // together.
        const int rest = (m_p - m_last.position) + m_contentLength + m_tail.length();
        if ((rest == 1 || (rest == 2 && m_line.isAvoidWidowWordPunctCJK() &&
                           m_line.isAvoidPunctuationCJK(joinedAt(m_last.position + 1)))) &&
            m_candidates.back().position == m_last.position - 1) {
            m_last = m_candidates.back();
            m_candidates.pop_back();
        }
    }
    if (m_last.position == 0 && m_slashPosition >= 0)
        m_last.position = m_slashPosition;
    int off = m_last.position - m_p;
    if (m_thaiHyphenation) {
        // A dictionary cut must lie inside the text and behind the scan's start. At offset 0 only
        // the hyphen is added to the line, so there has to be room for it.
        if (m_scanStart - m_p < off && off >= 0 && off < m_n &&
            (off != 0 || float(m_startAmount.minimum) <= float(m_width) - float(m_hyphenWidth))) {
            m_before = UnicodeString(m_source, 0, off) + m_text.getHyphenationCharacter();
            m_after = UnicodeString(m_source, off);
            return finish(TextCut::ThaiDictionary);
        }
        // Without a valid dictionary cut, cutAt gets a negative offset and does not cut at a
        // position that was measured for a hyphen.
        off = -1;
    }
    // Written before the results below, so that each of them leaves with the line's marks up to
    // date.
    writeLineMarks();
    if (off < m_n)
        return cutAt(off);
    if (m_hangingEnd)
        return TextCut::AfterText;
    const bool applyingTotalFit = m_context && m_context->m_applyingTotalFit;
    if (!(m_flags & TextBreakFlag::MinimumFits) &&
        (off != m_n || (!applyingTotalFit && (!m_characterMode || m_emergency)))) {
        // The end of the text is not accepted as a break here, so the previous candidate is used
        // if it lies inside the text; otherwise -1 reports that there is none.
        const int top = m_candidates.empty() ? -1 : m_candidates.back().position - m_p;
        return cutAt(top < m_n ? top : -1);
    }
    return TextCut::AfterEnd;
}

// Cuts the text at an offset in it: negative means no break, 0 a break in front of the text. Only
// the paths with a positive offset write the two strings.
TextCut TextBreakSearch::cutAt(int off)
{
    int cut = off;
    if (off < 1 && m_spacesOnlyBreak >= 0)
        cut = m_spacesOnlyBreak;
    // StepBack if the scan ended within the text, RetryMinimum if it went past the text or was
    // stopped by the width check.
    if (cut < 0)
        return m_lastExamined <= m_p + m_n ? TextCut::StepBack : TextCut::RetryMinimum;
    if (cut == 0)
        return resultAtCutZero();

    m_before = UnicodeString(m_source, 0, cut);
    int k = cut;
    // Spaces behind the cut go to neither part. "foo bar" cut at 3 gives "foo" and "bar" with the
    // space dropped; cut at 4 it gives "foo " and "bar", and nothing is dropped.
    if (m_trailingSpacesRemoved)
        while (k < m_n && isSpaceOrZeroWidthSpace(m_source[k]))
            ++k;
    m_after = UnicodeString(m_source, k);
    if (!m_after.isEmpty()) {
        // The non-joiner at the cut is replaced by a soft hyphen, so that the end of the line
        // shows the hyphenation character.
        if (m_hyphenate && m_before.endsWith(u"\u200C")) {
            m_before = UnicodeString(m_source, 0, cut - 1) + UnicodeString(u"\u00AD");
            return TextCut::NonJoiner;
        }
        return k != cut ? TextCut::InsideDroppedSpace : TextCut::Inside;
    }
    // Nothing is left behind the cut, so the text is not divided and the first part is not handed
    // out.
    m_before.remove();
    if ((!m_overflowed || m_emergency) && m_contentLength != 0)
        return k == cut ? TextCut::StepBack : TextCut::AfterEnd;
    return TextCut::AfterEnd;
}

TextCut TextBreakSearch::resultAtCutZero()
{
    if (!m_overflowed)
        return TextCut::None;
    if (isLatinBreakAll()) {
        // The line may break in front of the text unless the character iterator sees no boundary
        // there, as inside a combined character that spans both texts.
        const bool noBoundaryAtText =
            m_p > 0 && m_primaryIsCharacter && !m_previousUpright && !isIteratorBoundary(m_boundary, m_prepared, m_p);
        if (!noBoundaryAtText)
            return TextCut::BeforeText;
    }
    // No lead text means that there is no text in front to break after.
    if (m_p == 0)
        return TextCut::None;
    if (m_keepAll)
        return m_minOverflow ? TextCut::BeforeText : TextCut::None;
    // The break before the text is as strong as the edge before it.
    InlineProgressItem edge(&m_text, ItemType::Open);
    // Walks outwards over the opening edges directly before the text. With two nested elements
    // opening there, the outer one's keep decides, since the break would fall before both.
    for (InlineProgressItem before = edge; stepBack(before) && before.getType() == ItemType::Open;)
        edge = before;
    return edge.getKeepStrengthWithPrevious(nullptr) >= KeepStrength::Forbidden ? TextCut::None : TextCut::BeforeText;
}

} // namespace GyrEngine
