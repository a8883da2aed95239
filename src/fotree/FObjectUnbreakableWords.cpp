// The unbreakable-word object of a text node: an inline object of its own that holds one word (or phrase) and
// keeps it on one line. The words that the settings list get one that forbids wrapping; a hyphenated word that
// may not end a column or page gets one that forbids hyphenation.
#include "common/ZuNames.h"
#include "css/XcssDocument.h"
#include "css/XcssElement.h"
#include "fotree/FOFlags.h"
#include "fotree/FObject.h"
#include "properties/FPNames.h"
#include "settings/QmSettings.h"

namespace GyrEngine {

namespace name = ZuCommonNS::name;
using ZuCommonNS::zu_cast;

ZuPtr<FObject> FObject::makeUnbreakableWordObject(const UnicodeString& word, bool hyphenationKeep)
{
    ZuCommonNS::ZuDocument* document = getOwnerDocument();
    if (!document)
        return {};
    ZuPtr<FObject> object;
    if (isCSS()) {
        if (auto* css = zu_cast<XcssDocument>(document)) {
            ZuPtr<XcssElement> element = css->createPseudoElement(name::anonymous, name::inline_);
            if (element)
                element->setDisplayModel(name::inline_, true);
            object = ZuPtr<FObject>(element.get());
        }
    } else {
        // An fo:inline in the namespace of the node's parent, written with the parent's prefix.
        const ZuCommonNS::ZuNode* scope = getParentNode() ? getParentNode() : static_cast<ZuCommonNS::ZuNode*>(this);
        object = ZuPtr<FObject>(document->createElementNS(scope->getNamespaceUri(), scope->getPrefix(), name::inline_));
    }
    if (!object)
        return {};
    if (hyphenationKeep)
        object->setExplicitProperty(fp::hyphenate, ZuValue(ZuName(name::false_)));
    else
        object->setExplicitProperty(fp::wrap_option, ZuValue(ZuName(name::no_wrap)));

    // Under break-all the word stands between two zero-width spaces, the places where the line may break.
    const bool breakAll = getComputedProperty(fp::word_break).getNameValue() == name::break_all;
    UnicodeString content = word;
    if (breakAll)
        content = UnicodeString(u"\u200B").append(word).append(u'\u200B');
    ZuPtr<ZuCommonNS::ZuNode> text = document->createTextNodeElement(content, object.get());
    if (!text)
        return {};
    text->setFlag(FOFlag::UnbreakableWord);
    if (breakAll)
        text->setFlag(FOFlag::GeneratedText);
    object->appendChild(text.get());
    return object;
}

void FObject::highlightUnbreakableWordObject(bool hyphenationKeep)
{
    const QmSettings* settings = getSettings();
    if (!settings)
        return;
    const ZuColor colour = hyphenationKeep ? settings->getHyphenationKeepHighlightColor()
                                           : settings->getUnbreakableWordsHighlightColor();
    if (!colour.isInvalid())
        setExplicitProperty(fp::background_color, ZuValue(colour));
}

} // namespace GyrEngine
