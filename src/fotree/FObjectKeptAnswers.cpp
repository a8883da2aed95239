// The answers that getComputedProperty keeps, and when they stop being valid.
//
// Layout asks the same objects for the same properties many times over (every text area of a paragraph asks for its
// language, font and colour), and most answers travel up the tree to the root. An answer is kept when resolving
// afresh must give it again: it was resolved while no property store of any object was written (the property
// epoch stayed the same), the object still has the same ancestors and the same marks of what refinement found
// specified, and nothing on the way depended on the area asked for, the asker, the formatting context or a
// retrieval. Whatever writes a property store calls propertiesChanged;
// whatever reads more than the stores calls dependsOnContext.
#include "common/ZuMutex.h"
#include "common/ZuNames.h"
#include "fotree/FOFlags.h"
#include "fotree/FObject.h"

#include <atomic>
#include <cstdint>

namespace GyrEngine {

namespace name = ZuCommonNS::name;

namespace {

// How many times a property store of any object was written.
std::atomic<std::uint64_t> s_propertyEpoch{1};

// Whether the value being resolved on this thread depended on more than the property stores.
thread_local bool t_dependsOnContext = false;

// Watches one resolution for context dependence; what it saw is also seen by the resolution that asked for it.
class ContextDependenceWatch
{
public:
    ContextDependenceWatch() : m_outer(t_dependsOnContext) { t_dependsOnContext = false; }
    ContextDependenceWatch(const ContextDependenceWatch&) = delete;
    ContextDependenceWatch& operator=(const ContextDependenceWatch&) = delete;
    ~ContextDependenceWatch() { t_dependsOnContext = m_outer || t_dependsOnContext; }
    bool seen() const { return t_dependsOnContext; }

private:
    bool m_outer;
};

// The marks of the flag word that resolution reads.
constexpr std::uint32_t s_resolutionMarks =
    FOFlag::FontSizeSpecified | FOFlag::BorderSpecified | FOFlag::PaddingSpecified | FOFlag::WritingModeMask;

std::uint64_t currentEpoch()
{
    return s_propertyEpoch.load(std::memory_order_acquire);
}

// Answers that depend on the asker (leader length on its reference), on a table column, or on how initial letters
// changed the indents of blocks, are never kept. A line height scales by the asker's font size: it is kept only
// when the object asks for itself, as every area of its own does, since then it depends on the object's stores
// alone.
bool keepsAnswer(FPName property, int columnNumber, bool askedForItself)
{
    if (columnNumber != 0)
        return false;
    switch (property.getLocalName()) {
    case name::line_height:
        return askedForItself;
    case name::leader_length:
    case name::text_indent:
    case name::text_indent_lines:
        return false;
    default:
        return true;
    }
}

} // namespace

void FObject::propertiesChanged() noexcept
{
    s_propertyEpoch.fetch_add(1, std::memory_order_acq_rel);
}

void FObject::dependsOnContext() noexcept
{
    t_dependsOnContext = true;
}

std::uint64_t FObject::ancestrySignature() const
{
    std::uint64_t signature = 0;
    // One multiplication a level spreads each address over the whole word, so that another chain of ancestors
    // comes to the same signature with a chance of about one in 2^64.
    for (const ZuNode* node = getParentNode(); node; node = node->getParentNode())
        signature = (signature ^ reinterpret_cast<std::uintptr_t>(node)) * 0x9E3779B97F4A7C15ull;
    return signature;
}

ZuValue FObject::getComputedProperty(FPName property, const Area* area, const FObject* requester,
                                     int columnNumber) const
{
    // A CSS element's values follow its boxes and display model, which layout changes.
    if (isCSS() || !keepsAnswer(property, columnNumber, requester == this))
        return resolveComputedProperty(property, area, requester, columnNumber);

    const ZuName key = property;
    const std::uint64_t epoch = currentEpoch();
    const std::uint64_t ancestry = ancestrySignature();
    const std::uint32_t marks = getFlags() & s_resolutionMarks;
    auto valid = [&] {
        return m_answers && m_answersEpoch == epoch && m_answersAncestry == ancestry && m_answersMarks == marks;
    };
    {
        ZuCommonNS::ZuScopedLock hold(locks().computed);
        if (valid()) {
            if (const ZuValue* kept = m_answers->find(key))
                return *kept;
        }
    }
    ContextDependenceWatch watch;
    ZuValue value = resolveComputedProperty(property, area, requester, columnNumber);
    // Something stored while resolving (a resolved percentage, a generated id) may change the next answer.
    if (watch.seen() || currentEpoch() != epoch)
        return value;
    ZuCommonNS::ZuScopedLock hold(locks().computed);
    if (!valid()) {
        m_answers = ZuCommonNS::makeZu<ZuNamedValueMap>();
        m_answersEpoch = epoch;
        m_answersAncestry = ancestry;
        m_answersMarks = marks;
    }
    m_answers->set(key, value);
    return value;
}

} // namespace GyrEngine
