// The answers that getComputedProperty keeps, and when they stop being valid.
//
// Layout asks the same objects for the same properties many times over (every text area of a paragraph asks for its
// language, font and colour), and most answers travel up the tree to the root. An answer is kept when resolving
// afresh must give it again: no property store of the object or of one of its ancestors was written since it was
// resolved (each write stamps its object with the count of all writes, so the latest stamp along the chain tells),
// the object still has the same ancestors and the same marks of what refinement found specified, and nothing on the
// way depended on the area asked for, the asker, the formatting context, a retrieval or an object outside the
// chain. Whatever writes a property store calls propertiesChanged on its object; whatever reads more than the
// stores calls dependsOnContext. A write elsewhere, a cell of another row say, leaves the answers alone. A CSS
// element's answers also read the display models of the element and its ancestors (which object a value is inherited
// from, a cell's border precedence): giving an element a model, or taking it away, counts as a write to its store.
#include "common/ZuLang.h"
#include "common/ZuMutex.h"
#include "common/ZuNamedNodeMap.h"
#include "common/ZuNames.h"
#include "css/DisplayModel.h"
#include "css/FirstLinePseudoElement.h"
#include "css/XcssElement.h"
#include "engine/FContext.h"
#include "engine/Formatter.h"
#include "engine/ProgressItem.h"
#include "font/QmFontManager.h"
#include "fotree/FOFlags.h"
#include "fotree/FObject.h"
#include "fotree/ObjectFontSwitches.h"
#include "fotree/PropertyStoreEpoch.h"
#include "lines/QmLineNumberColumn.h"
#include "tables/BorderPadding.h"
#include "tables/TableBorderInputs.h"
#include "tables/TableCellImpl.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

namespace GyrEngine {

namespace name = ZuCommonNS::name;

namespace {

// How many times a property store of any object was written (and how many objects were made): the stamps.
std::atomic<std::uint64_t> s_propertyEpoch{1};
// How many times a property store of an object was written while a chain known on some thread ran through it
// (FObject::m_chainsFoundBelow). Only such a write makes a known chain of another object stale: one to an object that
// no known chain passes (a cell whose content was not asked anything yet, an object without children) changes no
// chain but its own, which its own stamp tells. While this count and ZuNode::subtreeMoves() stand, an object that
// keeps its parent and its stamp keeps its chain, whatever else is written meanwhile.
std::atomic<std::uint64_t> s_chainEpoch{1};

// The marks of the flag word that resolution reads.
constexpr std::uint32_t s_resolutionMarks =
    FOFlag::FontSizeSpecified | FOFlag::BorderSpecified | FOFlag::PaddingSpecified | FOFlag::WritingModeMask;

std::uint64_t currentEpoch()
{
    return s_propertyEpoch.load(std::memory_order_acquire);
}

std::uint64_t currentChainEpoch()
{
    return s_chainEpoch.load(std::memory_order_acquire);
}

// Whether an object and each of its ancestors are XSL-FO objects that are not inline. An inline object inherits its
// text indent past the blocks whose indents initial letters changed, which their stores do not tell; whether an
// XSL-FO object is inline is fixed by its kind, while a CSS element's follows the display model it is given, which
// may come after it was first asked.
bool blockChainOfFormattingObjects(const FObject& object)
{
    for (const FObject* o = &object; o; o = o->getParentFO())
        if (o->isInline() || o->isCSS())
            return false;
    return true;
}

// Answers that depend on the asker (leader length on its reference), on a table column, or on how initial letters
// changed the indents of blocks, are never kept. A line height scales by the asker's font size: it is kept only
// when the object asks for itself, as every area of its own does, since then it depends on the object's stores
// alone. Initial letters change what a text indent inherits only below an inline object, so the indent of an
// XSL-FO object with none in its chain is kept; objects that share answers have chains of the same kinds, so none
// of them has one either.
bool keepsAnswer(const FObject& object, FPName property, int columnNumber, bool askedForItself)
{
    if (columnNumber != 0)
        return false;
    switch (property.getLocalName()) {
    case name::line_height:
        return askedForItself;
    case name::text_indent:
        return blockChainOfFormattingObjects(object);
    case name::leader_length:
    case name::text_indent_lines:
        return false;
    default:
        return true;
    }
}

// Whether the items of a list or compound hold data alone: no object, no list and no compound among them.
[[gnu::noinline]] bool itemsHoldDataOnly(const ZuValue& value)
{
    const auto flat = [](const ZuValue& item) { return !item.isObject() && !item.isList() && !item.isCompound(); };
    if (value.isList()) {
        for (int i = 0; i < value.getArrayCount(); ++i)
            if (!flat(value.getNthItem(i)))
                return false;
    } else if (const ZuNamedValueMap* items = value.getNamedValueMap()) {
        for (const auto& [key, item] : *items)
            if (!flat(item))
                return false;
    }
    return true;
}

// Whether a value holds data alone, no object, not even as an item: only such a value is remembered by the thread,
// which may outlive the document and everything an object refers to. Every answer a read gives is asked this, and
// most are plain data, decided by their kind where they are asked.
inline bool holdsDataOnly(const ZuValue& value)
{
    switch (value.getKind()) {
    case ZuValue::Kind::object:
        return false;
    case ZuValue::Kind::list:
    case ZuValue::Kind::compound:
        return itemsHoldDataOnly(value);
    default:
        return true;
    }
}

// Where an object stands when it is asked: what a kept answer of it is valid for, short of its chain. While no store
// of an object with children was written (the chain epoch is the same) and no subtree moved, an object with the same
// parent and the same stamp has the same chain.
struct AskedAt
{
    std::uint64_t chains = 0;
    std::uint64_t moves = 0;
    const ZuCommonNS::ZuNode* parent = nullptr;
    std::uint64_t stamp = 0;

    bool operator==(const AskedAt&) const = default;
};

// The answers this thread gave last, by object and property. The same question asked again of an object that stands
// where it stood (AskedAt), with the same marks, has the same answer, which is taken from here without a lock or a
// look into the object's stores: layout asks each object for the same few properties once for every word. The
// question is then answered without finding the object's chain; after a move (the rows and cells of a table move
// often) or a write above, the chain found tells, as it tells for the object's own kept answers. A write to another
// cell, row or text leaves the slot alone.
struct RecentAnswer
{
    const FObject* object = nullptr;
    std::uint32_t property = 0;
    std::uint32_t marks = 0;
    AskedAt at;
    std::uint64_t ancestry = 0;
    std::uint64_t latestStore = 0;
    ZuValue value;

    bool answers(const FObject* asked, std::uint32_t askedFor, std::uint32_t withMarks, const AskedAt& standing) const
    {
        return object == asked && property == askedFor && marks == withMarks && at == standing;
    }
    bool answersForChain(const FObject* asked, std::uint32_t askedFor, std::uint32_t withMarks,
                         std::uint64_t withAncestry, std::uint64_t withLatestStore) const
    {
        return object == asked && property == askedFor && marks == withMarks && ancestry == withAncestry &&
               latestStore == withLatestStore;
    }

    // Writes an answer over the slot's: the value is assigned in place, with no copy made on the way.
    void take(const FObject* asked, std::uint32_t askedFor, std::uint32_t withMarks, const AskedAt& standing,
              std::uint64_t withAncestry, std::uint64_t withLatestStore, const ZuValue& answer)
    {
        object = asked;
        property = askedFor;
        marks = withMarks;
        at = standing;
        ancestry = withAncestry;
        latestStore = withLatestStore;
        value = answer;
    }
};

// Room for the last answers of some hundreds of objects, each asked a dozen properties: laying out a table row and
// drawing a page of them go over that many between two reads of the same answer, and 256 slots were taken by other
// answers before most reads came back to their own.
constexpr unsigned s_recentAnswerBits = 11;

// An answer given under a shared key (FObject::sharedAnswerKey): what any object whose chain has that key resolves
// the property to.
struct SharedAnswer
{
    std::uint64_t key = 0;
    std::uint32_t property = 0;
    ZuValue value;

    bool answers(std::uint64_t sharedKey, std::uint32_t asked) const { return key == sharedKey && property == asked; }
};

// Room for the answers shared at once: the objects of a table row, each in its column, ask some hundred properties.
// An answer's slot is found by its key and property alone, and two answers whose slots are one take each other's
// place: with 8,192 slots, the reads of a table of 2,000 HTML rows found another answer in place of one shared
// before some 120,000 times and resolved it afresh, with 32,768 (of 32 bytes, 1 MB a thread) some 21,000 times.
constexpr unsigned s_sharedAnswerBits = 15;

// A font of an object selected under a shared key for a request (FObject::sharedFont), while a font manager's
// selections stood at a generation: what any object whose chain has that key selects for the request from that
// manager at that generation. No two managers share a generation, so a font whose manager is gone is never found.
struct SharedFont
{
    std::uint64_t key = 0;
    std::uint64_t generation = 0;
    int script = 0;
    int ch = 0;
    int level = 0;
    bool strictCoverage = false;
    ZuCommonNS::ZuLang lang;
    GyrFont::QmFont* font = nullptr;

    bool answers(std::uint64_t asked, std::uint64_t current, const FObject::FontRequest& request) const
    {
        if (key != asked || generation != current || script != request.script.getCode() || ch != request.ch ||
            level != request.level || strictCoverage != request.strictCoverage)
            return false;
        // Selection reads the whole locale, which languages that compare equal may not share; copies share it.
        const icu::Locale& mine = lang.getLocale();
        const icu::Locale& theirs = request.lang.getLocale();
        return &mine == &theirs || std::strcmp(mine.getName(), theirs.getName()) == 0;
    }
};

// Room for the fonts of the objects laid out at once: every line asks its block's, every text its own for its
// script and language, and the blocks and texts of the cells of a table row, each in its column, hold some dozens
// of keys.
constexpr unsigned s_sharedFontBits = 10;

// The font switches of an object read under a key (FObject::sharedFontSwitches): those of every object whose chain
// has the shared answer key folded into it, under the settings of the serial folded in as well.
struct SharedFontSwitches
{
    std::uint64_t key = 0;
    std::shared_ptr<const ObjectFontSwitches> switches;
};

// Room for the switches of the texts laid out at once: the texts of a table row, each in its cell, hold some dozens
// of keys, and most keys are those of the texts of one paragraph.
constexpr unsigned s_sharedSwitchBits = 8;

// The chain of an object, found where it stood then (see answerChain).
struct KnownChain
{
    const FObject* object = nullptr;
    AskedAt at;
    std::uint64_t ancestry = 0;
    std::uint64_t latestStore = 0;
};

constexpr std::size_t s_knownChains = 4096;

// Room for the answers an object keeps: layout asks most objects for some thirty to a hundred properties, and a map
// growing one doubling at a time moved its answers and rebuilt its index six times on the way.
constexpr std::size_t s_answersRoom = 64;

// A fact of the place where an object is refined that its refinement read: whether the indent of the reference area
// it inherits `property` from reaches it in the area being filled (FObject::dependsOnIndentReach).
struct PlaceFact
{
    FPName property;
    bool reaches = false;

    bool operator==(const PlaceFact& other) const
    {
        return ZuName(property) == ZuName(other.property) && reaches == other.reaches;
    }
};

// What the first refinement of an object left in its stores, for the objects whose chains hold what the object's held
// before it (FObject::refineSharing). The values are copies of their own, since a compound changed through one copy
// changes in all, and hold data only, as everything a thread remembers.
struct SharedRefinement
{
    struct Attribute
    {
        ZuName namespaceUri;
        ZuName prefix;
        ZuName localName;
        ZuValue value;
    };
    std::uint64_t key = 0; // 0: none
    std::uint32_t flagsBefore = 0;
    std::uint32_t flagsAfter = 0;
    std::vector<Attribute> attributes;
    ZuPtr<ZuNamedValueMap> computed;
    // A table cell's border and padding record, read from the values the pass left.
    std::optional<BorderPadding> cellBorderPadding;
    // When the refinement was last kept or given, in the thread's count of such uses (ThreadAnswers::refinementUses).
    std::uint64_t lastUse = 0;
    // The fingerprints of the attributes and computed values as the object keeps them (FObject::attributesKey,
    // computedKey), which fold the values by what they hold, so that the copies given have them too; the attributes'
    // only where each value is plain.
    std::uint64_t attributesKey = 0;
    bool attributesKeyKept = false;
    std::uint64_t computedKey = 0;
    std::uint32_t computedKeyed = 0;
    // The facts of its place that the refinement read, in the order it read them: given only where they hold again.
    std::vector<PlaceFact> placeFacts;
};

// Room for the refinements shared at once: the cells of a table's columns, of its header and of its body. A key may
// stand in any of the ways of its set, so that two keys in use at once keep their refinements also where their sets
// are one: with one place a key, two columns of a table whose keys met there took each other's place at every row,
// and every cell of both was refined afresh.
constexpr unsigned s_sharedRefinementSetBits = 5;
constexpr unsigned s_sharedRefinementWays = 4;

// What a thread keeps while it answers property reads.
struct ThreadAnswers
{
    // Whether the value being resolved depended on more than the property stores of its chain.
    bool dependsOnContext = false;
    // How many times that was noted (noteContext), which a refinement compares with the facts it recorded.
    std::uint64_t contextNotes = 0;
    // The object whose refinement records the facts of its place that it reads, and where; null while none does.
    const FObject* refining = nullptr;
    std::vector<PlaceFact>* placeFacts = nullptr;
    // The object whose answer is being resolved for keeping; null when none is.
    const FObject* resolving = nullptr;
    // The object of that answer's chain (the one resolving or an ancestor of it) whose own read is under way: most
    // reads it makes are of its parent, which is found above it in a step or two instead of over the whole way up
    // from the object resolving (readsOutsideResolvedChain).
    const FObject* resolvingThrough = nullptr;
    // How many NoSharedAnswers live.
    int sharingPaused = 0;
    RecentAnswer recent[1u << s_recentAnswerBits];
    std::vector<SharedAnswer> shared = std::vector<SharedAnswer>(1u << s_sharedAnswerBits);
    std::vector<SharedFont> fonts = std::vector<SharedFont>(1u << s_sharedFontBits);
    std::vector<SharedFontSwitches> switches = std::vector<SharedFontSwitches>(1u << s_sharedSwitchBits);
    std::vector<KnownChain> known = std::vector<KnownChain>(s_knownChains);
    std::vector<const FObject*> unknown; // the objects of a chain walked up to a known one, nearest first
    std::vector<SharedRefinement> refinements =
        std::vector<SharedRefinement>((std::size_t{1} << s_sharedRefinementSetBits) * s_sharedRefinementWays);
    std::uint64_t refinementUses = 0;
    // How many reports this thread issued to formatters.
    std::uint64_t reports = 0;

    ~ThreadAnswers();
};

// A thread's answers are found through one plain pointer: each use of a library's thread-local variable costs a
// call to find it, and one that needs constructing costs two, while a read answered from memory used seven. The
// pointer lies in the block of thread-local data that the loader sets aside when the library is loaded, where a
// read finds it at a fixed offset, without the call: every property read takes it two or three times. The loader then
// sets the library's whole thread-local block aside among those of the program's start (see DEVELOPERS.md).
thread_local ThreadAnswers* t_answers [[gnu::tls_model("initial-exec")]] = nullptr;

ThreadAnswers::~ThreadAnswers()
{
    t_answers = nullptr;
}

ThreadAnswers& threadAnswers()
{
    if (ThreadAnswers* answers = t_answers)
        return *answers;
    thread_local std::unique_ptr<ThreadAnswers> owner; // frees them when the thread ends
    owner = std::make_unique<ThreadAnswers>();
    t_answers = owner.get();
    return *owner; // NOLINT(clang-analyzer-cplusplus.NewDelete): what the assignment freed was the old, empty owner
}

void noteContext(ThreadAnswers& answers)
{
    answers.dependsOnContext = true;
    ++answers.contextNotes;
}

// How many steps up from the object of the chain being read a read looks for the object it asks before it looks up
// from the object resolving: a parent is one or two nodes away.
constexpr int s_nearChainSteps = 4;

// Whether a read of `object` reads outside the chain of the answer being resolved for keeping: whether the object is
// neither the one resolving nor an ancestor of it. An answer inherited from far above is read up through every
// level of the chain, and looking up from the object resolving at each level cost the depth of the chain again.
bool readsOutsideResolvedChain(const ThreadAnswers& answers, const FObject& object)
{
    if (!answers.resolving)
        return false;
    int steps = 0;
    for (const ZuCommonNS::ZuNode* node = answers.resolvingThrough; node && steps < s_nearChainSteps;
         node = node->getParentNode(), ++steps)
        if (node == &object)
            return false;
    for (const ZuCommonNS::ZuNode* node = answers.resolving; node; node = node->getParentNode())
        if (node == &object)
            return false;
    return true;
}

// While an object of the chain being resolved for keeping is read, the reads it makes start their search from it
// (ThreadAnswers::resolvingThrough); an object outside the chain changes nothing.
class ReadThroughChain
{
public:
    ReadThroughChain(ThreadAnswers& answers, const FObject& object, bool outside)
        : m_answers(answers), m_outer(answers.resolvingThrough)
    {
        if (answers.resolving && !outside)
            answers.resolvingThrough = &object;
    }
    ReadThroughChain(const ReadThroughChain&) = delete;
    ReadThroughChain& operator=(const ReadThroughChain&) = delete;
    ~ReadThroughChain() { m_answers.resolvingThrough = m_outer; }

private:
    ThreadAnswers& m_answers;
    const FObject* m_outer;
};

RecentAnswer& recentAnswerSlot(ThreadAnswers& answers, const FObject* object, std::uint32_t property)
{
    const std::uint64_t mixed =
        ((reinterpret_cast<std::uintptr_t>(object) >> 4) + property * 0x9E3779B1ull) * 0x9E3779B97F4A7C15ull;
    return answers.recent[mixed >> (64 - s_recentAnswerBits)];
}

// The slot of the property's answer shared under the key; none for key 0, under which nothing is shared.
SharedAnswer* sharedAnswerSlot(ThreadAnswers& answers, std::uint64_t key, std::uint32_t property)
{
    if (key == 0)
        return nullptr;
    const std::uint64_t mixed = (key ^ (property * 0x9E3779B1ull)) * 0x9E3779B97F4A7C15ull;
    return &answers.shared[mixed >> (64 - s_sharedAnswerBits)];
}

// One word more of a fingerprint: every bit of the word and of the fingerprint so far reaches every bit of the next.
std::uint64_t fold(std::uint64_t key, std::uint64_t word)
{
    std::uint64_t z = key ^ (word + 0x9E3779B97F4A7C15ull + (key << 6) + (key >> 2));
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// The key a chain's shared answers and refinements are filed under. A cell answers its line-numbering
// properties without its column while no line-number column exists (FObject::lineNumberingValue), so what was
// shared until the first one is made is filed apart from what is shared after: two cells written alike in two
// tables, one numbered by its column, share nothing once the column is there.
std::uint64_t sharingKey(std::uint64_t chainKey)
{
    if (chainKey == 0 || !QmLineNumberColumn::anyMade())
        return chainKey;
    return fold(chainKey, 0x11E5C0u) | 1;
}

// A value filed under a name (an attribute's prefix, a property, a component): the name, the value's kind and unit
// in one word, each in bits of its own (a name is 32 bits, kind and unit 8 each), then the content. Values that
// compare equal in another form (1in and 72pt, an integer and the same real) fold differently, which only keeps
// their objects' answers apart.
std::uint64_t foldValue(std::uint64_t key, std::uint32_t name, const ZuValue& value)
{
    key = fold(key, std::uint64_t(name) << 16 | std::uint64_t(value.getUnit()) << 8 | std::uint64_t(value.getKind()));
    switch (value.getKind()) {
    case ZuValue::Kind::null:
        return key;
    case ZuValue::Kind::integer:
        return fold(key, std::uint32_t(value.getIntegerValue()));
    case ZuValue::Kind::real: {
        const double number = value.getRealValue();
        std::uint64_t bits = 0;
        std::memcpy(&bits, &number, sizeof bits);
        return fold(key, bits);
    }
    case ZuValue::Kind::name:
        return fold(key, value.getNameValue().getID());
    case ZuValue::Kind::string: {
        const UnicodeString text = value.getStringValue();
        key = fold(key, std::uint64_t(text.length()));
        // Four units a word, the last word padded with zeros: the length folded before tells the padding apart.
        const char16_t* units = text.getBuffer();
        for (int i = 0; i < text.length(); i += 4) {
            std::uint64_t word = 0;
            for (int k = 0; k < 4 && i + k < text.length(); ++k)
                word |= std::uint64_t(units[i + k]) << (16 * k);
            key = fold(key, word);
        }
        return key;
    }
    case ZuValue::Kind::list:
        key = fold(key, std::uint64_t(value.getArrayCount()));
        for (int i = 0; i < value.getArrayCount(); ++i)
            key = foldValue(key, 0, value.getNthItem(i));
        return key;
    case ZuValue::Kind::compound:
        if (const ZuNamedValueMap* items = value.getNamedValueMap()) {
            key = fold(key, items->size());
            for (const auto& [component, item] : *items)
                key = foldValue(key, component.getID(), item);
        }
        return key;
    case ZuValue::Kind::object:
        return fold(key, reinterpret_cast<std::uintptr_t>(value.getRCObject()));
    }
    return key;
}

// Whether a value holds plain data, which nothing changes in place: a list, a compound or an object may be changed
// through another copy of it without a write to the store that holds it.
bool holdsPlainData(const ZuValue& value)
{
    switch (value.getKind()) {
    case ZuValue::Kind::list:
    case ZuValue::Kind::compound:
    case ZuValue::Kind::object:
        return false;
    default:
        return true;
    }
}

std::uint64_t foldStore(std::uint64_t key, const ZuNamedValueMap* store)
{
    if (!store)
        return fold(key, 0);
    key = fold(key, store->size() + 1);
    for (const auto& [property, value] : *store)
        key = foldValue(key, property.getID(), value);
    return key;
}

// Watches one resolution for context dependence; what it saw is also seen by the resolution that asked for it.
class ContextDependenceWatch
{
public:
    ContextDependenceWatch(ThreadAnswers& answers, const FObject* resolving)
        : m_answers(answers), m_outer(answers.dependsOnContext), m_outerResolving(answers.resolving),
          m_outerThrough(answers.resolvingThrough)
    {
        m_answers.dependsOnContext = false;
        m_answers.resolving = resolving;
        m_answers.resolvingThrough = resolving;
    }
    explicit ContextDependenceWatch(const FObject* resolving) : ContextDependenceWatch(threadAnswers(), resolving) {}
    ContextDependenceWatch(const ContextDependenceWatch&) = delete;
    ContextDependenceWatch& operator=(const ContextDependenceWatch&) = delete;
    ~ContextDependenceWatch()
    {
        m_answers.dependsOnContext = m_outer || m_answers.dependsOnContext;
        m_answers.resolving = m_outerResolving;
        m_answers.resolvingThrough = m_outerThrough;
    }
    bool seen() const { return m_answers.dependsOnContext; }

private:
    ThreadAnswers& m_answers;
    bool m_outer;
    const FObject* m_outerResolving;
    const FObject* m_outerThrough;
};

} // namespace

std::uint64_t propertyStoreEpoch() noexcept
{
    return currentEpoch();
}

void noteReportIssued() noexcept
{
    ++threadAnswers().reports;
}

NoSharedAnswers::NoSharedAnswers() noexcept
{
    ++threadAnswers().sharingPaused;
}

NoSharedAnswers::~NoSharedAnswers()
{
    --threadAnswers().sharingPaused;
}

std::uint64_t FObject::newStoreStamp() noexcept
{
    return s_propertyEpoch.fetch_add(1, std::memory_order_acq_rel) + 1;
}

void FObject::propertiesChanged() const noexcept
{
    // The chains known below go stale with this one's stamp. A thread that finds a chain through the object marks it
    // before it reads the stamps, and all four steps are in the one order of the process: either that thread reads
    // the new stamp, or the mark is seen here.
    m_storeStamp.store(newStoreStamp(), std::memory_order_seq_cst);
    BorderPaddingMemo::forgetAll();
    if (m_chainsFoundBelow.load(std::memory_order_seq_cst) &&
        m_chainsFoundBelow.exchange(false, std::memory_order_seq_cst))
        s_chainEpoch.fetch_add(1, std::memory_order_acq_rel);
}

void FObject::dependsOnContext() noexcept
{
    noteContext(threadAnswers());
}

void FObject::dependsOnIndentReach(FPName property, const Area* area, bool reaches) const
{
    ThreadAnswers& answers = threadAnswers();
    noteContext(answers);
    if (!area && answers.placeFacts && answers.refining == this)
        answers.placeFacts->push_back({property, reaches});
}

// No chain (a latest store of 0) when the chain met above went stale while the walk marked the objects: the answers
// are then resolved afresh, and the refinement is not current.
FObject::AnswerChain FObject::answerChain() const
{
    // The chains found while no store of an object with children was written and no subtree moved: an object's
    // chain then holds while its parent and its own stamp stay the same (a new object made where another died has a
    // stamp of its own), and gives the chain of each object below it in one step. A read deep in the tree walks up
    // only to the nearest object whose chain is known, instead of over every ancestor each time.
    ThreadAnswers& memo = threadAnswers();
    const std::uint64_t chains = currentChainEpoch();
    const std::uint64_t moves = ZuCommonNS::ZuNode::subtreeMoves();
    // Mostly the object's own chain is known already: that is answered here, and the walk is made out of line.
    // The stamps are read in the order that propertiesChanged writes them in (see there).
    const KnownChain& own = memo.known[(reinterpret_cast<std::uintptr_t>(this) >> 4) % s_knownChains];
    if (own.object == this &&
        own.at == AskedAt{chains, moves, getParentNode(), m_storeStamp.load(std::memory_order_seq_cst)})
        return {own.ancestry, own.latestStore};
    // The walk up to the nearest object whose chain is known, which leaves the chain of each object it passed known.
    struct Walk
    {
        [[gnu::noinline]] static AnswerChain run(const FObject* self, ThreadAnswers& memo, std::uint64_t chains,
                                                 std::uint64_t moves)
        {
            auto slotOf = [&memo](const FObject* object) -> KnownChain& {
                return memo.known[(reinterpret_cast<std::uintptr_t>(object) >> 4) % s_knownChains];
            };
            // The stamps are read in the order that propertiesChanged writes them in (see there).
            auto standing = [&](const FObject* object) {
                return AskedAt{chains, moves, object->getParentNode(),
                               object->m_storeStamp.load(std::memory_order_seq_cst)};
            };
            auto isKnown = [&](const FObject* object, const KnownChain& slot) {
                return slot.object == object && slot.at == standing(object);
            };
            auto nearestObjectAbove = [](const FObject* object) -> const FObject* {
                for (const ZuNode* node = object->getParentNode(); node; node = node->getParentNode())
                    if (const auto* ancestor = zu_cast<FObject>(node))
                        return ancestor;
                return nullptr;
            };

            std::vector<const FObject*>& unknown = memo.unknown;
            unknown.clear();
            const FObject* above = self;
            // Each object above is marked as one that a known chain runs through, so that a write to it makes the chain
            // stale (propertiesChanged), before the stamps that the chain is found from are read. A mark another thread
            // set is read in the same one order, or a writer on a third thread could miss it while this one reads its
            // old stamp.
            auto markFoundThrough = [](const FObject* object) {
                if (!object->m_chainsFoundBelow.load(std::memory_order_seq_cst))
                    object->m_chainsFoundBelow.store(true, std::memory_order_seq_cst);
            };
            for (; above; above = nearestObjectAbove(above)) {
                if (above != self)
                    markFoundThrough(above);
                if (isKnown(above, slotOf(above)))
                    break;
                // After a write above every chain below is unknown. The walk goes on to the root however deep the tree,
                // since it leaves the chain of every object it passed known: the reads after it stop where it passed. A
                // walk that gave up after some hundred objects left the objects deeper than that with no chain, whose
                // every read then walked that far again and was resolved afresh up the whole tree.
                unknown.push_back(above);
            }
            // The known chain met above is taken only if it still holds now that the objects are marked.
            if (above && !isKnown(above, slotOf(above)))
                return AnswerChain{};
            AnswerChain aboveChain;
            if (above)
                aboveChain = {slotOf(above).ancestry, slotOf(above).latestStore};
            for (auto it = unknown.rbegin(); it != unknown.rend(); ++it) {
                const FObject* object = *it;
                // One multiplication a level spreads each address over the whole word, so that another chain of
                // ancestors comes to the same fingerprint with a chance of about one in 2^64.
                auto mix = [](std::uint64_t ancestry, const ZuNode* node) {
                    return (ancestry ^ reinterpret_cast<std::uintptr_t>(node)) * 0x9E3779B97F4A7C15ull;
                };
                AnswerChain chain{aboveChain.ancestry, aboveChain.latestStore};
                for (const ZuNode* node = object->getParentNode(); node && node != above; node = node->getParentNode())
                    chain.ancestry = mix(chain.ancestry, node);
                if (above)
                    chain.ancestry = mix(chain.ancestry, above);
                chain.latestStore = std::max(chain.latestStore, object->m_storeStamp.load(std::memory_order_seq_cst));
                slotOf(object) = {object, standing(object), chain.ancestry, chain.latestStore};
                aboveChain = chain;
                above = object;
            }
            return aboveChain;
        }
    };
    return Walk::run(this, memo, chains, moves);
}

ZuName FObject::keptName(KeptName& kept, ZuName (*derive)(const FObject&, bool& ownStoresOnly)) const
{
    ThreadAnswers& answers = threadAnswers();
    // As getComputedProperty learns of each read: one of an object outside the chain being resolved for keeping.
    if (readsOutsideResolvedChain(answers, *this))
        noteContext(answers);
    const std::uint64_t epoch = currentEpoch();
    const std::uint32_t marks = getFlags() & s_resolutionMarks;
    // Every write to a store of the object gives it a new stamp, read in the order propertiesChanged writes it.
    const std::uint64_t ownStamp = m_storeStamp.load(std::memory_order_seq_cst);
    {
        ZuCommonNS::ZuScopedLock hold(locks().computed);
        if (kept.m_ownStore != 0 && kept.m_ownStore == ownStamp && kept.m_marks == marks)
            return kept.m_value;
    }
    const AnswerChain chain = answerChain();
    {
        ZuCommonNS::ZuScopedLock hold(locks().computed);
        if (kept.m_latestStore != 0 && kept.m_marks == marks && kept.m_ancestry == chain.ancestry &&
            kept.m_latestStore == chain.latestStore)
            return kept.m_value;
    }
    ContextDependenceWatch watch(answers, this);
    bool ownStoresOnly = true;
    const ZuName value = derive(*this, ownStoresOnly);
    // As for a kept answer: nothing but the chain's stores read, and nothing stored meanwhile.
    const bool keepable = !watch.seen() && currentEpoch() == epoch;
    ZuCommonNS::ZuScopedLock hold(locks().computed);
    kept.m_ancestry = chain.ancestry;
    kept.m_latestStore = keepable ? chain.latestStore : 0;
    kept.m_ownStore = keepable && ownStoresOnly ? ownStamp : 0;
    kept.m_marks = marks;
    kept.m_value = value;
    return value;
}

bool FObject::takeCurrentRefinement(const FContext* context)
{
    const AnswerChain noted = m_currentRefinement;
    m_currentRefinement = AnswerChain{};
    if (noted.latestStore == 0 || !hasFlag(FOFlag::Refined) || (context && !context->m_duplicateId.isEmpty()))
        return false;
    const AnswerChain now = answerChain();
    return now.ancestry == noted.ancestry && now.latestStore == noted.latestStore;
}

void FObject::refineUnlessCurrent()
{
    const FContext* context = getFContext();
    const AnswerChain noted = m_currentRefinement;
    if (takeCurrentRefinement(context)) {
        m_currentRefinement = noted;
        return;
    }
    ContextDependenceWatch watch(this);
    refine();
    // Only a refinement that read nothing but the stores of the object and its ancestors is kept; one inside
    // repeated content took the suffix of its ids from the context.
    if (!watch.seen() && !(context && !context->m_duplicateId.isEmpty()))
        m_currentRefinement = answerChain();
}

void FObject::confirmRefinementCurrent()
{
    if (m_currentRefinement.latestStore != 0)
        m_currentRefinement = answerChain();
}

std::uint64_t FObject::ownContentKey(std::uint32_t marks) const
{
    // Every write to a store of the object gives it a new stamp.
    const std::uint64_t stamp = m_storeStamp.load(std::memory_order_relaxed);
    if (m_ownKeyStamp == stamp && m_ownKeyMarks == marks)
        return m_ownKey;
    std::uint64_t key = fold(getTypeID(), ZuName(getFOName()).getID());
    key = fold(key, marks);
    if (isCSS()) {
        // What a CSS element's inheritance and initial values read beyond its stores: its element name and whether
        // it has its display model yet, and which model (its formatting-object name only tells the kind).
        key = fold(key, std::uint64_t(getNamespaceUri().getID()) << 32 | getLocalName().getID());
        key = fold(key, needDisplayModel() ? 1 : 0);
        if (const auto* element = zu_cast<XcssElement>(this); element && element->getDisplayModel())
            key = fold(key, element->getDisplayModel()->getName().getID());
    }
    key = fold(fold(key, attributesKey()), computedKey());
    m_ownKey = foldStore(key, m_results.get());
    m_ownKeyStamp = stamp;
    m_ownKeyMarks = marks;
    return m_ownKey;
}

std::uint64_t FObject::attributesKey() const
{
    const ZuCommonNS::ZuNamedNodeMap* attributes = getAttributes();
    if (!attributes)
        return 0;
    // Every change of an attribute's name, prefix or value renews the list's version; a value that holds plain
    // data is changed in no other way.
    const std::uint64_t version = attributes->getVersion();
    if (m_attributesKeyVersion == version)
        return m_attributesKey;
    std::uint64_t key = fold(0xA771B5ull, std::uint64_t(attributes->getLength()) + 1);
    bool plain = true;
    for (const auto& attribute : *attributes) {
        key = fold(key, std::uint64_t(attribute.getNamespaceUri().getID()) << 32 | attribute.getLocalName().getID());
        key = foldValue(key, attribute.getPrefix().getID(), attribute.getValue());
        plain = plain && holdsPlainData(attribute.getValue());
    }
    m_attributesKey = key;
    m_attributesKeyVersion = plain ? version : 0;
    return key;
}

std::uint64_t FObject::computedKey() const
{
    if (!m_computed)
        return 0;
    // The values folded before stand: the cache only adds values after them (writeComputedCache), and whatever
    // replaces one of them, or the whole cache, folds them afresh; none is a list, a compound or an object, which
    // may change in place. The values after the first that is one are folded at every call.
    if (m_computedKeyed > m_computed->size())
        m_computedKeyed = 0;
    std::uint64_t key = m_computedKeyed == 0 ? 0xC0397EDull : m_computedKey;
    for (auto it = m_computed->begin() + m_computedKeyed; it != m_computed->end(); ++it) {
        key = foldValue(key, it->first.getID(), it->second);
        if (std::size_t(it - m_computed->begin()) == m_computedKeyed && holdsPlainData(it->second)) {
            m_computedKey = key;
            ++m_computedKeyed;
        }
    }
    return fold(key, m_computed->size() + 1);
}

std::uint64_t FObject::sharedAnswerKey(const AnswerChain& chain) const
{
    // While a first line lives, a CSS element may inherit from it rather than from its parent.
    if (chain.latestStore == 0 || (isCSS() && FirstLinePseudoElement::anyAlive()))
        return 0;
    const std::uint32_t marks = getFlags() & s_resolutionMarks;
    {
        ZuCommonNS::ZuScopedLock hold(locks().computed);
        if (m_sharedKeyChain.latestStore == chain.latestStore && m_sharedKeyChain.ancestry == chain.ancestry &&
            m_sharedKeyMarks == marks)
            return m_sharedKey;
    }
    // Inherited values cached while the chain above had another store.
    const auto holdsOlderInheritedValues = [&](std::uint64_t latestAbove) {
        ZuCommonNS::ZuScopedLock hold(locks().inherited);
        return m_inherited && !m_inherited->empty() && m_inheritedSince != latestAbove;
    };
    // The nodes up to the nearest object above, which are no objects and are the same for every object that shares.
    std::uint64_t above = 0x51AEDull;
    const FObject* parent = nullptr;
    for (const ZuNode* node = getParentNode(); node; node = node->getParentNode()) {
        if ((parent = zu_cast<FObject>(node)))
            break;
        above = fold(above, reinterpret_cast<std::uintptr_t>(node));
    }
    const AnswerChain parentChain = parent ? parent->answerChain() : AnswerChain{};
    const std::uint64_t parentKey = parent ? parent->sharedAnswerKey(parentChain) : 0;
    if (!parent) {
        // The top of the tree stands for its document: no answer passes from one document to another.
        above = fold(fold(above, reinterpret_cast<std::uintptr_t>(this)), m_storeStamp.load(std::memory_order_relaxed));
    }
    // Taken before the first lock: resolution takes the two locks of an object in the other order.
    const bool unshared = (parent && parentKey == 0) || holdsOlderInheritedValues(parentChain.latestStore);
    ZuCommonNS::ZuScopedLock hold(locks().computed);
    // A key is never 0, which means none; an object below one without a key has none either.
    m_sharedKey = unshared ? 0 : fold(fold(above, parentKey), ownContentKey(marks)) | 1;
    m_sharedKeyChain = chain;
    m_sharedKeyMarks = marks;
    return m_sharedKey;
}

std::uint64_t FObject::sharedRefinementKey() const
{
    if (threadAnswers().sharingPaused != 0 || !hasAttributes() || hasFlag(FOFlag::Refined) ||
        getFOName() == name::character)
        return 0;
    if (const FContext* context = getFContext(); context && !context->m_duplicateId.isEmpty())
        return 0;
    // An id is registered with the tree by the object that holds it, and a second holder is reported.
    for (const auto& attribute : *getAttributes())
        if (attribute.getLocalName() == name::id)
            return 0;
    const std::uint64_t chainKey = sharingKey(sharedAnswerKey(answerChain()));
    if (chainKey == 0)
        return 0;
    // Refinement reads every mark of the flag word (what is expanded, refined, specified) and the options, which
    // the formatter's serial stands for: a settings object changes in place, and a freed one's place is reused.
    const Formatter* formatter = getFormatter();
    return fold(fold(chainKey, getFlags()), formatter ? formatter->getSettingsSerial() : 0) | 1;
}

GyrFont::QmFont* FObject::sharedFont(GyrFont::QmFontManager& fonts, const FontRequest& request,
                                     FontSelection select) const
{
    ThreadAnswers& answers = threadAnswers();
    // As the property reads of the selection would learn, also when the font is found without them.
    if (readsOutsideResolvedChain(answers, *this))
        noteContext(answers);
    bool plainValues = true;
    if (answers.sharingPaused != 0)
        return select(*this, fonts, request, plainValues);
    const AnswerChain chain = answerChain();
    const std::uint64_t key = chain.latestStore == 0 ? 0 : sharingKey(sharedAnswerKey(chain));
    if (key == 0)
        return select(*this, fonts, request, plainValues);
    const std::uint64_t generation = fonts.getSelectionGeneration();
    const std::uint64_t asked =
        fold(key, std::uint64_t(std::uint32_t(request.script.getCode())) << 32 | std::uint32_t(request.ch)) +
        std::uint64_t(request.level);
    SharedFont& slot = answers.fonts[(asked * 0x9E3779B97F4A7C15ull) >> (64 - s_sharedFontBits)];
    if (slot.answers(key, generation, request))
        return slot.font;
    const std::uint64_t epoch = currentEpoch();
    GyrFont::QmFont* font = nullptr;
    bool readOutsideChain = false;
    {
        ContextDependenceWatch watch(answers, this);
        font = select(*this, fonts, request, plainValues);
        readOutsideChain = watch.seen();
    }
    // Kept only as a kept answer is, and only for the selections it was made from.
    if (plainValues && !readOutsideChain && currentEpoch() == epoch && fonts.getSelectionGeneration() == generation)
        slot = {key,          generation, request.script.getCode(), request.ch, request.level, request.strictCoverage,
                request.lang, font};
    return font;
}

std::shared_ptr<const ObjectFontSwitches> FObject::sharedFontSwitches(FontSwitchesRead read) const
{
    ThreadAnswers& answers = threadAnswers();
    const Formatter* formatter = getFormatter();
    if (answers.sharingPaused != 0 || !formatter)
        return nullptr;
    const AnswerChain chain = answerChain();
    const std::uint64_t chainKey = chain.latestStore == 0 ? 0 : sharingKey(sharedAnswerKey(chain));
    if (chainKey == 0)
        return nullptr;
    // As the property reads would learn, also when the switches are found without them.
    if (readsOutsideResolvedChain(answers, *this))
        noteContext(answers);
    // The switches read the options (kerning and ligatures by default), which the serial stands for: a settings
    // object changes in place, and a freed one's place is reused.
    const std::uint64_t key = fold(chainKey, formatter->getSettingsSerial()) | 1;
    SharedFontSwitches& slot = answers.switches[(key * 0x9E3779B97F4A7C15ull) >> (64 - s_sharedSwitchBits)];
    if (slot.key == key)
        return slot.switches;
    const std::uint64_t epoch = currentEpoch();
    auto switches = std::make_shared<ObjectFontSwitches>();
    bool plainValues = true;
    bool readOutsideChain = false;
    {
        ContextDependenceWatch watch(answers, this);
        read(*this, *switches, plainValues);
        readOutsideChain = watch.seen();
    }
    // Kept only as a kept answer is: nothing but the chain's stores read, and nothing stored meanwhile.
    if (plainValues && !readOutsideChain && currentEpoch() == epoch)
        slot = {key, switches};
    return switches;
}

namespace {

// The way of the key's set that holds its refinement, or else the one least recently used, which a refinement kept
// under the key then takes.
SharedRefinement& sharedRefinementSlot(ThreadAnswers& answers, std::uint64_t key)
{
    const std::size_t set = (key * 0x9E3779B97F4A7C15ull) >> (64 - s_sharedRefinementSetBits);
    SharedRefinement* ways = &answers.refinements[set * s_sharedRefinementWays];
    SharedRefinement* oldest = ways;
    for (unsigned way = 0; way < s_sharedRefinementWays; ++way) {
        if (ways[way].key == key)
            return ways[way];
        if (ways[way].lastUse < oldest->lastUse)
            oldest = &ways[way];
    }
    return *oldest;
}

// Records the facts of its place that the refinement of `fo` reads into `facts`, while it lives.
class PlaceFactRecording
{
public:
    PlaceFactRecording(ThreadAnswers& answers, const FObject& fo, std::vector<PlaceFact>& facts)
        : m_answers(answers), m_outerRefining(answers.refining), m_outerFacts(answers.placeFacts)
    {
        m_answers.refining = &fo;
        m_answers.placeFacts = &facts;
    }
    PlaceFactRecording(const PlaceFactRecording&) = delete;
    PlaceFactRecording& operator=(const PlaceFactRecording&) = delete;
    ~PlaceFactRecording()
    {
        m_answers.refining = m_outerRefining;
        m_answers.placeFacts = m_outerFacts;
    }

private:
    ThreadAnswers& m_answers;
    const FObject* m_outerRefining;
    std::vector<PlaceFact>* m_outerFacts;
};

// Whether the facts that a kept refinement read of its place hold where `fo` is refined: the same reads, made for
// `fo` here, learn the same. They are noted as they would be by the refinement itself.
bool placeFactsHold(ThreadAnswers& answers, const FObject& fo, const std::vector<PlaceFact>& facts)
{
    if (facts.empty())
        return true;
    std::vector<PlaceFact> here;
    {
        const PlaceFactRecording recording(answers, fo, here);
        for (const PlaceFact& fact : facts)
            fo.inheritedPropertyValueSub(fact.property, nullptr, &fo, 0);
    }
    return here == facts;
}

} // namespace

void FObject::refineSharing(FPRefiner& refiner, void (*pass)(FPRefiner& refiner, FObject& fo))
{
    ThreadAnswers& answers = threadAnswers();
    const std::uint64_t key = sharedRefinementKey();
    SharedRefinement* shared = key ? &sharedRefinementSlot(answers, key) : nullptr;
    TableCellImpl* cell = getTableCellImpl();
    if (shared && shared->key == key && shared->cellBorderPadding.has_value() == (cell != nullptr) &&
        placeFactsHold(answers, *this, shared->placeFacts)) {
        // Readers that go through areas wait for the whole refinement, as they do for the pass.
        ZuCommonNS::ZuScopedLock refinement(&getRefinementLock());
        ZuCommonNS::ZuNamedNodeMap* attributes = getAttributes();
        attributes->clear();
        for (const SharedRefinement::Attribute& attribute : shared->attributes)
            attributes->setValue(attribute.namespaceUri, attribute.prefix, attribute.localName,
                                 attribute.value.clone());
        ZuPtr<ZuNamedValueMap> computed = shared->computed ? shared->computed->cloneValues() : nullptr;
        {
            ZuCommonNS::ZuScopedLock hold(locks().computed);
            m_computed = std::move(computed);
            // The stores now hold copies of what the fingerprints were made from, in the same order.
            m_computedKey = shared->computedKey;
            m_computedKeyed = m_computed ? shared->computedKeyed : 0;
            m_attributesKey = shared->attributesKey;
            m_attributesKeyVersion = shared->attributesKeyKept ? attributes->getVersion() : 0;
        }
        const std::uint32_t changed = shared->flagsBefore ^ shared->flagsAfter;
        setFlags((getFlags() & ~changed) | (shared->flagsAfter & changed));
        if (cell)
            cell->takeBorderPadding(*shared->cellBorderPadding);
        shared->lastUse = ++answers.refinementUses;
        propertiesChanged();
        borderinputs::objectChanged(this);
        return;
    }
    const std::uint64_t reports = answers.reports;
    const std::uint32_t flagsBefore = getFlags();
    std::vector<PlaceFact> facts;
    {
        ContextDependenceWatch watch(answers, this);
        const std::uint64_t notes = answers.contextNotes;
        {
            const PlaceFactRecording recording(answers, *this, facts);
            pass(refiner, *this);
        }
        // Read beyond the chain's stores, the pass may still be given on when all it read there is a fact of its
        // place that it recorded.
        const bool readOnlyFacts = !facts.empty() && answers.contextNotes - notes == facts.size();
        if (!shared || (watch.seen() && !readOnlyFacts) || answers.reports != reports)
            return;
    }
    SharedRefinement kept;
    kept.key = key;
    kept.flagsBefore = flagsBefore;
    kept.flagsAfter = getFlags();
    kept.placeFacts = std::move(facts);
    if (cell)
        kept.cellBorderPadding = cell->borderPadding();
    if (const ZuCommonNS::ZuNamedNodeMap* attributes = getAttributes()) {
        kept.attributes.reserve(static_cast<std::size_t>(attributes->getLength()));
        for (const auto& attribute : *attributes) {
            if (!holdsDataOnly(attribute.getValue()))
                return;
            kept.attributes.push_back({attribute.getNamespaceUri(), attribute.getPrefix(), attribute.getLocalName(),
                                       attribute.getValue().clone()});
        }
    }
    {
        ZuCommonNS::ZuScopedLock hold(locks().computed);
        if (m_computed) {
            for (const auto& [property, value] : *m_computed)
                if (!holdsDataOnly(value))
                    return;
            kept.computed = m_computed->cloneValues();
        }
        kept.attributesKey = attributesKey();
        kept.attributesKeyKept = getAttributes() && m_attributesKeyVersion == getAttributes()->getVersion();
        computedKey();
        kept.computedKey = m_computedKey;
        kept.computedKeyed = m_computedKeyed;
    }
    kept.lastUse = ++answers.refinementUses;
    *shared = std::move(kept);
}

ZuValue FObject::inheritFromChain(FPName property, const Area* area, const FObject* requester,
                                  bool& readOutsideChain) const
{
    ContextDependenceWatch watch(this);
    ZuValue value = inheritedPropertyValueSub(property, area, requester, 0);
    readOutsideChain = watch.seen();
    return value;
}

void FObject::noteInheritedValue(bool readOutsideChain) const
{
    const FObject* parent = getParentFO();
    const AnswerChain above = parent ? parent->answerChain() : AnswerChain{};
    if (m_inherited->empty()) {
        m_inheritedSince = above.latestStore;
        m_inheritedAncestry = above.ancestry;
        m_inheritedAsAfresh = true;
    } else if (above.latestStore != m_inheritedSince || above.ancestry != m_inheritedAncestry) {
        m_inheritedAsAfresh = false;
    }
    // A parent too deep to know its chain tells nothing.
    if (readOutsideChain || (parent && above.latestStore == 0))
        m_inheritedAsAfresh = false;
}

bool FObject::inheritedValuesCurrent() const
{
    if (!m_inheritedAsAfresh)
        return false;
    const FObject* parent = getParentFO();
    const AnswerChain above = parent ? parent->answerChain() : AnswerChain{};
    return above.latestStore == m_inheritedSince && above.ancestry == m_inheritedAncestry;
}

void FObject::forgetKeptAnswers()
{
    // Answers are kept only under the object's locks, so an object that never made them has none to forget.
    if (!m_locks.load(std::memory_order_acquire))
        return;
    ZuCommonNS::ZuScopedLock hold(locks().computed);
    m_answers = nullptr;
}

bool FObject::holdsKeptAnswers() const
{
    ZuCommonNS::ZuScopedLock hold(locks().computed);
    return m_answers && !m_answers->empty();
}

ZuValue FObject::computedProperty(FPName property, const Area* area, const FObject* requester, int columnNumber,
                                  bool waitForRefinement) const
{
    ThreadAnswers& answers = threadAnswers();
    // An answer being resolved for keeping covers the stores of its object and its ancestors only.
    const bool outside = readsOutsideResolvedChain(answers, *this);
    if (outside)
        noteContext(answers);
    const ReadThroughChain through(answers, *this, outside);
    if (!keepsAnswer(*this, property, columnNumber, requester == this)) {
        ZuCommonNS::ZuScopedLock refinement(waitForRefinement ? &getRefinementLock() : nullptr);
        return resolveComputedProperty(property, area, requester, columnNumber);
    }

    const ZuName key = property;
    const std::uint64_t epoch = currentEpoch();
    const AskedAt standing{currentChainEpoch(), ZuCommonNS::ZuNode::subtreeMoves(), getParentNode(),
                           m_storeStamp.load(std::memory_order_relaxed)};
    const std::uint32_t marks = getFlags() & s_resolutionMarks;
    RecentAnswer& recent = recentAnswerSlot(answers, this, key);
    if (recent.answers(this, std::uint32_t(key), marks, standing))
        return recent.value;
    // Everything past the thread's last answers reads the stores, which a refinement under way rewrites.
    ZuCommonNS::ZuScopedLock refinement(waitForRefinement ? &getRefinementLock() : nullptr);
    const AnswerChain chain = answerChain();
    if (chain.latestStore == 0)
        return resolveComputedProperty(property, area, requester, columnNumber);
    if (recent.answersForChain(this, std::uint32_t(key), marks, chain.ancestry, chain.latestStore)) {
        recent.at = standing;
        return recent.value;
    }
    const auto remember = [&](const ZuValue& value) -> const ZuValue& {
        if (holdsDataOnly(value))
            recent.take(this, std::uint32_t(key), marks, standing, chain.ancestry, chain.latestStore, value);
        return value;
    };
    auto valid = [&] {
        return m_answers && m_answersChain.ancestry == chain.ancestry &&
               m_answersChain.latestStore == chain.latestStore && m_answersMarks == marks;
    };
    const bool sharing = answers.sharingPaused == 0;
    // The key the chain's answers are shared under and the slot of this one, found with the stores when the key is
    // known for the chain already (see sharedAnswerKey), else below.
    bool sharedKeyKnown = false;
    std::uint64_t sharedKey = 0;
    SharedAnswer* shared = nullptr;
    {
        ZuCommonNS::ZuScopedLock hold(locks().computed);
        // A shared answer is what the object's own kept answer would be, since each is what resolving afresh gives:
        // it is looked up first, as most reads that come this far find one and the object keeps none of those. It
        // is looked up even before the value final in the stores, which it never passes over: an answer is shared
        // only by an object that had no final value for the property, and the key it is filed under folds in the
        // stores that such a value is read from (ownContentKey), as they stood when the key was found, so that an
        // object holding that key has none either.
        if (sharing && m_sharedKeyChain.latestStore == chain.latestStore &&
            m_sharedKeyChain.ancestry == chain.ancestry && m_sharedKeyMarks == marks &&
            !(isCSS() && FirstLinePseudoElement::anyAlive())) {
            sharedKeyKnown = true;
            sharedKey = sharingKey(m_sharedKey);
            shared = sharedAnswerSlot(answers, sharedKey, std::uint32_t(key));
            if (shared && shared->answers(sharedKey, std::uint32_t(key)))
                return remember(shared->value);
        }
        // A value final in the stores is its own answer: nothing to keep, and no chain to walk.
        if (ZuValue stored = storedFinalValue(property); !stored.isNull())
            return remember(stored);
        if (valid()) {
            if (const ZuValue* kept = m_answers->find(key))
                return remember(*kept);
        }
    }
    // An object whose chain holds what another's held answers as that one did.
    if (sharing && !sharedKeyKnown) {
        sharedKey = sharingKey(sharedAnswerKey(chain));
        shared = sharedAnswerSlot(answers, sharedKey, std::uint32_t(key));
    }
    const auto keep = [&](const ZuValue& value) {
        ZuCommonNS::ZuScopedLock hold(locks().computed);
        if (!valid()) {
            // Answers that stopped being valid make room for the new ones: a table's cells invalidate the answers of
            // their content again and again while they are formatted, and the map need not grow from nothing each
            // time.
            if (m_answers) {
                m_answers->clear();
            } else {
                m_answers = ZuCommonNS::makeZu<ZuNamedValueMap>();
                m_answers->reserve(s_answersRoom);
            }
            m_answersChain = chain;
            m_answersMarks = marks;
        }
        m_answers->set(key, value);
    };
    // A shared answer is not kept by the object as well: the next read finds it where it was found, and keeping it
    // cost more than all the rest of the read.
    if (shared && shared->answers(sharedKey, std::uint32_t(key)))
        return remember(shared->value);
    // Asked only now: most reads that come this far take a shared answer.
    bool inherits = false;
    {
        ZuCommonNS::ZuScopedLock hold(locks().computed);
        inherits = leavesToInheritance(property);
    }
    ContextDependenceWatch watch(answers, this);
    // Most answers resolved afresh are inherited by an object that has nothing of its own for them: they are asked
    // of the parent at once, without the steps that look again into the stores just read.
    ZuValue value = inherits ? inheritedPropertyValue(property, area, requester, columnNumber).normalizeUnit()
                             : resolveComputedProperty(property, area, requester, columnNumber);
    // Something stored while resolving (a resolved percentage, a generated id) may change the next answer.
    if (watch.seen() || currentEpoch() != epoch)
        return value;
    keep(value);
    if (shared && holdsDataOnly(value))
        *shared = {sharedKey, std::uint32_t(key), value};
    return remember(value);
}

} // namespace GyrEngine
