// The error queue: issuing, rating, filtering, and reading errors once their page is finished.
#include "areas/Area.h"
#include "common/ZuMessage.h"
#include "common/ZuXmlParser.h"
#include "engine/FContext.h"
#include "engine/Formatter.h"
#include "engine/FormatterParts.h"
#include "engine/SourceReports.h"
#include "fotree/FOTree.h"
#include "fotree/PropertyStoreEpoch.h"

#include <string>

namespace GyrEngine {

Formatter::ErrorWithArea::ErrorWithArea() = default;
Formatter::ErrorWithArea::ErrorWithArea(const ZuError& e, Area* a) : error(e), area(a) {}
Formatter::ErrorWithArea::ErrorWithArea(const ErrorWithArea& other) = default;
Formatter::ErrorWithArea& Formatter::ErrorWithArea::operator=(const ErrorWithArea& other) = default;
Formatter::ErrorWithArea::~ErrorWithArea()
{
    area = nullptr;
}

namespace {

bool isLayoutWarning(std::uint32_t code)
{
    return (code & 0xFC00) == 0x2800;
}

// What the image library says of an image (0x4A.. warnings, 0x4B.. errors) is said again each time the image is
// asked for, and so by every layout of the object that shows it.
bool isImageReport(std::uint32_t code)
{
    return (code & 0xFE00) == 0x4A00;
}

// The error as read: an error tied to an area names its page.
ZuError withPageSuffix(const Formatter::ErrorWithArea& record)
{
    ZuError error(record.error);
    if (!record.area)
        return error;
    UnicodeString formatted = record.area->getFormattedPageNumber(nullptr, nullptr, nullptr);
    UnicodeString absolute = UnicodeString::fromUTF8(std::to_string(record.area->getAbsPageNumber()));
    error.setMessage(error.getMessage() + ZuCommonNS::ZuMessage(u" Page {0} ({1}).").format(formatted, absolute));
    return error;
}

} // namespace

namespace {

// Formatting runs in the host's thread, and a report is issued there while it stands.
thread_local bool t_reportingSource = false;

} // namespace

SourceReport::SourceReport() : m_reporting(t_reportingSource, true) {}

bool SourceReport::isActive()
{
    return t_reportingSource;
}

void Formatter::issueError(const ZuError& error, Area* area, bool force)
{
    UnicodeString message = error.getMessage().isEmpty() ? UnicodeString(u"Formatting error.") : error.getMessage();
    std::int32_t line = error.getLineNumber();
    std::int32_t column = error.getColumnNumber();
    if (m_foTree && m_foTree->isLoading() && line == -1 && column == -1) {
        // Issued while the parser still reads the document: the place is where it is reading.
        const ZuCommonNS::ZuXmlParser* parser = m_foTree->getParser();
        line = parser ? parser->getLineNumber() : -1;
        column = parser ? parser->getColumnNumber() : -1;
    }
    UnicodeString uri = error.getUri();
    if (uri.isEmpty() && m_foTree)
        uri = m_foTree->getDocumentUri();

    // A refinement that reported something is not given to other objects: each makes its own reports.
    noteReportIssued();
    ZuError completed(error.getCode(), message, error.getSource(), line, column, uri);
    completed.throwFatalError();

    std::uint32_t code = completed.getCode();
    const bool repeatedLater = m_context && !m_context->m_refining && !SourceReport::isActive() &&
                               (isLayoutWarning(code) || isImageReport(code));
    // A placeholder laid out to be measured repeats what the real layout says, but a duplicate id it meets is real.
    if (repeatedLater && m_context->m_dummyMode && code != toCode(QmEngineErrorCode::DuplicateId))
        return;
    // The second pass of a two-pass run repeats the first pass's messages; only what its issuer insists on stays.
    if (!force && isSecondPass())
        return;
    // A float tried at a break repeats every layout warning of its real placement, a duplicate id among them.
    if (repeatedLater && m_context->m_inReflow)
        return;
    pushError(completed, area);
}

void Formatter::pushError(const ZuError& error, Area* area)
{
    ZuCommonNS::ZuScopedLock hold(m_errors->lock);
    m_errors->push(ErrorWithArea(error, area));
}

bool Formatter::hasError() const
{
    ZuCommonNS::ZuScopedLock hold(m_errors->lock);
    return m_errors->anyReady();
}

ZuError Formatter::getError() const
{
    ZuCommonNS::ZuScopedLock hold(m_errors->lock);
    for (const ErrorWithArea& record : m_errors->records)
        if (ErrorQueue::isReady(record))
            return withPageSuffix(record);
    return ZuError();
}

ZuError Formatter::popError()
{
    ZuCommonNS::ZuScopedLock hold(m_errors->lock);
    // Records that are not ready go to the back, so after a full round the queue holds them in the same order.
    for (std::size_t n = m_errors->records.size(); n > 0; --n) {
        ErrorWithArea record = m_errors->take();
        if (ErrorQueue::isReady(record))
            return withPageSuffix(record);
        m_errors->push(record);
    }
    return ZuError();
}

void Formatter::clearError()
{
    ZuCommonNS::ZuScopedLock hold(m_errors->lock);
    while (!m_errors->records.empty())
        m_errors->take();
}

} // namespace GyrEngine
