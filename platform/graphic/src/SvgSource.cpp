/*
 * Turns the bytes of an SVG file into a self-contained document that the SVG renderer accepts.
 * prepareSvg drives the work: libxml2 parses the bytes into a tree, href attributes are rewritten
 * in that tree, the tree is written back to bytes where needed, and librsvg parses the result once
 * as a trial. External entities come in through a process-wide libxml2 loader, which a
 * thread-local base address switches on for the length of one parse. Damaged input ends in a
 * thrown error, while a refused href is recorded and removed.
 */
#include "SvgSource.h"

#include "ImageLibraries.h"
#include "common/ZuDataUri.h"
#include "common/ZuError.h"
#include "common/ZuFileGate.h"
#include "common/ZuUri.h"
#include "common/ZuXmlInput.h"
#include "graphic/QmGraphicLoader.h"

#include <cmath>
#include <cstring>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <memory>
#include <mutex>

namespace GyrGraphic {

using namespace ZuCommonNS;

namespace {

constexpr const char* s_svgNamespace = "http://www.w3.org/2000/svg";
constexpr const char* s_mathmlNamespace = "http://www.w3.org/1998/Math/MathML";

// Lets a unique_ptr own the tree, so that it is also freed when corrupt() or throwError leaves
// prepareSvg by an exception.
struct XmlDocFree
{
    void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};

std::string text(const xmlChar* value)
{
    return value ? std::string(reinterpret_cast<const char*>(value)) : std::string();
}

// A missing attribute and an empty one both give an empty string. xmlGetProp returns a copy that
// belongs to the caller, hence the xmlFree.
std::string attribute(xmlNode* node, const char* name)
{
    xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
    std::string result = text(value);
    xmlFree(value);
    return result;
}

// A reference the document may keep as it is: a fragment of itself, or data.
bool isSelfContained(const std::string& reference)
{
    // An empty or blank reference points at the document itself, so there is nothing to fetch.
    std::size_t start = reference.find_first_not_of(" \t\r\n");
    if (start == std::string::npos)
        return true;
    if (reference[start] == '#')
        return true;
    return reference.compare(start, 5, "data:") == 0;
}

// The loader of external DTDs and entities for the SVG document parsed on this thread, when its options let them
// in; everything else goes to the loader that was there before.
thread_local const ZuUri* t_entityBase = nullptr;
// Written once, inside the call_once that installs loadGatedEntity, and only read after that.
xmlExternalEntityLoader g_previousEntityLoader = nullptr;

// An external DTD or entity of an SVG document is read through the gate, like every file the document names.
xmlParserInputPtr loadGatedEntity(const char* url, const char* publicId, xmlParserCtxtPtr context)
{
    // The loader serves the whole process, so a null base means that this thread is parsing some
    // other XML, which must load as it did before the installation.
    if (!t_entityBase)
        return g_previousEntityLoader ? g_previousEntityLoader(url, publicId, context) : nullptr;
    if (!url)
        return nullptr;
    const ZuUri target(*t_entityBase, icu::UnicodeString::fromUTF8(url));
    std::string bytes;
    if (!ZuFileGate::readAll(target, bytes))
        return nullptr;
    std::string name;
    target.toString().toUTF8String(name);
    return ZuCommonNS::makeXmlInputFromBytes(context, bytes, name);
}

// Parses the bytes; with external entities, their DTD is read and their references are replaced by their text.
xmlDoc* parseSvgDocument(const std::string& bytes, const ZuUri& base, bool externalEntities)
{
    // Errors are not printed, but libxml2 still records the last one, and prepareSvg takes its
    // message from there.
    int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
    if (!externalEntities)
        return xmlReadMemory(bytes.data(), int(bytes.size()), nullptr, nullptr, options);
    static std::once_flag s_installed;
    std::call_once(s_installed, [] {
        g_previousEntityLoader = xmlGetExternalEntityLoader();
        xmlSetExternalEntityLoader(loadGatedEntity);
    });
    options |= XML_PARSE_DTDLOAD | XML_PARSE_NOENT;
    // The pointer refers to the caller's base and must be cleared right after the parse: left set,
    // it would send later XML parses of this thread through the gate, with a base that may no
    // longer exist.
    t_entityBase = &base;
    xmlDoc* doc = xmlReadMemory(bytes.data(), int(bytes.size()), nullptr, nullptr, options);
    t_entityBase = nullptr;
    // The references are replaced: the drawn bytes carry no declaration that would send the renderer to a file.
    if (xmlDtd* declarations = doc ? xmlGetIntSubset(doc) : nullptr) {
        // Unlinking comes before freeing, since the document would otherwise keep a pointer to the
        // freed DTD and free it again in xmlFreeDoc.
        xmlUnlinkNode(reinterpret_cast<xmlNode*>(declarations));
        xmlFreeDtd(declarations);
    }
    return doc;
}

// Puts every file that an href names inline, read through the gate, or takes the reference out.
bool inlineReferences(xmlNode* node, const ZuUri& base, SvgSource& source)
{
    // True once any attribute was rewritten or removed, which tells prepareSvg that the original
    // bytes no longer match the tree.
    bool changed = false;
    for (; node; node = node->next) {
        if (node->type != XML_ELEMENT_NODE)
            continue;
        for (xmlAttr* attr = node->properties; attr;) {
            // Taken before the attribute is handled, because xmlRemoveProp frees it.
            xmlAttr* next = attr->next;
            // libxml2 keeps the prefix apart from the name, so this matches a plain href as well
            // as xlink:href.
            if (std::strcmp(reinterpret_cast<const char*>(attr->name), "href") == 0) {
                xmlChar* raw = xmlNodeListGetString(node->doc, attr->children, 1);
                const std::string reference = text(raw);
                xmlFree(raw);
                if (!isSelfContained(reference)) {
                    const icu::UnicodeString written = icu::UnicodeString::fromUTF8(reference);
                    const ZuUri target(base, written);
                    std::string bytes;
                    ZuUri::ContentInfo info;
                    std::string inlined;
                    if (ZuFileGate::readAll(target, bytes, &info)) {
                        const QmGraphicKind kind = QmGraphicLoader::sniffKind(bytes, info.contentType);
                        const char* media = kind == QmGraphicKind::PNG    ? "image/png"
                                            : kind == QmGraphicKind::JPEG ? "image/jpeg"
                                            : kind == QmGraphicKind::GIF  ? "image/gif"
                                            : kind == QmGraphicKind::SVG  ? "image/svg+xml"
                                                                          : "application/octet-stream";
                        inlined = std::string("data:") + media + ";base64," + ZuDataUri::encodeBase64(bytes);
                        // The fragment is carried over, so that "icons.svg#star" still selects the
                        // star element inside the inlined file.
                        const std::size_t hash = reference.find('#');
                        if (hash != std::string::npos)
                            inlined += reference.substr(hash);
                    }
                    // Empty means that the read failed: a file that was read, even one without
                    // content, yields at least the "data:" prefix.
                    if (inlined.empty()) {
                        source.refused.push_back(written);
                        xmlRemoveProp(attr);
                    } else {
                        // Passing the attribute's own namespace overwrites this attribute; another
                        // namespace would add a second href beside it.
                        xmlSetNsProp(node, attr->ns, attr->name, reinterpret_cast<const xmlChar*>(inlined.c_str()));
                    }
                    changed = true;
                }
            }
            attr = next;
        }
        // The recursive call stands on the left of the ||, so the children are visited even when
        // something has already changed.
        changed = inlineReferences(node->children, base, source) || changed;
    }
    return changed;
}

// Reads four numbers separated by white space or commas, given as x, y, width and height, and
// stores two corners: "10 20 100 50" becomes {10, 20, 110, 70}. With fewer than four numbers,
// unreadable text among them, or a width or height that is not positive, the source keeps
// hasViewBox false. Text after the fourth number is ignored.
void readViewBox(const std::string& value, SvgSource& source)
{
    float numbers[4];
    int count = 0;
    const char* at = value.c_str();
    while (count < 4 && *at) {
        while (*at == ' ' || *at == ',' || *at == '\t' || *at == '\n' || *at == '\r')
            ++at;
        if (!*at)
            break;
        char* end = nullptr;
        numbers[count] = std::strtof(at, &end);
        if (end == at)
            return;
        ++count;
        at = end;
    }
    if (count == 4 && numbers[2] > 0 && numbers[3] > 0) {
        source.hasViewBox = true;
        source.viewBox = {numbers[0], numbers[1], numbers[0] + numbers[2], numbers[1] + numbers[3]};
    }
}

[[noreturn]] void corrupt(const icu::UnicodeString& name, const char* detail)
{
    icu::UnicodeString message(u"Damaged SVG image: ");
    message += name;
    if (detail && *detail) {
        message += u": ";
        message += icu::UnicodeString::fromUTF8(detail);
    }
    QmGraphicImage::throwError(QmGraphicError::Corrupt, message);
}

} // namespace

// Splits the value where strtof stops: "3.5mm" gives 3.5 and the unit "mm", and "2em" gives 2 and
// "em", since an "e" without digits is no exponent. Units are compared case-sensitively, and a
// bare number counts as px. The dimension is written only on success, so a caller's default
// survives a false answer.
bool parseSvgLength(const std::string& value, QmGraphicSVG::Dimension& dimension)
{
    const char* start = value.c_str();
    while (*start == ' ' || *start == '\t' || *start == '\n' || *start == '\r')
        ++start;
    char* end = nullptr;
    const float number = std::strtof(start, &end);
    // strtof also accepts "inf" and "nan" and returns infinity for a number too large for a float;
    // none of these is a length.
    if (end == start || !std::isfinite(number))
        return false;
    std::string unit(end);
    while (!unit.empty() && (unit.back() == ' ' || unit.back() == '\t' || unit.back() == '\n' || unit.back() == '\r'))
        unit.pop_back();
    static const std::pair<const char*, ZuUnitType> s_units[] = {
        {"", ZuUnitType::px},   {"px", ZuUnitType::px},     {"pt", ZuUnitType::pt}, {"pc", ZuUnitType::pc},
        {"mm", ZuUnitType::mm}, {"cm", ZuUnitType::cm},     {"in", ZuUnitType::in}, {"em", ZuUnitType::em},
        {"ex", ZuUnitType::ex}, {"%", ZuUnitType::percent},
    };
    for (const auto& [name, type] : s_units)
        if (unit == name) {
            dimension = {true, number, type};
            return true;
        }
    return false;
}

// The order of the steps decides which error a caller sees: damaged XML or a wrong root is
// reported as Corrupt before the SVG library is asked for, and a library that cannot be loaded
// gives Unsupported.
SvgSource prepareSvg(const std::string& bytes, const icu::UnicodeString& baseUri, const icu::UnicodeString& name,
                     bool externalEntities)
{
    SvgSource source;
    const ZuUri base(baseUri);
    // No network: what the document refers to comes in through the gate only.
    std::unique_ptr<xmlDoc, XmlDocFree> doc(parseSvgDocument(bytes, base, externalEntities));
    xmlNode* root = doc ? xmlDocGetRootElement(doc.get()) : nullptr;
    if (!root) {
        const xmlError* error = xmlGetLastError();
        corrupt(name, error ? error->message : nullptr);
    }
    // A root without a namespace gets the empty string, which matches neither known namespace and
    // so ends as corrupt.
    const char* ns = root->ns ? reinterpret_cast<const char*>(root->ns->href) : "";
    if (std::strcmp(ns, s_mathmlNamespace) == 0) {
        // Only the flag is set: bytes, sizes and view box stay at their defaults.
        source.isMathML = true;
        return source;
    }
    if (std::strcmp(reinterpret_cast<const char*>(root->name), "svg") != 0 || std::strcmp(ns, s_svgNamespace) != 0)
        corrupt(name, "the document element is no svg element");

    // inlineReferences stands first because it must run in either case. With external entities the
    // tree is written out even if no href changed, as the replaced text exists only there.
    // Otherwise an unchanged document keeps its original bytes and encoding.
    if (inlineReferences(root, base, source) || externalEntities) {
        xmlChar* out = nullptr;
        int length = 0;
        xmlDocDumpMemoryEnc(doc.get(), &out, &length, "UTF-8");
        source.bytes.assign(reinterpret_cast<const char*>(out), std::size_t(length));
        xmlFree(out);
    } else {
        source.bytes = bytes;
    }
    // The results are ignored on purpose: a missing or unreadable size leaves the default
    // dimension and is no error.
    parseSvgLength(attribute(root, "width"), source.width);
    parseSvgLength(attribute(root, "height"), source.height);
    readViewBox(attribute(root, "viewBox"), source);

    // The renderer reads the document without a base, so it can reach no file on its own.
    std::string failure;
    const SvgEntries* rsvg = svgEntries(failure);
    if (!rsvg) {
        icu::UnicodeString message(u"SVG image not read, the SVG library cannot be loaded: ");
        message += name;
        message += u": ";
        message += icu::UnicodeString::fromUTF8(failure);
        QmGraphicImage::throwError(QmGraphicError::Unsupported, message);
    }
    GError* error = nullptr;
    // A trial parse of exactly the bytes that are handed back. The handle is released at once,
    // since only its creation matters here.
    RsvgHandle* handle = rsvg->handleNewFromData(reinterpret_cast<const guint8*>(source.bytes.data()),
                                                 gsize(source.bytes.size()), &error);
    if (!handle) {
        std::string detail = error ? error->message : "";
        if (error)
            g_error_free(error);
        corrupt(name, detail.c_str());
    }
    g_object_unref(handle);
    return source;
}

} // namespace GyrGraphic
