// Formatting objects: the white space of their text, what a line break suppresses, and the first letter of a text.
#include "areas/AreaFlags.h"
#include "areas/LineArea.h"
#include "areas/text/InlineArea.h"
#include "areas/text/TextArea.h"
#include "common/ZuNames.h"
#include "engine/FContext.h"
#include "engine/ProgressItem.h"
#include "fotree/FOMarker.h"
#include "fotree/FObject.h"
#include "fotree/elements/AllFOs.h"
#include "properties/FPNames.h"
#include "settings/QmSettings.h"
#include "traits/WhiteSpaceEtcTreatment.h"

#include <cmath>
#include <unicode/brkiter.h>
#include <unicode/uchar.h>

namespace GyrEngine {

namespace name = ZuCommonNS::name;
using ZuCommonNS::QmLang;

namespace {

// Looked up as the square era name Heisei, whose properties it shares.
UChar32 propertiesOf(UChar32 c)
{
    return c == 0x32FF ? 0x337B : c;
}

bool isSeparator(UChar32 c)
{
    const std::int8_t type = u_charType(propertiesOf(c));
    return type == U_SPACE_SEPARATOR || type == U_LINE_SEPARATOR || type == U_PARAGRAPH_SEPARATOR;
}

bool isTabLineFeedReturnOrSpace(UChar32 c)
{
    return c == 0x09 || c == 0x0A || c == 0x0D || c == 0x20;
}

} // namespace

WhiteSpaceEtcTreatment FObject::calcWhiteSpaceEtcTreatment() const
{
    // The properties are inherited, so the nearest object that specifies one answers for all; content retrieved
    // from a marker inherits from where it is retrieved.
    const FObject* source = nullptr;
    for (const FObject* object = this; object;) {
        if (FOMarker::isRetrievableFO(object)) {
            const FObject* retriever = FOMarker::getRetrieverFO(object, nullptr, nullptr);
            if (!retriever || retriever == object)
                break;
            object = retriever;
        }
        if (object->hasFlag(FOFlag::WhiteSpaceSpecified)) {
            source = object;
            break;
        }
        object = object->getParentFO();
    }
    if (!source)
        source = getFORoot();
    if (!source)
        source = this;

    int tabWidth = 0;
    if (source->isCSS()) {
        tabWidth = WhiteSpaceEtcTreatment::s_tabsAreWhiteSpace;
    } else if (zu_cast<KZNOTab>(this) || zu_cast<KZNOTab>(source)) {
        // The tab element exists to keep its tab.
        tabWidth = WhiteSpaceEtcTreatment::s_tabsPreserved;
    } else {
        const ZuValue width = source->getComputedProperty(fp::tab_width);
        tabWidth =
            width.isName() || !width.isNumber() ? WhiteSpaceEtcTreatment::s_tabsPreserved : width.getIntegerValue();
    }
    const auto keyword = [source](FPName property) { return source->getComputedProperty(property).getNameValue(); };
    return WhiteSpaceEtcTreatment(keyword(fp::linefeed_treatment), keyword(fp::white_space_treatment),
                                  keyword(fp::white_space_collapse), keyword(fp::wrap_option),
                                  keyword(fp::suppression_control), tabWidth);
}

void FObject::refineTextWhiteSpace(const WhiteSpaceEtcTreatment& treatment, UnicodeString& text) const
{
    treatment.refineTextWhiteSpace(text);
    if (text.isEmpty() || !isCollapsedSpace(text.charAt(0)))
        return;
    FContext* context = getFContext();
    LineArea* line = context ? context->m_currentLineArea.get() : nullptr;
    if (!dropsLeadingWhiteSpace(treatment, line))
        return;

    std::int32_t end = 1;
    while (end < text.length() && isCollapsedSpace(text.charAt(end)))
        ++end;
    text.remove(0, end);
    if (!text.isEmpty() || !context)
        return;
    // The text vanished: the place where its space went tells the next text that white space precedes it.
    Area* place = context->m_currentArea.get();
    if (!place || !place->isInline())
        place = line ? line->getLastChildArea() : nullptr;
    if (place)
        place->setFlag3(AreaFlag3::CollapsedSpace);
}

// Whether the leading white space of a treated text goes: white space already ends the line, or the line is empty
// and the treatment drops white space after a line feed (a line start counts as one).
bool FObject::dropsLeadingWhiteSpace(const WhiteSpaceEtcTreatment& treatment, const LineArea* line) const
{
    if (treatment.collapse && checkLastCharWhiteSpace())
        return true;
    if (line && !line->getContentAmount().isAllZero())
        return false;
    if (treatment.suppression == name::ignore)
        return false;
    if (treatment.whiteSpaceTreatment != name::ignore_if_after_linefeed &&
        treatment.whiteSpaceTreatment != name::ignore_if_surrounding_linefeed)
        return false;
    if (!line || !line->getPreviousContinued())
        return true;
    // A line that starts after an automatic break: trial layout keeps the space, except that a break-word
    // paragraph never begins its continued lines with one.
    const FContext* context = getFContext();
    if (context->m_measuringMode)
        return !context->m_dummyMode;
    return getComputedProperty(fp::word_wrap).getNameValue() == name::break_word || !context->m_dummyMode;
}

bool FObject::checkLastCharWhiteSpace() const
{
    const FContext* context = getFContext();
    const LineArea* line = context ? context->m_currentLineArea.get() : nullptr;
    if (!line)
        return false;
    bool direct = context->m_currentArea.get() == line;
    const QmSettings* settings = getSettings();
    // From mode 7 on, inline borders and padding separate white space.
    const bool edgesSeparate = (settings ? settings->getWhiteSpaceCollapseMode() : 7) >= 7;
    const auto nonZero = [](ZuLength length) { return !std::isnan(length) && length != 0.0f; };
    const auto hasEdge = [&](const Area* area, QmSide side) {
        return nonZero(area->getBorderWidth(side, false)) || nonZero(area->getPadding(side));
    };
    const QmSide start(QmSide_start);
    const QmSide end(QmSide_end);

    using Item = ProgressItem::ItemType;
    InlineProgressItem cursor(line, Item::Close);
    for (;;) {
        const Area* area = cursor.getArea();
        if (cursor.isNone() || !area)
            return false;
        const Item type = cursor.getType();
        const bool textArea = area->isTextArea();
        if (type == Item::Text) {
            const UnicodeString text = area->getText();
            if (!text.isEmpty())
                return isCollapsedSpace(text.charAt(text.length() - 1));
        } else if (textArea || !area->isInline()) {
            if (type != Item::Open && type != Item::Close)
                return false; // a line or a special area: content that is no white space
        } else if (type == Item::Close) {
            if (direct && edgesSeparate && hasEdge(area, end))
                return false;
        } else if (type == Item::Open) {
            if (direct) {
                if (edgesSeparate &&
                    (area->hasFlag3(AreaFlag3::NoStartEdge) || hasEdge(area, start) || hasEdge(area, end)))
                    return false;
                if (area->hasFlag3(AreaFlag3::CollapsedSpace))
                    return true;
            } else {
                if (edgesSeparate && hasEdge(area, start))
                    return false;
                if (const Area* parent = area->getParentArea())
                    direct = parent == line;
            }
        } else {
            return false;
        }
        if (cursor.isTrailingInSpecialNonReferenceNormalArea())
            return false;
        cursor.previousItem();
    }
}

UChar32 FObject::lastCharacterInLine() const
{
    const FContext* context = getFContext();
    const TextArea* last = context ? context->m_currentTextArea.get() : nullptr;
    if (!last || !context->m_currentLineArea || !last->isTrailingIn(context->m_currentLineArea.get()))
        return U_SENTINEL;
    const UnicodeString text = last->getText();
    return text.isEmpty() ? U_SENTINEL : text.char32At(text.length() - 1);
}

bool FObject::suppressAtLineBreak(int c) const
{
    const auto suppressionObserved = [this] {
        return getComputedProperty(fp::suppression_control).getNameValue() != name::ignore;
    };
    if (getFOName() == name::character) {
        const ZuName rule = getComputedProperty(fp::suppress_at_line_break).getNameValue();
        if (rule == name::suppress)
            return suppressionObserved();
        if (rule == name::retain)
            return false;
    }
    return isSuppressedSpace(c) && suppressionObserved();
}

bool FObject::isFirstLetterPunct(int c)
{
    switch (u_charType(propertiesOf(c))) {
    case U_START_PUNCTUATION:
    case U_END_PUNCTUATION:
    case U_INITIAL_PUNCTUATION:
    case U_FINAL_PUNCTUATION:
    case U_OTHER_PUNCTUATION:
        return true;
    default:
        return false;
    }
}

std::pair<UnicodeString, int> FObject::getFirstLetter(const UnicodeString& text, const QmLang& lang) const
{
    std::pair<UnicodeString, int> none{UnicodeString(), 0};
    if (text.isEmpty())
        return none;
    const std::int32_t length = text.length();

    // Characters are grapheme clusters where the language has an iterator, else code points.
    QmSettings* settings = getSettings();
    icu::BreakIterator* clusters = settings ? settings->getCharBreakIterator(lang) : nullptr;
    if (clusters)
        clusters->setText(text);
    const auto next = [&](std::int32_t at) {
        if (!clusters)
            return text.moveIndex32(at, 1);
        const std::int32_t boundary = clusters->following(at);
        return boundary == icu::BreakIterator::DONE ? length : boundary;
    };

    // Leading white space, unless the treatment keeps it.
    std::int32_t at = 0;
    bool treatmentKnown = false;
    WhiteSpaceEtcTreatment treatment;
    for (;; at = text.moveIndex32(at, 1)) {
        if (at >= length)
            return none;
        const UChar32 c = text.char32At(at);
        if (!isTabLineFeedReturnOrSpace(c))
            break;
        if (!treatmentKnown) {
            treatment = calcWhiteSpaceEtcTreatment();
            treatmentKnown = true;
        }
        UnicodeString alone(c);
        refineTextWhiteSpace(treatment, alone);
        if (!alone.isEmpty())
            break;
    }
    if (isSeparator(text.char32At(at)))
        return none;

    // Punctuation before the letter.
    while (isFirstLetterPunct(text.char32At(at))) {
        at = next(at);
        if (at >= length)
            return {text, length};
    }
    if (isSeparator(text.char32At(at)))
        return none;
    const std::int32_t start = at;

    // The letter is one character, or a digraph that title-cases as a whole (Dutch ij); punctuation right after it
    // belongs to it.
    UnicodeString lower(text, start);
    lower.toLower(lang);
    UnicodeString title(lower);
    title.toTitle(nullptr, lang);
    bool joined = lower.char32At(0) != title.char32At(0);
    for (;;) {
        at = next(at);
        if (at >= length)
            return {text, start};
        const std::int32_t offset = at - start;
        if (joined && offset < lower.length() && lower.char32At(offset) != title.char32At(offset))
            continue;
        if (isFirstLetterPunct(text.char32At(at))) {
            joined = false;
            continue;
        }
        return at == 0 ? std::pair<UnicodeString, int>{text, start}
                       : std::pair<UnicodeString, int>{UnicodeString(text, 0, at), start};
    }
}

} // namespace GyrEngine
