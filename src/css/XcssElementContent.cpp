// Generated content of an element: its pseudo-element children, the text nodes its `content` value makes, the
// quote marks of the formatting context, and the texts of an element's subtree.
#include "areas/Area.h"
#include "areas/PageViewportArea.h"
#include "common/ZuNames.h"
#include "common/ZuParser.h"
#include "common/ZuTokenizer.h"
#include "common/ZuTreeIterator.h"
#include "css/CSSEvaluator.h"
#include "css/CssNames.h"
#include "css/FirstLetterPseudoElement.h"
#include "css/XcssDocument.h"
#include "css/XcssElement.h"
#include "css/XcssPseudoElement.h"
#include "css/XcssText.h"
#include "engine/FContext.h"
#include "fotree/FOFlags.h"
#include "properties/FPEvaluator.h"
#include "properties/FPName.h"
#include "properties/FPNames.h"
#include "properties/WideKeyword.h"

#include <utility>

namespace GyrEngine {

namespace name = ZuCommonNS::name;
using ZuCommonNS::zu_cast;
using ZuCommonNS::ZuNode;
using ZuCommonNS::ZuUnitType;

namespace {

// What the functions an item calls say about it.
constexpr std::uint8_t kUrl = 0x01;
constexpr std::uint8_t kLeader = 0x02;
constexpr std::uint8_t kTarget = 0x04;
constexpr std::uint8_t kPages = 0x08;
constexpr std::uint8_t kPage = 0x10;
constexpr std::uint8_t kPageBased = 0x20;
constexpr std::uint8_t kPageNumber = 0x40;
constexpr std::uint8_t kNumber = 0x80;
// Items whose value may depend on later layout; items that need the last page.
constexpr std::uint8_t kLaterLayout = kTarget | kPages | kPage | kPageBased;
constexpr std::uint8_t kLastPage = kPages | kPageBased;

bool isPseudoChild(const ZuNode* node, ZuName pseudoName)
{
    const auto* pseudo = zu_cast<XcssPseudoElement>(node);
    return pseudo && pseudo->getLocalName() == pseudoName;
}

// A keyword lower-cased, without the engine's vendor prefix.
ZuName plainKeyword(ZuName keyword)
{
    UnicodeString text = keyword.toString();
    text.toLower();
    FPName::removeZuprefix(text);
    return ZuName(text);
}

// The bits of one recorded call of a content item.
std::uint8_t flagsOfCall(const XcssElement& element, ZuName function, const std::vector<ZuValue>& arguments)
{
    if (function == name::url)
        return kUrl;
    if (function == name::leader)
        return kLeader;
    if (function == name::target_text)
        return kTarget;
    if (function == name::target_counter || function == name::target_counters) {
        std::uint8_t flags = kNumber | kTarget;
        if (arguments.size() >= 2 && arguments[1].isName()) {
            const ZuName counterName = arguments[1].getNameValue();
            if (counterName == name::page || counterName == pagesCounterName() || counterName == name::last_page)
                flags |= kPageNumber;
        }
        return flags;
    }
    if (function != name::counter && function != name::counters)
        return 0;
    std::uint8_t flags = kNumber;
    if (arguments.empty())
        return flags;
    const ZuValue& first = arguments[0];
    ZuName counterName;
    if (first.isName())
        counterName = first.getNameValue();
    else if (first.isList() && first.getArrayCount() > 0 && first.getNthItem(0).isName())
        counterName = first.getNthItem(0).getNameValue();
    if (counterName == name::page)
        flags |= kPage | kPageNumber;
    else if (counterName == pagesCounterName())
        flags |= kPages | kPageNumber;
    if (!counterName.isEmpty())
        if (const CSSCounter* counter = element.getCurrentCSSCounter(counterName); counter && counter->pageCounter)
            flags |= kPageBased;
    return flags;
}

// The content an element takes: `value`, or for inherit and its kind the content of the nearest ancestor that
// gives one of its own (that ancestor's text when it gives none).
ZuValue inheritedContent(const XcssElement& element, const ZuValue& value)
{
    if (!isWideKeyword(value.getNameValue()))
        return value;
    for (const XcssElement* from = element.getParentElement(true); from; from = from->getParentElement(true)) {
        ZuValue specified = from->getExplicitContentProperty();
        if (isWideKeyword(specified.getNameValue()))
            continue;
        return specified.isNull() ? ZuCommonNS::ZuParser::parse(from->getSelfOnlyText()) : specified;
    }
    return value;
}

// What generated content finds among an element's children: its own pseudo-elements, which are made again when
// the children are replaced, and the texts that show its content, those of its anonymous box after its own.
struct ContentChildren
{
    std::vector<ZuPtr<XcssPseudoElement>> pseudos;
    std::vector<XcssText*> texts;
};

ContentChildren contentChildren(const XcssElement& element)
{
    ContentChildren found;
    for (ZuNode* child = element.getFirstChild(); child; child = child->getNextSibling()) {
        if (auto* pseudo = zu_cast<XcssPseudoElement>(child); pseudo && !zu_cast<AnonymousPseudoElement>(child))
            found.pseudos.emplace_back(pseudo);
        else if (auto* text = zu_cast<XcssText>(child))
            found.texts.push_back(text);
    }
    for (ZuNode* child = element.getFirstChild(); child; child = child->getNextSibling())
        if (zu_cast<AnonymousPseudoElement>(child)) {
            for (ZuNode* inner = child->getFirstChild(); inner; inner = inner->getNextSibling())
                if (auto* text = zu_cast<XcssText>(inner))
                    found.texts.push_back(text);
            break;
        }
    return found;
}

} // namespace

// --- Pseudo-element children.

void XcssElement::makePseudoElement(ZuName pseudoName)
{
    if (XcssPseudoElement::childOf(this, pseudoName))
        return;
    const bool after = pseudoName == name::after;
    const ZuNode* edge = after ? getLastChild() : getFirstChild();
    if (zu_cast<AnonymousPseudoElement>(edge) && XcssPseudoElement::childOf(edge, pseudoName))
        return;
    if (hasFlag(after ? FOFlag::BidiCutAtEnd : FOFlag::BidiContinuation))
        return;
    auto* document = zu_cast<XcssDocument>(getOwnerDocument());
    if (!document)
        return;
    ZuPtr<XcssElement> made = document->createPseudoElement(pseudoName);
    if (auto* pseudo = zu_cast<XcssPseudoElement>(made.get()))
        makePseudoElement_appedChild(pseudo);
}

void XcssElement::makePseudoElement_appedChild(XcssPseudoElement* pseudo)
{
    const ZuName pseudoName = pseudo->getLocalName();
    if (!rareToWrite().appendedPseudoElementNames.insert(pseudoName).second)
        return;
    pseudo->owner = this;
    ZuPtr<ZuNode> keep(pseudo);
    if (pseudoName == name::first_letter) {
        ZuNode* first = getFirstChild();
        if (isPseudoChild(first, name::first_line))
            first = first->getNextSibling();
        insertBefore(pseudo, first);
    } else if (pseudoName == name::first_line) {
        insertBefore(pseudo, getFirstChild());
    } else if (pseudoName == name::after) {
        appendChild(pseudo);
    } else {
        insertBefore(pseudo, getFirstChild());
        // ::first-line stays first and ::first-letter second.
        for (ZuName leading : {ZuName(name::first_letter), ZuName(name::first_line)})
            if (XcssPseudoElement* child = XcssPseudoElement::childOf(this, leading);
                child && child != getFirstChild()) {
                ZuPtr<ZuNode> moved = removeChild(child);
                insertBefore(moved.get(), getFirstChild());
            }
    }
}

void XcssElement::checkBeforeAfterContent(ZuName pseudoName)
{
    XcssPseudoElement* pseudo = XcssPseudoElement::childOf(this, pseudoName);
    if (!pseudo)
        return;
    pseudo->applyCssRules(false, true);
    // Content that waits for later layout has left the explicit store for the pending values: a box laid out again
    // (the columns of a page cut from a set) still generates it.
    const ZuValue content = pseudo->getExplicitContentProperty();
    const ZuName keyword = content.isName() ? content.getNameValue() : ZuName();
    if (content.isNull() || keyword == name::none || keyword == name::normal) {
        ZuPtr<ZuNode> removed = removeChild(pseudo);
        if (m_rare)
            m_rare->appendedPseudoElementNames.erase(pseudoName);
    }
}

// --- The content value.

ZuValue XcssElement::getExplicitContentProperty() const
{
    // Most elements specify no content: the presence test spares reading a value that is not there.
    static const FPName::StoredAttribute s_content = FPName(fp::content).storedAttribute(true);
    if (hasExplicitAttribute(s_content))
        if (ZuValue value = getExplicitAttribute(s_content); !value.isNull())
            return value;
    if (!m_rare)
        return ZuValue();
    const std::map<ZuName, ZuValue>& pending = m_rare->pendingContentValues;
    const auto content = pending.find(name::content);
    return content == pending.end() ? ZuValue() : content->second;
}

ZuValue XcssElement::contentInForce(bool& own) const
{
    for (const ZuNode* node = this; node && zu_cast<FObject>(node); node = node->getParentNode()) {
        const auto* element = zu_cast<XcssElement>(node);
        if (!element)
            continue;
        if (ZuValue value = element->getExplicitContentProperty(); !value.isNull()) {
            own = element == this;
            return value;
        }
    }
    own = false;
    return ZuValue();
}

bool XcssElement::hasContentProperty() const
{
    for (const ZuNode* node = this; node && zu_cast<FObject>(node); node = node->getParentNode())
        if (const auto* element = zu_cast<XcssElement>(node);
            element && !element->getExplicitContentProperty().isNull())
            return true;
    return false;
}

bool XcssElement::refine_contentProperty()
{
    if (bidiUncle)
        return false;
    // One walk finds the content in force and whether it is the element's own.
    bool own = false;
    const ZuValue value = contentInForce(own);
    if (value.isName() && value.getNameValue() == name::none) {
        for (ZuNode* child = getFirstChild(); child;) {
            ZuNode* next = child->getNextSibling();
            if (child->isText())
                removeChild(child);
            child = next;
        }
        return true;
    }
    if (generatedContent || !own)
        return false;
    resolveContentProperty(value, true);
    return true;
}

std::vector<ZuValue> XcssElement::splitContentItems(const ZuValue& value)
{
    // The items stay unevaluated, function calls whole: evaluating them is what records the calls that tell
    // whether an item waits for later layout.
    std::vector<ZuValue> items;
    if (value.isList()) {
        for (int i = 0; i < value.getArrayCount(); ++i)
            items.push_back(value.getNthItem(i));
        return items;
    }
    const bool rawText = value.isString() && value.getUnit() == ZuUnitType::rawString;
    if (value.isNull() || !rawText) {
        if (!value.isNull())
            items.push_back(value);
        return items;
    }
    ZuCommonNS::ZuTokenizer tokens(value.getStringValue(), ZuCommonNS::ZuTokenizer::css);
    for (ZuValue token = tokens.nextTokenValueFunc(); !token.isNull(); token = tokens.nextTokenValueFunc())
        items.push_back(token);
    return items;
}

void XcssElement::resolveContentPropertySub(std::vector<ZuValue>* items, std::vector<ResolveContentFlags>* flags,
                                            std::vector<ZuValue>* results)
{
    auto* document = zu_cast<XcssDocument>(getOwnerDocument());
    for (const ZuValue& item : *items) {
        CSSEvaluator recorder(document ? document->getFormatter() : nullptr, this);
        recorder.evalProperty(item, fp::content, nullptr);
        ResolveContentFlags record{this, 0};
        for (const CSSEvaluator::FunctionInfo& info : recorder.getFunctionInfo())
            record.checkFunctionInfo(info.function, info.arguments);
        FPEvaluator evaluator(this);
        readUnknownValue = false;
        results->push_back(evaluator.evalProperty(item, fp::content, nullptr));
        record.readsUnknown = std::exchange(readUnknownValue, false);
        flags->push_back(record);
    }
}

void XcssElement::ResolveContentFlags::checkFunctionInfo(ZuName function, const std::vector<ZuValue>& arguments)
{
    if (element)
        flags |= flagsOfCall(*element, function, arguments);
}

void XcssElement::ResolveContentFlags::check(std::vector<ZuValue>* values)
{
    if (!values || !element)
        return;
    auto* document = zu_cast<XcssDocument>(element->getOwnerDocument());
    CSSEvaluator recorder(document ? document->getFormatter() : nullptr, element);
    for (const ZuValue& value : *values)
        recorder.evalProperty(value, fp::content, nullptr);
    for (const CSSEvaluator::FunctionInfo& info : recorder.getFunctionInfo())
        checkFunctionInfo(info.function, info.arguments);
}

// One resolution of a content value into the element's text children: the items with what their calls say, the
// texts that show the content now, and what the walk over the items has done so far.
class XcssElement::ContentResolver
{
public:
    ContentResolver(XcssElement& element, XcssDocument& document, const ZuValue& value, bool apply)
        : m_element(element), m_document(document), m_context(element.getFContext()), m_value(value), m_apply(apply),
          m_items(splitContentItems(value))
    {
        auto [pseudos, texts] = contentChildren(element);
        m_pseudos = std::move(pseudos);
        m_texts = std::move(texts);
        element.resolveContentPropertySub(&m_items, &m_flags, &m_results);
    }

    // Whether no item is left pending.
    bool run()
    {
        if (m_items.empty())
            return true;
        m_inMarginBox = m_context && s_isInPageMarginBox(m_context->m_currentArea.get());
        const bool bidiAffected = m_element.isBidiAffected();
        // Texts that the bidi restructuring moved or split are found again by the item they show, in order. A piece
        // cut at its end whose texts all went on into the pieces after it shows none of its own: made anew, they
        // stood twice, and laid out unresolved inside a ::first-line box they carried it out of the line.
        m_match = bidiAffected && (!m_texts.empty() || m_element.hasFlag(FOFlag::BidiCutAtEnd));
        m_reuse = m_texts.size() == m_items.size() && !bidiAffected;
        m_written = m_value.isList() ? m_value.getArrayCount() : 1;

        for (std::size_t i = 0; i < m_items.size(); ++i) {
            const std::uint8_t f = m_flags[i].flags;
            ZuValue r = m_results[i];
            if (m_apply)
                keepAsWritten(i, r);
            const bool readsUnknown = m_flags[i].readsUnknown;
            const bool pending = settle(r, f, readsUnknown);
            UnicodeString text;
            const ItemKind kind = textOf(r, text);
            if (kind == ItemKind::Last)
                break;
            const UnicodeString before = text;
            if (pending && text.isEmpty())
                text = (f & kNumber) ? m_element.placeholderNumber(f, m_context) : UnicodeString(u".");
            if (text.isEmpty() && kind != ItemKind::Url)
                continue;
            const Placement placement = place(i, r, text, before, kind == ItemKind::Url, pending);
            if (placement.last)
                break;
            if (placement.node)
                mark(placement.node, f, pending, m_items[i], readsUnknown || (pending && before.isEmpty()));
        }
        finish();
        return m_resolved;
    }

private:
    enum class ItemKind
    {
        Text,
        Url,
        Last, // the item sets the element's content itself: no item after it counts
    };
    struct Placement
    {
        XcssText* node = nullptr; // the text that shows the item, if any
        bool last = false;        // no item after it is placed
    };

    // What is kept for an item laid out again: as written, unless it resolved to more than a plain string.
    void keepAsWritten(std::size_t i, const ZuValue& r)
    {
        const ZuValue original = m_value.isList()
                                     ? (static_cast<int>(i) < m_written ? m_value.getNthItem(static_cast<int>(i)) : r)
                                     : m_value;
        const bool plainString = r.isString() && r.getUnit() == ZuUnitType::none;
        m_remaining.addItem(plainString ? original : r);
    }

    // Whether the item waits for later layout, or for the rest of a text it read in part (`readsUnknown`); a final
    // number laid out only to be measured shows the number the element assumes, when it gives one.
    bool settle(ZuValue& r, std::uint8_t f, bool readsUnknown)
    {
        if ((f & kLaterLayout) == 0) {
            if (m_context && m_context->m_dummyMode && (f & kNumber))
                if (const UnicodeString assumed = m_element.assumedNumber(); !assumed.isEmpty())
                    r = ZuValue(assumed, ZuUnitType::quotedString);
            return false;
        }
        bool pending = false;
        if (r.isString() && r.getStringValue().isBogus()) {
            r = ZuValue(UnicodeString(), ZuUnitType::quotedString);
            pending = true;
        } else {
            pending = readsUnknown || (f & (m_inMarginBox ? kLastPage : (kLastPage | kPage))) != 0;
        }
        if (pending) {
            m_resolved = false;
            m_anyPending = true;
            if (f & kLastPage)
                m_element.pendingNeedsLastPage = true;
        }
        return pending;
    }

    // The text an item shows; an item that sets the element's content itself (none, normal, a lone URL, nothing
    // at all) sets it here.
    ItemKind textOf(const ZuValue& r, UnicodeString& text)
    {
        if (r.isNull()) {
            m_element.setComputedProperty(fp::content, ZuValue());
            return ItemKind::Last;
        }
        if (r.isString() && r.getUnit() == ZuUnitType::uri) {
            if (m_items.size() == 1) {
                m_element.setComputedProperty(fp::content, r);
                return ItemKind::Last;
            }
            return ItemKind::Url;
        }
        if (r.isName()) {
            const ZuName keyword = plainKeyword(r.getNameValue());
            if (keyword == name::none || keyword == name::normal) {
                m_element.setComputedProperty(fp::content, ZuValue(ZuName(name::normal)));
                return ItemKind::Last;
            }
            if (!m_element.quoteText(keyword, m_context, text))
                text = r.getNameValue().toString();
            return ItemKind::Text;
        }
        text = r.isString() ? r.getStringValue() : r.toString();
        return ItemKind::Text;
    }

    // Whether a ::first-letter of the element took the whole of a text: emptied so, the text shows its value
    // through the letter, and is no text never given one.
    bool givenToLetter(const XcssText& node) const
    {
        for (const ZuNode* child = m_element.getFirstChild(); child; child = child->getNextSibling())
            if (const auto* letter = zu_cast<FirstLetterPseudoElement>(child); letter && letter->splitFrom == &node)
                return true;
        return false;
    }

    // The text child that shows item `i`: the one bidi restructuring left for it, the one in its place, or a new
    // one (a URL among other items gets an anonymous box of its own instead).
    Placement place(std::size_t i, const ZuValue& r, const UnicodeString& text, const UnicodeString& before, bool isUrl,
                    bool pending)
    {
        if (m_match) {
            const MatchStep step = matchBidiText(m_texts, m_items[i], m_k);
            if (step == MatchStep::Stop)
                return {nullptr, true};
            if (step == MatchStep::Skip)
                return {};
            XcssText* node = m_texts[m_k - 1];
            // A text still pending keeps what a correction gave it, as in place below: a re-layout that answers
            // its target not laid out yet would put the placeholder back, to be corrected again.
            if (!m_apply || !pending)
                node->setText(text);
            return {node};
        }
        if (m_reuse) {
            XcssText* node = m_texts[i];
            if (node->getText() != before &&
                ((node->getText().isEmpty() && !givenToLetter(*node)) || !m_apply || !pending))
                node->setText(text);
            return {node};
        }
        if (i == 0 || !m_childrenRemoved) {
            while (ZuNode* child = m_element.getFirstChild())
                m_element.removeChild(child);
            m_childrenRemoved = true;
        }
        if (isUrl) {
            ZuPtr<XcssElement> box = m_document.createPseudoElement(name::anonymous);
            box->setComputedProperty(fp::content, r);
            box->generatedContent = true;
            m_element.appendChild(box.get());
            return {};
        }
        ZuPtr<ZuNode> made = m_document.createTextNodeElement(text, &m_element);
        auto* node = zu_cast<XcssText>(made.get());
        if (node)
            m_element.appendChild(node);
        return {node};
    }

    // A text that shows a leader makes its block a leader block; one that waits names its element and item, and
    // whether its value is known yet.
    void mark(XcssText* node, std::uint8_t f, bool pending, const ZuValue& item, bool unknown)
    {
        node->leader = (f & kLeader) != 0;
        node->valueUnknown = unknown;
        if (pending && m_apply) {
            node->pendingElement = &m_element;
            node->pendingValue = item;
            m_element.pendingAnchorSuppressed = true;
        }
        if (f & kLeader)
            for (XcssElement* block = &m_element; block; block = block->getParentElement(false))
                if (block->isBlock()) {
                    block->m_leaderBlock = true;
                    break;
                }
    }

    // Items that wait are kept to be resolved later; children replaced get the element's pseudo-elements back.
    void finish()
    {
        if (m_apply && m_anyPending) {
            m_element.rareToWrite().pendingContentValues[name::content] = m_remaining;
            m_element.removeExplicitProperty(fp::content);
        }
        if (m_childrenRemoved) {
            if (m_element.m_rare)
                m_element.m_rare->appendedPseudoElementNames.clear();
            for (const ZuPtr<XcssPseudoElement>& pseudo : m_pseudos)
                m_element.makePseudoElement_appedChild(pseudo.get());
        }
    }

    XcssElement& m_element;
    XcssDocument& m_document;
    FContext* m_context;
    const ZuValue m_value;
    const bool m_apply;
    std::vector<ZuValue> m_items;
    std::vector<ZuPtr<XcssPseudoElement>> m_pseudos;
    std::vector<XcssText*> m_texts;
    std::vector<ResolveContentFlags> m_flags;
    std::vector<ZuValue> m_results;
    bool m_inMarginBox = false;
    bool m_match = false;
    bool m_reuse = false;
    int m_written = 1;
    std::size_t m_k = 0; // the running index of the bidi match
    bool m_resolved = true;
    bool m_anyPending = false;
    bool m_childrenRemoved = false;
    ZuValue m_remaining = ZuValue::makeList();
};

bool XcssElement::resolveContentProperty(ZuValue value, bool apply)
{
    auto* document = zu_cast<XcssDocument>(getOwnerDocument());
    if (!document)
        return true;
    value = inheritedContent(*this, value);
    if (isElementFunction(value, apply))
        return true;
    return ContentResolver(*this, *document, value, apply).run();
}

ZuValue XcssElement::leader(const ZuValue& pattern) const
{
    UnicodeString text = pattern.isName() ? pattern.getNameValue().toString() : pattern.toString();
    if (pattern.isName()) {
        switch (plainKeyword(pattern.getNameValue())) {
        case name::dotted:
            text = u". ";
            break;
        case name::solid:
            text = u"_";
            break;
        case name::space:
            text = u" ";
            break;
        default:
            break;
        }
    }
    return ZuValue(text, ZuUnitType::quotedString);
}

bool XcssElement::isBidiAffected() const
{
    if (hasFlag(FOFlag::BidiContinuation) || hasFlag(FOFlag::BidiCutAtEnd))
        return true;
    ZuCommonNS::ZuTreeIterator walk(const_cast<XcssElement*>(this), ZuCommonNS::ZuTreeIterator::MODE_ENTERING);
    for (ZuNode* node = walk.nextNode(); node; node = walk.nextNode())
        if (const auto* fo = zu_cast<FObject>(node); fo && fo != this && fo->isAutoIns())
            return true;
    return false;
}

XcssElement::MatchStep XcssElement::matchBidiText(const std::vector<XcssText*>& texts, const ZuValue& item,
                                                  std::size_t& k)
{
    const std::size_t n = texts.size();
    if (k > n)
        return MatchStep::Stop;
    if (k == n) {
        ++k;
        return MatchStep::Skip;
    }
    for (std::size_t j = k; j < n; ++j)
        if (texts[j]->pendingValue == item) {
            if (texts[j]->getText().isEmpty())
                return MatchStep::Stop;
            k = j + 1;
            return MatchStep::Take;
        }
    ++k;
    return k == n ? MatchStep::Stop : MatchStep::Skip;
}

bool XcssElement::isElementFunction(const ZuValue& value, bool apply)
{
    if (value.isNull() || value.isName())
        return false;
    ZuCommonNS::ZuTokenizer tok(value.toString(), ZuCommonNS::ZuTokenizer::css);
    const ZuValue function = tok.nextTokenValue(false);
    if (!function.isName() || function.getNameValue() != name::element)
        return false;
    if (tok.nextTokenValue(false).toString() != u"(")
        return false;
    const ZuValue first = tok.nextTokenValue(false);
    if (!first.isName())
        return false;
    ZuValue next = tok.nextTokenValue(false);
    if (next.toString() == u",")
        next = tok.nextTokenValue(false);
    ZuValue second;
    if (next.isName()) {
        second = next;
        next = tok.nextTokenValue(false);
    }
    if (next.toString() != u")" || !tok.nextTokenValue(false).isNull())
        return false;
    // The running element is placed as the element's child; no text is made.
    if (apply)
        element(first.getNameValue(), second.isName() ? second.getNameValue() : ZuName());
    return true;
}

UnicodeString XcssElement::assumedNumber() const
{
    ZuValue assumed = getComputedProperty(fp::placeholder_number, nullptr);
    return assumed.isNull() ? UnicodeString() : assumed.toString();
}

UnicodeString XcssElement::placeholderNumber(std::uint8_t flags, const FContext* context) const
{
    if (!(flags & kPageNumber))
        return UnicodeString(u"0");
    if (UnicodeString assumed = assumedNumber(); !assumed.isEmpty())
        return assumed;
    const PageViewportArea* page = context ? context->m_currentPage.get() : nullptr;
    if (!page)
        return UnicodeString(u"500");
    // The estimate is the page's number plus 500.
    return page->getFormattedPageNumber(nullptr, nullptr, nullptr, Area::PENDING_PAGE_ESTIMATE, 0);
}

// --- Quote marks.

bool XcssElement::quoteText(ZuName keyword, FContext* context, UnicodeString& text) const
{
    if (keyword != name::open_quote && keyword != name::close_quote && keyword != name::no_open_quote &&
        keyword != name::no_close_quote)
        return false;
    text.remove();
    if (!context)
        return true;
    FContext::Quotes& quotes = context->m_quotes;
    const std::vector<UnicodeString>* level = quotes.marks.empty() ? nullptr : &quotes.marks.back();
    const int n = level ? static_cast<int>(level->size()) : 0;
    if (keyword == name::open_quote || keyword == name::no_open_quote) {
        int j = 2 * quotes.depth;
        if (quotes.depth < 0) {
            quotes.depth = 1;
            j = 0;
        } else {
            ++quotes.depth;
        }
        if (keyword == name::open_quote && n >= 2) {
            if (j >= n)
                j = n - 2;
            text = (*level)[j];
        }
        return true;
    }
    --quotes.depth;
    int j = 2 * quotes.depth;
    if (keyword == name::close_quote && n >= 2) {
        if (j >= n)
            j = n - 2;
        if (j >= 0)
            text = (*level)[j + 1];
    }
    return true;
}

void XcssElement::pushQuoteMarks()
{
    FContext* context = getFContext();
    static const FPName::StoredAttribute s_quotes = FPName(fp::quotes).storedAttribute(true);
    const ZuValue quotes = getExplicitAttribute(s_quotes);
    if (!context || quotes.isNull() || m_quotesPushed)
        return;
    context->m_quotes.pushMarks(quotes);
    m_quotesPushed = true;
}

void XcssElement::popQuoteMarks()
{
    if (!m_quotesPushed)
        return;
    m_quotesPushed = false;
    if (FContext* context = getFContext())
        context->m_quotes.popMarks();
}

void FContext::Quotes::pushMarks(const ZuValue& quotes)
{
    std::vector<UnicodeString> level;
    const ZuName keyword = quotes.isName() ? quotes.getNameValue() : ZuName();
    if (keyword == name::inherit) {
        if (!marks.empty())
            level = marks.back();
    } else if (keyword != name::none) {
        UnicodeString text = quotes.toString();
        if (text.isBogus())
            text.remove();
        ZuCommonNS::ZuTokenizer tok(text, ZuCommonNS::ZuTokenizer::css);
        for (;;) {
            const ZuValue open = tok.nextTokenValue(false);
            if (open.isNull())
                break;
            const ZuValue close = tok.nextTokenValue(false);
            level.push_back(open.isString() ? open.getStringValue() : open.toString());
            level.push_back(close.isNull()     ? UnicodeString()
                            : close.isString() ? close.getStringValue()
                                               : close.toString());
        }
    }
    if (level.empty())
        level.assign(2, UnicodeString());
    marks.push_back(std::move(level));
}

void FContext::Quotes::popMarks()
{
    if (marks.size() >= 2)
        marks.pop_back();
}

// --- Texts of an element.

UnicodeString XcssElement::getSelfOnlyText() const
{
    UnicodeString text;
    for (const ZuNode* child = getFirstChild(); child; child = child->getNextSibling())
        if (child->isText())
            text += child->getText();
    return text;
}

UnicodeString XcssElement::getSelfText(bool skipBeforeAfter, bool* unknown) const
{
    // A walk in document order, without recursion, so that no depth exhausts the stack; the flag applies to this
    // element's own children only.
    UnicodeString text;
    const ZuNode* node = getFirstChild();
    while (node) {
        bool descend = false;
        if (node->isText()) {
            if (const auto* shown = zu_cast<XcssText>(node); unknown && shown && shown->valueUnknown)
                *unknown = true;
            else
                text += node->getText();
        } else if (const auto* element = zu_cast<XcssElement>(node)) {
            const bool skippedPseudo = skipBeforeAfter && node->getParentNode() == this &&
                                       (isPseudoChild(node, name::before) || isPseudoChild(node, name::after));
            // Ruby annotations and scripts hold no text of the element itself.
            const ZuName local = element->getLocalNameLow();
            const bool skippedName = !element->isPseudoElement() && (local == name::rt || local == name::script);
            descend = !skippedPseudo && !skippedName;
        }
        if (descend && node->getFirstChild()) {
            node = node->getFirstChild();
            continue;
        }
        while (node && node != this && !node->getNextSibling())
            node = node->getParentNode();
        node = node && node != this ? node->getNextSibling() : nullptr;
    }
    return text;
}

} // namespace GyrEngine
