// A line cut by total fit that ends with a hyphen where hyphenation-keep forbids one (at the end of a column or
// page): the hyphenated word is made unbreakable in the formatting objects, so that laying the paragraph out
// again keeps it whole.
#include "areas/LineArea.h"
#include "areas/text/TextArea.h"
#include "common/ZuNames.h"
#include "fotree/FObject.h"
#include "fotree/TextFO.h"
#include "lines/ParagraphItems.h"
#include "properties/FPNames.h"

#include <algorithm>

namespace GyrEngine {

namespace name = ZuCommonNS::name;
using ZuCommonNS::zu_cast;

namespace {

bool isHyphenChar(UChar32 c)
{
    return c == 0x00AD || c == 0x002D || c == 0x2010 || c == 0x2011;
}

// Whether the word goes on between the code points before and at `at`; a hyphen never ends it and is noted.
bool continuesWord(const UnicodeString& text, int at, bool& holdsHyphen)
{
    const UChar32 before = text.char32At(text.getChar32Start(at - 1));
    const UChar32 after = text.char32At(at);
    if (isHyphenChar(before) || isHyphenChar(after)) {
        holdsHyphen = true;
        return true;
    }
    return !LineArea::isBoundaryKeepWord(before, after);
}

} // namespace

bool LineArea::markUnbreakableWordAtBreakPos()
{
    NewLineBreaking::ParagraphItems* items = m_paragraphItems.get();
    if (!items || m_totalFitBreakRef < 0 || m_totalFitBreakRef >= items->itemCount())
        return false;
    const NewLineBreaking::ParagraphItem& breakItem = items->item(m_totalFitBreakRef);
    auto* area = zu_cast<TextArea>(breakItem.area.get());
    auto* text = area ? zu_cast<TextFO>(area->getFObject()) : nullptr;
    auto* parent = text ? zu_cast<FObject>(text->getParentNode()) : nullptr;
    if (!parent || !parent->isFO())
        return false;
    // Text in an anonymous box of a CSS document is not cut: its parent stops hyphenating as a whole.
    const bool pseudo = parent->isCSS() && parent->getLocalName() == name::anonymous;

    const UnicodeString whole = text->getText();
    const int base = area->getSourceOffset();
    const int stretchStart = base + breakItem.textStart;
    const int breakPoint = stretchStart + breakItem.textLength;
    if (breakPoint >= whole.length() || stretchStart < 0)
        return false;

    // The text areas of a text node may each hold a word, or part of one (a compound is cut at its hyphen): the
    // node's text in this paragraph begins with the earliest of its areas that the items reach back from the
    // break without meeting other content. The word never starts before that.
    int floor = base;
    bool onlyThisText = true;
    for (int j = m_totalFitBreakRef - 1; j >= 1; --j) {
        const Area* owner = items->item(j).area.get();
        if (!owner)
            continue;
        const auto* piece = zu_cast<TextArea>(owner);
        if (!piece || piece->getFObject() != text) {
            onlyThisText = false;
            break;
        }
        floor = std::min(floor, piece->getSourceOffset());
    }

    bool holdsHyphen = false;
    int end = whole.length();
    for (int at = std::max(breakPoint, 1); at < whole.length(); at = whole.moveIndex32(at, 1))
        if (!continuesWord(whole, at, holdsHyphen)) {
            end = at;
            break;
        }
    int start = floor;
    for (int at = stretchStart; at > floor; at = whole.getChar32Start(at - 1))
        if (!continuesWord(whole, at, holdsHyphen)) {
            start = at;
            break;
        }
    // The word that opens the paragraph's first text has nothing before it to break at instead.
    if (start == floor && onlyThisText)
        return false;

    const UnicodeString word = whole.tempSubStringBetween(start, end);
    const UnicodeString before = whole.tempSubStringBetween(0, start);
    const UnicodeString after = whole.tempSubString(end);
    if (!pseudo && (!before.isEmpty() || !after.isEmpty())) {
        // A word with a hyphen of its own must not wrap there either; any other only stops hyphenating.
        ZuPtr<FObject> guarded = text->makeUnbreakableWordObject(word, !holdsHyphen);
        if (!guarded)
            return false;
        if (before.isEmpty()) {
            parent->insertBefore(guarded.get(), text);
            text->setText(after);
        } else {
            ZuCommonNS::ZuNode* at = text->getNextSibling();
            while (at && !(zu_cast<FObject>(at) && zu_cast<FObject>(at)->isFO()))
                at = at->getNextSibling();
            parent->insertBefore(guarded.get(), at);
            if (ZuCommonNS::ZuDocument* document = parent->getOwnerDocument()) {
                ZuPtr<ZuCommonNS::ZuNode> rest = document->createTextNodeElement(after, parent);
                if (rest)
                    parent->insertBefore(rest.get(), at);
            }
            text->setText(before);
        }
        guarded->highlightUnbreakableWordObject(true);
        return true;
    }
    if (holdsHyphen)
        parent->setExplicitProperty(fp::wrap_option, ZuValue(ZuName(name::no_wrap)));
    parent->setExplicitProperty(fp::hyphenate, ZuValue(ZuName(name::false_)));
    parent->highlightUnbreakableWordObject(true);
    return true;
}

} // namespace GyrEngine
