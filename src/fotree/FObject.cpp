// FObject: construction and teardown, names, cloning, accessors, navigation over formatting objects, inner text
// and spaces.
#include "fotree/FObject.h"

#include "common/ZuChar.h"
#include "common/ZuMutex.h"
#include "common/ZuNames.h"
#include "common/ZuUri.h"
#include "common/ZuXmlCatalogs.h"
#include "common/ZuXmlParser.h"
#include "engine/Formatter.h"
#include "fotree/FOTree.h"
#include "fotree/InitialLetters.h"
#include "properties/FPNames.h"
#include "settings/QmSettings.h"
#include "text/BidiProcIF.h"

#include <vector>

namespace GyrEngine {

namespace name = ZuCommonNS::name;

namespace {

// The id an object entered in the id map: its own id attribute, read without generating one.
ZuName declaredIdOf(const FObject& object)
{
    const ZuValue id = object.getExplicitProperty(fp::id);
    return id.isName() ? id.getNameValue() : ZuName(id.toString());
}

} // namespace

FObject::FObject(ZuDocument* document) : GyrText::BidiElement(document), m_changeBarState(ZuName(name::none))
{
    setFoId();
}

FObject::~FObject()
{
    if (hasFlag(FOFlag::IdRegistered)) {
        if (FOTree* tree = zu_cast<FOTree>(getOwnerDocument()))
            tree->forgetObject(this, declaredIdOf(*this));
    }
    // A save restored now would bring back a context whose trees are going: it is forgotten.
    discardFormatContextSave();
    releaseInitialLetters();
    delete m_locks.load(std::memory_order_acquire);
}

void FObject::setFoId()
{
    FOTree* tree = zu_cast<FOTree>(getOwnerDocument());
    m_foId = tree ? tree->takeNextObjectNumber() : -1;
}

FObject::Locks& FObject::makeLocks() const
{
    Locks* existing = nullptr;
    // Two threads may race to make them; the loser drops its copy.
    auto* made = new Locks;
    if (m_locks.compare_exchange_strong(existing, made, std::memory_order_acq_rel))
        return *made;
    delete made;
    return *existing;
}

ZuName FObject::getNamespaceUri() const
{
    return name::ns_fo;
}

ZuName FObject::getPrefix() const
{
    return name::fo;
}

ZuPtr<ZuNode> FObject::cloneNode(bool deep) const
{
    ZuPtr<ZuNode> node = ZuElement::cloneNode(deep);
    auto* copy = zu_cast<FObject>(node.get());
    if (!copy)
        return node;
    // The copy's attributes were written past the property setters.
    copy->propertiesChanged();
    copyFormattingStateInto(*copy, deep);
    return node;
}

void FObject::copyFormattingStateInto(FObject& copy, bool deep) const
{
    // The copy was numbered by its constructor; an id registration belongs to the original alone.
    copy.clearFlag(FOFlag::IdRegistered);
    if (deep)
        copy.m_changeBarState = m_changeBarState;
    copy.m_zeroWidthSpaceSuppressed = m_zeroWidthSpaceSuppressed;
    copy.m_textAutoSpace = m_textAutoSpace;
    copy.m_punctuationTrim = m_punctuationTrim;
    copy.m_punctuationTrimChars =
        m_punctuationTrimChars ? std::make_unique<UnicodeString>(*m_punctuationTrimChars) : nullptr;
    copy.m_kerningMode = m_kerningMode;
    copy.m_ligatureMode = m_ligatureMode;
    copy.m_hangingPunctuation = m_hangingPunctuation;
    copy.m_textJustifyTrim = m_textJustifyTrim;
    copy.m_intrudeIntoPunctuation = m_intrudeIntoPunctuation;
    copy.m_glyphOrientation = m_glyphOrientation;
    copy.m_textSpacingKind = m_textSpacingKind;
}

bool FObject::isXML() const
{
    const ZuCommonNS::ZuXmlParser* parser = getOwnerDocument() ? getOwnerDocument()->getParser() : nullptr;
    return parser && parser->isXML();
}

bool FObject::isHTMLSyntax() const
{
    const ZuCommonNS::ZuXmlParser* parser = getOwnerDocument() ? getOwnerDocument()->getParser() : nullptr;
    return parser && parser->isHTMLSyntax();
}

bool FObject::isXHTMLSyntax() const
{
    const ZuCommonNS::ZuXmlParser* parser = getOwnerDocument() ? getOwnerDocument()->getParser() : nullptr;
    return parser && parser->isXHTMLSyntax();
}

UnicodeString FObject::getBaseUri() const
{
    if (!hasExplicitProperty(fp::base_uri))
        return ZuElement::getBaseUri();
    const QmSettings* settings = getSettings();
    const ZuCommonNS::ZuUriCatalog* catalog = settings ? settings->getXmlCatalog() : nullptr;
    UnicodeString text = getComputedProperty(fp::base_uri).toString();
    return ZuCommonNS::ZuUri(text, ZuCommonNS::ZuUriKind::Reference, catalog).toString();
}

ZuWritingMode FObject::getWritingMode() const
{
    return static_cast<ZuWritingMode>((getFlags() & FOFlag::WritingModeMask) >> FOFlag::WritingModeShift);
}

void FObject::setWritingMode(ZuWritingMode mode)
{
    const std::uint32_t bits = (static_cast<std::uint32_t>(mode) & 3u) << FOFlag::WritingModeShift;
    if ((getFlags() & FOFlag::WritingModeMask) == bits)
        return;
    setFlags((getFlags() & ~FOFlag::WritingModeMask) | bits);
    propertiesChanged();
}

// --- The formatter and its documents.

FOTree* FObject::getFOTree() const
{
    return zu_cast<FOTree>(getOwnerDocument());
}

Formatter* FObject::getFormatter() const
{
    FOTree* tree = getFOTree();
    return tree ? tree->getFormatter() : nullptr;
}

AreaTree* FObject::getAreaTree() const
{
    Formatter* formatter = getFormatter();
    return formatter ? formatter->getAreaTree() : nullptr;
}

FContext* FObject::getFContext() const
{
    Formatter* formatter = getFormatter();
    return formatter ? formatter->getContext() : nullptr;
}

QmSettings* FObject::getSettings() const
{
    Formatter* formatter = getFormatter();
    return formatter ? formatter->getEffectiveSettings() : nullptr;
}

FObject* FObject::getFORoot() const
{
    FOTree* tree = getFOTree();
    return tree ? tree->getFORoot() : nullptr;
}

FObject* FObject::getFOLayoutMasterSet() const
{
    FObject* root = getFORoot();
    return root ? zu_cast<FObject>(root->getChildNodeByName(name::layout_master_set)) : nullptr;
}

FObject* FObject::getFOPageSequence() const
{
    if (isCSS())
        return nullptr;
    if (auto* sequence = zu_cast<FObject>(getAncestorByName(name::page_sequence)))
        return sequence;
    if (getFOName() == name::page_sequence)
        return const_cast<FObject*>(this);
    FObject* root = getFORoot();
    return root ? zu_cast<FObject>(root->getChildNodeByName(name::page_sequence)) : nullptr;
}

// --- Navigation.

namespace {

FObject* asFO(ZuNode* node)
{
    auto* object = zu_cast<FObject>(node);
    return object && object->isFO() ? object : nullptr;
}

} // namespace

FObject* FObject::getParentFO() const
{
    return asFO(getParentNode());
}

FObject* FObject::getFirstChildFO() const
{
    for (ZuNode* node = getFirstChild(); node; node = node->getNextSibling())
        if (FObject* object = asFO(node))
            return object;
    return nullptr;
}

FObject* FObject::getLastChildFO() const
{
    for (ZuNode* node = getLastChild(); node; node = node->getPreviousSibling())
        if (FObject* object = asFO(node))
            return object;
    return nullptr;
}

FObject* FObject::getNextSiblingFO() const
{
    for (ZuNode* node = getNextSibling(); node; node = node->getNextSibling())
        if (FObject* object = asFO(node))
            return object;
    return nullptr;
}

FObject* FObject::getPreviousSiblingFO() const
{
    for (ZuNode* node = getPreviousSibling(); node; node = node->getPreviousSibling())
        if (FObject* object = asFO(node))
            return object;
    return nullptr;
}

FObject* FObject::getAncestorByFOName(ZuName wanted) const
{
    for (FObject* object = getParentFO(); object; object = object->getParentFO())
        if (object->getFOName() == wanted)
            return object;
    return nullptr;
}

FObject* FObject::getAncestorByFOName2(ZuName a, ZuName b) const
{
    for (FObject* object = getParentFO(); object; object = object->getParentFO()) {
        const ZuName foName = object->getFOName();
        if (foName == a || foName == b)
            return object;
    }
    return nullptr;
}

FObject* FObject::getAncestorOrSelfByFOName2(ZuName a, ZuName b) const
{
    const ZuName foName = getFOName();
    if (foName == a || foName == b)
        return const_cast<FObject*>(this);
    return getAncestorByFOName2(a, b);
}

// --- Text and spaces.

namespace {

// Content that a filtered inner text leaves out: placed elsewhere, or annotation rather than text.
bool isLeftOutOfFilteredText(const FObject& object)
{
    if (object.isCSS()) {
        // The generated boxes of a CSS element carry the pseudo-element's name.
        const ZuName local = object.getLocalName();
        return local == name::before || local == name::after || local == name::rt || local == name::rp;
    }
    const ZuName foName = object.getFOName();
    return foName == name::marker || foName == name::float_ ||
           (object.getNamespaceUri() == name::ns_extensions && foName == name::ruby_text);
}

} // namespace

UnicodeString FObject::getInnerTextEx(bool filtered) const
{
    if (!filtered)
        return getInnerText();
    UnicodeString text;
    for (ZuNode* node = getFirstChild(); node; node = node->getNextSibling()) {
        auto* object = zu_cast<FObject>(node);
        if (node->isText()) {
            text += node->getText();
        } else if (object && !isLeftOutOfFilteredText(*object)) {
            text += object->getInnerTextEx(true);
        }
    }
    return text;
}

int FObject::getInnerTextLength(int limit) const
{
    const UnicodeString text = getInnerText();
    int count = 0;
    for (std::int32_t i = 0; i < text.length(); i = text.moveIndex32(i, 1)) {
        const UChar32 c = text.char32At(i);
        if (ZuCommonNS::ZuChar::isGraphemeCluster(c) || c == 0x0A || c == 0x0C || c == 0x2028 || c == 0x2029) {
            ++count;
            if (limit > 0 && count >= limit)
                break;
        }
    }
    return count;
}

bool FObject::isSuppressedSpace(UChar32 ch) const
{
    if (hasFlag(FOFlag::GeneratedText))
        return false;
    constexpr UChar32 zeroWidthSpace = 0x200B;
    return ch == 0x20 || (m_zeroWidthSpaceSuppressed && ch == zeroWidthSpace);
}

bool FObject::isCollapsedSpace(UChar32 ch) const
{
    switch (ch) {
    case 0x09:
    case 0x0A:
    case 0x0D:
    case 0x20:
        return isSuppressedSpace(ch);
    default:
        return false;
    }
}

bool FObject::isPunctuationTrimAllChar(UChar32 ch, const UnicodeString& chars)
{
    return chars.isEmpty() || chars.indexOf(ch) >= 0;
}

} // namespace GyrEngine

namespace GyrEngine {

void FObject::releaseInitialLetters()
{
    if (!m_initialLetters)
        return;
    destroyInitialLetters(m_initialLetters->record);
    m_initialLetters.reset();
}

namespace {

// Room for the inherited values an object keeps while it is formatted. Most keep none or a few, since most reads take
// a shared answer or the thread's last one before they come here, and few keep more than eight (some eighty at
// most): room for sixty-four took a block too large for the allocator's fast path for every text, block and cell,
// while the few that grow past eight move their values and rebuild their index up to four times on the way.
constexpr std::size_t s_inheritedRoom = 8;

} // namespace

void FObject::resetInheritedCache(bool make)
{
    ZuCommonNS::ZuScopedLock hold(locks().inherited);
    // Values frozen in the cache may differ from what asking afresh answers: those inherited through this object
    // are asked again. Values that asking afresh gives as they are change no answer, and the answers kept below
    // stand: every cell of a table drops its cache as it ends, and its text is read again as its page is drawn.
    const bool stale = m_inherited && !m_inherited->empty() && !inheritedValuesCurrent();
    m_inherited = make ? ZuCommonNS::makeZu<ZuNamedValueMap>() : nullptr;
    m_inheritedSince = 0;
    m_inheritedAncestry = 0;
    m_inheritedAsAfresh = true;
    if (m_inherited)
        m_inherited->reserve(s_inheritedRoom);
    if (stale)
        propertiesChanged();
}

} // namespace GyrEngine

ZuCommonNS::ZuMutex& GyrEngine::FObject::getRefinementLock() const
{
    return locks().refinement;
}
