/*
 * Keeps a stack of paragraphs, each with its own stack of open embeddings and the last level
 * reached, and starts the walks that resolve text against them. Blocks push and pop paragraphs;
 * within one, embeddings come either from a keyword or as an explicit level. A walk opens and
 * closes embeddings on the top paragraph directly and leaves its level there, so the next walk
 * goes on from that state. While there is no paragraph, the base direction and last level are held
 * in the manager itself.
 */
#include "text/QmBidiManagerRev41IF.h"

#include "BidiWalk.h"
#include "text/BidiProcIF.h"

#include <common/ZuNames.h>
#include <utility>

namespace GyrText {

using namespace ZuCommonNS;

namespace {

bool opensEmbedding(ZuName unicodeBidi)
{
    return unicodeBidi == name::embed || unicodeBidi == name::bidi_override || unicodeBidi == name::isolate ||
           unicodeBidi == name::isolate_override || unicodeBidi == name::plaintext;
}

bool overrides(ZuName unicodeBidi)
{
    return unicodeBidi == name::bidi_override || unicodeBidi == name::isolate_override;
}

} // namespace

int nextEmbeddingLevel(int level, bool rightToLeft)
{
    // The low bit carries the direction. From level 1, right to left gives 3 and left to right
    // gives 2; from level 0 they give 1 and 2. A negative level counts as 0. No upper limit is
    // applied here.
    const int from = level < 0 ? 0 : level;
    return rightToLeft ? (from + 1) | 1 : (from + 2) & ~1;
}

QmBidiManagerRev41IF::QmBidiManagerRev41IF(bool reflowMode, int version) : m_version(version), m_reflowMode(reflowMode)
{
}

// The walking flag and the stop element are not carried over, since they belong to a walk running
// on the other manager.
QmBidiManagerRev41IF::QmBidiManagerRev41IF(const QmBidiManagerRev41IF& other)
    : QmBidiManager(other), m_paragraphs(other.m_paragraphs), m_version(other.m_version),
      m_baseRightToLeft(other.m_baseRightToLeft), m_lastLevel(other.m_lastLevel), m_reflowMode(other.m_reflowMode),
      m_cssPendingContent(other.m_cssPendingContent)
{
}

QmBidiManagerRev41IF::~QmBidiManagerRev41IF() = default;

ZuPtr<QmBidiManager> QmBidiManagerRev41IF::createSameKind() const
{
    return ZuPtr<QmBidiManager>(new QmBidiManagerRev41IF(false, m_version));
}

QmBidiManagerRev41IF::Paragraph& QmBidiManagerRev41IF::currentParagraph()
{
    // Text outside any block still needs a paragraph: it takes the base direction the manager was primed with.
    if (m_paragraphs.empty()) {
        Paragraph paragraph;
        paragraph.baseLevel = m_baseRightToLeft ? 1 : 0;
        paragraph.lastLevel = m_lastLevel;
        paragraph.leftToRightOnly = paragraph.baseLevel == 0;
        m_paragraphs.push_back(paragraph);
    }
    return m_paragraphs.back();
}

void QmBidiManagerRev41IF::pushEmbedReset(ZuWritingMode mode)
{
    Paragraph paragraph;
    paragraph.baseLevel = isRightToLeft(mode) ? 1 : 0;
    paragraph.lastLevel = paragraph.baseLevel;
    paragraph.leftToRightOnly = paragraph.baseLevel == 0;
    m_paragraphs.push_back(paragraph);
}

void QmBidiManagerRev41IF::popEmbedReset()
{
    // Embeddings the block left open go with its paragraph, and the enclosing one resumes with its
    // own level. A pop with nothing pushed is ignored.
    if (!m_paragraphs.empty())
        m_paragraphs.pop_back();
}

int QmBidiManagerRev41IF::getCurrentLevel() const
{
    const Paragraph* paragraph = topParagraph();
    return paragraph ? paragraph->lastLevel : m_lastLevel;
}

void QmBidiManagerRev41IF::setBaseDirection(bool rightToLeft)
{
    // Kept in the manager as well, for a paragraph that currentParagraph may create later. The
    // last level is left alone; setRunDirection changes that.
    m_baseRightToLeft = rightToLeft;
    if (!m_paragraphs.empty()) {
        m_paragraphs.back().baseLevel = rightToLeft ? 1 : 0;
        // The flag can only be cleared here, not set again: earlier content may stand above level
        // 0, and a walk trusting the flag would start comparing from 0.
        m_paragraphs.back().leftToRightOnly = m_paragraphs.back().leftToRightOnly && !rightToLeft;
    }
}

void QmBidiManagerRev41IF::setRunDirection(bool rightToLeft)
{
    setLastLevel(rightToLeft ? 1 : 0);
}

unsigned QmBidiManagerRev41IF::getBidiStatus() const
{
    // Paragraphs and embeddings count alike: two paragraphs with one embedding between them give
    // 3.
    unsigned count = static_cast<unsigned>(m_paragraphs.size());
    for (const Paragraph& paragraph : m_paragraphs)
        count += static_cast<unsigned>(paragraph.embeddings.size());
    return count;
}

// Returns the level it replaces, so that a caller can put it back.
int QmBidiManagerRev41IF::setLastLevel(int level)
{
    if (m_paragraphs.empty()) {
        const int previous = m_lastLevel;
        m_lastLevel = level;
        return previous;
    }
    return std::exchange(m_paragraphs.back().lastLevel, level);
}

void QmBidiManagerRev41IF::openEmbedding(Paragraph& paragraph, const BidiProcIF* owner, ZuName unicodeBidi, bool rtl)
{
    Embedding embedding;
    embedding.owner = owner;
    embedding.unicodeBidi = unicodeBidi;
    embedding.rightToLeft = rtl;
    embedding.override = overrides(unicodeBidi);
    // Saved so that closing can restore it: a right-to-left embedding opened at level 1 moves the
    // paragraph to 3, and its end brings back 1.
    embedding.levelBefore = paragraph.lastLevel;
    paragraph.embeddings.push_back(embedding);
    paragraph.leftToRightOnly = false;
    // The direction of plaintext depends on its content, which is not known at this point, so the
    // level stays as it was.
    if (unicodeBidi != name::plaintext)
        paragraph.lastLevel = nextEmbeddingLevel(paragraph.lastLevel, rtl);
}

void QmBidiManagerRev41IF::closeEmbedding(Paragraph& paragraph, const BidiProcIF* owner)
{
    // Embeddings opened inside the element and never closed end with it.
    for (size_t i = paragraph.embeddings.size(); i-- > 0;) {
        // The innermost match wins, and entries pushed by level are passed over. With A, B and C
        // open, closing B drops C too and restores the level from before B. Without a match
        // nothing changes, so a second close of the same element does no harm.
        if (paragraph.embeddings[i].owner == owner && paragraph.embeddings[i].level < 0) {
            paragraph.lastLevel = paragraph.embeddings[i].levelBefore;
            paragraph.embeddings.resize(i);
            return;
        }
    }
}

void QmBidiManagerRev41IF::pushBidiProperty(BidiProcIF* adapter)
{
    // The same condition a walk applies on entering an element: one that is only to be popped
    // opens nothing.
    if (!adapter || adapter->isPopOnly() || !adapter->isPreVisit())
        return;
    const ZuName unicodeBidi = adapter->getUnicodeBidi();
    if (opensEmbedding(unicodeBidi))
        openEmbedding(currentParagraph(), adapter, unicodeBidi, adapter->getDirectionInBidiProc() == name::rtl);
}

void QmBidiManagerRev41IF::popBidiProperty(BidiProcIF* adapter)
{
    if (!adapter || m_paragraphs.empty())
        return;
    // The adapter's keyword is taken as a walk takes it, so that the adapter counts it as given (a CSS box also
    // drops the properties the manager now carries); the answer is empty where a walk took it already. The
    // embedding ends with the element either way: a walk that ended inside it, at a block nested in it, left it
    // open, and the content after the element would be resolved inside it.
    adapter->getUnicodeBidi();
    closeEmbedding(m_paragraphs.back(), adapter);
}

void QmBidiManagerRev41IF::pushCurrentStatus(const EmbedAndOverride& status)
{
    Paragraph& paragraph = currentParagraph();
    Embedding embedding;
    // A level of 0 or more marks the entry as pushed by level, and a walk starts from the
    // innermost such entry. A negative value kept here would make it look like one opened by a
    // keyword.
    embedding.level = status.level < 0 ? 0 : status.level;
    embedding.rightToLeft = (embedding.level & 1) != 0;
    embedding.override = status.overrideStatus != NoOverride;
    embedding.levelBefore = paragraph.lastLevel;
    paragraph.embeddings.push_back(embedding);
    paragraph.lastLevel = embedding.level;
    paragraph.leftToRightOnly = paragraph.leftToRightOnly && embedding.level == 0 && !embedding.override;
}

void QmBidiManagerRev41IF::setUnicodeBidi(const ZuName& unicodeBidi, const ZuName& direction, bool paragraph)
{
    if (!opensEmbedding(unicodeBidi))
        return;
    const bool rtl = direction == name::rtl;
    Paragraph& current = currentParagraph();
    if (!paragraph) {
        // Without an owner no element's close can match this entry. It lasts until an embedding
        // beneath it closes or the paragraph is popped.
        openEmbedding(current, nullptr, unicodeBidi, rtl);
        return;
    }
    // The block's own paragraph runs in the carried direction, overridden when the embedding overrides.
    current.baseLevel = rtl ? 1 : 0;
    current.lastLevel = current.baseLevel;
    current.leftToRightOnly = current.leftToRightOnly && !rtl;
    if (overrides(unicodeBidi)) {
        pushCurrentStatus({current.baseLevel, current.baseLevel, false});
        // Tells startLevel that the block itself does not stand at this level, so the walk begins
        // at -1 and the first content always counts as a change.
        current.embeddings.back().ofParagraph = true;
    }
}

bool QmBidiManagerRev41IF::isOverriding() const
{
    const Paragraph* paragraph = topParagraph();
    return paragraph && !paragraph->embeddings.empty() && paragraph->embeddings.back().override;
}

bool QmBidiManagerRev41IF::setReflowMode(bool reflow)
{
    return std::exchange(m_reflowMode, reflow);
}

void QmBidiManagerRev41IF::resetPreSearchinNode(BidiElement* element)
{
    // The walk ends before the node of this element. Outside a walk the call is ignored, as a stop
    // left behind would cut short the next one.
    if (m_walking)
        m_stopAt = element;
}

bool QmBidiManagerRev41IF::resolveBidi(BidiProcIF* start)
{
    // An adapter called during a walk may ask for another. It is refused, because both would
    // change the embeddings and level of the same paragraph. False therefore also covers a walk
    // that did not run.
    if (!start || m_walking)
        return false;
    struct WalkScope
    {
        QmBidiManagerRev41IF& manager;
        explicit WalkScope(QmBidiManagerRev41IF& m) : manager(m) { manager.m_walking = true; }
        ~WalkScope()
        {
            // Done in a destructor so that an exception leaving the walk cannot keep later walks
            // from starting.
            manager.m_walking = false;
            manager.m_stopAt = nullptr;
        }
    } scope(*this);
    currentParagraph();
    return BidiWalk(*this).run(start);
}

} // namespace GyrText
