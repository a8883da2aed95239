// The area-tree file: the area tree written by the document serializer, and read back through the area factory.
//
// Saving lets each area complete its attributes (Area::finishAttributes, which the serializer calls); loading
// lets each area rebuild its fields from them (Area::setAttributeEx, appendChildEx). What this file adds is the
// frame around the two: the comment at the top, the partial save of one subtree under the area root, and the
// checks of what was read.
#include "areas/Area.h"
#include "areas/AreaTree.h"
#include "areas/treefile/AreaTreeMessages.h"
#include "common/ZuError.h"
#include "common/ZuMessage.h"
#include "common/ZuNames.h"
#include "common/ZuParser.h"
#include "common/ZuXmlSerializer.h"
#include "engine/Errors.h"
#include "engine/Formatter.h"
#include "properties/FPNames.h"

namespace GyrEngine {

namespace name = ZuCommonNS::name;
using ZuCommonNS::ZuError;

namespace {

const char16_t* const s_comment = u" Gyr area tree ";
// What loading reports, worded here as the message formatter reads it: {0} the file, {1} the version it gives.
const char16_t* const s_noAreaTree = u"No AreaTree:\n{0}";
const char16_t* const s_unsupportedVersion = u"Unsupported AreaTree version ''{1}'':\n{0}";

} // namespace

void AreaTree::save(const UnicodeString& path, ZuCommonNS::ZuNode* node)
{
    getSerializer()->setComment(UnicodeString(s_comment));
    if (path.isEmpty())
        return;
    if (!node) {
        ZuDocument::save(path);
        return;
    }
    saveDocumentElement(path);
    saveChildElement(node);
    closeDocumentElement();
}

void AreaTree::save(std::ostream& out, ZuCommonNS::ZuNode* node)
{
    ZuCommonNS::ZuXmlSerializer* serializer = getSerializer();
    serializer->setComment(UnicodeString(s_comment));
    if (!node) {
        ZuDocument::save(out);
        return;
    }
    // The partial save of the path form, into a stream.
    serializer->open(out);
    serializer->startDocument();
    ZuCommonNS::ZuElement* root = getDocumentElement();
    if (root)
        serializer->startElement(root);
    serializer->writeNode(node);
    if (root)
        serializer->endElement();
    serializer->endDocument();
    serializer->close();
}

void AreaTree::startSaving(const UnicodeString& path)
{
    getSerializer()->setComment(UnicodeString(s_comment));
    saveDocumentElement(path);
}

void AreaTree::load(const UnicodeString& path)
{
    ZuDocument::load(path);
    checkLoaded(path);
}

void AreaTree::load(std::istream& in, const UnicodeString& baseUri)
{
    ZuDocument::load(in, baseUri);
    checkLoaded(baseUri);
}

std::vector<ErrorMessagePiece> areaTreeLoadingMessages()
{
    return {{toCode(QmEngineErrorCode::NoAreaTree), {}, ZuCommonNS::ZuMessage(s_noAreaTree).format(u"{0}")},
            {toCode(QmEngineErrorCode::UnsupportedAreaTreeVersion),
             {},
             ZuCommonNS::ZuMessage(s_unsupportedVersion).format(u"{0}", u"{1}")}};
}

void AreaTree::checkLoaded(const UnicodeString& source)
{
    m_mayHoldRuby = true; // the root's flags come from the file
    Area* root = getAreaRoot();
    if (!root)
        throw ZuError(toCode(QmEngineErrorCode::NoAreaTree), ZuCommonNS::ZuMessage(s_noAreaTree).format(source), {}, -1,
                      -1, {});

    const UnicodeString version = root->getAttributeNS({}, fp::version.toName());
    const ZuValue number = ZuCommonNS::ZuParser::parse(version);
    const bool plainNumber = number.isNumber() && (number.getUnit() == ZuCommonNS::ZuUnitType::none ||
                                                   number.getUnit() == ZuCommonNS::ZuUnitType::number);
    if (!plainNumber || number.getRealValue() != 700.0) {
        ZuError error(toCode(QmEngineErrorCode::UnsupportedAreaTreeVersion),
                      ZuCommonNS::ZuMessage(s_unsupportedVersion).format(source, version), {}, -1, -1, {});
        // Without a formatter there is no queue to report to; the tree stays as read, as it does after a report.
        if (m_formatter)
            m_formatter->issueError(error);
    }
    // The bookmark entries are rebuilt from the loaded bookmark-tree trait by the outline code that reads it. The
    // layers, which the root object has the area root read while formatting, are read from the saved trait.
    root->parseLayerSetting(nullptr);
}

} // namespace GyrEngine
