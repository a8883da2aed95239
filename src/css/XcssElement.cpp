// The CSS element itself: construction, names, identity, cloning, the kind tests that rest on the display model,
// and error routing.
#include "css/XcssElement.h"

#include "areas/Area.h"
#include "areas/text/BidiProcCSSContentContainer.h"
#include "areas/text/BidiProcCSSInlineOrBdoElement.h"
#include "areas/text/BidiProcCSSNone.h"
#include "areas/text/BidiProcFOReplaced.h"
#include "common/ZuNameTable.h"
#include "common/ZuNames.h"
#include "common/ZuParser.h"
#include "css/CSSPropertyDeclaration.h"
#include "css/CSSPropertyWithPriority.h"
#include "css/CSSStyleDeclaration.h"
#include "css/CSSStyleSheet.h"
#include "css/CssNames.h"
#include "css/DisplayModel.h"
#include "css/DisplayModels.h"
#include "css/XcssDocument.h"
#include "css/XcssPseudoElement.h"
#include "properties/FPNames.h"
#include "tables/TableBodyImpl.h"
#include "tables/TableCellImpl.h"
#include "tables/TableColumnImpl.h"
#include "tables/TableFooterImpl.h"
#include "tables/TableHeaderImpl.h"
#include "tables/TableRowImpl.h"
#include "text/QmBidiManager.h"

#include <unicode/locid.h>

namespace GyrEngine {

namespace name = ZuCommonNS::name;

namespace {

// The name as selectors compare it. Most names are lower-case ASCII already (HTML's always are), which the root
// locale's lower-casing leaves as they are: every element is made with its name, and lower-casing a copy and
// interning the result cost more than the rest of making most elements.
ZuName lowerCased(ZuName name)
{
    if (name.isEmpty())
        return name;
    const UnicodeString& shared = ZuCommonNS::ZuNameTable::getSharedNameString(name);
    bool lowerAscii = true;
    for (std::int32_t i = 0; i < shared.length() && lowerAscii; ++i) {
        const char16_t c = shared.charAt(i);
        lowerAscii = c < 0x80 && !(c >= u'A' && c <= u'Z');
    }
    if (lowerAscii)
        return name;
    UnicodeString text = shared;
    text.toLower(icu::Locale::getRoot());
    return ZuName(text);
}

bool isMathOrSvg(ZuName namespaceUri)
{
    return namespaceUri == name::ns_mathml || namespaceUri == name::ns_svg;
}

// Whether an object gives itself a direction (a CSS element in either of the property's names).
bool givesDirection(const FObject& fo)
{
    return fo.hasExplicitProperty(cssPropertyName(name::direction)) || fo.hasExplicitProperty(fp::direction);
}

} // namespace

XcssElement::XcssElement(ZuDocument* document, ZuName namespaceUri, ZuName prefix, ZuName localName)
    : FObject(document), m_prefix(prefix), m_localName(localName), m_localNameLow(lowerCased(localName)),
      m_namespaceUri(namespaceUri)
{
}

XcssElement::~XcssElement()
{
    if (m_rare && m_rare->keptStringsListedIn)
        m_rare->keptStringsListedIn->forgetStringKeeper(this);
}

XcssPseudoElement::XcssPseudoElement(ZuDocument* document, ZuName localName)
    : XcssElement(document, name::ns_css, name::css, localName)
{
}

ZuName XcssElement::getFOName() const
{
    return m_displayModel ? m_displayModel->getFOName() : ZuName(name::none);
}

ZuName XcssElement::getId(bool xmlId) const
{
    ZuValue value;
    if (isMathOrSvg(m_namespaceUri)) {
        const UnicodeString text = xmlId ? getAttributeNS(name::ns_xml, name::id) : getAttributeNS(ZuName(), name::id);
        value = ZuCommonNS::ZuParser::parse(text);
    } else {
        value = getExplicitProperty(xmlId ? fp::xml_id : fp::id);
    }
    return value.getNameValue();
}

UnicodeString XcssElement::getClassName() const
{
    return isMathOrSvg(m_namespaceUri) ? getAttributeNS(ZuName(), name::class_) : UnicodeString();
}

ZuPtr<ZuNode> XcssElement::cloneNode(bool deep) const
{
    ZuPtr<ZuNode> node = FObject::cloneNode(deep);
    if (auto* copy = zu_cast<XcssElement>(node.get()))
        copyCssStateInto(*copy);
    return node;
}

void XcssElement::copyCssStateInto(XcssElement& copy) const
{
    copy.m_prefix = m_prefix;
    copy.m_localName = m_localName;
    copy.m_localNameLow = m_localNameLow;
    copy.m_namespaceUri = m_namespaceUri;
    if (m_displayModel) {
        // A model of the same kind, without the parent check: the clone is not in the tree yet.
        ZuName display = m_displayModel->getName();
        copy.m_displayModel = DisplayModel::create(&copy, display, false);
        copy.modelChanged();
    }
    if (m_rare && !m_rare->appendedPseudoElementNames.empty())
        copy.rareToWrite().appendedPseudoElementNames = m_rare->appendedPseudoElementNames;
}

const XcssElement::RareState& XcssElement::rare() const
{
    static const RareState s_none;
    return m_rare ? *m_rare : s_none;
}

XcssElement::RareState& XcssElement::rareToWrite()
{
    if (!m_rare)
        m_rare = std::make_unique<RareState>();
    return *m_rare;
}

void XcssElement::clearDisplayModel()
{
    m_displayModel = nullptr;
    modelChanged();
    // The change stales every answer kept for the element. Most models are cleared after a temporary cascade
    // that asked an element's display before its turn (the rows of a long table, asked by their row group), and
    // a table's elements wait so until they are formatted: their stale answers need not wait with them.
    forgetKeptAnswers();
}

// --- Kinds.

namespace {

bool roleIs(const DisplayModel* model, std::initializer_list<ZuName> roles)
{
    if (!model)
        return false;
    const ZuName role = model->getRoleName();
    for (ZuName candidate : roles)
        if (role == candidate)
            return true;
    return false;
}

// Answers a question about the element's kind with a display model from a cascade that is not kept, when it has
// none yet: it is asked before the element's turn in the formatting loop. Only the element takes a model; its
// ancestors keep what they have (askWithTemporaryModels gives them models too).
template <typename Question> auto askWithOwnTemporaryModel(const XcssElement& element, Question question)
{
    auto& self = const_cast<XcssElement&>(element);
    if (!self.needDisplayModel())
        return question();
    self.applyCssRules(true, true);
    const auto answer = question();
    self.clearDisplayModel();
    return answer;
}

} // namespace

bool XcssElement::isBlock() const
{
    // A run-in that runs into the following block is an inline of that block's first line.
    if (const auto* runIn = zu_cast<RunInModel>(m_displayModel.get()); runIn && runIn->getMergedBlock())
        return false;
    return roleIs(m_displayModel.get(), {name::block, name::list_item, name::root, name::run_in}) && !isOutOfLine();
}

bool XcssElement::isInline() const
{
    return roleIs(m_displayModel.get(), {name::inline_});
}

bool XcssElement::isInlineBlock() const
{
    if (!m_displayModel)
        return false;
    const ZuName model = m_displayModel->getName();
    return model == name::inline_block || model == name::inline_table;
}

bool XcssElement::isBlockOrBdo(bool onlyBlocks) const
{
    return askWithOwnTemporaryModel(*this, [&] { return isBlock() || (!onlyBlocks && isBidiOverride()); });
}

bool XcssElement::isInline2() const
{
    return askWithOwnTemporaryModel(*this, [&] { return isInline(); });
}

bool XcssElement::isBlockInsideModel() const
{
    return m_displayModel && m_displayModel->isBlockInsideModel();
}

bool XcssElement::isLineAreaGenerator() const
{
    if (!m_displayModel)
        return false;
    const ZuName model = m_displayModel->getModelName();
    return model == name::block_inside || model == name::form;
}

bool XcssElement::isInitialLettersBarrier() const
{
    if (!m_displayModel)
        return true;
    const ZuName model = m_displayModel->getName();
    return model != name::block && model != name::inline_;
}

bool XcssElement::canAppendChildText() const
{
    return !m_displayModel || m_displayModel->canAppendChildText();
}

// The adapter follows the display model: what lays nothing out is passed over, inline blocks and replaced elements
// stand as one object, inline boxes open their unicode-bidi in their direction (their own where they give one,
// else that of the nearest ancestor that ends the run or gives one), and generated content inside an embedding may
// be resolved as one unit. Every other box ends the run.
GyrText::BidiProcIF* XcssElement::asBidiProcIF(bool asUnit)
{
    std::unique_ptr<GyrText::BidiProcIF>& adapter = bidiAdapter();
    if (adapter)
        return adapter.get();
    InlineBoxBidi box;
    // The decision may come before the element's turn, and before that of the boxes it lies in, which then lend
    // their temporary models too: generated content of a box not formatted yet is known for what it is and not
    // passed over for good.
    const BidiKind kind = askWithTemporaryModels([&] {
        if (!m_displayModel || m_displayModel->getName() == name::none)
            return BidiKind::None;
        const ZuName model = m_displayModel->getName();
        if (model == name::inline_block || model == name::inline_table)
            return BidiKind::InlineBlock;
        if (model != name::inline_ && model != name::bidi_override)
            return BidiKind::Other;
        if (m_localNameLow == name::img || m_localNameLow == name::embed || m_localNameLow == name::object)
            return BidiKind::Graphic;
        box.unicodeBidi = getComputedProperty(fp::unicode_bidi, nullptr).getNameValue();
        box.ownDirection = givesDirection(*this);
        if (box.ownDirection)
            box.direction = getDirection();
        box.ownUnicodeBidi =
            hasExplicitProperty(fp::unicode_bidi) || hasExplicitProperty(cssPropertyName(name::unicode_bidi));
        box.generated = hasExplicitProperty(fp::content);
        return BidiKind::InlineBox;
    });
    switch (kind) {
    case BidiKind::None:
        adapter = std::make_unique<BidiProcCSSNone>(this);
        break;
    case BidiKind::InlineBlock:
        adapter = std::make_unique<BidiProcCSSInlineBlock>(this);
        break;
    case BidiKind::Graphic:
        adapter = std::make_unique<BidiProcCSSGraphicElement>(this);
        break;
    case BidiKind::InlineBox:
        adapter = makeInlineBoxAdapter(box, asUnit);
        break;
    case BidiKind::Other:
        return nullptr;
    }
    return adapter.get();
}

std::unique_ptr<GyrText::BidiProcIF> XcssElement::makeInlineBoxAdapter(InlineBoxBidi box, bool asUnit)
{
    for (FObject* ancestor = getParentFO(); ancestor && box.direction.isEmpty(); ancestor = ancestor->getParentFO())
        if (!ancestor->asBidiProcIF(false) || ancestor->isInlineBlock() ||
            (!ancestor->isAutoIns() && givesDirection(*ancestor)))
            box.direction = ancestor->getDirection();

    // Generated content without a unicode-bidi of its own stands in the embedding it lies in: that of the nearest
    // box around it that opens one, through the plain inline boxes between (a box that embeds nothing ends no
    // embedding around it). Its content is made when it is laid out, after the paragraph is resolved, so it would
    // otherwise be resolved apart, out of the override around its box.
    bool takenOver = false;
    bool inOverride = false;
    if (asUnit && isPseudoElement() && !box.ownUnicodeBidi) {
        for (FObject* ancestor = getParentFO(); ancestor; ancestor = ancestor->getParentFO()) {
            if (ancestor->isAutoIns())
                continue;
            auto* inlineBox = dynamic_cast<BidiProcCSSInlineOrBdoElement*>(ancestor->asBidiProcIF(false));
            if (!inlineBox)
                break;
            const ZuName embedding = inlineBox->getWrittenUnicodeBidi();
            if (embedding.isEmpty() || embedding == name::normal)
                continue;
            takenOver = true;
            // Content in an override is ordered by the override's direction, as the rest of the box is.
            inOverride = embedding == name::bidi_override || embedding == name::isolate_override;
            if (!box.ownDirection)
                box.direction = inlineBox->getDirectionInBidiProc();
            break;
        }
    }
    // A note's call stands for the note in its paragraph, as one unit of the level around it, whose content (made
    // when the call is laid out) is resolved inside it; the walk that meets the call may come from a level change
    // before it, which asks for no unit.
    const bool noteCall = zu_cast<FootnoteCallPseudoElement>(this) || zu_cast<SidenoteCallPseudoElement>(this);
    const bool embeds = !box.unicodeBidi.isEmpty() && (box.unicodeBidi != name::normal || takenOver || noteCall);
    if ((asUnit || noteCall) && embeds && box.generated && m_localNameLow != name::br)
        return std::make_unique<BidiProcCSSContentContainer>(this, box.unicodeBidi, box.direction, inOverride);
    return std::make_unique<BidiProcCSSInlineOrBdoElement>(this, box.unicodeBidi, box.direction);
}

bool XcssElement::hasContentContainerAdapter() const
{
    return dynamic_cast<const BidiProcCSSContentContainer*>(FObject::bidiAdapter()) != nullptr;
}

ZuName XcssElement::getDirection() const
{
    return getComputedProperty(fp::direction, nullptr).getNameValue();
}

// The element forwards the mix-in getters to its model; both forms answer the same object.
#define GYR_FORWARD_IMPL(Type, getter)                                                                                 \
    Type* XcssElement::getter()                                                                                        \
    {                                                                                                                  \
        return m_displayModel ? m_displayModel->getter() : nullptr;                                                    \
    }                                                                                                                  \
    const Type* XcssElement::getter() const                                                                            \
    {                                                                                                                  \
        return m_displayModel ? m_displayModel->getter() : nullptr;                                                    \
    }
GYR_FORWARD_IMPL(TableImpl, getTableImpl)
GYR_FORWARD_IMPL(TableColumnImpl, getTableColumnImpl)
GYR_FORWARD_IMPL(TableCellImpl, getTableCellImpl)
GYR_FORWARD_IMPL(TableRowImpl, getTableRowImpl)
GYR_FORWARD_IMPL(TableCaptionImpl, getTableCaptionImpl)
GYR_FORWARD_IMPL(BidiOverrideImpl, getBidiOverrideImpl)
GYR_FORWARD_IMPL(RubyImpl, getRubyImpl)
#undef GYR_FORWARD_IMPL

int XcssElement::getTableRowNumber() const
{
    // Asked before the element's turn (a table measuring its rows), the element is cascaded first.
    if (needDisplayModel())
        const_cast<XcssElement*>(this)->applyCssRules(false, true);
    if (!m_displayModel || getTableCellImpl() || getTableRowImpl())
        return FObject::getTableRowNumber();
    // A row group's number is that of its first row.
    if (const TableBodyImpl* body = m_displayModel->getTableBodyImpl())
        return body->getTableRowNumber(this);
    if (const TableHeaderImpl* header = m_displayModel->getTableHeaderImpl())
        return header->getTableRowNumber(this);
    const TableFooterImpl* footer = m_displayModel->getTableFooterImpl();
    return footer ? footer->getTableRowNumber(this) : 0;
}

// The table's counting numbers its rows and cells through these, as it does those of fo:table.
void XcssElement::setTableRowNumber(int number)
{
    if (TableCellImpl* cell = getTableCellImpl())
        cell->setRowNumber(number);
    else if (TableRowImpl* row = getTableRowImpl())
        row->setRowNumber(number);
}

void XcssElement::setTableColumnNumber(int number)
{
    if (TableCellImpl* cell = getTableCellImpl())
        cell->setColumnNumber(number);
}

int XcssElement::getColspan() const
{
    if (const TableCellImpl* cell = getTableCellImpl())
        return cell->getColumnSpan();
    const TableColumnImpl* column = getTableColumnImpl();
    return column ? column->getColumnSpan() : 0;
}

int XcssElement::getRowspan() const
{
    const TableCellImpl* cell = getTableCellImpl();
    return cell ? cell->getRowSpan() : 0;
}

// --- Navigation.

XcssElement* XcssElement::getParentElement(bool skipPseudo) const
{
    for (ZuNode* node = getParentNode(); node; node = node->getParentNode()) {
        auto* fo = zu_cast<FObject>(node);
        if (!fo)
            return nullptr;
        auto* element = zu_cast<XcssElement>(fo);
        if (element && !(skipPseudo && element->isPseudoElement()))
            return element;
    }
    return nullptr;
}

XcssElement* XcssElement::getRootElement() const
{
    if (ZuDocument* document = getOwnerDocument())
        if (auto* root = zu_cast<XcssElement>(document->getDocumentElement()))
            return root;
    auto* outermost = const_cast<XcssElement*>(this);
    for (ZuNode* node = getParentNode(); node; node = node->getParentNode())
        if (auto* element = zu_cast<XcssElement>(node))
            outermost = element;
    return outermost;
}

// --- Errors.

void XcssElement::issueError(QmEngineErrorCode code, const UnicodeString& arg0, const UnicodeString& arg1,
                             const UnicodeString& arg2, Area* area) const
{
    // An error about a property that a declaration set is reported at that declaration in its sheet.
    if (!arg0.isEmpty())
        if (CSSPropertyDeclaration* declaration = getLastPropertyByQName(arg0)) {
            propertyError(code, declaration, arg0);
            return;
        }
    FObject::issueError(code, arg0, arg1, arg2, area);
}

} // namespace GyrEngine
