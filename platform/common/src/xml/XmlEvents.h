// The events a source turns into, queued between the parsing library and whoever reads them.
//
// A source (libxml2 for XML, gumbo for HTML) appends events to a queue as it reads; the pull parser and the document
// builder take them from the front, one at a time, outside the library. Text is queued whole: a source keeps
// character data pending until the next event that is not text, so a run split over chunks, entity references and
// CDATA sections (and, when comments are not reported, comments) arrives as one event.
#pragma once

#include "common/ZuCommonErrorCode.h"
#include "common/ZuError.h"
#include "common/ZuName.h"

#include <cstddef>
#include <istream>
#include <memory>
#include <utility>
#include <vector>

namespace ZuCommonNS {

class ZuXmlCatalogs;

namespace xml {

enum class EventType
{
    startElement,
    endElement,
    text,
    processingInstruction,
    comment,
    // The source ended; nothing follows.
    endDocument,
    // A fatal error; an endDocument follows.
    error,
    // A warning, for the message list; reading goes on.
    warning,
};

struct Attribute
{
    ZuName namespaceUri;
    ZuName prefix;
    ZuName localName;
    UnicodeString value;
};

struct Event
{
    EventType type = EventType::endDocument;
    ZuName namespaceUri;
    ZuName prefix;
    ZuName localName;
    std::vector<Attribute> attributes;
    // Text, comment or processing-instruction data.
    UnicodeString text;
    UnicodeString target;
    std::int32_t line = -1;
    std::int32_t column = -1;
    ZuError error;
};

// The events a source has appended and the reader has not taken yet, in order. The reader takes them all before
// it asks the source for more, so the room of one batch serves the next: a queue that made and freed its room
// every few events cost an allocation for each element of a long document.
class EventQueue
{
public:
    bool empty() const noexcept { return m_next == m_events.size(); }
    Event& front() { return m_events[m_next]; }
    // The events not taken yet, first to last.
    std::vector<Event>::const_iterator begin() const noexcept
    {
        return m_events.begin() + static_cast<std::ptrdiff_t>(m_next);
    }
    std::vector<Event>::const_iterator end() const noexcept { return m_events.end(); }
    void push_back(Event&& event) { m_events.push_back(std::move(event)); }
    void pop_front()
    {
        if (++m_next == m_events.size())
            clear();
    }
    void clear() noexcept
    {
        m_events.clear();
        m_next = 0;
    }

private:
    std::vector<Event> m_events;
    std::size_t m_next = 0;
};

struct SourceOptions
{
    bool namespaces = true;
    bool entities = true;
    bool ignoreWhitespace = false;
    bool loadDtd = false;
    bool externalEntities = false;
    bool processingInstructions = true;
    bool comments = false;
    // Elements alone: no attribute values, no text (XML only).
    bool markupOnly = false;
    int maxDepth = 1024;
    UnicodeString baseUri;
    // The charset the transport gave, and the one to assume for HTML that names none.
    UnicodeString charset;
    UnicodeString defaultHtmlCharset;
    const ZuXmlCatalogs* catalogs = nullptr;
};

// A source of events over one input stream.
class Source
{
public:
    virtual ~Source() = default;
    // Reads more input and appends what it yields to `queue`; false once the source has ended (its last events,
    // endDocument included, are then queued).
    virtual bool produce(EventQueue& queue) = 0;
    virtual bool isHtml() const = 0;
    // The encoding the source declared, or the one it was read in.
    virtual UnicodeString getEncoding() const = 0;
    // The language the source declared for itself; empty when none.
    virtual UnicodeString getDefaultLanguage() const { return {}; }
};

std::unique_ptr<Source> makeXmlSource(std::istream& in, const SourceOptions& options);
std::unique_ptr<Source> makeHtmlSource(std::istream& in, const SourceOptions& options);

ZuError makeError(std::uint32_t code, const UnicodeString& message, const UnicodeString& uri, int line, int column);

} // namespace xml
} // namespace ZuCommonNS
