// display: meta. An element that makes no areas and tells the document something: its `content` becomes a
// custom document property, a document-information item named by its `name`, or, for the name color-profile, a
// colour profile given as key=value items.
#include "areas/AreaRoot.h"
#include "common/ZuChar.h"
#include "common/ZuNames.h"
#include "common/ZuParser.h"
#include "common/ZuTokenizer.h"
#include "css/DisplayModels.h"
#include "css/RootManager.h"
#include "css/XcssElement.h"
#include "engine/Errors.h"
#include "engine/FContext.h"

namespace GyrEngine {

namespace name = ZuCommonNS::name;
using ZuCommonNS::ZuName;
using ZuCommonNS::ZuTokenizer;
using ZuCommonNS::ZuValue;

namespace {

// Compared after the name has been lower-cased, so this must stay in lower case.
constexpr char16_t s_vendorPrefix[] = u"-zu-";

// A number, for instance, is not empty here, so a content of 0 still reaches the document.
bool isEmptyContent(const ZuValue& value)
{
    if (value.isNull())
        return true;
    if (value.isString())
        return value.getStringValue().isEmpty();
    return value.isName() && value.getNameValue().isEmpty();
}

// The area root the document's information goes to: the page maker's, else the one of the current area.
Area* documentRoot(const FContext& context)
{
    // The result can be null, so the caller tests it before each write to the root.
    if (RootManager* manager = context.getRootManager())
        return manager->getAreaRoot();
    return context.m_currentArea ? context.m_currentArea->getAreaRoot() : nullptr;
}

} // namespace

void MetaModel::startFormatting()
{
    XcssElement* element = getElement();
    FContext* context = element ? element->getFContext() : nullptr;
    if (!context)
        return;
    // The raw text is kept beside the parsed value because a colour profile is tokenized from the
    // text again.
    const UnicodeString contentText = element->getAttributeNS(ZuName(), name::content);
    const ZuValue content = ZuCommonNS::ZuParser::parse(contentText);
    if (isEmptyContent(content))
        return;
    Area* root = documentRoot(*context);

    const UnicodeString property = element->getAttributeNS(ZuName(), name::custom_property).trim();
    // A custom property wins over `name`: the hook ends here even when there is no root to receive
    // it.
    if (!property.isEmpty()) {
        if (root)
            root->setCustomProperty(ZuName(property), content);
        return;
    }

    UnicodeString key = element->getAttributeNS(ZuName(), name::name).trim();
    key.toLower();
    // With the prefix cut, "-ZU-Title" and "title" both give the key "title".
    if (key.startsWith(s_vendorPrefix))
        key = UnicodeString(key, UnicodeString(s_vendorPrefix).length()).trim();
    // Tested before the root is, since the profile is registered through the element and needs no
    // root here.
    if (ZuName(key) == name::color_profile) {
        registerColorProfile(contentText);
        return;
    }
    if (!key.isEmpty() && ZuCommonNS::ZuChar::isNCNameStr(key) && root)
        root->setDocumentInfo(ZuName(key), content);
}

void MetaModel::registerColorProfile(const UnicodeString& content)
{
    XcssElement* element = getElement();
    UnicodeString profileName, source;
    ZuName intent;
    ZuTokenizer tokens(content, ZuTokenizer::css);
    // Each round consumes one key, '=' and value. A repeated key overwrites the earlier value, and
    // an unknown key is skipped with its value.
    for (int code = tokens.nextToken(); code != ZuTokenizer::tokenEnd; code = tokens.nextToken()) {
        const ZuValue keyValue = tokens.getLastTokenValue();
        // The key's value was fetched first because this reads on to the next token. When the
        // first token is no name, nothing further is read.
        const bool wellFormed = code == ZuTokenizer::tokenName && tokens.nextToken() == u'=';
        const int valueCode = wellFormed ? tokens.nextToken() : ZuTokenizer::tokenEnd;
        // Positive codes are plain characters such as '='. So "src=" fails at the end of the text
        // and "src==x" on its second '=', and either one drops the whole profile, including pairs
        // already read.
        if (!wellFormed || valueCode == ZuTokenizer::tokenEnd || valueCode > 0) {
            element->issueError(QmEngineErrorCode::InvalidPropertyValue, u"content", content);
            return;
        }
        const ZuValue value = tokens.getLastTokenValue();
        const ZuName key = keyValue.getNameValue();
        if (key == name::name)
            profileName = value.toString();
        else if (key == name::src)
            source = value.toString();
        else if (key == name::rendering_intent)
            intent = value.isName() ? value.getNameValue() : ZuName(value.toString());
    }
    element->addColorProfile(profileName, source, intent);
}

} // namespace GyrEngine
