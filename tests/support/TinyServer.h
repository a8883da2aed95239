// A one-thread HTTP server on 127.0.0.1 whose answers a test gives by path. It serves a bounded number of requests
// and stops when the test ends.
#pragma once

#include "common/ZuDefs.h"

#include <arpa/inet.h>
#include <atomic>
#include <cstring>
#include <functional>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace ZuCommonNS::testing {

// Requests are answered one at a time on m_thread, so the responder runs there and not on the
// test's thread; state it shares with the test needs its own synchronisation.
class TinyServer
{
public:
    // The whole answer to a request for a path, as `reply` makes it.
    using Responder = std::function<std::string(const std::string& path)>;

    explicit TinyServer(Responder respond) : m_respond(std::move(respond))
    {
        m_socket = ::socket(AF_INET, SOCK_STREAM, 0);
        // The port stays 0, which lets the system pick a free one; getsockname then reads the
        // choice back for url.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t length = sizeof address;
        ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
        ::listen(m_socket, 8);
        // Started last, once the socket listens and m_port is set; an early client waits in the
        // listen queue.
        m_thread = std::thread([this] { serve(); });
    }
    ~TinyServer()
    {
        // The flag comes first, then shutdown wakes a waiting accept on Linux, and serve returns.
        // Without the join, destroying a running std::thread would terminate the program.
        m_stop = true;
        ::shutdown(m_socket, SHUT_RDWR);
        ::close(m_socket);
        m_thread.join();
    }

    icu::UnicodeString url(const char* path) const
    {
        return icu::UnicodeString::fromUTF8("http://127.0.0.1:" + std::to_string(m_port) + path);
    }
    int requests() const { return m_requests; }

    static std::string reply(const char* status, const std::string& headers, const std::string& body)
    {
        // Each line in `headers` must end with its own CRLF, since Content-Length follows
        // directly. A body "abc" gives Content-Length: 3.
        return std::string("HTTP/1.1 ") + status + "\r\n" + headers + "Content-Length: " + std::to_string(body.size()) +
               "\r\nConnection: close\r\n\r\n" + body;
    }

private:
    void serve()
    {
        for (int served = 0; served < 50 && !m_stop; ++served) {
            int client = ::accept(m_socket, nullptr, nullptr);
            if (client < 0)
                return;
            ++m_requests;
            char request[2048] = {};
            ::recv(client, request, sizeof request - 1, 0);
            std::string line(request, std::strcspn(request, "\r\n"));
            // From "GET /a.xml HTTP/1.1" this leaves "/a.xml HTTP/1.1", and the next cut "/a.xml".
            // A line without spaces passes through whole, because npos + 1 is 0.
            std::string path = line.substr(line.find(' ') + 1);
            path = path.substr(0, path.find(' '));
            std::string answer = m_respond(path);
            ::send(client, answer.data(), answer.size(), MSG_NOSIGNAL);
            ::close(client);
        }
    }

    Responder m_respond;
    int m_socket = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_requests{0};
    std::thread m_thread;
};

} // namespace ZuCommonNS::testing
