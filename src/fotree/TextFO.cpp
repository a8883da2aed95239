// TextFO: the text node of the formatting-object tree.
#include "fotree/TextFO.h"

#include "common/ZuNames.h"
#include "engine/FContext.h"
#include "text/BidiProcIF.h"

namespace GyrEngine {

TextFO::TextFO(ZuDocument* document, const UnicodeString& text) : FObject(document), m_text(text) {}

TextFO::~TextFO() = default;

ZuName TextFO::getFOName() const
{
    return ZuCommonNS::name::text_node_name;
}

ZuPtr<ZuNode> TextFO::cloneNode(bool deep) const
{
    auto copy = ZuCommonNS::makeZu<TextFO>(getOwnerDocument(), m_text);
    copy->m_treatedBeforeCombining = m_treatedBeforeCombining;
    copyInto(copy.get(), deep);
    copyFormattingStateInto(*copy, deep);
    return copy;
}

TextFO* TextFO::cutInTwo(const UnicodeString& head, const UnicodeString& tail)
{
    ZuNode* parent = getParentNode();
    if (!parent)
        return nullptr;
    ZuPtr<ZuNode> copy = cloneNode(true);
    auto* rest = zu_cast<TextFO>(copy.get());
    if (!rest)
        return nullptr;
    parent->insertBefore(rest, getNextSibling());
    rest->setText(tail);
    setText(head);
    if (isBidiDone()) {
        rest->bidiDone(m_bidiLevel);
        if (GyrText::BidiProcIF* adapter = rest->asBidiProcIF(false))
            adapter->setReadPos(tail.countChar32());
    }
    restCutOff(*rest);
    return rest; // NOLINT(clang-analyzer-cplusplus.NewDelete): the parent holds the copy since insertBefore
}

namespace {

// Where a long text is best split: after the last line feed of the window, else its last space, zero-width space,
// full stop, comma or hyphen; -1 when the window holds none of them.
std::int32_t splitCharacterIn(const UnicodeString& text, std::int32_t from, std::int32_t to)
{
    for (char16_t split : {u'\n', u' ', u'\u200B', u'.', u',', u'-'}) {
        const std::int32_t at = text.lastIndexOf(split, from, to - from);
        if (at >= 0)
            return at;
    }
    return -1;
}

bool isTabLineFeedReturnOrSpace(UChar32 c)
{
    return c == 0x09 || c == 0x0A || c == 0x0D || c == 0x20;
}

} // namespace

void TextFO::beforeFormatting()
{
    // The copy is a later sibling: the main loop reaches it in its turn and splits it again if it must.
    const UnicodeString text = getOrgText();
    if (text.length() > s_splitLength) {
        const std::int32_t split = splitCharacterIn(text, s_splitWindowStart, s_splitLength);
        std::int32_t rest = split + 1;
        while (split >= 0 && rest < text.length() && isTabLineFeedReturnOrSpace(text.char32At(rest)))
            rest = text.moveIndex32(rest, 1);
        if (split >= 0 && rest < text.length())
            cutInTwo(UnicodeString(text, 0, rest), UnicodeString(text, rest));
    }
    FObject::beforeFormatting();
}

void TextFO::startFormatting()
{
    const UnicodeString text = getText();
    if (text.isEmpty())
        return;
    if (FContext* context = getFContext())
        context->makeTextAreas(text, nullptr);
}

} // namespace GyrEngine
