// Memory streams, and remote fetches against a server of the test's own on 127.0.0.1.
#include "TinyServer.h"
#include "common/ZuFileGate.h"
#include "common/ZuMemStream.h"

#include <chrono>
#include <cstring>
#include <gtest/gtest.h>
#include <sstream>
#include <thread>

using namespace ZuCommonNS;

namespace {

// A stream whose reads fail after some bytes, as a broken disk or connection would.
class FailingBuffer : public std::streambuf
{
public:
    explicit FailingBuffer(int goodBytes) : m_left(goodBytes) {}

protected:
    int_type underflow() override
    {
        // Each call delivers one character, so m_left counts bytes: starting from 3, the calls see
        // 3, 2 and 1 and deliver, and the fourth sees 0 and throws.
        if (m_left-- <= 0)
            throw std::ios_base::failure("read error");
        m_char = 'x';
        // The get area is one character long, so the next character has to come through
        // underflow() again and be counted. Returning 'x' does not consume it; the caller advances
        // past it.
        setg(&m_char, &m_char, &m_char + 1);
        return 'x';
    }

private:
    int m_left;
    char m_char = 0;
};

class FailingStream : public std::istream
{
public:
    explicit FailingStream(int goodBytes) : std::istream(&m_buffer), m_buffer(goodBytes) {}

private:
    FailingBuffer m_buffer;
};

} // namespace

TEST(MemStream, WrittenThenRead)
{
    ZuMemStream stream(4);
    stream << "hello, " << 42;
    stream.write(" world", 6);
    // Asking for the bytes does not move the read position: the extraction below still starts at
    // "hello,".
    EXPECT_EQ(stream.getBytes(), "hello, 42 world");
    std::string word;
    // Extraction stops before the blank, which is why the rest read below begins with one.
    stream >> word;
    EXPECT_EQ(word, "hello,");
    stream << "!"; // writing goes on at the end while reading is in the middle
    std::string rest;
    ASSERT_TRUE(stream.readAll(rest));
    EXPECT_EQ(rest, " 42 world!");
    stream.rewind();
    // The text read before is replaced, not extended, and rewinding works even after the end was
    // reached.
    ASSERT_TRUE(stream.readAll(rest));
    EXPECT_EQ(rest, "hello, 42 world!");
}

TEST(MemStream, ReadsASourceThroughASmallBuffer)
{
    std::string text;
    for (int i = 0; i < 1000; ++i)
        text += std::to_string(i) + ",";
    // The text is 20 + 270 + 3600 = 3890 bytes long, so with a size of 7 it cannot pass through in
    // one go.
    ZuMemStream stream(std::make_unique<std::istringstream>(text), 7);
    std::string all;
    ASSERT_TRUE(stream.readAll(all));
    EXPECT_EQ(all, text);
    EXPECT_FALSE(stream.hasError());
    // The source can seek, so the stream can be read again.
    stream.rewind();
    // Zero-filled and one longer than what is read, so the three characters stay terminated for
    // the string comparison.
    char first[4] = {};
    stream.read(first, 3);
    EXPECT_STREQ(first, "0,1");
    // Three characters were read, so the position is 3. Two back is 1, where ",1," starts.
    stream.seekg(-2, std::ios::cur);
    stream.read(first, 3);
    EXPECT_STREQ(first, ",1,");
}

TEST(MemStream, AFailingSourceIsAnErrorNotAnEnd)
{
    // Three good bytes arrive before the source throws. A reader that took the failure for the end
    // would hand out "xxx" as the whole content.
    ZuMemStream stream(std::make_unique<FailingStream>(3));
    std::string all;
    EXPECT_FALSE(stream.readAll(all));
    EXPECT_TRUE(stream.hasError());
}

namespace {

// The canned answers of the fetch tests, by path. The first request for /flaky finds the server busy.
std::string cannedAnswer(const std::string& path, int& flakyCalls)
{
    using ZuCommonNS::testing::TinyServer;
    // The counter is raised after the comparison: the first request sees 0 and gets the 503, later
    // ones get the 200.
    if (path == "/flaky")
        return flakyCalls++ == 0 ? TinyServer::reply("503 Service Unavailable", "", "busy")
                                 : TinyServer::reply("200 OK", "", "ok");
    if (path == "/slow") {
        // Longer than the limit the timeout test sets, so that the answer cannot arrive in time.
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        return TinyServer::reply("200 OK", "", "late");
    }
    // The mixed case and the quotes are deliberate: the client is expected to report text/css and
    // a bare ISO-8859-1.
    if (path == "/style.css")
        return TinyServer::reply("200 OK", "Content-Type: Text/CSS; charset=\"ISO-8859-1\"\r\n", "p { color: red }");
    if (path == "/moved")
        return TinyServer::reply("302 Found", "Location: /style.css\r\n", "");
    if (path == "/big")
        return TinyServer::reply("200 OK", "Content-Type: application/octet-stream\r\n", std::string(4096, 'b'));
    if (path == "/to-file")
        return TinyServer::reply("302 Found", "Location: file:///etc/passwd\r\n", "");
    return TinyServer::reply("404 Not Found", "", "missing");
}

// The test server with those answers.
class TinyServer : public ZuCommonNS::testing::TinyServer
{
public:
    // The counter lives inside the lambda, which is mutable so that it can change it. A new server
    // therefore starts with a busy /flaky again.
    TinyServer()
        : ZuCommonNS::testing::TinyServer(
              [flakyCalls = 0](const std::string& path) mutable { return cannedAnswer(path, flakyCalls); })
    {
    }
};

} // namespace

TEST(UriHttp, FetchesWithTheTransportCharset)
{
    TinyServer server;
    ZuUri::ContentInfo info;
    std::string bytes;
    ASSERT_TRUE(ZuFileGate::readAll(ZuUri(server.url("/style.css")), bytes, &info));
    EXPECT_EQ(bytes, "p { color: red }");
    EXPECT_EQ(info.contentType, UnicodeString(u"text/css"));
    EXPECT_EQ(info.charset, UnicodeString(u"ISO-8859-1"));
    EXPECT_EQ(info.httpStatus, 200);
}

TEST(UriHttp, FollowsRedirectionsOverHttpOnly)
{
    TinyServer server;
    ZuUri moved(server.url("/moved"));
    // The check changes the URI object itself, which afterwards holds the target of the
    // redirection.
    EXPECT_TRUE(moved.checkRedirection());
    EXPECT_EQ(moved.toString(), server.url("/style.css"));

    ZuUri::ContentInfo info;
    EXPECT_EQ(ZuUri(server.url("/to-file")).getIStream(&info), nullptr);
    // No access scope is open here, so the step from http to a file is turned down by the fetch
    // itself.
    EXPECT_EQ(info.status, ZuOpenStatus::Failed);
}

TEST(UriHttp, ErrorsLimitsAndTheOfflineMode)
{
    TinyServer server;
    ZuUri::ContentInfo info;
    EXPECT_EQ(ZuUri(server.url("/nothing")).getIStream(&info), nullptr);
    EXPECT_EQ(info.httpStatus, 404);

    // The body of /big has 4096 bytes, well over this limit.
    ZuUri::setFetchSizeLimit(1000);
    EXPECT_EQ(ZuUri(server.url("/big")).getIStream(&info), nullptr);
    EXPECT_EQ(info.status, ZuOpenStatus::TooLarge);
    // The limit is set on the class and would carry over into later tests. The checks before this
    // line use EXPECT, which does not return early, so the reset is reached.
    ZuUri::setFetchSizeLimit(-1);

    // Earlier fetches in this test have already been counted, hence a comparison with this number
    // and not with zero.
    int before = server.requests();
    {
        // An empty reference will do, because refusing the network does not depend on a document
        // folder.
        ZuFileGate::Scope offline(ZuFileAccess(ZuFileAccessMode::DescendantOrSelfOffline, ZuUri()));
        EXPECT_EQ(ZuUri(server.url("/style.css")).getIStream(&info), nullptr);
        EXPECT_EQ(info.status, ZuOpenStatus::NetworkDisabled);
    }
    EXPECT_EQ(server.requests(), before); // nothing was sent
}

TEST(UriHttp, RetriesATransientFailure)
{
    ZuUri::ContentInfo info;
    // No waiting between attempts, so that the test stays quick.
    info.backoff = 0;
    {
        TinyServer server;
        info.retries = 0;
        EXPECT_EQ(ZuUri(server.url("/flaky")).getIStream(&info), nullptr);
        EXPECT_EQ(info.httpStatus, 503);
    }
    // A fresh server, because the first one has already spent its busy answer; here the first
    // attempt must fail for the retry to be seen.
    TinyServer server;
    info.retries = 1;
    std::string bytes;
    ASSERT_TRUE(ZuFileGate::readAll(ZuUri(server.url("/flaky")), bytes, &info));
    EXPECT_EQ(bytes, "ok");
    // One 503 and one 200: the retry happened, and just once.
    EXPECT_EQ(server.requests(), 2);
}

TEST(UriHttp, ASlowServerRunsIntoTheTimeLimit)
{
    TinyServer server;
    ZuUri::setInternetTransferLimit(1);
    ZuUri::ContentInfo info;
    // A steady clock, so that an adjustment of the system time cannot distort the measurement.
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(ZuUri(server.url("/slow")).getIStream(&info), nullptr);
    EXPECT_EQ(info.status, ZuOpenStatus::TimedOut);
    // The server needs at least 1500 ms to answer, so a return within 1400 ms shows that the
    // client gave up by itself.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1400));
    // This limit also belongs to the class and has to be put back for the tests that follow.
    ZuUri::setInternetTransferLimit(-1);
}

TEST(UriHttp, AnUnreachableServerFailsWithinItsRetries)
{
    // A port that nobody listens on: the connection is refused at once, and each retry waits its back-off.
    ZuUri::ContentInfo info;
    info.retries = 1;
    info.backoff = 0;
    EXPECT_EQ(ZuUri(u"http://127.0.0.1:1/x").getIStream(&info), nullptr);
    EXPECT_EQ(info.status, ZuOpenStatus::Failed);
}

// A trace notes whether a fetch checked the server's certificate: a fetch or redirection check made with certificate
// errors ignored holds for a later request only where that one ignores them too; a checked fetch holds for both.
TEST(UriHttp, ATraceNotesWhetherAFetchCheckedItsCertificate)
{
    TinyServer server;
    struct Case
    {
        const char* path;
        bool ignoreCertificateErrors;
        bool holdsWhenChecking;
    };
    const Case cases[] = {{"/style.css", false, true}, {"/style.css", true, false}, {"/moved", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + (c.ignoreCertificateErrors ? " ignoring" : " checking"));
        ZuAccessTrace trace;
        {
            // Recording lasts for this block; the trace is questioned after it has ended.
            const ZuFileGate::Tracing tracing(trace);
            ZuUri::ContentInfo info;
            info.ignoreCertificateErrors = c.ignoreCertificateErrors;
            ZuUri uri(server.url(c.path));
            std::string bytes;
            // One side is made a std::string so that the characters are compared; two plain
            // pointers would compare addresses.
            EXPECT_TRUE(c.path == std::string("/moved") ? uri.checkRedirection(&info)
                                                        : ZuFileGate::readAll(uri, bytes, &info));
        }
        EXPECT_FALSE(trace.isEmpty());
        // The argument says whether the later request checks certificates. A fetch that ignored
        // errors fails here for such a request but still holds for one that ignores them too.
        EXPECT_EQ(trace.holdsNow(true), c.holdsWhenChecking);
        EXPECT_TRUE(trace.holdsNow(false));
    }
}
