// fo:page-number, and the layout of every number text: its prefix and suffix, its direction, the folio prefix and
// suffix of the page sequence, and the provisional form of a number that is not known yet.
#include "fotree/elements/FOPageNumber.h"

#include "areas/AreaFlags.h"
#include "areas/text/TextArea.h"
#include "engine/FContext.h"
#include "engine/ProgressItem.h"
#include "engine/QmIdAreaMap.h"
#include "pagination/FOPageSequence.h"
#include "properties/FPNames.h"
#include "properties/TrueKeyword.h"
#include "text/QmBidiManager.h"
#include "text/QmBidiManagerOldIF.h"

#include <unicode/uchar.h>

namespace GyrEngine {

namespace name = ZuCommonNS::name;

namespace {

// The empty prefix or suffix of a provisional number: a zero-width text that keeps the number's neighbours apart
// until the number is known.
constexpr char16_t s_dummyAffix = 0x200B;

bool isSet(const FObject* owner, FPName property)
{
    return isTrueKeyword(owner->getComputedProperty(property).getNameValue());
}

// Formats the content of a folio prefix or suffix in place, as if it stood where the owner stands.
void doFolioPrefixOrSuffix(FContext& context, FObject* owner, FObject* folio)
{
    FObject* first = folio ? folio->getFirstChildFO() : nullptr;
    if (!first)
        return;
    // A number inside its own folio prefix would format that prefix again, and itself in it, for ever.
    if (owner->isDescendantOrSelfOf(folio))
        return;
    folio->setWritingMode(owner->getWritingMode());
    context.setNextFO(first, false);
    while (context.nextFormatting(folio)) {
    }
    context.setNextFO(owner, true);
}

// A dummy prefix or suffix becomes a joiner when the text beyond it begins (ends) with a no-break space or a
// joiner, else a non-joiner. Only the dummy itself: a real prefix, or the text of a folio, stays as it is.
void replaceDummy(Area* dummy, bool beforeNumber)
{
    auto* text = zu_cast<TextArea>(dummy);
    if (!text || text->getText() != UnicodeString(s_dummyAffix))
        return;
    InlineProgressItem cursor(dummy, beforeNumber ? ProgressItem::ItemType::Open : ProgressItem::ItemType::Close);
    if (beforeNumber)
        cursor.previousContentItem();
    else
        cursor.nextContentItem();
    bool joins = false;
    if (cursor.getType() == ProgressItem::ItemType::Text && cursor.getArea()) {
        const UnicodeString beyond = cursor.getArea()->getText();
        if (!beyond.isEmpty()) {
            const char16_t edge = beforeNumber ? beyond.charAt(beyond.length() - 1) : beyond.charAt(0);
            joins = edge == 0x00A0 || edge == 0x200D;
        }
    }
    text->setText(UnicodeString(joins ? u'\u200D' : u'\u200C'));
}

} // namespace

FOPageNumber::FOPageNumber(ZuDocument* document) : FOElement(document, name::ns_fo, name::page_number) {}

void FOPageNumber::makePendingPageNumber(FObject* owner, Area* area, UnicodeString& prefix, UnicodeString& suffix,
                                         UnicodeString& provisional, UnicodeString& placeholder)
{
    provisional = area->getFormattedPageNumber(nullptr, nullptr, nullptr, Area::PENDING_PAGE_NUMBER, 0, 0);
    owner->transformText(provisional);
    const ZuValue given = owner->getComputedProperty(fp::placeholder_number);
    placeholder =
        given.isPlainNumber()
            ? area->getFormattedPageNumber(nullptr, nullptr, nullptr, Area::GIVEN_NUMBER, given.getIntegerValue(), 0)
            : area->getFormattedPageNumber(nullptr, nullptr, nullptr, Area::PENDING_PAGE_ESTIMATE, 0, 0);
    owner->transformText(placeholder);
    prefix = area->getPageNumberPrefix();
    suffix = area->getPageNumberSuffix();
    if (prefix.isEmpty())
        prefix = UnicodeString(s_dummyAffix);
    if (suffix.isEmpty())
        suffix = UnicodeString(s_dummyAffix);
}

void FOPageNumber::removeDummyPrefix(Area* numberArea)
{
    if (numberArea)
        replaceDummy(numberArea->getPreviousSiblingArea(), true);
}

void FOPageNumber::removeDummySuffix(Area* numberArea)
{
    if (numberArea)
        replaceDummy(numberArea->getNextSiblingArea(), false);
}

Area* FOPageNumber::makeFormattedNumberArea(FObject* owner, const UnicodeString& prefix, const UnicodeString& suffix,
                                            const UnicodeString& number, Area* area)
{
    FContext* context = owner ? owner->getFContext() : nullptr;
    if (!context)
        return nullptr;
    // Page numbers take the folio prefix and suffix of their page's sequence; other numbers none.
    FObject* folioPrefix = nullptr;
    FObject* folioSuffix = nullptr;
    const Area* page = area ? area->getContainingPage() : nullptr;
    if (auto* sequence = page ? zu_cast<FOPageSequence>(page->getFObject()) : nullptr;
        sequence && owner->isPageNumber()) {
        if (!isSet(owner, fp::omit_prefix))
            folioPrefix = sequence->getFolioPrefix();
        if (!isSet(owner, fp::omit_suffix))
            folioSuffix = sequence->getFolioSuffix();
    }
    doFolioPrefixOrSuffix(*context, owner, folioPrefix);

    GyrText::QmBidiManager* manager = context->getBidiManager();
    GyrText::QmBidiManagerOldIF* older = manager ? manager->getOldInterface() : nullptr;
    const int level = manager ? manager->getCurrentLevel() : 0;
    const int statusPosition = older ? older->getCurrentStatusPos() : 0;

    const UChar32 first = number.isEmpty() ? 0xFFFF : number.charAt(0);
    const UCharDirection direction = u_charDirection(first);
    const bool rightToLeft = direction == U_RIGHT_TO_LEFT || direction == U_RIGHT_TO_LEFT_ARABIC;
    owner->setExplicitProperty(fp::direction, ZuValue(ZuName(rightToLeft ? name::rtl : name::ltr)));

    // In right-to-left text the number runs left to right, one level up.
    ZuPtr<Area> override;
    int previousLastLevel = 0;
    if (level > 0 && (level & 1)) { // a manager outside any paragraph answers a negative level
        override = owner->generateArea(name::BidiOverride, context->m_currentArea.get());
        if (override) {
            override->setTrait(fp::direction, ZuValue(ZuName(name::ltr)));
            override->setTrait(fp::bidi_level, ZuValue(std::int32_t(level + 1)));
            context->beginArea(override.get());
            if (older) {
                older->pushCurrentStatus({.level = level + 1, .overrideStatus = U_OTHER_NEUTRAL, .isolate = false});
                previousLastLevel = older->setLastLevel(level + 1);
                older->pushCurrentStatusPos();
            }
        }
    }
    if (!folioPrefix && !prefix.isEmpty())
        context->makeTreatTextAreas(owner, prefix);
    // The owner's properties, even where a folio prefix left the cursor on its own content.
    context->makeTextAreas(number, owner);
    Area* numberArea = context->m_currentArea ? context->m_currentArea->getLastChildArea() : nullptr;
    if (!folioSuffix && !suffix.isEmpty())
        context->makeTreatTextAreas(owner, suffix);
    if (override) {
        if (older) {
            older->setLastLevel(previousLastLevel);
            older->popCurrentStatusPos(statusPosition);
        }
        context->finishArea();
    }
    doFolioPrefixOrSuffix(*context, owner, folioSuffix);
    return numberArea;
}

void FOPageNumber::startFormatting()
{
    FContext* context = getFContext();
    if (!context)
        return;
    Area* parent = context->m_currentArea.get();
    const ZuName kind = getComputedProperty(fp::number_kind).getNameValue();
    const bool withPage = kind != name::column;
    const bool withColumn = kind == name::column || kind == name::page_and_column;

    ZuPtr<Area> area = generateArea(name::Inline, parent);
    if (!area)
        return;
    area->setFlag(AreaFlag::Unbreakable);
    area->setFlag2(AreaFlag2::PageNumberArea);
    context->beginArea(area.get());

    UnicodeString prefix;
    UnicodeString suffix;
    // What the number text area shows in the end, and what is laid out now (room for a number not known yet).
    UnicodeString final;
    UnicodeString shown;
    bool provisional = false;
    if (withPage) {
        const Area::PageNumberType type = isSet(this, fp::physical_number) ? Area::ABS_PAGE_NUMBER : Area::PAGE_NUMBER;
        Area* origin = nullptr;
        bool originUnresolved = false;
        if (hasExplicitProperty(fp::origin_id)) {
            const ZuValue id = getComputedProperty(fp::origin_id);
            const ZuName originId = id.isName() ? id.getNameValue() : ZuName(id.toString());
            origin = context->getIdAreaMap() && !originId.isEmpty() ? context->getIdAreaMap()->find(originId) : nullptr;
            originUnresolved = origin == nullptr;
        }
        if (isSet(this, fp::backward_numbering) || originUnresolved) {
            makePendingPageNumber(this, parent, prefix, suffix, final, shown);
            provisional = true;
        } else {
            const int originNumber = origin ? origin->getUnformattedPageNumber(type) : 0;
            shown = area->getFormattedPageNumber(isSet(this, fp::omit_prefix) ? nullptr : &prefix,
                                                 isSet(this, fp::omit_suffix) ? nullptr : &suffix, nullptr, type,
                                                 originNumber, 0);
            transformText(shown);
            final = shown;
        }
    }
    if (withColumn) {
        UnicodeString column = area->getFormattedPageNumber(nullptr, nullptr, nullptr, Area::COLUMN_NUMBER, 0, 0);
        transformText(column);
        final += column;
        shown = final;
    }
    Area* numberArea = makeFormattedNumberArea(this, prefix, suffix, shown, area.get());
    context->finishArea();

    // A number known now in static content, which is made anew on every page, never changes.
    if (context->m_dummyMode || !numberArea)
        return;
    const FObject* flow = context->m_currentFlow;
    if (!provisional && flow && flow->getFOName() == name::static_content && !withColumn)
        return;
    context->addPendingArea(numberArea);
    if (shown != final)
        if (auto* text = zu_cast<TextArea>(numberArea))
            text->setText(final); // keeps the extent of the shown text
    if (provisional && !prefix.isEmpty())
        removeDummyPrefix(numberArea);
    if (provisional && !suffix.isEmpty())
        removeDummySuffix(numberArea);
}

} // namespace GyrEngine
