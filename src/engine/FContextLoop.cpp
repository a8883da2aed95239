// FContext: the main loop over the formatting-object tree, and the start of a run and of a page sequence.
#include "areas/Area.h"
#include "areas/FlowReferenceArea.h"
#include "areas/LineArea.h"
#include "areas/PageViewportArea.h"
#include "areas/text/TextArea.h"
#include "common/ZuChar.h"
#include "common/ZuNames.h"
#include "engine/FContext.h"
#include "engine/Formatter.h"
#include "engine/Reflower.h"
#include "fotree/FObject.h"
#include "properties/FPNames.h"
#include "settings/QmSettings.h"
#include "text/QmBidiManager.h"
#include "text/QmTextSplitter.h"

#include <utility>

namespace GyrEngine {

namespace name = ZuCommonNS::name;
using ZuCommonNS::ZuNode;

namespace {

FObject* asFO(ZuNode* node)
{
    FObject* fo = ZuCommonNS::zu_cast<FObject>(node);
    return fo && fo->isFO() ? fo : nullptr;
}

// The formatter options of the object's settings: its own group, else the nearest ancestor's.
const FormatterSettings* formatterOptions(const FObject* fo)
{
    QmSettings* settings = fo ? fo->getSettings() : nullptr;
    return settings ? settings->getFormatterSettings() : nullptr;
}

// The object the cursor stands at, and the phase, as the context shows them.
void syncCursor(FContext& context)
{
    context.m_currentFO = asFO(context.m_cursor.getCurrentNode());
    context.m_leaving = context.m_cursor.isLeaving();
}

} // namespace

// --- The cursor.

FObject* FContext::nextFO()
{
    ZuNode* node = m_cursor.nextNode();
    while (node && !asFO(node))
        node = m_cursor.nextNode();
    syncCursor(*this);
    return asFO(node);
}

FObject* FContext::previousFO()
{
    ZuNode* node = m_cursor.previousNode();
    while (node && !asFO(node))
        node = m_cursor.previousNode();
    syncCursor(*this);
    return asFO(node);
}

FObject* FContext::setNextFO(FObject* fo, bool leaving)
{
    m_cursor.setCurrentNode(fo, leaving);
    if (fo)
        m_cursor.previousNode();
    syncCursor(*this);
    return fo;
}

FObject* FContext::setCurrentFO(FObject* fo, bool leaving)
{
    m_cursor.setCurrentNode(fo, leaving);
    syncCursor(*this);
    return fo;
}

// --- One step.

FObject* FContext::nextFormatting(FObject* stopAt)
{
    FormattingAgain* const joinable = std::exchange(m_joinableReflow, nullptr);
    for (;;) {
        FObject* fo = nextFO();
        if (!fo || fo == stopAt)
            return nullptr;
        try {
            if (!m_cursor.isLeaving()) {
                checkReservedReflow();
                fo->beforeFormatting();
                if (fo->isInline() && !m_currentLineArea) {
                    // Inline content with no line to go into: the object is left without its children.
                    setNextFO(fo, true);
                    return fo;
                }
                fo->startFormatting();
            } else {
                fo->pendingPageNumberCheck();
                fo->endFormatting();
                fo->afterFormatting();
                checkReservedReflow();
            }
            return fo;
        } catch (FObject* restart) {
            // The thrower has placed the cursor. A page sequence that restarts itself is no answer to the caller.
            if (restart->getFOName() == name::page_sequence)
                continue;
            return restart;
        } catch (const Reflower& request) {
            return Reflower::formatAgainCaught(*this, request, joinable);
        }
    }
}

// --- Starting a run.

void FContext::startFormatting(FObject* root)
{
    chooseTextState(root);
    m_currentArea = nullptr;
    m_currentLineArea = nullptr;
    m_currentTextArea = nullptr;
    m_currentPage = nullptr;
    m_currentFootnoteArea = nullptr;
    m_currentSidenoteArea = nullptr;
    m_footnoteMode = false;
    m_sidenoteMode = false;
    m_cursor = ZuCommonNS::ZuTreeIterator(root, ZuCommonNS::ZuTreeIterator::MODE_BOTH);
    syncCursor(*this);
}

void FContext::abortFormatting()
{
    for (FObject* fo = m_currentFO; fo; fo = asFO(fo->getParentNode()))
        fo->abortFormatting();
    discardSaves();
    dropCarriedColumns();
}

// --- Starting a page sequence.

namespace {

// The characters of `text` in order, without blanks, zero-width controls and the characters of `except`.
UnicodeString cleanCharacters(const UnicodeString& text, const UnicodeString& except)
{
    UnicodeString clean;
    for (int32_t i = 0; i < text.length(); i = text.moveIndex32(i, 1)) {
        UChar32 c = text.char32At(i);
        if (c == 0x20 || c == 0xA0 || ZuCommonNS::ZuChar::isZeroWidthControl(c) || except.indexOf(c) >= 0)
            continue;
        clean.append(c);
    }
    return clean;
}

void fillCharacterSet(std::set<int>& set, const UnicodeString& text)
{
    set.clear();
    for (int32_t i = 0; i < text.length(); i = text.moveIndex32(i, 1))
        set.insert(text.char32At(i));
}

UnicodeString stringProperty(const FObject* fo, FPName property)
{
    ZuValue value = fo->getComputedProperty(property);
    return value.isNull() ? UnicodeString() : value.toString();
}

void setLineBreakCharacters(FContext& context, const FObject* sequence, const FormatterSettings& options)
{
    const auto& m = options.members();
    UnicodeString appendStarters = stringProperty(sequence, fp::append_non_starter_characters);
    UnicodeString exceptStarters = stringProperty(sequence, fp::except_non_starter_characters);
    UnicodeString appendEnds = stringProperty(sequence, fp::append_non_end_of_line_characters);
    UnicodeString exceptEnds = stringProperty(sequence, fp::except_non_end_of_line_characters);

    UnicodeString starters = cleanCharacters(m.exceptNonStarterCharacters, UnicodeString());
    UnicodeString nonStarters = cleanCharacters(m.appendNonStarterCharacters, starters);
    fillCharacterSet(context.m_nonStarterChars, cleanCharacters(nonStarters + appendStarters, exceptStarters));
    fillCharacterSet(context.m_starterChars, cleanCharacters(starters + exceptStarters, appendStarters));

    UnicodeString ends = cleanCharacters(m.exceptNonEndOfLineCharacters, UnicodeString());
    UnicodeString nonEnds = cleanCharacters(m.appendNonEndOfLineCharacters, ends);
    fillCharacterSet(context.m_nonEndChars, cleanCharacters(nonEnds + appendEnds, exceptEnds));
    fillCharacterSet(context.m_endChars, cleanCharacters(ends + exceptEnds, appendEnds));
}

// The largest page number a sequence may start from. Page numbers and the counts that force-page-count derives from
// them are ints: a start this far below the int range leaves room for more pages than any document holds.
constexpr int s_maxPageNumber = 1000000000;

bool isCountablePageNumber(int number)
{
    return number >= -s_maxPageNumber && number <= s_maxPageNumber;
}

// Page numbering from the sequence's initial-page-number; `last` is the number of the previous sequence's last
// page. A CSS document keeps its counters when the number is auto.
void startPageNumbers(FContext& context, FObject* sequence)
{
    int first = context.m_pageNumber + 1;
    ZuValue initial = sequence->getComputedProperty(fp::initial_page_number);
    ZuName keyword = initial.getNameValue();
    if (initial.isInteger() && !isCountablePageNumber(initial.getIntegerValue())) {
        // No sequence could count its pages on from there: the value is refused and numbering goes on.
        sequence->issueError(QmEngineErrorCode::InvalidPropertyValue, ZuName(name::initial_page_number).toString(),
                             initial.toString());
    } else if (initial.isInteger()) {
        first = initial.getIntegerValue();
    } else if (keyword == name::auto_odd) {
        first += first % 2 == 0 ? 1 : 0;
    } else if (keyword == name::auto_even) {
        first += first % 2 != 0 ? 1 : 0;
    } else if (keyword == name::auto_) {
        if (context.m_absolutePageNumber == 0) {
            Formatter* formatter = sequence->getFormatter();
            first = formatter ? formatter->getInitialPageNumber() : 1;
            if (!isCountablePageNumber(first))
                first = 1;
        } else if (sequence->isCSS()) {
            return;
        }
    }
    context.m_initialPageNumber = first;
    context.m_pageNumber = first - 1;
}

// A run that records output volumes gives its first area the four default items of its output-volume trait.
void startOutputVolumes(FContext& context, FObject* sequence)
{
    Formatter* formatter = sequence->getFormatter();
    Area* area = context.m_currentArea.get();
    if (context.m_absolutePageNumber != 0 || !formatter || formatter->getOutputVolumeMode() == 0 || !area)
        return;
    ZuValue info = area->getTrait(fp::output_volume_info);
    if (info.hasNamedItem(name::output_volume_first_number))
        return;
    info = ZuValue::makeCompound();
    info.setNamedItem(name::output_volume_first_number, ZuValue(formatter->getVolumeNumber()));
    info.setNamedItem(name::output_volume_bookmarks, ZuValue(ZuName(name::separate)));
    info.setNamedItem(name::format, ZuValue(u"1", ZuCommonNS::ZuUnitType::quotedString));
    info.setNamedItem(name::output_volume_document_info, ZuValue(ZuName(name::first)));
    area->setTrait(fp::output_volume_info, info);
}

void startFootnoteNumbering(FContext& context, FObject* sequence)
{
    ZuName reset = sequence->getComputedProperty(fp::footnote_number_reset).getNameValue();
    context.m_footnoteNumberReset = reset ? reset : ZuName(name::none);
    ZuValue start = sequence->getComputedProperty(fp::footnote_number_initial);
    if (start.isInteger()) {
        int n = start.getIntegerValue();
        context.m_initialFootnoteNumber = n >= 1 ? n : 1;
        context.m_lastFootnoteNumber = context.m_initialFootnoteNumber - 1;
        return;
    }
    switch (context.m_footnoteNumberReset) {
    case name::page:
    case name::column:
    case name::even_page:
    case name::odd_page:
        context.m_initialFootnoteNumber = context.m_lastFootnoteNumber + 1;
        break;
    default:
        break;
    }
}

} // namespace

void FContext::startPageSequence(FObject* sequence)
{
    const FormatterSettings* options = formatterOptions(sequence);
    if (options) {
        setLineBreakCharacters(*this, sequence, *options);
        m_ideographicSpaceNonStarter = options->members().nonStarterIdeographicSpace;
    }

    startPageNumbers(*this, sequence);
    m_sequencePageCount = 0;
    m_subSequencePageCount = 0;
    m_currentPageSequence = sequence;
    m_currentSubSequence = nullptr;
    m_currentConditionalReference = nullptr;
    m_currentConditions.clear();

    startOutputVolumes(*this, sequence);
    startFootnoteNumbering(*this, sequence);
    sequence->initLineNumber();
}

} // namespace GyrEngine
