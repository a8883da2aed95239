// XcssElement: target-counter(), target-counters() and target-text(), the cross references of generated content.
// The target is the element whose id the URL's fragment names, found through the area laid out for that id; while
// there is none the answer is a bogus text, which content resolution shows as a placeholder and corrects later.
#include "areas/Area.h"
#include "areas/FloatReferenceArea.h"
#include "areas/PageViewportArea.h"
#include "common/ZuNames.h"
#include "common/ZuUri.h"
#include "css/CSSCounter.h"
#include "css/XcssElement.h"
#include "css/XcssPseudoElement.h"
#include "css/XcssText.h"
#include "engine/FContext.h"
#include "engine/QmIdAreaMap.h"
#include "properties/FPName.h"
#include "properties/FPNames.h"
#include "properties/TrueKeyword.h"
#include "traits/QmCounter.h"

namespace GyrEngine {

namespace name = ZuCommonNS::name;
using ZuCommonNS::zu_cast;
using ZuCommonNS::ZuName;
using ZuCommonNS::ZuValue;

namespace {

// A URL argument read as text: an identifier's text or a string's, else nothing.
UnicodeString urlText(const ZuValue& url)
{
    if (url.isName())
        return url.getNameValue().toString();
    return url.isString() ? url.getStringValue() : UnicodeString();
}

bool isFragment(const UnicodeString& text)
{
    return !text.isEmpty() && text[0] == u'#';
}

// Appends the text of the element's pseudo-elements of that name, without the parts not known yet, and says whether
// there were any. Bidirectional restructuring may have moved them into the overrides it inserted among the
// element's children: those are searched in the same way.
void traversePseudoElement(const XcssElement& element, ZuName pseudoName, UnicodeString& out, bool& unknown)
{
    for (ZuCommonNS::ZuNode* child = element.getFirstChild(); child; child = child->getNextSibling()) {
        const auto* pseudo = zu_cast<XcssPseudoElement>(child);
        if (!pseudo)
            continue;
        if (pseudo->getLocalName() == pseudoName) {
            out += pseudo->getSelfText(false, &unknown);
        } else if (pseudo->isBidiOverride()) {
            traversePseudoElement(*pseudo, pseudoName, out, unknown);
        }
    }
}

// A style name as the counter functions take it: lower-case, without the engine's vendor prefix.
ZuName normalizedStyle(ZuName style)
{
    if (style.isEmpty())
        return style;
    UnicodeString text = style.toString();
    text.toLower();
    FPName::removeZuprefix(text);
    return ZuName(text);
}

UnicodeString bogusText()
{
    UnicodeString text;
    text.setToBogus();
    return text;
}

// The area laid out for the id of a fragment URL, when a CSS element made it; else null. A float that waits for a
// later page is not laid out yet: the page it stands on now is not the one it will stand on.
const Area* targetArea(const XcssElement& citing, const UnicodeString& fragment)
{
    const FContext* context = citing.getFContext();
    const QmIdAreaMap* ids = context ? context->getIdAreaMap() : nullptr;
    const Area* area = ids ? ids->find(ZuName(ZuCommonNS::ZuUri::unescape(UnicodeString(fragment, 1)))) : nullptr;
    if (FloatReferenceArea::waitsToMove(area))
        return nullptr;
    return area && zu_cast<XcssElement>(area->getFObject()) ? area : nullptr;
}

// The page that a citation of the target's last page names: the page of the id's last area, walked back over the
// pages that the citing element's page-citation-strategy passes over (blank ones, or those without content). Null
// when there is none yet.
const Area* lastPageOf(const XcssElement& citing, const UnicodeString& fragment)
{
    const FContext* context = citing.getFContext();
    const QmIdAreaMap* ids = context ? context->getIdLastAreaMap() : nullptr;
    const Area* area = ids ? ids->find(ZuName(ZuCommonNS::ZuUri::unescape(UnicodeString(fragment, 1)))) : nullptr;
    auto* page = zu_cast<PageViewportArea>(area ? area->getContainingPage() : nullptr);
    if (!page)
        return nullptr;
    const ZuName strategy = citing.getComputedProperty(fp::page_citation_strategy, nullptr).getNameValue();
    while (strategy == name::non_blank ? page->isBlankPage() : strategy == name::normal && !page->isContentPage()) {
        Area* previous = page->getPreviousSiblingArea();
        if (!previous)
            break;
        page = zu_cast<PageViewportArea>(previous);
        if (!page)
            return nullptr;
    }
    return page;
}

// The citation keyword of merge-sequential-page-numbers that also sets a text, and the property and default of it.
struct MergeText
{
    ZuName mode;
    FPName property;
    const char16_t* fallback;
};

} // namespace

const XcssElement::PageNumberTexts& XcssElement::getPageNumberTexts() const
{
    static const PageNumberTexts s_none;
    return m_pageNumberTexts ? *m_pageNumberTexts : s_none;
}

void XcssElement::noteCitationSettings() const
{
    pageNumberCitation = isTrueKeyword(getComputedProperty(fp::suppress_duplicate_page_number, nullptr).getNameValue());
    const ZuName mode = getComputedProperty(fp::merge_sequential_page_numbers, nullptr).getNameValue();
    mergePageNumbers = true;
    if (!m_pageNumberTexts)
        m_pageNumberTexts = std::make_unique<PageNumberTexts>();
    PageNumberTexts& pageNumberTexts = *m_pageNumberTexts;
    for (UnicodeString& text : pageNumberTexts)
        text.remove();
    // Each mode shows the texts of the ones before it: merge the range separator, merge-f also the suffix of one
    // following page, merge-ff and merge-ff- also that of several.
    static const MergeText s_texts[] = {
        {name::merge, fp::page_citation_range_separator, u"\u2013"},
        {name::merge_f, fp::page_citation_two_page_suffix, u"f."},
        {name::merge_ff, fp::page_citation_many_page_suffix, u"ff."},
    };
    int shown = 0;
    if (mode == name::merge)
        shown = 1;
    else if (mode == name::merge_f)
        shown = 2;
    else if (mode == name::merge_ff || mode == name::merge_ff_)
        shown = 3;
    for (int i = 0; i < shown; ++i) {
        const ZuValue given = getComputedProperty(s_texts[i].property, nullptr);
        const UnicodeString text = given.isNull() ? UnicodeString() : given.toString();
        pageNumberTexts[i] = text.isEmpty() ? UnicodeString(s_texts[i].fallback).unescape() : text;
    }
    if (shown > 0)
        pageNumberCitation = true;
    if (mode == name::merge_ff_)
        mergePageNumbers = false;
}

UnicodeString XcssElement::target_counter(const ZuValue& url, ZuName counter, ZuName style) const
{
    style = normalizedStyle(style);
    UnicodeString text = urlText(url);
    if (!isFragment(text))
        return text;
    const Area* area = nullptr;
    if (counter == name::last_page) {
        area = lastPageOf(*this, text);
        counter = ZuName(name::page);
    } else {
        area = targetArea(*this, text);
    }
    if (!area)
        return bogusText();
    if (counter == name::page) {
        if (area->getAbsPageNumber() == 0)
            return bogusText();
        noteCitationSettings();
        return QmCounter::formatCounter(area->getPageNumber(), style, this, false);
    }
    // A counter that the page masters keep is read as the master of the target's page holds it.
    const auto* target = zu_cast<XcssElement>(area->getFObject());
    if (const CSSCounter* kept = target->getCurrentCSSCounter(counter); kept && kept->pageCounter)
        if (const auto* master = zu_cast<XcssElement>(area->getFOPageMaster()))
            return master->counter(ZuValue(counter), style);
    return target->counter(ZuValue(counter), style);
}

UnicodeString XcssElement::target_counters(const ZuValue& url, ZuName counter, const UnicodeString& separator,
                                           ZuName style) const
{
    style = normalizedStyle(style);
    if (counter == name::page)
        return target_counter(url, counter, style);
    UnicodeString text = urlText(url);
    if (!isFragment(text))
        return text;
    const Area* area = targetArea(*this, text);
    if (!area)
        return bogusText();
    return zu_cast<XcssElement>(area->getFObject())->counters(ZuValue(counter), separator, style);
}

ZuValue XcssElement::target_text(const ZuValue& url, const ZuValue& which) const
{
    const UnicodeString text = urlText(url);
    if (text.isEmpty())
        return ZuValue();
    if (!isFragment(text))
        return url;
    const Area* area = targetArea(*this, text);
    if (!area)
        return ZuValue(bogusText());
    const auto* target = zu_cast<XcssElement>(area->getFObject());
    const ZuName part = which.isName() ? which.getNameValue() : ZuName();
    UnicodeString result;
    if (part == name::before || part == name::after) {
        // A pseudo-element whose own content waits is not known yet either: read whole, its placeholders would stay
        // in this text for good. Until the last page the text waits as for a target not laid out; from then on it
        // shows the parts known and still waits for the rest, which the last corrections may give it. A text that
        // reads itself round a cycle of targets leaves itself out and settles.
        bool unknown = false;
        traversePseudoElement(*target, part, result, unknown);
        if (unknown) {
            readUnknownValue = true;
            const FContext* context = getFContext();
            if (!context || !context->m_lastPage)
                return ZuValue(bogusText());
        }
    } else if (part == name::first_letter) {
        result = getFirstLetter(target->getSelfText(true), ZuCommonNS::QmLang(getSpecifiedLanguage(nullptr))).first;
    } else {
        result = target->getSelfText(true);
    }
    return ZuValue(result);
}

} // namespace GyrEngine
