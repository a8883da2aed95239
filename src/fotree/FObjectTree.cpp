// Building the tree: the content model's framework, and attributes that become explicit properties.
#include "common/ZuChar.h"
#include "common/ZuMutex.h"
#include "common/ZuNames.h"
#include "common/ZuParser.h"
#include "common/ZuXmlParser.h"
#include "common/ZuXmlUtil.h"
#include "engine/SourceReports.h"
#include "fotree/FOTree.h"
#include "fotree/FObject.h"
#include "properties/FPNames.h"
#include "properties/FPPrefix.h"
#include "settings/QmSettings.h"

namespace GyrEngine {

namespace name = ZuCommonNS::name;
using ZuCommonNS::ZuChar;
using ZuCommonNS::ZuParser;

namespace {

// Rejected text is shown at most this long in its report.
constexpr std::int32_t s_textExcerptLength = 32;

// A node that does not decide what may come next: anything but a formatting object, white space, a point mark.
bool isPassedOverAsPrevious(ZuNode* node)
{
    auto* object = zu_cast<FObject>(node);
    if (!object || !object->isFO())
        return true;
    if (node->isText())
        return ZuChar::isEmptyOrWhitespace(node->getText());
    return object->isPoints();
}

UnicodeString nodeNameOf(const ZuNode* node)
{
    return node ? node->getNodeName() : UnicodeString();
}

} // namespace

// The answer depends on the new child and the nearest sibling before it that counts. The walk back
// skips the nodes isPassedOverAsPrevious names, so canAppendChildFO gets null both for an empty
// parent and for one that holds only such nodes. A point mark is accepted anywhere, before the
// content model is asked.
bool FObject::canAppendChild(ZuNode* child) const
{
    auto* object = zu_cast<FObject>(child);
    if (!object || !object->isFO())
        return false;
    if (object->isPoints())
        return true;
    ZuNode* previous = getLastChild();
    while (previous && isPassedOverAsPrevious(previous))
        previous = previous->getPreviousSibling();
    return canAppendChildFO(object, zu_cast<FObject>(previous));
}

// Takes a child in one of three ways: directly, inside an implied HTML parent, or not at all, with
// a report where one is due. True means that the child was appended, here or deeper down.
bool FObject::appendChildEx(ZuNode* child)
{
    if (!child)
        return false;
    auto* object = zu_cast<FObject>(child);
    if (canAppendChild(child)) {
        // This comes after the content model has said yes, so a child that an ancestor forbids is
        // reported at once and never tried inside an implied parent.
        if (object && object->isFO() && !object->isCSS()) {
            if (const FObject* forbidding = object->checkAncestor(this)) {
                reportRejectedChild(child, forbidding);
                return false;
            }
        }
        return appendChild(child) != nullptr;
    }

    if (object && isHTML()) {
        const ZuName implied = getComplementalChildHTML(object);
        if (implied.getID() != 0) {
            // Children in a row that imply the same name share one element: the first creates and
            // flags it, the next finds it as the last child. An element of that name without the
            // flag is not reused.
            auto* last = zu_cast<FObject>(getLastChild());
            if (last && last->getLocalName() == implied && last->hasFlag(FOFlag::ImpliedParent))
                return last->appendChildEx(child);
            const ZuCommonNS::ZuXmlParser* parser = getOwnerDocument()->getParser();
            // While the document has a parser, its current namespace and prefix are used;
            // otherwise the element takes those of this node.
            ZuPtr<ZuElement> element =
                getOwnerDocument()->createElementNS(parser ? parser->getNamespaceUri() : getNamespaceUri(),
                                                    parser ? parser->getPrefix() : getPrefix(), implied);
            if (element) {
                // The flag is what the lookup above goes by for the next child. The element is
                // attached to this node first and only then receives the child, which goes through
                // the same checks one level down.
                element->setFlag(FOFlag::ImpliedParent);
                if (appendChild(element.get()))
                    return element->appendChildEx(child);
            }
        }
    }

    if (child->getNodeType() != ZuCommonNS::ZuNodeType::element)
        return false; // comments and processing instructions go without a word
    if (!object && child->getNamespaceUri().getID() != 0)
        return false; // foreign elements are simply not kept where they are not allowed
    reportRejectedChild(child, nullptr);
    return false;
}

// A null ancestor means that the content model refused the child; otherwise the ancestor is the
// object that forbids it at any depth. The error is issued on the child if it is a formatting
// object, else on this parent.
void FObject::reportRejectedChild(ZuNode* child, const FObject* forbiddingAncestor)
{
    const SourceReport once;
    auto* object = zu_cast<FObject>(child);
    const bool foChild = object && object->isFO();
    const bool foWording = foChild && !isHTML();
    const FObject* reporter = foChild ? object : this;
    if (forbiddingAncestor) {
        reporter->issueError(foWording ? QmEngineErrorCode::UnexpectedDescendant
                                       : QmEngineErrorCode::UnexpectedForeignDescendant,
                             child->getNodeName(), forbiddingAncestor->getNodeName());
        return;
    }
    // The last child's name tells after what the child came; it is an empty string when the parent
    // has no children yet.
    reporter->issueError(foWording ? QmEngineErrorCode::UnexpectedElement : QmEngineErrorCode::UnexpectedForeignElement,
                         child->getNodeName(), nodeNameOf(getLastChild()), getNodeName());
}

// Returns true only if the text was stored. White space that is not wanted is dropped silently,
// whether or not text is allowed here; other text in a wrong place is reported.
bool FObject::appendChildText(const UnicodeString& text)
{
    if (text.isEmpty())
        return false;
    const bool whiteSpaceOnly = ZuChar::isEmptyOrWhitespace(text);
    if (canAppendChildText()) {
        if (whiteSpaceOnly && ignoreEmptyOrWhitespace())
            return false;
        return ZuElement::appendChildText(text);
    }
    if (whiteSpaceOnly)
        return false;

    UnicodeString excerpt(text);
    // Trimming comes first so that the limit counts the text itself and not the indentation around
    // it. Text of 40 units is cut to 32 plus three dots; text of exactly 32 stays whole.
    excerpt.trim();
    if (excerpt.length() > s_textExcerptLength)
        excerpt = UnicodeString(excerpt, 0, s_textExcerptLength) + u"...";
    // The report points at the text, not at the element's start tag.
    const int line = getSourceLineNumber();
    const int column = getSourceColumnNumber();
    // Only while the document is loading does the parser stand at the text. The object's own
    // position is borrowed for the report and must be put back afterwards, or later reports on
    // this object would point at the text.
    if (const ZuCommonNS::ZuXmlParser* parser = getOwnerDocument()->getParser();
        parser && getOwnerDocument()->isLoading())
        setSourcePosition(parser->getLineNumber(), parser->getColumnNumber());
    const SourceReport once;
    issueError(QmEngineErrorCode::UnexpectedText, excerpt, nodeNameOf(getLastChild()), getNodeName());
    setSourcePosition(line, column);
    return false;
}

namespace {

bool isPlainAttributeNamespace(ZuName namespaceUri)
{
    return namespaceUri == name::ns_xml || namespaceUri == name::ns_xmlns;
}

// The parse mode for an attribute of the property: numbers and colours, numbers only, or neither.
int parseModeOf(const FPName& property)
{
    if (!property.has(FPNameHelper::FPF_TYPED_MASK))
        return ZuParser::textOnly;
    return property.has(FPNameHelper::FPF_COLOR) ? ZuParser::numbersAndColors : ZuParser::numbersOnly;
}

} // namespace

// An attribute ends as a plain attribute, as an explicit property, or nowhere. The name is
// resolved first, then the value is checked and parsed, so an unknown name is reported even if its
// value is blank.
void FObject::setAttributeEx(ZuName namespaceUri, ZuName prefix, ZuName localName, const UnicodeString& value)
{
    // An attribute is a property store like the others.
    propertiesChanged();
    const SourceReport once;
    if (isPlainAttributeNamespace(namespaceUri) || (namespaceUri.getID() == 0 && isCSS())) {
        setAttributeNS(namespaceUri, prefix, localName, ZuValue(value));
        return;
    }

    FPName property;
    // An internal property counts as not found, so it cannot be set by writing its name as an
    // attribute.
    auto found = [&property] { return property.isResolved() && !property.has(FPNameHelper::FPF_INTERNAL); };
    property.construct(namespaceUri, localName, false);
    if (!found()) {
        // A name without a namespace gets a second try in the element's own namespace, an
        // extension name one with RESOLVE_ANY. An unresolved attribute of any other namespace is
        // kept as it is, without a report.
        if (namespaceUri.getID() == 0) {
            property.construct(getNamespaceUri(), localName, false);
            if (!found()) {
                issueError(QmEngineErrorCode::UnknownProperty, localName.toString());
                return;
            }
        } else if (namespaceUri == name::ns_extensions) {
            property.init(localName, false, FPName::RESOLVE_ANY);
            if (!found()) {
                issueError(QmEngineErrorCode::UnknownExtensionProperty,
                           prefix.getID() != 0 ? ZuCommonNS::ZuXmlUtil::makeQName(prefix, localName)
                                               : localName.toString());
                return;
            }
        } else {
            setAttributeNS(namespaceUri, prefix, localName, ZuValue(value));
            return;
        }
    }

    // A blank value leaves the property as it was. Character properties are exempt, since a space
    // can be their value.
    if (ZuChar::isEmptyOrWhitespace(value) && !property.has(FPNameHelper::FPF_CHARACTER))
        return;

    if (property.getLocalName() == name::direction && !isCSS() && !isPropertyApplicable(property)) {
        issueError(QmEngineErrorCode::IneffectiveProperty, property.getQName().toString(), getNodeName());
        return;
    }

    ZuValue parsed = ZuParser::parse(value, parseModeOf(property), ZuCommonNS::ZuTokenizer::xsl);

    if (localName != property.getLocalName()) {
        // A component of a compound property, written as base.component.
        const ZuName component = FPName::getSubPartFromCompoundName(localName);
        if (component.getID() == 0 || !property.takesComponent(component)) {
            issueError(QmEngineErrorCode::InvalidCompoundProperty, localName.toString());
            return;
        }
        // A plain value set earlier becomes the unnamed item, the base. So space-before="10pt"
        // followed by space-before.maximum="12pt" gives a compound with base 10pt and maximum
        // 12pt; the branch for whole values below reaches the same result from the opposite order.
        ZuValue compound = getExplicitProperty(property);
        if (!compound.isCompound()) {
            ZuValue made = ZuValue::makeCompound();
            if (!compound.isNull())
                made.setNamedItem(ZuName(), compound);
            compound = made;
        }
        compound.setNamedItem(component, parsed);
        setExplicitProperty(property, compound);
        return;
    }

    if (property.has(FPNameHelper::FPF_COMPOUND_MASK)) {
        ZuValue existing = getExplicitProperty(property);
        if (existing.isCompound()) {
            // The whole value given after its components: it becomes the base the components refine.
            existing.setNamedItem(ZuName(), parsed);
            setExplicitProperty(property, existing);
            return;
        }
    }
    setExplicitProperty(property, parsed);
}

// For verbose XML output, copies the computed properties into attributes of the internal
// namespace. Without computed values or with the setting off, nothing changes.
void FObject::finishAttributes()
{
    if (!m_computed)
        return;
    const QmSettings* settings = getSettings();
    if (!settings || !settings->isVerboseXmlOutput())
        return;
    {
        // The map is walked under its lock. setAttributeNS is called directly because
        // setAttributeEx would call propertiesChanged for each entry during the walk; here that is
        // done once, after the lock is released.
        ZuCommonNS::ZuScopedLock hold(locks().computed);
        for (const auto& [key, value] : *m_computed)
            setAttributeNS(name::ns_internal, FPPrefix::INTERNAL, key, value);
    }
    propertiesChanged();
}

} // namespace GyrEngine
