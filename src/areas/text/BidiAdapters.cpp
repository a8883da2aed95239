// The adapters through which the bidi manager walks the formatting-object tree: where the walk goes next, what an
// element opens, which characters a node contributes and how much of them has been read. How a level change
// restructures the tree is in BidiRestructure.cpp.
#include "areas/text/BidiProcCSSContentContainer.h"
#include "areas/text/BidiProcCSSInlineOrBdoElement.h"
#include "areas/text/BidiProcCSSNone.h"
#include "areas/text/BidiProcFOBidiOverride.h"
#include "areas/text/BidiProcFOInlineElement.h"
#include "areas/text/BidiProcFOReplaced.h"
#include "areas/text/BidiProcTextFO.h"
#include "areas/text/BidiTree.h"
#include "common/ZuNames.h"
#include "css/CssNames.h"
#include "css/XcssDocument.h"
#include "css/XcssElement.h"
#include "engine/FContext.h"
#include "fotree/FObject.h"
#include "fotree/TextFO.h"
#include "fotree/elements/FOFloat.h"
#include "pagination/Floater.h"
#include "properties/FPNames.h"
#include "text/QmBidiManager.h"

#include <memory>

namespace GyrEngine {

namespace name = ZuCommonNS::name;
using GyrText::BidiProcIF;

namespace {

constexpr char16_t objectReplacement = 0xFFFC;

} // namespace

// --- The objects' adapters.

BidiProcIF* FObject::asBidiProcIF(bool)
{
    std::unique_ptr<BidiProcIF>& adapter = bidiAdapter();
    if (adapter)
        return adapter.get();
    // Graphics, instream objects, inline containers and leaders have no class of their own yet, so they are told
    // apart by name here; each takes this adapter into its own asBidiProcIF once its class exists.
    switch (getFOName()) {
    case name::external_graphic:
    case name::instream_foreign_object:
        adapter = std::make_unique<BidiProcFOGraphicElement>(this);
        break;
    case name::inline_container:
    case name::leader:
        adapter = std::make_unique<BidiProcFOInlineContainer>(this);
        break;
    default:
        // Objects that are not inline take no part: they end the run.
        if (!isInline())
            return nullptr;
        adapter = std::make_unique<BidiProcFOInlineElement>(this);
        break;
    }
    return adapter.get();
}

BidiProcIF* TextFO::asBidiProcIF(bool)
{
    std::unique_ptr<BidiProcIF>& adapter = bidiAdapter();
    if (!adapter)
        adapter = std::make_unique<BidiProcTextFO>(this);
    return adapter.get();
}

void TextFO::passResolvedBidiTo(TextFO& rest, std::int32_t kept)
{
    const auto* own = dynamic_cast<const BidiProcTextFO*>(bidiAdapter().get());
    if (!isBidiDone() || !own || !own->isAllRead())
        return;
    auto* piece = dynamic_cast<BidiProcTextFO*>(rest.asBidiProcIF(false));
    if (!piece || own->getReadPos() < kept)
        return;
    piece->setBidiLevel(m_bidiLevel);
    piece->takeAsRead(own->getReadPos() - kept);
}

// --- The walk.

namespace BidiTree {

bool isBlockFromChild(FObject* fo)
{
    if (fo->isCSS())
        return !fo->asBidiProcIF(false) || fo->isInlineBlock() || fo->hasContentContainerAdapter() ||
               fo->isBidiWall() || fo->isBidiBlock() || fo->isBidiBlockEtc();
    return fo->isBidiWall() || fo->isBidiBlock() || fo->isBidiBlockEtc() || fo->isBlock() || fo->isBlockInsideModel();
}

namespace {

// The body of a footnote is laid out away from the line its citation stands in.
bool isFootnoteBody(const FObject* fo)
{
    if (fo->isCSS())
        return false;
    const auto* parent = zu_cast<FObject>(fo->getParentNode());
    return parent && !parent->isCSS() && parent->isInline() && parent->isOutOfLine();
}

// An object that takes no part in the run but is laid out away from the line it stands in neither ends the
// paragraph nor joins it: the text after it goes on in the same paragraph.
bool isPassedOver(const FObject* fo, const BidiProcIF* adapter)
{
    return !adapter && (standsOutOfLine(fo) || isFootnoteBody(fo));
}

// A CSS note of a paragraph's text leaves its call in its place, unless it lies inside a note (whose start skips
// it). The call is one unit of the level around it; the note itself stands out of the line.
bool leavesCallInText(const XcssElement& note)
{
    if (!note.isOutOfLine())
        return false;
    const ZuCommonNS::ZuName kind = note.getFloatProperty();
    if (kind != name::footnote && kind != name::sidenote)
        return false;
    const FContext* context = note.getFContext();
    return context && !context->m_footnoteMode && !context->m_sidenoteMode &&
           zu_cast<XcssDocument>(note.getOwnerDocument());
}

} // namespace

// A float that floats, and a CSS box taken out of the flow (positioned, running or floated, or a note that leaves
// its call in the text). A float laid out in place sets its blocks between the lines around it, and so ends the run
// as a block does, and so does a note inside a note.
bool standsOutOfLine(const FObject* fo)
{
    if (const auto* element = zu_cast<XcssElement>(fo)) {
        if (!element->isOutOfLine())
            return false;
        const ZuCommonNS::ZuName kind = element->getFloatProperty();
        return (kind != name::footnote && kind != name::sidenote) || leavesCallInText(*element);
    }
    const auto* floatObject = zu_cast<FOFloat>(fo);
    return floatObject && floatObject->leavesItsPlace();
}

namespace {

// The call of a note is made when the walk first meets the note, so that it takes part in the paragraph's
// resolution; the note is passed over. The note's start finds the call and makes the note's marker. A run of
// another level that the note lies in takes the note into its inserted override, whose direction the note's content
// must not inherit: the note keeps the direction of its place in the document, as its own.
bool passesOverNote(FObject* fo)
{
    auto* note = zu_cast<XcssElement>(fo);
    if (!note || !leavesCallInText(*note) || !Floater::makeNoteCall(*note, note->getFloatProperty() == name::footnote))
        return false;
    if (!note->hasExplicitProperty(fp::direction) && !note->hasExplicitProperty(cssPropertyName(name::direction)))
        note->setExplicitProperty(fp::direction, ZuCommonNS::ZuValue(note->getDirection()));
    return true;
}

// The adapter of the first object from `node` on among its siblings that is not passed over; `found` tells
// whether there was one (whose adapter may be null: it takes no part and so ends the run).
BidiProcIF* adapterFrom(ZuCommonNS::ZuNode* node, bool asUnit, bool& found)
{
    found = false;
    for (; node; node = node->getNextSibling()) {
        auto* fo = zu_cast<FObject>(node);
        if (!fo)
            continue;
        // Asking for the adapter cascades an element that has not had its turn yet, which tells a note for one.
        BidiProcIF* adapter = fo->asBidiProcIF(asUnit);
        if (!adapter && passesOverNote(fo))
            continue;
        if (isPassedOver(fo, adapter))
            continue;
        found = true;
        return adapter;
    }
    return nullptr;
}

} // namespace

BidiProcIF* nextAdapterAfter(FObject* fo, bool asUnit)
{
    bool found = false;
    if (BidiProcIF* next = adapterFrom(fo->getNextSibling(), asUnit, found); found)
        return next;
    auto* parent = zu_cast<FObject>(fo->getParentNode());
    if (!parent || isBlockFromChild(parent))
        return nullptr;
    BidiProcIF* adapter = parent->asBidiProcIF(asUnit);
    if (adapter)
        adapter->setVisitState(false);
    return adapter;
}

ZuCommonNS::ZuName reportOnce(bool& reported, ZuCommonNS::ZuName unicodeBidi)
{
    if (reported)
        return {};
    reported = true;
    return unicodeBidi;
}

BidiProcIF* restartElement(BidiProcIF* self)
{
    self->setVisitState(true);
    BidiProcIF* next = self->getNextBidiNode(false);
    if (next != self)
        return next;
    // An element without content goes on from itself.
    self->setVisitState(true);
    return nullptr;
}

BidiProcIF* nextOfElement(BidiProcIF* self, FObject* fo, bool asUnit)
{
    if (self->isPostVisit())
        return nextAdapterAfter(fo, asUnit);
    bool found = false;
    if (BidiProcIF* child = adapterFrom(fo->getFirstChild(), asUnit, found); found)
        return child;
    self->setVisitState(false);
    return self;
}

} // namespace BidiTree

// --- What every adapter shares.

ZuCommonNS::ZuNode* BidiProcFO::asNode()
{
    return m_fo;
}

GyrText::BidiElement* BidiProcFO::asBidiElement()
{
    return m_fo;
}

// --- Inline elements.

BidiProcIF* BidiProcFOInlineElement::getNextBidiNode(bool asUnit)
{
    return BidiTree::nextOfElement(this, m_fo, asUnit);
}

BidiProcIF* BidiProcFOInlineElement::resetByLineBreak()
{
    m_startEdge = true;
    return BidiTree::restartElement(this);
}

// --- CSS inline boxes.

ZuCommonNS::ZuName BidiProcCSSInlineOrBdoElement::getUnicodeBidi()
{
    if (m_fo->isAutoIns())
        return {};
    // The manager opens the embedding from now on: the box no longer carries it itself.
    m_fo->removeExplicitProperty(fp::unicode_bidi);
    m_fo->removeExplicitProperty(cssPropertyName(name::direction));
    m_fo->removeAttributeNS(ZuCommonNS::ZuName(), name::dir);
    return BidiTree::reportOnce(m_preVisit ? m_pushReported : m_popReported, m_unicodeBidi);
}

BidiProcIF* BidiProcCSSInlineOrBdoElement::getNextBidiNode(bool asUnit)
{
    if (m_fo->getLocalName() == name::br)
        return nullptr;
    return BidiProcFOInlineElement::getNextBidiNode(asUnit);
}

BidiProcIF* BidiProcCSSInlineOrBdoElement::resetByLineBreak()
{
    if (!m_pushReported)
        return nullptr;
    m_pushReported = false;
    m_popReported = false;
    return BidiProcFOInlineElement::resetByLineBreak();
}

// --- CSS generated content resolved as one unit.

std::unique_ptr<BidiProcCSSContentContainer> BidiProcCSSContentContainer::makeClone(XcssElement* element) const
{
    return std::make_unique<BidiProcCSSContentContainer>(element, m_unicodeBidi, m_direction, m_inOverride);
}

bool BidiProcCSSContentContainer::overridesContent() const
{
    return m_inOverride || m_unicodeBidi == name::bidi_override || m_unicodeBidi == name::isolate_override;
}

ZuCommonNS::ZuName BidiProcCSSContentContainer::getUnicodeBidi()
{
    // The opening characters are part of the unit's text: only the closing is reported.
    if (m_preVisit)
        return {};
    return BidiTree::reportOnce(m_popReported, m_unicodeBidi);
}

icu::UnicodeString BidiProcCSSContentContainer::getBidiText(bool whole)
{
    if (m_levelSet || !m_preVisit)
        return {};
    if (m_readPos == 0) {
        m_text = GyrText::QmBidiManager::getUnicodeBidiCharacter(m_unicodeBidi, m_direction, true);
        m_text.append(objectReplacement);
    }
    if (whole)
        return m_text;
    return m_readPos < m_text.length() ? icu::UnicodeString(m_text, m_readPos) : icu::UnicodeString();
}

BidiProcIF* BidiProcCSSContentContainer::getNextBidiNode(bool asUnit)
{
    // The content is not walked: the unit is left as soon as it is entered.
    if (m_preVisit) {
        m_preVisit = false;
        return this;
    }
    return BidiTree::nextAdapterAfter(m_fo, asUnit);
}

BidiProcIF* BidiProcCSSContentContainer::resetByLineBreak()
{
    if (m_readPos == 0)
        return nullptr;
    m_levelSet = false;
    m_popReported = false;
    m_startEdge = true;
    m_readPos = 0;
    return BidiTree::restartElement(this);
}

// --- CSS elements that lay nothing out.

BidiProcIF* BidiProcCSSNone::getNextBidiNode(bool asUnit)
{
    return BidiTree::nextAdapterAfter(m_fo, asUnit);
}

BidiProcIF* BidiProcCSSNone::changeBidiLevel(int level, int offset, bool override, bool& changed, bool wrapInPlace)
{
    BidiProcIF* next = BidiTree::nextAdapterAfter(m_fo, false);
    if (!next) {
        changed = false;
        return nullptr;
    }
    return next->changeBidiLevel(level, offset, override, changed, wrapInPlace);
}

// --- fo:bidi-override.

BidiProcFOBidiOverride::BidiProcFOBidiOverride(FObject* fo) : BidiProcFO(fo)
{
    if (fo->isAutoIns())
        return;
    m_unicodeBidi = fo->getComputedProperty(fp::unicode_bidi).getNameValue();
    fo->removeExplicitProperty(fp::unicode_bidi);
    fo->setComputedProperty(fp::unicode_bidi, ZuValue(m_unicodeBidi));
    m_direction = fo->getComputedProperty(fp::direction).getNameValue();
    fo->setExplicitProperty(fp::direction, ZuValue(m_direction));
}

ZuCommonNS::ZuName BidiProcFOBidiOverride::getUnicodeBidi()
{
    if (m_fo->isAutoIns())
        return {};
    return BidiTree::reportOnce(m_preVisit ? m_pushReported : m_popReported, m_unicodeBidi);
}

BidiProcIF* BidiProcFOBidiOverride::getNextBidiNode(bool asUnit)
{
    return BidiTree::nextOfElement(this, m_fo, asUnit);
}

BidiProcIF* BidiProcFOBidiOverride::resetByLineBreak()
{
    if (!m_pushReported)
        return nullptr;
    m_popReported = false;
    return BidiTree::restartElement(this);
}

// --- Text.

icu::UnicodeString BidiProcTextFO::getBidiText(bool whole)
{
    icu::UnicodeString text = m_fo->getText();
    // CSS generated content stands for one object, unless it is a number.
    if (m_fo->hasPendingElement() && !text.isEmpty() && !(text.charAt(0) >= u'0' && text.charAt(0) <= u'9'))
        text = icu::UnicodeString(objectReplacement);
    if (whole || text.isEmpty())
        return text;
    return icu::UnicodeString(text, text.moveIndex32(0, m_readPos));
}

void BidiProcTextFO::setBidiLevel(int level)
{
    if (m_fo->isCSS() && level != 0)
        m_fo->setComputedProperty(fp::direction, ZuValue(ZuName((level & 1) ? name::rtl : name::ltr)));
    m_fo->bidiDone(level);
}

BidiProcIF* BidiProcTextFO::getNextBidiNode(bool asUnit)
{
    // A forced line break ends the run.
    if (getBidiText(true) == icu::UnicodeString(u'\n'))
        return nullptr;
    return BidiTree::nextAdapterAfter(m_fo, asUnit);
}

void BidiProcTextFO::setReadPos(int pos)
{
    m_readPos = pos;
    m_readText = getBidiText(true);
    m_allRead = m_readText.countChar32() == pos;
}

void BidiProcTextFO::takeAsRead(int length)
{
    m_readPos = length;
    m_readText = getBidiText(true);
    m_allRead = true;
}

int BidiProcTextFO::getChangedTextPos(int oldPos) const
{
    return oldPos >= 0 && oldPos < static_cast<int>(m_changedPos.size()) ? m_changedPos[size_t(oldPos)] : -1;
}

BidiProcIF* BidiProcTextFO::resetByLineBreak()
{
    m_allRead = false;
    m_changedPos.clear();
    m_readText.remove();
    if (m_readPos == 0)
        return nullptr;
    m_readPos = 0;
    return getNextBidiNode(false);
}

namespace {

std::vector<UChar32> codePointsOf(const icu::UnicodeString& text)
{
    std::vector<UChar32> points;
    points.reserve(size_t(text.length()));
    for (int32_t i = 0; i < text.length(); i = text.moveIndex32(i, 1))
        points.push_back(text.char32At(i));
    return points;
}

// A white-space character of the old text may have gone: the match is not looked for further on.
bool mayHaveGone(UChar32 c)
{
    return c == 0x09 || c == 0x0A || c == 0x0D || c == 0x20;
}

} // namespace

bool BidiProcTextFO::checkTextIsChange(const icu::UnicodeString& text)
{
    if (m_readPos == 0 || m_readText == text)
        return false;
    const std::vector<UChar32> before = codePointsOf(m_readText);
    const std::vector<UChar32> after = codePointsOf(text);
    const int oldCount = static_cast<int>(before.size());
    const int newCount = static_cast<int>(after.size());
    m_changedPos.assign(size_t(oldCount), newCount);
    std::vector<bool> used(size_t(newCount), false);
    std::vector<bool> unmatched(size_t(newCount), true);
    bool changed = false;
    const auto compared = [&](int i) { changed = changed || i < m_readPos; };

    // Each old character finds the first unused equal character from the cursor on.
    int cursor = 0;
    for (int i = 0; i < oldCount; ++i) {
        bool matched = false;
        for (int k = cursor; k < newCount; ++k) {
            if (used[size_t(k)])
                continue;
            matched = after[size_t(k)] == before[size_t(i)];
            compared(i);
            if (matched) {
                m_changedPos[size_t(i)] = k;
                unmatched[size_t(k)] = false;
                used[size_t(k)] = true;
                if (k == cursor)
                    ++cursor;
                break;
            }
            if (mayHaveGone(before[size_t(i)]))
                break;
        }
        if (!matched) {
            m_changedPos[size_t(i)] = -1;
            compared(i);
        }
        while (cursor < newCount && used[size_t(cursor)])
            ++cursor;
    }
    if (!changed || oldCount == 0 || newCount == 0)
        return changed;

    // Old characters that were lost, or that jumped ahead, give their place to new characters nothing matched.
    int next = 0;
    int skipped = 0;
    for (int p = 0; next < newCount && p < oldCount; p = next + skipped) {
        int& entry = m_changedPos[size_t(p)];
        if (entry == -1) {
            if (unmatched[size_t(next)]) {
                entry = newCount;
                ++next;
            } else {
                ++skipped;
            }
            continue;
        }
        const int previous = next == 0 ? 0 : m_changedPos[size_t(p - 1)];
        if (previous == -1 || previous == newCount) {
            if (unmatched[size_t(next)])
                entry = newCount;
            ++next;
        } else if (entry - previous <= 1) {
            ++next;
        } else {
            ++skipped;
        }
    }
    return changed;
}

// --- Graphics, containers and leaders.

icu::UnicodeString BidiProcFOReplaced::getBidiText(bool whole)
{
    if (!m_levelSet && (m_readPos == 0 || whole))
        return icu::UnicodeString(objectReplacement);
    return {};
}

BidiProcIF* BidiProcFOReplaced::getNextBidiNode(bool asUnit)
{
    return BidiTree::nextAdapterAfter(m_fo, asUnit);
}

void BidiProcFOReplaced::setReadPos(int pos)
{
    if (!m_allRead) {
        m_readPos = pos;
        m_allRead = pos > 0;
    } else {
        m_allRead = m_readPos > 0;
    }
}

BidiProcIF* BidiProcFOReplaced::resetByLineBreak()
{
    if (m_readPos == 0)
        return nullptr;
    // The level stays known: the object is not read again.
    m_readPos = 0;
    m_allRead = false;
    return getNextBidiNode(false);
}

} // namespace GyrEngine
