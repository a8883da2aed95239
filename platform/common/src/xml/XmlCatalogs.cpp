/*
 * Maps public identifiers, system identifiers and URIs to replacement URIs by the entries of
 * loaded XML catalogs. A catalog is read into a flat list of entries whose targets are already
 * resolved, so a lookup compares text and opens a file only when an entry leads to another
 * catalog. The loaded catalogs are asked in load order and the first answer that is not empty
 * wins; an empty string means no match. One lock guards the list and the chained catalogs that
 * lookups add.
 */
#include "common/ZuCommonErrorCode.h"
#include "common/ZuError.h"
#include "common/ZuNames.h"
#include "common/ZuXmlCatalogs.h"
#include "common/ZuXmlParser.h"
#include "xml/ResourceAccess.h"
#include "xml/XmlEvents.h"

#include <istream>
#include <map>

namespace ZuCommonNS {

namespace {

// Chains of nextCatalog and delegate entries are followed this deep at most, which also ends cycles.
constexpr int MAX_CHAIN = 16;

enum class EntryKind
{
    system,
    rewriteSystem,
    systemSuffix,
    delegateSystem,
    publicId,
    delegatePublic,
    uri,
    rewriteUri,
    uriSuffix,
    delegateUri,
    nextCatalog,
};

// One row tells read how to turn an element into an Entry: which attribute holds the text to match
// and which the target. An element without a row is passed over.
struct EntrySyntax
{
    const char16_t* element;
    EntryKind kind;
    const char16_t* matchAttribute; // null for nextCatalog
    const char16_t* targetAttribute;
};

constexpr EntrySyntax ENTRY_SYNTAX[] = {
    {u"system", EntryKind::system, u"systemId", u"uri"},
    {u"rewriteSystem", EntryKind::rewriteSystem, u"systemIdStartString", u"rewritePrefix"},
    {u"systemSuffix", EntryKind::systemSuffix, u"systemIdSuffix", u"uri"},
    {u"delegateSystem", EntryKind::delegateSystem, u"systemIdStartString", u"catalog"},
    {u"public", EntryKind::publicId, u"publicId", u"uri"},
    {u"delegatePublic", EntryKind::delegatePublic, u"publicIdStartString", u"catalog"},
    {u"uri", EntryKind::uri, u"name", u"uri"},
    {u"rewriteURI", EntryKind::rewriteUri, u"uriStartString", u"rewritePrefix"},
    {u"uriSuffix", EntryKind::uriSuffix, u"uriSuffix", u"uri"},
    {u"delegateURI", EntryKind::delegateUri, u"uriStartString", u"catalog"},
    {u"nextCatalog", EntryKind::nextCatalog, nullptr, u"catalog"},
};

// Public identifiers compare with their white space collapsed.
UnicodeString normalizePublicId(const UnicodeString& id)
{
    // A run of white space is only remembered and then written as one space before the next other
    // character, so leading and trailing runs vanish: "  A   B " becomes "A B".
    UnicodeString out;
    bool space = false;
    for (int i = 0; i < id.length(); ++i) {
        const char16_t c = id[i];
        if (c == u' ' || c == u'\t' || c == u'\n' || c == u'\r') {
            space = !out.isEmpty();
            continue;
        }
        if (space)
            out += u' ';
        space = false;
        out += c;
    }
    return out;
}

} // namespace

// One catalog as read, with the catalogs it leads to. The entries stay as read leaves them, which
// lets longest and delegate use pointers into the vector; only `chained` grows later.
struct ZuXmlCatalogs::Catalog
{
    struct Entry
    {
        EntryKind kind;
        // Empty for nextCatalog alone: read drops other entries without it, since an empty prefix
        // or suffix would match every text.
        UnicodeString match;
        UnicodeString target; // resolved against the base in force where the entry stands
        bool preferPublic;
    };

    UnicodeString uri;
    std::vector<Entry> entries;
    // The catalogs that entries chain to, read on first use; null for one that could not be read.
    std::map<UnicodeString, std::shared_ptr<Catalog>> chained;

    static std::shared_ptr<Catalog> read(const UnicodeString& uri);
    std::shared_ptr<Catalog> chain(const UnicodeString& target);

    UnicodeString resolve(const UnicodeString& publicId, const UnicodeString& systemId, int depth);
    UnicodeString resolveUri(const UnicodeString& uri, int depth);

private:
    // The four entry kinds that map one kind of text: exact, prefix rewrite, suffix, delegation by prefix.
    struct Kinds
    {
        EntryKind exact;
        EntryKind rewrite;
        EntryKind suffix;
        EntryKind delegate;
    };
    UnicodeString lookUp(const UnicodeString& text, const Kinds& kinds, int depth);
    template <class Ask> UnicodeString askNextCatalogs(Ask ask);
    // The entry of `kind` whose match is the longest prefix (or suffix) of `text`.
    const Entry* longest(EntryKind kind, const UnicodeString& text, bool suffix) const;
    UnicodeString delegate(EntryKind kind, const UnicodeString& text, bool isPublic, int depth);
};

std::shared_ptr<ZuXmlCatalogs::Catalog> ZuXmlCatalogs::Catalog::read(const UnicodeString& uri)
{
    static const ZuName catalogNamespace(UnicodeString(u"urn:oasis:names:tc:entity:xmlns:xml:catalog"));
    static const ZuName prefer(UnicodeString(u"prefer"));

    // The parser does not own this stream and reads from it during the loop below, so the stream
    // is declared first and outlives it.
    std::unique_ptr<std::istream> in = resource::open(uri);
    if (!in) {
        throw xml::makeError(ZU_ERROR_CANNOT_OPEN,
                             UnicodeString(u"Cannot open the XML catalog '") + uri + UnicodeString(u"'."), uri, -1, -1);
    }
    ZuPtr<ZuXmlParser> parser(new ZuXmlParser());
    parser->setFeature(ZuXmlParser::FEATURE_NAMESPACES);
    parser->setFeature(ZuXmlParser::FEATURE_XML);
    parser->parse(*in, uri);

    auto catalog = std::make_shared<Catalog>();
    catalog->uri = uri;
    // The base and the preference in force at each open element.
    struct Frame
    {
        UnicodeString base;
        bool preferPublic;
    };
    // The first frame stands for the document itself and is never popped, so back() is valid even
    // before the root element. Public is preferred until an element says otherwise.
    std::vector<Frame> frames{{uri, true}};
    for (int event = parser->next(); event != ZuXmlParser::EVENT_END_DOCUMENT; event = parser->next()) {
        if (event == ZuXmlParser::EVENT_END_ELEMENT) {
            if (frames.size() > 1)
                frames.pop_back();
            continue;
        }
        if (event != ZuXmlParser::EVENT_START_ELEMENT)
            continue;
        // An element starts from its parent's frame and changes it before its own entry is made,
        // so xml:base and prefer on an entry apply to that entry as well as to its children.
        Frame frame = frames.back();
        const UnicodeString xmlBase = parser->getAttributeValue(name::ns_xml, name::base);
        if (!xmlBase.isEmpty())
            frame.base = resource::resolveReference(frame.base, xmlBase);
        const UnicodeString preference = parser->getAttributeValue(ZuName(), prefer);
        if (preference == UnicodeString(u"system"))
            frame.preferPublic = false;
        else if (preference == UnicodeString(u"public"))
            frame.preferPublic = true;
        // Pushed before any element is passed over below, because every end event pops a frame;
        // without the push, a foreign element would shift the base of what follows it.
        frames.push_back(frame);

        const ZuName space = parser->getNamespaceUri();
        if (space != catalogNamespace && !space.isEmpty())
            continue;
        const UnicodeString& element = parser->getLocalName().toString();
        for (const EntrySyntax& syntax : ENTRY_SYNTAX) {
            if (element != UnicodeString(syntax.element))
                continue;
            Entry entry{syntax.kind, {}, {}, frame.preferPublic};
            if (syntax.matchAttribute) {
                entry.match = parser->getAttributeValue(ZuName(), ZuName(UnicodeString(syntax.matchAttribute)));
                if (syntax.kind == EntryKind::publicId || syntax.kind == EntryKind::delegatePublic)
                    entry.match = normalizePublicId(entry.match);
                // The break leaves the table loop only: an entry without match text or target is
                // dropped and reading goes on.
                if (entry.match.isEmpty())
                    break;
            }
            const UnicodeString target =
                parser->getAttributeValue(ZuName(), ZuName(UnicodeString(syntax.targetAttribute)));
            if (target.isEmpty())
                break;
            entry.target = resource::resolveReference(frame.base, target);
            catalog->entries.push_back(std::move(entry));
            break;
        }
    }
    return catalog;
}

std::shared_ptr<ZuXmlCatalogs::Catalog> ZuXmlCatalogs::Catalog::chain(const UnicodeString& target)
{
    // A null is found here too, so a catalog that failed once is not tried again. The map belongs
    // to this catalog alone: a cycle makes new Catalog objects at each level, and the depth check
    // in resolve and resolveUri ends it.
    auto found = chained.find(target);
    if (found != chained.end())
        return found->second;
    std::shared_ptr<Catalog> next;
    try {
        next = read(target);
    } catch (const ZuError&) {
        // A chained catalog that cannot be read is passed over, as the catalog standard asks.
    }
    chained.emplace(target, next);
    return next;
}

const ZuXmlCatalogs::Catalog::Entry* ZuXmlCatalogs::Catalog::longest(EntryKind kind, const UnicodeString& text,
                                                                     bool suffix) const
{
    // An entry no longer than the best so far is skipped before its text is compared, so of two
    // equally long matches the earlier one stays. Null when none fits.
    const Entry* best = nullptr;
    for (const Entry& entry : entries) {
        if (entry.kind != kind || (best && entry.match.length() <= best->match.length()))
            continue;
        if (suffix ? text.endsWith(entry.match) : text.startsWith(entry.match))
            best = &entry;
    }
    return best;
}

UnicodeString ZuXmlCatalogs::Catalog::delegate(EntryKind kind, const UnicodeString& text, bool isPublic, int depth)
{
    // The catalogs of all matching prefixes are asked, longest prefix first, until one answers.
    // For "a/b/c", a delegate for "a/b/" comes before one for "a/"; the stable sort keeps equal
    // lengths in document order.
    std::vector<const Entry*> matches;
    for (const Entry& entry : entries) {
        if (entry.kind == kind && text.startsWith(entry.match))
            matches.push_back(&entry);
    }
    std::stable_sort(matches.begin(), matches.end(),
                     [](const Entry* a, const Entry* b) { return a->match.length() > b->match.length(); });
    for (const Entry* entry : matches) {
        if (std::shared_ptr<Catalog> next = chain(entry->target)) {
            // The other identifier is passed empty, so a delegate for a public identifier is asked
            // about that alone, and its publicId entries answer whatever their preference.
            UnicodeString found = kind == EntryKind::delegateUri ? next->resolveUri(text, depth + 1)
                                  : isPublic                     ? next->resolve(text, {}, depth + 1)
                                                                 : next->resolve({}, text, depth + 1);
            if (!found.isEmpty())
                return found;
        }
    }
    return {};
}

UnicodeString ZuXmlCatalogs::Catalog::lookUp(const UnicodeString& text, const Kinds& kinds, int depth)
{
    // The order of the steps is the precedence: exact match, longest rewritten prefix, longest
    // suffix, and last the delegated catalogs, which may have to be read first.
    for (const Entry& entry : entries) {
        if (entry.kind == kinds.exact && entry.match == text)
            return entry.target;
    }
    // Only the matched prefix is replaced: with match "a/b/" and target "x/", the text "a/b/c.dtd"
    // gives "x/c.dtd".
    if (const Entry* rewrite = longest(kinds.rewrite, text, false))
        return rewrite->target + UnicodeString(text, rewrite->match.length());
    if (const Entry* suffix = longest(kinds.suffix, text, true))
        return suffix->target;
    return delegate(kinds.delegate, text, false, depth);
}

template <class Ask> UnicodeString ZuXmlCatalogs::Catalog::askNextCatalogs(Ask ask)
{
    for (const Entry& entry : entries) {
        if (entry.kind != EntryKind::nextCatalog)
            continue;
        if (std::shared_ptr<Catalog> next = chain(entry.target)) {
            UnicodeString found = ask(*next);
            if (!found.isEmpty())
                return found;
        }
    }
    return {};
}

UnicodeString ZuXmlCatalogs::Catalog::resolve(const UnicodeString& publicId, const UnicodeString& systemId, int depth)
{
    static constexpr Kinds systemKinds{EntryKind::system, EntryKind::rewriteSystem, EntryKind::systemSuffix,
                                       EntryKind::delegateSystem};
    // A loaded catalog has depth 0, so depths 0 to 16 are searched and a seventeenth step down
    // answers empty.
    if (depth > MAX_CHAIN)
        return {};
    // The system identifier goes first: a match for it wins over the public entries, whatever
    // their preference.
    if (!systemId.isEmpty()) {
        UnicodeString found = lookUp(systemId, systemKinds, depth);
        if (!found.isEmpty())
            return found;
    }
    if (!publicId.isEmpty()) {
        const UnicodeString id = normalizePublicId(publicId);
        for (const Entry& entry : entries) {
            // When a system identifier was given but not matched, a publicId entry answers only
            // where public is preferred; without one the preference does not count.
            if (entry.kind == EntryKind::publicId && entry.match == id && (systemId.isEmpty() || entry.preferPublic))
                return entry.target;
        }
        UnicodeString delegated = delegate(EntryKind::delegatePublic, id, true, depth);
        if (!delegated.isEmpty())
            return delegated;
    }
    return askNextCatalogs([&](Catalog& next) { return next.resolve(publicId, systemId, depth + 1); });
}

UnicodeString ZuXmlCatalogs::Catalog::resolveUri(const UnicodeString& uri, int depth)
{
    static constexpr Kinds uriKinds{EntryKind::uri, EntryKind::rewriteUri, EntryKind::uriSuffix,
                                    EntryKind::delegateUri};
    if (depth > MAX_CHAIN || uri.isEmpty())
        return {};
    UnicodeString found = lookUp(uri, uriKinds, depth);
    if (!found.isEmpty())
        return found;
    return askNextCatalogs([&](Catalog& next) { return next.resolveUri(uri, depth + 1); });
}

ZuXmlCatalogs::ZuXmlCatalogs() = default;
ZuXmlCatalogs::~ZuXmlCatalogs() = default;

void ZuXmlCatalogs::load(const UnicodeString& uri)
{
    // Read before the lock is taken, so a slow file holds up no lookup, and a failure throws with
    // the list unchanged.
    std::shared_ptr<Catalog> catalog = Catalog::read(uri);
    ZuScopedLock lock(m_lock);
    m_catalogs.push_back(std::move(catalog));
}

bool ZuXmlCatalogs::isEmpty() const
{
    ZuScopedLock lock(m_lock);
    return m_catalogs.empty();
}

UnicodeString ZuXmlCatalogs::resolve(const UnicodeString& publicId, const UnicodeString& systemId) const
{
    // Even a lookup changes state, as chain adds to the maps of chained catalogs, so the lock is
    // held for the whole search, the reading of chained catalogs included.
    ZuScopedLock lock(m_lock);
    for (const std::shared_ptr<Catalog>& catalog : m_catalogs) {
        UnicodeString found = catalog->resolve(publicId, systemId, 0);
        if (!found.isEmpty())
            return found;
    }
    return {};
}

UnicodeString ZuXmlCatalogs::resolveUri(const UnicodeString& uri) const
{
    ZuScopedLock lock(m_lock);
    for (const std::shared_ptr<Catalog>& catalog : m_catalogs) {
        UnicodeString found = catalog->resolveUri(uri, 0);
        if (!found.isEmpty())
            return found;
    }
    return {};
}

} // namespace ZuCommonNS
