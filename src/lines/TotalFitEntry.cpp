// Where total-fit breaking meets the formatting context: breaking a complete paragraph, counting what a growing
// paragraph holds, and the warnings that say why a paragraph was broken line by line instead.
#include "areas/AreaFlags.h"
#include "areas/LineArea.h"
#include "common/ZuNames.h"
#include "fotree/FOFlags.h"
#include "fotree/FObject.h"
#include "fotree/TextFO.h"
#include "lines/ParagraphItems.h"

#include <algorithm>

namespace GyrEngine {

namespace name = ZuCommonNS::name;
using ZuCommonNS::zu_cast;
using Code = QmEngineErrorCode;

namespace {

// The qualified name of an extension element or trait, as a warning names what total fit does not take.
UnicodeString extensionName(ZuName local)
{
    UnicodeString text = ZuName(name::kzn).toString();
    text.append(u':').append(local.toString());
    return text;
}

} // namespace

void LineArea::setParagraphItems(NewLineBreaking::ParagraphItems* items)
{
    m_paragraphItems = items;
}

PIStatus LineArea::breakingParagraphsIntoLines()
{
    // Cleared before the attempt, so that the flag from an earlier breaking of this line does not
    // outlast it on any of the return paths.
    setFlag3(AreaFlag3::LineTotalFitSplit, false);
    ZuPtr<NewLineBreaking::ParagraphItems> items = ZuCommonNS::makeZu<NewLineBreaking::ParagraphItems>();
    setParagraphItems(items.get());
    const PIStatus status = items->makeParagraphsIntoLines(this);
    // A single line applies no breaks, so `last` is then still this line. A status other than Done
    // from breakLineArea goes back without a warning.
    LineArea* last = this;
    if (status == PIStatus::Broken) {
        const PIStatus applied = items->breakLineArea(last);
        if (applied != PIStatus::Done)
            return applied;
    } else if (status == PIStatus::NarrowerWidth) {
        return status;
    } else if (status != PIStatus::SingleLine) {
        breakingParagraphsIntoLinesIssueError(status, items->getUnsupportedArea());
        return status;
    }
    // TotalFitPass::chooseBreaks can clear HangEnd on a break item, so the flag is read only after
    // the breaks are settled.
    if (items->itemCount() > 0 && items->items().back().hasFlag(NewLineBreaking::ItemFlag::HangEnd))
        last->setFlag(AreaFlag::HangingEnd);
    return PIStatus::Done;
}

// Counts the text of `fo` once: the flag on the object keeps later calls from adding it again, and
// empty text still counts as 1. A null `fo` adds nothing and just asks for the counts.
std::int64_t LineArea::increaseLbChars(FObject* fo)
{
    if (fo && !fo->hasFlag(FOFlag::LineCharsCounted)) {
        const int length = zu_cast<TextFO>(fo) ? fo->getText().length() : fo->getInnerText().length();
        m_paragraphCharCount += std::max(length, 1);
        fo->setFlag(FOFlag::LineCharsCounted);
    }
    // Characters go in the high 32 bits and areas in the low 32: 3 characters and 2 areas give 3 *
    // 2^32 + 2. The first cast widens before the shift, and the unsigned cast keeps a sign from
    // spreading into the high half.
    return (static_cast<std::int64_t>(m_paragraphCharCount) << 32) | static_cast<std::uint32_t>(m_paragraphAreaCount);
}

// Turns a status into a warning code and a subject. Statuses without a case of their own keep the
// general failure code, while NoExtent and Leader return without a warning.
void LineArea::breakingParagraphsIntoLinesIssueError(PIStatus status, const Area* area) const
{
    Code code = Code::LineBreakingFailure;
    UnicodeString subject;
    switch (status) {
    case PIStatus::Unbreakable:
        code = Code::LineBreakingUnbreakable;
        break;
    case PIStatus::Overflow: {
        const ZuName overflow = getOverflow(false);
        // Overflow is reported only where the overflow trait is auto or visible; any other value
        // ends here silently.
        if (overflow != name::auto_ && overflow != name::visible)
            return;
        code = Code::LineBreakingOverflow;
        break;
    }
    case PIStatus::NoExtent:
    case PIStatus::Leader:
        return;
    case PIStatus::NarrowerWidth:
        code = Code::LineBreakingNarrowerWidth;
        break;
    case PIStatus::TooLarge:
        code = Code::LineBreakingTooLargeParagraph;
        break;
    case PIStatus::UnsupportedArea:
    case PIStatus::Ruby:
        code = Code::LineBreakingUnsupported;
        if (area)
            subject = area->getAreaName().toString();
        break;
    case PIStatus::IntrudedFloat:
        code = Code::LineBreakingIntrudedFloat;
        break;
    case PIStatus::FloatRelayoutRefused:
        code = Code::LineBreakingIntrudedFloatArea;
        break;
    case PIStatus::Tab:
        code = Code::LineBreakingUnsupported;
        subject = extensionName(name::tab);
        break;
    case PIStatus::IndentHere:
        code = Code::LineBreakingUnsupported;
        subject = extensionName(name::indent_here);
        break;
    default:
        break;
    }
    // Fills in the area's name only where the switch set no subject, so the extension names of Tab
    // and IndentHere are kept.
    if (subject.isEmpty() && area)
        subject = area->getAreaName().toString();
    if (FObject* fo = getFObject()) {
        UnicodeString id;
        id.append(UnicodeString::fromUTF8(std::to_string(getAreaId())));
        UnicodeString page = UnicodeString::fromUTF8(std::to_string(getPageNumber()));
        fo->issueError(code, id, subject, page);
    }
}

} // namespace GyrEngine
