// The extension declarations: what each stores when the main loop enters it.
#include "fotree/elements/KZNODeclarations.h"

#include "areas/AreaRoot.h"
#include "areas/AreaTree.h"
#include "common/QmLang.h"
#include "common/ZuMemStream.h"
#include "common/ZuNames.h"
#include "common/ZuUri.h"
#include "common/ZuXmlCatalogs.h"
#include "engine/Errors.h"
#include "engine/FContext.h"
#include "engine/Formatter.h"
#include "fotree/FOTree.h"
#include "fotree/elements/FontFaceImpl.h"
#include "hyphen/QmHyphenationDic.h"
#include "hyphen/QmHyphenationDicReader.h"
#include "properties/FPNames.h"
#include "settings/QmSettings.h"

#include <algorithm>
#include <array>
#include <vector>

namespace GyrEngine {

using namespace ZuCommonNS;

namespace {

// The names a document's information may give: the first group wherever the element stands, the second in a page
// sequence only while each volume takes its own information (output-volume-document-info="all").
constexpr std::array<ZuNameEnum, 11> s_documentInfoAnywhere{
    name::title,
    name::author,
    name::subject,
    name::keywords,
    name::author_title,
    name::description_writer,
    name::copyright_status,
    name::copyright_notice,
    name::copyright_info_url,
    name::creation_date,
    name::modification_date,
};
// The count is written out by hand. One name too many fails to compile, but a count above the
// number of names leaves zero entries at the end that isOneOf compares as well.
constexpr std::array<ZuNameEnum, 14> s_documentInfoPerVolume{
    name::pagemode,  name::pagelayout,        name::hidetoolbar,     name::hidemenubar, name::hidewindowui,
    name::fitwindow, name::centerwindow,      name::displaydoctitle, name::direction,   name::print_scaling,
    name::duplex,    name::picktraybypdfsize, name::numcopies,       name::openaction,
};

template <std::size_t N> bool isOneOf(const std::array<ZuNameEnum, N>& names, ZuName name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Null when there is no area tree yet or its root is of another type, so each caller has to test
// the result.
AreaRoot* areaRootOf(const FObject& fo)
{
    AreaTree* tree = fo.getAreaTree();
    return tree ? zu_cast<AreaRoot>(tree->getAreaRoot()) : nullptr;
}

// A value a declaration may store: a keyword other than the empty one, a non-empty string, any other value.
bool isUsable(const ZuValue& value)
{
    return !value.isEmpty();
}

// `src` of a declaration, trimmed and resolved against its base URI; nothing when it gives none.
std::optional<ZuUri> declaredSource(const FObject& fo, UnicodeString& text)
{
    // The trimmed text goes back through the parameter even when no URI is returned;
    // applyFormatterConfig and KZNOHyphenationInfo quote it when access is refused.
    text = fo.getComputedProperty(fp::src).toString();
    text.trim();
    if (text.isEmpty())
        return std::nullopt;
    // The base-uri property wins over the document's own base, which serves only when the property
    // is empty.
    UnicodeString base = fo.getComputedProperty(fp::base_uri).toString();
    if (base.isEmpty() && fo.getOwnerDocument())
        base = fo.getOwnerDocument()->getBaseUri();
    const QmSettings* settings = fo.getSettings();
    return ZuUri(ZuUri(base, ZuUriKind::Reference), text, settings ? settings->getXmlCatalog() : nullptr);
}

// The texts of the descendant elements of the hyphenation-dictionary vocabulary that have one local name.
std::vector<UnicodeString> dictionaryTexts(const FObject& info, ZuName local)
{
    std::vector<UnicodeString> texts;
    for (const ZuNode* node = info.getFirstChild(); node;) {
        // A match does not stop the descent, so a matching element nested in another adds an entry
        // of its own, after the outer one.
        if (node->getNodeType() == ZuNodeType::element && node->getNamespaceUri() == name::ns_hyphenation &&
            node->getLocalName() == local)
            texts.push_back(node->getInnerText());
        // Document order over the subtree, without recursion.
        if (const ZuNode* child = node->getFirstChild()) {
            node = child;
            continue;
        }
        // Climbs to the nearest ancestor with a next sibling, but not above info. If info holds a
        // and c, and a holds b, then after b the walk climbs to a and steps to c; after c it
        // reaches info, and node becomes null. Without the test against info it would run on into
        // the elements that follow the declaration.
        while (node && node != &info && !node->getNextSibling())
            node = node->getParentNode();
        node = node && node != &info ? node->getNextSibling() : nullptr;
    }
    return texts;
}

void skipContent(FObject& fo)
{
    if (FContext* context = fo.getFContext())
        context->setNextFO(&fo, true);
}

} // namespace

KZNODocumentInfo::KZNODocumentInfo(ZuDocument* document) : KZNObject(document, name::ns_extensions, name::document_info)
{
}

void KZNODocumentInfo::startFormatting()
{
    const ZuValue nameValue = getRequiredProperty(fp::name);
    const ZuValue value = getRequiredProperty(fp::value);
    const ZuName infoName = nameValue.getNameValue();
    if (infoName == ZuName())
        return;
    const FObject* parent = zu_cast<FObject>(getParentNode());
    // Without an FObject parent the place is the empty name, which matches none of the places
    // below, so nothing is stored.
    const ZuName place = parent ? parent->getFOName() : ZuName();
    AreaRoot* root = areaRootOf(*this);
    const bool inPageSequence = place == name::page_sequence;
    // Names in neither list are dropped without an error. In a page sequence, title passes at
    // once, while duplex passes only if the area root already holds "all" for
    // output-volume-document-info. KZNOOutputVolumeInfo stores that value, so it has to be entered
    // before the page sequence's information.
    if (!isOneOf(s_documentInfoAnywhere, infoName)) {
        if (!isOneOf(s_documentInfoPerVolume, infoName))
            return;
        if (inPageSequence &&
            (!root || root->getOutputVolumeInfo(name::output_volume_document_info).getNameValue() != name::all))
            return;
    }
    if (inPageSequence) {
        if (FContext* context = getFContext()) {
            // Adds to what the context already holds, so several elements gather in one value. The
            // title is filed as document_title here but keeps its plain name on the area root.
            ZuValue info = context->m_documentInfo;
            info.setNamedItem(infoName == name::title ? ZuName(name::document_title) : infoName, value);
            context->m_documentInfo = info;
        }
    } else if ((place == name::root || place == name::declarations) && root) {
        root->setDocumentInfo(infoName, value);
    }
}

KZNOCustomProperty::KZNOCustomProperty(ZuDocument* document)
    : KZNObject(document, name::ns_extensions, name::custom_property)
{
}

void KZNOCustomProperty::startFormatting()
{
    // The name is taken as text and checked against no list, unlike that of KZNODocumentInfo: any
    // non-empty string can name a property.
    const UnicodeString propertyName = getRequiredProperty(fp::name).toString();
    const ZuValue value = getRequiredProperty(fp::value);
    if (propertyName.isEmpty() || !isUsable(value))
        return;
    if (AreaRoot* root = areaRootOf(*this))
        root->setCustomProperty(ZuName(propertyName), value);
}

KZNOOutputVolumeInfo::KZNOOutputVolumeInfo(ZuDocument* document)
    : KZNObject(document, name::ns_extensions, name::output_volume_info)
{
}

void KZNOOutputVolumeInfo::startFormatting()
{
    AreaRoot* root = areaRootOf(*this);
    if (!root)
        return;
    ZuValue first = getComputedProperty(fp::output_volume_first_number);
    // An explicit number wins. Otherwise the formatter's volume number is used, so an element
    // without the attribute stores 3 when the formatter is at volume 3, and 1 when there is no
    // formatter.
    if (!hasExplicitProperty(fp::output_volume_first_number)) {
        const Formatter* formatter = getFormatter();
        first = ZuValue(std::int32_t(formatter ? formatter->getVolumeNumber() : 1));
    }
    root->setOutputVolumeInfo(name::output_volume_first_number, first);
    root->setOutputVolumeInfo(name::format, getComputedProperty(fp::format));
    root->setOutputVolumeInfo(name::output_volume_bookmarks, getComputedProperty(fp::output_volume_bookmarks));
    root->setOutputVolumeInfo(name::output_volume_document_info, getComputedProperty(fp::output_volume_document_info));
}

void KZNOFormatterConfig::startFormatting()
{
    applyFormatterConfig(getComputedProperty(fp::src).toString());
    // The children are settings, not content to format, so the loop passes them even when the
    // configuration was refused.
    skipContent(*this);
}

// Answers false only when access to the source file is refused. True therefore does not mean that
// settings were read: it is also the answer when there is no formatter or the settings do not
// allow embedded configurations.
bool FObject::applyFormatterConfig(const UnicodeString& source)
{
    Formatter* formatter = getFormatter();
    if (!formatter || !getSettings() || !getSettings()->isKznFormatterConfig())
        return true;
    QmSettings* settings = formatter->makeSettings2();
    UnicodeString text;
    const std::optional<ZuUri> uri = declaredSource(*this, text);
    UnicodeString base = getComputedProperty(fp::base_uri).toString();
    if (base.isEmpty() && getOwnerDocument())
        base = getOwnerDocument()->getBaseUri();
    // The document's own configuration is read under the document's file-access limit (the run's scope), and the
    // settings put back whatever it would loosen of the host's limits.
    if (uri) {
        // The check has to come before loadSettings opens the file. A refusal ends the method, so
        // the embedded elements are not read either.
        if (!formatter->checkDescendantOrSelf(*uri, false, *uri)) {
            issueError(QmEngineErrorCode::CannotAccessFile, text);
            return false;
        }
        settings->loadSettings(uri->toString(), false);
    }
    // Outside CSS the element itself is written to memory as XML and read back like a settings
    // file. It comes after the external file, so the embedded options are applied on top of it.
    // The base is passed along because a memory stream has no address of its own.
    if (!isCSS()) {
        ZuMemStream stream(4096);
        if (ZuDocument* document = getOwnerDocument())
            document->save(stream, this);
        settings->loadSettings(stream, false, base);
    }
    // Set after both loads, so the flag ends up on whatever the loaded settings said; the test at
    // the top of this method reads the same flag.
    settings->setKznFormatterConfig(true);
    return true;
}

void KZNOHyphenationInfo::startFormatting()
{
    // Done first because of the early returns below: on each of them the loop must still pass over
    // the dictionary elements.
    skipContent(*this);
    if (!hasExplicitProperty(fp::language)) {
        issueError(QmEngineErrorCode::MissingRequiredProperty, u"language", getNodeName());
        return;
    }
    AreaRoot* root = areaRootOf(*this);
    const UnicodeString language = getExplicitProperty(fp::language).toString();
    GyrHyphen::QmHyphenationDic* dictionary = root ? root->insertHyphenationDic(QmLang(ZuLang(language))) : nullptr;
    if (!dictionary)
        return;
    UnicodeString text;
    if (const std::optional<ZuUri> uri = declaredSource(*this, text)) {
        // A refused file ends the whole declaration: the hyphen characters and exceptions written
        // inside the element are not added either.
        Formatter* formatter = getFormatter();
        if (formatter && !formatter->checkDescendantOrSelf(*uri, false, *uri)) {
            issueError(QmEngineErrorCode::CannotAccessFile, text);
            return;
        }
        GyrHyphen::QmHyphenationDicReader(*uri, *dictionary).readExceptionDic();
    }
    // Each call walks the subtree anew, so hyphen characters go in before exceptions whatever
    // their order in the document.
    dictionary->readHyphenChar(dictionaryTexts(*this, name::hyphen_char));
    dictionary->readExceptionDic(dictionaryTexts(*this, name::exceptions));
}

KZNOFontFace::KZNOFontFace(ZuDocument* document) : KZNObject(document, name::ns_extensions, name::font_face) {}

void KZNOFontFace::startFormatting()
{
    // Only the FObject interface is used from here on, which lets the holders of CSS rules share
    // the code; the element's own base URI resolves relative sources.
    FontFaceImpl::startFormatting(this);
}

KZNOScriptFont::KZNOScriptFont(ZuDocument* document) : KZNObject(document, name::ns_extensions, name::script_font) {}

void KZNOScriptFont::startFormatting()
{
    // A script that is not valid is reported and changes nothing; generic names the element leaves
    // empty keep the families they had.
    ScriptFontImpl::startFormatting(this);
}

} // namespace GyrEngine
