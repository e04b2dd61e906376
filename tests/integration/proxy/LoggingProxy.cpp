/*
 * Runs a forward HTTP proxy on a kernel-chosen loopback port and records each request it carries.
 * A background thread started by the constructor accepts one client at a time in Serve, and Carry
 * reads the absolute-form request, logs its URL and decoded form body under the mutex, and
 * rewrites it in origin form with "Connection: close". It then sends the request to the target and
 * relays the whole answer back. Requests and Clear read and reset that log from the test thread
 * under the same mutex.
 */
#include "tests/integration/proxy/LoggingProxy.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QUrl>

#include <string>

#include "sandbox/Service.h"

namespace {

// Reads one request (head and Content-Length body) or one whole answer (until the peer
// closes) from `fd`; gives up after two silent seconds.
std::string ReadRequest(int fd) {
    // Once the blank line ending the head appears, the Content-Length header sets how many body
    // bytes follow it. For example, "Content-Length: 42" gives 42 after the 15-character prefix,
    // and with the head ending at offset 100 the loop stops once it has 146 bytes.
    std::string data;
    std::size_t headEnd = std::string::npos;
    std::size_t wanted = 0;
    char buffer[8192];
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 2000) <= 0) break;
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0) break;
        data.append(buffer, static_cast<std::size_t>(n));
        if (headEnd == std::string::npos &&
            (headEnd = data.find("\r\n\r\n")) != std::string::npos) {
            // Starts at the end of the request line, so only header lines are scanned; the head is
            // parsed once, because headEnd is set only the first time.
            for (std::size_t at = data.find("\r\n"); at < headEnd;
                 at = data.find("\r\n", at + 2)) {
                const std::string line = data.substr(at + 2, data.find("\r\n", at + 2) - at - 2);
                if (QByteArray::fromStdString(line).toLower().startsWith("content-length:"))
                    wanted = std::stoul(line.substr(15));
            }
        }
        if (headEnd != std::string::npos && data.size() >= headEnd + 4 + wanted) break;
    }
    return data;
}

// Gathers the upstream answer until the peer closes or stays silent for ten seconds; the forwarded
// "Connection: close" makes the upstream close when it is done.
std::string ReadToEnd(int fd) {
    std::string data;
    char buffer[8192];
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 10000) <= 0) break;
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0) break;
        data.append(buffer, static_cast<std::size_t>(n));
    }
    return data;
}

// Loops because write may take only part of the data; it stops silently on the first error,
// leaving the rest unsent.
void WriteAll(int fd, const std::string& data) {
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = write(fd, data.data() + done, data.size() - done);
        if (n <= 0) return;
        done += static_cast<std::size_t>(n);
    }
}

int Connect(const QString& host, int port) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    inet_pton(AF_INET, host == u"localhost" ? "127.0.0.1" : host.toLatin1().constData(),
              &addr.sin_addr);
    // Returns -1 on a refused connection, which Carry answers with a 502.
    if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

// The port is left zero, so bind takes a free loopback port and getsockname reads which one. The
// thread starts last, so fd_ and port_ are set before Serve uses them.
LoggingProxy::LoggingProxy() {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    listen(fd_, 16);
    socklen_t len = sizeof addr;
    getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    thread_ = std::thread([this] { Serve(); });
}

// Serve sees stop_ within one 50 ms poll; the socket is closed only after join, so the thread
// never polls a closed descriptor.
LoggingProxy::~LoggingProxy() {
    stop_ = true;
    thread_.join();
    close(fd_);
}

// Returns a copy, so the caller can use it while the proxy thread keeps appending.
std::vector<LoggingProxy::Seen> LoggingProxy::Requests() const {
    std::lock_guard lock(mutex_);
    return seen_;
}

void LoggingProxy::Clear() {
    std::lock_guard lock(mutex_);
    seen_.clear();
}

void LoggingProxy::Serve() {
    while (!stop_) {
        pollfd p{fd_, POLLIN, 0};
        // The short timeout lets the loop check stop_ about every 50 ms even when no client
        // connects.
        if (poll(&p, 1, 50) <= 0) continue;
        const int client = accept(fd_, nullptr, nullptr);
        if (client < 0) continue;
        // Clients are served one after another on this thread; a slow upstream delays the next
        // client.
        Carry(client);
        close(client);
    }
}

void LoggingProxy::Carry(int client) {
    const std::string request = ReadRequest(client);
    const std::size_t headEnd = request.find("\r\n\r\n");
    const std::size_t lineEnd = request.find("\r\n");
    if (headEnd == std::string::npos || lineEnd == std::string::npos) return;
    // "POST http://host:port/path HTTP/1.1"
    const QString line = QString::fromStdString(request.substr(0, lineEnd));
    const QStringList words = line.split(u' ');
    if (words.size() != 3) return;
    const QUrl target(words[1]);
    const std::string body = request.substr(headEnd + 4);
    {
        std::lock_guard lock(mutex_);
        // Logged before forwarding, so a request whose target refuses the connection is still
        // recorded.
        seen_.push_back({words[1], sandbox::ParseForm(body)});
    }

    // The same request in origin form, without the proxy's own headers.
    std::string out = (words[0] + u' ' +
                       target.toString(QUrl::RemoveScheme | QUrl::RemoveAuthority) + u' ' +
                       words[2] + QStringLiteral("\r\n"))
                          .toStdString();
    for (std::size_t at = lineEnd; at < headEnd;) {
        const std::size_t next = request.find("\r\n", at + 2);
        const std::string header = request.substr(at + 2, next - at - 2);
        const QByteArray name = QByteArray::fromStdString(header).toLower();
        // Drops Proxy-* headers and the client's Connection header; the other headers,
        // Content-Length included, pass unchanged.
        if (!name.startsWith("proxy-") && !name.startsWith("connection:"))
            out += header + "\r\n";
        at = next;
    }
    out += "Connection: close\r\n\r\n" + body;

    // A URL without a port goes to 80.
    const int upstream = Connect(target.host(), target.port(80));
    if (upstream < 0) {
        WriteAll(client, "HTTP/1.1 502 Bad Gateway\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        return;
    }
    WriteAll(upstream, out);
    const std::string answer = ReadToEnd(upstream);
    close(upstream);
    WriteAll(client, answer);
}
