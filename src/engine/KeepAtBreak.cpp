// How strongly a break between an item and the item before it is forbidden.
//
// Everything that binds the two sides together is gathered into one strength: the keep-with-next of what closes
// before the break, the keep-with-previous of what opens after it (and of content not laid out yet), the
// keep-together of the areas the break would split, widows and orphans, the hyphenation keep, and in a line the
// line-break rules of the texts on both sides. Strengths combine by maximum; layout rules forbid with
// KeepStrength::Forbidden, which a breaker may still give way to, and never with Always.
#include "areas/Area.h"
#include "areas/AreaFlags.h"
#include "areas/LineArea.h"
#include "areas/kinds/BlockAnchorArea.h"
#include "areas/text/TextArea.h"
#include "common/ZuChar.h"
#include "common/ZuNames.h"
#include "common/ZuThreadOwned.h"
#include "engine/FContext.h"
#include "engine/ProgressItem.h"
#include "engine/ProgressItemInternal.h"
#include "fotree/FOFlags.h"
#include "fotree/FObject.h"
#include "fotree/TextFO.h"
#include "fotree/elements/AllFOs.h"
#include "lines/QuotationMarks.h"
#include "properties/FPNames.h"
#include "settings/QmSettings.h"
#include "tables/TableCellArea.h"

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <unicode/brkiter.h>
#include <unicode/uchar.h>

namespace GyrEngine {

using ZuCommonNS::zu_cast;
using ZuCommonNS::ZuChar;
using ZuCommonNS::ZuNode;
using ZuCommonNS::ZuScript;
namespace name = ZuCommonNS::name;
using Type = ProgressItem::ItemType;

namespace {

constexpr std::int32_t s_always = KeepStrength::Always;
constexpr std::int32_t s_forbidden = KeepStrength::Forbidden;

// The holders of the footnote and side-note areas of CSS pages: nothing breaks right before their bodies.
bool isNoteMaster(const FObject* fo)
{
    return fo && (fo->getLocalName() == name::page_footnote_master || fo->getLocalName() == name::page_sidenote_master);
}

bool isSpace(UChar32 c)
{
    return c == 0x20 || c == 0x200B;
}

bool startsWithSpace(const UnicodeString& text)
{
    return !text.isEmpty() && isSpace(text.charAt(0));
}

bool endsWithSpace(const UnicodeString& text)
{
    return !text.isEmpty() && isSpace(text.charAt(text.length() - 1));
}

bool isOneSpace(const UnicodeString& text)
{
    return text.length() == 1 && text.charAt(0) == u' ';
}

// The first child object that takes part in keeps: no markers, no points, no white-space text.
FObject* firstKeepChild(const FObject* fo)
{
    for (ZuNode* node = fo->getFirstChild(); node; node = node->getNextSibling()) {
        FObject* child = zu_cast<FObject>(node);
        if (!child || !child->isFO() || child->isMarker() || child->isPoints())
            continue;
        if (const TextFO* text = zu_cast<TextFO>(child); text && ZuChar::isEmptyOrWhitespace(text->getText()))
            continue;
        return child;
    }
    return nullptr;
}

// Prepares a CSS object whose keeps are read before it is formatted, and its ancestors that need display models,
// outermost first; answers the outermost one it prepared.
FObject* s_apply(FObject* fo)
{
    if (!fo || !fo->needDisplayModel())
        return nullptr;
    FObject* outer = s_apply(fo->getParentFO());
    fo->applyCssRules(true, true);
    if (!fo->hasFlag(FOFlag::Refined))
        fo->refine();
    return outer ? outer : fo;
}

// The script of a text: that of its first character with a script of its own.
ZuScript scriptOfText(const UnicodeString& text)
{
    for (int i = 0; i < text.length(); i = text.moveIndex32(i, 1)) {
        const ZuScript script = ZuScript::ofChar(text.char32At(i));
        if (script.toICU() != USCRIPT_COMMON && script.toICU() != USCRIPT_INHERITED && script.isValid())
            return script;
    }
    return ZuScript(USCRIPT_LATIN);
}

// The line-break iterator of a script for keep tests. The settings' iterator is shared by the line break
// searches, which may be iterating it when they ask for a keep, so keep tests use their own copy: one per
// script and thread, made once.
icu::BreakIterator* keepBreakIterator(QmSettings* settings, const ZuScript& script)
{
    // The copy asked for last, which a paragraph of one script asks for at every space.
    thread_local std::pair<int, icu::BreakIterator*> last [[gnu::tls_model("initial-exec")]]{-1, nullptr};
    if (last.second && last.first == script.getCode())
        return last.second;
    thread_local ZuCommonNS::ZuThreadOwned<std::map<int, std::unique_ptr<icu::BreakIterator>>> t_copies;
    std::map<int, std::unique_ptr<icu::BreakIterator>>& copies = *t_copies;
    auto found = copies.find(script.getCode());
    if (found == copies.end()) {
        icu::BreakIterator* shared = settings ? settings->getBreakIterator(script) : nullptr;
        if (!shared)
            return nullptr; // not cached: the settings may have one later
        found = copies.emplace(script.getCode(), std::unique_ptr<icu::BreakIterator>(shared->clone())).first;
    }
    last = {script.getCode(), found->second.get()};
    return last.second;
}

class KeepAtBreak
{
public:
    KeepAtBreak(const ProgressItem& item, const FContext* context)
        : m_item(item), m_area(item.getArea()), m_before(item.getPreviousItem()), m_context(context)
    {
    }

    KeepStrength compute()
    {
        if (m_item.getType() == Type::Close || !m_area)
            return s_always; // a break never falls right before a close edge
        if (m_before.isNone() || m_before.getType() == Type::Open || !m_before.getArea())
            return s_always; // nor right after an open edge
        if (m_before.getType() == Type::Close && m_before.getArea()->getAreaName() == name::ListItemLabel)
            return s_always;
        if (isNoteMaster(m_area->getFObject()))
            return s_always;
        for (auto step : {&KeepAtBreak::closingKeeps, &KeepAtBreak::openingKeeps, &KeepAtBreak::keepTogether,
                          &KeepAtBreak::widowsAndOrphans, &KeepAtBreak::hyphenationKeep}) {
            if (const std::optional<KeepStrength> decided = (this->*step)())
                return *decided;
        }
        if (!m_item.isInline())
            return m_keep;
        return lineBreakRules();
    }

private:
    bool lastColumn() const
    {
        if (!m_lastColumn)
            m_lastColumn = m_area->isLastPageColumn();
        return *m_lastColumn;
    }

    // The field of a keep that applies at this break.
    KeepStrength applying(const KeepCondition& keep) const
    {
        if (m_item.isInline())
            return keep.withinLine;
        if (keep.withinPage > keep.withinColumn && lastColumn())
            return keep.withinPage;
        return keep.withinColumn;
    }

    void fold(KeepStrength strength) { m_keep = std::max(m_keep.value, strength.value); }

    // The keep-with-next of every area that closes just before the break.
    std::optional<KeepStrength> closingKeeps()
    {
        for (ProgressItem closed(m_before); closed.getType() == Type::Close; closed.previousItem()) {
            KeepStrength strength = applying(closed.getKeep());
            if (!m_item.isInline())
                if (const auto* anchor = zu_cast<BlockAnchorArea>(closed.getArea())) {
                    if (isNoteMaster(anchor->getFObject()))
                        return s_always;
                    strength = anchorKeep(anchor, strength);
                }
            if (strength == s_always)
                return s_always;
            fold(strength);
        }
        return {};
    }

    // A run of anchors at the start of a CSS block stays with what follows; an anchor's keep gives way where the
    // break lies at another anchor or beside floats.
    KeepStrength anchorKeep(const BlockAnchorArea* anchor, KeepStrength strength) const
    {
        if (strength <= s_forbidden - 1 && m_area->isCSS() && onlyAnchorsBefore(anchor))
            strength = s_forbidden;
        if (strength >= s_forbidden && (m_area->hasFlag(AreaFlag::Intrusion) || startsWithAnchor(m_area)))
            strength = KeepStrength::Auto;
        return strength;
    }

    static bool onlyAnchorsBefore(const Area* anchor)
    {
        for (const ZuNode* node = anchor; node; node = node->getPreviousSibling()) {
            const Area* area = zu_cast<Area>(node);
            if (!area)
                break;
            if (!zu_cast<BlockAnchorArea>(area))
                return false;
        }
        return true;
    }

    // The area, or one on its chain of first children through blocks, is a block anchor.
    static bool startsWithAnchor(const Area* area)
    {
        while (area) {
            if (zu_cast<BlockAnchorArea>(area))
                return true;
            if (!area->isBlock() || area->isLineArea())
                return false;
            area = zu_cast<Area>(area->getFirstChild());
        }
        return false;
    }

    // The keep-with-previous of every area that opens just after the break, and of the content still to come
    // inside an area that is open and empty.
    std::optional<KeepStrength> openingKeeps()
    {
        ProgressItem opened(m_item);
        for (; opened.getType() == Type::Open; opened.nextItem()) {
            const KeepStrength strength = applying(opened.getKeep());
            if (strength == s_always)
                return s_always;
            fold(strength);
        }
        if (opened.getType() != Type::Close || opened.getArea()->isFinished())
            return {};
        const FObject* fo = opened.getArea()->getFObject();
        if (!fo || !fo->hasChildNodes())
            return {};
        for (FObject* child = firstKeepChild(fo); child; child = firstKeepChild(child)) {
            if (child->isCSS() && !child->hasFlag(FOFlag::Refined)) {
                if (FObject* outer = s_apply(child)) {
                    for (FObject* up = child; up; up = up->getParentFO()) {
                        up->clearDisplayModel();
                        if (up == outer)
                            break;
                    }
                }
            }
            const KeepStrength strength = applying(KeepCondition(child->getComputedProperty(fp::keep_with_previous)));
            if (strength == s_always)
                return s_always;
            fold(strength);
        }
        return {};
    }

    // The keep-together of the smallest area that the break would split.
    std::optional<KeepStrength> keepTogether()
    {
        const Area* common = zu_cast<Area>(m_area->getCommonAncestorOrSelf(m_before.getArea()));
        if (!common)
            return {};
        if (common->isUnbreakable())
            return s_always;
        const KeepCondition together = KeepTraitMemo::read(common, fp::keep_together);
        if (m_item.isInline())
            return inlineKeepTogether(common, together);

        KeepStrength strength = applying(together);
        if (m_area->isLineArea()) {
            // Inline areas carried over from the previous line keep it together with this one.
            for (const Area* piece = m_area->getFirstChildNormalArea(); piece && piece->hasFlag(AreaFlag::HasPrevious);
                 piece = piece->getFirstChildNormalArea()) {
                const KeepCondition keep(piece->getTrait(fp::keep_together));
                if (keep.withinPage > strength && lastColumn())
                    strength = std::max(strength.value, keep.withinPage.value);
                else
                    strength = std::max(strength.value, keep.withinColumn.value);
            }
        }
        if (strength.isAuto())
            return {};
        if (exceedsKeepTogetherLimit(common))
            strength = KeepStrength::Auto;
        else if (strength == s_always)
            return s_always;
        fold(strength);
        return {};
    }

    std::optional<KeepStrength> inlineKeepTogether(const Area* common, const KeepCondition& together)
    {
        if (together.withinLine == s_always)
            return s_always;
        fold(together.withinLine);
        const FObject* fo = m_area->getFObject();
        const FObject* beforeFo = m_before.getArea()->getFObject();
        if (!common->isLineArea() || !fo || !beforeFo || fo == beforeFo)
            return {};
        const FObject* shared = zu_cast<FObject>(fo->getCommonAncestorOrSelf(beforeFo));
        if (!shared)
            return {};
        if (shared->getComputedProperty(fp::wrap_option).getNameValue() == name::no_wrap)
            return s_always;
        const KeepStrength strength = KeepCondition(shared->getComputedProperty(fp::keep_together)).withinLine;
        if (strength == s_always)
            return s_always;
        fold(strength);
        return {};
    }

    // Whether the content that the kept-together area already holds at the break passes its limit length, so
    // that keeping it together would only move it whole to no avail.
    bool exceedsKeepTogetherLimit(const Area* common) const
    {
        const Area* owner = m_item.getOwnerArea();
        const Area* limitArea = owner;
        if (zu_cast<TableCellArea>(owner))
            limitArea = owner->getTableArea();
        bool passedOwner = false;
        const Area* holder = common;
        std::optional<ZuLength> limit;
        for (; holder; holder = holder->getParentArea()) {
            passedOwner = passedOwner || holder == owner;
            const ZuCommonNS::ZuValue value = holder->getTrait(fp::keep_together_limit);
            if (value.isLength()) {
                limit = value.getLengthValue();
                break;
            }
            const FObject* fo = holder->getFObject();
            if ((fo && fo->hasExplicitProperty(fp::keep_together)) || holder == limitArea)
                return false;
        }
        if (!limit)
            return false;

        ProgressItem end(m_item);
        while (end.getArea() && end.getType() != Type::Close)
            end.nextItem();
        while (end.getArea() && end.getArea() != m_area) {
            const ProgressItem next = end.getNextItem();
            if (next.getType() != Type::Close)
                break;
            end = next;
        }
        if (!end.getArea() || !end.getArea()->isFinished())
            return false;
        ZuLength amount = end.getAmountAtBreak().value;
        if (!std::isnan(float(amount))) {
            if (passedOwner) {
                for (const Area* up = owner; up && up != holder; up = up->getParentArea())
                    amount = amount + up->getPosition(QmSide(QmSide_before));
            } else {
                amount = amount - progress::positionRange(holder).value;
            }
        }
        return amount > *limit;
    }

    // Fewer lines than widows after the break, or than orphans before it, forbid it.
    std::optional<KeepStrength> widowsAndOrphans()
    {
        if (m_item.isInline() || !m_area->isLineArea() || !m_before.getArea()->isLineArea())
            return {};
        const auto enoughLines = [](ProgressItem item, int wanted, bool forward) {
            int lines = 0;
            for (; item.getArea() && item.getArea()->isLineArea(); forward ? item.nextItem() : item.previousItem())
                if (item.getType() == Type::Line && ++lines >= wanted)
                    return true;
            return false;
        };
        const int widows = m_area->getTrait(fp::widows).getIntegerValue();
        if (widows > 1 && !enoughLines(m_item, widows, true))
            return s_forbidden;
        const int orphans = m_area->getTrait(fp::orphans).getIntegerValue();
        if (orphans > 1 && !enoughLines(m_before, orphans, false))
            return s_forbidden;
        return {};
    }

    // A hyphenated line that would end the column or page. Only a break between lines is asked for the keep: the
    // breaks inside a line, between its words, are many more.
    std::optional<KeepStrength> hyphenationKeep()
    {
        if (!m_area->hasFlag(AreaFlag::HasPrevious))
            return {};
        LineArea* hyphenated = zu_cast<LineArea>(m_before.getEditableArea());
        LineArea* line = zu_cast<LineArea>(m_item.getEditableArea());
        if (!hyphenated || !line)
            return {};
        const ZuName keep = m_area->getTrait(fp::hyphenation_keep).getNameValue();
        if (keep != name::column && keep != name::page)
            return {};
        if (!hyphenated->endsWithHyphen())
            return {};
        if (keep == name::page && !hyphenated->isLastPageColumn())
            return {};
        if (!line->hasFlag3(AreaFlag3::LineTotalFitSplit))
            return s_forbidden;
        const QmSettings* settings = line->getSettings();
        if (settings && settings->getHyphenationKeepMode(line) == name::line)
            return s_forbidden;
        if (!hyphenated->checkHyphenationKeep(true))
            return {};
        FContext* context = line->getFContext();
        if (!context || context->m_dummyMode || context->hasReservedReflow() || !line->markUnbreakableWordAtBreakPos())
            return s_forbidden;
        // The word at the break is kept whole from now on: the page is laid out again from its owner.
        context->reserveReflow(m_item.getOwnerArea(), true);
        return m_keep;
    }

    // Inside a line: whether the texts on both sides may be parted here.
    KeepStrength lineBreakRules() const
    {
        ProgressItem before(m_before);
        while (before.getArea() && !before.isContentItem())
            before.previousItem();
        ProgressItem after(m_item);
        const Area* lastOpen = nullptr;
        while (after.getArea() && !after.isContentItem()) {
            if (after.getType() == Type::Open)
                lastOpen = after.getArea();
            after.nextItem();
        }
        if (before.isNone() || !before.getArea())
            return s_always;
        const Area* following = after.getArea() ? after.getArea() : lastOpen;
        if (!following)
            return s_always;
        const FObject* fo = following->getFObject();
        if (!before.isContentItem() || !fo)
            return m_keep;

        UnicodeString heldBefore;
        UnicodeString heldAfter;
        const UnicodeString& textBefore = textOf(before.getArea(), heldBefore);
        const ZuScript scriptBefore = before.getArea()->getScript();
        const UnicodeString* textAfter = &heldAfter;
        ZuScript scriptAfter;
        if (after.getArea()) {
            textAfter = &textOf(after.getArea(), heldAfter);
            scriptAfter = after.getArea()->getScript();
        } else {
            heldAfter = fo->getInnerText();
            scriptAfter = m_area->getScript();
            if (scriptAfter.isUndetermined())
                scriptAfter = scriptOfText(heldAfter);
        }
        if (zu_cast<FOPageNumber>(fo) || zu_cast<FOPageNumberCitation>(fo)) {
            heldAfter = u"A"; // a number not known yet
            textAfter = &heldAfter;
        }
        // The leading spaces of the text after that the break suppresses are skipped, not removed.
        int skipped = 0;
        if (startsWithSpace(*textAfter) && endsWithSpace(textBefore) && fo->suppressAtLineBreak(0x20)) {
            const ZuName treatment = fo->getComputedProperty(fp::white_space_treatment).getNameValue();
            if (treatment == name::ignore_if_before_linefeed || treatment == name::ignore_if_surrounding_linefeed)
                while (skipped < textAfter->length() && isSpace(textAfter->charAt(skipped)))
                    ++skipped;
        }
        if (textBefore.isEmpty() || textAfter->length() == skipped)
            return m_keep;
        if (joinsAcross(textBefore.charAt(textBefore.length() - 1), textAfter->charAt(skipped)))
            return s_forbidden;
        if (const std::optional<KeepStrength> settled =
                keepAfterSpaceBeforeLetter(before, textBefore, textAfter->charAt(skipped), scriptBefore, scriptAfter))
            return *settled;

        // Both sides go into one text, with a little context on each, for the rules that look past one character.
        UnicodeString text;
        for (ProgressItem back = ProgressItem(before).previousContentItem(); back.getType() == Type::Text;
             back.previousContentItem()) {
            UnicodeString held;
            const UnicodeString& piece = textOf(back.getArea(), held);
            text.insert(0, piece);
            if (text.length() + textBefore.length() > 1 && !isOneSpace(piece))
                break;
        }
        text.append(textBefore);
        const int split = text.length();
        text.append(*textAfter, skipped, INT32_MAX);
        if (isSpace(textAfter->charAt(skipped)) && after.getArea()) {
            for (ProgressItem next = ProgressItem(after).nextContentItem(); next.getType() == Type::Text;
                 next.nextContentItem()) {
                UnicodeString held;
                const UnicodeString& piece = textOf(next.getArea(), held);
                text.append(piece);
                if (!startsWithSpace(piece))
                    break;
            }
        }
        return textBoundaryKeep(text, split, scriptBefore, scriptAfter);
    }

    // The keep between a space and a basic Latin letter or digit after it, outside CJK text, which the characters
    // around them settle as textBoundaryKeep would settle it on the joined text: a space is neither inseparable nor
    // changed by preparing the text, and after spaces that follow a letter or digit the line may break. Nothing
    // where the answer is the line iterator's: the joined text is made for it.
    std::optional<KeepStrength> keepAfterSpaceBeforeLetter(const ProgressItem& before, const UnicodeString& textBefore,
                                                           char16_t first, const ZuScript& scriptBefore,
                                                           const ZuScript& scriptAfter) const
    {
        if (textBefore.charAt(textBefore.length() - 1) != u' ' || !ZuChar::isBasicLatinLetterOrDigit(first) ||
            scriptBefore.isCJK() || scriptAfter.isCJK())
            return std::nullopt;
        if (!m_area->getContainingLineArea())
            return m_keep;
        const LineArea::BoundaryVerdict verdict = LineArea::isBoundary(u' ', first, u' ', first, m_context);
        if (verdict != LineArea::BoundaryVerdict::IteratorDecides)
            return verdict == LineArea::BoundaryVerdict::NoBreak ? KeepStrength(s_forbidden) : m_keep;
        if (!keepBreakIterator(m_area->getSettings(), scriptBefore))
            return m_keep; // after white space, as keepAtTextBoundary answers without an iterator
        // What the spaces follow: in the text before, or at the end of the content before it.
        int last = textBefore.length() - 1;
        while (last >= 0 && textBefore.charAt(last) == u' ')
            --last;
        if (last >= 0)
            return ZuChar::isBasicLatinLetterOrDigit(textBefore.charAt(last)) ? std::optional(m_keep) : std::nullopt;
        const ProgressItem previous = ProgressItem(before).previousContentItem();
        if (previous.getType() != Type::Text)
            return std::nullopt;
        UnicodeString held;
        const UnicodeString& piece = textOf(previous.getArea(), held);
        if (piece.isEmpty() || !ZuChar::isBasicLatinLetterOrDigit(piece.charAt(piece.length() - 1)))
            return std::nullopt;
        return m_keep;
    }

    // The text of a content area: the area's own where it holds one, else a copy in `held`.
    static const UnicodeString& textOf(const Area* area, UnicodeString& held)
    {
        if (const auto* text = zu_cast<TextArea>(area))
            return text->getTextRef();
        held = area->getText();
        return held;
    }

    // A joiner, or a closing or non-starting character after an object, keeps the two texts together.
    static bool joinsAcross(char16_t last, char16_t first)
    {
        // A basic Latin letter or digit is no joiner, and only joins an object before it: nearly every text after
        // a space begins with one.
        if (ZuChar::isBasicLatinLetterOrDigit(first) && last != 0xFFFC)
            return last == 0x200D || last == 0x2060;
        const auto lineBreak = [](UChar32 c) { return u_getIntPropertyValue(c, UCHAR_LINE_BREAK); };
        const int firstClass = lineBreak(first);
        if (last == 0xFFFC &&
            (firstClass == U_LB_CLOSE_PUNCTUATION || firstClass == U_LB_EXCLAMATION || firstClass == U_LB_HYPHEN ||
             firstClass == U_LB_NONSTARTER || firstClass == U_LB_QUOTATION || firstClass == U_LB_CLOSE_PARENTHESIS))
            return true;
        if (firstClass == U_LB_WORD_JOINER && lineBreak(last) != U_LB_ZWSPACE)
            return true;
        return last == 0x200D || first == 0x200D || last == 0x2060 || first == 0x2060;
    }

    // The keep between the two sides of `text`, which part at `split`.
    KeepStrength textBoundaryKeep(const UnicodeString& text, int split, const ZuScript& scriptBefore,
                                  const ZuScript& scriptAfter) const
    {
        int at = split;
        while (at < text.length() && isSpace(text.charAt(at)))
            ++at;
        if (at <= 0 || at >= text.length())
            return m_keep;
        const int previousIndex = text.moveIndex32(at, -1);
        if (ZuChar::isInseparableCharEx(text, previousIndex, ZuChar::InseparableRule::JIS))
            return s_forbidden;

        const LineArea* line = m_area->getContainingLineArea();
        if (!line)
            return m_keep;
        // The area's language is read once for both sides, and only for quotation marks, the one thing it decides:
        // reading it resolves two traits.
        std::optional<ZuCommonNS::QmLang> lang;
        const auto prepare = [&](const UnicodeString& part, const ZuScript& script) {
            if (script.isCJK())
                return line->preprocessCJKText(part, m_area->getLineBreak() != name::strict);
            if (!holdsQuotationMark(part))
                return part;
            if (!lang)
                lang = ZuCommonNS::QmLang(m_area->getScriptLang());
            return line->preprocessText(part, *lang, 0, -1);
        };
        // Text without a quotation mark and outside CJK is prepared as it is.
        const bool asItIs = !scriptBefore.isCJK() && !scriptAfter.isCJK() && !holdsQuotationMark(text);
        const UnicodeString preparedParts = asItIs ? UnicodeString()
                                                   : prepare(text.tempSubString(0, split), scriptBefore) +
                                                         prepare(text.tempSubString(split), scriptAfter);
        const UnicodeString& prepared = asItIs ? text : preparedParts;
        const auto preparedAt = [&](int index) { return index < prepared.length() ? prepared.char32At(index) : 0; };
        const LineArea::BoundaryVerdict verdict = LineArea::isBoundary(
            text.char32At(previousIndex), text.char32At(at), preparedAt(previousIndex), preparedAt(at), m_context);
        if (verdict == LineArea::BoundaryVerdict::IteratorDecides)
            return progress::keepAtTextBoundary(keepBreakIterator(m_area->getSettings(), scriptBefore), prepared, at,
                                                m_keep);
        return verdict == LineArea::BoundaryVerdict::NoBreak ? KeepStrength(s_forbidden) : m_keep;
    }

    const ProgressItem& m_item;
    const Area* m_area;
    const ProgressItem m_before;
    const FContext* m_context;
    KeepStrength m_keep;
    mutable std::optional<bool> m_lastColumn;
};

} // namespace

namespace progress {

KeepStrength keepAtTextBoundary(icu::BreakIterator* lines, const UnicodeString& prepared, int at, KeepStrength keep)
{
    // Without an iterator only white space is known to be a break opportunity, as the line break search reads it.
    if (!lines) {
        const bool afterSpace = at > 0 && at <= prepared.length() && isSpace(prepared.charAt(at - 1));
        return afterSpace ? keep : KeepStrength(KeepStrength::Forbidden);
    }
    LineArea::BoundaryVerdict settled = LineArea::settledLineBoundary(prepared, at);
    if (settled == LineArea::BoundaryVerdict::IteratorDecides) {
        lines->setText(prepared);
        settled = lines->isBoundary(at) ? LineArea::BoundaryVerdict::Break : LineArea::BoundaryVerdict::NoBreak;
    }
    return settled == LineArea::BoundaryVerdict::Break ? keep : KeepStrength(KeepStrength::Forbidden);
}

} // namespace progress

KeepStrength ProgressItem::getKeepStrengthWithPrevious(const FContext* context) const
{
    return KeepAtBreak(*this, context).compute();
}

} // namespace GyrEngine
