// What tagged and accessible output reads of an area: a short description, the annotation contents, the structure
// tag, the text of a footnote without its citation marks, and a digest of the content that page numbers do not
// change.
#include "areas/Area.h"
#include "areas/text/TextArea.h"
#include "common/ZuMD5.h"
#include "common/ZuNames.h"
#include "engine/FContext.h"
#include "engine/QmIdAreaMap.h"
#include "fotree/FObject.h"
#include "fotree/elements/AllFOs.h"
#include "graphic/QmGraphicImage.h"
#include "properties/FPNames.h"

#include <cstdint>
#include <string>

namespace GyrEngine {

using namespace ZuCommonNS;

namespace {

// Collection stops once the description has this many code points.
constexpr int32_t s_altTextLimit = 80;
const UnicodeString s_ellipsis(u"...");

bool isFull(const UnicodeString& text)
{
    return text.countChar32() >= s_altTextLimit;
}

// The actual texts of a text area and the later pieces of its chain, until a piece has a next sibling.
void collectRunTexts(const Area& first, UnicodeString& collected)
{
    for (const Area* piece = &first; piece;) {
        const UnicodeString text = piece->getActualText();
        if (!text.isEmpty()) {
            if (isFull(collected)) {
                collected.append(s_ellipsis);
                return;
            }
            collected.append(text);
        }
        if (piece->getNextSibling())
            return;
        const Area* next = piece->getNextContinued();
        piece = next && next->isTextArea() ? next : nullptr;
    }
}

// The role as a description: its text, or one space when it says nothing.
UnicodeString roleText(const Area& area)
{
    const ZuValue role = area.getTrait(fp::role);
    if (role.isEmpty() || role.getNameValue() == name::none)
        return UnicodeString(u' ');
    return role.toString();
}

void feedText(ZuMD5& digest, const UnicodeString& text)
{
    std::string bytes;
    text.toUTF8String(bytes);
    // Up to the first zero byte, then one zero byte.
    digest.update(bytes.c_str(), std::char_traits<char>::length(bytes.c_str()) + 1);
}

void feedName(ZuMD5& digest, ZuName name)
{
    const std::uint32_t id = name;
    const std::uint8_t bytes[4] = {std::uint8_t(id), std::uint8_t(id >> 8), std::uint8_t(id >> 16),
                                   std::uint8_t(id >> 24)};
    digest.update(bytes, sizeof bytes);
}

// The next node of the subtree of `root` in document order; null after its last node.
const ZuNode* nextInSubtree(const ZuNode* node, const ZuNode* root)
{
    if (const ZuNode* child = node->getFirstChild())
        return child;
    for (; node && node != root; node = node->getParentNode())
        if (const ZuNode* sibling = node->getNextSibling())
            return sibling;
    return nullptr;
}

// The last text area of the subtree, found along last children past trailing areas that are not normal areas.
const TextArea* lastTextArea(const Area& area)
{
    const Area* current = &area;
    while (!current->isTextArea()) {
        const ZuNode* node = current->getLastChild();
        for (;;) {
            const auto* child = zu_cast<const Area>(node);
            if (!child)
                return nullptr;
            if (child->isNormalArea()) {
                current = child;
                break;
            }
            node = child->getPreviousSibling();
        }
    }
    return zu_cast<const TextArea>(current);
}

} // namespace

UnicodeString Area::getAltText(bool useRole, bool firstOnly) const
{
    if (getAreaName() == name::RubyText)
        return {};
    UnicodeString text = getTrait(fp::alternative_text).toString();
    if (!text.isEmpty())
        return text;

    if (isTextArea()) {
        if (firstOnly)
            text = getActualText();
        else
            collectRunTexts(*this, text);
    } else if (isGraphic()) {
        if (const auto* image = zu_cast<const GyrGraphic::QmGraphicImage>(getGraphicImage(name::src).getRCObject()))
            text = image->getDescription();
    }

    // The descriptions of the children, over the pieces of the chain.
    if (text.isEmpty()) {
        bool full = false;
        for (const Area* piece = this; piece && !full; piece = piece->getNextContinued()) {
            for (const Area* child = piece->getFirstChildArea(); child && !full; child = child->getNextSiblingArea()) {
                const UnicodeString part = child->getAltText(false, true);
                if (part.isEmpty())
                    continue;
                full = isFull(text);
                if (!full)
                    text.append(part);
                else if (!text.endsWith(s_ellipsis))
                    text.append(s_ellipsis);
            }
        }
    }

    if (text.isEmpty())
        if (const FObject* fo = getFObject(); fo && fo->isHTML())
            text = fo->getAttributeNS(ZuName(), name::title);
    if (text.isEmpty() && useRole)
        text = roleText(*this);
    return text;
}

UnicodeString Area::getAnnotationContents(bool withAltText) const
{
    UnicodeString contents = getTrait(fp::annotation_contents).toString();
    if (contents.isEmpty() && withAltText)
        contents = getAltText(true, false);
    return contents;
}

UnicodeString Area::getPdfTag() const
{
    return getTrait(fp::pdf_tag).toString();
}

ZuName Area::getTagName() const
{
    UnicodeString tag = getPdfTag();
    tag.toLower();
    const ZuName name = tag.isEmpty() ? ZuName() : ZuName(tag);
    if (name == ZuName() && isCSS())
        return getFOLocalName();
    return name;
}

std::string Area::getInnerTextContentDigest() const
{
    ZuMD5 digest;
    for (const ZuNode* node = this; node; node = nextInSubtree(node, this)) {
        const auto* area = zu_cast<const Area>(node);
        if (!area)
            break;
        feedName(digest, area->getAreaName());
        if (area->getAreaName() == name::Graphic)
            feedText(digest, area->getTrait(fp::src).toString());
        if (area->isTextArea()) {
            const Area* parent = area->getParentArea();
            // A page number's text is left out, so that the digest stays when page numbers change.
            if (parent && parent->isInline() && parent->hasFlag2(AreaFlag2::PageNumberArea)) {
                const std::uint8_t mark = 7;
                digest.update(&mark, 1);
            } else {
                feedText(digest, area->getActualText());
            }
        }
    }
    const ZuMD5::Digest bytes = digest.finish();
    return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

UnicodeString Area::getInnerTextWithoutFootnoteCitation(Area** citedArea) const
{
    if (citedArea)
        *citedArea = nullptr;
    UnicodeString text;
    for (const ZuNode* node = this; node; node = nextInSubtree(node, this)) {
        const auto* area = zu_cast<const Area>(node);
        if (!area || !area->isTextArea())
            continue;
        const FObject* fo = area->getFObject();
        if (!zu_cast<const KZNOFootnoteNumberCitation>(fo)) {
            text.append(area->getActualText());
            continue;
        }
        text.append(u'\u0007');
        if (citedArea) {
            const FContext* context = fo->getFContext();
            const ZuValue id = fo->getComputedProperty(fp::ref_id);
            *citedArea = context && context->m_idAreaMap ? context->m_idAreaMap->find(ZuName(id.toString())) : nullptr;
        }
    }
    return text;
}

UnicodeString Area::getHyphenationCharacter(const Area* area)
{
    const auto* text = zu_cast<const TextArea>(area);
    return text ? text->getHyphenationCharacter() : UnicodeString();
}

bool Area::isSuppressedAtLineBreak() const
{
    const TextArea* text = lastTextArea(*this);
    return text && text->hasTextFlag(TextFlag::BreakSpace);
}

bool Area::isHyphenated() const
{
    const TextArea* text = lastTextArea(*this);
    return text && text->hasTextFlag(TextFlag::HyphenatedEnd);
}

} // namespace GyrEngine
