// The FO document: its factories, its object numbers, its id map and its list of link destinations.
#include "fotree/FOTree.h"

#include "common/ZuNames.h"
#include "common/ZuParser.h"
#include "common/ZuValue.h"
#include "common/ZuXmlUtil.h"
#include "engine/FContext.h"
#include "engine/Formatter.h"
#include "fotree/FOFactory.h"
#include "fotree/FObject.h"
#include "fotree/TextFO.h"

namespace GyrEngine {

namespace name = ZuCommonNS::name;
using ZuCommonNS::ZuValue;

FOTree::FOTree(Formatter* owner) : m_formatter(owner) {}

FOTree::~FOTree()
{
    // The objects may outlive the document (something else may hold them): they must not come back to a map that
    // is gone.
    for (const auto& [id, object] : m_idMap)
        object->clearFlag(FOFlag::IdRegistered);
    m_idMap.clear();
}

FObject* FOTree::getFORoot() const
{
    return ZuCommonNS::zu_cast<FObject>(getDocumentElement());
}

// Dispatches on the namespace alone: the prefix plays no part in choosing a class and is used only
// to spell the name in an error report or handed on to the base document.
ZuPtr<ZuElement> FOTree::createElementNS(ZuName namespaceUri, ZuName prefix, ZuName localName)
{
    // While no document element is attached, the element being made is taken for the root. A wrong
    // root is only reported here: creation goes on below.
    const bool becomesRoot = getDocumentElement() == nullptr;
    if (becomesRoot && !(namespaceUri == name::ns_fo && localName == name::root))
        reportFactoryError(QmEngineErrorCode::NotGiven, u"fo:root");

    switch (namespaceUri) {
    case name::ns_fo: {
        ZuPtr<FObject> object = makeFormattingObject(this, localName);
        // After the report the null pointer goes back to the caller, whereas the extension case
        // below puts a substitute object in its place.
        if (!object)
            reportFactoryError(QmEngineErrorCode::UnknownElement, localName.toString());
        return ZuPtr<ZuElement>(object.get());
    }
    case name::ns_extensions: {
        ZuPtr<FObject> object = makeExtensionObject(this, localName);
        if (!object) {
            reportFactoryError(QmEngineErrorCode::UnknownExtensionElement,
                               ZuCommonNS::ZuXmlUtil::makeQName(prefix, localName));
            object = makeUnknownExtensionObject(this, localName);
        }
        return ZuPtr<ZuElement>(object.get());
    }
    default:
        return ZuDocument::createElementNS(namespaceUri, prefix, localName);
    }
}

ZuPtr<ZuNode> FOTree::createTextNodeElement(const UnicodeString& text, ZuNode* parent)
{
    // The type test also accepts classes derived from FObject. A null parent falls through to the
    // base document's plain node.
    if (parent && parent->isA(FObject::s_typeID))
        return ZuCommonNS::makeZu<TextFO>(this, text);
    return ZuDocument::createTextNodeElement(text, parent);
}

ZuPtr<GyrText::BidiElement> FOTree::createBidiOverrideElement()
{
    // Through the virtual factory, so that a CSS document makes its own kind of element.
    ZuPtr<ZuElement> element = createElementNS(name::ns_fo, ZuName(), name::bidi_override);
    return ZuPtr<GyrText::BidiElement>(ZuCommonNS::zu_cast<FObject>(element.get()));
}

void FOTree::reportFactoryError(QmEngineErrorCode code, const UnicodeString& argument) const
{
    // A document not yet given its formatter has nowhere to send the report, so the error is
    // dropped and creation carries on.
    if (!m_formatter)
        return;
    UnicodeString message = Formatter::generateErrorMessage(code, argument, {}, {});
    m_formatter->issueError(ZuError(toCode(code), message, {}, -1, -1, {}), nullptr, false);
}

FObject* FOTree::getIdObject(ZuName id) const
{
    auto found = m_idMap.find(id.getID());
    return found == m_idMap.end() ? nullptr : found->second;
}

bool FOTree::registerId(ZuName id, FObject* object)
{
    if (id.getID() == 0 || !object)
        return false;
    auto [entry, added] = m_idMap.try_emplace(id.getID(), object);
    // The first declaration wins. If A enters an id, A entering it again gets true, while B gets
    // false, leaves A's entry as it was and goes unflagged.
    if (!added)
        return entry->second == object;
    // The FObject destructor calls forgetObject only when this flag is set; without it the raw
    // pointer in the map would outlive the object.
    object->setFlag(FOFlag::IdRegistered);
    return true;
}

void FOTree::forgetObject(const FObject* object, ZuName id)
{
    auto found = m_idMap.find(id.getID());
    // The entry found may belong to another object. If this one entered "a" and its id later
    // became "b", which B holds, B's entry must stay and the search below removes "a".
    if (found != m_idMap.end() && found->second == object) {
        m_idMap.erase(found);
        return;
    }
    std::erase_if(m_idMap, [object](const auto& entry) { return entry.second == object; });
}

void FOTree::clearIdMap()
{
    // The flags are cleared while the entries still lead to the objects; a flag left behind would
    // send each dying object through a useless search.
    for (const auto& [id, object] : m_idMap)
        object->clearFlag(FOFlag::IdRegistered);
    m_idMap.clear();
}

bool FOTree::setLinkDestList(FContext* context, const UnicodeString& destination)
{
    // A null context counts as real formatting.
    if (context && context->m_dummyMode)
        return false;
    ZuValue parsed = ZuCommonNS::ZuParser::parseInternalDestination(destination, 1);
    ZuName target = ZuName(parsed.getNamedItem(name::destination_id).toString());
    if (target.getID() == 0 || (m_formatter && m_formatter->isSecondPass()))
        return true;
    // Repeats are kept: two links to one destination give two entries.
    m_linkDestinations.push_back(target);
    return true;
}

} // namespace GyrEngine
