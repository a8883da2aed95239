#include "BidiWalk.h"

#include "text/BidiProcIF.h"

#include <common/ZuCodePoint.h>
#include <common/ZuNames.h>
#include <memory>
#include <set>
#include <unicode/uchar.h>
#include <unicode/utf16.h>
#include <utility>

namespace GyrText {

using namespace ZuCommonNS;

namespace {

constexpr char16_t LRO = 0x202D, RLO = 0x202E;
constexpr char16_t objectReplacement = 0xFFFC;

bool opensEmbedding(ZuName unicodeBidi)
{
    return !QmBidiManager::getUnicodeBidiCharacter(unicodeBidi, name::ltr, true).isEmpty();
}

// Characters that take no level of their own: the explicit formatting characters and boundary neutrals.
bool isIgnorable(UChar32 c)
{
    switch (u_charDirection(c)) {
    case U_BOUNDARY_NEUTRAL:
    case U_LEFT_TO_RIGHT_EMBEDDING:
    case U_RIGHT_TO_LEFT_EMBEDDING:
    case U_LEFT_TO_RIGHT_OVERRIDE:
    case U_RIGHT_TO_LEFT_OVERRIDE:
    case U_POP_DIRECTIONAL_FORMAT:
    case U_LEFT_TO_RIGHT_ISOLATE:
    case U_RIGHT_TO_LEFT_ISOLATE:
    case U_FIRST_STRONG_ISOLATE:
    case U_POP_DIRECTIONAL_ISOLATE:
        return true;
    default:
        return false;
    }
}

// Characters that raise a level above 0 in a left-to-right paragraph.
bool raisesLevel(UChar32 c)
{
    switch (u_charDirection(c)) {
    case U_RIGHT_TO_LEFT:
    case U_RIGHT_TO_LEFT_ARABIC:
    case U_ARABIC_NUMBER:
    case U_LEFT_TO_RIGHT_EMBEDDING:
    case U_RIGHT_TO_LEFT_EMBEDDING:
    case U_LEFT_TO_RIGHT_OVERRIDE:
    case U_RIGHT_TO_LEFT_OVERRIDE:
    case U_LEFT_TO_RIGHT_ISOLATE:
    case U_RIGHT_TO_LEFT_ISOLATE:
    case U_FIRST_STRONG_ISOLATE:
        return true;
    default:
        return false;
    }
}

struct BidiCloser
{
    void operator()(UBiDi* bidi) const { ubidi_close(bidi); }
};

} // namespace

BidiWalk::BidiWalk(QmBidiManagerRev41IF& manager) : m_manager(manager) {}

bool BidiWalk::run(BidiProcIF* start)
{
    beginText();
    m_level = startLevel();
    collect(start);
    if (!isLeftToRightOnly())
        resolveLevels();
    dispatch();
    return m_changed;
}

// The embeddings open in the paragraph come first: from the innermost one pushed by level, which gives the
// paragraph level, then the control characters of those opened by elements inside it.
void BidiWalk::beginText()
{
    const auto& paragraph = m_manager.currentParagraph();
    const auto& embeddings = paragraph.embeddings;
    size_t first = 0;
    int level = paragraph.baseLevel;
    bool override = false;
    for (size_t i = embeddings.size(); i-- > 0;) {
        if (embeddings[i].level >= 0) {
            level = embeddings[i].level;
            override = embeddings[i].override;
            first = i + 1;
            break;
        }
    }
    level = std::min(level, int(UBIDI_MAX_EXPLICIT_LEVEL));
    if (!override) {
        m_paraLevel = static_cast<UBiDiLevel>(level);
    } else if (level >= 1) {
        // An override at level n opens from level n - 1, where its control character lands exactly on n.
        m_paraLevel = static_cast<UBiDiLevel>(level - 1);
        m_text.append((level & 1) ? RLO : LRO);
    } else {
        // Nothing lies below level 0: open one even level up and take it back off every result.
        m_paraLevel = 0;
        m_text.append(LRO);
        m_shift = 2;
    }
    for (size_t i = first; i < embeddings.size(); ++i) {
        const ZuName direction = embeddings[i].rightToLeft ? name::rtl : name::ltr;
        m_text.append(QmBidiManager::getUnicodeBidiCharacter(embeddings[i].unicodeBidi, direction, true));
    }
    m_contentStart = m_text.length();
}

void BidiWalk::appendContent(Item& item, const icu::UnicodeString& text)
{
    item.begin = m_text.length();
    m_text.append(text);
    item.end = m_text.length();
}

void BidiWalk::collect(BidiProcIF* start)
{
    auto& paragraph = m_manager.currentParagraph();
    const auto innermostOverrides = [&paragraph] {
        return !paragraph.embeddings.empty() && paragraph.embeddings.back().override;
    };
    // A node seen twice in the same state would start a cycle: the run ends there.
    std::set<std::pair<const BidiProcIF*, int>> seen;
    bool freshContent = false;
    std::unordered_set<const BidiProcIF*> opened;
    // The paragraph's walk takes generated content inside an embedding as one unit, resolved apart later.
    for (BidiProcIF* node = start; node; node = node->getNextBidiNode(true)) {
        const Visit visit = node->isPreVisit() ? Visit::Open : node->isPostVisit() ? Visit::Close : Visit::Leaf;
        if (!seen.insert({node, int(visit)}).second)
            break;
        if (m_manager.m_stopAt && node->asBidiElement() == m_manager.m_stopAt)
            break;
        m_known.insert(node);
        Item item{visit, node};
        switch (visit) {
        case Visit::Open:
            opened.insert(node);
            if (!node->isPopOnly()) {
                const ZuName unicodeBidi = node->getUnicodeBidi();
                if (opensEmbedding(unicodeBidi)) {
                    const ZuName direction = node->getDirectionInBidiProc() == name::rtl ? name::rtl : name::ltr;
                    m_text.append(QmBidiManager::getUnicodeBidiCharacter(unicodeBidi, direction, true));
                    m_manager.openEmbedding(paragraph, node, unicodeBidi, direction == name::rtl);
                }
            }
            item.readPos = node->getReadPos();
            item.override = innermostOverrides();
            appendContent(item, node->getBidiText(false));
            freshContent = freshContent || item.begin < item.end;
            break;
        case Visit::Close: {
            // Leaving an element this walk did not enter, before anything new: an earlier walk went this way.
            if (!freshContent && !opened.count(node) && !m_manager.isReflowMode())
                return;
            const ZuName unicodeBidi = node->getUnicodeBidi();
            if (opensEmbedding(unicodeBidi)) {
                m_text.append(QmBidiManager::getUnicodeBidiCharacter(unicodeBidi, name::ltr, false));
                m_manager.closeEmbedding(paragraph, node);
            }
            break;
        }
        case Visit::Leaf: {
            icu::UnicodeString text = node->getBidiText(false);
            item.readPos = node->getReadPos();
            // While reflowing, text that changed since it was read is read again whole.
            if (text.isEmpty() && m_manager.isReflowMode() && node->isAllRead()) {
                icu::UnicodeString whole = node->getBidiText(true);
                if (node->checkTextIsChange(whole)) {
                    text = whole;
                    item.readPos = 0;
                }
            }
            // A walk that meets content an earlier walk has read before anything new has met the rest of that
            // walk too: the earlier one went on to the end of the run. The formatter asks at every inline object
            // it enters, so stopping here keeps a paragraph of many of them linear; content that appears later is
            // resolved when the formatter reaches it.
            if (text.isEmpty() && !freshContent && node->isAllRead() && !m_manager.isReflowMode()) {
                m_resumedAt = node;
                return;
            }
            freshContent = freshContent || !text.isEmpty();
            item.override = innermostOverrides();
            appendContent(item, text);
            break;
        }
        }
        m_items.push_back(item);
    }
}

bool BidiWalk::isLeftToRightOnly() const
{
    if (m_paraLevel != 0 || m_contentStart != 0)
        return false;
    const int32_t length = m_text.length();
    for (int32_t i = 0; i < length;) {
        const UChar32 c = ZuCommonNS::codePointAt(m_text, i);
        // Everything below the Hebrew block is left to right or neutral.
        if (c >= 0x0590 && raisesLevel(c))
            return false;
        i += U16_LENGTH(c);
    }
    return true;
}

void BidiWalk::resolveLevels()
{
    const int32_t length = m_text.length();
    if (length == 0)
        return;
    // ICU takes the text for a whole paragraph and gives the white space at its end the paragraph's level, as at
    // the end of a line. Generated content resolved as a unit stands inside its paragraph, where more follows: a
    // neutral after it keeps its last spaces at the level they resolve to, and is not resolved itself.
    icu::UnicodeString padded;
    const icu::UnicodeString* text = &m_text;
    if (m_manager.isCssPendingContent()) {
        padded = m_text;
        text = &padded.append(objectReplacement);
    }
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UBiDi, BidiCloser> bidi(ubidi_openSized(text->length(), 0, &status));
    if (U_SUCCESS(status))
        ubidi_setPara(bidi.get(), text->getBuffer(), text->length(), m_paraLevel, nullptr, &status);
    const UBiDiLevel* levels = U_SUCCESS(status) ? ubidi_getLevels(bidi.get(), &status) : nullptr;
    if (U_FAILURE(status) || !levels) {
        // Unresolvable text (only when ICU runs out of memory) keeps the paragraph's level throughout.
        m_levels.assign(size_t(length), m_paraLevel);
        return;
    }
    m_levels.assign(levels, levels + length);
}

// The level the first content is compared with. Inside an embedding pushed by level (an inline container) the content
// already stands at that level. In a paragraph that has held nothing but level 0 it stands at 0. Anywhere else the
// walk may start inside a run of any level, so the first node is always told its level: its adapter knows whether
// its place already has it. That holds in a block that overrides its own paragraph too: its block stands at the
// block's direction, not at the override's level, and its content at that level still has to be set in a run of it.
int BidiWalk::startLevel() const
{
    const auto& paragraph = m_manager.currentParagraph();
    for (auto it = paragraph.embeddings.rbegin(); it != paragraph.embeddings.rend(); ++it) {
        if (it->level >= 0)
            return it->ofParagraph ? -1 : it->level;
    }
    return paragraph.leftToRightOnly ? 0 : -1;
}

int BidiWalk::levelAt(int32_t index) const
{
    const int level = m_levels.empty() ? m_paraLevel : m_levels[size_t(index)];
    return std::max(0, level - m_shift);
}

// For each item, the level of the first character of its content: a leaf's own text; for an element its own text,
// then what follows up to its end. -1 where there is none. One pass backwards over the items, with the end of
// each element found by a pass forwards.
std::vector<int> BidiWalk::firstContentLevels() const
{
    const size_t count = m_items.size();
    std::vector<size_t> closing(count, none);
    std::vector<size_t> open;
    for (size_t i = 0; i < count; ++i) {
        if (m_items[i].visit == Visit::Open) {
            open.push_back(i);
        } else if (m_items[i].visit == Visit::Close) {
            for (size_t k = open.size(); k-- > 0;) {
                if (m_items[open[k]].node == m_items[i].node) {
                    closing[open[k]] = i;
                    open.resize(k);
                    break;
                }
            }
        }
    }
    // firstAt[i]: the item and level of the first character in items i and after.
    std::vector<std::pair<size_t, int>> firstAt(count + 1, {none, -1});
    for (size_t i = count; i-- > 0;) {
        firstAt[i] = firstAt[i + 1];
        const Item& item = m_items[i];
        for (int32_t pos = item.begin; pos < item.end;) {
            const UChar32 c = ZuCommonNS::codePointAt(m_text, pos);
            if (!isIgnorable(c)) {
                firstAt[i] = {i, levelAt(pos)};
                break;
            }
            pos += U16_LENGTH(c);
        }
    }
    std::vector<int> levels(count, -1);
    for (size_t i = 0; i < count; ++i) {
        const auto [at, level] = firstAt[i];
        switch (m_items[i].visit) {
        case Visit::Leaf:
            levels[i] = at == i ? level : -1;
            break;
        case Visit::Open:
            levels[i] = at != none && (closing[i] == none || at < closing[i]) ? level : -1;
            break;
        case Visit::Close:
            break;
        }
    }
    return levels;
}

// Nodes that give nothing new were resolved by an earlier walk and keep the level they have.
void BidiWalk::dispatch()
{
    const std::vector<int> firstLevels = firstContentLevels();
    for (size_t i = 0; i < m_items.size(); ++i) {
        const Item& item = m_items[i];
        const int first = firstLevels[i];
        switch (item.visit) {
        case Visit::Open:
            if (m_pendingOpen == none)
                m_pendingOpen = i;
            if (first >= 0)
                setLevel(item.node, first);
            dispatchContent(item);
            break;
        case Visit::Close:
            m_pendingOpen = none;
            break;
        case Visit::Leaf:
            if (item.begin < item.end) {
                setLevel(item.node, first >= 0 ? first : m_level);
                dispatchContent(item);
            } else if (!item.node->isAllRead()) {
                // An empty node takes the level of the text around it.
                setLevel(item.node, m_level);
                item.node->setReadPos(item.readPos);
            }
            break;
        }
    }
    auto& paragraph = m_manager.currentParagraph();
    if (m_firstLevel >= 0) {
        paragraph.lastLevel = m_firstLevel;
        paragraph.leftToRightOnly = paragraph.leftToRightOnly && m_leftToRightOnly;
        paragraph.levelsOfLastWalk =
            std::make_shared<const QmBidiManagerRev41IF::GivenLevels>(std::move(m_levelsGiven));
    } else if (m_resumedAt && paragraph.levelsOfLastWalk) {
        // The formatter stands at content an earlier walk resolved: inside nested embeddings that level is not
        // the one where that walk started.
        const auto found = paragraph.levelsOfLastWalk->find(m_resumedAt);
        if (found != paragraph.levelsOfLastWalk->end() && found->second.serial == m_resumedAt->serial())
            paragraph.lastLevel = found->second.level;
    }
}

void BidiWalk::setLevel(BidiProcIF* node, int level)
{
    node->setBidiLevel(level);
    m_levelsGiven[node] = {node->serial(), level};
}

void BidiWalk::dispatchContent(const Item& item)
{
    if (item.begin == item.end)
        return;
    const bool wrapInPlace = m_manager.isReflowMode();
    // The node is cut where its level changes; the rest goes on in the adapter of the new node.
    BidiProcIF* piece = item.node;
    int pieceStart = 0;
    int index = 0; // characters of the item so far
    std::vector<std::pair<BidiProcIF*, int>> pieces;
    for (int32_t pos = item.begin; pos < item.end; ++index) {
        const UChar32 c = ZuCommonNS::codePointAt(m_text, pos);
        pos += U16_LENGTH(c);
        if (isIgnorable(c))
            continue;
        const int level = levelAt(pos - U16_LENGTH(c));
        if (m_firstLevel < 0)
            m_firstLevel = level;
        m_leftToRightOnly = m_leftToRightOnly && level == 0;
        if (level != m_level) {
            bool changed = false;
            if (m_pendingOpen != none && m_items[m_pendingOpen].node != item.node) {
                // The element is told as the walk met it, before its content, which the walk has gone past since:
                // the node after it is its first child.
                BidiProcIF* open = m_items[m_pendingOpen].node;
                const bool wasPreVisit = open->isPreVisit();
                open->setVisitState(true);
                open->changeBidiLevel(level, 0, item.override, changed, wrapInPlace);
                open->setVisitState(wasPreVisit);
            } else {
                const int offset = piece == item.node ? item.readPos + index : index - pieceStart;
                BidiProcIF* next = piece->changeBidiLevel(level, offset, item.override, changed, wrapInPlace);
                if (next && next != piece && !m_known.count(next)) {
                    pieces.emplace_back(piece, (piece == item.node ? item.readPos : 0) + index - pieceStart);
                    piece = next;
                    pieceStart = index;
                    m_known.insert(next);
                    // The adapter gave the new node its level as it made it.
                    m_levelsGiven[next] = {next->serial(), level};
                }
            }
            m_changed = m_changed || changed;
            m_level = level;
        }
        m_pendingOpen = none;
    }
    pieces.emplace_back(piece, (piece == item.node ? item.readPos : 0) + index - pieceStart);
    for (auto& [adapter, read] : pieces)
        adapter->setReadPos(read);
}

} // namespace GyrText
