// Tate-chu-yoko: in vertical writing, a short run of digits or Latin letters inside CJK text is set horizontally
// within one em of the line. The run moves into a horizontal container of its own; the text after it moves into a
// new text node, which finds the next run when it is formatted in its turn.
#include "areas/text/TextArea.h"
#include "common/ZuChar.h"
#include "common/ZuNames.h"
#include "common/ZuTokenizer.h"
#include "css/XcssDocument.h"
#include "css/XcssElement.h"
#include "fotree/FObject.h"
#include "fotree/FObjectFormattingValues.h"
#include "fotree/TextFO.h"
#include "properties/FPNames.h"

#include <optional>
#include <unicode/uchar.h>
#include <unicode/uscript.h>

namespace GyrEngine {

namespace name = ZuCommonNS::name;
using ZuCommonNS::zu_cast;
using ZuCommonNS::ZuChar;
using ZuCommonNS::ZuLang;
using ZuCommonNS::ZuNode;
using namespace formatting;

namespace {

constexpr int s_digitClass = 0xE00;
constexpr int s_latinClass = 0x3E;
constexpr char16_t s_halfwidthMiddleDot = 0xFF65;
constexpr char16_t s_zeroWidthSpace = 0x200B;

// The kinds a run is made of.
struct RunKinds
{
    bool digits = false;
    bool latin = false;
};

// The longest runs combined, by kind; below 0 when the value does not ask for that kind.
struct CombineLimits
{
    int digits = -1;       // D: digits alone
    int latin = -1;        // L: Latin letters alone
    int alphanumeric = -1; // A: digits and Latin letters together
};

// The pairs of keyword and count that a value such as "digits 2" holds; a later pair of a kind replaces an
// earlier one, and a negative count is no pair.
CombineLimits readCombineLimits(const ZuValue& value)
{
    CombineLimits limits;
    ZuCommonNS::ZuTokenizer tokens(valueText(value));
    for (;;) {
        const ZuValue keyword = tokens.nextTokenValue();
        if (!keyword.isName() || keyword.getNameValue() == ZuName())
            break;
        const ZuValue count = tokens.nextTokenValueSigned();
        const int n = count.isNumber() ? count.getIntegerValue() : -1;
        if (n < 0)
            continue;
        switch (keyword.getNameValue()) {
        case name::digits:
        case name::numeric:
            limits.digits = n;
            break;
        case name::latin:
        case name::alpha:
            limits.latin = n;
            break;
        case name::alphanumeric:
            limits.alphanumeric = n;
            break;
        default:
            break;
        }
    }
    return limits;
}

bool isStop(UChar32 c)
{
    return c == u'.' || c == s_halfwidthMiddleDot;
}

// The nearest ancestor that is no inline object: the text before or after a run is looked for inside it.
const ZuNode* paragraphOf(const FObject& text)
{
    FObject* ancestor = text.getParentFO();
    while (ancestor && ancestor->isInline())
        ancestor = ancestor->getParentFO();
    return ancestor;
}

// Whether the text next to `text` in document order, inside its paragraph, goes on with a character of the run's
// kinds: then the run is split across nodes and left alone. Empty texts and inline objects are passed.
class NeighbourText
{
public:
    NeighbourText(const FObject& text, RunKinds kinds) : m_text(text), m_kinds(kinds), m_paragraph(paragraphOf(text)) {}

    bool before() const
    {
        const ZuNode* node = &m_text;
        for (;;) {
            if (const ZuNode* previous = node->getPreviousSibling()) {
                node = previous;
                while (const ZuNode* last = node->getLastChild())
                    node = last;
            } else {
                node = node->getParentNode();
                if (!node || node == m_paragraph)
                    return false;
            }
            if (const std::optional<bool> verdict = judge(*node, false))
                return *verdict;
        }
    }

    bool after() const
    {
        const ZuNode* node = &m_text;
        bool descend = false;
        for (;;) {
            const ZuNode* next = descend ? node->getFirstChild() : nullptr;
            if (!next) {
                const ZuNode* up = node;
                while (up && up != m_paragraph && !up->getNextSibling())
                    up = up->getParentNode();
                if (!up || up == m_paragraph)
                    return false;
                next = up->getNextSibling();
            }
            node = next;
            descend = true;
            if (const std::optional<bool> verdict = judge(*node, true))
                return *verdict;
        }
    }

private:
    // The verdict of one node, or nothing when the walk passes it.
    std::optional<bool> judge(const ZuNode& node, bool fromStart) const
    {
        const auto* fo = zu_cast<const FObject>(&node);
        if (!fo)
            return false;
        if (fo->isText()) {
            const UnicodeString text = fo->getText();
            if (text.isEmpty())
                return std::nullopt;
            const UChar32 c = fromStart ? text.char32At(0) : text.char32At(text.length() - 1);
            return isAutoTatechuyokoChar(c, m_kinds.digits, m_kinds.latin) != 0;
        }
        if (fo->isInline() && !m_text.isInlineBlock())
            return std::nullopt;
        return false;
    }

    const FObject& m_text;
    RunKinds m_kinds;
    const ZuNode* m_paragraph;
};

} // namespace

int isAutoTatechuyokoChar(int c, bool digits, bool latin)
{
    if (ZuChar::isZenkaku(c))
        return 0;
    const auto category = static_cast<UCharCategory>(u_charType(c));
    UErrorCode status = U_ZERO_ERROR;
    const UScriptCode script = uscript_getScript(c, &status);
    if (digits && (category == U_DECIMAL_DIGIT_NUMBER || category == U_LETTER_NUMBER || category == U_OTHER_NUMBER) &&
        script == USCRIPT_COMMON)
        return s_digitClass;
    if (latin &&
        (category == U_UPPERCASE_LETTER || category == U_LOWERCASE_LETTER || category == U_TITLECASE_LETTER ||
         category == U_MODIFIER_LETTER || category == U_OTHER_LETTER) &&
        ZuCommonNS::ZuScript(script).isLatinGroup())
        return s_latinClass;
    return 0;
}

UnicodeString FObject::textCombineHorizontal(const UnicodeString& text, bool preserve)
{
    if (text.isEmpty() || !ZuCommonNS::isVertical(getWritingMode()))
        return text;
    const ZuLang lang(languageText(getComputedProperty(fp::language)), languageText(getComputedProperty(fp::country)));
    if (lang.hasLanguage()) {
        const UnicodeString code = lang.getISO3Language();
        if (code != u"jpn" && code != u"kor" && code != u"zho")
            return text;
    }
    const ZuName orientation = getComputedProperty(fp::text_orientation).getNameValue();
    if (textOrientationGroup(orientation) == TextOrientationGroup::sideways)
        return text;
    const bool upright = orientation == name::upright;
    const ZuValue combine = getComputedProperty(fp::text_combine_horizontal);
    if (combine.isNull() || combine.getNameValue() == name::none)
        return text;

    if (combine.getNameValue() == name::all) {
        // The whole text, when its parent asks for it and the text is all the parent holds.
        const FObject* parent = getParentFO();
        if (!parent || !parent->hasExplicitProperty(fp::text_combine_horizontal) || getPreviousSiblingFO() ||
            getNextSiblingFO())
            return text;
        return makeTatechuyoko(UnicodeString(), text, UnicodeString());
    }

    const CombineLimits limits = readCombineLimits(combine);
    if (limits.digits < 0 && limits.latin <= 0 && limits.alphanumeric <= 0)
        return text;
    const bool digitsOn = limits.digits >= 0 || limits.alphanumeric >= 0;
    const bool latinOn = limits.alphanumeric >= 0 || limits.latin >= 0;

    UnicodeString working = text;
    for (std::int32_t start = 0; start < working.length();) {
        const int startClass = isAutoTatechuyokoChar(working.char32At(start), digitsOn, latinOn);
        if (!startClass) {
            start = working.moveIndex32(start, 1);
            continue;
        }
        RunKinds kinds;
        if (limits.alphanumeric >= 0)
            kinds = {true, true};
        else
            kinds = {startClass == s_digitClass, startClass != s_digitClass};
        std::int32_t end = start;
        int count = 0, digitCount = 0;
        while (end < working.length()) {
            const int c = isAutoTatechuyokoChar(working.char32At(end), kinds.digits, kinds.latin);
            if (!c)
                break;
            ++count;
            digitCount += c == s_digitClass ? 1 : 0;
            end = working.moveIndex32(end, 1);
        }
        const bool allDigits = digitCount == count;
        const bool candidate = (allDigits && limits.digits >= 0) || (digitCount == 0 && count <= limits.latin) ||
                               count <= limits.alphanumeric;
        if (!candidate) {
            start = end;
            continue;
        }

        UnicodeString head(working, 0, start);
        UnicodeString tail(working, end);
        const NeighbourText neighbours(*this, kinds);
        // Before the run: digits after a decimal point are not combined; a space becomes a zero-width space.
        if (start > 0) {
            const std::int32_t before = working.moveIndex32(start, -1);
            const UChar32 c = working.char32At(before);
            if (isStop(c)) {
                if (allDigits && upright) {
                    working.replace(before, start - before, s_halfwidthMiddleDot);
                    start = end;
                    continue;
                }
            } else if (c == u' ' && !preserve) {
                head.setCharAt(before, s_zeroWidthSpace);
            }
        } else if (neighbours.before()) {
            start = end;
            continue;
        }
        // After the run: a full stop is set half width, and a space becomes a zero-width space.
        if (!tail.isEmpty()) {
            const UChar32 c = tail.char32At(0);
            if (isStop(c)) {
                if (allDigits && upright) {
                    tail.setCharAt(0, s_halfwidthMiddleDot);
                    working.setCharAt(end, s_halfwidthMiddleDot);
                }
            } else if (c == u' ' && !preserve) {
                tail.setCharAt(0, s_zeroWidthSpace);
            }
        } else if (neighbours.after()) {
            start = end;
            continue;
        }
        if (!allDigits || count <= limits.digits)
            return makeTatechuyoko(head, UnicodeString(working, start, end - start), tail);
        start = end;
    }
    return working;
}

UnicodeString FObject::makeTatechuyoko(const UnicodeString& head, const UnicodeString& run, const UnicodeString& tail)
{
    ZuCommonNS::ZuDocument* document = getOwnerDocument();
    ZuNode* parent = getParentNode();
    if (!document || !parent)
        return head + run + tail;
    ZuPtr<FObject> container;
    if (isCSS()) {
        if (auto* css = zu_cast<XcssDocument>(document))
            container = ZuPtr<FObject>(css->createPseudoElement(name::anonymous, name::inline_block).get());
    } else {
        container = ZuPtr<FObject>(
            document->createElementNS(parent->getNamespaceUri(), parent->getPrefix(), name::inline_container));
    }
    if (!container)
        return head + run + tail;

    // The run stands horizontally, centred in one line of its own height, and nothing widens, spaces or marks it.
    const int mode = static_cast<int>(getWritingMode());
    const bool reversed = (mode & 1) != 0;
    const ZuValue zero(ZuLength(0.0f));
    container->setExplicitProperty(fp::writing_mode, ZuValue(ZuName(reversed ? name::rl_tb : name::lr_tb)));
    container->setExplicitProperty(fp::line_height, ZuValue(std::int32_t(1)));
    container->setExplicitProperty(fp::text_align, ZuValue(ZuName(name::center)));
    container->setExplicitProperty(fp::wrap_option, ZuValue(ZuName(name::no_wrap)));
    for (FPName side : {fp::padding_top, fp::padding_bottom, fp::padding_left, fp::padding_right, fp::start_indent,
                        fp::end_indent, fp::text_indent, fp::last_line_end_indent})
        container->setExplicitProperty(side, zero);
    container->setExplicitProperty(fp::text_align_first, ZuValue(ZuName(name::relative)));
    container->setExplicitProperty(fp::text_align_last, ZuValue(ZuName(name::relative)));
    container->setExplicitProperty(fp::text_autospace, ZuValue(ZuName(name::none)));
    container->setExplicitProperty(fp::text_emphasis_style, ZuValue(ZuName(name::none)));

    // A combined run is never widened; a single character under fullwidth-if-vertical is set full width.
    constexpr int fullwidth = 0x10, fullwidthIfVertical = 0x20;
    const int transform = getTextTransform();
    const bool single = run.countChar32() == 1;
    if (!single && (transform & (fullwidth | fullwidthIfVertical)))
        container->setExplicitProperty(fp::text_transform,
                                       ZuValue(serializeTextTransform(transform & ~(fullwidth | fullwidthIfVertical))));
    else if (single && (transform & fullwidthIfVertical))
        container->setExplicitProperty(fp::text_transform,
                                       ZuValue(serializeTextTransform((transform & ~fullwidthIfVertical) | fullwidth)));
    container->setExplicitProperty(fp::number_transform, ZuValue(ZuName(name::none)));

    ZuPtr<ZuNode> holder(container.get());
    if (!isCSS()) {
        holder = ZuPtr<ZuNode>(document->createElementNS(parent->getNamespaceUri(), parent->getPrefix(), name::block));
        if (!holder)
            return head + run + tail;
        container->appendChild(holder.get());
    }
    ZuPtr<ZuNode> runText = document->createTextNodeElement(run, holder.get());
    if (!runText)
        return head + run + tail;
    holder->appendChild(runText.get());

    ZuNode* before = getNextSiblingFO();
    parent->insertBefore(container.get(), before);
    if (!tail.isEmpty()) {
        ZuPtr<ZuNode> rest = document->createTextNodeElement(tail, parent);
        if (auto* restText = zu_cast<TextFO>(rest.get())) {
            // The rest is treated already: formatted in its turn, it is only looked at for its next run.
            restText->setTreatedBeforeCombining();
            if (auto* node = zu_cast<TextFO>(this))
                node->passResolvedBidiTo(*restText, head.countChar32() + run.countChar32());
            parent->insertBefore(rest.get(), before);
        }
    }
    // Formatted again, this node keeps what it holds now: the run and the rest stand in the tree already.
    if (auto* node = zu_cast<TextFO>(this))
        node->setTreatedBeforeCombining();
    setComputedProperty(fp::untreated_text, ZuValue(head, ZuCommonNS::ZuUnitType::quotedString));
    return head;
}

} // namespace GyrEngine
