#pragma once
// A tiny blocking HTTP/1.1 client over POSIX sockets for loopback tests; every wait is bounded.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "common/ascii_case.h"

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace microdepot::testing {

struct HttpAnswer {
    int Status = 0;
    std::map<std::string, std::string> Fields; // names lower-cased
    std::string Body;

    bool Has(const std::string& lowerName) const { return Fields.count(lowerName) != 0; }
    std::string Field(const std::string& lowerName) const
    {
        auto it = Fields.find(lowerName);
        return it == Fields.end() ? std::string() : it->second;
    }
};

class TestConnection {
public:
    // Connects to 127.0.0.1:port, from `source` (another loopback address, such as
    // "127.0.0.2", stands for another peer) when one is given.
    explicit TestConnection(std::uint16_t port, const char* source = nullptr)
    {
        FFd = ::socket(AF_INET, SOCK_STREAM, 0);
        if (FFd < 0)
            return;
        if (source) {
            sockaddr_in local {};
            local.sin_family = AF_INET;
            ::inet_pton(AF_INET, source, &local.sin_addr);
            if (::bind(FFd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) {
                ::close(FFd);
                FFd = -1;
                return;
            }
        }
        sockaddr_in addr {};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(port);
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(FFd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
            ::close(FFd);
            FFd = -1;
        }
    }
    ~TestConnection()
    {
        if (FFd >= 0)
            ::close(FFd);
    }
    TestConnection(const TestConnection&) = delete;
    TestConnection& operator=(const TestConnection&) = delete;

    bool Connected() const { return FFd >= 0; }
    void Close()
    {
        if (FFd >= 0)
            ::close(FFd);
        FFd = -1;
    }

    // Closes the sending side only (the server reads the end of the stream, answers can still come).
    void ShutdownWrite() { ::shutdown(FFd, SHUT_WR); }

    // False when the peer has closed or reset the connection.
    bool Send(std::string_view data)
    {
        while (!data.empty()) {
            const ssize_t n = ::send(FFd, data.data(), data.size(), MSG_NOSIGNAL);
            if (n <= 0)
                return false;
            data.remove_prefix(static_cast<std::size_t>(n));
        }
        return true;
    }

    // Reads one answer; none when the connection ends first or the time runs out.
    std::optional<HttpAnswer> Read(std::chrono::milliseconds timeout = std::chrono::seconds(30))
    {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        std::size_t headerEnd;
        while ((headerEnd = FBuffer.find("\r\n\r\n")) == std::string::npos) {
            if (!Fill(deadline))
                return std::nullopt;
        }
        HttpAnswer answer;
        const std::string head = FBuffer.substr(0, headerEnd);
        FBuffer.erase(0, headerEnd + 4);
        std::size_t lineEnd = head.find("\r\n");
        const std::string statusLine = head.substr(0, lineEnd);
        if (statusLine.size() < 12)
            return std::nullopt;
        answer.Status = std::stoi(statusLine.substr(9, 3));
        while (lineEnd != std::string::npos) {
            const std::size_t start = lineEnd + 2;
            lineEnd = head.find("\r\n", start);
            const std::string line =
                head.substr(start, lineEnd == std::string::npos ? std::string::npos : lineEnd - start);
            const auto colon = line.find(':');
            if (colon == std::string::npos)
                continue;
            const std::string name = common::ToLowerAscii(line.substr(0, colon));
            std::string value = line.substr(colon + 1);
            while (!value.empty() && value.front() == ' ')
                value.erase(0, 1);
            answer.Fields[name] = value;
        }
        const std::size_t length = answer.Has("content-length") ? std::stoul(answer.Field("content-length")) : 0;
        while (FBuffer.size() < length) {
            if (!Fill(deadline))
                return std::nullopt;
        }
        answer.Body = FBuffer.substr(0, length);
        FBuffer.erase(0, length);
        return answer;
    }

    // True when an answer (or the end of the connection) is waiting to be read within the time.
    bool Readable(std::chrono::milliseconds timeout)
    {
        if (!FBuffer.empty())
            return true;
        pollfd p {FFd, POLLIN, 0};
        return ::poll(&p, 1, static_cast<int>(timeout.count())) > 0;
    }

    // True when the server closes (or resets) the connection within the time.
    bool WaitClosed(std::chrono::milliseconds timeout)
    {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        for (;;) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0)
                return false;
            pollfd p {FFd, POLLIN, 0};
            if (::poll(&p, 1, static_cast<int>(left.count())) <= 0)
                return false;
            char tmp[4096];
            const ssize_t n = ::recv(FFd, tmp, sizeof tmp, 0);
            if (n <= 0)
                return true;
        }
    }

private:
    bool Fill(std::chrono::steady_clock::time_point deadline)
    {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        pollfd p {FFd, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(left.count())) <= 0)
            return false;
        char tmp[16384];
        const ssize_t n = ::recv(FFd, tmp, sizeof tmp, 0);
        if (n <= 0)
            return false;
        FBuffer.append(tmp, static_cast<std::size_t>(n));
        return true;
    }

    int FFd = -1;
    std::string FBuffer;
};

// One request on a connection of its own; none when no answer came.
inline std::optional<HttpAnswer> FetchOnce(std::uint16_t port, const std::string& request, const char* source = nullptr)
{
    TestConnection c(port, source);
    if (!c.Connected() || !c.Send(request))
        return std::nullopt;
    return c.Read();
}

inline std::string GetRequest(const std::string& target, const std::string& extra = "")
{
    return "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + extra + "\r\n";
}

} // namespace microdepot::testing
