// The unbreakable-word object of a text node: an inline object of its own that holds one word (or phrase) and
// keeps it on one line. The words that the settings list get one that forbids wrapping; a hyphenated word that
// may not end a column or page gets one that forbids hyphenation.
#include "common/ZuNames.h"
#include "css/XcssDocument.h"
#include "css/XcssElement.h"
#include "fotree/FOFlags.h"
#include "fotree/FObject.h"
#include "fotree/TextFO.h"
#include "properties/FPNames.h"
#include "settings/QmSettings.h"

#include <unicode/uchar.h>

namespace GyrEngine {

namespace name = ZuCommonNS::name;
using ZuCommonNS::zu_cast;

namespace {

bool isRubyObject(const FObject& fo)
{
    switch (fo.getFOName()) {
    case name::ruby:
    case name::ruby_base:
    case name::ruby_container:
    case name::ruby_text:
        return true;
    default:
        return false;
    }
}

// Whether ruby stands around the text: in XSL-FO its parent is a ruby object; in a CSS document the inline
// elements around the text are looked through up to the first that is no inline.
bool isInsideRuby(const FObject& text)
{
    for (const FObject* object = text.getParentFO(); object; object = object->getParentFO()) {
        if (isRubyObject(*object))
            return true;
        if (!text.isCSS() || !object->isInline())
            return false;
    }
    return false;
}

} // namespace

UnicodeString FObject::treatUnbreakableWords(const UnicodeString& text)
{
    if (text.length() < 2)
        return text;
    const QmSettings* settings = getSettings();
    FObject* parent = getParentFO();
    if (!settings || !settings->hasUnbreakableWords() || !parent || !getParentNode())
        return text;
    // A parent that forbids wrapping already keeps its text on one line, word objects among them.
    if (parent->getComputedProperty(fp::wrap_option).getNameValue() == name::no_wrap || isInsideRuby(*this))
        return text;
    std::int32_t at = 0, length = 0;
    for (; at < text.length(); at = text.moveIndex32(at, 1)) {
        length = settings->checkUnbreakableWords(text, at, 0);
        if (length <= 0)
            continue;
        // A word followed by a combining mark is no whole word.
        if (at + length >= text.length() ||
            u_getIntPropertyValue(text.char32At(at + length), UCHAR_LINE_BREAK) != U_LB_COMBINING_MARK)
            break;
    }
    if (at >= text.length())
        return text;

    ZuPtr<FObject> word = makeUnbreakableWordObject(UnicodeString(text, at, length), false);
    if (!word)
        return text;
    word->highlightUnbreakableWordObject(false);
    ZuCommonNS::ZuNode* before = getNextSiblingFO();
    getParentNode()->insertBefore(word.get(), before);
    if (at + length < text.length()) {
        ZuPtr<ZuCommonNS::ZuNode> rest =
            getOwnerDocument()->createTextNodeElement(UnicodeString(text, at + length), getParentNode());
        if (rest) {
            auto* node = zu_cast<TextFO>(this);
            auto* restText = zu_cast<TextFO>(rest.get());
            if (node && restText)
                node->passResolvedBidiTo(*restText, text.countChar32(0, at + length));
            getParentNode()->insertBefore(rest.get(), before);
        }
    }
    UnicodeString head(text, 0, at);
    if (auto* node = zu_cast<TextFO>(this))
        node->setText(head);
    return head;
}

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
    const ZuColor colour =
        hyphenationKeep ? settings->getHyphenationKeepHighlightColor() : settings->getUnbreakableWordsHighlightColor();
    if (!colour.isInvalid())
        setExplicitProperty(fp::background_color, ZuValue(colour));
}

} // namespace GyrEngine
